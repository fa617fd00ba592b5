#include "Lua/Lua/LuaSandbox.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <lua.hpp>

#include "Lua/Lua/LuaInternal.h"

namespace {
// The registry entry of the captured values; its key is this object's
// address, which no script can form.
const char s_cSnapshotKey = 0;

// The captured tables, as fields of the snapshot.
const char kBase[] = "base";
const char kLibs[] = "libs";
const char kGrants[] = "grants";
const char kEnums[] = "enums";
const char kRequire[] = "require";

// Functions of the base library a mod may use. Everything that loads code,
// reaches environments, files, processes or the collector stays out.
const char* const kBaseNames[] = {"assert",   "error",    "ipairs", "next",   "pairs",  "pcall",
                                  "print",    "rawequal", "rawget", "rawset", "select", "setmetatable",
                                  "tonumber", "tostring", "type",   "unpack", "xpcall", "_VERSION"};

// Libraries a mod gets its own copy of; null keeps every function but those
// refused.
struct SLibrary
{
    const char* name;
    const char* const* only; // null-ended, or null for all
};
const char* const kOsNames[] = {"clock", "date", "difftime", "time", nullptr};
const SLibrary kLibraries[] = {
    {"string", nullptr}, {"table", nullptr}, {"math", nullptr}, {"coroutine", nullptr}, {"os", kOsNames}};

// Compiled chunks can be turned back into functions by nothing a mod holds,
// but nothing of a mod needs them either.
bool Refused(const char* library, const char* name)
{
    return std::strcmp(library, "string") == 0 && std::strcmp(name, "dump") == 0;
}

// Instructions between two looks at the budget.
constexpr int kHookStep = 1000;

struct SRun
{
    lua_State* state;
    uint64_t left;
    bool stopped;
    ELuaLimited reason;
};
thread_local SRun* t_pRun = nullptr;

void CountHook(lua_State* L, lua_Debug*)
{
    SRun* run = t_pRun;
    if (!run)
        return;
    if (!run->stopped)
    {
        if (run->left > static_cast<uint64_t>(kHookStep))
        {
            run->left -= kHookStep;
            return;
        }
        run->stopped = true;
        run->reason = ELuaLimited::Budget;
    }
    // From now on every instruction fails, so no pcall of the script can
    // swallow the stop.
    lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction budget used up");
}

// The stop of a run whose memory ran out: the allocator cannot raise more
// than the memory error, which a script may catch, so the next instruction
// fails as for a spent budget.
void StopForMemory()
{
    SRun* run = t_pRun;
    if (!run || run->stopped)
        return;
    run->stopped = true;
    run->reason = ELuaLimited::Memory;
    lua_sethook(run->state, CountHook, LUA_MASKCOUNT, 1);
}

// string.rep with an empty text or a count of zero makes "" at once: the
// library would otherwise append nothing for as long as the count says.
int SafeRep(lua_State* L)
{
    size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    const int count = luaL_checkint(L, 2);
    if (len == 0 || count <= 0)
    {
        lua_pushliteral(L, "");
        return 1;
    }
    if (static_cast<size_t>(count) > (size_t(1) << 31) / len)
        return luaL_error(L, "resulting string too large");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 0; i < count; ++i)
        luaL_addlstring(&b, text, len);
    luaL_pushresult(&b);
    return 1;
}

// Pattern matching runs in C, where no instruction is counted: a pattern of
// several repetitions over a long text backtracks for ages. While limits are
// in force a match whose worst case passes this many steps is refused.
constexpr double kMaxMatchSteps = 1e8;

// The index behind a set "[...]" whose "[" is at i.
size_t SkipSet(const char* pattern, size_t patternLength, size_t i)
{
    ++i;
    if (i < patternLength && pattern[i] == '^')
        ++i;
    if (i < patternLength && pattern[i] == ']')
        ++i;
    while (i < patternLength && pattern[i] != ']')
        i += pattern[i] == '%' ? 2 : 1;
    return i + 1;
}

