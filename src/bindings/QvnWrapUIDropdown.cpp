// The dropdown list as a Lua class: the options, the selected index (the
// script hears of the user's choice through OnChangeValue), the list's
// folding and its content.
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"

namespace qvnwrapuidropdown {
namespace {
using DD = CQvnUIDropdown;
using E = CQvEUIElement;
constexpr auto DropdownSelf = QvnWidgetSelf<DD, "UIDropdown">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod Row = QvnWidgetRow<DD, "UIDropdown", "QvnWrapUIDropdown", Name, Body>;

int New(lua_State* L)
{
    CLuaParams p(L);
    const float width = CLuaParam(p);
    const float listWidth = CLuaParam(p);
    const float listHeight = CLuaParam(p);
    QvnPushElement(p, new DD(width, listWidth, listHeight), "UIDropdown");
    return p.m_iPushed;
}

int AddOption(CLuaParams& p, DD* d)
{
    d->AddOption(QvnTextArg(p));
    return 0;
}

int Options(CLuaParams& p, DD* d) { return QvnPushTexts(p, d->GetOptions()); }

int64_t Selected(const DD& d) { return d.GetSelected(); }
// The index is kept as given; the caption shows the nearest option. Runs the handler.
void SetSelectedValue(DD& d, uint32_t index) { d.SetSelected(static_cast<int32_t>(index), true); }

int SetSelected(CLuaParams& p, DD* d)
{
    const uint32_t index = CLuaParam(p);
    const bool callback = QvnOptionalFlag(p, true);
    d->SetSelected(static_cast<int32_t>(index), callback);
    return 0;
}

int ToggleExpand(CLuaParams&, DD* d)
{
    d->ToggleExpand();
    return 0;
}

bool Expanded(const DD& d) { return d.IsExpanded(); }
void SetExpanded(DD& d, bool on)
{
    if (on != d.IsExpanded())
        d.ToggleExpand();
}

const E* Content(const DD& d) { return d.GetContent(); }
void PushContent(CLuaParams& p, const E* content) { QvnPushElement(p, content); }

CLuaClassTables s_tUIDropdown;
[[maybe_unused]] const int s_iUIDropdown =
    s_tUIDropdown.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New, "(fWidth, fListW, fListH)")
        .Method(Row<"AddOption", AddOption>, "(option)")
        .Property(LuaSourceReadOnly<DropdownSelf, "QvnWrapUIDropdown", "options", LuaBody<"table">, Options,
                                    "QvnWrapUIControlsQvn">)
        .Property(LuaReadWrite<DropdownSelf, "selected", LuaUnsigned, Selected, SetSelectedValue>)
        .Method(Row<"SetSelected", SetSelected>, "(index, callback=true)")
        .Method(Row<"ToggleExpand", ToggleExpand>)
        .Property(LuaSourceReadWrite<DropdownSelf, "QvnWrapUIDropdown", "expanded", LuaBool, Expanded, SetExpanded>)
        .GetterOnly(LuaSourceGetterOnly<DropdownSelf, "QvnWrapUIDropdown", "content",
                                        LuaPushed<"UIElement", PushContent>, Content>)
        .End();
} // namespace
} // namespace qvnwrapuidropdown

void QvnRegisterUIDropdown() { qvnwrapuidropdown::s_tUIDropdown.RegisterPropertyClass("UIDropdown", "UIElement"); }
