// UIPosHelper, the live x and y of an element's relative or absolute
// position (relPos, absPos), and UIImageHelper, the element's visual states
// by name (images.on, images.over = img).
#include <cstdio>

#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIElement.h"
#include "bindings/QvnWrapUIElementMembers.h"
#include "bindings/QvnWrapUIImage.h"
#include "ui/QvEUIElement.h"

namespace {
using E = CQvEUIElement;
using V2 = CQvEVector2;

// A helper names its element through a reference: it reads as a null
// reference once the element is gone.
struct SUIPosHelper
{
    CQvEUIElementRef element;
    bool relative;
};

// The helper, or the null-object error when it or its element is gone.
SUIPosHelper* PosSelf(CLuaParams& p, const char* member)
{
    SUIPosHelper* helper = p.GetObject<SUIPosHelper>("UIPosHelper");
    if (!helper || !helper->element.Get())
        LuaNullObjectError(p.m_pL, qvnuielement::kSource, member);
    return helper;
}

V2 Position(const SUIPosHelper& h)
{
    const E& e = *h.element.Get();
    return h.relative ? e.m_vPos : e.GetAbsPosition(e.m_uPivot);
}

// Absolute mode places the top-left point: both anchors become 0.
void SetPosition(const SUIPosHelper& h, const V2& position)
{
    E& e = *h.element.Get();
    if (h.relative)
        e.m_vPos = position;
    else
        e.SetAbsPosition(position, 0, 0);
}

float X(const SUIPosHelper& h) { return Position(h).x; }
float Y(const SUIPosHelper& h) { return Position(h).y; }
void SetX(SUIPosHelper& h, float x) { SetPosition(h, V2(x, Position(h).y)); }
void SetY(SUIPosHelper& h, float y) { SetPosition(h, V2(Position(h).x, y)); }

int PosToString(CLuaParams& p, SUIPosHelper* h)
{
    const V2 v = Position(*h);
    char text[96];
    snprintf(text, sizeof text, "(%f, %f)", v.x, v.y);
    p.PushString(text);
    return p.m_iPushed;
}

CLuaClassTables s_tUIPosHelper;

[[maybe_unused]] const int s_iUIPosHelper =
    s_tUIPosHelper.Gc(LuaGcDeleteOwned)
        .Property(LuaSourceReadWrite<PosSelf, "QvnWrapUIPosHelper", "x", LuaNumber, X, SetX>)
        .Property(LuaSourceReadWrite<PosSelf, "QvnWrapUIPosHelper", "y", LuaNumber, Y, SetY>)
        .Method(LuaMethod<PosSelf, "QvnWrapUIPosHelper", "__tostring", PosToString>)
        .End();

// --- UIImageHelper -------------------------------------------------------------------

E* HelperElement(CLuaParams& p, const char* member)
{
    return QvnCheckElementOf(p, "UIImageHelper", qvnuielement::kSource, member);
}

// The key as a text (a number becomes its text); no live text on an error.
int ImageGet(CLuaParams& p, E* e, const char* label)
{
    lua_State* L = p.m_pL;
    CQvEUIImage* image = nullptr;
    {
        const CQvEString name = CLuaParam(p);
        image = qvnuielement::GetOrCreateImage(*e, name.c_str());
    }
    if (!image)
        return luaL_error(L, "Too many images (%s::%s)", qvnuielement::kSource, label);
    QvnPushStateImage(p, e, image);
    return p.m_iPushed;
}

int ImageSet(CLuaParams& p, E* e, const char* label)
{
    // The key's type error and the image's null error come before any copy is held.
    if (p.PeekType() != LUA_TSTRING && p.PeekType() != LUA_TNUMBER)
    {
        CLuaParams key = p;
        static_cast<void>(static_cast<CQvEString>(CLuaParam(key)));
    }
    CLuaParams ahead = p;
    ahead.m_iNext += 1;
    const CQvEUIImage* source = LuaCheckObject<CQvEUIImage>(ahead, "UIImage", qvnuielement::kSource, label);
    // A copy first: the list may move when the state is made.
    const CQvEUIImage look(*source);
    CQvEUIImage* image = nullptr;
    {
        const CQvEString name = CLuaParam(p);
        image = qvnuielement::GetOrCreateImage(*e, name.c_str());
    }
    if (image)
        *image = look;
    return 0;
}

CLuaClassTables s_tUIImageHelper;

[[maybe_unused]] const int s_iUIImageHelper =
    s_tUIImageHelper.Gc(LuaGcDeleteElement)
        .Method(LuaMethod<HelperElement, "QvnWrapUIImageHelper", "Get", ImageGet>)
        .Method(LuaMethod<HelperElement, "QvnWrapUIImageHelper", "Set", ImageSet>)
        .End();
} // namespace

void QvnPushPosHelper(CLuaParams& p, const CQvEUIElement* element, bool relative)
{
    const SUIPosHelper helper{CQvEUIElementRef(element), relative};
    p.PushCopy(&helper, "UIPosHelper");
}

void QvnRegisterUIPosHelper() { s_tUIPosHelper.RegisterPropertyClass("UIPosHelper"); }

void QvnRegisterUIImageHelper()
{
    LuaRegisterClass(CQvEString("UIImageHelper"), s_tUIImageHelper.ClassFunctions(), s_tUIImageHelper.Methods(),
                     nullptr, nullptr, s_tUIImageHelper.Help());
    LuaRunString("UIImageHelper.__index = UIImageHelper.Get");
    LuaRunString("UIImageHelper.__newindex = UIImageHelper.Set");
}
