#include "competitions/europe/QvnCompeticionEuropea.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "club/QvnEquipo.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace SavedEuropa {
constexpr const char* kCampeon = "campeon";
constexpr const char* kSigSorteo = "sig_sorteo";
constexpr const char* kCurrentJornada = "current_jornada";
constexpr const char* kJornadas = "jornadas";
constexpr const char* kSorteoGrupos = "sorteo_grupos";
constexpr const char* kSorteoCuartos = "sorteo_cuartos";
constexpr const char* kLiguilla = "liguilla";
constexpr const char* kFinal = "final";
constexpr const char* kBombos = "bombos";
constexpr const char* kInfoLiguilla = "info_liguilla";
constexpr const char* kEstadios = "estadios";
} // namespace SavedEuropa

namespace {
using QvnCompSaved::Find;
using QvnCompSaved::NumChildren;

constexpr uint32_t kPartidosGrupo = 6;
constexpr uint32_t kFlagGrupos = 0x8000000u;
constexpr uint32_t kFlagGrupo0 = 0x4000u;
// The draws' last try: 8! more shuffles after the first.
constexpr uint32_t kMaxBarajas = 40321;

// Match days of a group's ties: first leg, second leg.
constexpr int32_t kJornadasTie[kPartidosGrupo][2] = {{1, 5}, {1, 5}, {2, 6}, {2, 6}, {3, 4}, {3, 4}};
// Home and away position (pot order) of each tie's first leg.
constexpr int32_t kCrucesTie[kPartidosGrupo][2] = {{0, 1}, {2, 3}, {1, 2}, {3, 0}, {0, 2}, {1, 3}};
// Group match days: match weeks of the reference league.
constexpr int32_t kSemanasJornada[6] = {3, 5, 8, 10, 13, 15};

bool Contiene(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return std::find(list.begin(), list.end(), team) != list.end();
}

CQvnDate FechaCero() { return CQvnDate(0, 0, 0); }

void SaveEquipos(CQvnJObject* node, const std::vector<CQvnEquipo*>& teams)
{
    node->Reset();
    for (CQvnEquipo* team : teams)
        node->AddItem()->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(team)));
}

void LoadEquipos(CQvnJObject* node, std::vector<CQvnEquipo*>& out)
{
    out.clear();
    for (uint32_t i = 0; i < NumChildren(node); ++i)
    {
        // Older saves may hold an id as text.
        CQvnJObject* item = node->GetChildAt(i);
        const auto id = static_cast<int32_t>(
            (item->GetType() == CQvnJObject::E_TEXT || item->GetType() == CQvnJObject::E_HASHED) ? item->ParseUInt()
                                                                                                 : item->GetUInt());
        if (CQvnEquipo* team = QvnComp::GetEquipo(id))
            out.push_back(team);
        else
            TracePrintf("#?WARN: Equipo desconocido [%d] en una competición europea guardada", id);
    }
}

// The keys of the national competitions, in the competition list's order.
const char* const kClavesNacionales[] = {"copa2_fr", "copa2_uk", "copa_de", "copa_es", "copa_fr", "copa_it",
                                         "copa_uk",  "liga_de",  "liga_es", "liga_fr", "liga_it", "liga_uk"};
} // namespace

void QvnOrdenarFilas(std::vector<CQvnEquipoLiga>& rows, CQvnEquipoSorter& sorter)
{
    // Insertion sort: stable, and bounded when head-to-head results cycle.
    for (size_t i = 1; i < rows.size(); ++i)
    {
        CQvnEquipoLiga row = rows[i];
        size_t j = i;
        while (j > 0 && sorter.Compare(row, rows[j - 1]))
        {
            rows[j] = rows[j - 1];
            --j;
        }
        rows[j] = row;
    }
}

CQvnEquipo* QvnDecidirPairing(CQvnCompeticion* competition, CQvnPairing* tie, CQvnPartido* fixture)
{
    CQvnEquipo* winner = competition->ResolverPairing(tie, true);
    const bool deciding = !tie->m_pVuelta || tie->m_pVuelta == fixture;
    if (!winner && deciding && fixture->GetEstado() == CQvnPartido::ESTADO_JUGADO)
    {
        // A level shoot-out leaves no winner: lots decide, so that the next
        // round never receives an empty side.
        winner = (QvRand() & 1) ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante();
        if (!winner)
            winner = fixture->GetEquipoLocal() ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante();
        TracePrintf("#?WARN: [%s] eliminatoria %d sin ganador tras los penaltis: decide el sorteo",
                    competition->m_sNombre.c_str(), tie->m_iId);
        tie->m_pGanador = winner;
    }
    return winner;
}

CQvnCompeticionEuropea::CQvnCompeticionEuropea(const char* key, uint32_t groups, int32_t weekDay,
                                               const SFaseEuropa* stages, uint32_t numStages)
    : CQvnCompeticion(key), m_arrLiguilla(groups * kPartidosGrupo), m_arrInfoLiguilla(groups), m_uGrupos(groups),
      m_iDiaSemana(weekDay), m_arrFases(stages, stages + numStages)
{
    m_iIdFinal = static_cast<int32_t>(groups * kPartidosGrupo);
    for (const SFaseEuropa& f : m_arrFases)
        if (f.stage != CQvnTournament::E_FASE_FINAL)
            m_iIdFinal += static_cast<int32_t>(f.ties);
    InitFases();
}

// ---------------------------------------------------------------------------
// Ties and stages

void CQvnCompeticionEuropea::InitFases()
{
    if (m_bFasesCreadas)
    {
        // The stages stay where they are: a listener may still hold their ties.
        for (const SFaseEuropa& f : m_arrFases)
        {
            CQvnStage& stage = m_tournament.GetStage(f.stage);
            for (CQvnPairing& tie : stage.m_arrPairings)
                tie = CQvnPairing();
            stage.m_bFinished = false;
        }
        m_tournament.m_bFinished = false;
        return;
    }
    for (const SFaseEuropa& f : m_arrFases)
        m_tournament.SetStage(f.stage, CQvnStage(f.name, CQvnStage::Advance_none, f.ties));
    m_bFasesCreadas = true;
}