// The worst case of a match: every starting place (one when anchored) times
// the text's length for each repeated item (`*`, `+`, `-`).
double MatchSteps(size_t textLength, const char* pattern, size_t patternLength)
{
    const double n = static_cast<double>(textLength) + 1;
    size_t i = 0;
    double steps = 1;
    if (patternLength > 0 && pattern[0] == '^')
        ++i;
    else
        steps = n;
    while (i < patternLength)
    {
        // One item: an escape, a set or a single character.
        if (pattern[i] == '%' && i + 1 < patternLength)
        {
            const char kind = pattern[i + 1];
            i += 2;
            // A balance and a frontier are never repeated.
            if (kind == 'b')
            {
                i += 2;
                continue;
            }
            if (kind == 'f' && i < patternLength && pattern[i] == '[')
            {
                i = SkipSet(pattern, patternLength, i);
                continue;
            }
        }
        else if (pattern[i] == '[')
            i = SkipSet(pattern, patternLength, i);
        else
            ++i;
        if (i < patternLength && (pattern[i] == '*' || pattern[i] == '+' || pattern[i] == '-'))
        {
            steps *= n;
            ++i;
            if (steps > kMaxMatchSteps)
                return steps;
        }
        else if (i < patternLength && pattern[i] == '?')
            ++i;
    }
    return steps;
}

// string.find, match, gmatch and gsub: upvalue 1 is the library's function,
// upvalue 2 true for find (whose fourth argument asks for a plain search).
int GuardedMatch(lua_State* L)
{
    const bool plain = lua_toboolean(L, lua_upvalueindex(2)) && lua_toboolean(L, 4);
    if (t_pRun && !plain && lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING)
    {
        size_t textLength = 0, patternLength = 0;
        lua_tolstring(L, 1, &textLength);
        const char* pattern = lua_tolstring(L, 2, &patternLength);
        if (MatchSteps(textLength, pattern, patternLength) > kMaxMatchSteps)
            return luaL_error(L, "pattern too costly for this text");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// setmetatable and getmetatable of a sandbox; upvalue 1 is the sandbox's
// weak set of the metatables its code set. A mod sees only those: the
// metatables of strings, of the program's objects and of the game's tables
// are shared with the game, and whoever holds one changes them all.
int SandboxSetmetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable"))
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    if (type == LUA_TTABLE)
    {
        lua_pushvalue(L, 2);
        lua_pushboolean(L, 1);
        lua_rawset(L, lua_upvalueindex(1));
    }
    lua_setmetatable(L, 1);
    return 1;
}

int SandboxGetmetatable(lua_State* L)
{
    luaL_checkany(L, 1);
    if (lua_type(L, 1) != LUA_TTABLE || !lua_getmetatable(L, 1))
    {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, -1);
    lua_rawget(L, lua_upvalueindex(1));
    const bool own = lua_toboolean(L, -1);
    lua_pop(L, 1);
    // A protected metatable answers with its field, as Lua's own does, unless
    // that is a table the mod did not make.
    if (luaL_getmetafield(L, 1, "__metatable") && (own || !lua_istable(L, -1)))
        return 1;
    if (!own)
        lua_pushnil(L);
    return 1;
}

// --- read-only views -------------------------------------------------------

void PushView(lua_State* L, int real, int cache);

// __index of a view: upvalue 1 the real table, 2 the sandbox's view cache.
// A table read through a view is itself a view.
int ViewIndex(lua_State* L)
{
    lua_settop(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (lua_istable(L, -1))
        PushView(L, lua_gettop(L), lua_upvalueindex(2));
    return 1;
}

int ViewNewIndex(lua_State* L)
{
    const char* key = lua_tostring(L, 2);
    return luaL_error(L, "a mod may not change the game's '%s'", key ? key : "?");
}

void PushView(lua_State* L, int real, int cache)
{
    lua_pushvalue(L, real);
    lua_rawget(L, cache);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L); // the view
    lua_createtable(L, 0, 3);
    lua_pushvalue(L, real);
    lua_pushvalue(L, cache);
    lua_pushcclosure(L, ViewIndex, 2);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, ViewNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, real);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
}

// --- capture and build -------------------------------------------------------

void PushSnapshot(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&s_cSnapshotKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Copies every entry of the table at `from` into the table at `to`, raw.
void CopyEntries(lua_State* L, int from, int to)
{
    lua_pushnil(L);
    while (lua_next(L, from) != 0)
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, to);
    }
}

