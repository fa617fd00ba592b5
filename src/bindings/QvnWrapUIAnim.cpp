// The animation library Anim: a table without functions of its own, under
// which the scripts keep their animation helpers.
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"

namespace {
CLuaClassTables s_tAnim;
[[maybe_unused]] const int s_iAnim = s_tAnim.End();
} // namespace

void QvnRegisterAnim() { LuaRegisterLibrary(CQvEString("Anim"), s_tAnim.ClassFunctions(), s_tAnim.Help()); }
