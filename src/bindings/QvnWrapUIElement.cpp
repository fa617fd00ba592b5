// The Lua class UIElement over CQvEUIElement, with the pivot enumeration
// EAlign, and what every interface binding shares: how elements are pushed
// and read, the collector, the enumeration texts.
#include "bindings/QvnWrapUIElement.h"

#include <string>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/Lua/LuaSandbox.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIElementMembers.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {
void DeleteElementRef(void* ref) { delete static_cast<CQvEUIElementRef*>(ref); }
void* ResolveElementRef(void* ref) { return static_cast<CQvEUIElementRef*>(ref)->Get(); }
} // namespace

void QvnPushElement(CLuaParams& p, const CQvEUIElement* element, const char* className)
{
    if (!element)
    {
        p.PushNil();
        return;
    }
    LuaPushHandle(p, new CQvEUIElementRef(element), className, DeleteElementRef, ResolveElementRef);
}

bool QvnIsElementObject(const SLuaUserData& wrapped) { return wrapped.pfnResolve == &ResolveElementRef; }

CQvEUIElement* QvnElementAt(lua_State* L, int index)
{
    void* ref = LuaGetHandle(L, index, ResolveElementRef);
    return ref ? static_cast<CQvEUIElementRef*>(ref)->Get() : nullptr;
}

CQvEUIElement* QvnOptionalElement(CLuaParams& p) { return p.GetObject<CQvEUIElement>(kQvnUIElementClass); }

CQvEUIElement* QvnCheckElement(CLuaParams& p, const char* source, const char* member)
{
    CQvEUIElement* element = QvnOptionalElement(p);
    if (!element)
        LuaNullObjectError(p.m_pL, source, member);
    return element;
}

CQvEUIElement* QvnCheckElementOf(CLuaParams& p, const char* className, const char* source, const char* member)
{
    CQvEUIElement* element = p.GetObject<CQvEUIElement>(className);
    if (!element)
        LuaNullObjectError(p.m_pL, source, member);
    return element;
}

void* QvnObjectArg(CLuaParams& p, const char* className)
{
    if (p.PeekType() == LUA_TTABLE)
    {
        lua_State* L = p.m_pL;
        lua_pushstring(L, "_self");
        lua_rawget(L, p.NextIndex());
        const bool none = lua_isnil(L, -1);
        lua_pop(L, 1);
        if (none)
        {
            p.m_iNext += 1;
            return nullptr;
        }
    }
    return p.GetObject(className);
}

namespace {
// A Vector2 argument of New.
const CQvEVector2* FormVector(CLuaParams& p, const char* source, const char* member)
{
    const auto* v = QvnObjectArg<CQvEVector2>(p, "Vector2");
    if (!v)
        LuaNullObjectError(p.m_pL, source, member);
    return v;
}
} // namespace

const char* QvnTextArg(CLuaParams& p, const char* def)
{
    if (def && !p.HasMore())
        return def;
    const char* text = luaL_checklstring(p.m_pL, p.m_iNext, nullptr);
    ++p.m_iNext;
    return text;
}

SQvnElementForm QvnReadElementForm(CLuaParams& p, const char* source, const char* member)
{
    SQvnElementForm form;
    const int type = p.PeekType();
    if (type == LUA_TTABLE)
    {
        form.bCaptionOnly = false;
        const CQvEVector2 topLeft = *FormVector(p, source, member);
        form.vPos = topLeft;
        if (p.PeekType() == LUA_TTABLE)
        {
            const CQvEVector2 bottomRight = *FormVector(p, source, member);
            form.fWidth = bottomRight.x - topLeft.x;
            form.fHeight = bottomRight.y - topLeft.y;
        }
        else
        {
            form.fWidth = p.GetOptionalFloat(0.0f);
            form.fHeight = p.GetOptionalFloat(0.0f);
        }
    }
    else if (type != LUA_TNONE && type != LUA_TSTRING)
    {
        form.bCaptionOnly = false;
        form.vPos.x = CLuaParam(p);
        form.vPos.y = CLuaParam(p);
        form.fWidth = p.GetOptionalFloat(0.0f);
        form.fHeight = p.GetOptionalFloat(0.0f);
    }
    form.sCaption = p.GetOptionalString("");
    return form;
}

