#pragma once
// Sandboxes for scripts the game did not ship (mods). Each sandbox is an
// environment of its own, made only of values the host captured before any
// script ran; a mod reads the granted classes through read-only views and
// writes only into its own environment. Mod code runs under an instruction
// budget and a memory allowance of the host's capped allocator.
#include <cstddef>
#include <cstdint>

#include "Lua/Lua/LuaPool.h"

struct lua_State;

// What the host's state holds and how far it may grow. The allocator refuses
// to grow past `limit` (a refused allocation is a Lua memory error); `limit`
// is the state's cap except while a limited call runs, which may pass it a
// little until its next safe point, where a full collection decides.
struct SLuaMemory
{
    size_t used = 0;
    size_t cap = 0;
    size_t limit = 0;
    bool refused = false;
    // What the limited calls' last collection left, or less as seen since:
    // a use far above it may be garbage no call made.
    size_t settled = 0;
    // Where the state's blocks live.
    CLuaPool pool;
};

// The allocator of the host's state; `ud` is its SLuaMemory.
void* LuaCappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize);

// The whole state's cap, and what one mod may add to it while it runs.
inline constexpr size_t kLuaStateMemoryCap = size_t(1) << 30;
inline constexpr size_t kLuaModMemoryAllowance = size_t(64) << 20;
// Lua instructions one mod may run while it loads.
inline constexpr uint64_t kLuaModInstructionBudget = 50'000'000;

// Keeps the library functions sandboxes are made of. Called once on a fresh
// state, after the standard libraries and the host functions are opened and
// before any script runs.
void LuaSandboxCapture(lua_State* L);

// Grants mods read access to the global `name` (a registered class, library
// or enumeration), as it stands now. An enumeration's names also become
// numbers of each sandbox's own, as the game's scripts have them.
void LuaSandboxGrant(lua_State* L, const char* name, bool enumeration = false);

// The standard `require` as captured, so the host's own requires never go
// through a global that a script replaced. Pushes nil when none was captured.
void LuaPushCapturedRequire(lua_State* L);

// Pushes a new sandbox environment; false (nothing pushed, error reported)
// when it could not be made.
bool LuaSandboxNew(lua_State* L);

enum class ELuaLimited
{
    Ok,
    Error,  // the script raised an error; its message is on the stack
    Budget, // the instruction budget ran out
    Memory  // the memory allowance ran out
};

struct SLuaLimits
{
    uint64_t instructions = kLuaModInstructionBudget;
    size_t memory = kLuaModMemoryAllowance;
};

// Calls the function below `nargs` arguments like lua_pcall(L, nargs, 0, 0),
// with the limits in force for everything it runs, and takes what the call
// used (instructions, and memory it still holds) off the limits, so several
// calls can share them. On failure one message is left on the stack. Once a
// limit is reached every further instruction of the call fails, so a script
// cannot catch the stop and go on.
// `nresults` are left on success, as lua_pcall leaves them.
// The allowance is what the call may keep: before it is refused for memory,
// and once its use nears the limit, the state is collected (the collector's
// work charged to the budget), so its garbage never counts against it.
ELuaLimited LuaCallLimited(lua_State* L, int nargs, SLuaLimits& limits, int nresults = 0);

// How many collections limited calls have made so far.
uint64_t LuaLimitedCollections();

// Every call the game makes into a Lua function it holds (a handler, a
// tooltip function, an animation's call, a prepared call) goes through here,
// as lua_pcall(L, nargs, nresults, 0) and with its status. A mod's function
// (made in a sandbox, or handed to the game while a mod ran) runs under
// fresh mod limits, or under what is left of the limited call running now;
// a stopped call is an error whose message says why. The game's own
// functions run as ever.
int LuaCallHeld(lua_State* L, int nargs, int nresults);

// The game's own actions on the user's files and programs (a save, a
// profile's removal, a stored achievement, a button's program handler): a
// mod's code, and the game's code that a mod calls, are refused them. While
// a limited call runs this raises one error naming `function`; otherwise it
// does nothing.
void LuaRefuseForMods(lua_State* L, const char* function);

// Marks the function at index as a mod's when a limited call runs now: the
// game keeps it to call later (a mod may hand over a function it did not
// make, as a wrapped coroutine).
void LuaNoteHandedFunction(lua_State* L, int index);

// True while a limited call runs on this thread: what runs then runs for a
// mod, whoever wrote the function.
bool LuaInLimitedRun();

// Takes `bytes` that the program keeps for the running limited call (a line
// it printed) off the call's memory allowance, for good; when they do not
// fit the call is stopped and this raises the stop. Does nothing outside
// limits.
void LuaChargeMemory(lua_State* L, size_t bytes);

// The program made `bytes` of its own memory for the running limited call
// that outlive it (an interface element a bound function made): taken off
// the call's allowance at its next look at the budget, for good. Raises
// nothing, so it may be told from anywhere; does nothing outside limits.
void LuaNoteHeldMemory(size_t bytes);

// Charges `steps` of work done in C (as many instructions) to the running
// limited call; when its budget runs out the call is stopped and this
// raises the stop. Does nothing outside limits.
void LuaChargeWork(lua_State* L, uint64_t steps);

// What the copier between Lua and saved data hands a mod in place of the
// game's own tables. Each may raise a memory error.
// A read-only view of the table at index (the value itself when not a table).
void LuaPushReadOnlyView(lua_State* L, int index);
// A metatable for a mod's copy of a game object whose metatable is at index:
// its functions are the class's, its tables read-only views, and it cannot be
// read or replaced by the mod.
void LuaPushModMetatable(lua_State* L, int index);
// The game metatable a mod's metatable stands for, or the value at index
// itself when it stands for none.
void LuaPushUnmirrored(lua_State* L, int index);
