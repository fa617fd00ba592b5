#pragma once
// Events the program sends to the scripts' classes: obj:CallEvent(name, ...)
// on a program object pushed under its script class.
#include "Lua/Lua/LuaParams.h"

// Opens the call: the class's CallEvent (its own or a base class's), the
// object as self and the event's name, counted in `call`; the caller pushes
// any further arguments and runs call.Call(), one protected call. False, with
// nothing opened, when there is no host or object, or when the class has no
// CallEvent or an empty one: an event nobody handles costs no call.
bool QvnBeginClassEvent(void* object, const char* className, const char* name, CLuaParams& call);
