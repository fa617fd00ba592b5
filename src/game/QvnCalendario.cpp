#include "game/QvnCalendario.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
// Destroys a record that the global list of match records still holds (its
// destructor takes it out); one already destroyed with the list is left alone.
// A live record stands in one slot only (a destroyed one leaves its slot
// empty), so the search may start anywhere: it starts beside the slot of the
// last record destroyed, as a calendar's records mostly stand together, and
// goes out both ways.
void DeletePartido(CQvnPartido* fixture)
{
    static int32_t s_iPista = 0;
    const int32_t n = CQvnPartido::GetCount();
    if (n == 0)
        return;
    const int32_t pista = s_iPista % n;
    for (int32_t d = 0; d <= n / 2; ++d)
        for (const int32_t i : {(pista + d) % n, (pista + n - d) % n})
            if (CQvnPartido::Get(i) == fixture)
            {
                s_iPista = i;
                delete fixture;
                return;
            }
}
// First day index of each month, January first; the season starts in August.
constexpr int32_t kMonthStart[12] = {153, 184, 213, 244, 274, 305, 335, 0, 31, 61, 92, 122};

constexpr int32_t kAugust = 8;
constexpr int32_t kJuly = 7;
constexpr int32_t kLastDay = CQvnCalendario::NUM_DIAS - 1;
constexpr int32_t kFebruary29 = 212;

void FireDayEvent(const char* name, const CQvProperties& bag)
{
    if (auto* event = CQvEventManager::GetEvent<CQvProperties>(name))
        event->Fire(bag);
}
} // namespace

CQvnCalendario::CQvnCalendario() : m_iTemporada(0), m_iPartidoDia(0) {}

CQvnCalendario::~CQvnCalendario() { ClearTemporada(); }

void CQvnCalendario::CreateCalendario(int32_t temporada)
{
    CQvEProfileScope scope("CQvnCalendario::CreateCalendario");
    TracePrintf("#>CreateCalendario %d", temporada);
    ClearTemporada();
    m_iTemporada = temporada;
    m_iPartidoDia = 0;
    m_tDiaActual.Set(1, kAugust, temporada);
}

void CQvnCalendario::ClearTemporada()
{
    CQvEProfileScope scope("CQvnCalendario::ClearTemporada");
    // Take the lists first: a record's destructor may look at the calendar.
    // A record is destroyed once, whatever days list it.
    TListaPartidos partidos;
    for (TListaPartidos& dia : m_aDias)
    {
        partidos.insert(partidos.end(), dia.begin(), dia.end());
        TListaPartidos().swap(dia);
    }
    std::sort(partidos.begin(), partidos.end());
    partidos.erase(std::unique(partidos.begin(), partidos.end()), partidos.end());
    for (CQvnPartido* partido : partidos)
        if (partido)
            DeletePartido(partido);
    m_mapEventos.clear();
    Cambiado();
}

void CQvnCalendario::Cambiado()
{
    m_mapMemo.clear();
    m_bFixturesEquipo = false;
    m_iTotalSemanas = -1;
}

void CQvnCalendario::IncDay()
{
    CQvEProfileScope scope("CQvnCalendario::IncDay");
    if (m_tDiaActual.Month() == kJuly && m_tDiaActual.Day() == 31)
    {
        // The season ends here; the day loop never advances past it.
        TracePrintf("#!ERROR: IncDay m_tDiaActual.Month()==QVN_July && m_tDiaActual.Day()==31");
        return;
    }
    const int32_t prevMonth = m_tDiaActual.Month();
    m_tDiaActual.IncDay();
    m_iPartidoDia = 0;
    const CQvnDate today = m_tDiaActual;

    auto found = m_mapEventos.find(today);
    if (found != m_mapEventos.end())
    {
        CQvProperties bag;
        bag.Set<CQvnDate>("Day", today);
        // A listener may add or remove events of this date.
        const std::vector<CQvEString> names(found->second.begin(), found->second.end());
        for (const CQvEString& name : names)
            FireDayEvent(name.c_str(), bag);
    }

    if (today.GetDayOfWeek() == 0)
    {
        CQvnEquipo::CacheCalidadEquipos();
        FireDayEvent("WeekChange", CQvProperties());
        CQvnScriptCall call(PushLuaEventTable("WeekChange"));
        call.Run();
    }

    if (today.Month() != prevMonth)
    {
        CQvProperties bag;
        bag.Set<int32_t>("PrevMonth", prevMonth);
        bag.Set<int32_t>("CurrentMonth", today.Month());
        FireDayEvent("MonthChange", bag);
        CQvnScriptCall call(PushLuaEventTable("MonthChange"));
        if (call.State())
        {
            call.Args().PushInteger(prevMonth);
            call.Args().PushInteger(today.Month());
        }
        call.Run();
    }

    // Matches between computer clubs are played first. The handlers above may
    // have filed fixtures, so the list is looked up only now.
    if (TListaPartidos* dia = GetMatchDay(today))
    {
        auto computadora = [this](CQvnPartido* p) { return !IsHumanMatch(p); };
        // A new order may put another of a team's fixtures first.
        if (!std::is_partitioned(dia->begin(), dia->end(), computadora))
        {
            std::stable_partition(dia->begin(), dia->end(), computadora);
            m_bFixturesEquipo = false;
        }
    }
}