int CaptureC(lua_State* L)
{
    lua_createtable(L, 0, 4);
    const int snap = lua_gettop(L);

    lua_newtable(L);
    for (const char* name : kBaseNames)
    {
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, snap, kBase);

    lua_newtable(L);
    for (const SLibrary& lib : kLibraries)
    {
        lua_getfield(L, LUA_GLOBALSINDEX, lib.name);
        const int real = lua_gettop(L);
        lua_newtable(L);
        if (lua_istable(L, real))
        {
            if (std::strcmp(lib.name, "string") == 0)
            {
                // The game's own strings use the same functions through
                // their metatable, and a mod reaches those too.
                lua_pushcfunction(L, SafeRep);
                lua_setfield(L, real, "rep");
                for (const char* name : {"find", "match", "gmatch", "gsub"})
                {
                    lua_getfield(L, real, name);
                    lua_pushboolean(L, std::strcmp(name, "find") == 0);
                    lua_pushcclosure(L, GuardedMatch, 2);
                    lua_setfield(L, real, name);
                }
            }
            lua_pushnil(L);
            while (lua_next(L, real) != 0)
            {
                const bool keep = lua_type(L, -2) == LUA_TSTRING && !Refused(lib.name, lua_tostring(L, -2));
                bool listed = lib.only == nullptr;
                for (const char* const* n = lib.only; keep && n && *n; ++n)
                    listed = listed || std::strcmp(*n, lua_tostring(L, -2)) == 0;
                if (keep && listed)
                {
                    lua_pushvalue(L, -2);
                    lua_insert(L, -2);
                    lua_rawset(L, -4);
                }
                else
                    lua_pop(L, 1);
            }
        }
        lua_setfield(L, -3, lib.name);
        lua_pop(L, 1);
    }
    lua_setfield(L, snap, kLibs);

    lua_newtable(L);
    lua_setfield(L, snap, kGrants);
    lua_newtable(L);
    lua_setfield(L, snap, kEnums);
    lua_getfield(L, LUA_GLOBALSINDEX, "require");
    lua_setfield(L, snap, kRequire);

    lua_pushlightuserdata(L, const_cast<char*>(&s_cSnapshotKey));
    lua_pushvalue(L, snap);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

struct SGrant
{
    const char* name;
    bool enumeration;
};

int GrantC(lua_State* L)
{
    const SGrant* grant = static_cast<const SGrant*>(lua_touserdata(L, 1));
    PushSnapshot(L);
    if (!lua_istable(L, -1))
        return 0;
    const int snap = lua_gettop(L);
    lua_pushstring(L, grant->name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const int value = lua_gettop(L);
    lua_getfield(L, snap, kGrants);
    lua_pushstring(L, grant->name);
    lua_pushvalue(L, value);
    lua_rawset(L, -3);
    if (grant->enumeration && lua_istable(L, value))
    {
        lua_getfield(L, snap, kEnums);
        lua_pushstring(L, grant->name);
        lua_pushvalue(L, value);
        lua_rawset(L, -3);
    }
    return 0;
}

int BuildSandboxC(lua_State* L)
{
    lua_settop(L, 0);
    PushSnapshot(L); // 1
    if (!lua_istable(L, 1))
        return luaL_error(L, "the sandbox's libraries were never captured");
    lua_newtable(L); // 2: the environment
    const int env = 2;

    // Granted names first, so that no grant can shadow a library.
    lua_newtable(L); // 3: the view cache, weak by real table
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, 3);
    lua_getfield(L, 1, kGrants); // 4
    lua_pushnil(L);
    while (lua_next(L, 4) != 0)
    {
        if (lua_istable(L, -1))
        {
            PushView(L, lua_gettop(L), 3);
            lua_remove(L, -2);
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, env);
    }
    lua_settop(L, 2);

    // The enumerators, as plain numbers of the sandbox's own.
    lua_getfield(L, 1, kEnums); // 3
    lua_pushnil(L);
    while (lua_next(L, 3) != 0)
    {
        const int enumeration = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, enumeration) != 0)
        {
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
            {
                lua_pushvalue(L, -2);
                lua_insert(L, -2);
                lua_rawset(L, env);
            }
            else
                lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_settop(L, 2);

    lua_getfield(L, 1, kBase); // 3
    CopyEntries(L, 3, env);
    lua_pop(L, 1);

    lua_getfield(L, 1, kLibs); // 3
    lua_pushnil(L);
    while (lua_next(L, 3) != 0)
    {
        // Each sandbox its own copy: what one mod changes no other sees.
        const int lib = lua_gettop(L);
        lua_pushvalue(L, -2);
        lua_newtable(L);
        CopyEntries(L, lib, lua_gettop(L));
        lua_rawset(L, env);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    lua_createtable(L, 0, 0); // the metatables the sandbox set, weak
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushliteral(L, "setmetatable");
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, SandboxSetmetatable, 1);
    lua_rawset(L, env);
    lua_pushliteral(L, "getmetatable");
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, SandboxGetmetatable, 1);
    lua_rawset(L, env);
    lua_pop(L, 1);

    lua_pushliteral(L, "_G");
    lua_pushvalue(L, env);
    lua_rawset(L, env);
    return 1;
}
} // namespace

void* LuaCappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    auto* memory = static_cast<SLuaMemory*>(ud);
    if (nsize == 0)
    {
        memory->pool.Resize(ptr, osize, 0);
        memory->used -= osize;
        return nullptr;
    }
    // Shrinking never fails: the collector relies on it.
    if (nsize > osize && memory->used - osize + nsize > memory->limit)
    {
        memory->refused = true;
        StopForMemory();
        return nullptr;
    }
    void* block = memory->pool.Resize(ptr, osize, nsize);
    if (block)
        memory->used = memory->used - osize + nsize;
    return block;
}

void LuaSandboxCapture(lua_State* L)
{
    if (lua_cpcall(L, CaptureC, nullptr) != 0)
        LuaReportError(L);
}

void LuaSandboxGrant(lua_State* L, const char* name, bool enumeration)
{
    SGrant grant{name, enumeration};
    if (lua_cpcall(L, GrantC, &grant) != 0)
        LuaReportError(L);
}

void LuaPushCapturedRequire(lua_State* L)
{
    PushSnapshot(L);
    if (lua_istable(L, -1))
        lua_getfield(L, -1, kRequire);
    else
        lua_pushnil(L);
    lua_remove(L, -2);
}

bool LuaSandboxNew(lua_State* L)
{
    lua_pushcfunction(L, BuildSandboxC);
    if (lua_pcall(L, 0, 1, 0) != 0)
    {
        LuaReportError(L);
        return false;
    }
    return true;
}

ELuaLimited LuaCallLimited(lua_State* L, int nargs, SLuaLimits& limits)
{
    void* ud = nullptr;
    SLuaMemory* memory = lua_getallocf(L, &ud) == LuaCappedAlloc ? static_cast<SLuaMemory*>(ud) : nullptr;
    const size_t oldLimit = memory ? memory->limit : 0;
    const size_t usedBefore = memory ? memory->used : 0;
    if (memory)
    {
        const size_t room = memory->cap > memory->used ? memory->cap - memory->used : 0;
        memory->limit = memory->used + (limits.memory < room ? limits.memory : room);
    }
    lua_Hook oldHook = lua_gethook(L);
    const int oldMask = lua_gethookmask(L);
    const int oldCount = lua_gethookcount(L);
    SRun run{L, limits.instructions, false, ELuaLimited::Ok};
    SRun* outer = t_pRun;
    t_pRun = &run;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookStep);

    const int status = lua_pcall(L, nargs, 0, 0);

    lua_sethook(L, oldHook, oldMask, oldCount);
    t_pRun = outer;
    limits.instructions = run.stopped ? 0 : run.left;
    if (memory)
    {
        memory->limit = oldLimit;
        const size_t grown = memory->used > usedBefore ? memory->used - usedBefore : 0;
        limits.memory = grown < limits.memory ? limits.memory - grown : 0;
    }
    if (!run.stopped)
        return status == 0 ? ELuaLimited::Ok : ELuaLimited::Error;
    if (status != 0)
        lua_pop(L, 1);
    lua_pushstring(L, run.reason == ELuaLimited::Budget ? "instruction budget used up" : "memory allowance used up");
    return run.reason;
}
