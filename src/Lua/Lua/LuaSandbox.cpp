#include "Lua/Lua/LuaSandbox.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <lua.hpp>

#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaPatterns.h"

namespace {
// The registry entry of the captured values; its key is this object's
// address, which no script can form.
const char s_cSnapshotKey = 0;

// The registry entry of the metatables the copier made for mods, by weak
// key: mirror -> the game's metatable it stands for.
const char s_cMirroredKey = 0;

// The registry entry of what belongs to mods, by weak key: the sandboxes'
// environments and the functions mods handed to the game.
const char s_cModOwnedKey = 0;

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
    // What the program keeps for the call outside Lua's memory (printed
    // lines), taken off its allowance for good.
    size_t charged = 0;
    // What the program made for the call since its last look, not charged yet.
    size_t held = 0;
    // The state's memory, when its allocator is the capped one.
    SLuaMemory* memory = nullptr;
    // How far the allocator lets the call pass its limit until its next safe
    // point, where a collection decides whether the call keeps that much.
    size_t slack = 0;
    // Past this use the next look at the budget collects first.
    size_t collectAt = SIZE_MAX;
    // The use the last collection left (0 before the first).
    size_t collected = 0;
    // An allocation passed the limit since the last collection.
    bool owed = false;
    bool collecting = false;
};
thread_local SRun* t_pRun = nullptr;

std::atomic<uint64_t> s_uCollections{0};

bool Collect(lua_State* L, SRun* run, bool outside = false);