int32_t CQvnCalendario::GetDiaPartido(const CQvnDate& date) const
{
    if (!date.IsValidDate())
    {
        TracePrintf("#\xA1"
                    "ERROR: GetDiaPartido con fecha incorrecta %d/%d/%d",
                    date.Day(), date.Month(), date.Year());
        return 0;
    }
    const int32_t year = date.Year();
    const bool before = year < m_iTemporada || (year == m_iTemporada && date.Month() < kAugust);
    const bool after = year > m_iTemporada + 1 || (year == m_iTemporada + 1 && date.Month() >= kAugust);
    if (before || after)
    {
        TracePrintf("#\xA1"
                    "ERROR: GetDiaPartido con fecha fuera de rango %d/%d/%d (temporada=%d)",
                    date.Day(), date.Month(), date.Year(), m_iTemporada);
        return 0;
    }
    return kMonthStart[date.Month() - 1] + date.Day() - 1;
}

CQvnCalendario::TListaPartidos* CQvnCalendario::GetDia(int32_t index)
{
    if (index < 0 || index >= NUM_DIAS)
        return nullptr;
    return &m_aDias[static_cast<size_t>(index)];
}

CQvnPartido* CQvnCalendario::GetNextPartidoDelDia() const
{
    const int32_t dia = GetDiaPartido(m_tDiaActual);
    const TListaPartidos& lista = m_aDias[static_cast<size_t>(dia)];
    const auto index = static_cast<uint32_t>(m_iPartidoDia);
    return index < lista.size() ? lista[index] : nullptr;
}

CQvnPartido* CQvnCalendario::File(CQvnPartido* partido, const CQvnDate& date)
{
    if (!partido)
        return nullptr;
    GetMatchDay(date)->push_back(partido);
    // A memo entry may now miss this fixture.
    Cambiado();
    return partido;
}

CQvnPartido* CQvnCalendario::AddPartido(const CQvnDate& date, CQvnEquipo* local, CQvnEquipo* visitante, uint32_t tipo,
                                        const CQvEString& competicion, int32_t jornada)
{
    const uint32_t home = local ? static_cast<uint32_t>(local->m_iId) : QVN_NO_TEAM_ID;
    const uint32_t away = visitante ? static_cast<uint32_t>(visitante->m_iId) : QVN_NO_TEAM_ID;
    return File(CQvnPartido::Crear(date, static_cast<int32_t>(home), static_cast<int32_t>(away), tipo,
                                   competicion.c_str(), jornada),
                date);
}

CQvnPartido* CQvnCalendario::AddPartido(const CQvnDate& date, uint32_t tipo, const CQvEString& competicion,
                                        int32_t jornada)
{
    constexpr auto kNone = static_cast<int32_t>(QVN_NO_TEAM_ID);
    return File(CQvnPartido::Crear(date, kNone, kNone, tipo, competicion.c_str(), jornada), date);
}

void CQvnCalendario::RemovePartido(CQvnPartido* partido)
{
    for (TListaPartidos& dia : m_aDias)
    {
        auto it = std::find(dia.begin(), dia.end(), partido);
        if (it != dia.end())
        {
            dia.erase(it);
            // Never hand out a fixture that has left the calendar.
            Cambiado();
            return;
        }
    }
}

CQvEvent<CQvProperties>* CQvnCalendario::AddEvento(const CQvnDate& date, const CQvEString& name)
{
    m_mapEventos[date].insert(name);
    return CQvEventManager::GetEvent<CQvProperties>(name.c_str());
}