int32_t CQvnCompeticionEuropea::GetPrimerId(int32_t stage) const
{
    auto id = static_cast<int32_t>(m_uGrupos * kPartidosGrupo);
    for (const SFaseEuropa& f : m_arrFases)
    {
        if (f.stage == stage)
            return id;
        id += static_cast<int32_t>(f.ties);
    }
    return id;
}

int32_t CQvnCompeticionEuropea::GetFasePairing(int32_t number) const
{
    if (number < static_cast<int32_t>(m_uGrupos * kPartidosGrupo))
        return CQvnTournament::E_FASE_LIGUILLA;
    for (const SFaseEuropa& f : m_arrFases)
        if (number < GetPrimerId(f.stage) + static_cast<int32_t>(f.ties))
            return f.stage;
    return CQvnTournament::E_FASE_FINAL;
}

CQvnPairing* CQvnCompeticionEuropea::GetPairing(int32_t number)
{
    if (number < 0)
        return nullptr;
    if (number < static_cast<int32_t>(m_arrLiguilla.size()))
        return &m_arrLiguilla[static_cast<size_t>(number)];
    const int32_t stage = GetFasePairing(std::min(number, m_iIdFinal));
    std::vector<CQvnPairing>& ties = GetTies(stage);
    const auto index = static_cast<size_t>(std::min(number, m_iIdFinal) - GetPrimerId(stage));
    return index < ties.size() ? &ties[index] : nullptr;
}

void CQvnCompeticionEuropea::ResetTies()
{
    for (CQvnPairing& tie : m_arrLiguilla)
        tie = CQvnPairing();
    InitFases();
}

// ---------------------------------------------------------------------------
// New game and definition

void CQvnCompeticionEuropea::Reset()
{
    m_bStarted = false;
    SetFinalizada(false);
    ResetTies();
    for (TFilas& table : m_arrInfoLiguilla)
        table.clear();
    for (auto& pot : m_arrBombos)
        pot.clear();
    m_arrEstadios.clear();
    m_arrParticipacion.clear();
    m_iSigSorteo = CQvnTournament::E_FASE_LIGUILLA;
    m_uCurrentJornada = 0;
    m_arrJornadas.clear();
    m_tSorteoGrupos = FechaCero();
    m_tSorteoEliminatoria = FechaCero();
    m_tSorteoCuartos = FechaCero();
    m_pCampeon = nullptr;
}

void CQvnCompeticionEuropea::LoadDefinition(const pugi::xml_node& element)
{
    for (auto& pot : m_arrBombos)
        pot.clear();
    const int32_t holder = element.child("campeon").text().as_int(0);
    m_pCampeon = holder > 0 ? QvnComp::GetEquipo(holder) : nullptr;
    if (holder > 0 && !m_pCampeon)
        TracePrintf("#?WARN: [%s] campeón desconocido [%d]", m_sNombre.c_str(), holder);
    for (pugi::xml_node pot : element.children("bombo"))
    {
        const uint32_t index = pot.attribute("name").as_uint(4);
        if (index > 3)
        {
            TracePrintf("#?WARN: [%s] bombo [%s] fuera de rango", m_sNombre.c_str(), pot.attribute("name").value());
            continue;
        }
        LeerEquipos(pot, m_arrBombos[index]);
    }
    for (pugi::xml_node quota : element.children("participacion"))
    {
        SRepresentation r;
        r.m_iPais = QvnComp::GetPais(quota.child("pais").text().as_string(""));
        r.m_iFijas = quota.child("fijo").text().as_int(0);
        // Any two numbers of the file add up without overflow.
        r.m_iMaximo = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{r.m_iFijas} + quota.child("posible").text().as_int(0), INT32_MIN, INT32_MAX));
        m_arrParticipacion.push_back(r);
    }
}

// ---------------------------------------------------------------------------
// Season set-up

CQvnLiga* CQvnCompeticionEuropea::GetLigaReferencia() const { return QvnComp::Host().GetLiga(0); }

CQvnDate CQvnCompeticionEuropea::GetFechaSemana(int32_t week, int32_t weekDay) const
{
    CQvnLiga* league = GetLigaReferencia();
    if (!league)
        return CQvnDate();
    CQvnDate date = CQvnLeagueGroup::GetFechaJornada(week, league->m_arrFechas);
    if (date.IsValidDate() && weekDay >= 0)
        date.NextWeekDay(weekDay);
    return date;
}

void CQvnCompeticionEuropea::InitTemporada(int32_t year)
{
    m_bStarted = false;
    SetFinalizada(false);
    m_uCurrentJornada = 0;
    m_iSigSorteo = CQvnTournament::E_FASE_LIGUILLA;
    m_tSorteoGrupos = CQvnDate(22, 8, year);
    m_tSorteoGrupos.NextWeekDay(2);
    m_tSorteoEliminatoria = GetFechaSemana(19, 2);
    m_tSorteoCuartos = GetFechaSemana(32, -1);
    if (year != QvnCalendarPort().GetTemporadaInicial())
        Clasificar();
    CrearPartidos();
}

void CQvnCompeticionEuropea::CrearPartidos()
{
    ResetTies();
    m_arrJornadas.clear();
    if (!GetLigaReferencia())
    {
        TracePrintf("#!ERROR: [%s] sin calendario de liga de referencia: no hay partidos", m_sNombre.c_str());
        return;
    }
    for (int32_t week : kSemanasJornada)
        m_arrJornadas.push_back(GetFechaSemana(week, m_iDiaSemana));
    const char* key = m_sNombre.c_str();
    for (uint32_t g = 0; g < m_uGrupos; ++g)
    {
        const uint32_t flags = kFlagGrupos | (kFlagGrupo0 << g);
        for (uint32_t k = 0; k < kPartidosGrupo; ++k)
        {
            const auto number = static_cast<int32_t>(g * kPartidosGrupo + k);
            CQvnPairing& tie = m_arrLiguilla[static_cast<size_t>(number)];
            const int32_t first = kJornadasTie[k][0];
            const int32_t second = kJornadasTie[k][1];
            tie.m_iId = number;
            tie.m_pIda =
                QvnComp::AddPartido(m_arrJornadas[static_cast<size_t>(first - 1)], nullptr, nullptr, flags, key, first);
            tie.m_pVuelta = QvnComp::AddPartido(m_arrJornadas[static_cast<size_t>(second - 1)], nullptr, nullptr, flags,
                                                key, second);
            tie.m_pIda->SetPairingId(number);
            tie.m_pVuelta->SetPairingId(number);
        }
    }
    for (const SFaseEuropa& f : m_arrFases)
    {
        const uint32_t bit = 0x2000u >> f.stage;
        std::vector<CQvnPairing>& ties = GetTies(f.stage);
        const int32_t first = GetPrimerId(f.stage);
        for (uint32_t k = 0; k < ties.size(); ++k)
        {
            CQvnPairing& tie = ties[k];
            tie.m_iId = first + static_cast<int32_t>(k);
            const bool twoLegs = f.secondWeek > 0;
            tie.m_pIda = QvnComp::AddPartido(GetFechaSemana(f.week, m_iDiaSemana), nullptr, nullptr,
                                             twoLegs ? (bit | CQvnPartido::FLAG_IDA) : bit, key, 0);
            tie.m_pIda->SetPairingId(tie.m_iId);
            if (twoLegs)
            {
                tie.m_pVuelta = QvnComp::AddPartido(GetFechaSemana(f.secondWeek, m_iDiaSemana), nullptr, nullptr,
                                                    bit | CQvnPartido::FLAG_VUELTA, key, 0);
                tie.m_pVuelta->SetPairingId(tie.m_iId);
            }
        }
    }
}

