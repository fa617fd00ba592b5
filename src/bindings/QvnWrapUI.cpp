// The interface's libraries: UI (the manager's top level, focus and mouse,
// the animated properties of an element, waits, calls and the ready-made
// animations), UI.Qvn (the game's interface helpers) and QvnImageAtlas.
#include <cstdio>

#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIAnim.h"
#include "bindings/QvnWrapUIElement.h"
#include "bindings/QvnWrapUIElementMembers.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace qvnwrapui {
namespace {
using QvnAnim::CQvnAnimSequencer;
using E = CQvEUIElement;

constexpr char kSource[] = "QvnWrapUI";
constexpr char kPropertyClass[] = "AnimPropertyBase";

template <QvLuaName Name> E* ElementArg(CLuaParams& p) { return QvnCheckElement(p, kSource, Name.text); }

// --- the manager -----------------------------------------------------------------------

int AddElement(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::AddElement">(p);
    if (!p.HasMore())
    {
        if (g_pQvEUI)
            g_pQvEUI->AddElement(e);
        return 0;
    }
    const uint32_t gravityX = CLuaParam(p);
    const uint32_t gravityY = CLuaParam(p);
    const float x = p.GetOptionalFloat(0.0f);
    const float y = p.GetOptionalFloat(0.0f);
    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(e, gravityX, gravityY, x, y);
    return 0;
}

bool OptionalFlag(CLuaParams& p, bool def) { return p.HasMore() ? static_cast<bool>(CLuaParam(p)) : def; }

int RemoveElement(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::RemoveElement">(p);
    const bool destroy = OptionalFlag(p, false);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(e, destroy, true);
    return 0;
}

int RemoveElementIfPresent(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::RemoveElementIfPresent">(p);
    const bool destroy = OptionalFlag(p, false);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElementIfPresent(e, destroy);
    return 0;
}

int RemoveElementIfPresentNow(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::RemoveElementIfPresentNow">(p);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElementNow(e);
    return 0;
}

// The element among the top-level ones (or, with Hierarchy, inside one); by
// default an element queued for removal counts as gone.
template <bool Hierarchy, QvLuaName Name> int IsAddedAs(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    const bool excludeQueued = OptionalFlag(p, true);
    const bool added =
        g_pQvEUI && (Hierarchy ? g_pQvEUI->IsAddedHierarchy(e, excludeQueued) : g_pQvEUI->IsAdded(e, excludeQueued));
    p.PushBool(added);
    return p.m_iPushed;
}

int GetNumElements(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(g_pQvEUI ? g_pQvEUI->m_arrTopLevel.count : 0);
    return p.m_iPushed;
}

int GetElementOnTop(lua_State* L)
{
    CLuaParams p(L);
    const bool any = g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0;
    QvnPushElement(p, any ? g_pQvEUI->m_arrTopLevel[g_pQvEUI->m_arrTopLevel.count - 1] : nullptr);
    return p.m_iPushed;
}

int GetElement(lua_State* L)
{
    CLuaParams p(L);
    const int64_t index = static_cast<int64_t>(CLuaParam(p));
    // Outside the list: nil.
    const bool inside = g_pQvEUI && index >= 0 && index < static_cast<int64_t>(g_pQvEUI->m_arrTopLevel.count);
    QvnPushElement(p, inside ? g_pQvEUI->m_arrTopLevel[static_cast<uint32_t>(index)] : nullptr);
    return p.m_iPushed;
}

int GetElementByName(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    QvnPushElement(p, g_pQvEUI ? g_pQvEUI->FindElement(name.c_str()) : nullptr);
    return p.m_iPushed;
}

int SetFocusElement(lua_State* L)
{
    CLuaParams p(L);
    E* e = QvnOptionalElement(p);
    if (!g_pQvEUI || g_pQvEUI->m_arrTopLevel.count == 0)
        return 0;
    // An enabled popup that holds the focus keeps it.
    const E* focus = g_pQvEUI->GetFocusElement();
    if (focus && focus->m_bEnabled && focus->m_bPopup)
        return 0;
    g_pQvEUI->SetFocusElement(e);
    return 0;
}

int GetFocusElement(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, g_pQvEUI ? g_pQvEUI->GetFocusElement() : nullptr);
    return p.m_iPushed;
}

int GetElementMouse(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, g_pQvEUI ? g_pQvEUI->GetElementUnderMouse() : nullptr);
    return p.m_iPushed;
}

// --- animated properties -----------------------------------------------------------------

