#include "competitions/base/QvnLeagueGroup.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "Lua/Lua/LuaParams.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "core/QvETrace.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

// Saved keys: one table for writing and reading.
namespace SavedGroup {
constexpr const char* kId = "id";
constexpr const char* kPuntos = "puntos";
constexpr const char* kJugados = "jugados";
constexpr const char* kGanados = "ganados";
constexpr const char* kEmpatados = "empatados";
constexpr const char* kPerdidos = "perdidos";
constexpr const char* kGolesFavor = "goles_favor";
constexpr const char* kGolesContra = "goles_contra";
constexpr const char* kDivision = "division";
constexpr const char* kGroup = "group";
constexpr const char* kEq = "eq";
constexpr const char* kPartidos = "partidos";
} // namespace SavedGroup

namespace {
using QvnCompSaved::Find;
using QvnCompSaved::ReadUInt;

uint32_t NumJornadas(size_t teams)
{
    const size_t n = teams + teams % 2;
    return n >= 2 ? static_cast<uint32_t>(2 * n - 2) : 0u;
}

const std::vector<CQvnPartido*> kSinPartidos;

// Either order of two team ids gives one key.
uint64_t ClavePareja(int32_t a, int32_t b)
{
    const auto lo = static_cast<uint32_t>(std::min(a, b));
    const auto hi = static_cast<uint32_t>(std::max(a, b));
    return (uint64_t(lo) << 32) | hi;
}

// The rows of a replay of the weeks, by the teams' places, so that a
// result is booked without looking its teams up; the group's rows are
// written before each sort. Only when the teams have distinct ids and the
// host finds each by its id; any other result goes through the group.
class CFilasRepeticion
{
public:
    explicit CFilasRepeticion(CQvnLeagueGroup& group) : m_group(group)
    {
        for (CQvnEquipo* team : group.m_vEquipos)
        {
            const int32_t id = QvnComp::EquipoId(team);
            if (!team || QvnComp::GetEquipo(id) != team || std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end())
            {
                m_ids.clear();
                return;
            }
            m_ids.push_back(id);
        }
        // Sorting reorders the group's teams, not these places.
        m_equipos = group.m_vEquipos;
        Leer();
    }
    void Registrar(const CQvnPartido* fixture)
    {
        const size_t h = Lugar(fixture->GetEquipoLocalId());
        const size_t a = Lugar(fixture->GetEquipoVisitanteId());
        if (h < m_filas.size() && a < m_filas.size())
        {
            CQvnEquipoLiga::ActualizarResultado(fixture, m_filas[h], m_filas[a]);
            return;
        }
        Escribir();
        m_group.RegistrarResultado(fixture);
        Leer();
    }
    void Escribir()
    {
        for (size_t i = 0; i < m_filas.size(); ++i)
            m_group.m_mapEquipoLiga[m_equipos[i]] = m_filas[i];
    }

private:
    size_t Lugar(int32_t id) const
    {
        return static_cast<size_t>(std::find(m_ids.begin(), m_ids.end(), id) - m_ids.begin());
    }
    void Leer()
    {
        m_filas.clear();
        for (size_t i = 0; i < m_ids.size(); ++i)
            m_filas.push_back(m_group.m_mapEquipoLiga[m_equipos[i]]);
    }

    CQvnLeagueGroup& m_group;
    std::vector<int32_t> m_ids;
    std::vector<CQvnEquipo*> m_equipos;
    std::vector<CQvnEquipoLiga> m_filas;
};

const char* const kZonas[] = {"none", "upper_0", "upper_1", "lower_1", "lower_0"};
const char* const kObjetivos[] = {"campeonato", "copa_europa",    "liga_europa",
                                  "promocion",  "zona_tranquila", "permanencia"};
} // namespace

bool SQvnEquipoIdLess::operator()(const CQvnEquipo* a, const CQvnEquipo* b) const
{
    const int32_t ia = QvnComp::EquipoId(a);
    const int32_t ib = QvnComp::EquipoId(b);
    if (ia != ib)
        return ia < ib;
    return std::less<const CQvnEquipo*>()(a, b);
}

