#include "match/QvnProvisionalClassification.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartido.h"

namespace {

// The matchday's fixtures of the club's league group (1-based matchday),
// with the group and the matchday; false when there is no such matchday.
struct SMatchday
{
    CQvnLeagueGroup* group = nullptr;
    uint32_t matchday = 0;
};

bool FindMatchday(const CQvnEquipo* club, SMatchday& out)
{
    if (!club)
        return false;
    CQvnLiga* league = QvnComp::Host().GetLiga(club->m_iPais);
    if (!league)
        return false;
    out.matchday = league->GetCurrentWeek();
    out.group = league->GetGroupEquipo(club);
    // Matchday 0 wraps to the largest value and stops here too.
    return out.group && out.matchday - 1u < out.group->GetNumJornadas();
}

// A club's index in the table; the table's length when it has no row.
int32_t PositionIn(const TQvEDArray<CQvnEquipoLiga>& table, const CQvnEquipo* club)
{
    for (uint32_t i = 0; i < table.count; ++i)
        if (table[i].m_pEquipo == club)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(table.count);
}

// Goal lists keep each period's own minutes: a goal's match minute adds the
// lengths of the periods before it, as the running clock counts.
template <typename Visit> void ForEachGoal(CQvnPartido& fixture, bool home, Visit visit)
{
    int32_t base = 0;
    for (uint32_t i = 0; i < fixture.GetNumPartes(); ++i)
    {
        CQvnPartePartido* period = fixture.GetParte(i);
        visit(*period, period->GetGoleadores(home), base);
        base += period->m_iDuracion;
    }
}

// Takes away the goals scored after the minute, and their counts.
void RemoveGoalsAfter(CQvnPartido& fixture, int64_t minute)
{
    for (bool home : {true, false})
        ForEachGoal(fixture, home, [&](CQvnPartePartido& period, TEventos& goals, int32_t base) {
            const auto late = [&](const SEventoPartido& e) { return int64_t(base) + e.minuto > minute; };
            const auto removed = std::count_if(goals.begin(), goals.end(), late);
            if (removed == 0)
                return;
            std::erase_if(goals, late);
            const size_t side = home ? 0 : 1;
            period.m_iGoles[side] =
                std::max(0, static_cast<int32_t>(period.m_iGoles[side]) - static_cast<int32_t>(removed));
        });
}

// The 3D match's score is the scoreboard's; whatever the record holds of it
// would count a second time.
void RemoveAllGoals(CQvnPartido& fixture)
{
    for (uint32_t i = 0; i < fixture.GetNumPartes(); ++i)
    {
        CQvnPartePartido* period = fixture.GetParte(i);
        for (size_t side = 0; side < 2; ++side)
        {
            period->m_aLado[side].m_arrGoleadores.clear();
            if (period->m_iGoles[side] > 0)
                period->m_iGoles[side] = 0;
        }
    }
}

CQvnJugador* FirstPlayerOf(int32_t team)
{
    const CQvSoccerTeam* t = g_pCamp ? g_pCamp->m_pTeams[team] : nullptr;
    if (!t || t->m_tPlayers.Size() == 0 || !t->m_tPlayers.m_arrPlayers[0])
        return nullptr;
    return t->m_tPlayers.m_arrPlayers[0]->m_pJugador;
}

// The scoreboard's goals in the copy's first half, each by the first player
// of that side's match team.
void AddScoreboardGoals(CQvnPartido& fixture)
{
    const CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr;
    if (!fixture.GetPrimeraParte())
        fixture.SetGoles(0, 0);
    CQvnPartePartido* first = fixture.GetPrimeraParte();
    if (!board || !first)
        return;
    for (size_t side = 0; side < 2; ++side)
    {
        CQvnJugador* scorer = FirstPlayerOf(static_cast<int32_t>(side));
        for (int32_t g = 0; g < board->m_aiScore[side]; ++g)
        {
            if (scorer)
                first->m_aLado[side].m_arrGoleadores.push_back({scorer, first->m_iMinuto, 0, nullptr});
            first->m_iGoles[side] = std::max(0, static_cast<int32_t>(first->m_iGoles[side])) + 1;
        }
    }
}

void DeleteRow(void* row) { delete static_cast<CQvnEquipoLiga*>(row); }

// The rows a script holds are freed by their class's collector; while no
// binding has given the class one, it gets the collector of owned objects.
void EnsureRowCollector(lua_State* L)
{
    luaL_getmetatable(L, "EquipoLiga");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (registered)
        return;
    luaL_newmetatable(L, "EquipoLiga");
    lua_pushcfunction(L, LuaGcDeleteOwned);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

// The table as an array of "EquipoLiga" objects from 1: each its own copy,
// so that a script may keep them after the tables change.
void PushTable(CQvnScriptCall& call, const TQvEDArray<CQvnEquipoLiga>& table)
{
    lua_State* L = call.State();
    lua_checkstack(L, 4);
    EnsureRowCollector(L);
    lua_createtable(L, static_cast<int>(table.count), 0);
    for (uint32_t i = 0; i < table.count; ++i)
    {
        CLuaParams element(L, lua_gettop(L), 1, false, 0);
        element.PushWrapped(new CQvnEquipoLiga(table[i]), "EquipoLiga", true, &DeleteRow);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    ++call.Args().m_iPushed;
}

struct SCause
{
    CQvnPartido* fixture = nullptr;
    CQvnJugador* scorer = nullptr;
    int32_t goals[2] = {0, 0};
};

// Of the matchday's fixtures with a goal in this very minute, the one whose
// clubs stand nearest the tracked club in the new table; the first on equal
// distance.
SCause FindCause(const std::vector<CQvnPartido*>& fixtures, const TQvEDArray<CQvnEquipoLiga>& table,
                 int32_t trackedPosition, int32_t minute)
{
    SCause cause;
    int32_t best = INT_MAX;
    for (CQvnPartido* fixture : fixtures)
    {
        if (!fixture)
            continue;
        const int32_t d = std::min(std::abs(PositionIn(table, fixture->GetEquipoLocal()) - trackedPosition),
                                   std::abs(PositionIn(table, fixture->GetEquipoVisitante()) - trackedPosition));
        if (d >= best)
            continue;
        int32_t counts[2] = {0, 0};
        bool isCause = false;
        for (bool home : {true, false})
            ForEachGoal(*fixture, home, [&](CQvnPartePartido&, TEventos& goals, int32_t base) {
                for (const SEventoPartido& goal : goals)
                {
                    const int32_t at = base + goal.minuto;
                    if (at <= minute)
                        ++counts[home ? 0 : 1];
                    if (at == minute)
                    {
                        isCause = true;
                        cause.scorer = goal.jugador;
                    }
                }
            });
        if (isCause)
        {
            best = d;
            cause.fixture = fixture;
            cause.goals[0] = counts[0];
            cause.goals[1] = counts[1];
        }
    }
    return cause;
}

void CallCreateClassification(const TQvEDArray<CQvnEquipoLiga>& table, const TQvEDArray<CQvnEquipoLiga>& reference,
                              CQvnEquipo* club, int32_t minute, const SCause& cause)
{
    // The stadium's name comes from its script object: read before the
    // call's arguments are on the stack.
    CQvnStadium* stadium = cause.fixture->GetStadium();
    const CQvEString stadiumName = stadium ? stadium->GetName() : CQvEString();
    CLuaParams prepared = LuaGetGlobal("CreateClassification");
    if (!prepared.m_pL)
        return;
    CQvnScriptCall call(prepared);
    PushTable(call, table);
    PushTable(call, reference);
    LuaPushObject(call.Args(), club, "Equipo");
    call.Args().PushInteger(minute);
    LuaPushObject(call.Args(), cause.fixture, "Partido");
    call.Args().PushInteger(cause.goals[0]);
    call.Args().PushInteger(cause.goals[1]);
    LuaPushObject(call.Args(), cause.scorer, "Jugador");
    call.Args().PushString(stadiumName);
    // A failing script is reported by the host; the match goes on.
    call.Run();
}

} // namespace

CQvnPartido* CQvnProvisionalClassification::GetPlayedFixture()
{
    if (!g_pQvnMain)
        return nullptr;
    // Both name the same fixture while the 3D match runs.
    return g_pQvnMain->m_pPartido3D ? g_pQvnMain->m_pPartido3D : g_pQvnMain->m_pPartidoActual;
}

bool CQvnProvisionalClassification::ComputeClassification(TQvEDArray<CQvnEquipoLiga>& out, uint32_t minute)
{
    CQvnPartido* played = GetPlayedFixture();
    if (!played)
        return false;
    const CQvnCompeticion* competition = QvnComp::Host().GetCompeticion(played->GetCompeticion().c_str());
    if (!competition || competition->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
        return false;
    SMatchday day;
    if (!FindMatchday(played->GetEquipoLocal(), day))
        return false;
    const std::vector<CQvnPartido*>& fixtures = day.group->GetJornada(static_cast<int32_t>(day.matchday));
    std::vector<std::unique_ptr<CQvnPartido>> copies;
    std::vector<CQvnPartido*> list;
    CQvnPartido* playedCopy = nullptr;
    for (CQvnPartido* fixture : fixtures)
    {
        if (!fixture)
            continue;
        copies.push_back(std::make_unique<CQvnPartido>());
        *copies.back() = *fixture;
        list.push_back(copies.back().get());
        if (fixture == played)
            playedCopy = copies.back().get();
    }
    if (!playedCopy)
    {
        LogPrintf("#¡Error en %s %s %d\n", "QvnScoreBoard", "CQvnProvisionalClassification::ComputeClassification",
                  2417);
        return false;
    }
    for (CQvnPartido* copy : list)
        RemoveGoalsAfter(*copy, minute);
    RemoveAllGoals(*playedCopy);
    playedCopy->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    AddScoreboardGoals(*playedCopy);

    CQvnLeagueGroup work(day.group->m_vEquipos, nullptr, day.group->m_iDivision, day.group->m_iGroup);
    if (CQvnEquipoSorter* sorter = day.group->GetSorter())
        work.SetSorter(sorter->Clone(&work));
    work.m_arrJornadas = day.group->m_arrJornadas;
    work.m_arrJornadas[day.matchday - 1] = list;
    const std::vector<CQvnEquipoLiga> table = work.GetClasificacion(static_cast<int32_t>(day.matchday));
    out.SetCount(0);
    for (const CQvnEquipoLiga& row : table)
        out.Append(row);
    return true;
}

void CQvnProvisionalClassification::Reset()
{
    ComputeClassification(m_arrClasificacion, 0);
    m_arrReferencia = m_arrClasificacion;
}

void CQvnProvisionalClassification::Update(bool force)
{
    const int32_t minute = g_pMatchClock ? g_pMatchClock->m_iMinute : 0;
    TQvEDArray<CQvnEquipoLiga> table;
    // Nothing computed (a cup fixture, a missing fixture): the tables stay.
    if (!ComputeClassification(table, static_cast<uint32_t>(std::max(minute, 0))))
        return;
    CQvnPartido* played = GetPlayedFixture();
    CQvnEquipo* local = played->GetEquipoLocal();
    CQvnEquipo* visitor = played->GetEquipoVisitante();
    std::vector<CQvnEquipo*> tracked;
    const bool localUser = local && local->IsUserManaged(), visitorUser = visitor && visitor->IsUserManaged();
    if (localUser != visitorUser)
        tracked = {localUser ? local : visitor};
    else
        tracked = {local, visitor};
    for (CQvnEquipo* club : tracked)
    {
        if (!club)
            continue;
        const int32_t before = PositionIn(m_arrClasificacion, club);
        const int32_t now = PositionIn(table, club);
        if (before == now && !force)
            continue;
        SMatchday day;
        if (FindMatchday(club, day))
        {
            const SCause cause =
                FindCause(day.group->GetJornada(static_cast<int32_t>(day.matchday)), table, now, minute);
            if (cause.fixture)
                CallCreateClassification(table, m_arrReferencia, club, minute, cause);
        }
        break;
    }
    m_arrClasificacion = table;
}
