// The scripts' view of the competitions: Competicion (identity, teams,
// standings, deciding tie and champion), the league, cup and European classes
// derived from it, knock-outs, stages, ties, league groups and table rows,
// draws, and the competitions' enumerations.
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "bindings/QvnWrapUIElement.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnListaCompeticiones.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/cups/QvnCopa.h"
#include "competitions/europe/QvnCopaEuropa.h"
#include "competitions/europe/QvnLigaEuropa.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "gamedata/QvnDate.h"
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
        .Property(LuaReadOnly<Self, "CQvnCompeticion", "id", LuaInteger, Id>)
        .Property(LuaReadOnly<Self, "CQvnCompeticion", "name", LuaText, Name>)
        .Property(LuaReadOnly<Self, "CQvnCompeticion", "type", LuaInteger, Type>)
        .Property(LuaReadOnly<Self, "CQvnCompeticion", "country", LuaInteger, Country>)
        .Property(LuaReadOnly<Self, "CQvnCompeticion", "pais", LuaInteger, Country>)
        .Method(Row<"GetEquipos", GetEquipos>, "(division = 0, group = 0) -> [equipos]")
        .Method(Row<"GetPosition", GetPosition>, "(equipo) -> number")
        .Property(LuaSourceReadOnly<Self, "QvnWrapCompeticion", "finalResult", LuaBody<"Pairing">, FinalResult>)
        .Method("GetImagePath", GetImagePath, "(competicion, division = 0)")
        .Method(Row<"GetHomeMatch", GetHomeMatch>, "(partido) -> Partido")
        .Property(LuaReadOnly<Self, "CQvnCompeticion", "winner", LuaPushed<"Equipo", PushEquipo>, &C::GetCampeon>)
        .End();

// --- Enumerations -----------------------------------------------------------------------

// --- Liga: a national league ---------------------------------------------------------------

int NotEnough(lua_State* L, const char* label)
{
    return luaL_error(L, "Not enough parameters (%s::%s)", kSource, label);
}

uint32_t ArgUInt(CLuaParams& p) { return static_cast<unsigned int>(CLuaParam(p)); }

// Objects keep the competition's base pointer; only a competition of the
// class's own kind answers its members.
template <class T, QvLuaName ClassName> T* SelfKind(CLuaParams& p, const char* member)
{
    auto* competition = dynamic_cast<T*>(LuaCheckObject<C>(p, ClassName.text, kSource, member));
    if (!competition)
        LuaNullObjectError(p.m_pL, kSource, member);
    return competition;
}

constexpr auto SelfLiga = SelfKind<CQvnLiga, "Liga">;

// A competition's draw records, each a reference.
int PushDraws(CLuaParams& p, std::vector<CQvnDraw>& draws)
{
    LuaPushList(p, static_cast<uint32_t>(draws.size()),
                [&draws](CLuaParams& item, uint32_t i) { LuaPushObject(item, &draws[i], "Draw"); });
    return p.m_iPushed;
}

int LigaDraws(CLuaParams& p, CQvnLiga* liga) { return PushDraws(p, liga->m_arrSorteos); }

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
    // Weeks count from 1; one outside the group's season gives nil.
    if (!g || week < 1 || week > g->GetNumJornadas())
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
        .Property(LuaReadOnly<SelfLiga, "CQvnLiga", "currentWeek", LuaInteger, CurrentWeek>)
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
        .Property(
            LuaSourceReadOnly<SelfLiga, "QvnWrapLiga", "draws", LuaBody<"table">, LigaDraws, "QvnWrapCompeticion">)
        .Method(LigaRow<"GetGroup", LigaGetGroup>, "(div, group = 0) | (team) -> LeagueGroup")
        .End();

// --- The current round of a knock-out ---------------------------------------------------