// ---------------------------------------------------------------------------
// Rows

void CQvnEquipoLiga::ActualizarResultado(const CQvnPartido* fixture, CQvnEquipoLiga& home, CQvnEquipoLiga& away)
{
    const int32_t h = fixture->GetGoles(true);
    const int32_t a = fixture->GetGoles(false);
    ++home.m_iJugados;
    ++away.m_iJugados;
    home.m_iGolesFavor += h;
    home.m_iGolesContra += a;
    away.m_iGolesFavor += a;
    away.m_iGolesContra += h;
    if (h > a)
    {
        ++home.m_iGanados;
        ++away.m_iPerdidos;
        home.m_iPuntos += 3;
    }
    else if (h < a)
    {
        ++home.m_iPerdidos;
        ++away.m_iGanados;
        away.m_iPuntos += 3;
    }
    else
    {
        ++home.m_iEmpatados;
        ++away.m_iEmpatados;
        ++home.m_iPuntos;
        ++away.m_iPuntos;
    }
}

void CQvnEquipoLiga::Save(CQvnJObject* node) const
{
    node->GetChild(SavedGroup::kId)->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(m_pEquipo)));
    node->GetChild(SavedGroup::kPuntos)->SetUInt(static_cast<uint32_t>(m_iPuntos));
    node->GetChild(SavedGroup::kJugados)->SetUInt(static_cast<uint32_t>(m_iJugados));
    node->GetChild(SavedGroup::kGanados)->SetUInt(static_cast<uint32_t>(m_iGanados));
    node->GetChild(SavedGroup::kEmpatados)->SetUInt(static_cast<uint32_t>(m_iEmpatados));
    node->GetChild(SavedGroup::kPerdidos)->SetUInt(static_cast<uint32_t>(m_iPerdidos));
    node->GetChild(SavedGroup::kGolesFavor)->SetUInt(static_cast<uint32_t>(m_iGolesFavor));
    node->GetChild(SavedGroup::kGolesContra)->SetUInt(static_cast<uint32_t>(m_iGolesContra));
}

void CQvnEquipoLiga::Load(CQvnJObject* node)
{
    // Counts of one table: a damaged save's huge ones would overflow the
    // points and goal-difference sums.
    static constexpr uint32_t kMaxLeido = 1000000;
    const auto contador = [node](const char* key) {
        return static_cast<int32_t>(std::min(ReadUInt(node, key), kMaxLeido));
    };
    m_pEquipo = QvnComp::GetEquipo(static_cast<int32_t>(ReadUInt(node, SavedGroup::kId)));
    m_iPuntos = contador(SavedGroup::kPuntos);
    m_iJugados = contador(SavedGroup::kJugados);
    m_iGanados = contador(SavedGroup::kGanados);
    m_iEmpatados = contador(SavedGroup::kEmpatados);
    m_iPerdidos = contador(SavedGroup::kPerdidos);
    m_iGolesFavor = contador(SavedGroup::kGolesFavor);
    m_iGolesContra = contador(SavedGroup::kGolesContra);
}

// ---------------------------------------------------------------------------
// Construction and state

CQvnLeagueGroup::CQvnLeagueGroup() = default;

CQvnLeagueGroup::CQvnLeagueGroup(const std::vector<CQvnEquipo*>& teams, CQvnEquipoSorter* sorter, int32_t division,
                                 int32_t group)
    : m_iDivision(division), m_iGroup(group), m_vEquipos(teams), m_pSorter(sorter)
{
    for (CQvnEquipo* team : m_vEquipos)
    {
        QvnComp::EquipoSetLiga(team, division, group);
        CQvnEquipoLiga row;
        row.m_pEquipo = team;
        m_mapEquipoLiga[team] = row;
    }
    m_arrJornadas.resize(NumJornadas(m_vEquipos.size()));
}

