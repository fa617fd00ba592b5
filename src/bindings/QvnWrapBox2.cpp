// The Lua class Box2 over CQvEBox2. Nothing keeps min at or below max.
#include <cstdio>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "core/math/QvEMath.h"

namespace {
const char kSource[] = "QvnWrapBox2";
const char kClass[] = "Box2";
const char kVector[] = "Vector2";

using V2 = CQvEVector2;
using B2 = CQvEBox2;

B2* Self(CLuaParams& p, const char* member) { return LuaCheckObject<B2>(p, kClass, kSource, member); }

// Methods: one row each; the error label is made from the method's Lua name.
template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapBox2", Name, Body>;

B2* BoxArg(CLuaParams& p, const char* member) { return Self(p, member); }

V2* VecArg(CLuaParams& p, const char* member) { return LuaCheckObject<V2>(p, kVector, kSource, member); }

void PushVector(CLuaParams& p, float x, float y)
{
    V2 v(x, y);
    p.PushCopy(&v, kVector);
}

float Dx(const B2& b) { return b.max.x - b.min.x; }
float Dy(const B2& b) { return b.max.y - b.min.y; }

void SetDiameterX(B2& b, float v)
{
    float c = (v - Dx(b)) * 0.5f;
    b.min.x -= c;
    b.max.x += c;
}

void SetDiameterY(B2& b, float v)
{
    float c = (v - Dy(b)) * 0.5f;
    b.min.y -= c;
    b.max.y += c;
}

// Up to four numbers, absent ones 0.
B2 FromNumbers(CLuaParams& p, int n)
{
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4 && i < n; ++i)
        f[i] = CLuaParam(p);
    return B2(f[0], f[1], f[2], f[3]);
}

float MaxDiameter(const B2& b) { return Dx(b) > Dy(b) ? Dx(b) : Dy(b); }
float MinDiameter(const B2& b) { return Dy(b) > Dx(b) ? Dx(b) : Dy(b); }
float AverageDiameter(const B2& b) { return (Dy(b) + Dx(b)) * 0.5f; }
float RadiusX(const B2& b) { return Dx(b) * 0.5f; }
float RadiusY(const B2& b) { return Dy(b) * 0.5f; }
float AverageRadius(const B2& b) { return ((Dy(b) + Dx(b)) * 0.5f) * 0.5f; }
float Area(const B2& b) { return Dy(b) * Dx(b); }
float CenterX(const B2& b) { return (b.max.x + b.min.x) * 0.5f; }
float CenterY(const B2& b) { return (b.max.y + b.min.y) * 0.5f; }
V2 Diameter(const B2& b) { return V2(Dx(b), Dy(b)); }
V2 Radius(const B2& b) { return V2(Dx(b) * 0.5f, Dy(b) * 0.5f); }
V2 Center(const B2& b) { return V2(CenterX(b), CenterY(b)); }

void SetDiameterTo(B2& b, const V2& v)
{
    SetDiameterX(b, v.x);
    SetDiameterY(b, v.y);
}

void SetCenterTo(B2& b, const V2& v)
{
    float dx = v.x - (b.min.x + b.max.x) * 0.5f;
    float dy = v.y - (b.min.y + b.max.y) * 0.5f;
    b.min.x += dx;
    b.max.x += dx;
    b.min.y += dy;
    b.max.y += dy;
}

// --- class function -----------------------------------------------------------

int New(lua_State* L)
{
    CLuaParams p(L);
    int n = p.m_iTop;
    B2 box;
    if (n == 2 && p.PeekType() == LUA_TTABLE)
    {
        V2* a = VecArg(p, "QvnWrapBox2::New");
        V2* c = VecArg(p, "QvnWrapBox2::New");
        box = B2(*a, *c);
    }
    else if (n == 1 && p.PeekType() == LUA_TTABLE)
        box = *BoxArg(p, "QvnWrapBox2::New");
    else
        box = FromNumbers(p, n);
    p.PushCopy(&box, kClass);
    return p.m_iPushed;
}

// --- methods --------------------------------------------------------------------