int LuaGcDeleteElement(lua_State* L) { return LuaGcDeleteOwnedVirtual(L); }

void QvnRegisterEnum(const char* name, const char* declaration)
{
    const std::string n(name);
    const std::string first =
        n + " = require('class_wrapper').WrapEnum('" + declaration + "')\n" + "_G['Enum']['Types']['" + n + "'] = " + n;
    LuaRunString(first.c_str());
    // A dotted name is a field of a library, granted with the library.
    if (g_pLuaVM && g_pLuaVM->GetState() && n.find('.') == std::string::npos)
        LuaSandboxGrant(g_pLuaVM->GetState(), name, true);
    const std::string second = "QvnHelp.Add('" + n + "', " + n + ")";
    LuaRunString(second.c_str());
}

namespace qvnuielement {

CQvEUIElement* Self(CLuaParams& p, const char* member) { return QvnCheckElement(p, kSource, member); }

CQvEUIElement* ElementArg(CLuaParams& p, const char* member) { return QvnCheckElement(p, kSource, member); }

void PushElement(CLuaParams& p, const CQvEUIElement* element) { QvnPushElement(p, element); }

} // namespace qvnuielement

namespace {
using namespace qvnuielement;
using E = CQvEUIElement;

constexpr uint32_t kCulled = 0x4000000u;

// --- creation, identity and state ------------------------------------------------

int New(lua_State* L)
{
    CLuaParams p(L);
    const SQvnElementForm form = QvnReadElementForm(p, kSource, "QvnWrapUIElement::New");
    E* element = new E(form.vPos, form.fWidth, form.fHeight, form.sCaption.c_str());
    QvnPushElement(p, element);
    return p.m_iPushed;
}

bool IsOnTop(const E& e) { return e.IsOnTop(); }

const E* Root(const E& e)
{
    const E* r = &e;
    while (r->m_pParent)
        r = r->m_pParent;
    return r;
}

CQvEString Name(const E& e) { return e.m_Name; }
void SetName(E& e, const CQvEString& name) { e.m_Name = name; }
bool Enabled(const E& e) { return e.m_bEnabled; }
void SetEnabled(E& e, bool v) { e.SetEnabled(v); }
bool Visible(const E& e) { return e.IsVisibleInHierarchy(); }
void SetVisible(E& e, bool v) { e.SetVisible(v); }
bool EnabledVisible(const E& e) { return e.IsEnabledAndShown(); }
void SetEnabledVisible(E& e, bool v)
{
    e.SetVisible(v);
    e.SetEnabled(v);
}

bool Culled(const E& e)
{
    for (const E* a = &e; a; a = a->m_pParent)
        if (a->m_uFlags & kCulled)
            return true;
    return false;
}

CQvEString ClickSound(const E& e) { return e.m_sClickSound; }
void SetClickSound(E& e, const CQvEString& name) { e.m_sClickSound = name; }

// --- flags ---------------------------------------------------------------------------

int64_t Flags(const E& e) { return e.m_uFlags; }
void SetFlags(E& e, uint32_t v) { e.m_uFlags = v; }

int AddFlags(CLuaParams& p, E* e)
{
    const uint32_t bits = CLuaParam(p);
    e->m_uFlags |= bits;
    return 0;
}

int RemoveFlags(CLuaParams& p, E* e)
{
    const uint32_t bits = CLuaParam(p);
    e->m_uFlags &= ~bits;
    return 0;
}

int HasFlags(CLuaParams& p, E* e)
{
    const uint32_t bits = CLuaParam(p);
    p.PushBool((e->m_uFlags & bits) == bits);
    return p.m_iPushed;
}

// --- the tree ------------------------------------------------------------------------

const E* Parent(const E& e) { return e.m_pParent; }

// The parent link moves the element as AddElement does: the link and the
// children lists never disagree.
void SetParent(E& e, const E& parent) { const_cast<E&>(parent).AddElement(&e); }

int SetParentEx(CLuaParams& p, E* e, const char* label)
{
    E* parent = ElementArg(p, label);
    const bool keep = p.HasMore() && static_cast<bool>(CLuaParam(p));
    e->SetParentEx(parent, keep);
    return 0;
}

int AddElement(CLuaParams& p, E* e, const char* label)
{
    E* child = ElementArg(p, label);
    if (!p.HasMore())
    {
        e->AddElement(child);
        return 0;
    }
    const uint32_t gravityX = CLuaParam(p);
    const uint32_t gravityY = p.GetOptionalUInt(0);
    const float x = p.GetOptionalFloat(0.0f);
    const float y = p.GetOptionalFloat(0.0f);
    e->AddElementAt(child, gravityX, gravityY, x, y);
    return 0;
}

int AddElementAsFirst(CLuaParams& p, E* e, const char* label)
{
    E* child = ElementArg(p, label);
    e->AddElementAsFirst(child);
    return 0;
}

int RemoveElement(CLuaParams& p, E* e, const char* label)
{
    E* child = ElementArg(p, label);
    e->RemoveElement(child);
    return 0;
}

int RemoveAllElements(CLuaParams& p, E* e)
{
    const bool destroy = p.HasMore() && static_cast<bool>(CLuaParam(p));
    e->RemoveAllElements(destroy);
    return 0;
}

int GetNumChildren(CLuaParams& p, E* e)
{
    p.PushInteger(e->m_aChildren.count);
    return p.m_iPushed;
}

int GetChild(CLuaParams& p, E* e)
{
    if (p.PeekType() == LUA_TSTRING)
    {
        const CQvEString name = CLuaParam(p);
        PushElement(p, e->FindChild(name.c_str()));
        return p.m_iPushed;
    }
    const int index = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
    // Outside the list: nil.
    PushElement(p, index >= 0 && static_cast<uint32_t>(index) < e->m_aChildren.count ? e->m_aChildren[index] : nullptr);
    return p.m_iPushed;
}

int Children(CLuaParams& p, E* e)
{
    lua_State* L = p.m_pL;
    lua_createtable(L, static_cast<int>(e->m_aChildren.count), 0);
    for (uint32_t i = 0; i < e->m_aChildren.count; ++i)
    {
        CLuaParams item(L);
        PushElement(item, e->m_aChildren[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int IsInHierarchy(CLuaParams& p, E* e, const char* label)
{
    const E* other = ElementArg(p, label);
    p.PushBool(e->IsInHierarchy(other));
    return p.m_iPushed;
}

int IsAncestor(CLuaParams& p, E* e, const char* label)
{
    const E* other = ElementArg(p, label);
    bool found = false;
    for (const E* a = e; a && !found; a = a->m_pParent)
        found = a == other;
    p.PushBool(found);
    return p.m_iPushed;
}

int GetAnyMouseElement(CLuaParams& p, E* e)
{
    PushElement(p, e->GetAnyMouseElement());
    return p.m_iPushed;
}

// --- class functions ---------------------------------------------------------------

int GetElement(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    PushElement(p, E::GetElement(name.c_str()));
    return p.m_iPushed;
}

// Methods: one row each; the label of their errors comes from the name.
template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapUIElement", Name, Body>;

CLuaClassTables s_tUIElement;

[[maybe_unused]] const int s_iUIElement =
    s_tUIElement.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New)
        .Property(LuaSourceReadOnly<Self, "QvnWrapUIElement", "isOnTop", LuaBool, IsOnTop>)
        .GetterOnly(
            LuaSourceGetterOnly<Self, "QvnWrapUIElement", "firstAncestor", LuaPushed<"UIElement", PushElement>, Root>)
        .Property(LuaReadWrite<Self, "name", LuaText, Name, SetName>)
        .Property(LuaReadWrite<Self, "enabled", LuaBool, Enabled, SetEnabled>)
        .Property(LuaReadWrite<Self, "visible", LuaBool, Visible, SetVisible>)
        .Property(LuaReadWrite<Self, "enabledVisible", LuaBool, EnabledVisible, SetEnabledVisible>)
        .Property(LuaReadOnly<Self, "CQvEUIElement", "culled", LuaBool, Culled>)
        .Property(LuaReadWrite<Self, "clickSound", LuaText, ClickSound, SetClickSound>)
        .Method(Row<"SetCallback", SetCallback>, "(type, function)")
        .Property(kEventRow<"OnLeftButtonPress", 0>)
        .Property(kEventRow<"OnLeftButtonRelease", 1>)
        .Property(kEventRow<"OnClick", 1>)
        .Property(kEventRow<"OnLeftButtonDoubleClick", 2>)
        .Property(kEventRow<"OnRightButtonPress", 3>)
        .Property(kEventRow<"OnRightButtonRelease", 4>)
        .Property(kEventRow<"OnKillFocus", 5>)
        .Property(kEventRow<"OnSetFocus", 6>)
        .Property(kEventRow<"OnEnterMouse", 7>)
        .Property(kEventRow<"OnExitMouse", 8>)
        .Property(kEventRow<"OnChangeValue", 9>)
        .Property(kEventRow<"OnMouseMoveOnMe", 10>)
        .Property(kEventRow<"OnPressKey", 11>)
        .Property(kEventRow<"OnCancelKeyRelease", 12>)
        .Property(kEventRow<"OnMouseWheelOnMe", 13>)
        .Property(kEventRow<"OnFrameMoveElement", 14>)
        .Method(Row<"UnsetCallback", UnsetCallback>)
        .Method(Row<"ExecuteCallback", ExecuteCallback>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapUIElement", "flags", LuaUnsigned, Flags, SetFlags>)
        .Method(Row<"AddFlags", AddFlags>)
        .Method(Row<"RemoveFlags", RemoveFlags>)
        .Method(Row<"HasFlags", HasFlags>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapUIElement", "parent",
                                     LuaGetSet<LuaPushed<"UIElement", PushElement>, LuaObjectOf<ElementArg>>, Parent,
                                     SetParent>)
        .Method(Row<"SetParentEx", SetParentEx>)
        .Method(Row<"AddElement", AddElement>)
        .Method(Row<"AddElementAsFirst", AddElementAsFirst>)
        .Method(Row<"RemoveElement", RemoveElement>)
        .Method(Row<"RemoveAllElements", RemoveAllElements>)
        .Method(Row<"GetNumChildren", GetNumChildren>)
        .Method(Row<"GetChild", GetChild>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapUIElement", "children", LuaBody<"table">, Children>)
        .Method(Row<"IsInHierarchy", IsInHierarchy>)
        .Method(Row<"IsAncestor", IsAncestor>)
        .Method(Row<"GetAnyMouseElement", GetAnyMouseElement>)
        .Method(Row<"GetAbsPosition", GetAbsPosition>)
        .Method(Row<"SetAbsPosition", SetAbsPosition>)
        .Method(Row<"ResetAbsPosition", ResetAbsPosition>)
        .Method(Row<"GetRelPosition", GetRelPosition>)
        .Method(Row<"SetRelPosition", SetRelPosition>)
        .Method(Row<"ResetRelPosition", ResetRelPosition>)
        .Method(Row<"MoveRelPosition", MoveRelPosition>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapUIElement", "relPos", LuaBody<"UIPosHelper">, GetRelPos, SetRelPos>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapUIElement", "absPos", LuaBody<"UIPosHelper">, GetAbsPos, SetAbsPos>)
        .Method(Row<"GetAbsBox", GetAbsBox>)
        .Method(Row<"GetAbsBoxHierarchy", GetAbsBoxHierarchy>)
        .Method(Row<"GetRelBox", GetRelBox>)
        .Method(Row<"GetRelBoxHierarchy", GetRelBoxHierarchy>)
        .Property(LuaReadWrite<Self, "pivot", LuaUnsigned, Pivot, SetPivot>)
        .Property(LuaReadWrite<Self, "parentPivot", LuaUnsigned, ParentPivot, SetParentPivot>)
        .Property(LuaReadWrite<Self, "width", LuaNumber, &E::m_fWidth, &E::m_fWidth>)
        .Property(LuaReadWrite<Self, "height", LuaNumber, &E::m_fHeight, &E::m_fHeight>)
        .Method(Row<"SetPositionAndSize", SetPositionAndSize>)
        .Method(Row<"SetDimensions", SetDimensions>)
        .Method(Row<"SetBox", SetBox>)
        .Method(Row<"Scale", Scale>)
        .Method(Row<"ScaleHierarchy", ScaleHierarchy>)
        .Method(Row<"ResizeToCaption", ResizeToCaption>)
        .Property(LuaReadWrite<Self, "ZDelta", LuaNumber, &E::ZDelta, &E::ZDelta>)
        .Property(LuaReadWrite<Self, "caption", LuaGetSet<LuaText, LuaBody<"string">>, Caption, SetCaption>)
        .Property(LuaReadOnly<Self, "CQvEUIElement", "textPixelWidth", LuaNumber, TextPixelWidth>)
        .Method(Row<"GetTextPixelWidth", GetTextPixelWidth>)
        .Method(Row<"ShortenCaption", ShortenCaption>)
        .Method(Row<"SetTextGravity", SetTextGravity>)
        .Property(LuaReadWrite<Self, "textGravityX", LuaUnsigned, TextGravityX, SetTextGravityX>)
        .Property(LuaReadWrite<Self, "textGravityY", LuaUnsigned, TextGravityY, SetTextGravityY>)
        .Method(Row<"SetTextScale", SetTextScale>)
        .Method(Row<"GetTextScaleX", GetTextScaleX>)
        .Method(Row<"GetTextScaleY", GetTextScaleY>)
        .Method(Row<"SetTextColor", SetTextColor>)
        .Method(Row<"SetTextColorOff", SetTextColorOff>)
        .Method(Row<"SetTextColorOn", SetTextColorOn>)
        .Method(Row<"SetTextColorOver", SetTextColorOver>)
        .Method(Row<"SetTextFont", SetTextFont>)
        .Method(Row<"SetTextFontTtf", SetTextFontTtf>)
        .Method(Row<"SetTextParams", SetTextParams>)
        .Method(Row<"SetTextParamsTtf", SetTextParamsTtf>)
        .Method(Row<"SetPaddingText", SetPaddingText>, "(padding)\n(top, bottom, left, right)")
        .Method(Row<"GetPaddingText", GetPaddingText>)
        .Property(LuaReadWrite<Self, "paddingTextLeft", LuaNumber, PaddingLeft, SetPaddingLeft>)
        .Property(LuaReadWrite<Self, "paddingTextRight", LuaNumber, PaddingRight, SetPaddingRight>)
        .Property(LuaReadWrite<Self, "paddingTextTop", LuaNumber, PaddingTop, SetPaddingTop>)
        .Property(LuaReadWrite<Self, "paddingTextBottom", LuaNumber, PaddingBottom, SetPaddingBottom>)
        .Property(LuaReadWrite<Self, "lineHeight", LuaNumber, LineHeight, SetLineHeight>)
        .Property(LuaReadWrite<Self, "tooltip", LuaBody<"string">, GetToolTip, SetToolTipValue>)
        .Method(Row<"SetToolTip", SetToolTip>)
        .Method(Row<"HasToolTip", HasToolTip>)
        .Method(Row<"SetTipElement", SetTipElement>)
        .Method(Row<"GetTipElement", GetTipElement>)
        .Method(Row<"HasTipElement", HasTipElement>)
        .Method(Row<"GetTipElementGravityX", GetTipElementGravityX>)
        .Method(Row<"GetTipElementGravityY", GetTipElementGravityY>)
        .Method(Row<"SetShadow", SetShadow>)
        .Method(Row<"ClearShadow", ClearShadow>)
        .Method(Row<"HasShadow", HasShadow>)
        .Method(Row<"HasImage", HasImage>)
        .Method(Row<"IsOver", IsOver>)
        .Method(Row<"GetImageAppropiate", GetImageAppropiate>)
        .Method(Row<"GetImage", GetImage>)
        .Method(Row<"GetImageOrOn", GetImageOrOn>)
        .Method(Row<"IsAnyImage", HasImage>)
        .Method(Row<"RemoveImage", RemoveImage>)
        .Method(Row<"SetImageUnique", SetImageUnique>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapUIElement", "images", LuaBody<"UIImageHelper">, GetImages>)
        .Method(Row<"SetImagesOnOverOff", SetImagesOnOverOff>, "(sImageOn, sImageOver, sImageOff)")
        .Method(Row<"IsFocusOnMe", IsFocusOnMe>)
        .Method(Row<"IsFocusOnMeOrMyChildren", IsFocusOnMeOrMyChildren>)
        .Method(Row<"IsMouseOnMe", IsMouseOnMe>)
        .Method(Row<"IsMouseOnMeIgnoringChildren", IsMouseOnMeIgnoringChildren>)
        .Method(Row<"SetAttr", SetAttr>)
        .Method(Row<"HasAttr", HasAttr>)
        .Method(Row<"GetAttr", GetAttr>, "(name, type)")
        .Method(Row<"LuaAnimate", LuaAnimate>)
        .Method(Row<"StopAnimations", StopAnimations>)
        .ClassFunction("GetElement", GetElement)
        .ClassFunction("GetScreenSize", GetScreenSize)
        .ClassFunction("GetTitleArea", GetTitleArea)
        .ClassFunction("GetTitleTranslation", GetTitleTranslation)
        .ClassFunction("GetScreenFactor", GetScreenFactor)
        .ClassFunction("GetScreenFactorInv", GetScreenFactorInv)
        .ClassFunction("ApplyScreenSize", ApplyScreenSize)
        .ClassFunction("TitleTransform", TitleTransform)
        .ClassFunction("TitleTransformInv", TitleTransformInv)
        .ClassFunction("TitleTransformBox", TitleTransformBox)
        .ClassFunction("TitleTransformInvBox", TitleTransformInvBox)
        .ClassFunction("TitleTransformX", TitleTransformX)
        .ClassFunction("TitleTransformY", TitleTransformY)
        .ClassFunction("TitleTransformInvX", TitleTransformInvX)
        .ClassFunction("TitleTransformInvY", TitleTransformInvY)
        .ClassFunction("GetMouseXPos", GetMouseXPos)
        .ClassFunction("GetMouseYPos", GetMouseYPos)
        .ClassFunction("GetMousePos", GetMousePos)
        .ClassFunction("CreateExplanation", CreateExplanation)
        .ClassFunction("UnformatExplanation", UnformatExplanation)
        .ClassFunction("PlaySoundA", PlaySoundA)
        .End();
} // namespace

void QvnRegisterEAlign()
{
    QvnRegisterEnum("EAlign", "QVEUI_LEFT_TOP=0, QVEUI_CENTER_TOP, QVEUI_RIGHT_TOP, QVEUI_LEFT_CENTER, "
                              "QVEUI_CENTER_CENTER, QVEUI_RIGHT_CENTER, QVEUI_LEFT_BOTTOM, QVEUI_CENTER_BOTTOM, "
                              "QVEUI_RIGHT_BOTTOM, QVEUI_NUM_ALIGNS");
}

void QvnRegisterUIElement()
{
    s_tUIElement.RegisterPropertyClass("UIElement");
    QvnSetTablaElementPusher(&QvnPushElement);
    // Elements stay when the call that made them ends: a mod pays for those it
    // makes from its allowance, as for its own tables.
    CQvEUIElement::SetMadeHook(&LuaNoteHeldMemory);
}