CQvnLeagueGroup::~CQvnLeagueGroup()
{
    // Scripts may hold the group: their values of it read as no object.
    LuaForgetObject(this);
}

void CQvnLeagueGroup::Reset()
{
    m_iDivision = 0;
    m_iGroup = 0;
    m_vEquipos.clear();
    m_mapEquipoLiga.clear();
    m_arrJornadas.clear();
    m_pSorter.reset();
    m_arrClasificacion.clear();
    m_iJornadaClasificacion = -1;
}

void CQvnLeagueGroup::ResetEquiposLiga()
{
    for (auto& entry : m_mapEquipoLiga)
    {
        CQvnEquipoLiga row;
        row.m_pEquipo = entry.first;
        entry.second = row;
    }
}

void CQvnLeagueGroup::ReplaceEquipo(uint32_t index, CQvnEquipo* team)
{
    if (index >= m_vEquipos.size())
    {
        TracePrintf("#!ERROR: Posición %u fuera del grupo (%u equipos)", index, GetNumEquipos());
        return;
    }
    CQvnEquipo* old = m_vEquipos[index];
    m_vEquipos[index] = team;
    QvnComp::EquipoSetLiga(team, m_iDivision, m_iGroup);
    if (old && std::find(m_vEquipos.begin(), m_vEquipos.end(), old) == m_vEquipos.end())
        m_mapEquipoLiga.erase(old);
    CQvnEquipoLiga row;
    row.m_pEquipo = team;
    m_mapEquipoLiga[team] = row;
}

void CQvnLeagueGroup::CompletarZonas()
{
    m_mapZonas[ZONE_Upper_1] += m_mapZonas[ZONE_Upper_0];
    m_mapZonas[ZONE_Lower_1] += m_mapZonas[ZONE_Lower_0];
}

void CQvnLeagueGroup::SetSorter(CQvnEquipoSorter* sorter) { m_pSorter.reset(sorter); }

// ---------------------------------------------------------------------------
// Queries

CQvnEquipo* CQvnLeagueGroup::GetEquipo(uint32_t index) const
{
    return index < m_vEquipos.size() ? m_vEquipos[index] : nullptr;
}

const std::vector<CQvnPartido*>& CQvnLeagueGroup::GetJornada(int32_t n) const
{
    if (n < 1 || static_cast<size_t>(n) > m_arrJornadas.size())
        return kSinPartidos;
    return m_arrJornadas[static_cast<size_t>(n - 1)];
}

bool CQvnLeagueGroup::IsJornadaJugada(int32_t n) const
{
    for (const CQvnPartido* fixture : GetJornada(n))
        if (fixture->GetEstado() != CQvnPartido::ESTADO_JUGADO)
            return false;
    return true;
}

bool CQvnLeagueGroup::HasEquipo(const CQvnEquipo* team) const
{
    return m_mapEquipoLiga.count(const_cast<CQvnEquipo*>(team)) != 0;
}

void CQvnLeagueGroup::ActualizarEmparejamientos() const
{
    SEmparejamientos& e = m_tEmparejamientos;
    if (e.valido && e.MismoCalendario(m_arrJornadas))
    {
        if (e.versionEquipos == CQvnPartido::GetVersionEquipos())
            return;
        // Some record's teams were set (most often a new fixture elsewhere):
        // the index stands while these fixtures' teams are those it read.
        if (e.MismosEquipos())
        {
            e.versionEquipos = CQvnPartido::GetVersionEquipos();
            return;
        }
    }
    e.valido = true;
    e.versionEquipos = CQvnPartido::GetVersionEquipos();
    e.partidos.clear();
    e.tamanos.clear();
    e.equipos.clear();
    for (const auto& week : m_arrJornadas)
    {
        e.partidos.insert(e.partidos.end(), week.begin(), week.end());
        e.tamanos.push_back(week.size());
    }
    for (const CQvnPartido* fixture : e.partidos)
        e.equipos.emplace_back(fixture->GetEquipoLocalId(), fixture->GetEquipoVisitanteId());
    e.parejas.clear();
    // A week gives each pair its first meeting there; a later week's
    // meeting replaces an earlier one of the same half.
    const size_t m = m_arrJornadas.size();
    for (size_t w = 0; w < m; ++w)
        for (CQvnPartido* fixture : m_arrJornadas[w])
        {
            auto [it, nueva] =
                e.parejas.try_emplace(ClavePareja(fixture->GetEquipoLocalId(), fixture->GetEquipoVisitanteId()));
            SEmparejamientos::SPareja& pareja = it->second;
            if (!nueva && pareja.semana == w)
                continue;
            pareja.semana = w;
            if (w < m / 2)
                pareja.ida = fixture;
            else
                pareja.vuelta = fixture;
        }
}