// {stageNum (only when the tournament holds the stage), stageId, secondHalf}.
int PushRound(CLuaParams& p, const CQvnTournament::SRonda& round, const CQvnTournament& tournament)
{
    lua_State* L = p.m_pL;
    lua_checkstack(L, 3);
    lua_createtable(L, 0, 3);
    const int32_t index = tournament.GetStageIndex(round.m_eStage);
    if (index != -1)
    {
        lua_pushinteger(L, index);
        lua_setfield(L, -2, "stageNum");
    }
    lua_pushinteger(L, round.m_eStage);
    lua_setfield(L, -2, "stageId");
    lua_pushboolean(L, round.m_bSecondHalf);
    lua_setfield(L, -2, "secondHalf");
    ++p.m_iPushed;
    return p.m_iPushed;
}

void PushTournament(CLuaParams& p, CQvnTournament* tournament) { LuaPushObject(p, tournament, "Tournament"); }

// --- Copa: a national cup ---------------------------------------------------------------

constexpr auto SelfCopa = SelfKind<CQvnCopa, "Copa">;

int CopaGet(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t country = p.HasMore() ? ArgUInt(p) : 246u;
    CQvnCompeticion* competition = g_pQvnMain ? g_pQvnMain->GetCopa(static_cast<int32_t>(country)) : nullptr;
    LuaPushObject(p, dynamic_cast<CQvnCopa*>(competition) ? competition : nullptr, "Copa");
    return p.m_iPushed;
}

CQvnTournament* CopaStages(CQvnCopa& copa) { return &copa.m_tournament; }
int CopaRound(CLuaParams& p, CQvnCopa* copa)
{
    return PushRound(p, copa->m_tournament.GetRondaActual(), copa->m_tournament);
}
int CopaDraws(CLuaParams& p, CQvnCopa* copa) { return PushDraws(p, copa->m_arrSorteos); }

CLuaClassTables s_tCopa;

struct QvnWrapCopa
{
    static void Register() { s_tCopa.RegisterDerivedClass("Copa", kClass); }
};

[[maybe_unused]] int s_iCopa =
    s_tCopa.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction("Get", CopaGet, "(pais) -> copa del pais")
        .Property(LuaReadOnly<SelfCopa, "CQvnCopa", "stages", LuaPushed<"Tournament", PushTournament>, CopaStages>)
        .Property(LuaSourceReadOnly<SelfCopa, "QvnWrapCopa", "currentRound", LuaBody<"table">, CopaRound,
                                    "QvnWrapCompeticion">)
        .Property(
            LuaSourceReadOnly<SelfCopa, "QvnWrapCopa", "draws", LuaBody<"table">, CopaDraws, "QvnWrapCompeticion">)
        .End();

// --- LigaEuropa and CopaEuropa: the European club competitions --------------------------

// The group stage's match weeks.
constexpr uint32_t kGroupWeeks = 6;

// One class template for both: the same members over their common base, the
// class's own name, key and number of groups.
template <class T, QvLuaName ClassName, QvLuaName Key, QvLuaName Wrapper, QvLuaName Owner, uint32_t Groups>
struct TQvnEuropaMembers
{
    static T* Self(CLuaParams& p, const char* member) { return SelfKind<T, ClassName>(p, member); }

    static int Get(lua_State* L)
    {
        CLuaParams p(L);
        CQvnCompeticion* competition = Lookup(Key.text);
        LuaPushObject(p, dynamic_cast<T*>(competition) ? competition : nullptr, ClassName.text);
        return p.m_iPushed;
    }

    static uint32_t NumGroups(const T& /*competition*/) { return Groups; }
    static CQvnTournament* Stages(T& competition) { return &competition.m_tournament; }
    static uint32_t CurrentWeek(const T& competition) { return competition.m_uCurrentJornada; }
    static int Round(CLuaParams& p, T* competition)
    {
        return PushRound(p, competition->GetCurrentRound(), competition->m_tournament);
    }

    // Groups count from 1 in scripts; one outside 1 to the number of groups
    // gives nil.
    static bool Group(CLuaParams& p, uint32_t& group)
    {
        group = ArgUInt(p);
        if (group >= 1 && group <= Groups)
            return true;
        p.PushNil();
        return false;
    }

