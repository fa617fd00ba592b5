// UIElement: positions, pivots, sizes and boxes; the screen metrics, the
// title transform and the mouse position.
#include "bindings/QvnWrapUIElementMembers.h"

#include "bindings/QvnWrapUIElement.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIScreenArea.h"

namespace qvnuielement {
namespace {
using V2 = CQvEVector2;
using B2 = CQvEBox2;

// Pivot 9 (QVEUI_NUM_ALIGNS) stands for a pivot not given.
constexpr uint32_t kNoPivot = 9;

uint32_t OptionalPivot(CLuaParams& p) { return p.GetOptionalUInt(kNoPivot); }

void PushVector(CLuaParams& p, const V2& v) { p.PushCopy(&v, "Vector2"); }
void PushBox(CLuaParams& p, const B2& b) { p.PushCopy(&b, "Box2"); }

V2 TitleTranslation() { return V2(g_tLayoutRect.m_fOffsetX, g_tLayoutRect.m_fOffsetY); }

// The Vector2 or Box2 argument of a class function (the callers must give one).
V2* VectorArg(CLuaParams& p, const char* member) { return LuaCheckObject<V2>(p, "Vector2", kSource, member); }
B2* BoxArg(CLuaParams& p, const char* member) { return LuaCheckObject<B2>(p, "Box2", kSource, member); }

// Pivots given by a table {x, y [, pivot [, parentPivot]]}; false when the
// value is no table.
bool ReadPositionTable(CLuaParams& p, V2& position, uint32_t& pivot, uint32_t& parentPivot)
{
    lua_State* L = p.m_pL;
    const int index = p.NextIndex();
    if (p.PeekType() != LUA_TTABLE)
        return false;
    auto entry = [L, index](int i) {
        lua_rawgeti(L, index, i);
        const lua_Number n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    };
    const int length = static_cast<int>(lua_objlen(L, index));
    position = V2(static_cast<float>(entry(1)), static_cast<float>(entry(2)));
    // Truncated toward zero: 4.9 is pivot 4.
    pivot = length >= 3 ? static_cast<uint32_t>(static_cast<int64_t>(entry(3))) : kNoPivot;
    parentPivot = length >= 4 ? static_cast<uint32_t>(static_cast<int64_t>(entry(4))) : kNoPivot;
    return true;
}

void SetRelativePosition(E& e, const V2& position, uint32_t pivot, uint32_t parentPivot)
{
    e.m_vPos = position;
    if (pivot == kNoPivot)
        return;
    e.m_uPivot = pivot;
    if (parentPivot != kNoPivot)
        e.m_uParentPivot = parentPivot;
}

void SetAbsolutePosition(E& e, const V2& position, uint32_t pivot, uint32_t parentPivot)
{
    if (pivot == kNoPivot)
        e.SetAbsPosition(position, 0, 0);
    else
        e.SetAbsPosition(position, pivot, parentPivot == kNoPivot ? 0 : parentPivot);
}

B2 RelBox(const E& e)
{
    const V2 tl = e.GetPosForAnchor(0);
    return B2(tl.x, tl.y, tl.x + e.m_fWidth, tl.y + e.m_fHeight);
}
} // namespace

V2 PositionArg(CLuaParams& p, const char* member)
{
    if (p.PeekType() == LUA_TTABLE)
        return *VectorArg(p, member);
    const float x = CLuaParam(p);
    const float y = CLuaParam(p);
    return V2(x, y);
}

int GetAbsPosition(CLuaParams& p, E* e)
{
    const uint32_t pivot = p.GetOptionalUInt(e->m_uPivot);
    PushVector(p, e->GetAbsPosition(pivot));
    return p.m_iPushed;
}

int SetAbsPosition(CLuaParams& p, E* e, const char* label)
{
    const V2 position = PositionArg(p, label);
    const uint32_t pivot = OptionalPivot(p);
    const uint32_t parentPivot = OptionalPivot(p);
    SetAbsolutePosition(*e, position, pivot, parentPivot);
    return 0;
}

int ResetAbsPosition(CLuaParams& p, E* e, const char* label)
{
    e->ResetAbsPosition(PositionArg(p, label));
    return 0;
}

int GetRelPosition(CLuaParams& p, E* e)
{
    PushVector(p, p.HasMore() ? e->GetPosForAnchor(CLuaParam(p)) : e->m_vPos);
    return p.m_iPushed;
}

int SetRelPosition(CLuaParams& p, E* e, const char* label)
{
    const V2 position = PositionArg(p, label);
    const uint32_t pivot = OptionalPivot(p);
    const uint32_t parentPivot = OptionalPivot(p);
    SetRelativePosition(*e, position, pivot, parentPivot);
    return 0;
}

int ResetRelPosition(CLuaParams& p, E* e, const char* label)
{
    e->m_vPos = PositionArg(p, label);
    e->m_uPivot = 0;
    e->m_uParentPivot = 0;
    return 0;
}

int MoveRelPosition(CLuaParams& p, E* e, const char* label)
{
    e->m_vPos += PositionArg(p, label);
    return 0;
}

int GetRelPos(CLuaParams& p, E* e)
{
    QvnPushPosHelper(p, e, true);
    return p.m_iPushed;
}

int GetAbsPos(CLuaParams& p, E* e)
{
    QvnPushPosHelper(p, e, false);
    return p.m_iPushed;
}

int SetRelPos(CLuaParams& p, E* e, const char* label)
{
    V2 position;
    uint32_t pivot = kNoPivot, parentPivot = kNoPivot;
    if (!ReadPositionTable(p, position, pivot, parentPivot))
        return luaL_error(p.m_pL, "Wrong type, expected Table (%s::%s)", kSource, label);
    SetRelativePosition(*e, position, pivot, parentPivot);
    return 0;
}

int SetAbsPos(CLuaParams& p, E* e, const char* label)
{
    V2 position;
    uint32_t pivot = kNoPivot, parentPivot = kNoPivot;
    if (!ReadPositionTable(p, position, pivot, parentPivot))
        return luaL_error(p.m_pL, "Wrong type, expected Table (%s::%s)", kSource, label);
    SetAbsolutePosition(*e, position, pivot, parentPivot);
    return 0;
}

int GetAbsBox(CLuaParams& p, E* e)
{
    PushBox(p, e->GetAbsBox());
    return p.m_iPushed;
}

int GetAbsBoxHierarchy(CLuaParams& p, E* e)
{
    B2 box = e->GetRelBoxHierarchy();
    if (e->m_pParent)
    {
        const E& parent = *e->m_pParent;
        const V2 origin =
            parent.GetAbsPosition(0) + E::PivotOffset(e->m_uParentPivot, parent.m_fWidth, parent.m_fHeight);
        box.min += origin;
        box.max += origin;
    }
    PushBox(p, box);
    return p.m_iPushed;
}

int GetRelBox(CLuaParams& p, E* e)
{
    PushBox(p, RelBox(*e));
    return p.m_iPushed;
}

int GetRelBoxHierarchy(CLuaParams& p, E* e)
{
    PushBox(p, e->GetRelBoxHierarchy());
    return p.m_iPushed;
}

int64_t Pivot(const E& e) { return e.m_uPivot; }
void SetPivot(E& e, uint32_t v) { e.m_uPivot = v; }
int64_t ParentPivot(const E& e) { return e.m_uParentPivot; }
void SetParentPivot(E& e, uint32_t v) { e.m_uParentPivot = v; }

int SetPositionAndSize(CLuaParams& p, E* e, const char* label)
{
    const V2 position = PositionArg(p, label);
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    const uint32_t pivot = p.GetOptionalUInt(0);
    const uint32_t parentPivot = p.GetOptionalUInt(0);
    e->m_vPos = position;
    e->m_fWidth = width;
    e->m_fHeight = height;
    e->m_uPivot = pivot;
    e->m_uParentPivot = parentPivot;
    return 0;
}

int SetDimensions(CLuaParams& p, E* e)
{
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    e->m_fWidth = width;
    e->m_fHeight = height;
    return 0;
}

int SetBox(CLuaParams& p, E* e, const char* label)
{
    const B2 box = *BoxArg(p, label);
    const uint32_t parentPivot = p.GetOptionalUInt(0);
    e->m_vPos = box.min;
    e->m_fWidth = box.max.x - box.min.x;
    e->m_fHeight = box.max.y - box.min.y;
    e->m_uPivot = 0;
    e->m_uParentPivot = parentPivot;
    return 0;
}

int Scale(CLuaParams& p, E* e)
{
    e->Scale(CLuaParam(p));
    return 0;
}

int ScaleHierarchy(CLuaParams& p, E* e)
{
    e->ScaleRecursive(CLuaParam(p));
    return 0;
}

int ResizeToCaption(CLuaParams&, E* e)
{
    e->ResizeToCaption();
    return 0;
}

// --- class functions ----------------------------------------------------------------

int GetScreenSize(lua_State* L)
{
    CLuaParams p(L);
    PushVector(p, V2(g_tScreenMetrics.m_fVirtualWidth, g_tScreenMetrics.m_fVirtualHeight));
    return p.m_iPushed;
}

int GetTitleArea(lua_State* L)
{
    CLuaParams p(L);
    PushBox(p, B2(g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fTop, g_tLayoutRect.m_fRight, g_tLayoutRect.m_fBottom));
    return p.m_iPushed;
}

int GetTitleTranslation(lua_State* L)
{
    CLuaParams p(L);
    PushVector(p, TitleTranslation());
    return p.m_iPushed;
}

int GetScreenFactor(lua_State* L)
{
    CLuaParams p(L);
    PushVector(p, V2(g_tScreenMetrics.m_fScaleX, g_tScreenMetrics.m_fScaleY));
    return p.m_iPushed;
}

int GetScreenFactorInv(lua_State* L)
{
    CLuaParams p(L);
    PushVector(p, V2(g_tScreenMetrics.m_fInvScaleX, g_tScreenMetrics.m_fInvScaleY));
    return p.m_iPushed;
}

int ApplyScreenSize(lua_State* L)
{
    CLuaParams p(L);
    B2* box = BoxArg(p, "QvnWrapUIElement::ApplyScreenSize");
    box->min.x *= g_tScreenMetrics.m_fScaleX;
    box->max.x *= g_tScreenMetrics.m_fScaleX;
    box->min.y *= g_tScreenMetrics.m_fScaleY;
    box->max.y *= g_tScreenMetrics.m_fScaleY;
    return 0;
}

namespace {
// Moves a vector or a box by the title translation times a sign.
int TransformVector(lua_State* L, float sign, const char* member)
{
    CLuaParams p(L);
    const V2 v = *VectorArg(p, member) + TitleTranslation() * sign;
    PushVector(p, v);
    return p.m_iPushed;
}

int TransformBox(lua_State* L, float sign, const char* member)
{
    CLuaParams p(L);
    B2* box = BoxArg(p, member);
    const V2 t = TitleTranslation() * sign;
    box->min += t;
    box->max += t;
    PushBox(p, *box);
    return p.m_iPushed;
}

// Single precision, as the title's numbers are kept.
int TransformNumber(lua_State* L, float translation)
{
    CLuaParams p(L);
    const float v = CLuaParam(p);
    p.PushNumber(v + translation);
    return p.m_iPushed;
}
} // namespace

int TitleTransform(lua_State* L) { return TransformVector(L, 1.0f, "QvnWrapUIElement::TitleTransform"); }
int TitleTransformInv(lua_State* L) { return TransformVector(L, -1.0f, "QvnWrapUIElement::TitleTransformInv"); }
int TitleTransformBox(lua_State* L) { return TransformBox(L, 1.0f, "QvnWrapUIElement::TitleTransformBox"); }
int TitleTransformInvBox(lua_State* L) { return TransformBox(L, -1.0f, "QvnWrapUIElement::TitleTransformInvBox"); }
int TitleTransformX(lua_State* L) { return TransformNumber(L, TitleTranslation().x); }
int TitleTransformY(lua_State* L) { return TransformNumber(L, TitleTranslation().y); }
int TitleTransformInvX(lua_State* L) { return TransformNumber(L, -TitleTranslation().x); }
int TitleTransformInvY(lua_State* L) { return TransformNumber(L, -TitleTranslation().y); }

int GetMouseXPos(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(g_pQvEUI ? g_pQvEUI->m_iMouseX : 0);
    return p.m_iPushed;
}

int GetMouseYPos(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(g_pQvEUI ? g_pQvEUI->m_iMouseY : 0);
    return p.m_iPushed;
}

int GetMousePos(lua_State* L)
{
    CLuaParams p(L);
    PushVector(p, g_pQvEUI ? g_pQvEUI->m_vMouse : V2(0.0f, 0.0f));
    return p.m_iPushed;
}
} // namespace qvnuielement