bool CQvnLeagueGroup::SEmparejamientos::MismosEquipos() const
{
    for (size_t k = 0; k < partidos.size(); ++k)
        if (partidos[k]->GetEquipoLocalId() != equipos[k].first ||
            partidos[k]->GetEquipoVisitanteId() != equipos[k].second)
            return false;
    return true;
}

bool CQvnLeagueGroup::SEmparejamientos::MismoCalendario(const std::vector<std::vector<CQvnPartido*>>& jornadas) const
{
    if (jornadas.size() != tamanos.size())
        return false;
    size_t k = 0;
    for (size_t w = 0; w < jornadas.size(); ++w)
    {
        const auto& week = jornadas[w];
        if (week.size() != tamanos[w] || !std::equal(week.begin(), week.end(), partidos.begin() + k))
            return false;
        k += week.size();
    }
    return true;
}

CQvnPairing CQvnLeagueGroup::GetEmparejamiento(const CQvnEquipo* a, const CQvnEquipo* b) const
{
    if (!m_bEmparejamientosComprobados)
    {
        ActualizarEmparejamientos();
        m_bEmparejamientosComprobados = m_bOrdenando;
    }
    CQvnPairing tie;
    const auto it = m_tEmparejamientos.parejas.find(ClavePareja(QvnComp::EquipoId(a), QvnComp::EquipoId(b)));
    if (it != m_tEmparejamientos.parejas.end())
    {
        tie.m_pIda = it->second.ida;
        tie.m_pVuelta = it->second.vuelta;
    }
    return tie;
}

void CQvnLeagueGroup::RegistrarResultado(const CQvnPartido* fixture)
{
    CQvnEquipo* home = QvnComp::GetEquipo(fixture->GetEquipoLocalId());
    CQvnEquipo* away = QvnComp::GetEquipo(fixture->GetEquipoVisitanteId());
    auto ih = m_mapEquipoLiga.find(home);
    auto ia = m_mapEquipoLiga.find(away);
    if (!home || !away || ih == m_mapEquipoLiga.end() || ia == m_mapEquipoLiga.end())
    {
        TracePrintf("#!ERROR: Partido %d entre equipos ajenos al grupo (%d, %d)", fixture->GetId(),
                    fixture->GetEquipoLocalId(), fixture->GetEquipoVisitanteId());
        return;
    }
    CQvnEquipoLiga::ActualizarResultado(fixture, ih->second, ia->second);
}

void CQvnLeagueGroup::Sort()
{
    if (!m_pSorter || m_vEquipos.empty())
        return;
    m_bOrdenando = true;
    m_pSorter->Sort(m_vEquipos.data(), m_vEquipos.data() + m_vEquipos.size());
    m_bOrdenando = m_bEmparejamientosComprobados = false;
}