template <class Property, QvLuaName Name> int MakeProperty(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    QvnPushAnim(p, new Property(e), kPropertyClass);
    return p.m_iPushed;
}

int QvnPos(lua_State* L)
{
    constexpr const char* member = "QvnWrapUI::QvnPos";
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::QvnPos">(p);
    const uint32_t pivot = CLuaParam(p);
    // Nine pivots; another number names no point of the element.
    if (pivot > 8)
        return LuaNullObjectError(L, kSource, member);
    QvnPushAnim(p, new QvnAnim::UI::QvnPos(e, pivot), kPropertyClass);
    return p.m_iPushed;
}

int TranslateAndScaleAbs(lua_State* L)
{
    constexpr const char* member = "QvnWrapUI::TranslateAndScaleAbs";
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::TranslateAndScaleAbs">(p);
    const auto* start = p.GetObject<CQvEVector2>("Vector2");
    const auto* end = p.GetObject<CQvEVector2>("Vector2");
    if (!start || !end)
        return LuaNullObjectError(L, kSource, member);
    QvnPushAnim(p, new QvnAnim::UI::TranslateAndScaleAbs(e, *start, *end), kPropertyClass);
    return p.m_iPushed;
}

// --- waits and calls ---------------------------------------------------------------------

int Wait(lua_State* L)
{
    CLuaParams p(L);
    const float seconds = CLuaParam(p);
    QvnPushAnim(p, QvnAnim::MakeWait(seconds), kPropertyClass);
    return p.m_iPushed;
}

int ClearMatrix(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUI::ClearMatrix">(p);
    // The call follows the element: a step run after it is gone does nothing.
    const CQvEUIElementRef target(e);
    QvnPushAnim(p, QvnAnim::MakeCall([target] {
                    if (E* alive = target.Get())
                        alive->ResetMatrix();
                }),
                "AnimSequencerAtomic");
    return p.m_iPushed;
}

int Call(lua_State* L)
{
    // The function is the last argument; taking the reference pops it. With
    // none, the step holds nil and its call reports the error.
    if (lua_gettop(L) == 0)
        lua_pushnil(L);
    CLuaRef* ref = CLuaRef::FromStack(-1, L);
    CLuaParams p(L);
    g_arrPendingLuaRefs.Append(ref);
    QvnPushAnim(p, QvnAnim::MakeCall(QvnLuaCallStep(ref)), kPropertyClass);
    return p.m_iPushed;
}

// --- ready-made animations ---------------------------------------------------------------

using Builder = CQvnAnimSequencer* (*)(E*, QvnAnim::FloatInterpolator);

template <Builder Build, QvLuaName Name, QvLuaName Class> int Ready(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    const EQvnInterpolator curve = QvnInterpolatorArg(p);
    QvnPushAnim(p, Build(e, QvnMakeInterpolator<float>(curve)), Class.text);
    return p.m_iPushed;
}

template <Builder Build, QvLuaName Name> constexpr lua_CFunction Atomic = Ready<Build, Name, "AnimSequencerAtomic">;
template <Builder Build, QvLuaName Name> constexpr lua_CFunction Parallel = Ready<Build, Name, "AnimSequencerParallel">;

// --- UI.Qvn ------------------------------------------------------------------------------

const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEVector2 kNoMargin(0.0f, 0.0f);

// An optional colour: nil or missing is white.
CQvEColor ColourOrWhite(CLuaParams& p)
{
    const auto* colour = p.GetObject<CQvEColor>("Color");
    return colour ? *colour : kWhite;
}

// A required colour.
template <QvLuaName Name> CQvEColor ColourArg(CLuaParams& p)
{
    const auto* colour = QvnObjectArg<CQvEColor>(p, "Color");
    if (!colour)
        LuaNullObjectError(p.m_pL, kSource, Name.text);
    return *colour;
}

// A nine-slice margin: nil or missing is (0, 0).
CQvEVector2 Margin(CLuaParams& p)
{
    const auto* margin = p.GetObject<CQvEVector2>("Vector2");
    return margin ? *margin : kNoMargin;
}

int GetColorPos(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t index = CLuaParam(p);
    const CQvEColor colour = QvnUI::GetColorPos(index <= 3 ? static_cast<int32_t>(index) : -1);
    p.PushCopy(&colour, "Color");
    return p.m_iPushed;
}

