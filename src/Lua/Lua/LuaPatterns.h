#pragma once
// string.find, match, gmatch and gsub as Lua 5.1 has them, for code that runs
// under limits: every step of their matching is charged to the running
// limited call (LuaChargeWork), and a match nests at most kLuaPatternDepth
// calls deep. Lua's own versions run in C where nothing is counted: one call
// can backtrack for hours.
struct lua_State;

inline constexpr int kLuaPatternDepth = 200;

int LuaCountedFind(lua_State* L);
int LuaCountedMatch(lua_State* L);
int LuaCountedGmatch(lua_State* L);
int LuaCountedGsub(lua_State* L);