std::vector<CQvnEquipoLiga> CQvnLeagueGroup::GetClasificacion(int32_t weeks)
{
    if (weeks < 0)
        weeks = 0;
    if (static_cast<size_t>(weeks) > m_arrJornadas.size())
        weeks = static_cast<int32_t>(m_arrJornadas.size());
    if (!QvnComp::Host().IsFastDebugSkip() && weeks == m_iJornadaClasificacion)
        return m_arrClasificacion;

    CQvnLeagueGroup temp(m_vEquipos, nullptr, m_iDivision, m_iGroup);
    std::map<CQvnEquipo*, int32_t, SQvnEquipoIdLess> prevRank;
    for (CQvnEquipo* team : m_vEquipos)
        prevRank[team] = 0;
    bool allPlayed = true;
    if (weeks == 0 || !m_pSorter)
        temp.SetSorter(new CQvnCompareEquipoName());
    if (weeks >= 1)
    {
        temp.m_arrJornadas = m_arrJornadas;
        // Same calendar: the temporary group borrows the meetings index (it
        // checks it before use) and hands it back, built if it had to be.
        std::swap(temp.m_tEmparejamientos, m_tEmparejamientos);
        if (m_pSorter)
            temp.SetSorter(m_pSorter->Clone(&temp));
        CFilasRepeticion filas(temp);
        for (int32_t i = 0; i < weeks; ++i)
        {
            for (CQvnPartido* fixture : m_arrJornadas[static_cast<size_t>(i)])
            {
                if (fixture->GetEstado() == CQvnPartido::ESTADO_JUGADO)
                    filas.Registrar(fixture);
                else
                    allPlayed = false;
            }
            if (i == weeks - 2)
            {
                filas.Escribir();
                temp.Sort();
                for (size_t p = 0; p < temp.m_vEquipos.size(); ++p)
                    prevRank[temp.m_vEquipos[p]] = static_cast<int32_t>(p);
            }
        }
        filas.Escribir();
    }
    temp.Sort();
    if (weeks >= 1)
        std::swap(temp.m_tEmparejamientos, m_tEmparejamientos);
    std::vector<CQvnEquipoLiga> result;
    result.reserve(temp.m_vEquipos.size());
    for (CQvnEquipo* team : temp.m_vEquipos)
    {
        CQvnEquipoLiga row = temp.m_mapEquipoLiga[team];
        row.m_iPrevRank = prevRank[team];
        result.push_back(row);
    }
    if (allPlayed && weeks != m_iJornadaClasificacion)
    {
        m_arrClasificacion = result;
        m_iJornadaClasificacion = weeks;
    }
    // The temporary group wrote the same numbers into the teams; nothing to undo.
    return result;
}

std::optional<CQvnEquipoLiga> CQvnLeagueGroup::GetEquipoLiga(const CQvnEquipo* team, int32_t weeks)
{
    if (weeks == -1)
    {
        auto it = m_mapEquipoLiga.find(const_cast<CQvnEquipo*>(team));
        if (it == m_mapEquipoLiga.end())
            return std::nullopt;
        return it->second;
    }
    for (const CQvnEquipoLiga& row : GetClasificacion(weeks))
        if (row.m_pEquipo == team)
            return row;
    return std::nullopt;
}

CQvnEquipoLiga CQvnLeagueGroup::GetEquipoLigaPos(uint32_t position, int32_t weeks)
{
    if (weeks == -1)
    {
        if (position >= m_vEquipos.size())
            return CQvnEquipoLiga();
        auto it = m_mapEquipoLiga.find(m_vEquipos[position]);
        return it == m_mapEquipoLiga.end() ? CQvnEquipoLiga() : it->second;
    }
    const std::vector<CQvnEquipoLiga> table = GetClasificacion(weeks);
    return position < table.size() ? table[position] : CQvnEquipoLiga();
}

int32_t CQvnLeagueGroup::GetPosicion(const CQvnEquipo* team, int32_t weeks)
{
    auto buscar = [team](const std::vector<CQvnEquipoLiga>& table) {
        for (size_t p = 0; p < table.size(); ++p)
            if (table[p].m_pEquipo == team)
                return static_cast<int32_t>(p);
        return -1;
    };
    // The kept table is searched where it is (every footballer asks weekly).
    const int32_t semanas = std::clamp(weeks, 0, static_cast<int32_t>(m_arrJornadas.size()));
    if (!QvnComp::Host().IsFastDebugSkip() && semanas == m_iJornadaClasificacion)
        return buscar(m_arrClasificacion);
    return buscar(GetClasificacion(weeks));
}

