#pragma once
// Helpers shared by the host's sources; not for the bindings.
#include <lua.hpp>

// Whether the stack has room for n more values. Lua keeps LUA_MINSTACK
// slots for every C function it calls and for the top level (stack indices
// up to that many are always there): within them nothing need be asked, and
// every call into the scripts starts well within them.
inline bool LuaRoom(lua_State* L, int n) { return lua_gettop(L) + n <= LUA_MINSTACK || lua_checkstack(L, n); }

// Pushes t[name] of the table at index without letting an error of a
// metamethod escape: a failure is reported and nil is pushed.
void LuaSafeGetField(lua_State* L, int index, const char* name);

// Pushes the method `name` of the value at index, the value that
// value[name] gives, with no protected call of its own: a chain of __index
// tables is walked with raw reads. When the lookup would run a metamethod
// function, a stand-in is pushed that looks the method up and calls it
// inside the call's own protected call, where an error of the lookup is
// reported like any error of the call.
void LuaPushMethod(lua_State* L, int index, const char* name);
// The same, for a caller that has made room for kMethodLookupStack values
// itself (every call into the scripts looks its method up).
constexpr int kMethodLookupStack = 6;
// Room for the arguments that an opening of a method call makes with the
// lookup's, so that a few arguments are pushed with no check of their own.
constexpr int kMethodArgsRoom = 4;
void LuaPushMethodInRoom(lua_State* L, int index, const char* name);
// Opens a method call on the registry's value ref: pushes value[name] as
// LuaPushMethod finds it, then the value itself as self (nil and nil when
// the reference holds nothing). Needs room for 2 + kMethodLookupStack
// values.
void LuaPushMethodAndSelf(lua_State* L, int ref, const char* name);

// True when the value at index is a Lua function that returns nothing at
// once (an empty body): a call of it with any arguments does nothing.
// Known once per function; C functions are never empty.
bool LuaIsEmptyFunction(lua_State* L, int index);
// True when every one of the methods, looked up on the registry's value ref
// as a call would find them (its own field, then its class's), is an empty
// function: calls of them in turn would do nothing, so none need be made.
// False for any other shape, which each call then looks up itself. The
// stack is left as it was.
bool LuaMethodsAllEmpty(lua_State* L, int ref, const char* const* names, int count);

// Pushes the text as a Lua string; names the program uses often (method
// names, statistics keys) are kept, so pushing them again is cheap.
void LuaPushName(lua_State* L, const char* name);
// Whether the text lies in the program's read-only data (a name written in
// its code): its address alone then tells it.
bool LuaIsTextOfTheCode(const char* text);
// Drops the kept names: called when the host's state is made or closed.
void LuaForgetNames();
// Marks the host's new state, so that its coroutines are known as its own.
void LuaMarkHostState(lua_State* L);

// Pushes the C function as one closure kept per state: a closure made for
// every call is garbage for the collector, and the program's calls into
// the scripts run by the million.
void LuaPushKeptFunction(lua_State* L, lua_CFunction fn);

// True while no Lua function runs on L (the program itself drives it).
bool LuaAtTopLevel(lua_State* L);

// Results of calls made by the program from the top level stay on the stack
// until read; an opening of a new call drops those nobody read.
void LuaBeginOpening(lua_State* L);
void LuaNoteResults(lua_State* L, int firstResult);
void LuaNoteRead(lua_State* L);

// The host's error report for L, or a trace line when no host exists.
void LuaReportError(lua_State* L);

// Calls pfn(L) in protected mode; false (reported) when it raised an error.
bool LuaProtected(lua_State* L, void (*pfn)(lua_State*, void*), void* data);

// The userdata of a wrapped value at index (a table's `_self` or a bare
// userdata) when it is one of ours, else null. Pushes nothing.
struct SLuaUserData;
SLuaUserData* LuaToWrapped(lua_State* L, int index);
