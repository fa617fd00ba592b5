// The Lua class Competicion: the scripts' view of one competition of the game
// (its identity, teams, standings, deciding tie and champion).
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "bindings/QvnWrapUIElement.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnListaCompeticiones.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/leagues/QvnLiga.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"

namespace {
const char kSource[] = "QvnWrapCompeticion";
const char kClass[] = "Competicion";

using C = CQvnCompeticion;

C* Self(CLuaParams& p, const char* member) { return LuaCheckObject<C>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapCompeticion", Name, Body>;

int32_t ArgInt(CLuaParams& p) { return static_cast<int>(CLuaParam(p)); }
int32_t OptInt(CLuaParams& p, int32_t def) { return p.HasMore() ? ArgInt(p) : def; }

int32_t Id(const C& c) { return c.m_iId; }
CQvEString Name(const C& c) { return c.m_sNombre; }
int32_t Type(const C& c) { return c.m_eTipo; }
int32_t Country(const C& c) { return c.m_iPais; }

CQvnCompeticion* Lookup(const char* key)
{
    return g_pQvnMain ? g_pQvnMain->m_tCompeticiones.GetCompeticion(key) : nullptr;
}

// By key, or by type and country; the country 246 is an id like any other
// here (the derived classes' Get read it as "the local one").
int Get(lua_State* L)
{
    CLuaParams p(L);
    CQvnCompeticion* competition = nullptr;
    if (lua_type(L, 1) == LUA_TSTRING)
        competition = Lookup(static_cast<CQvEString>(CLuaParam(p)).c_str());
    else
    {
        const uint32_t type = static_cast<unsigned int>(CLuaParam(p));
        const uint32_t country = p.HasMore() ? static_cast<unsigned int>(CLuaParam(p)) : 246u;
        competition =
            Lookup(CQvnListaCompeticiones::GetCompeticionId(static_cast<int32_t>(type), static_cast<int32_t>(country))
                       .c_str());
    }
    LuaPushObject(p, competition, kClass);
    return p.m_iPushed;
}

int GetEquipos(CLuaParams& p, C* c)
{
    const int32_t division = OptInt(p, 0);
    const int32_t group = OptInt(p, 0);
    std::vector<CQvnEquipo*> teams;
    c->GetEquipos(teams);
    // A cup lists its undrawn ties' places as no team: they are skipped, so
    // the array has no holes.
    const bool league = c->m_eTipo == QVN_TIPO_COMPETICION_LIGA;
    std::erase_if(teams, [&](const CQvnEquipo* team) {
        return !team || (league && (team->m_uDivision != division || team->m_uGroup != group));
    });
    if (teams.empty())
    {
        p.PushNil();
        return p.m_iPushed;
    }
    LuaPushList(p, static_cast<uint32_t>(teams.size()),
                [&teams](CLuaParams& item, uint32_t i) { LuaPushObject(item, teams[i], "Equipo"); });
    return p.m_iPushed;
}

int GetPosition(CLuaParams& p, C* c, const char* label)
{
    auto* team = LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, label);
    p.PushInteger(c->GetPosicion(team));
    return p.m_iPushed;
}

int GetHomeMatch(CLuaParams& p, C* c, const char* label)
{
    auto* match = LuaCheckObject<CQvnPartido>(p, "Partido", kSource, label);
    LuaPushObject(p, c->GetPartidoIda(match), "Partido");
    return p.m_iPushed;
}

// A key in the object's place is taken as it stands, whether or not a
// competition has it.
int GetImagePath(lua_State* L)
{
    CLuaParams p(L);
    CQvEString key;
    if (lua_type(L, 1) == LUA_TSTRING)
        key = static_cast<CQvEString>(CLuaParam(p));
    else
        key = Self(p, "QvnWrapCompeticion::GetImagePath")->m_sNombre;
    const int32_t division = OptInt(p, 0);
    p.PushString(CQvnCompeticion::GetImagePath(key.c_str(), division));
    return p.m_iPushed;
}

int FinalResult(CLuaParams& p, C* c)
{
    LuaPushObject(p, c->GetFinal(), "Pairing");
    return p.m_iPushed;
}

void PushEquipo(CLuaParams& p, CQvnEquipo* team) { LuaPushObject(p, team, "Equipo"); }

CLuaClassTables s_tCompeticion;

struct QvnWrapCompeticion
{
    static void Register() { s_tCompeticion.RegisterClass(kClass); }
};

[[maybe_unused]] int s_iCompeticion =
    s_tCompeticion.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction("Get", Get, "(nombre) | (tipo, pais) -> Competicion")
        .Property("id", LuaIntegerGetter<Self, Id, "id">, LuaReadOnlySetter<"CQvnCompeticion", "id">)
        .Property("name", LuaTextGetter<Self, Name, "name">, LuaReadOnlySetter<"CQvnCompeticion", "name">)
        .Property("type", LuaIntegerGetter<Self, Type, "type">, LuaReadOnlySetter<"CQvnCompeticion", "type">)
        .Property("country", LuaIntegerGetter<Self, Country, "country">,
                  LuaReadOnlySetter<"CQvnCompeticion", "country">)
        .Property("pais", LuaIntegerGetter<Self, Country, "pais">, LuaReadOnlySetter<"CQvnCompeticion", "pais">)
        .Method(Row<"GetEquipos", GetEquipos>, "(division = 0, group = 0) -> [equipos]")
        .Method(Row<"GetPosition", GetPosition>, "(equipo) -> number")
        .Property("finalResult", LuaBodyAccessor<Self, FinalResult, "QvnWrapCompeticion::Get_finalResult">,
                  LuaReadOnlySetter<"QvnWrapCompeticion", "finalResult">)
        .Method("GetImagePath", GetImagePath, "(competicion, division = 0)")
        .Method(Row<"GetHomeMatch", GetHomeMatch>, "(partido) -> Partido")
        .Property("winner", LuaFunctionGetter<Self, &C::GetCampeon, PushEquipo, "winner">,
                  LuaReadOnlySetter<"CQvnCompeticion", "winner">)
        .Queue(QvnWrapCompeticion::Register);

// --- Enumerations -----------------------------------------------------------------------

template <QvLuaName Name, QvLuaName Members> void ExportEnum() { QvnRegisterEnum(Name.text, Members.text); }

[[maybe_unused]] int s_iResult = LuaQueueRegistration(
    ExportEnum<"Result", "RESULT_None, RESULT_Campeon, RESULT_Subcampeon, RESULT_CopaEuropa, RESULT_LigaEuropa, "
                         "RESULT_Ascenso, RESULT_Descenso">,
    nullptr);

// --- Liga: a national league ---------------------------------------------------------------

int NotEnough(lua_State* L, const char* label)
{
    return luaL_error(L, "Not enough parameters (%s::%s)", kSource, label);
}

uint32_t ArgUInt(CLuaParams& p) { return static_cast<unsigned int>(CLuaParam(p)); }

CQvnLiga* SelfLiga(CLuaParams& p, const char* member)
{
    // Objects keep the competition's base pointer; only a league answers here.
    auto* liga = dynamic_cast<CQvnLiga*>(LuaCheckObject<C>(p, "Liga", kSource, member));
    if (!liga)
        LuaNullObjectError(p.m_pL, kSource, member);
    return liga;
}

template <QvLuaName Name, auto Body> constexpr SLuaMethod LigaRow = LuaMethod<SelfLiga, "QvnWrapLiga", Name, Body>;

// 246 (no argument) is the current user's country; an explicit nil is 0.
int LigaGet(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t country = p.HasMore() ? ArgUInt(p) : 246u;
    CQvnCompeticion* competition = g_pQvnMain ? g_pQvnMain->GetLiga(static_cast<int32_t>(country)) : nullptr;
    LuaPushObject(p, dynamic_cast<CQvnLiga*>(competition) ? competition : nullptr, "Liga");
    return p.m_iPushed;
}

uint32_t CurrentWeek(CQvnLiga& liga) { return liga.GetCurrentWeek(); }

int LigaGetCurrentWeek(CLuaParams& p, CQvnLiga* liga)
{
    const int32_t division = OptInt(p, 0);
    const int32_t group = OptInt(p, 0);
    const CQvnLeagueGroup* g = liga->GetGroup(division, group);
    if (!g)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    p.PushInteger(std::min(liga->GetCurrentWeek(), g->GetNumJornadas()));
    return p.m_iPushed;
}

int LigaGetPartidos(CLuaParams& p, CQvnLiga* liga)
{
    const uint32_t division = ArgUInt(p);
    const uint32_t group = ArgUInt(p);
    const uint32_t week = ArgUInt(p);
    const CQvnLeagueGroup* g = liga->GetGroup(static_cast<int32_t>(division), static_cast<int32_t>(group));
    if (!g)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    const std::vector<CQvnPartido*>& matches = g->GetJornada(static_cast<int32_t>(week));
    LuaPushList(p, static_cast<uint32_t>(matches.size()),
                [&matches](CLuaParams& item, uint32_t i) { LuaPushObject(item, matches[i], "Partido"); });
    return p.m_iPushed;
}

int LigaGetFinalResult(CLuaParams& p, CQvnLiga* liga, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    const uint32_t division = ArgUInt(p);
    CQvnLiga::TFinalResult result;
    liga->GetFinalResult(static_cast<int32_t>(division), result);
    lua_State* L = p.m_pL;
    LuaPushList(p, static_cast<uint32_t>(result.size()), [&result, L](CLuaParams& item, uint32_t i) {
        lua_createtable(L, 0, 2);
        CLuaParams field(L, 0, 1, true, 0);
        LuaPushObject(field, result[i].first, "Equipo");
        if (field.m_iPushed == 0)
            lua_pushnil(L);
        lua_setfield(L, -2, "equipo");
        lua_pushinteger(L, result[i].second);
        lua_setfield(L, -2, "result");
        ++item.m_iPushed;
    });
    return p.m_iPushed;
}

int LigaGetWinner(CLuaParams& p, CQvnLiga* liga, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    const uint32_t division = ArgUInt(p);
    const int32_t group = OptInt(p, 0);
    // A division and group that name no group have no winner.
    CQvnEquipo* winner = liga->GetGroup(static_cast<int32_t>(division), group)
                             ? liga->GetWinner(static_cast<int32_t>(division), group)
                             : nullptr;
    LuaPushObject(p, winner, "Equipo");
    return p.m_iPushed;
}

void PushRows(CLuaParams& p, const std::vector<CQvnEquipoLiga>& rows)
{
    LuaPushList(p, static_cast<uint32_t>(rows.size()),
                [&rows](CLuaParams& item, uint32_t i) { LuaPushOwnedCopy(item, &rows[i], "EquipoLiga"); });
}

int LigaGetClasificacion(CLuaParams& p, CQvnLiga* liga)
{
    const uint32_t division = ArgUInt(p);
    const uint32_t group = ArgUInt(p);
    int32_t week = OptInt(p, -1);
    CQvnLeagueGroup* g = liga->GetGroup(static_cast<int32_t>(division), static_cast<int32_t>(group));
    if (!g)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    if (week == -1)
        week = static_cast<int32_t>(g->GetNumJornadas());
    PushRows(p, g->GetClasificacion(week));
    return p.m_iPushed;
}

template <bool PlayOff> CQvnTournament* Bracket(CLuaParams& p, CQvnLiga* liga)
{
    const uint32_t division = ArgUInt(p);
    const int32_t group = p.HasMore() ? static_cast<int32_t>(ArgUInt(p)) : 0;
    return PlayOff ? liga->GetPlayOff(static_cast<int32_t>(division), group)
                   : liga->GetPlayOut(static_cast<int32_t>(division), group);
}

template <bool PlayOff> int LigaHasBracket(CLuaParams& p, CQvnLiga* liga)
{
    p.PushBool(Bracket<PlayOff>(p, liga) != nullptr);
    return p.m_iPushed;
}

template <bool PlayOff> int LigaGetBracket(CLuaParams& p, CQvnLiga* liga)
{
    LuaPushObject(p, Bracket<PlayOff>(p, liga), "Tournament");
    return p.m_iPushed;
}

// The model asks about a tie's deciding fixture: its first leg.
int LigaIsPlayOff(CLuaParams& p, CQvnLiga* liga)
{
    auto* tie = p.GetObject<CQvnPairing>("Pairing");
    p.PushBool(liga->IsPlayOff(tie ? tie->m_pIda : nullptr));
    return p.m_iPushed;
}

int LigaGetGroup(CLuaParams& p, CQvnLiga* liga, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    CQvnLeagueGroup* group = nullptr;
    if (p.PeekType() == LUA_TTABLE)
        group = liga->GetGroupEquipo(p.GetObject<CQvnEquipo>("Equipo"));
    else
    {
        const uint32_t division = ArgUInt(p);
        group = liga->GetGroup(static_cast<int32_t>(division), OptInt(p, 0));
    }
    LuaPushObject(p, group, "LeagueGroup");
    return p.m_iPushed;
}

CLuaClassTables s_tLiga;

struct QvnWrapLiga
{
    static void Register() { s_tLiga.RegisterDerivedClass("Liga", kClass); }
};

[[maybe_unused]] int s_iLiga =
    s_tLiga.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction("Get", LigaGet, "(pais) -> liga del pais")
        .Property("currentWeek", LuaIntegerGetter<SelfLiga, CurrentWeek, "currentWeek">,
                  LuaReadOnlySetter<"CQvnLiga", "currentWeek">)
        .Method(LigaRow<"GetCurrentWeek", LigaGetCurrentWeek>, "(division = 0, group = 0) -> number")
        .Method(LigaRow<"GetPartidos", LigaGetPartidos>, "(div, group, jornada) -> [partido]")
        .Method(LigaRow<"GetFinalResult", LigaGetFinalResult>, "(division) -> [{equipo, resultado}]")
        .Method(LigaRow<"GetWinner", LigaGetWinner>, "(div, group = 0) -> Equipo")
        .Method(LigaRow<"GetClasificacion", LigaGetClasificacion>, "(div, group, [jornada]) -> [EquipoLiga]")
        .Method(LigaRow<"HasPlayOff", LigaHasBracket<true>>, "(div, group = 0) -> bool")
        .Method(LigaRow<"GetPlayOff", LigaGetBracket<true>>, "(div, group = 0) -> Tournament")
        .Method(LigaRow<"HasPlayOut", LigaHasBracket<false>>, "(div, group = 0) -> bool")
        .Method(LigaRow<"GetPlayOut", LigaGetBracket<false>>, "(div, group = 0) -> Tournament")
        .Method(LigaRow<"IsPlayOff", LigaIsPlayOff>, "(pairing) -> bool")
        .Method(LigaRow<"GetGroup", LigaGetGroup>, "(div, group = 0) | (team) -> LeagueGroup")
        .Queue(QvnWrapLiga::Register, kClass);

// --- Pairing: one knock-out tie ---------------------------------------------------------

CQvnPairing* SelfPairing(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnPairing>(p, "Pairing", kSource, member);
}

void PushPartido(CLuaParams& p, CQvnPartido* match) { LuaPushObject(p, match, "Partido"); }

// A tie without matches (a league's deciding tie) has no loser.
CQvnEquipo* Loser(const CQvnPairing& tie) { return tie.GetLoser(); }

CLuaClassTables s_tPairing;

struct QvnWrapPairing
{
    static void Register() { s_tPairing.RegisterClass("Pairing"); }
};

[[maybe_unused]] int s_iPairing =
    s_tPairing.Gc(LuaGcDeleteOwned)
        .Property("home", LuaFunctionGetter<SelfPairing, &CQvnPairing::m_pIda, PushPartido, "home">,
                  LuaReadOnlySetter<"CQvnPairing", "home">)
        .Property("away", LuaFunctionGetter<SelfPairing, &CQvnPairing::m_pVuelta, PushPartido, "away">,
                  LuaReadOnlySetter<"CQvnPairing", "away">)
        .Property("replay", LuaFunctionGetter<SelfPairing, &CQvnPairing::m_pReplay, PushPartido, "replay">,
                  LuaReadOnlySetter<"CQvnPairing", "replay">)
        .Property("winner", LuaFunctionGetter<SelfPairing, &CQvnPairing::m_pGanador, PushEquipo, "winner">,
                  LuaReadOnlySetter<"CQvnPairing", "winner">)
        .Property("loser", LuaFunctionGetter<SelfPairing, Loser, PushEquipo, "loser">,
                  LuaReadOnlySetter<"CQvnPairing", "loser">)
        .Queue(QvnWrapPairing::Register);

[[maybe_unused]] int s_iEAdvance =
    LuaQueueRegistration(ExportEnum<"EAdvance", "Advance_auto, Advance_seeded, Advance_custom, Advance_none">, nullptr);

[[maybe_unused]] int s_iEStage = LuaQueueRegistration(
    ExportEnum<"EStage", "E_FASE_FINAL, E_FASE_SEMIFINAL, E_FASE_CUARTOS, E_FASE_OCTAVOS, E_FASE_DIECISEISAVOS, "
                         "E_FASE_TREINTAIDOSAVOS, E_FASE_TURNO_6, E_FASE_TURNO_5, E_FASE_TURNO_4, E_FASE_TURNO_3, "
                         "E_FASE_TURNO_2, E_FASE_TURNO_1, E_FASE_LIGUILLA, E_FASE_NINGUNA">,
    nullptr);

[[maybe_unused]] int s_iRankZone = LuaQueueRegistration(
    ExportEnum<"RankZone", "ZONE_None, ZONE_Upper_0, ZONE_Upper_1, ZONE_Lower_1, ZONE_Lower_0, ZONE_Max_Zone">,
    nullptr);

// --- EquipoLiga: one row of a league table -----------------------------------------------

CQvnEquipoLiga* SelfRow(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnEquipoLiga>(p, "EquipoLiga", kSource, member);
}

template <QvLuaName Name, auto Field> constexpr lua_CFunction RowField = LuaIntegerGetter<SelfRow, Field, Name>;

CLuaClassTables s_tEquipoLiga;

struct QvnWrapEquipoLiga
{
    static void Register() { s_tEquipoLiga.RegisterClass("EquipoLiga"); }
};

[[maybe_unused]] int s_iEquipoLiga =
    s_tEquipoLiga.Gc(LuaGcDeleteOwned)
        .Property("team", LuaFunctionGetter<SelfRow, &CQvnEquipoLiga::m_pEquipo, PushEquipo, "team">,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "team">)
        .Property("points", RowField<"points", &CQvnEquipoLiga::m_iPuntos>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "points">)
        .Property("playedMatches", RowField<"playedMatches", &CQvnEquipoLiga::m_iJugados>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "playedMatches">)
        .Property("wonMatches", RowField<"wonMatches", &CQvnEquipoLiga::m_iGanados>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "wonMatches">)
        .Property("drawnMatches", RowField<"drawnMatches", &CQvnEquipoLiga::m_iEmpatados>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "drawnMatches">)
        .Property("lostMatches", RowField<"lostMatches", &CQvnEquipoLiga::m_iPerdidos>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "lostMatches">)
        .Property("goalsFor", RowField<"goalsFor", &CQvnEquipoLiga::m_iGolesFavor>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "goalsFor">)
        .Property("goalsAgainst", RowField<"goalsAgainst", &CQvnEquipoLiga::m_iGolesContra>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "goalsAgainst">)
        .Property("prevRank", RowField<"prevRank", &CQvnEquipoLiga::m_iPrevRank>,
                  LuaReadOnlySetter<"CQvnEquipoLiga", "prevRank">)
        .Queue(QvnWrapEquipoLiga::Register);
} // namespace