int32_t CQvnLeagueGroup::GetZona(int32_t position) const
{
    auto zone = [this](int32_t z) -> std::optional<int32_t> {
        auto it = m_mapZonas.find(z);
        if (it == m_mapZonas.end())
            return std::nullopt;
        return it->second;
    };
    const auto z1 = zone(ZONE_Upper_0), z2 = zone(ZONE_Upper_1), z3 = zone(ZONE_Lower_1), z4 = zone(ZONE_Lower_0);
    if (!z1 || !z2 || !z3 || !z4)
    {
        TracePrintf("#!ERROR: Grupo %d/%d sin zonas completas", m_iDivision, m_iGroup);
        return ZONE_None;
    }
    const int32_t n = static_cast<int32_t>(m_vEquipos.size());
    if (position < *z1)
        return ZONE_Upper_0;
    if (position < *z2)
        return ZONE_Upper_1;
    if (n - position <= *z4)
        return ZONE_Lower_0;
    if (n - position <= *z3)
        return ZONE_Lower_1;
    return ZONE_None;
}

int32_t CQvnLeagueGroup::GetObjetivo(int32_t position) const
{
    for (const auto& entry : m_mapObjetivos)
        if (entry.second > position)
            return entry.first;
    return E_OBJ_PERMANENCIA;
}

int32_t CQvnLeagueGroup::GetZonaFromNombre(const char* name)
{
    for (int32_t i = 0; i < 5; ++i)
        if (name && std::strcmp(name, kZonas[i]) == 0)
            return i;
    return ZONE_None;
}

int32_t CQvnLeagueGroup::GetObjetivoFromNombre(const char* name)
{
    for (int32_t i = 0; i < 6; ++i)
        if (name && std::strcmp(name, kObjetivos[i]) == 0)
            return i;
    return E_OBJ_ZONA_TRANQUILA;
}

// ---------------------------------------------------------------------------
// Fixture generator

CQvnDate CQvnLeagueGroup::GetFechaJornada(int32_t week, const std::vector<CQvnMatchDay>& anchors)
{
    CQvnDate date;
    bool found = false;
    int64_t base = 0;
    for (const CQvnMatchDay& anchor : anchors)
    {
        if (int64_t(anchor.m_uNumero) > week)
            break;
        date = anchor.m_tFecha;
        base = anchor.m_uNumero;
        found = true;
    }
    if (found && base < week)
        date.AddWeeks(static_cast<int>(week - base));
    return date;
}

namespace {
// The slot opposite slot i: the first half maps one to one onto the second.
int32_t PartnerSlot(int32_t i, int32_t n)
{
    const int32_t half = n / 2;
    if (i < half)
        return i == 0 ? half : (i == 1 ? n - 1 : half + i - 1);
    if (i == half)
        return 0;
    if (i == n - 1)
        return 1;
    return i - half + 1;
}
} // namespace

