// The screen's Lua fields and the copies of game records handed to the scripts.
#include <functional>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnTournament.h"
#include "screens/QvnLuaPushCopy.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

namespace {

// UI.Screen(name)[key] = the value the call pushes; a Lua error is reported by the host and sets nothing.
void SetScreenField(const CQvEString& screen, const char* key, const std::function<void(CLuaParams&)>& push)
{
    if (!g_pLuaVM || !g_pLuaVM->GetState() || !key)
        return;
    CLuaParams call = LuaGetGlobal("UI");
    if (!call.m_pL)
        return;
    if (!lua_istable(call.m_pL, -1))
    {
        lua_pop(call.m_pL, 1);
        return;
    }
    call.GetField("Screen", false);
    call.PushString(screen);
    CQvnScriptCall run(call);
    if (!run.Run() || !run.HasResult())
        return;
    lua_State* L = run.State();
    if (!lua_istable(L, -1))
        return;
    lua_checkstack(L, 4);
    CLuaParams value(L, lua_gettop(L), 1, true, 0);
    push(value);
    if (value.m_iPushed != 1)
        return;
    LuaSafeSetField(L, -2, key);
}

} // namespace

void LuaPushCopy(CLuaParams& params, const CQvnEquipoLiga* row, const char* typeName)
{
    params.PushCopy(row, typeName);
}

void LuaPushCopy(CLuaParams& params, const CQvnDrawDescriptor* draw, const char* typeName)
{
    params.PushCopy(draw, typeName);
}

void CQvnUIScreen::SetLuaField(const char* key, void* object, const char* typeName)
{
    SetScreenField(m_Name, key, [object, typeName](CLuaParams& p) { LuaPushObject(p, object, typeName); });
}

void CQvnUIScreen::SetLuaField(const char* key, const CQvEUIElement* element)
{
    SetLuaField(key, element, "UIElement");
}

void CQvnUIScreen::SetLuaField(const char* key, const CQvEUIElement* element, const char* luaType)
{
    SetScreenField(m_Name, key, [element, luaType](CLuaParams& p) { QvnPushTablaElement(p, element, luaType); });
}

void CQvnUIScreen::SetLuaField(const char* key, bool value)
{
    SetScreenField(m_Name, key, [value](CLuaParams& p) { p.PushBool(value); });
}

void CQvnUIScreen::SetLuaField(const char* key, uint8_t value)
{
    SetScreenField(m_Name, key, [value](CLuaParams& p) { p.PushInteger(value); });
}

void CQvnUIScreen::SetLuaField(const char* key, const CQvnDrawDescriptor* draw)
{
    SetScreenField(m_Name, key, [draw](CLuaParams& p) { LuaPushCopy(p, draw); });
}
