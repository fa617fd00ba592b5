// The editable label as a Lua class, and its variant for a player's name:
// a label that turns into a text input in the screen's name-editing mode;
// the script hears of a confirmed edit through OnChangeValue.
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "ui/controls/QvEUIInputText.h"

class CQvnJugador;

namespace qvnwrapuieditlabel {
namespace {
using EL = CQvnUIEditLabel;
using E = CQvEUIElement;
constexpr auto LabelSelf = QvnWidgetSelf<EL, "UIEditLabel">;

// (caption = '', index = 0, forceUpperCase = false, maxChars = 15, width = 110).
int New(lua_State* L)
{
    CLuaParams p(L);
    const char* caption = QvnTextArg(p, "");
    const int32_t index = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 0;
    const bool upperCase = QvnOptionalFlag(p, false);
    const int32_t maxChars = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 15;
    const float width = p.GetOptionalFloat(110.0f);
    auto* label = new EL(caption);
    label->m_iTabOrder = index;
    label->Init(upperCase, maxChars, width);
    QvnPushElement(p, label, "UIEditLabel");
    return p.m_iPushed;
}

int64_t Index(const EL& l) { return l.m_iTabOrder; }
const E* Input(const EL& l) { return l.GetInput(); }
void PushInput(CLuaParams& p, const E* input) { QvnPushElement(p, input, "UIInputText"); }

// The origin is an element (nil: none).
int SetOrigin(CLuaParams& p, EL* l)
{
    l->SetOrigin(QvnOptionalElement(p));
    return 0;
}

int NewPlayerName(lua_State* L)
{
    CLuaParams p(L);
    auto* player = LuaCheckObject<CQvnJugador>(p, "Jugador", kQvnWidgetSource, "QvnWrapUIEditPlayerName::New");
    const int32_t index = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 0;
    QvnPushElement(p, new CQvnUIEditPlayerName(player, index), "UIEditPlayerName");
    return p.m_iPushed;
}

CLuaClassTables s_tUIEditLabel;
[[maybe_unused]] const int s_iUIEditLabel =
    s_tUIEditLabel.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New, "(caption='', index=0, forceUpperCase=false, maxChars=15, width=110)")
        .Property(LuaReadOnly<LabelSelf, "CQvnUIEditLabel", "index", LuaInteger, Index>)
        .Property(LuaSourceReadOnly<LabelSelf, "QvnWrapUIEditLabel", "input", LuaPushed<"UIInputText", PushInput>,
                                    Input, "QvnWrapUIControlsQvn">)
        .Method(QvnWidgetRow<EL, "UIEditLabel", "QvnWrapUIEditLabel", "SetOrigin", SetOrigin>, "(origin)")
        .End();

CLuaClassTables s_tUIEditPlayerName;
// The help text stands so, without its closing parenthesis.
[[maybe_unused]] const int s_iUIEditPlayerName =
    s_tUIEditPlayerName.Gc(LuaGcDeleteElement).ClassFunction("New", NewPlayerName, "(player, index=0").End();
} // namespace
} // namespace qvnwrapuieditlabel

void QvnRegisterUIEditLabel() { qvnwrapuieditlabel::s_tUIEditLabel.RegisterPropertyClass("UIEditLabel", "UIElement"); }

void QvnRegisterUIEditPlayerName()
{
    qvnwrapuieditlabel::s_tUIEditPlayerName.RegisterPropertyClass("UIEditPlayerName", "UIEditLabel");
}