void CQvnLeagueGroup::GenerarCalendario(const std::vector<CQvnMatchDay>& anchors, const TPairList& pairs,
                                        const char* key)
{
    ResetEquiposLiga();
    std::deque<int32_t> ids;
    for (CQvnEquipo* team : m_vEquipos)
        ids.push_back(QvnComp::EquipoId(team));
    if (ids.size() % 2)
        ids.push_back(0);
    const int32_t n = static_cast<int32_t>(ids.size());
    const CQvnDate date1 = GetFechaJornada(1, anchors);
    if (n < 2)
    {
        TracePrintf("#!ERROR: Grupo %d/%d sin equipos: no hay calendario", m_iDivision, m_iGroup);
        return;
    }
    // A fixture on the unset date would have no calendar day.
    if (!date1.IsValidDate())
    {
        TracePrintf("#!ERROR: [%s] sin fecha para la jornada 1: no hay calendario", key ? key : "");
        return;
    }
    if (m_arrJornadas.size() < static_cast<size_t>(2 * n - 2))
        m_arrJornadas.resize(static_cast<size_t>(2 * n - 2));

    auto contains = [&ids](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    TPairList applicable;
    for (const auto& pair : pairs)
        if (contains(pair.first) && contains(pair.second))
            applicable.push_back(pair);
    auto partnerOf = [&applicable](int32_t id) -> int32_t {
        for (const auto& pair : applicable)
        {
            if (pair.first == id)
                return pair.second;
            if (pair.second == id)
                return pair.first;
        }
        return -1;
    };

    std::vector<int32_t> slots(static_cast<size_t>(n), -1);
    QvnShuffle(ids);
    auto lowestEmpty = [&slots]() {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == -1)
                return static_cast<int32_t>(i);
        return -1;
    };
    for (int32_t id : ids)
    {
        int32_t target = -1;
        const int32_t partner = partnerOf(id);
        if (partner != -1)
        {
            auto it = std::find(slots.begin(), slots.end(), partner);
            if (it != slots.end())
            {
                const int32_t p = PartnerSlot(static_cast<int32_t>(it - slots.begin()), n);
                if (slots[static_cast<size_t>(p)] == -1)
                    target = p;
            }
        }
        else
        {
            for (int32_t i = 0; i < n && target == -1; ++i)
            {
                const int32_t here = slots[static_cast<size_t>(i)];
                if (here == -1)
                    target = i;
                else if (partnerOf(here) == -1 && slots[static_cast<size_t>(PartnerSlot(i, n))] == -1)
                    target = PartnerSlot(i, n);
            }
        }
        if (target == -1)
            target = lowestEmpty();
        slots[static_cast<size_t>(target)] = id;
    }

    const int32_t s = n / 2;
    std::deque<int32_t> up, down;
    for (int32_t i = s - 1; i >= 0; --i)
        down.push_back(slots[static_cast<size_t>(i)]);
    for (int32_t i = s; i < n; ++i)
        up.push_back(slots[static_cast<size_t>(i)]);

    const CQvnDate dateN = GetFechaJornada(n, anchors);
    auto listFor = [this](int32_t week) -> std::vector<CQvnPartido*>& {
        auto& list = m_arrJornadas[static_cast<size_t>(week - 1)];
        list.clear();
        list.reserve(static_cast<size_t>(m_vEquipos.size() / 2 + 1));
        return list;
    };
    auto create = [key](const CQvnDate& date, int32_t home, int32_t away, int32_t week) {
        return QvnComp::AddPartido(date, QvnComp::GetEquipo(home), QvnComp::GetEquipo(away), CQvnPartido::FLAG_LIGA,
                                   key, week);
    };

    TracePrintf("----------Jornadas 1 %s %d %s----------", date1.GetText().c_str(), n, dateN.GetText().c_str());
    {
        auto& first = listFor(1);
        auto& mirror = listFor(n);
        for (int32_t j = 0; j < s; ++j)
        {
            const int32_t u = up[static_cast<size_t>(j)], d = down[static_cast<size_t>(j)];
            if (u && d)
            {
                first.push_back(create(date1, u, d, 1));
                mirror.push_back(create(dateN, d, u, n));
                TracePrintf("%d vs %d", u, d);
            }
            else
                TracePrintf("%d descansa", u ? u : d);
        }
    }

    std::deque<int32_t> saveUp = up, saveDown = down;
    int32_t side = 1;
    for (int32_t i = 2; i <= n - 1; ++i)
    {
        const CQvnDate datei = GetFechaJornada(i, anchors);
        const int32_t m = n + i - 1;
        const CQvnDate datem = GetFechaJornada(m, anchors);
        if (i % 2 == 0)
        {
            up.push_front(up.back());
            up.pop_back();
        }
        else
        {
            up = saveUp;
            down = saveDown;
            up.push_front(down.front());
            down.pop_front();
            down.push_back(up[static_cast<size_t>(s - 1)]);
            up.erase(up.begin() + (s - 1));
            saveUp = up;
            saveDown = down;
        }
        if (i == n - 2)
            std::swap(up[0], down[0]);
        if (i == n - 1)
            std::swap(up[static_cast<size_t>(s - 1)], down[static_cast<size_t>(s - 1)]);
        TracePrintf("----------Jornadas %d %s %d %s----------", i, datei.GetText().c_str(), m, datem.GetText().c_str());
        auto& listI = listFor(i);
        auto& listM = listFor(m);
        const std::deque<int32_t>* rows[2] = {&up, &down};
        for (int32_t j = 0; j < s; ++j)
        {
            const int32_t u = up[static_cast<size_t>(j)], d = down[static_cast<size_t>(j)];
            if (u && d)
            {
                const int32_t home = (*rows[side])[static_cast<size_t>(j)];
                const int32_t away = (*rows[1 - side])[static_cast<size_t>(j)];
                listI.push_back(create(datei, home, away, i));
                listM.push_back(create(datem, away, home, m));
                TracePrintf("%d vs %d", home, away);
            }
            else
                TracePrintf("%d descansa", u ? u : d);
        }
        side = 1 - side;
    }
    TracePrintf("----------------------------");
}