void CQvnCalendario::RemoveEvento(const CQvnDate& date, const CQvEString& name)
{
    auto it = m_mapEventos.find(date);
    if (it == m_mapEventos.end())
        return;
    it->second.erase(name);
    if (it->second.empty())
        m_mapEventos.erase(it);
}

bool CQvnCalendario::IsRealDay(int32_t index) const
{
    return index != kFebruary29 || CQvnDate::IsLeapYear(m_iTemporada + 1);
}

CQvnDate CQvnCalendario::DateOfDay(int32_t index) const
{
    CQvnDate date(1, kAugust, m_iTemporada);
    for (int32_t i = 0; i < index; ++i)
    {
        if (IsRealDay(i + 1))
            date.IncDay();
    }
    return date;
}

bool CQvnCalendario::PlaysIn(const CQvnPartido* partido, uint32_t teamId) const
{
    return static_cast<uint32_t>(partido->GetEquipoLocalId()) == teamId ||
           static_cast<uint32_t>(partido->GetEquipoVisitanteId()) == teamId;
}

bool CQvnCalendario::IsHumanMatch(const CQvnPartido* partido) const
{
    return g_pQvnMain && g_pQvnMain->IsHumanFixture(partido);
}

CQvnPartido* CQvnCalendario::GetNextPartido(CQvnEquipo* team, CQvnDate& date)
{
    CQvEProfileScope scope("CQvnCalendario::GetNextPartido");
    return Buscar(team, date, true);
}

CQvnPartido* CQvnCalendario::GetNextPartido(CQvnEquipo* team)
{
    CQvEProfileScope scope("CQvnCalendario::GetNextPartido");
    CQvnDate date;
    return Buscar(team, date, false);
}

bool CQvnCalendario::IndiceVigente() const
{
    return m_bFixturesEquipo && m_uVersionEquipos == CQvnPartido::GetVersionEquipos();
}

CQvnPartido* CQvnCalendario::Buscar(CQvnEquipo* team, CQvnDate& date, bool moverFecha)
{
    if (!team)
        return nullptr;
    if (!date.IsValidDate())
        date = m_tDiaActual;
    const int32_t start = GetDiaPartido(date);
    auto memo = m_mapMemo.find(team);
    if (memo != m_mapMemo.end() && memo->second.dia == start)
    {
        // The remembered answer moves the cursor as the search it stands
        // for did, so that a question asked twice is answered the same.
        if (moverFecha)
            for (int32_t i = start; i <= memo->second.hasta; ++i)
                if (IsRealDay(i))
                    date.IncDay();
        return memo->second.partido;
    }

    CQvnPartido* found = nullptr;
    int32_t dia = NUM_DIAS - 1;
    int32_t desde = start;
    uint32_t indice = 0;
    // A later day up to the fixture found from an earlier one: the days
    // between hold none of the team's, while the index they were read from
    // still holds.
    const uint32_t teamId = static_cast<uint32_t>(team->m_iId);
    if (memo != m_mapMemo.end() && memo->second.indice != 0 && memo->second.indice == m_uGeneracionIndice &&
        memo->second.equipo == teamId && memo->second.desde <= start && start <= memo->second.hasta && IndiceVigente())
    {
        found = memo->second.partido;
        dia = memo->second.hasta;
        desde = memo->second.desde;
        indice = memo->second.indice;
    }
    else
    {
        if (BuscarEnIndice(teamId, start, found, dia))
            indice = m_uGeneracionIndice;
        else
        {
            dia = start;
            for (; dia < NUM_DIAS && !found; ++dia)
                for (CQvnPartido* partido : m_aDias[static_cast<size_t>(dia)])
                    if (PlaysIn(partido, teamId))
                    {
                        found = partido;
                        break;
                    }
            --dia;
        }
    }
    // The cursor moves past every day searched; the slot of a missing
    // 29 February is no day.
    if (moverFecha)
        for (int32_t i = start; i <= dia; ++i)
            if (IsRealDay(i))
                date.IncDay();
    const SMemo nuevo{start, found, desde, dia, indice, teamId};
    if (memo != m_mapMemo.end())
        memo->second = nuevo;
    else
        m_mapMemo.emplace(team, nuevo);
    return found;
}