int Set(CLuaParams& p, B2* b, const char* label)
{
    int n = p.Remaining();
    if (n == 2)
    {
        V2* a = VecArg(p, label);
        V2* c = VecArg(p, label);
        *b = B2(*a, *c);
    }
    else
        *b = FromNumbers(p, n);
    return 0;
}

int Copy(CLuaParams& p, B2* b, const char* label)
{
    B2* o = BoxArg(p, label);
    *b = *o;
    return 0;
}

int SetMinMax(CLuaParams& p, B2* b, const char* label)
{
    V2* a = VecArg(p, label);
    V2* c = VecArg(p, label);
    b->min = *a;
    b->max = *c;
    return 0;
}

int GetNearestPointInside(CLuaParams& p, B2* b, const char* label)
{
    V2* pt = VecArg(p, label);
    V2 out;
    b->GetNearestPointInside(*pt, out);
    p.PushCopy(&out, kVector);
    return p.m_iPushed;
}

int InterpolateX(CLuaParams& p, B2* b)
{
    float t = CLuaParam(p);
    float r = b->min.x + (b->max.x - b->min.x) * t;
    p.PushNumber(r);
    return p.m_iPushed;
}

int InterpolateY(CLuaParams& p, B2* b)
{
    float t = CLuaParam(p);
    float r = b->min.y + (b->max.y - b->min.y) * t;
    p.PushNumber(r);
    return p.m_iPushed;
}

int GetVertex(CLuaParams& p, B2* b)
{
    int i = CLuaParam(p);
    PushVector(p, (i & 1) ? b->min.x : b->max.x, (i & 2) ? b->min.y : b->max.y);
    return p.m_iPushed;
}

int GetGridPoint(CLuaParams& p, B2* b)
{
    int nx = CLuaParam(p);
    int ny = CLuaParam(p);
    int i = CLuaParam(p);
    int j = CLuaParam(p);
    // Counts and indices as unsigned 32-bit numbers (-1 is 4294967295); the
    // subtraction wraps there too.
    auto u = [](uint32_t v) { return static_cast<float>(v); };
    float x = b->min.x + (b->max.x - b->min.x) / u(static_cast<uint32_t>(nx) - 1u) * u(static_cast<uint32_t>(i));
    float y = b->min.y + (b->max.y - b->min.y) / u(static_cast<uint32_t>(ny) - 1u) * u(static_cast<uint32_t>(j));
    PushVector(p, x, y);
    return p.m_iPushed;
}

int GetDistanceSq(CLuaParams& p, B2* b, const char* label)
{
    V2* pt = VecArg(p, label);
    p.PushNumber(b->GetDistanceSq(*pt));
    return p.m_iPushed;
}

int IsInside(CLuaParams& p, B2* b, const char* label)
{
    V2* pt = VecArg(p, label);
    p.PushBool(b->Contains(*pt));
    return p.m_iPushed;
}

int IsIntersecting(CLuaParams& p, B2* b, const char* label)
{
    B2* o = BoxArg(p, label);
    p.PushBool(o->max.x > b->min.x && b->max.x > o->min.x && o->max.y > b->min.y && b->max.y > o->min.y);
    return p.m_iPushed;
}

int Enlarge(CLuaParams& p, B2* b, const char* label)
{
    if (p.PeekType() == LUA_TTABLE)
    {
        V2* v = VecArg(p, label);
        b->min -= *v;
        b->max += *v;
    }
    else
    {
        float d = CLuaParam(p);
        b->min.x -= d;
        b->min.y -= d;
        b->max.x += d;
        b->max.y += d;
    }
    return 0;
}

int Move(CLuaParams& p, B2* b, const char* label)
{
    V2* v = VecArg(p, label);
    b->min += *v;
    b->max += *v;
    return 0;
}

int MoveX(CLuaParams& p, B2* b)
{
    float d = CLuaParam(p);
    b->min.x += d;
    b->max.x += d;
    return 0;
}

int MoveY(CLuaParams& p, B2* b)
{
    float d = CLuaParam(p);
    b->min.y += d;
    b->max.y += d;
    return 0;
}

