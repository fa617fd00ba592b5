// The interface's libraries: UI, UI.Qvn (the game's interface helpers) and
// QvnImageAtlas. Their functions join the groups below in their order.
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"

namespace {
CLuaClassTables s_tUI;
[[maybe_unused]] const int s_iUI = s_tUI.End();

CLuaClassTables s_tUIQvn;
[[maybe_unused]] const int s_iUIQvn = s_tUIQvn.End();

CLuaClassTables s_tQvnImageAtlas;
[[maybe_unused]] const int s_iQvnImageAtlas = s_tQvnImageAtlas.End();
} // namespace

void QvnRegisterUI() { LuaRegisterLibrary(CQvEString("UI"), s_tUI.ClassFunctions(), s_tUI.Help()); }

void QvnRegisterUIQvn() { LuaRegisterLibrary(CQvEString("UI.Qvn"), s_tUIQvn.ClassFunctions(), s_tUIQvn.Help()); }

void QvnRegisterQvnImageAtlas()
{
    LuaRegisterLibrary(CQvEString("QvnImageAtlas"), s_tQvnImageAtlas.ClassFunctions(), s_tQvnImageAtlas.Help());
}