void CQvnCompeticionEuropea::LimpiarTemporada()
{
    for (auto& pot : m_arrBombos)
        pot.clear();
    for (TFilas& table : m_arrInfoLiguilla)
        table.clear();
}

std::vector<CQvnCompeticion*> CQvnCompeticionEuropea::GetNacionales(int32_t type)
{
    std::vector<CQvnCompeticion*> out;
    for (const char* key : kClavesNacionales)
        if (CQvnCompeticion* competition = QvnComp::Host().GetCompeticion(key);
            competition && competition->m_eTipo == type)
            out.push_back(competition);
    return out;
}

CQvnCompeticionEuropea::TCupos CQvnCompeticionEuropea::GetCupos() const
{
    TCupos quotas;
    for (const SRepresentation& r : m_arrParticipacion)
        quotas[r.m_iPais] = {r.m_iFijas, r.m_iMaximo};
    return quotas;
}

void CQvnCompeticionEuropea::TomarPlaza(TCupos& quotas, const CQvnEquipo* team)
{
    SCupo& quota = quotas[team->m_iPais];
    if (quota.maximo <= 0)
        return;
    if (quota.fijas > 0)
        --quota.fijas;
    --quota.maximo;
}

std::vector<CQvnEquipo*> CQvnCompeticionEuropea::GetEquiposPrimera()
{
    TQvEDArray<CQvnEquipo*> all;
    QvnWorldPort().GetEquipos(all);
    std::vector<CQvnEquipo*> out;
    for (CQvnEquipo* team : all)
        if (team && team->m_uDivision == 0)
            out.push_back(team);
    return out;
}

void CQvnCompeticionEuropea::Rellenar(const std::vector<CQvnEquipo*>& candidates, std::vector<CQvnEquipo*>& qualified,
                                      TCupos& quotas, uint32_t total)
{
    // First the countries' fixed places, then their possible ones.
    for (const bool fixed : {true, false})
        for (CQvnEquipo* team : candidates)
        {
            if (qualified.size() >= total)
                return;
            auto it = quotas.find(team->m_iPais);
            if (Contiene(qualified, team) || it == quotas.end() || (fixed ? it->second.fijas : it->second.maximo) <= 0)
                continue;
            qualified.push_back(team);
            if (fixed)
                --it->second.fijas;
            --it->second.maximo;
        }
}

void CQvnCompeticionEuropea::RepartirBombos(std::vector<CQvnEquipo*> qualified, const std::vector<CQvnEquipo*>& seeds,
                                            uint32_t perPot)
{
    std::sort(qualified.begin(), qualified.end(), SQvnEquipoIdLess());
    if (qualified.size() != 4u * perPot)
        TracePrintf("#!ERROR: [%s] %u equipos clasificados en lugar de %u", m_sNombre.c_str(),
                    static_cast<uint32_t>(qualified.size()), 4u * perPot);
    for (auto it = qualified.begin(); it != qualified.end() && m_arrBombos[0].size() < perPot;)
    {
        if (Contiene(seeds, *it))
        {
            m_arrBombos[0].push_back(*it);
            it = qualified.erase(it);
        }
        else
            ++it;
    }
    std::vector<uint32_t> open = {0, 1, 2, 3};
    for (CQvnEquipo* team : qualified)
    {
        for (size_t i = 0; i < open.size();)
        {
            if (m_arrBombos[open[i]].size() >= perPot)
            {
                open[i] = open.back();
                open.pop_back();
            }
            else
                ++i;
        }
        if (open.empty())
        {
            // More qualified teams than places: the rest stay out.
            TracePrintf("#!ERROR: [%s] bombos llenos: [%s] queda fuera", m_sNombre.c_str(),
                        QvnComp::EquipoNombre(team));
            continue;
        }
        m_arrBombos[open[static_cast<size_t>(QvRand()) % open.size()]].push_back(team);
    }
}

// ---------------------------------------------------------------------------
// Daily processing and draws

bool CQvnCompeticionEuropea::ProcesarDia(const CQvnDate& date)
{
    if (date > m_tSorteoGrupos && date < m_tSorteoEliminatoria)
    {
        uint32_t count = 0;
        while (count < m_arrJornadas.size() && m_arrJornadas[count] < date)
            ++count;
        m_uCurrentJornada = std::min<uint32_t>(count + 1, 6);
    }
    if (date == m_tSorteoGrupos)
    {
        SorteoGrupos();
        m_iSigSorteo = CQvnTournament::E_FASE_LIGUILLA;
        if (!m_bStarted)
            return false;
        auto* descriptor = new CQvnDrawDescriptor(this, nullptr);
        for (const auto& pot : m_arrBombos)
            descriptor->m_arrRollers.push_back(pot);
        for (const TFilas& table : m_arrInfoLiguilla)
        {
            std::vector<CQvnEquipo*> group;
            for (const auto& entry : table)
                group.push_back(entry.first);
            descriptor->m_arrGroups.push_back(group);
        }
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION, descriptor, 0, 0);
        return true;
    }
    if (date == m_tSorteoEliminatoria)
    {
        std::vector<CQvnEquipo*> seeded, unseeded;
        SorteoPrimeraEliminatoria(seeded, unseeded);
        const int32_t stage = m_arrFases.front().stage;
        m_iSigSorteo = stage;
        auto* descriptor = new CQvnDrawDescriptor(this, &m_tournament.GetStage(stage));
        descriptor->m_arrRollers.clear();
        descriptor->m_arrRollers.push_back(seeded);
        descriptor->m_arrRollers.push_back(unseeded);
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION, descriptor, 0, 0);
        return true;
    }
    if (date == m_tSorteoCuartos)
    {
        SorteoCuartos();
        m_iSigSorteo = CQvnTournament::E_FASE_CUARTOS;
        auto* descriptor = new CQvnDrawDescriptor(this, &m_tournament.GetStage(CQvnTournament::E_FASE_CUARTOS));
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION, descriptor, 0, 0);
        return true;
    }
    return false;
}

