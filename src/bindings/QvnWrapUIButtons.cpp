// The game's buttons as Lua classes: the composite button made of its
// children, the round button in the looks of EStyle, the box button with the
// icons of EIcon, the box filter (a row or column of box buttons, one
// selected) and the shine laid over another element.
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/controls/QvEUIIcon.h"

namespace qvnwrapuibuttons {
namespace {
using E = CQvEUIElement;

// An element that may hang below the widget: one that holds the widget would
// make a circle of the tree, and reads as none.
E* ChildArg(CLuaParams& p, const E* widget)
{
    E* element = QvnOptionalElement(p);
    return element && element->IsInHierarchy(widget) ? nullptr : element;
}

// --- UICompositeButton ------------------------------------------------------------------

using CB = CQvnUICompositeButton;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod CompositeRow = QvnWidgetRow<CB, "UICompositeButton", "QvnWrapUICompositeButton", Name, Body>;

int Init(CLuaParams&, CB* b)
{
    b->Init();
    return 0;
}

int Clear(CLuaParams&, CB* b)
{
    b->Clear();
    return 0;
}

int ResetImages(CLuaParams&, CB* b)
{
    b->ResetImages();
    return 0;
}

// --- UIRoundButton ----------------------------------------------------------------------

using RB = CQvnUIRoundButton;
constexpr auto RoundSelf = QvnWidgetSelf<RB, "UIRoundButton">;

// (style = E_NORMAL, caption = '', scale = 1.0); a style outside EStyle is the normal look.
struct SRoundLook
{
    int32_t iStyle;
    const char* szCaption;
    float fScale;
};

SRoundLook RoundLook(CLuaParams& p)
{
    SRoundLook look{};
    look.iStyle = static_cast<int32_t>(p.GetOptionalUInt(RB::E_NORMAL));
    look.szCaption = QvnTextArg(p, "");
    look.fScale = p.GetOptionalFloat(1.0f);
    return look;
}

int NewRound(lua_State* L)
{
    CLuaParams p(L);
    const SRoundLook look = RoundLook(p);
    QvnPushElement(p, new RB(look.iStyle, look.szCaption, look.fScale), "UIRoundButton");
    return p.m_iPushed;
}

int SetRound(CLuaParams& p, RB* b)
{
    const SRoundLook look = RoundLook(p);
    b->Set(look.iStyle, look.szCaption, look.fScale);
    return 0;
}

const CQvEUIIcon* CaptionLabel(const RB& b) { return b.GetCaptionLabel(); }
void PushIcon(CLuaParams& p, const CQvEUIIcon* icon) { QvnPushElement(p, icon, "UIIcon"); }

// --- UIBoxButton ------------------------------------------------------------------------

using BB = CQvnUIBoxButton;
constexpr auto BoxSelf = QvnWidgetSelf<BB, "UIBoxButton">;
constexpr char kBoxHelp[] = "(caption = '', selected = false, filter = false, icon = E_NONE, iconElement = nil)";

// (caption = '', selected = false, filter = false, icon = E_NONE, iconElement = nil).
struct SBoxLook
{
    const char* szCaption;
    bool bSelected;
    bool bFilter;
    int32_t iIcon;
    E* pIcon;
};

SBoxLook BoxLook(CLuaParams& p, const E* button)
{
    SBoxLook look{};
    look.szCaption = QvnTextArg(p, "");
    look.bSelected = QvnOptionalFlag(p, false);
    look.bFilter = QvnOptionalFlag(p, false);
    look.iIcon = static_cast<int32_t>(p.GetOptionalUInt(BB::E_NONE));
    look.pIcon = button ? ChildArg(p, button) : QvnOptionalElement(p);
    return look;
}

int NewBox(lua_State* L)
{
    CLuaParams p(L);
    const SBoxLook look = BoxLook(p, nullptr);
    QvnPushElement(p, new BB(look.szCaption, look.bSelected, look.bFilter, look.iIcon, look.pIcon), "UIBoxButton");
    return p.m_iPushed;
}

int SetBox(CLuaParams& p, BB* b)
{
    const SBoxLook look = BoxLook(p, b);
    b->Set(look.szCaption, look.bSelected, look.bFilter, look.iIcon, look.pIcon);
    return 0;
}

bool Selected(const BB& b) { return b.IsSelected(); }
void SetSelected(BB& b, bool v) { b.SetSelected(v); }

// --- UIBoxFilter ------------------------------------------------------------------------

using BF = CQvnUIBoxFilter;
constexpr auto FilterSelf = QvnWidgetSelf<BF, "UIBoxFilter">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod FilterRow = QvnWidgetRow<BF, "UIBoxFilter", "QvnWrapUIBoxFilter", Name, Body>;

int NewFilter(lua_State* L)
{
    CLuaParams p(L);
    const float separation = p.GetOptionalFloat(10.0f);
    const bool vertical = QvnOptionalFlag(p, false);
    QvnPushElement(p, new BF(separation, vertical), "UIBoxFilter");
    return p.m_iPushed;
}

// A text makes a filter-style box button; anything else is an element of the caller's.
int AddOption(CLuaParams& p, BF* f, const char* label)
{
    if (p.PeekType() == LUA_TSTRING)
    {
        const char* text = QvnTextArg(p);
        const int32_t icon = static_cast<int32_t>(p.GetOptionalUInt(BB::E_NONE));
        E* iconElement = ChildArg(p, f);
        QvnPushElement(p, f->AddOption(text, icon, iconElement), "UIBoxButton");
        return p.m_iPushed;
    }
    E* option = ChildArg(p, f);
    if (!option)
        return LuaNullObjectError(p.m_pL, kQvnWidgetSource, label);
    f->AddOption(option);
    QvnPushElement(p, option, "UIBoxButton");
    return p.m_iPushed;
}

int64_t FilterSelected(const BF& f) { return f.GetSelected(); }
void SetFilterSelected(BF& f, uint32_t index) { f.SetSelected(static_cast<int32_t>(index)); }
int64_t NumOptions(const BF& f) { return f.GetNumOptions(); }

// Past the last option: nil.
int GetButton(CLuaParams& p, BF* f)
{
    const uint32_t index = CLuaParam(p);
    QvnPushElement(p, f->GetButton(index), "UIBoxButton");
    return p.m_iPushed;
}

// --- UIShine ----------------------------------------------------------------------------

int AddShine(lua_State* L)
{
    constexpr const char* member = "QvnWrapUIShine::Add";
    CLuaParams p(L);
    E* container = QvnCheckElement(p, kQvnWidgetSource, member);
    const float deltaX = p.GetOptionalFloat(0.0f);
    const bool anchorRight = QvnOptionalFlag(p, false);
    CQvnUIShine* shine = CQvnUIShine::Add(container, deltaX, anchorRight);
    if (!shine)
        return LuaNullObjectError(L, kQvnWidgetSource, member);
    QvnPushElement(p, shine, "UIShine");
    return p.m_iPushed;
}

CLuaClassTables s_tUICompositeButton;
[[maybe_unused]] const int s_iUICompositeButton =
    s_tUICompositeButton.Gc(LuaGcDeleteElement)
        .ClassFunction("New",
                       QvnNewControl<CB, "QvnWrapUIControlsQvn", "UICompositeButton", "QvnWrapUICompositeButton::New">)
        .Method(CompositeRow<"Init", Init>)
        .Method(CompositeRow<"Clear", Clear>)
        .Method(CompositeRow<"ResetImages", ResetImages>)
        .End();

CLuaClassTables s_tUIRoundButton;
[[maybe_unused]] const int s_iUIRoundButton =
    s_tUIRoundButton.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewRound)
        .Method(QvnWidgetRow<RB, "UIRoundButton", "QvnWrapUIRoundButton", "Set", SetRound>)
        .Property(LuaSourceReadOnly<RoundSelf, "QvnWrapUIRoundButton", "captionLabel", LuaPushed<"UIIcon", PushIcon>,
                                    CaptionLabel, "QvnWrapUIControlsQvn">)
        .End();

CLuaClassTables s_tUIBoxButton;
[[maybe_unused]] const int s_iUIBoxButton =
    s_tUIBoxButton.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewBox, kBoxHelp)
        .Method(QvnWidgetRow<BB, "UIBoxButton", "QvnWrapUIBoxButton", "Set", SetBox>, kBoxHelp)
        .Property(LuaReadWrite<BoxSelf, "selected", LuaBool, Selected, SetSelected>)
        .End();

