#pragma once
// What the footballer's wrapper files share: the object check and the class
// names of the wrapper source "QvnWrapJugador".
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"

class CQvnJugador;

namespace qvjugador {
inline constexpr char kSource[] = "QvnWrapJugador";
inline constexpr char kClass[] = "Jugador";

// The footballer a member works on, or the null-object error under the
// member's label.
CQvnJugador* Self(CLuaParams& p, const char* member);

// An optional argument: its default only when the call has no value there
// (an explicit nil converts like any value).
bool OptionalBool(CLuaParams& p, bool def);
int32_t OptionalInt(CLuaParams& p, int32_t def);

// The rows of the footballer's members, in registration order; the second
// half follows the first.
void AddFirstHalf(CLuaClassTables& tables);
void AddSecondHalf(CLuaClassTables& tables);
} // namespace qvjugador