    // The group stage's six weeks; a week without matches gives an empty
    // table, one outside the six nil.
    static int GetPartidosGrupo(CLuaParams& p, T* competition)
    {
        uint32_t group = 0;
        if (!Group(p, group))
            return p.m_iPushed;
        const uint32_t week = ArgUInt(p);
        if (week < 1 || week > kGroupWeeks)
        {
            p.PushNil();
            return p.m_iPushed;
        }
        const std::vector<CQvnPartido*> matches = competition->GetPartidosGrupo(group - 1, static_cast<int32_t>(week));
        LuaPushList(p, static_cast<uint32_t>(matches.size()),
                    [&matches](CLuaParams& item, uint32_t i) { LuaPushObject(item, matches[i], "Partido"); });
        return p.m_iPushed;
    }

    static int GetClasificacionGrupo(CLuaParams& p, T* competition)
    {
        uint32_t group = 0;
        if (!Group(p, group))
            return p.m_iPushed;
        const int32_t week = static_cast<int32_t>(ArgUInt(p));
        PushRows(p, competition->GetClasificacionGrupo(group - 1, week));
        return p.m_iPushed;
    }

    template <QvLuaName Name, auto Body> static constexpr SLuaMethod Row = LuaMethod<Self, Wrapper, Name, Body>;

    // The class's rows; the tables are a static of the file.
    static int Fill(CLuaClassTables& t)
    {
        return t.Gc(LuaGcDeleteOwnedVirtual)
            .ClassFunction("Get", Get)
            .Property(LuaReadOnly<Self, Owner, "numGroups", LuaInteger, NumGroups>)
            .Property(LuaReadOnly<Self, Owner, "stages", LuaPushed<"Tournament", PushTournament>, Stages>)
            .Property(LuaReadOnly<Self, Owner, "currentWeek", LuaInteger, CurrentWeek>)
            .Property(LuaSourceReadOnly<Self, Wrapper, "currentRound", LuaBody<"table">, Round, "QvnWrapCompeticion">)
            .Method(Row<"GetPartidosGrupo", GetPartidosGrupo>, "(group, jornada) -> [Partido]")
            .Method(Row<"GetClasificacionGrupo", GetClasificacionGrupo>, "(group, jornada) -> [EquipoLiga]")
            .End();
    }
};

using LigaEuropaMembers =
    TQvnEuropaMembers<CQvnLigaEuropa, "LigaEuropa", "liga_europa", "QvnWrapLigaEuropa", "CQvnLigaEuropa", 12>;
using CopaEuropaMembers =
    TQvnEuropaMembers<CQvnCopaEuropa, "CopaEuropa", "copa_europa", "QvnWrapCopaEuropa", "CQvnCopaEuropa", 8>;

CLuaClassTables s_tLigaEuropa;
CLuaClassTables s_tCopaEuropa;

struct QvnWrapEuropa
{
    static void RegisterLiga() { s_tLigaEuropa.RegisterDerivedClass("LigaEuropa", kClass); }
    static void RegisterCopa() { s_tCopaEuropa.RegisterDerivedClass("CopaEuropa", kClass); }
};

[[maybe_unused]] int s_iLigaEuropa = LigaEuropaMembers::Fill(s_tLigaEuropa);
[[maybe_unused]] int s_iCopaEuropa = CopaEuropaMembers::Fill(s_tCopaEuropa);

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
        .Property(
            LuaReadOnly<SelfPairing, "CQvnPairing", "home", LuaPushed<"Partido", PushPartido>, &CQvnPairing::m_pIda>)
        .Property(
            LuaReadOnly<SelfPairing, "CQvnPairing", "away", LuaPushed<"Partido", PushPartido>, &CQvnPairing::m_pVuelta>)
        .Property(LuaReadOnly<SelfPairing, "CQvnPairing", "replay", LuaPushed<"Partido", PushPartido>,
                              &CQvnPairing::m_pReplay>)
        .Property(LuaReadOnly<SelfPairing, "CQvnPairing", "winner", LuaPushed<"Equipo", PushEquipo>,
                              &CQvnPairing::m_pGanador>)
        .Property(LuaReadOnly<SelfPairing, "CQvnPairing", "loser", LuaPushed<"Equipo", PushEquipo>, Loser>)
        .End();