int SetTextParams(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::SetTextParams">(p);
    const char* font = QvnTextArg(p);
    const CQvEColor colour = ColourOrWhite(p);
    const float scale = p.GetOptionalFloat(1.0f);
    QvnUI::SetTextParams(e, font, colour, scale);
    return 0;
}

int SetTextParamsTtf(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::SetTextParamsTtf">(p);
    const char* font = QvnTextArg(p);
    const int32_t size = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 8;
    const CQvEColor colour = ColourOrWhite(p);
    QvnUI::SetTextParamsTtf(e, font, size, colour);
    return 0;
}

int InitRoundedFrame(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::InitRoundedFrame">(p);
    CreateFrameBackground(e, OptionalFlag(p, false));
    return 0;
}

template <CQvEUIIcon* (*Make)(float, float, float)> int CreateBar(lua_State* L)
{
    CLuaParams p(L);
    const float x = CLuaParam(p);
    const float y = CLuaParam(p);
    const float length = CLuaParam(p);
    QvnPushElement(p, Make(x, y, length));
    return p.m_iPushed;
}

int CreateVBarSolid(lua_State* L)
{
    CLuaParams p(L);
    const float x = CLuaParam(p);
    const float y = CLuaParam(p);
    const float height = CLuaParam(p);
    const CQvEColor colour = ColourArg<"QvnWrapUIQvn::CreateVBarSolid">(p);
    QvnPushElement(p, QvnUI::CreateVBarSolid(x, y, height, colour));
    return p.m_iPushed;
}

// The state that a function dresses; false when the element holds as many
// states as it can name and this one is not among them.
bool HasRoomFor(E& e, const char* state) { return qvnuielement::GetOrCreateImage(e, state) != nullptr; }

// After element, state and image: a Color is the colour and the margins
// follow; any other table is already the first margin, in white; anything
// else is an alpha of white.
template <bool Resize, QvLuaName Name> int SetImageAs(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    const char* state = QvnTextArg(p);
    const char* image = QvnTextArg(p);
    CQvEColor colour = kWhite;
    if (p.HasMore() && p.PeekType() == LUA_TTABLE)
    {
        if (p.GetClassName() == CQvEString("Color"))
            colour = ColourArg<Name>(p);
    }
    else if (p.HasMore())
        colour.a = CLuaParam(p);
    const CQvEVector2 margin1 = Margin(p);
    const CQvEVector2 margin2 = Margin(p);
    if (!HasRoomFor(*e, state))
        return 0;
    if (Resize)
        QvnUI::SetImageAndSize(e, state, image, colour, margin1, margin2);
    else
        QvnUI::SetImage(e, state, image, colour, margin1, margin2);
    return 0;
}

using LayerSetter = void (*)(E*, const char*, const char*, const CQvEVector2&, const CQvEVector2&);

template <LayerSetter Set, QvLuaName Name> int SetLayer(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    const char* state = QvnTextArg(p);
    const char* image = QvnTextArg(p);
    const CQvEVector2 margin1 = Margin(p);
    const CQvEVector2 margin2 = Margin(p);
    if (HasRoomFor(*e, state))
        Set(e, state, image, margin1, margin2);
    return 0;
}

int SetTableMask(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::SetTableMask">(p);
    const char* state = QvnTextArg(p);
    const CQvEColor colour = ColourArg<"QvnWrapUIQvn::SetTableMask">(p);
    if (HasRoomFor(*e, state))
        QvnUI::SetTableMask(e, state, colour);
    return 0;
}

int SetAlphaRecursive(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::SetAlphaRecursive">(p);
    const float alpha = CLuaParam(p);
    const bool allStates = OptionalFlag(p, false);
    QvnUI::SetAlphaRecursive(e, alpha, allStates);
    return 0;
}

template <void (*Set)(E*, float), QvLuaName Name> int SetValue(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    const float value = CLuaParam(p);
    Set(e, value);
    return 0;
}

template <float (*Get)(E*), QvLuaName Name> int GetValue(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<Name>(p);
    p.PushNumber(Get(e));
    return p.m_iPushed;
}

int ChangeParent(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::ChangeParent">(p);
    E* parent = QvnOptionalElement(p);
    QvnUI::ChangeParent(e, parent);
    return 0;
}

int Scale(lua_State* L)
{
    CLuaParams p(L);
    E* e = ElementArg<"QvnWrapUIQvn::Scale">(p);
    const float sx = CLuaParam(p);
    const float sy = p.GetOptionalFloat(sx);
    QvnUI::Scale(e, sx, sy);
    return 0;
}

