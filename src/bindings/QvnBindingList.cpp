// Installs the ordered list of groups with the registration pass: one list,
// so the order never rests on the order in which files are initialised.
#include "bindings/QvnBindingList.h"

#include "Lua/Lua/LuaRegister.h"

namespace {
#define QVN_BINDING_ROW(fn, base) CLuaRegistration{fn, base},
constexpr CLuaRegistration kGroups[] = {QVN_BINDING_GROUPS(QVN_BINDING_ROW)};
#undef QVN_BINDING_ROW

[[maybe_unused]] const int s_iInstalled =
    (LuaSetRegistrationList(kGroups, static_cast<unsigned>(sizeof kGroups / sizeof kGroups[0])), 1);
} // namespace