// --- Stage: one stage of a knock-out ----------------------------------------------------

CQvnStage* SelfStage(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnStage>(p, "Stage", kSource, member);
}

CQvEString StageName(const CQvnStage& stage) { return stage.m_sNombre; }
void SetStageName(CQvnStage& stage, const CQvEString& name) { stage.m_sNombre = name; }
uint32_t AdvanceType(const CQvnStage& stage) { return static_cast<uint32_t>(stage.m_eAdvance); }
void SetAdvanceType(CQvnStage& stage, unsigned int value) { stage.m_eAdvance = static_cast<int32_t>(value); }

// A name with variables ("$COMPETICION_FASE_FINAL") takes them from the text
// tables; any other name is a text key.
CQvEString NameTranslated(const CQvnStage& stage)
{
    CQvEString name = stage.m_sNombre;
    if (std::strchr(name.c_str(), '$'))
    {
        CQvnTextVariables::TranslateTexts(name);
        return name;
    }
    return CQvEString(Translate(name.c_str()));
}

int Pairings(CLuaParams& p, CQvnStage* stage)
{
    std::vector<CQvnPairing>& ties = stage->m_arrPairings;
    LuaPushList(p, static_cast<uint32_t>(ties.size()),
                [&ties](CLuaParams& item, uint32_t i) { LuaPushObject(item, &ties[i], "Pairing"); });
    return p.m_iPushed;
}

// A tie without a first leg (a league's empty deciding tie) adds no team.
int StageTeams(CLuaParams& p, CQvnStage* stage)
{
    std::vector<CQvnEquipo*> teams;
    stage->GetEquipos(teams);
    std::erase(teams, nullptr);
    LuaPushList(p, static_cast<uint32_t>(teams.size()),
                [&teams](CLuaParams& item, uint32_t i) { LuaPushObject(item, teams[i], "Equipo"); });
    return p.m_iPushed;
}

CLuaClassTables s_tStage;

struct QvnWrapStage
{
    static void Register() { s_tStage.RegisterClass("Stage"); }
};

[[maybe_unused]] int s_iStage =
    s_tStage.Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<SelfStage, "name", LuaText, StageName, SetStageName>)
        .GetterOnly(LuaSourceGetterOnly<SelfStage, "QvnWrapStage", "nameTranslated", LuaText, NameTranslated>)
        .Property(LuaReadWrite<SelfStage, "advanceType", LuaUnsigned, AdvanceType, SetAdvanceType>)
        .Property(
            LuaSourceReadOnly<SelfStage, "QvnWrapStage", "pairings", LuaBody<"table">, Pairings, "QvnWrapCompeticion">)
        .GetterOnly(LuaSourceGetterOnly<SelfStage, "QvnWrapStage", "teams", LuaBody<"table">, StageTeams>)
        .End();

// --- Tournament: a knock-out of stages ----------------------------------------------------

CQvnTournament* SelfTournament(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnTournament>(p, "Tournament", kSource, member);
}

template <QvLuaName Name, auto Body>
constexpr SLuaMethod TournamentRow = LuaMethod<SelfTournament, "QvnWrapTournament", Name, Body>;

// The stage of that id, without making one.
CQvnStage* FindStage(CQvnTournament& tournament, int32_t id)
{
    auto it = tournament.m_mapStages.find(id);
    return it == tournament.m_mapStages.end() ? nullptr : &it->second;
}