void CQvnCompeticionEuropea::AnularTemporada(const char* reason)
{
    // Without a valid draw the season's fixtures would be played without
    // clubs: they leave the calendar and the competition stays unstarted.
    TracePrintf("#!ERROR: [%s] sorteo de grupos imposible (%s): la competición no se juega esta temporada",
                m_sNombre.c_str(), reason);
    for (uint32_t n = 0; static_cast<int32_t>(n) <= m_iIdFinal; ++n)
        if (CQvnPairing* tie = GetPairing(static_cast<int32_t>(n)))
            for (CQvnPartido* leg : {tie->m_pIda, tie->m_pVuelta})
                if (leg)
                    QvnComp::Host().QuitarPartido(leg);
    ResetTies();
    for (TFilas& table : m_arrInfoLiguilla)
        table.clear();
}

void CQvnCompeticionEuropea::SorteoGrupos()
{
    for (const auto& pot : m_arrBombos)
        if (pot.size() != m_uGrupos || Contiene(pot, nullptr))
        {
            AnularTemporada("bombos incompletos");
            return;
        }
    std::vector<std::vector<CQvnEquipo*>> groups(m_uGrupos);
    std::vector<uint32_t> order(m_uGrupos);
    for (uint32_t g = 0; g < m_uGrupos; ++g)
        order[g] = g;
    RandomShuffle(order.data(), order.data() + order.size());
    for (uint32_t i = 0; i < m_uGrupos; ++i)
        groups[order[i]].push_back(m_arrBombos[0][i]);
    for (uint32_t p = 1; p < 4; ++p)
    {
        std::map<int32_t, uint32_t> perCountry;
        for (const auto& group : groups)
            for (const CQvnEquipo* team : group)
                ++perCountry[team->m_iPais];
        std::vector<CQvnEquipo*> pot = m_arrBombos[p];
        std::stable_sort(pot.begin(), pot.end(), [&](const CQvnEquipo* a, const CQvnEquipo* b) {
            return perCountry[a->m_iPais] > perCountry[b->m_iPais];
        });
        for (CQvnEquipo* team : pot)
        {
            std::vector<uint32_t> allowed, open;
            for (uint32_t g = 0; g < m_uGrupos; ++g)
            {
                if (groups[g].size() >= p + 1)
                    continue;
                open.push_back(g);
                const bool sameCountry = std::any_of(groups[g].begin(), groups[g].end(),
                                                     [&](const CQvnEquipo* t) { return t->m_iPais == team->m_iPais; });
                if (!sameCountry)
                    allowed.push_back(g);
            }
            if (allowed.empty())
            {
                // Every open group already has a club of this country: the
                // country rule gives way rather than leave the club out.
                TracePrintf("#?WARN: [%s] sin grupo sin equipos de su país para [%s]", m_sNombre.c_str(),
                            QvnComp::EquipoNombre(team));
                allowed = open;
            }
            groups[allowed[static_cast<size_t>(QvRand()) % allowed.size()]].push_back(team);
        }
    }
    for (uint32_t g = 0; g < m_uGrupos; ++g)
    {
        const std::vector<CQvnEquipo*>& t = groups[g];
        for (uint32_t k = 0; k < kPartidosGrupo; ++k)
        {
            m_arrLiguilla[g * kPartidosGrupo + k].SetEquipos(t[static_cast<size_t>(kCrucesTie[k][0])],
                                                             t[static_cast<size_t>(kCrucesTie[k][1])]);
        }
        m_arrInfoLiguilla[g].clear();
        for (CQvnEquipo* team : t)
            m_arrInfoLiguilla[g][team].m_pEquipo = team;
    }
    for (const auto& group : groups)
        for (CQvnEquipo* team : group)
            AddPremio(team, 0);
    m_bStarted = true;
    SetFinalizada(false);
    ElegirEstadioFinal();
}

void CQvnCompeticionEuropea::ElegirEstadioFinal()
{
    std::vector<CQvnEquipo*> venues = m_arrEstadios;
    GetEstadiosExcluidos(venues);
    std::vector<CQvnEquipo*> teams, candidates;
    for (const char* key : {"liga_europa", "copa_europa"})
        if (CQvnCompeticion* competition = QvnComp::Host().GetCompeticion(key))
            competition->GetEquipos(teams);
    for (CQvnEquipo* team : teams)
    {
        const bool excluded = std::any_of(venues.begin(), venues.end(),
                                          [&](const CQvnEquipo* v) { return v && v->m_iPais == team->m_iPais; });
        if (!excluded)
            candidates.push_back(team);
    }
    CQvnStadium* stadium = QvnComp::Host().ChooseStadium(candidates, 4);
    if (!stadium)
        return;
    CQvnPairing* final = GetFinal();
    if (final && final->m_pIda)
        final->m_pIda->SetEstadio(stadium);
    CQvnEquipo* owner = QvnComp::GetEquipo(QvnComp::Host().GetEquipoEstadio(stadium));
    if (!owner)
        return;
    if (m_arrEstadios.size() >= 4)
    {
        const int32_t offset = m_tSorteoGrupos.Year() - QvnCalendarPort().GetTemporadaInicial();
        m_arrEstadios[static_cast<size_t>(offset & 3)] = owner;
    }
    else
        m_arrEstadios.push_back(owner);
    if (owner->IsUserManaged())
        QvnComp::Host().AddMensajeEquipo(owner, 1192, GetNombre(false).c_str());
}

