// The Lua classes ProfileSeason, ProfileCycle and Profile: the managers'
// profiles of the game, their career cycles and seasons, and the list of
// profile files.
#include <lua.hpp>

#include <map>
#include <type_traits>
#include <utility>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/Lua/LuaSandbox.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "gamedata/QvnDate.h"

namespace {
const char kSource[] = "QvnWrapProfile";

// A cycle or a season lives in its profile's arrays, which grow and are read
// again: a script holds the profile and the cycle (and the season's place),
// found again at each use, and reads no object once they are gone.
struct SCycleRef
{
    CQvnProfile* profile;
    CQvnCycle* cycle;
};

struct SSeasonRef
{
    CQvnProfile* profile;
    CQvnCycle* cycle;
    uint32_t index;
};

CQvnCycle* CycleOf(const SCycleRef& ref)
{
    return CQvnProfile::IsAlive(ref.profile) && ref.profile->HasCycle(ref.cycle) ? ref.cycle : nullptr;
}

void* ResolveCycle(void* handle) { return CycleOf(*static_cast<SCycleRef*>(handle)); }

void* ResolveSeason(void* handle)
{
    const auto* ref = static_cast<SSeasonRef*>(handle);
    CQvnCycle* cycle = CycleOf(SCycleRef{ref->profile, ref->cycle});
    return cycle && ref->index < cycle->m_vecSeasons.size() ? &cycle->m_vecSeasons[ref->index] : nullptr;
}

void PushCycle(CLuaParams& p, CQvnProfile* profile, CQvnCycle* cycle)
{
    if (!profile || !cycle)
    {
        p.PushNil();
        return;
    }
    LuaPushHandle(
        p, new SCycleRef{profile, cycle}, "ProfileCycle", [](void* h) { delete static_cast<SCycleRef*>(h); },
        ResolveCycle);
}

void PushSeason(CLuaParams& p, CQvnProfile* profile, CQvnCycle* cycle, uint32_t index)
{
    LuaPushHandle(
        p, new SSeasonRef{profile, cycle, index}, "ProfileSeason", [](void* h) { delete static_cast<SSeasonRef*>(h); },
        ResolveSeason);
}

using S = CQvnSeason;
using Y = CQvnCycle;
using P = CQvnProfile;

S* SelfS(CLuaParams& p, const char* member) { return LuaCheckObject<S>(p, "ProfileSeason", kSource, member); }
Y* SelfY(CLuaParams& p, const char* member) { return LuaCheckObject<Y>(p, "ProfileCycle", kSource, member); }
P* SelfP(CLuaParams& p, const char* member) { return LuaCheckObject<P>(p, "Profile", kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod RowP = LuaMethod<SelfP, "QvnWrapProfile", Name, Body>;

// --- ProfileSeason ---------------------------------------------------------------------

template <auto Member> uint32_t UField(const S& s) { return static_cast<uint32_t>(s.*Member); }
template <auto Member> void SetUField(S& s, unsigned int v)
{
    s.*Member = static_cast<std::remove_reference_t<decltype(s.*Member)>>(v);
}
bool Champion(const S& s) { return s.m_bLeagueChampion; }
void SetChampion(S& s, bool v) { s.m_bLeagueChampion = v; }

template <QvLuaName Name, auto Member>
constexpr SLuaProperty UFieldRow = LuaReadWrite<SelfS, Name, LuaUnsigned, UField<Member>, SetUField<Member>>;

CQvnEquipo* SeasonTeam(const S& s) { return g_pQvnMain ? g_pQvnMain->GetEquipo(s.m_iTeam) : nullptr; }

int GetTeam(CLuaParams& p, S* s)
{
    LuaPushObject(p, SeasonTeam(*s), "Equipo");
    return p.m_iPushed;
}

int SetTeam(CLuaParams& p, S* s, const char* label)
{
    auto* team = LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, label);
    s->m_iTeam = team->m_iId;
    return 0;
}

int ChampRank(CLuaParams& p, S* s)
{
    lua_State* L = p.m_pL;
    lua_createtable(L, 0, static_cast<int>(s->m_mapRanks.size()));
    for (const auto& [key, position] : s->m_mapRanks)
    {
        lua_pushnumber(L, position);
        lua_setfield(L, -2, key.c_str());
    }
    return 1;
}

int PushRank(CLuaParams& p, const S& s, const CQvEString& key)
{
    const auto it = s.m_mapRanks.find(key);
    if (it == s.m_mapRanks.end())
        p.PushNil();
    else
        p.PushInteger(it->second);
    return p.m_iPushed;
}

// The national competition of that kind in the club's country; nil for a
// season whose club is unknown or whose country has none.
template <int32_t Tipo> int NationalRank(CLuaParams& p, S* s)
{
    CQvnEquipo* team = SeasonTeam(*s);
    CQvnCompeticion* competicion =
        team && g_pQvnMain
            ? g_pQvnMain->m_tCompeticiones.GetCompeticion(CQvnMain::GetCompeticionId(Tipo, team->m_iPais).c_str())
            : nullptr;
    if (!competicion)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    return PushRank(p, *s, competicion->m_sNombre);
}

template <QvLuaName Key> int EuroRank(CLuaParams& p, S* s) { return PushRank(p, *s, CQvEString(Key.text)); }

// --- ProfileCycle ------------------------------------------------------------------------

CQvEString CycleUuid(const Y& y) { return y.m_sUuid; }

int Seasons(CLuaParams& p, Y* cycle)
{
    lua_State* L = p.m_pL;
    auto* ref = static_cast<SCycleRef*>(LuaGetHandle(L, 1, ResolveCycle));
    const auto n = static_cast<uint32_t>(cycle->m_vecSeasons.size());
    lua_createtable(L, static_cast<int>(n), 0);
    for (uint32_t i = 0; i < n; ++i)
    {
        CLuaParams item(L, 0, 1, true, 0);
        PushSeason(item, ref->profile, cycle, i);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// --- Profile: class functions ---------------------------------------------------------------

CQvEString ArgText(CLuaParams& p) { return static_cast<CQvEString>(CLuaParam(p)); }

int Get(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString uuid = ArgText(p);
    LuaPushObject(p, g_pQvnMain ? g_pQvnMain->FindProfile(uuid) : nullptr, "Profile");
    return p.m_iPushed;
}

int Exists(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString uuid = ArgText(p);
    p.PushBool(g_pQvnMain && g_pQvnMain->FindProfile(uuid));
    return p.m_iPushed;
}

int New(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString uuid = ArgText(p);
    LuaPushObject(p, g_pQvnMain ? g_pQvnMain->AddProfile(uuid) : nullptr, "Profile");
    return p.m_iPushed;
}

int GetNumberProfiles(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(g_pQvnMain ? g_pQvnMain->m_arrProfiles.count : 0);
    return p.m_iPushed;
}

int GetProfiles(lua_State* L)
{
    const uint32_t n = g_pQvnMain ? g_pQvnMain->m_arrProfiles.count : 0;
    lua_createtable(L, static_cast<int>(n), 0);
    for (uint32_t i = 0; i < n; ++i)
    {
        CLuaParams item(L, 0, 1, true, 0);
        LuaPushObject(item, g_pQvnMain->m_arrProfiles[i], "Profile");
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int GetCurrentProfile(lua_State* L)
{
    CLuaParams p(L);
    LuaPushObject(p, g_pQvnMain ? g_pQvnMain->GetCurrentProfile() : nullptr, "Profile");
    return p.m_iPushed;
}

int Remove(lua_State* L)
{
    LuaRefuseForMods(L, "Profile.Remove");
    CLuaParams p(L);
    if (!g_pQvnMain)
        return 0;
    if (lua_type(L, 1) == LUA_TNUMBER)
        g_pQvnMain->RemoveProfileAt(static_cast<unsigned int>(CLuaParam(p)));
    else if (lua_type(L, 1) == LUA_TSTRING)
        g_pQvnMain->RemoveProfiles(ArgText(p));
    return 0;
}

int GetSaveprofileList(lua_State* L)
{
    const TQvEDArray<P::SSaveprofileData>& list = P::ListSaveprofiles();
    lua_createtable(L, static_cast<int>(list.count), 0);
    for (uint32_t i = 0; i < list.count; ++i)
    {
        lua_createtable(L, 0, 2);
        lua_pushstring(L, list[i].tHeader.uuid);
        lua_setfield(L, -2, "uuid");
        lua_pushstring(L, list[i].tHeader.name);
        lua_setfield(L, -2, "name");
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int PushSaveprofile(CLuaParams& p, const P::SSaveprofileData* entry)
{
    if (!entry)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    // A copy: the table's fields are read before anything can change the list.
    const CQvnProfileHeader h = entry->tHeader;
    lua_State* L = p.m_pL;
    lua_createtable(L, 0, 12);
    ++p.m_iPushed;
    lua_pushstring(L, h.name);
    lua_setfield(L, -2, "name");
    lua_pushstring(L, h.uuid);
    lua_setfield(L, -2, "uuid");
    const CQvnDate created(h.createDate);
    const CQvnDate modified(h.modifyDate);
    {
        CLuaParams date(L, 0, 1, true, 0);
        date.PushCopy(&created, "Date");
    }
    lua_setfield(L, -2, "createDate");
    {
        CLuaParams date(L, 0, 1, true, 0);
        date.PushCopy(&modified, "Date");
    }
    lua_setfield(L, -2, "modifyDate");
    lua_pushnumber(L, h.bestLevel);
    lua_setfield(L, -2, "managerLevel");
    const std::pair<const char*, uint32_t> counters[] = {
        {"numSeasons", h.furthestSeason},       {"leagues", h.leagueTitles}, {"euroChamps", h.europeanTitles},
        {"euroSupercups", h.europeanSuperCups}, {"cups", h.cupTitles},       {"cups2", h.cup2Titles},
        {"supercups", h.superCupTitles}};
    for (const auto& [name, value] : counters)
    {
        lua_pushnumber(L, value);
        lua_setfield(L, -2, name);
    }
    return p.m_iPushed;
}

int GetSaveprofile(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString uuid = ArgText(p);
    return PushSaveprofile(p, P::GetSaveprofile(uuid.c_str()));
}

// A name the core refuses gives nil and why: "taken" (another profile's
// file, or a file that is none) or "invalid" (it can make no file name).
int NewSaveprofile(lua_State* L)
{
    LuaRefuseForMods(L, "Profile.NewSaveprofile");
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    const P::ENameCheck check = P::CheckNewName(name.c_str());
    const P::SSaveprofileData* entry = check == P::NAME_FREE ? P::NewSaveprofile(name.c_str()) : nullptr;
    if (entry)
    {
        p.PushString(entry->tHeader.uuid);
        return p.m_iPushed;
    }
    p.PushNil();
    p.PushString(check == P::NAME_INVALID ? "invalid" : "taken");
    return p.m_iPushed;
}

int SetSaveprofileName(lua_State* L)
{
    LuaRefuseForMods(L, "Profile.SetSaveprofileName");
    CLuaParams p(L);
    const CQvEString uuid = ArgText(p);
    const CQvEString name = ArgText(p);
    p.PushBool(P::SetSaveprofileName(uuid.c_str(), name.c_str()));
    return p.m_iPushed;
}

int RemoveSaveprofile(lua_State* L)
{
    LuaRefuseForMods(L, "Profile.RemoveSaveprofile");
    CLuaParams p(L);
    const CQvEString uuid = ArgText(p);
    p.PushBool(P::RemoveSaveprofile(uuid.c_str()));
    return p.m_iPushed;
}

// --- Profile: members --------------------------------------------------------------------------

// Without an entry there is no file to read: false.
int Load(CLuaParams& p, P* profile)
{
    p.PushBool(P::GetSaveprofile(profile->GetUuid().c_str()) && profile->Load());
    return p.m_iPushed;
}

int Save(CLuaParams& p, P* profile)
{
    LuaRefuseForMods(p.m_pL, "Profile:Save");
    p.PushBool(profile->Save());
    return p.m_iPushed;
}

// By uuid, or by number from 1; nil out of range; nothing for another type.
int GetCycle(CLuaParams& p, P* profile)
{
    lua_State* L = p.m_pL;
    const int type = lua_gettop(L) >= 2 ? lua_type(L, 2) : LUA_TNONE;
    if (type == LUA_TSTRING)
        PushCycle(p, profile, profile->FindCycle(ArgText(p)));
    else if (type == LUA_TNUMBER)
    {
        const int32_t n = static_cast<int>(CLuaParam(p));
        PushCycle(p, profile, n >= 1 ? profile->GetCycle(static_cast<uint32_t>(n - 1)) : nullptr);
    }
    return p.m_iPushed;
}

CQvEString Name(const P& profile) { return profile.GetName(); }
void SetName(P& profile, const CQvEString& name) { profile.SetName(name.c_str()); }
CQvEString Uuid(const P& profile) { return profile.GetUuid(); }
uint32_t NumCycles(const P& profile) { return profile.GetNumCycles(); }

int PushRef(CLuaParams& p, CLuaRef* ref)
{
    if (ref)
        ref->Push(p.m_pL);
    else
        lua_pushnil(p.m_pL);
    return 1;
}

int Stats(CLuaParams& p, P* profile)
{
    return PushRef(p, profile->GetStats() ? profile->GetStats()->GetRef() : nullptr);
}
int Traits(CLuaParams& p, P* profile)
{
    return PushRef(p, profile->GetTraits() ? profile->GetTraits()->GetRef() : nullptr);
}

int Effects(CLuaParams& p, P* profile)
{
    LuaPushViewObject(p, &profile->GetEffects(), "EffectList", 1);
    return p.m_iPushed;
}

int GetCurrentCycle(CLuaParams& p, P* profile)
{
    PushCycle(p, profile, profile->GetCurrentCycle());
    return p.m_iPushed;
}

// Only a cycle of this profile becomes its current one; nil clears it.
int SetCurrentCycle(CLuaParams& p, P* profile)
{
    auto* cycle = p.GetObject<CQvnCycle>("ProfileCycle");
    if (!cycle || profile->HasCycle(cycle))
        profile->SetCurrentCycle(cycle);
    return 0;
}

int Saveprofile(CLuaParams& p, P* profile) { return PushSaveprofile(p, P::GetSaveprofile(profile->GetUuid().c_str())); }

int TrackRecord(CLuaParams& p, P* profile)
{
    const std::map<CQvEString, uint32_t> record = profile->GetTrackRecord();
    lua_State* L = p.m_pL;
    lua_createtable(L, 0, static_cast<int>(record.size()));
    for (const auto& [key, count] : record)
    {
        lua_pushnumber(L, count);
        lua_setfield(L, -2, key.c_str());
    }
    return 1;
}

CLuaClassTables s_tSeason;
CLuaClassTables s_tCycle;
CLuaClassTables s_tProfile;

struct QvnWrapProfile
{
    static void RegisterSeason() { s_tSeason.RegisterClass("ProfileSeason"); }
    static void RegisterCycle() { s_tCycle.RegisterClass("ProfileCycle"); }
    static void RegisterProfile() { s_tProfile.RegisterClass("Profile"); }
};

// A season's rank in a competition: writing one names the profile.
template <QvLuaName Name, class Kind, auto Body>
constexpr SLuaProperty RankRow = LuaSourceReadOnly<SelfS, "QvnWrapProfileSeason", Name, Kind, Body, "QvnWrapProfile">;

[[maybe_unused]] int s_iSeason =
    s_tSeason.Gc(LuaGcDeleteOwned)
        .Property(UFieldRow<"season", &S::m_uSeason>)
        .Property(LuaSourceReadWrite<SelfS, "QvnWrapProfileSeason", "team", LuaBody<"Equipo">, GetTeam, SetTeam>)
        .Property(UFieldRow<"leagueDivision", &S::m_iLeagueDivision>)
        .Property(UFieldRow<"leagueGroup", &S::m_iLeagueGroup>)
        .Property(UFieldRow<"leagueRank", &S::m_iLeagueRank>)
        .Property(LuaReadWrite<SelfS, "leagueChampion", LuaBool, Champion, SetChampion>)
        .Property(UFieldRow<"wonMatches", &S::m_uWon>)
        .Property(UFieldRow<"drawnMatches", &S::m_uDrawn>)
        .Property(UFieldRow<"lostMatches", &S::m_uLost>)
        .Property(UFieldRow<"goalsFor", &S::m_uGoalsFor>)
        .Property(UFieldRow<"goalsAgainst", &S::m_uGoalsAgainst>)
        .Property(RankRow<"champRank", LuaBody<"table">, ChampRank>)
        .Property(RankRow<"cupRank", LuaBody<"integer">, NationalRank<2>>)
        .Property(RankRow<"cup2Rank", LuaBody<"integer">, NationalRank<3>>)
        .Property(RankRow<"supercupRank", LuaBody<"integer">, NationalRank<4>>)
        .Property(RankRow<"euroLeagueRank", LuaBody<"integer">, EuroRank<"liga_europa">>)
        .Property(RankRow<"euroCupRank", LuaBody<"integer">, EuroRank<"copa_europa">>)
        .Property(RankRow<"euroSupercupRank", LuaBody<"integer">, EuroRank<"supercopa_europa">>)
        .End();

[[maybe_unused]] int s_iCycle =
    s_tCycle.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<SelfY, "CQvnCycle", "uuid", LuaText, CycleUuid>)
        .Property(
            LuaSourceReadOnly<SelfY, "QvnWrapProfileCycle", "seasons", LuaBody<"table">, Seasons, "QvnWrapProfile">)
        .End();

[[maybe_unused]] int s_iProfile =
    s_tProfile.Gc(LuaGcDeleteOwned)
        .ClassFunction("Get", Get)
        .ClassFunction("New", New)
        .ClassFunction("Exists", Exists)
        .ClassFunction("GetNumberProfiles", GetNumberProfiles)
        .ClassFunction("GetProfiles", GetProfiles)
        .ClassFunction("GetSaveprofileList", GetSaveprofileList)
        .ClassFunction("NewSaveprofile", NewSaveprofile, "(name)")
        .ClassFunction("GetSaveprofile", GetSaveprofile, "(uuid)")
        .ClassFunction("SetSaveprofileName", SetSaveprofileName, "(uuid, name)")
        .ClassFunction("RemoveSaveprofile", RemoveSaveprofile, "(uuid)")
        .ClassFunction("Remove", Remove, "(number or uuid)")
        .ClassFunction("GetCurrentProfile", GetCurrentProfile)
        .Method(RowP<"Load", Load>)
        .Method(RowP<"Save", Save>)
        .Method(RowP<"GetCycle", GetCycle>, "(index o uuid)")
        .Property(LuaReadWrite<SelfP, "name", LuaText, Name, SetName>)
        .Property(LuaReadOnly<SelfP, "CQvnProfile", "uuid", LuaText, Uuid>)
        .Property(LuaReadOnly<SelfP, "CQvnProfile", "stats", LuaBody<"table">, Stats>)
        .Property(LuaReadOnly<SelfP, "CQvnProfile", "traits", LuaBody<"table">, Traits>)
        .Property(LuaReadOnly<SelfP, "CQvnProfile", "effects", LuaBody<"EffectList">, Effects>)
        .Property(LuaReadWrite<SelfP, "currentCycle", LuaBody<"ProfileCycle">, GetCurrentCycle, SetCurrentCycle>)
        .Property(LuaReadOnly<SelfP, "CQvnProfile", "numCycles", LuaInteger, NumCycles>)
        .Property(LuaSourceReadOnly<SelfP, "QvnWrapProfile", "saveprofile", LuaBody<"table">, Saveprofile>)
        .Property(LuaSourceReadOnly<SelfP, "QvnWrapProfile", "trackRecord", LuaBody<"table">, TrackRecord>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterProfileSeason() { QvnWrapProfile::RegisterSeason(); }
void QvnRegisterProfileCycle() { QvnWrapProfile::RegisterCycle(); }
void QvnRegisterProfile() { QvnWrapProfile::RegisterProfile(); }