// ---------------------------------------------------------------------------
// Saved data

void CQvnLeagueGroup::Save(CQvnJObject* node) const
{
    node->GetChild(SavedGroup::kDivision)->SetUInt(static_cast<uint32_t>(m_iDivision));
    node->GetChild(SavedGroup::kGroup)->SetUInt(static_cast<uint32_t>(m_iGroup));
    CQvnJObject* eq = node->GetChild(SavedGroup::kEq);
    eq->Reset();
    for (const auto& entry : m_mapEquipoLiga)
        entry.second.Save(eq->AddItem());
    CQvnJObject* partidos = node->GetChild(SavedGroup::kPartidos);
    partidos->Reset();
    for (const auto& week : m_arrJornadas)
    {
        CQvnJObject* item = partidos->AddItem();
        item->Reset();
        for (const CQvnPartido* fixture : week)
            item->AddItem()->SetUInt(static_cast<uint32_t>(fixture->GetId()));
    }
}

void CQvnLeagueGroup::Load(CQvnJObject* node)
{
    Reset();
    m_iDivision = static_cast<int32_t>(ReadUInt(node, SavedGroup::kDivision));
    m_iGroup = static_cast<int32_t>(ReadUInt(node, SavedGroup::kGroup));
    if (CQvnJObject* eq = Find(node, SavedGroup::kEq))
        for (uint32_t i = 0; i < eq->GetNumChildren(); ++i)
        {
            CQvnEquipoLiga row;
            row.Load(eq->GetChildAt(i));
            if (!row.m_pEquipo)
            {
                TracePrintf("#?WARN: Fila guardada de un equipo desconocido en el grupo %d/%d", m_iDivision, m_iGroup);
                continue;
            }
            m_mapEquipoLiga[row.m_pEquipo] = row;
            m_vEquipos.push_back(row.m_pEquipo);
        }
    if (CQvnJObject* partidos = Find(node, SavedGroup::kPartidos))
    {
        m_arrJornadas.resize(partidos->GetNumChildren());
        for (uint32_t w = 0; w < partidos->GetNumChildren(); ++w)
        {
            CQvnJObject* week = partidos->GetChildAt(w);
            for (uint32_t k = 0; k < week->GetNumChildren(); ++k)
            {
                const uint32_t id = week->GetChildAt(k)->GetUInt();
                if (CQvnPartido* fixture = CQvnPartido::Get(static_cast<int32_t>(id)))
                    m_arrJornadas[w].push_back(fixture);
                else
                    TracePrintf("#?WARN: Partido guardado desconocido [%u]", id);
            }
        }
    }
}