void CQvnCompeticionEuropea::SorteoCuartos()
{
    const std::vector<CQvnPairing>& before = GetTies(CQvnTournament::E_FASE_OCTAVOS);
    std::vector<CQvnEquipo*> winners;
    for (const CQvnPairing& tie : before)
        if (tie.GetWinner())
            winners.push_back(tie.GetWinner());
        else
            TracePrintf("#!ERROR: [%s] octavos %d sin ganador en el sorteo de cuartos", m_sNombre.c_str(), tie.m_iId);
    RandomShuffle(winners.data(), winners.data() + winners.size());
    std::vector<CQvnPairing>& ties = GetTies(CQvnTournament::E_FASE_CUARTOS);
    for (size_t k = 0; k < ties.size() && 2 * k + 1 < winners.size(); ++k)
        ties[k].SetEquipos(winners[2 * k], winners[2 * k + 1]);
    for (CQvnEquipo* team : winners)
        AddPremio(team, 5);
}

// Pairs two drawn lists: the second is shuffled until no pair shares a
// country or a group, at most kMaxBarajas times; the last shuffle stands.
void QvnBarajarCruces(std::vector<SQvnCabezaSorteo>& seeded, std::vector<SQvnCabezaSorteo>& unseeded)
{
    RandomShuffle(seeded.data(), seeded.data() + seeded.size());
    for (uint32_t attempt = 0; attempt < kMaxBarajas; ++attempt)
    {
        RandomShuffle(unseeded.data(), unseeded.data() + unseeded.size());
        bool valid = true;
        for (size_t i = 0; i < seeded.size() && i < unseeded.size() && valid; ++i)
        {
            const SQvnCabezaSorteo& a = seeded[i];
            const SQvnCabezaSorteo& b = unseeded[i];
            valid = a.team->m_iPais != b.team->m_iPais && (a.group < 0 || a.group != b.group);
        }
        if (valid)
            return;
    }
}

void CQvnCompeticionEuropea::AsignarCruces(int32_t stage, const std::vector<SQvnCabezaSorteo>& seeded,
                                           const std::vector<SQvnCabezaSorteo>& unseeded,
                                           std::vector<CQvnEquipo*>& outSeeded, std::vector<CQvnEquipo*>& outUnseeded)
{
    std::vector<CQvnPairing>& ties = GetTies(stage);
    for (const SQvnCabezaSorteo& s : seeded)
        outSeeded.push_back(s.team);
    for (const SQvnCabezaSorteo& s : unseeded)
        outUnseeded.push_back(s.team);
    if (seeded.size() < ties.size() || unseeded.size() < ties.size())
        TracePrintf("#!ERROR: [%s] faltan equipos para el sorteo de %s", m_sNombre.c_str(),
                    CQvnTournament::GetNombreFaseCorto(stage));
    for (size_t i = 0; i < ties.size() && i < seeded.size() && i < unseeded.size(); ++i)
        ties[i].SetEquipos(unseeded[i].team, seeded[i].team);
}

void CQvnCompeticionEuropea::GetPrimerosGrupos(std::vector<SQvnCabezaSorteo>& winners,
                                               std::vector<SQvnCabezaSorteo>& runners)
{
    for (uint32_t g = 0; g < m_uGrupos; ++g)
    {
        const std::vector<CQvnEquipoLiga> rows = GetGrupoOrdenado(g);
        if (rows.size() < 2)
        {
            TracePrintf("#!ERROR: [%s] grupo %u incompleto", m_sNombre.c_str(), g);
            continue;
        }
        winners.push_back({rows[0].m_pEquipo, static_cast<int32_t>(g)});
        runners.push_back({rows[1].m_pEquipo, static_cast<int32_t>(g)});
    }
}

// ---------------------------------------------------------------------------
// Results

void CQvnCompeticionEuropea::OnPartidoJugado(CQvnPartido* fixture)
{
    if (!fixture)
        return;
    const int32_t number = fixture->GetPairingId();
    CQvnPairing* tie = number <= m_iIdFinal ? GetPairing(number) : nullptr;
    if (!tie || (tie->m_pIda != fixture && tie->m_pVuelta != fixture))
    {
        TracePrintf("#?WARN: [%s] partido %d sin eliminatoria [%d]", m_sNombre.c_str(), fixture->GetId(), number);
        return;
    }
    if (number < static_cast<int32_t>(m_arrLiguilla.size()))
        OnPartidoGrupo(fixture, number);
    else
        OnPartidoEliminatoria(fixture, number);
}