int TournamentStages(CLuaParams& p, CQvnTournament* tournament)
{
    lua_State* L = p.m_pL;
    lua_checkstack(L, 4);
    lua_createtable(L, 0, static_cast<int>(tournament->m_mapStages.size()));
    for (auto& [id, stage] : tournament->m_mapStages)
    {
        CLuaParams item(L, 0, 1, true, 0);
        LuaPushObject(item, &stage, "Stage");
        lua_setfield(L, -2, CQvnMain::GetStageName(id));
    }
    ++p.m_iPushed;
    return p.m_iPushed;
}

uint32_t NumStages(const CQvnTournament& tournament) { return tournament.GetNumStages(); }

// A short stage name (without regard to case) or a 0-based index; any other
// argument finds nothing. Found: the stage, or null with `known` false.
CQvnStage* StageArgument(CLuaParams& p, CQvnTournament* tournament, bool& known)
{
    known = true;
    if (p.PeekType() == LUA_TSTRING)
    {
        const CQvEString name = static_cast<CQvEString>(CLuaParam(p));
        return FindStage(*tournament, CQvnMain::GetStage(name.c_str()));
    }
    if (p.PeekType() == LUA_TNUMBER)
    {
        const uint32_t index = ArgUInt(p);
        return tournament->HasStage(index) ? FindStage(*tournament, tournament->GetStageAt(index)) : nullptr;
    }
    known = false;
    return nullptr;
}

int HasStage(CLuaParams& p, CQvnTournament* tournament, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    bool known = false;
    CQvnStage* stage = StageArgument(p, tournament, known);
    if (known)
        p.PushBool(stage != nullptr);
    else
        p.PushNil();
    return p.m_iPushed;
}

int GetStage(CLuaParams& p, CQvnTournament* tournament, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    bool known = false;
    LuaPushObject(p, StageArgument(p, tournament, known), "Stage");
    return p.m_iPushed;
}

int TournamentRound(CLuaParams& p, CQvnTournament* tournament)
{
    return PushRound(p, tournament->GetRondaActual(), *tournament);
}

CLuaClassTables s_tTournament;

struct QvnWrapTournament
{
    static void Register() { s_tTournament.RegisterClass("Tournament"); }
};

[[maybe_unused]] int s_iTournament =
    s_tTournament.Gc(LuaGcDeleteOwned)
        .Property(LuaSourceReadOnly<SelfTournament, "QvnWrapTournament", "stages", LuaBody<"table">, TournamentStages,
                                    "QvnWrapCompeticion">)
        .Property(LuaReadOnly<SelfTournament, "CQvnTournament", "numStages", LuaInteger, NumStages>)
        .Method(TournamentRow<"HasStage", HasStage>)
        .Method(TournamentRow<"GetStage", GetStage>)
        .Property(LuaSourceReadOnly<SelfTournament, "QvnWrapTournament", "currentRound", LuaBody<"table">,
                                    TournamentRound, "QvnWrapCompeticion">)
        .End();

// --- LeagueGroup: one group of a league division ----------------------------------------

CQvnLeagueGroup* SelfGroup(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnLeagueGroup>(p, "LeagueGroup", kSource, member);
}

template <QvLuaName Name, auto Body>
constexpr SLuaMethod GroupRow = LuaMethod<SelfGroup, "QvnWrapLeagueGroup", Name, Body>;

int32_t GroupDivision(const CQvnLeagueGroup& group) { return group.m_iDivision; }
int32_t GroupNumber(const CQvnLeagueGroup& group) { return group.m_iGroup; }
uint32_t GroupTeams(const CQvnLeagueGroup& group) { return group.GetNumEquipos(); }

int GroupPosition(CLuaParams& p, CQvnLeagueGroup* group, const char* label)
{
    auto* team = p.GetObject<CQvnEquipo>("Equipo");
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    const uint32_t week = ArgUInt(p);
    p.PushInteger(group->GetPosicion(team, static_cast<int32_t>(week)));
    return p.m_iPushed;
}

int GroupZone(CLuaParams& p, CQvnLeagueGroup* group, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    const uint32_t position = ArgUInt(p);
    p.PushInteger(group->GetZona(static_cast<int32_t>(position)));
    return p.m_iPushed;
}

