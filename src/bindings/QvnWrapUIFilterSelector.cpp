// The filter selector as a Lua class: a row of text labels used as filter
// tabs, of which a set number may be selected; the script hears of a
// selection through OnChangeValue and of hovering through the named events
// "mouse_over_filter" and "mouse_exit_filter".
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/widgets/inputs/QvnUIFilterSelector.h"
#include "ui/controls/QvEUILabel.h"

namespace qvnwrapuifilterselector {
namespace {
using FS = CQvnUIFilterSelector;
constexpr auto SelectorSelf = QvnWidgetSelf<FS, "UIFilterSelector">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod Row = QvnWidgetRow<FS, "UIFilterSelector", "QvnWrapUIFilterSelector", Name, Body>;

// Indices are read unsigned: -1 arrives as the all-ones value, an index of no label.
int32_t IndexArg(CLuaParams& p) { return static_cast<int32_t>(static_cast<uint32_t>(CLuaParam(p))); }

int New(lua_State* L)
{
    CLuaParams p(L);
    FS* selector = nullptr;
    if (!p.HasMore())
        selector = new FS;
    else
    {
        const bool mark = QvnOptionalFlag(p, false);
        const bool background = QvnOptionalFlag(p, false);
        const bool mirrored = QvnOptionalFlag(p, false);
        selector = new FS(mark, background, mirrored);
    }
    QvnPushElement(p, selector, "UIFilterSelector");
    return p.m_iPushed;
}

int AddLabel(CLuaParams& p, FS* s)
{
    CQvEUILabel* label = s->AddLabel(QvnTextArg(p));
    QvnPushElement(p, label, "UILabel");
    return p.m_iPushed;
}

// Out of range: nil.
int GetLabel(CLuaParams& p, FS* s)
{
    const int32_t index = IndexArg(p);
    QvnPushElement(p, s->GetLabel(index), "UILabel");
    return p.m_iPushed;
}

int GetNumLabels(CLuaParams& p, FS* s)
{
    p.PushInteger(s->GetNumLabels());
    return p.m_iPushed;
}

int SetBackgroundWidth(CLuaParams& p, FS* s)
{
    s->SetBackgroundWidth(CLuaParam(p));
    return 0;
}

int SetTextLabel(CLuaParams& p, FS* s)
{
    const char* text = QvnTextArg(p);
    s->SetTextLabel(text, IndexArg(p));
    return 0;
}

int GetTextLabel(CLuaParams& p, FS* s)
{
    const int32_t index = IndexArg(p);
    p.PushString(s->GetTextLabel(index));
    return p.m_iPushed;
}

int SetPositionX(CLuaParams& p, FS* s)
{
    const int32_t index = IndexArg(p);
    const float x = CLuaParam(p);
    s->SetPositionX(index, x);
    return 0;
}

// A label newly selected runs the selector's OnChangeValue.
int SetLabelAsSelected(CLuaParams& p, FS* s)
{
    s->SetLabelAsSelected(IndexArg(p));
    return 0;
}

int SetLabelEnabled(CLuaParams& p, FS* s)
{
    const int32_t index = IndexArg(p);
    const bool enabled = CLuaParam(p);
    s->SetLabelEnabled(index, enabled);
    return 0;
}

int SetSepSpace(CLuaParams& p, FS* s)
{
    s->SetSepSpace(CLuaParam(p));
    return 0;
}

int SetSetPath(CLuaParams& p, FS* s)
{
    s->SetSeparatorImage(QvnTextArg(p));
    return 0;
}

int SetMaxSelected(CLuaParams& p, FS* s)
{
    s->SetMaxSelected(IndexArg(p));
    return 0;
}

int SetFont(CLuaParams& p, FS* s)
{
    s->SetFont(QvnTextArg(p));
    return 0;
}

int GetSelected(CLuaParams& p, FS* s)
{
    p.PushInteger(s->GetSelected());
    return p.m_iPushed;
}

int GetSelectedLabel(CLuaParams& p, FS* s)
{
    QvnPushElement(p, s->GetSelectedLabel(), "UILabel");
    return p.m_iPushed;
}

int GetLastOver(CLuaParams& p, FS* s)
{
    p.PushInteger(s->GetLastOver());
    return p.m_iPushed;
}

int IsSelected(CLuaParams& p, FS* s)
{
    const int32_t index = IndexArg(p);
    p.PushBool(s->IsSelected(index));
    return p.m_iPushed;
}

int SelectMouseOnMe(CLuaParams&, FS* s)
{
    s->SelectMouseOnMe();
    return 0;
}

int PassMouseOnMe(CLuaParams&, FS* s)
{
    s->PassMouseOnMe();
    return 0;
}

bool Locked(const FS& s) { return s.IsLocked(); }
void SetLocked(FS& s, bool locked) { s.SetLocked(locked); }

CLuaClassTables s_tUIFilterSelector;
[[maybe_unused]] const int s_iUIFilterSelector =
    s_tUIFilterSelector.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New, "([bSelector], [bBackground], [bMirrorYBackground = false])")
        .Method(Row<"AddLabel", AddLabel>, "(labelText)")
        .Method(Row<"GetLabel", GetLabel>, "(index)")
        .Method(Row<"GetNumLabels", GetNumLabels>)
        .Method(Row<"SetBackgroundWidth", SetBackgroundWidth>, "(width)")
        .Method(Row<"SetTextLabel", SetTextLabel>, "(text, index)")
        .Method(Row<"GetTextLabel", GetTextLabel>, "(index)")
        .Method(Row<"SetPositionX", SetPositionX>, "(index, posX)")
        .Method(Row<"SetLabelAsSelected", SetLabelAsSelected>, "(index)")
        .Method(Row<"SetLabelEnabled", SetLabelEnabled>, "(index, enabled)")
        .Method(Row<"SetSepSpace", SetSepSpace>, "(fSepSpace)")
        .Method(Row<"SetSetPath", SetSetPath>, "(iconPath)")
        .Method(Row<"SetMaxSelected", SetMaxSelected>, "(maxSelected)")
        .Method(Row<"SetFont", SetFont>, "(font)")
        .Method(Row<"GetSelected", GetSelected>)
        .Method(Row<"GetSelectedLabel", GetSelectedLabel>)
        .Method(Row<"GetLastOver", GetLastOver>)
        .Method(Row<"IsSelected", IsSelected>, "(index)")
        .Method(Row<"SelectMouseOnMe", SelectMouseOnMe>)
        .Method(Row<"PassMouseOnMe", PassMouseOnMe>)
        .Property(LuaReadWrite<SelectorSelf, "locked", LuaBool, Locked, SetLocked>)
        .End();
} // namespace
} // namespace qvnwrapuifilterselector

void QvnRegisterUIFilterSelector()
{
    qvnwrapuifilterselector::s_tUIFilterSelector.RegisterPropertyClass("UIFilterSelector", "UIElement");
}