void CQvnCompeticionEuropea::OnPartidoGrupo(CQvnPartido* fixture, int32_t number)
{
    CQvnEquipo* home = fixture->GetEquipoLocal();
    CQvnEquipo* away = fixture->GetEquipoVisitante();
    fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    if (!home || !away)
    {
        TracePrintf("#!ERROR: [%s] partido de grupo %d sin equipos", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    TFilas& table = m_arrInfoLiguilla[static_cast<size_t>(number) / kPartidosGrupo];
    CQvnEquipoLiga& rowHome = table[home];
    rowHome.m_pEquipo = home;
    CQvnEquipoLiga& rowAway = table[away];
    rowAway.m_pEquipo = away;
    CQvnEquipoLiga::ActualizarResultado(fixture, rowHome, rowAway);
    const int32_t h = fixture->GetGoles(true);
    const int32_t a = fixture->GetGoles(false);
    if (h != a)
        AddPremio(h > a ? home : away, 1);
    else
    {
        AddPremio(home, 2);
        AddPremio(away, 2);
    }
    if (IsLiguillaTerminada())
        EndLiguilla();
}

void CQvnCompeticionEuropea::EndLiguilla()
{
    std::vector<CQvnEquipo*> advanced, eliminated;
    for (uint32_t g = 0; g < m_uGrupos; ++g)
    {
        const std::vector<CQvnEquipoLiga> rows = GetGrupoOrdenado(g);
        for (size_t i = 0; i < rows.size(); ++i)
            (i < 2 ? advanced : eliminated).push_back(rows[i].m_pEquipo);
    }
    TracePrintf("Fase finalizada: %s:%s", m_sNombre.c_str(), "liguilla");
    FireEvento("OnEndStage", nullptr, CQvnTournament::E_FASE_LIGUILLA, nullptr);
    for (CQvnEquipo* team : eliminated)
        FireEvento("OnEquipoEliminado", nullptr, CQvnTournament::E_FASE_LIGUILLA, team);
    for (int32_t i = 0; i < QvnComp::GetNumUsuarios(); ++i)
    {
        CQvnEquipo* team = QvnComp::Host().GetEquipoUsuario(i);
        if (!team)
            continue;
        if (Contiene(advanced, team))
            QvnComp::Host().AddMensajeEquipo(team, 1073, nullptr);
        else if (Contiene(eliminated, team) && AvisarEliminadoGrupos(team))
            QvnComp::Host().AddMensajeEquipo(team, 1074, nullptr);
    }
}

void CQvnCompeticionEuropea::OnPartidoEliminatoria(CQvnPartido* fixture, int32_t number)
{
    const int32_t stage = GetFasePairing(number);
    CQvnPairing* tie = GetPairing(number);
    CQvnEquipo* winner = QvnDecidirPairing(this, tie, fixture);
    if (fixture->GetEstado() != CQvnPartido::ESTADO_JUGADO || (tie->m_pVuelta && fixture == tie->m_pIda) || !winner)
        return;
    CQvnEquipo* loser = tie->GetLoser();
    const bool userTie = (fixture->GetEquipoLocal() && fixture->GetEquipoLocal()->IsUserManaged()) ||
                         (fixture->GetEquipoVisitante() && fixture->GetEquipoVisitante()->IsUserManaged());
    // Every later step reads the tie again by number: a listener may reset
    // the competition.
    FireEvento("OnEquipoEliminado", nullptr, stage, loser);
    if (stage == CQvnTournament::E_FASE_FINAL)
    {
        CQvnPartido* final = GetFinal() ? GetFinal()->m_pIda : nullptr;
        CQvnEquipo* other = nullptr;
        if (final)
            other = final->GetEquipoLocal() == winner ? final->GetEquipoVisitante() : final->GetEquipoLocal();
        m_pCampeon = winner;
        SetFinalizada(true);
        AddPremio(winner, 8);
        AddPremio(other, 7);
    }
    else if (stage != CQvnTournament::E_FASE_OCTAVOS)
    {
        // Fixed bracket: ties 2c and 2c + 1 meet in tie c of the next stage.
        const int32_t c = number - GetPrimerId(stage);
        CQvnPairing* next = GetPairing(GetPrimerId(stage - 1) + c / 2);
        if (next && next->m_pIda)
        {
            const bool first = (c % 2) == 0;
            if (first)
                next->m_pIda->SetEquipoLocal(winner);
            else
                next->m_pIda->SetEquipoVisitante(winner);
            if (next->m_pVuelta)
            {
                if (first)
                    next->m_pVuelta->SetEquipoVisitante(winner);
                else
                    next->m_pVuelta->SetEquipoLocal(winner);
            }
        }
        const int32_t prize = GetPremioGanador(stage);
        if (prize >= 0)
            AddPremio(winner, prize);
    }
    CQvnPairing* solved = GetPairing(number);
    const bool complete = m_tournament.GetStage(stage).IsCompleta();
    FireEvento("OnPairingSolved", solved, stage, nullptr);
    if (!complete)
        return;
    TracePrintf("Fase finalizada: %s:%s", m_sNombre.c_str(), CQvnTournament::GetNombreFaseCorto(stage));
    FireEvento("OnEndStage", nullptr, stage, nullptr);
    if (!userTie || m_bFinished)
        return;
    CQvnEquipo* current = QvnComp::Host().GetCurrentEquipo();
    if (!current)
        return;
    if (current == winner)
        QvnComp::Host().AddMensajeUsuario(1073);
    else if (QvnComp::Host().GetObjetivoEuropa(current, m_eTipo) < stage)
        QvnComp::Host().AddMensajeUsuario(1074);
}

void CQvnCompeticionEuropea::AddPremio(CQvnEquipo* team, int32_t kind)
{
    if (team)
        QvnComp::Host().AddPremioCompeticion(team, kind, m_sNombre.c_str());
}

void CQvnCompeticionEuropea::FireEvento(const char* name, CQvnPairing* tie, int32_t stage, CQvnEquipo* team)
{
    QvnFireEventoCompeticion(name, this, tie, stage, team);
}

// ---------------------------------------------------------------------------
// Group queries

bool CQvnCompeticionEuropea::IsLiguillaTerminada() const
{
    return std::all_of(m_arrLiguilla.begin(), m_arrLiguilla.end(), [](const CQvnPairing& tie) {
        return tie.m_pVuelta && tie.m_pVuelta->GetEstado() == CQvnPartido::ESTADO_JUGADO;
    });
}

void CQvnCompeticionEuropea::GetFilasGrupo(uint32_t group, std::vector<CQvnEquipoLiga>& out) const
{
    if (group >= m_arrInfoLiguilla.size())
        return;
    for (const auto& entry : m_arrInfoLiguilla[group])
        out.push_back(entry.second);
}

std::vector<CQvnEquipoLiga> CQvnCompeticionEuropea::GetGrupoOrdenado(uint32_t group)
{
    std::vector<CQvnEquipoLiga> rows;
    GetFilasGrupo(group, rows);
    std::unique_ptr<CQvnEquipoSorter> sorter(CrearComparador());
    QvnOrdenarFilas(rows, *sorter);
    return rows;
}

std::vector<CQvnPartido*> CQvnCompeticionEuropea::GetPartidosGrupo(uint32_t group, int32_t jornada)
{
    std::vector<CQvnPartido*> out;
    if (group >= m_uGrupos)
        return out;
    for (uint32_t k = 0; k < kPartidosGrupo; ++k)
    {
        const CQvnPairing& tie = m_arrLiguilla[group * kPartidosGrupo + k];
        for (CQvnPartido* leg : {tie.m_pIda, tie.m_pVuelta})
            if (leg && leg->GetJornada() == jornada)
                out.push_back(leg);
    }
    return out;
}

std::vector<CQvnEquipoLiga> CQvnCompeticionEuropea::GetClasificacionGrupo(uint32_t group, int32_t jornada)
{
    if (jornada == -1)
        jornada = static_cast<int32_t>(m_uCurrentJornada) - 1;
    if (jornada > static_cast<int32_t>(m_uCurrentJornada))
        jornada = 0;
    std::vector<CQvnEquipoLiga> rows;
    if (group >= m_uGrupos)
        return rows;
    for (const auto& entry : m_arrInfoLiguilla[group])
    {
        CQvnEquipoLiga row;
        row.m_pEquipo = entry.first;
        rows.push_back(row);
    }
    CQvnCompareEquipoName byName;
    QvnOrdenarFilas(rows, byName);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].m_iPrevRank = static_cast<int32_t>(i);
    std::unique_ptr<CQvnEquipoSorter> sorter(CrearComparador());
    for (int32_t d = 1; d <= std::min(jornada, 6); ++d)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].m_iPrevRank = static_cast<int32_t>(i);
        for (CQvnPartido* fixture : GetPartidosGrupo(group, d))
        {
            auto find = [&](const CQvnEquipo* team) {
                return std::find_if(rows.begin(), rows.end(),
                                    [&](const CQvnEquipoLiga& r) { return r.m_pEquipo == team; });
            };
            auto h = find(fixture->GetEquipoLocal());
            auto a = find(fixture->GetEquipoVisitante());
            if (h != rows.end() && a != rows.end() && h != a)
                CQvnEquipoLiga::ActualizarResultado(fixture, *h, *a);
        }
        QvnOrdenarFilas(rows, *sorter);
    }
    return rows;
}