// A team's live row as scripts hold it: the group (the value depends on the
// group's own) and the team's id, looked up again at each use, so a row the
// group dropped (a reset, a replaced team) reads as no object.
struct SLiveRow
{
    CQvnLeagueGroup* group;
    int32_t team;
};

CQvnEquipoLiga* FindRow(CQvnLeagueGroup& group, int32_t team)
{
    for (auto& [equipo, row] : group.m_mapEquipoLiga)
        if (QvnComp::EquipoId(equipo) == team)
            return &row;
    return nullptr;
}

void* ResolveLiveRow(void* handle)
{
    auto* ref = static_cast<SLiveRow*>(handle);
    return FindRow(*ref->group, ref->team);
}

// Week -1: the team's live row; any other week: a copy of its row in the
// table up to that week.
int GroupEquipoLiga(CLuaParams& p, CQvnLeagueGroup* group, const char* label)
{
    if (!p.HasMore())
        return NotEnough(p.m_pL, label);
    auto* team = p.GetObject<CQvnEquipo>("Equipo");
    const int32_t week = OptInt(p, -1);
    if (week != -1)
    {
        const std::optional<CQvnEquipoLiga> row = group->GetEquipoLiga(team, week);
        LuaPushOwnedCopy(p, row ? &*row : nullptr, "EquipoLiga");
        return p.m_iPushed;
    }
    if (!team || !FindRow(*group, team->m_iId))
    {
        p.PushNil();
        return p.m_iPushed;
    }
    LuaPushDependentHandle(
        p, new SLiveRow{group, team->m_iId}, "EquipoLiga", [](void* h) { delete static_cast<SLiveRow*>(h); },
        ResolveLiveRow, 1);
    return p.m_iPushed;
}

int GroupSort(CLuaParams& p, CQvnLeagueGroup* group)
{
    group->Sort();
    return p.m_iPushed;
}

CLuaClassTables s_tLeagueGroup;

struct QvnWrapLeagueGroup
{
    static void Register() { s_tLeagueGroup.RegisterClass("LeagueGroup"); }
};

[[maybe_unused]] int s_iLeagueGroup =
    s_tLeagueGroup.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<SelfGroup, "CQvnLeagueGroup", "division", LuaInteger, GroupDivision>)
        .Property(LuaReadOnly<SelfGroup, "CQvnLeagueGroup", "group", LuaInteger, GroupNumber>)
        .Property(LuaReadOnly<SelfGroup, "CQvnLeagueGroup", "numEquipos", LuaInteger, GroupTeams>)
        .Method(GroupRow<"GetPosition", GroupPosition>, "(equipo, jornada)")
        .Method(GroupRow<"GetZone", GroupZone>, "(position)")
        .Method(GroupRow<"GetEquipoLiga", GroupEquipoLiga>, "(equipo, jornada = -1) -> EquipoLiga")
        .Method(GroupRow<"Sort", GroupSort>)
        .End();

// --- EquipoLiga: one row of a league table -----------------------------------------------

CQvnEquipoLiga* SelfRow(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnEquipoLiga>(p, "EquipoLiga", kSource, member);
}

CLuaClassTables s_tEquipoLiga;

struct QvnWrapEquipoLiga
{
    static void Register() { s_tEquipoLiga.RegisterClass("EquipoLiga"); }
};