CLuaClassTables s_tUIBoxFilter;
[[maybe_unused]] const int s_iUIBoxFilter =
    s_tUIBoxFilter.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewFilter, "(separation = 10.0, vertical = false)")
        .Method(FilterRow<"AddOption", AddOption>, "(text, iconType = E_NONE, iconElement = nil) -> UIBoxButton")
        .Property(LuaReadWrite<FilterSelf, "selected", LuaUnsigned, FilterSelected, SetFilterSelected>)
        .Property(LuaReadOnly<FilterSelf, "CQvnUIBoxFilter", "numOptions", LuaInteger, NumOptions>)
        .Method(FilterRow<"GetButton", GetButton>, "(i) -> UIBoxButton")
        .End();

CLuaClassTables s_tUIShine;
[[maybe_unused]] const int s_iUIShine =
    s_tUIShine.Gc(LuaGcDeleteElement)
        .ClassFunction("Add", AddShine, "(container, deltaX = 0.0, anchorRight = false)")
        .End();
} // namespace
} // namespace qvnwrapuibuttons

void QvnRegisterUICompositeButton()
{
    qvnwrapuibuttons::s_tUICompositeButton.RegisterPropertyClass("UICompositeButton", "UIButton");
}

void QvnRegisterUIRoundButton()
{
    qvnwrapuibuttons::s_tUIRoundButton.RegisterPropertyClass("UIRoundButton", "UICompositeButton");
}

void QvnRegisterUIBoxButton() { qvnwrapuibuttons::s_tUIBoxButton.RegisterPropertyClass("UIBoxButton", "UIButton"); }

void QvnRegisterUIBoxFilter() { qvnwrapuibuttons::s_tUIBoxFilter.RegisterPropertyClass("UIBoxFilter", "UIElement"); }

void QvnRegisterUIShine() { qvnwrapuibuttons::s_tUIShine.RegisterPropertyClass("UIShine", "UIElement"); }
