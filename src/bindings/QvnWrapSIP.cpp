// The Lua class Steam: the player's statistics and achievements on the
// platform, which the scripts report as the game goes.
#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "platform/steam/SteamUserStats.h"

namespace {
const char kCheater[] = "achievement_cheater";

int32_t ArgInt(CLuaParams& p) { return static_cast<int>(CLuaParam(p)); }

int GetStatProgress(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    int32_t value = 0;
    if (plat::ISteamUserStats* stats = plat::SteamUserStats())
        stats->GetStat(name.c_str(), &value);
    p.PushInteger(value);
    return p.m_iPushed;
}

// Stored with the next achievement, not here.
int SetStatProgress(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    const int32_t value = ArgInt(p);
    if (plat::ISteamUserStats* stats = plat::SteamUserStats())
        stats->SetStat(name.c_str(), value);
    return 0;
}

int ShowAchivementProgress(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    const int32_t current = ArgInt(p);
    const int32_t maximum = ArgInt(p);
    if (plat::ISteamUserStats* stats = plat::SteamUserStats())
        stats->IndicateAchievementProgress(name.c_str(), static_cast<uint32_t>(current),
                                           static_cast<uint32_t>(maximum));
    return 0;
}

// The console's guard, as the signed conversion reads the global: nil,
// booleans and texts that are no number give 0.
int32_t ConsoleCheck()
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return 0;
    lua_getglobal(L, "_CONSOLE_CHECK_");
    int32_t value = 0;
    if (lua_isnumber(L, -1))
        value = LuaNumberToInt(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
}

// An achievement unlocked from a command typed into the console is the
// cheater's; the unlock and the statistics set before it are stored.
int SetAchievement(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    plat::ISteamUserStats* stats = plat::SteamUserStats();
    if (!stats)
        return 0;
    stats->SetAchievement(ConsoleCheck() != 0 ? kCheater : name.c_str());
    stats->StoreStats();
    return 0;
}

CLuaClassTables s_tSteam;

struct QvnWrapSIP
{
    static void RegisterSteam() { s_tSteam.RegisterClass("Steam"); }
};

[[maybe_unused]] int s_iSteam = s_tSteam.Gc(LuaGcDeleteOwned)
                                    .ClassFunction("GetStatProgress", GetStatProgress)
                                    .ClassFunction("SetStatProgress", SetStatProgress)
                                    .ClassFunction("ShowAchivementProgress", ShowAchivementProgress)
                                    .ClassFunction("SetAchievement", SetAchievement)
                                    .Queue(QvnWrapSIP::RegisterSteam);
} // namespace