int SetShadow(lua_State* L)
{
    CLuaParams p(L);
    QvnUI::SetShadow(ElementArg<"QvnWrapUIQvn::SetShadow">(p));
    return 0;
}

int CreateExplanation(lua_State* L)
{
    constexpr const char* member = "QvnWrapUIQvn::CreateExplanation";
    CLuaParams p(L);
    const char* text = QvnTextArg(p);
    E* parent = QvnOptionalElement(p);
    auto* box = LuaCheckObject<CQvEBox2>(p, "Box2", kSource, member);
    const CQvEVector2 position = *LuaCheckObject<CQvEVector2>(p, "Vector2", kSource, member);
    const float lineStep = p.HasMore() ? static_cast<float>(static_cast<int32_t>(CLuaParam(p))) : 16.0f;
    // The labels are laid out inside the parent: without one there is nowhere to put them.
    if (!parent)
        return LuaNullObjectError(L, kSource, member);
    TQvEDArray<E*> labels;
    QvnUI::CreateExplanation(text, parent, *box, position.x, position.y, &labels, lineStep);
    lua_createtable(L, static_cast<int>(labels.count), 0);
    for (uint32_t i = 0; i < labels.count; ++i)
    {
        CLuaParams item(L);
        QvnPushElement(item, labels[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int BuildTeamFrame(lua_State* L)
{
    constexpr const char* member = "QvnWrapUIQvn::BuildTeamFrame";
    CLuaParams p(L);
    E* frame = ElementArg<"QvnWrapUIQvn::BuildTeamFrame">(p);
    auto* team = LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, member);
    const int32_t division = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : -1;
    const int32_t group = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : -1;
    QvnUI::BuildTeamFrame(frame, team, division, group);
    return 0;
}

// --- QvnImageAtlas -------------------------------------------------------------------------

// A margin of the icon factory: only a table counts, and one without an object fails.
CQvEVector2 IconMargin(CLuaParams& p)
{
    if (p.PeekType() != LUA_TTABLE)
    {
        if (p.HasMore())
            p.m_iNext += 1;
        return kNoMargin;
    }
    const auto* margin = QvnObjectArg<CQvEVector2>(p, "Vector2");
    if (!margin)
        LuaNullObjectError(p.m_pL, kSource, "QvnWrapImageAtlas::CreateQvEUIIcon");
    return *margin;
}

int CreateQvEUIIcon(lua_State* L)
{
    CLuaParams p(L);
    const char* image = QvnTextArg(p);
    const CQvEVector2 margin1 = IconMargin(p);
    const CQvEVector2 margin2 = IconMargin(p);
    QvnPushElement(p, CQvnImageAtlas::CreateQvEUIIcon(image, margin1, margin2), "UIIcon");
    return p.m_iPushed;
}

int CreateLabel(lua_State* L)
{
    CLuaParams p(L);
    const int type = p.PeekType();
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    // A number is written as its integer value.
    char number[16];
    const char* text = number;
    if (type == LUA_TNUMBER)
        snprintf(number, sizeof number, "%d", static_cast<int>(CLuaParam(p)));
    else
        text = QvnTextArg(p);
    const char* style = QvnTextArg(p);
    QvnPushElement(p, CQvnImageAtlas::CreateLabel(text, style), "UILabel");
    return p.m_iPushed;
}

int CreateButton(lua_State* L)
{
    CLuaParams p(L);
    const char* caption = QvnTextArg(p);
    const char* style = QvnTextArg(p);
    QvnPushElement(p, CQvnImageAtlas::CreateButton(caption, style), "UIButton");
    return p.m_iPushed;
}

namespace A = QvnAnim;
namespace P = QvnAnim::UI;
namespace Q = QvnUI;

CLuaClassTables s_tUI;
[[maybe_unused]] const int s_iUI =
    s_tUI.ClassFunction("AddElement", AddElement)
        .ClassFunction("RemoveElement", RemoveElement)
        .ClassFunction("RemoveElementIfPresent", RemoveElementIfPresent)
        .ClassFunction("RemoveElementIfPresentNow", RemoveElementIfPresentNow)
        .ClassFunction("IsAdded", IsAddedAs<false, "QvnWrapUI::IsAdded">)
        .ClassFunction("IsAddedHierarchy", IsAddedAs<true, "QvnWrapUI::IsAddedHierarchy">)
        .ClassFunction("GetNumElements", GetNumElements)
        .ClassFunction("GetElementOnTop", GetElementOnTop)
        .ClassFunction("GetElement", GetElement)
        .ClassFunction("GetElementByName", GetElementByName)
        .ClassFunction("SetFocusElement", SetFocusElement)
        .ClassFunction("GetFocusElement", GetFocusElement)
        .ClassFunction("GetElementMouse", GetElementMouse)
        .ClassFunction("BackgroundColor", MakeProperty<P::BackgroundColor, "QvnWrapUI::BackgroundColor">)
        .ClassFunction("Width", MakeProperty<P::Width, "QvnWrapUI::Width">)
        .ClassFunction("Height", MakeProperty<P::Height, "QvnWrapUI::Height">)
        .ClassFunction("PosX", MakeProperty<P::PosX, "QvnWrapUI::PosX">)
        .ClassFunction("PosY", MakeProperty<P::PosY, "QvnWrapUI::PosY">)
        .ClassFunction("Dimensions", MakeProperty<P::Dimensions, "QvnWrapUI::Dimensions">)
        .ClassFunction("DimensionAndPos", MakeProperty<P::DimensionAndPos, "QvnWrapUI::DimensionAndPos">)
        .ClassFunction("Alpha", MakeProperty<P::Alpha, "QvnWrapUI::Alpha">)
        .ClassFunction("AlphaText", MakeProperty<P::AlphaText, "QvnWrapUI::AlphaText">)
        .ClassFunction("AlphaRecursive", MakeProperty<P::AlphaRecursive, "QvnWrapUI::AlphaRecursive">)
        .ClassFunction("Pos", MakeProperty<P::Pos, "QvnWrapUI::Pos">)
        .ClassFunction("Angle", MakeProperty<P::Angle, "QvnWrapUI::Angle">)
        .ClassFunction("Color", MakeProperty<P::Color, "QvnWrapUI::Color">)
        .ClassFunction("ColorText", MakeProperty<P::ColorText, "QvnWrapUI::ColorText">)
        .ClassFunction("AbsPos", MakeProperty<P::AbsPos, "QvnWrapUI::AbsPos">)
        .ClassFunction("PosMouse", MakeProperty<P::PosMouse, "QvnWrapUI::PosMouse">)
        .ClassFunction("Blur", MakeProperty<P::Blur, "QvnWrapUI::Blur">)
        .ClassFunction("GlowColor", MakeProperty<P::GlowColor, "QvnWrapUI::GlowColor">)
        .ClassFunction("GlowSize", MakeProperty<P::GlowSize, "QvnWrapUI::GlowSize">)
        .ClassFunction("Scale", MakeProperty<P::Scale, "QvnWrapUI::Scale">)
        .ClassFunction("QvnPos", QvnPos)
        .ClassFunction("TranslateAndScaleAbs", TranslateAndScaleAbs)
        .ClassFunction("Wait", Wait)
        .ClassFunction("EnterLeft", Atomic<A::EnterLeft, "QvnWrapUI::EnterLeft">)
        .ClassFunction("ExitLeft", Atomic<A::ExitLeft, "QvnWrapUI::ExitLeft">)
        .ClassFunction("EnterRight", Atomic<A::EnterRight, "QvnWrapUI::EnterRight">)
        .ClassFunction("ExitRight", Atomic<A::ExitRight, "QvnWrapUI::ExitRight">)
        .ClassFunction("EnterTop", Atomic<A::EnterTop, "QvnWrapUI::EnterTop">)
        .ClassFunction("ExitTop", Atomic<A::ExitTop, "QvnWrapUI::ExitTop">)
        .ClassFunction("EnterBottom", Atomic<A::EnterBottom, "QvnWrapUI::EnterBottom">)
        .ClassFunction("ExitBottom", Atomic<A::ExitBottom, "QvnWrapUI::ExitBottom">)
        .ClassFunction("SwipeLeft", Atomic<A::SwipeLeft, "QvnWrapUI::SwipeLeft">)
        .ClassFunction("SwipeRight", Atomic<A::SwipeRight, "QvnWrapUI::SwipeRight">)
        .ClassFunction("SwipeDown", Atomic<A::SwipeDown, "QvnWrapUI::SwipeDown">)
        .ClassFunction("SwipeUp", Atomic<A::SwipeUp, "QvnWrapUI::SwipeUp">)
        .ClassFunction("FadeIn", Atomic<A::FadeIn, "QvnWrapUI::FadeIn">)
        .ClassFunction("FadeOut", Atomic<A::FadeOut, "QvnWrapUI::FadeOut">)
        .ClassFunction("FadeTextIn", Atomic<A::FadeTextIn, "QvnWrapUI::FadeTextIn">)
        .ClassFunction("FadeTextOut", Atomic<A::FadeTextOut, "QvnWrapUI::FadeTextOut">)
        .ClassFunction("FadeInRecursive", Atomic<A::FadeInRecursive, "QvnWrapUI::FadeInRecursive">)
        .ClassFunction("FadeOutRecursive", Parallel<A::FadeOutRecursive, "QvnWrapUI::FadeOutRecursive">)
        .ClassFunction("ScreenIn", Parallel<A::ScreenIn, "QvnWrapUI::ScreenIn">)
        .ClassFunction("ScreenOut", Parallel<A::ScreenOut, "QvnWrapUI::ScreenOut">)
        .ClassFunction("ClearMatrix", ClearMatrix)
        .ClassFunction("Call", Call, "(function)")
        .End();

CLuaClassTables s_tUIQvn;
[[maybe_unused]] const int s_iUIQvn =
    s_tUIQvn.ClassFunction("GetColorPos", GetColorPos)
        .ClassFunction("SetTextParams", SetTextParams)
        .ClassFunction("SetTextParamsTtf", SetTextParamsTtf)
        .ClassFunction("InitRoundedFrame", InitRoundedFrame)
        .ClassFunction("CreateHBar", CreateBar<Q::CreateHBar>)
        .ClassFunction("CreateVBar", CreateBar<Q::CreateVBar>)
        .ClassFunction("CreateVBarSolid", CreateVBarSolid)
        .ClassFunction("SetImage", SetImageAs<false, "QvnWrapUIQvn::SetImage">)
        .ClassFunction("SetImageAndSize", SetImageAs<true, "QvnWrapUIQvn::SetImageAndSize">)
        .ClassFunction("SetMask", SetLayer<Q::SetMask, "QvnWrapUIQvn::SetMask">)
        .ClassFunction("SetImageModulate", SetLayer<Q::SetImageModulate, "QvnWrapUIQvn::SetImageModulate">)
        .ClassFunction("SetTableMask", SetTableMask)
        .ClassFunction("SetAlphaRecursive", SetAlphaRecursive)
        .ClassFunction("SetAlpha", SetValue<Q::SetAlpha, "QvnWrapUIQvn::SetAlpha">)
        .ClassFunction("GetAlpha", GetValue<Q::GetAlpha, "QvnWrapUIQvn::GetAlpha">)
        .ClassFunction("SetAlphaText", SetValue<Q::SetAlphaText, "QvnWrapUIQvn::SetAlphaText">)
        .ClassFunction("GetAlphaText", GetValue<Q::GetAlphaText, "QvnWrapUIQvn::GetAlphaText">)
        .ClassFunction("SetAngle", SetValue<Q::SetAngle, "QvnWrapUIQvn::SetAngle">)
        .ClassFunction("GetAngle", GetValue<Q::GetAngle, "QvnWrapUIQvn::GetAngle">)
        .ClassFunction("ChangeParent", ChangeParent)
        .ClassFunction("Scale", Scale)
        .ClassFunction("SetShadow", SetShadow)
        .ClassFunction("CreateExplanation", CreateExplanation)
        .ClassFunction("BuildTeamFrame", BuildTeamFrame, "(frame, equipo, div = -1, group = -1)")
        .End();

CLuaClassTables s_tQvnImageAtlas;
[[maybe_unused]] const int s_iQvnImageAtlas = s_tQvnImageAtlas.ClassFunction("CreateQvEUIIcon", CreateQvEUIIcon)
                                                  .ClassFunction("CreateLabel", CreateLabel)
                                                  .ClassFunction("CreateButton", CreateButton)
                                                  .End();
} // namespace
} // namespace qvnwrapui

void QvnRegisterUI()
{
    LuaRegisterLibrary(CQvEString("UI"), qvnwrapui::s_tUI.ClassFunctions(), qvnwrapui::s_tUI.Help());
}

void QvnRegisterUIQvn()
{
    LuaRegisterLibrary(CQvEString("UI.Qvn"), qvnwrapui::s_tUIQvn.ClassFunctions(), qvnwrapui::s_tUIQvn.Help());
}

void QvnRegisterQvnImageAtlas()
{
    LuaRegisterLibrary(CQvEString("QvnImageAtlas"), qvnwrapui::s_tQvnImageAtlas.ClassFunctions(),
                       qvnwrapui::s_tQvnImageAtlas.Help());
}