[[maybe_unused]] int s_iEquipoLiga =
    s_tEquipoLiga.Gc(LuaGcDeleteOwned)
        .Property(
            LuaReadOnly<SelfRow, "CQvnEquipoLiga", "team", LuaPushed<"Equipo", PushEquipo>, &CQvnEquipoLiga::m_pEquipo>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "points", LuaInteger, &CQvnEquipoLiga::m_iPuntos>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "playedMatches", LuaInteger, &CQvnEquipoLiga::m_iJugados>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "wonMatches", LuaInteger, &CQvnEquipoLiga::m_iGanados>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "drawnMatches", LuaInteger, &CQvnEquipoLiga::m_iEmpatados>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "lostMatches", LuaInteger, &CQvnEquipoLiga::m_iPerdidos>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "goalsFor", LuaInteger, &CQvnEquipoLiga::m_iGolesFavor>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "goalsAgainst", LuaInteger, &CQvnEquipoLiga::m_iGolesContra>)
        .Property(LuaReadOnly<SelfRow, "CQvnEquipoLiga", "prevRank", LuaInteger, &CQvnEquipoLiga::m_iPrevRank>)
        .End();
// --- Draw: one draw record of a league or cup --------------------------------------------

CQvnDraw* SelfDraw(CLuaParams& p, const char* member) { return LuaCheckObject<CQvnDraw>(p, "Draw", kSource, member); }

uint32_t DrawStage(const CQvnDraw& draw) { return static_cast<uint32_t>(draw.m_eStage); }
void SetDrawStage(CQvnDraw& draw, unsigned int value) { draw.m_eStage = static_cast<int32_t>(value); }

CLuaClassTables s_tDraw;

struct QvnWrapDraw
{
    static void Register() { s_tDraw.RegisterClass("Draw"); }
};

[[maybe_unused]] int s_iDraw =
    s_tDraw.Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<SelfDraw, "division", LuaUnsigned, &CQvnDraw::m_uDivision, &CQvnDraw::m_uDivision>)
        .Property(LuaReadWrite<SelfDraw, "group", LuaUnsigned, &CQvnDraw::m_uGroup, &CQvnDraw::m_uGroup>)
        .Property(LuaReadWrite<SelfDraw, "stageId", LuaUnsigned, DrawStage, SetDrawStage>)
        .Property(LuaSourceReadOnly<SelfDraw, "QvnWrapDraw", "date", LuaCopy<"Date">, &CQvnDraw::m_tFecha,
                                    "QvnWrapCompeticion">)
        .End();

// --- DrawDescriptor: the draw the draw screen shows ---------------------------------------

CQvnDrawDescriptor* SelfDescriptor(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnDrawDescriptor>(p, "DrawDescriptor", kSource, member);
}

void PushCompeticion(CLuaParams& p, CQvnCompeticion* competition) { LuaPushObject(p, competition, kClass); }

bool HoldsStage(CQvnTournament* tournament, const CQvnStage* stage)
{
    if (!tournament)
        return false;
    for (const auto& entry : tournament->m_mapStages)
        if (&entry.second == stage)
            return true;
    return false;
}

// Whether the stage is still one of the competition's: the descriptor is
// the script's own copy and may outlive the season whose stage it names.
bool CompetitionHoldsStage(CQvnCompeticion* competition, const CQvnStage* stage)
{
    if (auto* copa = dynamic_cast<CQvnCopa*>(competition))
        return HoldsStage(&copa->m_tournament, stage);
    if (auto* europa = dynamic_cast<CQvnCompeticionEuropea*>(competition))
        return HoldsStage(&europa->m_tournament, stage);
    if (auto* liga = dynamic_cast<CQvnLiga*>(competition))
        for (const auto& group : liga->m_arrGrupos)
            if (HoldsStage(liga->GetPlayOff(group->m_iDivision, group->m_iGroup), stage) ||
                HoldsStage(liga->GetPlayOut(group->m_iDivision, group->m_iGroup), stage))
                return true;
    return false;
}

int DescriptorStage(CLuaParams& p, CQvnDrawDescriptor* descriptor)
{
    CQvnStage* stage = descriptor->m_pStage;
    LuaPushObject(p, stage && CompetitionHoldsStage(descriptor->m_pCompeticion, stage) ? stage : nullptr, "Stage");
    return p.m_iPushed;
}