bool CQvnCalendario::BuscarEnIndice(uint32_t teamId, int32_t start, CQvnPartido*& found, int32_t& dia)
{
    const uint32_t version = CQvnPartido::GetVersionEquipos();
    if (!m_bFixturesEquipo || m_uVersionEquipos != version)
    {
        // The lists keep their room: the index is built again a few dozen
        // times a season.
        for (auto& [id, lista] : m_mapFixturesEquipo)
            lista.clear();
        for (TFixturesEquipo& lista : m_vFixturesEquipo)
            lista.clear();
        for (int32_t i = 0; i < NUM_DIAS; ++i)
        {
            const TListaPartidos& lista = m_aDias[static_cast<size_t>(i)];
            for (size_t k = 0; k < lista.size(); ++k)
            {
                // The records lie apart in memory: the next ones are asked
                // for while this one is read.
                if (k + 4 < lista.size())
                    __builtin_prefetch(lista[k + 4]);
                CQvnPartido* partido = lista[k];
                const uint32_t local = static_cast<uint32_t>(partido->GetEquipoLocalId());
                const uint32_t visitante = static_cast<uint32_t>(partido->GetEquipoVisitanteId());
                FixturesEquipo(local).emplace_back(i, partido);
                if (visitante != local)
                    FixturesEquipo(visitante).emplace_back(i, partido);
            }
        }
        m_bFixturesEquipo = true;
        m_uVersionEquipos = version;
        // Never 0, which marks what no index showed.
        if (++m_uGeneracionIndice == 0)
            ++m_uGeneracionIndice;
    }
    found = nullptr;
    dia = NUM_DIAS - 1;
    const TFixturesEquipo* encontrada = nullptr;
    if (teamId < m_vFixturesEquipo.size())
        encontrada = &m_vFixturesEquipo[teamId];
    else if (teamId >= kIdsDensos)
        if (auto it = m_mapFixturesEquipo.find(teamId); it != m_mapFixturesEquipo.end())
            encontrada = &it->second;
    if (!encontrada || encontrada->empty())
        return true;
    const TFixturesEquipo& lista = *encontrada;
    auto primero = std::lower_bound(lista.begin(), lista.end(), start,
                                    [](const std::pair<int32_t, CQvnPartido*>& e, int32_t d) { return e.first < d; });
    if (primero != lista.end())
    {
        found = primero->second;
        dia = primero->first;
    }
    return true;
}

CQvnCalendario::TFixturesEquipo& CQvnCalendario::FixturesEquipo(uint32_t teamId)
{
    if (teamId >= kIdsDensos)
        return m_mapFixturesEquipo[teamId];
    if (teamId >= m_vFixturesEquipo.size())
        m_vFixturesEquipo.resize(teamId + 1);
    return m_vFixturesEquipo[teamId];
}

int32_t CQvnCalendario::GetDaysTillNextPartido(CQvnEquipo* team, CQvnDate& date)
{
    CQvEProfileScope scope("CQvnCalendario::GetDaysTillNextPartido");
    if (!team)
        return 0;
    if (!date.IsValidDate())
        date = m_tDiaActual;
    const int32_t base = GetDiaPartido(date);
    if (base >= kLastDay)
        return -1;
    const uint32_t teamId = static_cast<uint32_t>(team->m_iId);
    // Days are counted as they pass: the slot of a missing 29 February is no day.
    int32_t days = 0;
    for (int32_t k = base + 1; k < NUM_DIAS; ++k)
    {
        if (!IsRealDay(k))
            continue;
        date.IncDay();
        for (CQvnPartido* partido : m_aDias[static_cast<size_t>(k)])
        {
            if (PlaysIn(partido, teamId))
                return days;
        }
        ++days;
    }
    return days - 1;
}

int32_t CQvnCalendario::GetSemanaActual() const
{
    // Every footballer's weekly update asks for it.
    if (m_iSemana < 0 || m_tSemanaDia != m_tDiaActual || m_iSemanaTemporada != m_iTemporada)
    {
        m_iSemana = GetSemana(m_tDiaActual);
        m_tSemanaDia = m_tDiaActual;
        m_iSemanaTemporada = m_iTemporada;
    }
    return m_iSemana;
}

int32_t CQvnCalendario::GetSemana(const CQvnDate& date) const
{
    const int32_t w0 = CQvnDate(1, kAugust, m_iTemporada).GetWeekOfYear();
    const int32_t w = date.GetWeekOfYear();
    // Weeks of the season's first year, and the first days of January that
    // still belong to the last week of December, count from 1 August; every
    // other day of the second year counts on from December (late July
    // reaches the week numbers of early August again).
    const bool firstYear = date.Year() <= m_iTemporada;
    const bool earlyJanuary = date.Year() == m_iTemporada + 1 && date.Month() == 1 && w >= 52;
    if (w >= w0 && (firstYear || earlyJanuary))
        return w - w0;
    int32_t wDec = CQvnDate(31, 12, m_iTemporada).GetWeekOfYear();
    if (wDec == 1)
        wDec = CQvnDate(24, 12, m_iTemporada).GetWeekOfYear();
    return w + wDec - w0;
}