int Join(CLuaParams& p, B2* b, const char* label)
{
    B2* o = BoxArg(p, label);
    b->Join(*o);
    return 0;
}

int Eq(CLuaParams& p, B2* b, const char* label)
{
    B2* o = BoxArg(p, label);
    p.PushBool(*b == *o);
    return p.m_iPushed;
}

int Lt(CLuaParams& p, B2* b, const char* label)
{
    B2* o = BoxArg(p, label);
    p.PushBool(Area(*b) < Area(*o));
    return p.m_iPushed;
}

int Le(CLuaParams& p, B2* b, const char* label)
{
    B2* o = BoxArg(p, label);
    p.PushBool(Area(*b) <= Area(*o));
    return p.m_iPushed;
}

int ToString(CLuaParams& p, B2* b)
{
    char buf[256];
    snprintf(buf, sizeof buf, "{min: (%f, %f), \tmax: (%f, %f)}", b->min.x, b->min.y, b->max.x, b->max.y);
    p.PushString(buf);
    return p.m_iPushed;
}

CLuaClassTables s_tBox2;

struct QvnWrapBox2
{
    static void Register();
};

void QvnWrapBox2::Register() { s_tBox2.RegisterClass(kClass); }

[[maybe_unused]] int s_iBox2 =
    s_tBox2.Gc(LuaGcDeleteOwned)
        .ClassFunction("New", New)
        .Method(Row<"Set", Set>)
        .Method(Row<"Copy", Copy>)
        .Method(Row<"SetMinMax", SetMinMax>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapBox2", "min", LuaCopy<"Vector2", VecArg>, &B2::min, &B2::min>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapBox2", "max", LuaCopy<"Vector2", VecArg>, &B2::max, &B2::max>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapBox2", "minRef", LuaReference<"Vector2">, &B2::min>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapBox2", "maxRef", LuaReference<"Vector2">, &B2::max>)
        .Method(Row<"GetNearestPointInside", GetNearestPointInside>)
        .Property(LuaReadWrite<Self, "diameterX", LuaNumber, Dx, SetDiameterX>)
        .Property(LuaReadWrite<Self, "diameterY", LuaNumber, Dy, SetDiameterY>)
        .Method(Row<"InterpolateX", InterpolateX>)
        .Method(Row<"InterpolateY", InterpolateY>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "maxDiameterXY", LuaNumber, MaxDiameter>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "minDiameterXY", LuaNumber, MinDiameter>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "averageDiameterXY", LuaNumber, AverageDiameter>)
        .Property(
            LuaSourceReadWrite<Self, "QvnWrapBox2", "diameter", LuaCopy<"Vector2", VecArg>, Diameter, SetDiameterTo>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "radiusX", LuaNumber, RadiusX>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "radiusY", LuaNumber, RadiusY>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "averageRadiusXY", LuaNumber, AverageRadius>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapBox2", "radius", LuaCopy<"Vector2">, Radius>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "area", LuaNumber, Area>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "volume", LuaNumber, Area>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapBox2", "center", LuaCopy<"Vector2", VecArg>, Center, SetCenterTo>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "centerX", LuaNumber, CenterX>)
        .Property(LuaReadOnly<Self, "CQvEBox2", "centerY", LuaNumber, CenterY>)
        .Method(Row<"GetVertex", GetVertex>)
        .Method(Row<"GetGridPoint", GetGridPoint>)
        .Method(Row<"GetDistanceSq", GetDistanceSq>)
        .Method(Row<"IsInside", IsInside>)
        .Method(Row<"IsIntersecting", IsIntersecting>)
        .Method(Row<"Enlarge", Enlarge>)
        .Method(Row<"Move", Move>)
        .Method(Row<"MoveX", MoveX>)
        .Method(Row<"MoveY", MoveY>)
        .Method(Row<"Join", Join>)
        .Method(Row<"__eq", Eq>)
        .Method(Row<"__lt", Lt>)
        .Method(Row<"__le", Le>)
        .Method(Row<"__tostring", ToString>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterBox2() { QvnWrapBox2::Register(); }