void CountHook(lua_State* L, lua_Debug*)
{
    SRun* run = t_pRun;
    if (!run)
        return;
    if (run->held && !run->stopped)
    {
        const size_t held = run->held;
        run->held = 0;
        LuaChargeMemory(L, held);
    }
    if (!run->stopped && run->memory && (run->owed || run->memory->used > run->collectAt))
        Collect(L, run);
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

// The stop of a run whose memory or budget ran out outside an instruction
// (in the allocator, or in C work charged to the budget): the allocator
// cannot raise more than the memory error, which a script may catch, so the
// next instruction fails as for a spent budget.
void Stop(SRun* run, ELuaLimited reason)
{
    if (!run || run->stopped)
        return;
    run->stopped = true;
    run->reason = reason;
    run->left = 0;
    lua_sethook(run->state, CountHook, LUA_MASKCOUNT, 1);
}

void StopForMemory() { Stop(t_pRun, ELuaLimited::Memory); }

// Bytes a limited call may have made for the price of one instruction:
// copying text is work that no instruction counts (a concatenation, a
// repetition, a format), so what it allocates is charged instead.
constexpr uint64_t kBytesPerStep = 64;

// Takes `steps` off the running call's budget; false when it ran out (the
// call is then stopped).
bool Spend(SRun* run, uint64_t steps)
{
    if (!run || run->stopped)
        return !run;
    if (run->left > steps)
    {
        run->left -= steps;
        return true;
    }
    Stop(run, ELuaLimited::Budget);
    return false;
}

int CollectC(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// Lua 5.1's collector starts a cycle at twice what the last one left and has
// no collection of its own when an allocation fails, so a call that keeps
// much is refused long before its allowance while its garbage waits. A full
// collection for the running call, at one of its safe points: between two
// instructions (the hook), in a library function before it allocates, at a
// charge, and at the start and end of a limited call; never in the
// allocator, where the collector may be halfway through its own work or
// the parser through a function. There every value the call still reaches
// is on a stack or in a table, as for any step of Lua's own collector. The
// collector's work is charged as it reads the state. False when the call
// still holds more than its limit, which stops it. `outside` when not called
// from within the call (its start and end): a finaliser's error is then
// caught here, not left to unwind the program.
bool Collect(lua_State* L, SRun* run, bool outside)
{
    SLuaMemory* memory = run->memory;
    if (!memory || run->stopped || run->collecting)
        return !run->stopped && (!memory || memory->used <= memory->limit);
    const size_t before = memory->used;
    const bool shortened = run->owed;
    run->collecting = true;
    s_uCollections.fetch_add(1, std::memory_order_relaxed);
    if (!outside)
        lua_gc(L, LUA_GCCOLLECT, 0);
    else if (lua_cpcall(L, CollectC, nullptr) != 0)
        lua_pop(L, 1);
    run->collecting = false;
    run->owed = false;
    run->collected = memory->settled = memory->used;
    if (!Spend(run, before / kBytesPerStep))
        return false;
    if (memory->used > memory->limit)
    {
        Stop(run, ELuaLimited::Memory);
        return false;
    }
    // The next one when three quarters of what is left are taken.
    run->collectAt = memory->limit - (memory->limit - memory->used) / 4;
    if (shortened)
        lua_sethook(run->state, CountHook, LUA_MASKCOUNT, kHookStep);
    return true;
}

// A library function of the running call is about to make `bytes`: when they
// would pass its limit, and would not had all it made since the last
// collection been garbage, that is collected first, while nothing is half
// made.
void Reserve(lua_State* L, uint64_t bytes)
{
    SRun* run = t_pRun;
    if (!run || !run->memory || run->stopped || run->collecting)
        return;
    const SLuaMemory* memory = run->memory;
    if (memory->used + bytes > memory->limit && run->collected + bytes <= memory->limit)
        Collect(L, run);
}

// An allocation past the running call's limit: granted up to its slack and
// never past the state's cap, and the call's next safe point collects. Lua
// 5.1 cannot collect in the allocator, and what passes the limit may be
// garbage the call no longer reaches.
bool Overdraw(SLuaMemory* memory, size_t after)
{
    SRun* run = t_pRun;
    if (!run || run->stopped || run->memory != memory || after > memory->cap || after - memory->limit > run->slack)
        return false;
    if (!run->owed && !run->collecting)
    {
        run->owed = true;
        lua_sethook(run->state, CountHook, LUA_MASKCOUNT, 1);
    }
    return true;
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
    // Under limits the text it makes is paid for before it is made.
    LuaChargeWork(L, static_cast<uint64_t>(len) * static_cast<uint64_t>(count) / kBytesPerStep);
    // The buffer's pieces and the text.
    Reserve(L, 2 * static_cast<uint64_t>(len) * static_cast<uint64_t>(count));
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 0; i < count; ++i)
        luaL_addlstring(&b, text, len);
    luaL_pushresult(&b);
    return 1;
}

// string.dump: the strings' metatable reaches the game's own string table,
// and a mod holds strings. Nothing a mod may do needs compiled chunks.
int GuardedDump(lua_State* L)
{
    if (t_pRun)
        return luaL_error(L, "string.dump is not available to mods");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// string.find, match, gmatch and gsub: upvalue 1 is the library's function,
// upvalue 2 the counted one that runs in its place under limits, where each
// step of the matching is charged as an instruction.
void MarkModOwned(lua_State* L, int index);

// A function made while a limited call runs (the iterator of a gmatch, a
// wrapped coroutine) runs the mod's work whoever calls it later: it is the
// mod's, so that the game calls it under limits too.
void MarkMadeFunctions(lua_State* L)
{
    if (!t_pRun)
        return;
    for (int i = 1, n = lua_gettop(L); i <= n; ++i)
        if (lua_type(L, i) == LUA_TFUNCTION)
            MarkModOwned(L, i);
}

int GuardedMatch(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(t_pRun ? 2 : 1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    MarkMadeFunctions(L);
    return lua_gettop(L);
}

// The mods' coroutine.wrap: upvalue 1 is the library's.
int ModWrap(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    MarkMadeFunctions(L);
    return lua_gettop(L);
}

// The mods' table functions whose work in C grows with the table (moving
// the elements after a place, sorting, walking every key): upvalue 1 is the
// library's function, upvalue 2 how the work grows (0 linear, 1 n log n).
// It is paid for before it is done.
int ChargedTableCall(lua_State* L)
{
    if (t_pRun && lua_type(L, 1) == LUA_TTABLE)
    {
        const uint64_t n = lua_objlen(L, 1);
        uint64_t steps = n;
        if (lua_tointeger(L, lua_upvalueindex(2)) == 1)
            for (uint64_t m = n; m > 1; m >>= 1)
                steps += n;
        LuaChargeWork(L, steps);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Puts the charged form of the library function `name` into the mods' copy
// of a library at the top of the stack.
void ChargeLibraryFunction(lua_State* L, const char* name, lua_Integer growth)
{
    lua_getfield(L, -1, name);
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    lua_pushinteger(L, growth);
    lua_pushcclosure(L, ChargedTableCall, 2);
    lua_setfield(L, -2, name);
}

// The other string functions that copy or compare their texts in C (sub of
// a whole text compares it with the one it equals, and allocates nothing):
// upvalue 1 is the library's function; under limits its text arguments are
// paid for as they are read.
int ChargedStringCall(lua_State* L)
{
    if (t_pRun)
    {
        uint64_t bytes = 0;
        for (int i = 1, n = lua_gettop(L); i <= n; ++i)
            if (lua_type(L, i) == LUA_TSTRING)
                bytes += lua_objlen(L, i);
        LuaChargeWork(L, bytes / kBytesPerStep);
        Reserve(L, bytes);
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
                lua_getfield(L, real, "dump");
                lua_pushcclosure(L, GuardedDump, 1);
                lua_setfield(L, real, "dump");
                const struct
                {
                    const char* name;
                    lua_CFunction counted;
                } matchers[] = {{"find", LuaCountedFind},
                                {"match", LuaCountedMatch},
                                {"gmatch", LuaCountedGmatch},
                                {"gsub", LuaCountedGsub}};
                for (const char* name : {"sub", "upper", "lower", "reverse", "format", "byte", "char"})
                {
                    lua_getfield(L, real, name);
                    lua_pushcclosure(L, ChargedStringCall, 1);
                    lua_setfield(L, real, name);
                }
                for (const auto& matcher : matchers)
                {
                    lua_getfield(L, real, matcher.name);
                    lua_pushcfunction(L, matcher.counted);
                    lua_pushcclosure(L, GuardedMatch, 2);
                    lua_setfield(L, real, matcher.name);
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
        if (std::strcmp(lib.name, "table") == 0)
        {
            for (const char* name : {"insert", "remove", "maxn", "foreach", "foreachi", "concat"})
                ChargeLibraryFunction(L, name, 0);
            ChargeLibraryFunction(L, "sort", 1);
        }
        else if (std::strcmp(lib.name, "coroutine") == 0)
        {
            lua_getfield(L, -1, "wrap");
            lua_pushcclosure(L, ModWrap, 1);
            lua_setfield(L, -2, "wrap");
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

// Lua orders two texts with strcoll: comparing long texts is work in C that
// no instruction counts, so under limits the bytes that may be compared are
// paid for (the run stops at its next instruction once they are too many).
// The program sets no collation, so the order is the C locale's: the bytes'.
extern "C" int strcoll(const char* a, const char* b) noexcept
{
    if (SRun* run = t_pRun)
    {
        const size_t la = std::strlen(a);
        const size_t lb = std::strlen(b);
        Spend(run, (la < lb ? la : lb) / kBytesPerStep);
    }
    return std::strcmp(a, b);
}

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
    if (nsize > osize && memory->used - osize + nsize > memory->limit &&
        !Overdraw(memory, memory->used - osize + nsize))
    {
        memory->refused = true;
        StopForMemory();
        return nullptr;
    }
    if (nsize > osize && t_pRun && !Spend(t_pRun, (nsize - osize) / kBytesPerStep))
        return nullptr;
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

namespace {
// Pushes the weak set of what mods own, made on first use.
int MarkC(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&s_cModOwnedKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, const_cast<char*>(&s_cModOwnedKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(L, 1);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    return 0;
}

// Set for good before the first value is marked as a mod's: until then no
// function can be one (a sandbox's environment is marked when it is made),
// and the game's calls into its own scripts need not ask.
std::atomic<bool> s_bAlgoDeMods{false};

void MarkModOwned(lua_State* L, int index)
{
    s_bAlgoDeMods.store(true, std::memory_order_relaxed);
    lua_pushcfunction(L, MarkC);
    lua_pushvalue(L, index);
    // Out of memory the mark is lost; the value then is not kept either.
    if (lua_pcall(L, 1, 0, 0) != 0)
        lua_pop(L, 1);
}

bool IsModOwned(lua_State* L, int index)
{
    lua_pushlightuserdata(L, const_cast<char*>(&s_cModOwnedKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return false;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    const bool owned = lua_toboolean(L, -1);
    lua_pop(L, 2);
    return owned;
}

// A function a mod made (its environment is a sandbox) or handed over.
bool IsModFunction(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TFUNCTION)
        return false;
    if (IsModOwned(L, index))
        return true;
    lua_getfenv(L, index);
    const bool sandboxed = lua_istable(L, -1) && IsModOwned(L, lua_gettop(L));
    lua_pop(L, 1);
    return sandboxed;
}
} // namespace

bool LuaSandboxNew(lua_State* L)
{
    lua_pushcfunction(L, BuildSandboxC);
    if (lua_pcall(L, 0, 1, 0) != 0)
    {
        LuaReportError(L);
        return false;
    }
    MarkModOwned(L, lua_gettop(L));
    return true;
}

void LuaNoteHandedFunction(lua_State* L, int index)
{
    if (t_pRun && lua_type(L, index) == LUA_TFUNCTION && lua_checkstack(L, 3))
        MarkModOwned(L, index > 0 ? index : lua_gettop(L) + index + 1);
}

namespace {
// `shared` when later calls may spend what is left of the limits: the call
// is then charged what it keeps, not the garbage it leaves, which a
// collection between the calls would free with no call the wiser.
ELuaLimited CallLimited(lua_State* L, int nargs, SLuaLimits& limits, int nresults, bool shared)
{
    // A limited call inside another (a mod that loads a mod, an event a mod
    // fires) spends what the outer call has left: nesting buys no fresh
    // budget, and a nested stop stops the outer call too.
    SRun* outer = t_pRun;
    // What the outer call passed its limit by is settled first.
    if (outer && outer->owed)
        Collect(L, outer, true);
    const int base = lua_gettop(L) - nargs - 1;
    void* ud = nullptr;
    SLuaMemory* memory = lua_getallocf(L, &ud) == LuaCappedAlloc ? static_cast<SLuaMemory*>(ud) : nullptr;
    // The call's collections free garbage older than the call too, which
    // would count as room it made: when the state may hold much of it, it
    // goes first (not charged to the call).
    if (memory && !outer)
    {
        if (memory->used < memory->settled)
            memory->settled = memory->used;
        if (memory->used - memory->settled > limits.memory / 4)
        {
            // Lua's buffer of concatenation shrinks by half a collection:
            // while one frees much, so may the next.
            for (int i = 0; i < 8; ++i)
            {
                const size_t before = memory->used;
                s_uCollections.fetch_add(1, std::memory_order_relaxed);
                if (lua_cpcall(L, CollectC, nullptr) != 0)
                    lua_pop(L, 1);
                if (memory->used + limits.memory / 16 >= before)
                    break;
            }
            memory->settled = memory->used;
        }
    }
    uint64_t budget = limits.instructions;
    if (outer && (outer->stopped || outer->left < budget))
        budget = outer->stopped ? 0 : outer->left;
    const size_t oldLimit = memory ? memory->limit : 0;
    const size_t usedBefore = memory ? memory->used : 0;
    if (memory)
    {
        const size_t ceiling = outer ? memory->limit : memory->cap;
        const size_t room = ceiling > memory->used ? ceiling - memory->used : 0;
        memory->limit = memory->used + (limits.memory < room ? limits.memory : room);
    }
    lua_Hook oldHook = lua_gethook(L);
    const int oldMask = lua_gethookmask(L);
    const int oldCount = lua_gethookcount(L);
    SRun run{L, budget, budget == 0, outer && outer->stopped ? outer->reason : ELuaLimited::Budget, 0};
    if (memory)
    {
        const size_t room = memory->limit - memory->used;
        run.memory = memory;
        run.slack = room / 8;
        run.collectAt = memory->limit - room / 4;
    }
    t_pRun = &run;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, run.stopped ? 1 : kHookStep);

    const int status = lua_pcall(L, nargs, nresults, 0);
    // Passed its limit after its last safe point: the collection decides.
    if (run.owed)
        Collect(L, &run, true);
    else if (shared && memory && memory->used > usedBefore && memory->used - usedBefore >= limits.memory / 16)
        Collect(L, &run, true);

    lua_sethook(L, oldHook, oldMask, oldCount);
    t_pRun = outer;
    // Made by the call's last bound functions, after its last look.
    run.charged += run.held;
    const uint64_t spent = run.stopped ? budget : budget - run.left;
    limits.instructions = run.stopped || spent >= limits.instructions ? 0 : limits.instructions - spent;
    if (memory)
    {
        memory->limit = oldLimit;
        const size_t grown = (memory->used > usedBefore ? memory->used - usedBefore : 0) + run.charged;
        limits.memory = grown < limits.memory ? limits.memory - grown : 0;
    }
    if (outer)
    {
        // What the program keeps for the nested call is the outer call's too.
        outer->charged += run.charged;
        if (memory)
            memory->limit = oldLimit > run.charged ? oldLimit - run.charged : 0;
        if (run.stopped)
            Stop(outer, run.reason);
        else
            Spend(outer, spent);
    }
    if (!run.stopped)
        return status == 0 ? ELuaLimited::Ok : ELuaLimited::Error;
    // Its results, or its error.
    lua_settop(L, base);
    lua_pushstring(L, run.reason == ELuaLimited::Budget ? "instruction budget used up" : "memory allowance used up");
    return run.reason;
}
} // namespace

ELuaLimited LuaCallLimited(lua_State* L, int nargs, SLuaLimits& limits, int nresults)
{
    return CallLimited(L, nargs, limits, nresults, true);
}

int LuaCallHeld(lua_State* L, int nargs, int nresults)
{
    if (!t_pRun && !s_bAlgoDeMods.load(std::memory_order_relaxed))
        return lua_pcall(L, nargs, nresults, 0);
    lua_checkstack(L, 4);
    if (!t_pRun && !IsModFunction(L, lua_gettop(L) - nargs))
        return lua_pcall(L, nargs, nresults, 0);
    // Within a limited call (a mod fired an event itself) the handler spends
    // what that call has left.
    SLuaLimits limits;
    const ELuaLimited result = CallLimited(L, nargs, limits, nresults, false);
    if (result == ELuaLimited::Ok)
        return 0;
    if (result != ELuaLimited::Error)
    {
        lua_pushfstring(L, "A mod's function was stopped: %s", lua_tostring(L, -1));
        lua_remove(L, -2);
    }
    return LUA_ERRRUN;
}

bool LuaInLimitedRun() { return t_pRun != nullptr; }

uint64_t LuaLimitedCollections() { return s_uCollections.load(std::memory_order_relaxed); }

void LuaRefuseForMods(lua_State* L, const char* function)
{
    if (t_pRun)
        luaL_error(L, "%s is refused to mods", function);
}

void LuaChargeMemory(lua_State* L, size_t bytes)
{
    SRun* run = t_pRun;
    if (!run || bytes == 0)
        return;
    void* ud = nullptr;
    SLuaMemory* memory = lua_getallocf(L, &ud) == LuaCappedAlloc ? static_cast<SLuaMemory*>(ud) : nullptr;
    const auto fits = [&] { return memory->limit >= memory->used && memory->limit - memory->used >= bytes; };
    if (memory && !run->stopped && !fits())
        Collect(L, run);
    if (!memory || run->stopped || !fits())
    {
        if (memory)
            Stop(run, ELuaLimited::Memory);
        luaL_error(L, "memory allowance used up");
        return;
    }
    memory->limit -= bytes;
    run->charged += bytes;
    LuaChargeWork(L, bytes / kBytesPerStep);
}

void LuaNoteHeldMemory(size_t bytes)
{
    if (SRun* run = t_pRun)
        run->held += bytes;
}

void LuaChargeWork(lua_State* L, uint64_t steps)
{
    if (t_pRun && !Spend(t_pRun, steps))
        luaL_error(L, "instruction budget used up");
}

namespace {
// Pushes a new table whose keys are weak.
void PushWeakKeyed(lua_State* L)
{
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
}

int AbsoluteIndex(lua_State* L, int index) { return index > 0 ? index : lua_gettop(L) + index + 1; }
} // namespace

// The copier's views and metatables are made anew for each value: a mod can
// rawset into a view it holds, and no other mod's view may carry that.
void LuaPushReadOnlyView(lua_State* L, int index)
{
    index = AbsoluteIndex(L, index);
    if (!lua_istable(L, index))
    {
        lua_pushvalue(L, index);
        return;
    }
    PushWeakKeyed(L);
    PushView(L, index, lua_gettop(L));
    lua_remove(L, -2);
}

void LuaPushModMetatable(lua_State* L, int index)
{
    index = AbsoluteIndex(L, index);
    lua_newtable(L);
    const int mirror = lua_gettop(L);
    PushWeakKeyed(L);
    const int views = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, index) != 0)
    {
        if (lua_istable(L, -1))
        {
            PushView(L, lua_gettop(L), views);
            lua_remove(L, -2);
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, mirror);
    }
    lua_pop(L, 1);
    lua_pushboolean(L, 0);
    lua_setfield(L, mirror, "__metatable");
    lua_pushlightuserdata(L, const_cast<char*>(&s_cMirroredKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        PushWeakKeyed(L);
        lua_pushlightuserdata(L, const_cast<char*>(&s_cMirroredKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(L, mirror);
    lua_pushvalue(L, index);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void LuaPushUnmirrored(lua_State* L, int index)
{
    index = AbsoluteIndex(L, index);
    lua_pushlightuserdata(L, const_cast<char*>(&s_cMirroredKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, index);
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (!lua_isnil(L, -1))
            return;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, index);
}