// An array of arrays of teams.
int PushTeamLists(CLuaParams& p, const std::vector<std::vector<CQvnEquipo*>>& lists)
{
    LuaPushList(p, static_cast<uint32_t>(lists.size()), [&lists](CLuaParams& item, uint32_t i) {
        const std::vector<CQvnEquipo*>& teams = lists[i];
        LuaPushList(item, static_cast<uint32_t>(teams.size()),
                    [&teams](CLuaParams& team, uint32_t k) { LuaPushObject(team, teams[k], "Equipo"); });
    });
    return p.m_iPushed;
}

int Rollers(CLuaParams& p, CQvnDrawDescriptor* descriptor) { return PushTeamLists(p, descriptor->m_arrRollers); }
int Groups(CLuaParams& p, CQvnDrawDescriptor* descriptor) { return PushTeamLists(p, descriptor->m_arrGroups); }

CLuaClassTables s_tDrawDescriptor;

struct QvnWrapDrawDescriptor
{
    static void Register() { s_tDrawDescriptor.RegisterClass("DrawDescriptor"); }
};

[[maybe_unused]] int s_iDrawDescriptor =
    s_tDrawDescriptor.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<SelfDescriptor, "CQvnDrawDescriptor", "competicion",
                              LuaPushed<"Competicion", PushCompeticion>, &CQvnDrawDescriptor::m_pCompeticion>)
        .Property(LuaSourceReadOnly<SelfDescriptor, "QvnWrapDrawDescriptor", "rollers", LuaBody<"table">, Rollers,
                                    "QvnWrapCompeticion">)
        .Property(LuaReadOnly<SelfDescriptor, "CQvnDrawDescriptor", "stage", LuaBody<"Stage">, DescriptorStage>)
        .Property(LuaSourceReadOnly<SelfDescriptor, "QvnWrapDrawDescriptor", "groups", LuaBody<"table">, Groups,
                                    "QvnWrapCompeticion">)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterCompetitionEnums()
{
    QvnRegisterEnum("Result", "RESULT_None, RESULT_Campeon, RESULT_Subcampeon, RESULT_CopaEuropa, RESULT_LigaEuropa, "
                              "RESULT_Ascenso, RESULT_Descenso");
    QvnRegisterEnum("EAdvance", "Advance_auto, Advance_seeded, Advance_custom, Advance_none");
    QvnRegisterEnum("EStage", "E_FASE_FINAL, E_FASE_SEMIFINAL, E_FASE_CUARTOS, E_FASE_OCTAVOS, E_FASE_DIECISEISAVOS, "
                              "E_FASE_TREINTAIDOSAVOS, E_FASE_TURNO_6, E_FASE_TURNO_5, E_FASE_TURNO_4, E_FASE_TURNO_3, "
                              "E_FASE_TURNO_2, E_FASE_TURNO_1, E_FASE_LIGUILLA, E_FASE_NINGUNA");
    QvnRegisterEnum("RankZone", "ZONE_None, ZONE_Upper_0, ZONE_Upper_1, ZONE_Lower_1, ZONE_Lower_0, ZONE_Max_Zone");
}
void QvnRegisterCompeticion() { QvnWrapCompeticion::Register(); }
void QvnRegisterLiga() { QvnWrapLiga::Register(); }
void QvnRegisterCopa() { QvnWrapCopa::Register(); }
void QvnRegisterPairing() { QvnWrapPairing::Register(); }
void QvnRegisterStage() { QvnWrapStage::Register(); }
void QvnRegisterTournament() { QvnWrapTournament::Register(); }
void QvnRegisterLeagueGroup() { QvnWrapLeagueGroup::Register(); }
void QvnRegisterEquipoLiga() { QvnWrapEquipoLiga::Register(); }
void QvnRegisterDraw() { QvnWrapDraw::Register(); }
void QvnRegisterDrawDescriptor() { QvnWrapDrawDescriptor::Register(); }
void QvnRegisterLigaEuropa() { QvnWrapEuropa::RegisterLiga(); }
void QvnRegisterCopaEuropa() { QvnWrapEuropa::RegisterCopa(); }