CQvnPairing* CQvnCompeticionEuropea::GetPairingGrupo(const CQvnEquipo* a, const CQvnEquipo* b)
{
    const int32_t ia = QvnComp::EquipoId(a);
    const int32_t ib = QvnComp::EquipoId(b);
    for (CQvnPairing& tie : m_arrLiguilla)
    {
        if (!tie.m_pIda)
            continue;
        const int32_t h = tie.m_pIda->GetEquipoLocalId();
        const int32_t v = tie.m_pIda->GetEquipoVisitanteId();
        if ((h == ia && v == ib) || (h == ib && v == ia))
            return &tie;
    }
    return &m_arrLiguilla[0];
}

int32_t CQvnCompeticionEuropea::GetPuntosEnfrentamiento(const CQvnPairing* tie, const CQvnEquipo* team) const
{
    int32_t points = 0;
    if (!tie || !team)
        return 0;
    for (const CQvnPartido* leg : {tie->m_pIda, tie->m_pVuelta})
    {
        if (!leg || leg->GetEstado() == 0)
            continue;
        const bool home = leg->GetEquipoLocalId() == team->m_iId;
        if (!home && leg->GetEquipoVisitanteId() != team->m_iId)
            continue;
        const int32_t own = leg->GetGoles(home);
        const int32_t other = leg->GetGoles(!home);
        points += own > other ? 3 : (own == other ? 1 : 0);
    }
    return points;
}

CQvnTournament::SRonda CQvnCompeticionEuropea::GetCurrentRound()
{
    if (!m_bStarted)
        return {CQvnTournament::E_FASE_NINGUNA, false};
    auto played = [](const CQvnPartido* f) { return f && f->GetEstado() == CQvnPartido::ESTADO_JUGADO; };
    for (const CQvnPairing& tie : m_arrLiguilla)
        if (!played(tie.m_pIda) || !played(tie.m_pVuelta))
            return {CQvnTournament::E_FASE_LIGUILLA, false};
    for (const SFaseEuropa& f : m_arrFases)
    {
        if (f.stage == CQvnTournament::E_FASE_FINAL)
            break;
        const std::vector<CQvnPairing>& ties = GetTies(f.stage);
        if (!std::all_of(ties.begin(), ties.end(), [&](const CQvnPairing& t) { return played(t.m_pIda); }))
            return {f.stage, false};
        if (!std::all_of(ties.begin(), ties.end(), [&](const CQvnPairing& t) { return played(t.m_pVuelta); }))
            return {f.stage, true};
    }
    return {CQvnTournament::E_FASE_FINAL, false};
}

// ---------------------------------------------------------------------------
// Results and labels

int32_t CQvnCompeticionEuropea::GetPosicion(CQvnEquipo* team)
{
    if (!team)
        return -1;
    if (CQvnPairing* final = GetFinal(); final && final->HasEquipo(team))
    {
        if (!final->GetWinner())
            return 100;
        return final->GetWinner() == team ? 0 : 1;
    }
    for (auto it = m_arrFases.rbegin(); it != m_arrFases.rend(); ++it)
    {
        if (it->stage == CQvnTournament::E_FASE_FINAL)
            continue;
        for (const CQvnPairing& tie : GetTies(it->stage))
            if (tie.HasEquipo(team))
                return 100 + it->stage;
    }
    for (size_t n = 0; n < m_arrLiguilla.size(); ++n)
    {
        if (!m_arrLiguilla[n].HasEquipo(team))
            continue;
        const std::vector<CQvnEquipoLiga> rows = GetGrupoOrdenado(static_cast<uint32_t>(n / kPartidosGrupo));
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].m_pEquipo == team)
                return 1000 + static_cast<int32_t>(i);
        return -1;
    }
    return -1;
}

void CQvnCompeticionEuropea::GetInfoCampeon(CQvnEquipo* team, CQvnPartido* /*fixture*/, CQvEString& text,
                                            bool& isChampion)
{
    const int32_t position = GetPosicion(team);
    isChampion = false;
    if (position == 0)
    {
        text = Translate("PARTIDO_INFO_CAMPEON");
        isChampion = true;
    }
    else if (position == 1)
        text = Translate("PARTIDO_INFO_SUBCAMPEON");
    else if (position >= 1000)
        text = Translate(CQvEString::FromFormat("COMPETICION_GRUPO_%02d", position - 1000).c_str());
    else
        text = CQvnTournament::GetNombreFase(CQvnTournament::GetFaseFromPosicion(position));
}

CQvEString CQvnCompeticionEuropea::GetPartidoInfo(CQvnPartido* fixture)
{
    if (!fixture)
        return CQvEString();
    const int32_t stage = fixture->GetStageId();
    if (stage != CQvnTournament::E_FASE_LIGUILLA)
        return CQvnTournament::GetNombreFase(stage);
    for (uint32_t g = 0; g < m_uGrupos; ++g)
        if (fixture->GetFlags() & (kFlagGrupo0 << g))
            return CQvEString(Translate(CQvEString::FromFormat("COMPETICION_GRUPO_%02u", g).c_str()));
    return CQvEString();
}