int32_t CQvnCalendario::GetTotalSemanas()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* team = user ? user->GetEquipo() : nullptr;
    // Without a manager's team the count follows from the days' fixtures
    // alone, and every club asks for it weekly.
    if (!team && m_iTotalSemanas >= 0)
        return m_iTotalSemanas;
    int32_t lastDay = kLastDay;
    while (lastDay >= 0 && m_aDias[static_cast<size_t>(lastDay)].empty())
        --lastDay;
    if (lastDay < 0)
        return 49;
    const CQvnDate last = DateOfDay(lastDay);

    CQvnDate start(1, kAugust, m_iTemporada);
    if (team)
    {
        GetNextPartido(team, start);
        return GetSemana(last) - GetSemana(start) + 1;
    }
    int32_t first = 0;
    while (m_aDias[static_cast<size_t>(first)].empty())
        ++first;
    start = DateOfDay(first);
    m_iTotalSemanas = GetSemana(last) - GetSemana(start) + 1;
    return m_iTotalSemanas;
}

void CQvnCalendario::Save(CQvnJObject* node) const
{
    node->GetChild("temporada")->SetUInt(static_cast<uint32_t>(m_iTemporada));
    node->GetChild("npartidodia")->SetUInt(static_cast<uint32_t>(m_iPartidoDia));
    node->GetChild("dia_actual")->SetDate(m_tDiaActual);
    CQvnJObject* dias = node->GetChild("dias");
    for (int32_t i = 0; i < NUM_DIAS; ++i)
    {
        const TListaPartidos& lista = m_aDias[static_cast<size_t>(i)];
        if (lista.empty())
            continue;
        CQvnJObject* dia = dias->GetItem(i);
        for (size_t j = 0; j < lista.size(); ++j)
            dia->GetItem(static_cast<int32_t>(j))->SetUInt(static_cast<uint32_t>(lista[j]->GetId()));
    }
}

void CQvnCalendario::Load(CQvnJObject* node)
{
    m_iTemporada = static_cast<int32_t>(node->GetChild("temporada")->GetUInt());
    // The index is kept as stored (the day's fixtures from there on are
    // still to be played); see below for the fixture just before it.
    const uint32_t index = node->GetChild("npartidodia")->GetUInt();
    m_iPartidoDia = index > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(index);
    CQvnJObject* fecha = node->GetChild("dia_actual");
    const CQvnDate dia = QvnCompSaved::As<CQvnDate>(fecha);
    if (fecha->GetType() == CQvnJObject::E_DATE)
        m_tDiaActual.Set(dia.Day(), dia.Month(), dia.Year()); // a loaded day starts at 00:00
    else
        m_tDiaActual = dia;

    CQvnJObject* dias = node->GetChild("dias");
    for (int32_t i = 0; i < NUM_DIAS; ++i)
    {
        CQvnJObject* dia = dias->FindChild(static_cast<uint32_t>(i));
        if (!dia)
            continue;
        TListaPartidos& lista = m_aDias[static_cast<size_t>(i)];
        for (uint32_t j = 0; j < dia->GetNumChildren(); ++j)
        {
            const uint32_t id = dia->GetChildAt(j)->GetUInt();
            if (CQvnPartido* partido =
                    id <= static_cast<uint32_t>(INT_MAX) ? CQvnPartido::Get(static_cast<int32_t>(id)) : nullptr)
                lista.push_back(partido);
            else
                TracePrintf("#!ERROR: [Calendario] el partido %u del dia %d no existe; se ignora", id, i);
        }
    }
    // A game saved on a manager's match day has already counted his fixture,
    // which waits unplayed for its screen: the loaded game offers it again
    // rather than skip it.
    if (m_iPartidoDia > 0 && m_tDiaActual.IsValidDate())
    {
        const TListaPartidos& hoy = m_aDias[static_cast<size_t>(GetDiaPartido(m_tDiaActual))];
        const auto previo = static_cast<size_t>(m_iPartidoDia - 1);
        if (previo < hoy.size() && !(hoy[previo]->GetEstado() == CQvnPartido::ESTADO_JUGADO))
            --m_iPartidoDia;
    }
    Cambiado();
}
