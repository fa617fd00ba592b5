// The interface's libraries: UI (the manager's top level, focus and mouse,
// the animated properties of an element, waits, calls and the ready-made
// animations), UI.Qvn (the game's interface helpers) and QvnImageAtlas.
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIAnim.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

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

namespace A = QvnAnim;
namespace P = QvnAnim::UI;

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
[[maybe_unused]] const int s_iUIQvn = s_tUIQvn.End();

CLuaClassTables s_tQvnImageAtlas;
[[maybe_unused]] const int s_iQvnImageAtlas = s_tQvnImageAtlas.End();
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