CQvnPartido* CQvnCompeticionEuropea::GetPartidoIda(CQvnPartido* fixture)
{
    const int32_t number = fixture ? fixture->GetPairingId() : -1;
    if (number < static_cast<int32_t>(m_arrLiguilla.size()) || number >= m_iIdFinal)
        return nullptr;
    CQvnPairing* tie = GetPairing(number);
    return tie ? tie->m_pIda : nullptr;
}

void CQvnCompeticionEuropea::GetEquipos(std::vector<CQvnEquipo*>& out)
{
    for (const auto& pot : m_arrBombos)
        out.insert(out.end(), pot.begin(), pot.end());
}

// ---------------------------------------------------------------------------
// Saved data

void CQvnCompeticionEuropea::Save(CQvnJObject* node)
{
    using namespace SavedEuropa;
    CQvnCompeticion::Save(node);
    node->GetChild(kCampeon)->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(m_pCampeon)));
    node->GetChild(kSigSorteo)->SetInt(m_iSigSorteo);
    node->GetChild(kCurrentJornada)->SetUInt(m_uCurrentJornada);
    CQvnJObject* days = node->GetChild(kJornadas);
    days->Reset();
    for (const CQvnDate& day : m_arrJornadas)
        days->AddItem()->SetDate(day);
    node->GetChild(kSorteoGrupos)->SetDate(m_tSorteoGrupos);
    node->GetChild(GetClaveSorteoEliminatoria())->SetDate(m_tSorteoEliminatoria);
    node->GetChild(kSorteoCuartos)->SetDate(m_tSorteoCuartos);
    CQvnJObject* groups = node->GetChild(kLiguilla);
    groups->Reset();
    for (uint32_t g = 0; g < m_uGrupos; ++g)
    {
        CQvnJObject* group = groups->AddItem();
        for (uint32_t k = 0; k < kPartidosGrupo; ++k)
            m_arrLiguilla[g * kPartidosGrupo + k].Save(group->AddItem());
    }
    for (const SFaseEuropa& f : m_arrFases)
    {
        if (f.stage == CQvnTournament::E_FASE_FINAL)
            continue;
        CQvnJObject* stage = node->GetChild(GetClaveFase(f.stage));
        stage->Reset();
        for (const CQvnPairing& tie : GetTies(f.stage))
            tie.Save(stage->AddItem());
    }
    if (CQvnPairing* final = GetFinal())
        final->Save(node->GetChild(kFinal));
    CQvnJObject* pots = node->GetChild(kBombos);
    pots->Reset();
    for (const auto& pot : m_arrBombos)
        SaveEquipos(pots->AddItem(), pot);
    CQvnJObject* tables = node->GetChild(kInfoLiguilla);
    tables->Reset();
    for (const TFilas& table : m_arrInfoLiguilla)
    {
        CQvnJObject* group = tables->AddItem();
        for (const auto& entry : table)
            entry.second.Save(group->AddItemAt(entry.first->m_iId));
    }
    SaveEquipos(node->GetChild(kEstadios), m_arrEstadios);
}

void CQvnCompeticionEuropea::Load(CQvnJObject* node)
{
    using namespace SavedEuropa;
    CQvnCompeticion::Load(node);
    m_pCampeon = QvnComp::GetEquipo(static_cast<int32_t>(QvnCompSaved::ReadUInt(node, kCampeon)));
    m_iSigSorteo = Find(node, kSigSorteo) ? QvnCompSaved::ReadInt(node, kSigSorteo) : CQvnTournament::E_FASE_LIGUILLA;
    m_uCurrentJornada = QvnCompSaved::ReadUInt(node, kCurrentJornada);
    m_arrJornadas.clear();
    CQvnJObject* days = Find(node, kJornadas);
    for (uint32_t i = 0; i < NumChildren(days); ++i)
    {
        CQvnJObject* day = days->GetChildAt(i);
        m_arrJornadas.push_back(QvnCompSaved::As<CQvnDate>(day));
    }
    m_tSorteoGrupos = QvnCompSaved::Read<CQvnDate>(node, kSorteoGrupos);
    m_tSorteoEliminatoria = QvnCompSaved::Read<CQvnDate>(node, GetClaveSorteoEliminatoria());
    m_tSorteoCuartos = QvnCompSaved::Read<CQvnDate>(node, kSorteoCuartos);
    ResetTies();
    CQvnJObject* groups = Find(node, kLiguilla);
    for (uint32_t g = 0; g < m_uGrupos && g < NumChildren(groups); ++g)
    {
        CQvnJObject* group = groups->GetChildAt(g);
        for (uint32_t k = 0; k < kPartidosGrupo && k < NumChildren(group); ++k)
            m_arrLiguilla[g * kPartidosGrupo + k].Load(group->GetChildAt(k));
    }
    for (const SFaseEuropa& f : m_arrFases)
    {
        if (f.stage == CQvnTournament::E_FASE_FINAL)
            continue;
        CQvnJObject* stage = Find(node, GetClaveFase(f.stage));
        std::vector<CQvnPairing>& ties = GetTies(f.stage);
        for (uint32_t k = 0; k < ties.size() && k < NumChildren(stage); ++k)
            ties[k].Load(stage->GetChildAt(k));
    }
    if (CQvnJObject* final = Find(node, kFinal))
        GetFinal()->Load(final);
    CQvnJObject* pots = Find(node, kBombos);
    for (uint32_t p = 0; p < 4; ++p)
        LoadEquipos(p < NumChildren(pots) ? pots->GetChildAt(p) : nullptr, m_arrBombos[p]);
    CQvnJObject* tables = Find(node, kInfoLiguilla);
    for (uint32_t g = 0; g < m_uGrupos; ++g)
    {
        TFilas& table = m_arrInfoLiguilla[g];
        table.clear();
        CQvnJObject* group = g < NumChildren(tables) ? tables->GetChildAt(g) : nullptr;
        for (uint32_t i = 0; i < NumChildren(group); ++i)
        {
            CQvnEquipoLiga row;
            row.Load(group->GetChildAt(i));
            if (row.m_pEquipo)
                table[row.m_pEquipo] = row;
        }
    }
    LoadEquipos(Find(node, kEstadios), m_arrEstadios);
}
