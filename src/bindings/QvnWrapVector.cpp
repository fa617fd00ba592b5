// The Lua class Vector2 over CQvEVector2. All arithmetic is single precision.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "core/QvECrc32.h"
#include "core/math/QvEMath.h"
#include "platform/d3dx/D3DXMath.h"

namespace {
const char kSource[] = "QvnWrapVector";
const char kClass[] = "Vector2";

using V2 = CQvEVector2;

V2* Self(CLuaParams& p, const char* member) { return LuaCheckObject<V2>(p, kClass, kSource, member); }

// Methods: one row each; the error label is made from the method's Lua name.
template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapVector2", Name, Body>;

V2* Arg(CLuaParams& p, const char* member) { return Self(p, member); }

void PushVector(CLuaParams& p, float x, float y)
{
    V2 v(x, y);
    p.PushCopy(&v, kClass);
}

V2 Normalized(const V2& v)
{
    V2 out;
    plat::D3DXVec2Normalize(&out, &v);
    return out;
}

float LengthOf(float x, float y)
{
    float sum = x * x + y * y;
    return std::sqrt(sum);
}

float FlipSign(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, 4);
    bits ^= 0x80000000u;
    memcpy(&f, &bits, 4);
    return f;
}

// --- properties -------------------------------------------------------------

float Length(const V2& v) { return LengthOf(v.x, v.y); }

float LengthSq(const V2& v)
{
    float sum = v.x * v.x + v.y * v.y;
    return sum;
}

// --- class function -----------------------------------------------------------

int New(lua_State* L)
{
    CLuaParams p(L);
    int n = p.m_iTop;
    if (n == 1 && p.PeekType() == LUA_TTABLE)
    {
        V2* a = Arg(p, "QvnWrapVector2::New");
        PushVector(p, a->x, a->y);
    }
    else if (n == 2 && p.PeekType() == LUA_TTABLE)
    {
        V2* a = Arg(p, "QvnWrapVector2::New");
        V2* b = Arg(p, "QvnWrapVector2::New");
        PushVector(p, b->x - a->x, b->y - a->y);
    }
    else
    {
        float x = n >= 1 ? static_cast<float>(CLuaParam(p)) : 0.0f;
        float y = n >= 2 ? static_cast<float>(CLuaParam(p)) : 0.0f;
        PushVector(p, x, y);
    }
    return p.m_iPushed;
}

// --- methods --------------------------------------------------------------------

int Set(CLuaParams& p, V2* v, const char* label)
{
    int type = p.PeekType();
    if (type == LUA_TNUMBER)
    {
        float x = CLuaParam(p);
        float y = p.HasMore() ? static_cast<float>(CLuaParam(p)) : 0.0f;
        v->x = x;
        v->y = y;
    }
    else if (type == LUA_TTABLE)
    {
        V2* a = Arg(p, label);
        if (!p.HasMore())
            *v = *a;
        else
        {
            V2* b = Arg(p, label);
            *v = V2(b->x - a->x, b->y - a->y);
        }
    }
    return 0;
}

int SetZero(CLuaParams&, V2* v)
{
    v->x = 0.0f;
    v->y = 0.0f;
    return 0;
}

int Sub(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    V2* b = Arg(p, label);
    *v = V2(a->x - b->x, a->y - b->y);
    return 0;
}

int Add(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    V2* b = Arg(p, label);
    *v = V2(a->x + b->x, a->y + b->y);
    return 0;
}

int Dot(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    float r = v->x * a->x + v->y * a->y;
    p.PushNumber(r);
    return p.m_iPushed;
}

int CCW(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    float r = v->x * a->y - v->y * a->x;
    p.PushNumber(r);
    return p.m_iPushed;
}

int Distance(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    p.PushNumber(LengthOf(a->x - v->x, a->y - v->y));
    return p.m_iPushed;
}

int DistanceSq(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    float dx = a->x - v->x;
    float dy = a->y - v->y;
    float r = dx * dx + dy * dy;
    p.PushNumber(r);
    return p.m_iPushed;
}

int DistanceToLine(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    V2* d = Arg(p, label);
    float r = d->x * (v->y - a->y) - d->y * (v->x - a->x);
    p.PushNumber(r);
    return p.m_iPushed;
}

int DistanceToSegment(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    V2* b = Arg(p, label);
    V2 d(b->x - a->x, b->y - a->y);
    float len = LengthOf(d.x, d.y);
    V2 u = Normalized(d);
    float t = u.x * (v->x - a->x) + u.y * (v->y - a->y);
    float r;
    if (t <= 0.0f)
        r = LengthOf(a->x - v->x, a->y - v->y);
    else if (t >= len)
    {
        float ex = a->x + u.x * len;
        float ey = a->y + u.y * len;
        r = LengthOf(ex - v->x, ey - v->y);
    }
    else
        r = std::fabs(u.x * (v->y - a->y) - u.y * (v->x - a->x));
    p.PushNumber(r);
    return p.m_iPushed;
}

int GetSum(CLuaParams& p, V2* v)
{
    float r = v->x + v->y;
    p.PushNumber(r);
    return p.m_iPushed;
}

template <bool Max> int Extreme(CLuaParams& p, V2* v, const char* member)
{
    V2* a = Arg(p, member);
    V2* b = p.GetObject<V2>(kClass);
    const V2& first = b ? *a : *v;
    const V2& second = b ? *b : *a;
    if (Max)
        *v = V2(first.x > second.x ? first.x : second.x, first.y > second.y ? first.y : second.y);
    else
        *v = V2(first.x < second.x ? first.x : second.x, first.y < second.y ? first.y : second.y);
    return 0;
}

int Normalize(CLuaParams&, V2* v)
{
    *v = Normalized(*v);
    return 0;
}

int NormalizeToLength(CLuaParams& p, V2* v)
{
    float l = CLuaParam(p);
    V2 n = Normalized(*v);
    *v = V2(n.x * l, n.y * l);
    return 0;
}

int NormalizeSafe(CLuaParams&, V2* v)
{
    float l = LengthOf(v->x, v->y);
    float s = l > 1e-7f ? 1.0f / l : 10000000.0f;
    v->x *= s;
    v->y *= s;
    return 0;
}

int NormalizeSum(CLuaParams&, V2* v)
{
    float s = 1.0f / (v->x + v->y);
    v->x *= s;
    v->y *= s;
    return 0;
}

int NormalizeSumToValue(CLuaParams& p, V2* v)
{
    float t = CLuaParam(p);
    float s = t / (v->x + v->y);
    v->x *= s;
    v->y *= s;
    return 0;
}

int Invert(CLuaParams&, V2* v)
{
    v->x = FlipSign(v->x);
    v->y = FlipSign(v->y);
    return 0;
}

int Lerp(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    V2* b = Arg(p, label);
    float t = CLuaParam(p);
    float x = a->x + (b->x - a->x) * t;
    float y = a->y + (b->y - a->y) * t;
    *v = V2(x, y);
    return 0;
}

int Rand(CLuaParams& p, V2* v)
{
    float r = CLuaParam(p);
    float q = r * r;
    float w = 2.0f * r;
    // A point inside the disc comes within a few tries; the bound only
    // keeps a broken generator from spinning for ever.
    for (int tries = 0; tries < 100000; ++tries)
    {
        v->x = (RandomUnit() - 0.5f) * w;
        v->y = (RandomUnit() - 0.5f) * w;
        float d = v->x * v->x + v->y * v->y;
        if (!(d > q))
            return 0;
    }
    v->x = 0.0f;
    v->y = 0.0f;
    return 0;
}

int Rotate(CLuaParams& p, V2* v)
{
    float angle = CLuaParam(p);
    float c = std::cos(angle);
    float s = std::sin(angle);
    float x = c * v->x - s * v->y;
    float y = s * v->x + c * v->y;
    *v = V2(x, y);
    return 0;
}

float AngleBetween(const V2& v, const V2& a)
{
    float cross = v.x * a.y - a.x * v.y;
    float dot = v.x * a.x + v.y * a.y;
    return static_cast<float>(std::atan2(static_cast<double>(cross), static_cast<double>(dot)));
}

int GetAngle(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    p.PushNumber(AngleBetween(*v, *a));
    return p.m_iPushed;
}

int GetAngleFromNoNormalized(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    p.PushNumber(AngleBetween(Normalized(*v), Normalized(*a)));
    return p.m_iPushed;
}

int IsUnitary(CLuaParams& p, V2* v)
{
    float e = p.GetFloatOr(0.00011920928955078125f);
    float s = v->x * v->x + v->y * v->y - 1.0f;
    p.PushBool(e > std::fabs(s));
    return p.m_iPushed;
}

int IsEqual(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    float e = p.GetFloatOr(0.000011920928955078125f);
    float dx = a->x - v->x;
    float dy = a->y - v->y;
    float d = dx * dx + dy * dy;
    float n = v->x * v->x + v->y * v->y;
    float ee = e * e;
    p.PushBool(n * ee >= d);
    return p.m_iPushed;
}

int IsNoDirty(CLuaParams& p, V2* v)
{
    uint32_t bx, by;
    memcpy(&bx, &v->x, 4);
    memcpy(&by, &v->y, 4);
    p.PushBool(bx != 0xFFFFFFFFu && by != 0xFFFFFFFFu);
    return p.m_iPushed;
}

// --- metamethods ----------------------------------------------------------------

int Eq(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    p.PushBool(v->x == a->x && v->y == a->y);
    return p.m_iPushed;
}

int AddOp(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    PushVector(p, v->x + a->x, v->y + a->y);
    return p.m_iPushed;
}

int SubOp(CLuaParams& p, V2* v, const char* label)
{
    V2* a = Arg(p, label);
    PushVector(p, v->x - a->x, v->y - a->y);
    return p.m_iPushed;
}

int Unm(CLuaParams& p, V2* v)
{
    PushVector(p, FlipSign(v->x), FlipSign(v->y));
    return p.m_iPushed;
}

int Mul(CLuaParams& p, V2* v)
{
    float n = CLuaParam(p);
    PushVector(p, v->x * n, v->y * n);
    return p.m_iPushed;
}

int Div(CLuaParams& p, V2* v)
{
    float n = CLuaParam(p);
    float r = 1.0f / n;
    PushVector(p, v->x * r, v->y * r);
    return p.m_iPushed;
}

int ToString(CLuaParams& p, V2* v)
{
    char buf[128];
    snprintf(buf, sizeof buf, "(%f, %f)", v->x, v->y);
    p.PushString(buf);
    return p.m_iPushed;
}

CLuaClassTables s_tVector2;

struct QvnWrapVector2
{
    static void Register();
};

void QvnWrapVector2::Register() { s_tVector2.RegisterClass(kClass); }

[[maybe_unused]] int s_iVector2 = s_tVector2.Gc(LuaGcDeleteOwned)
                                      .ClassFunction("New", New)
                                      .Property(LuaReadWrite<Self, "x", LuaNumber, &V2::x, &V2::x>)
                                      .Property(LuaReadWrite<Self, "y", LuaNumber, &V2::y, &V2::y>)
                                      .Method(Row<"__eq", Eq>)
                                      .Method(Row<"__add", AddOp>)
                                      .Method(Row<"__sub", SubOp>)
                                      .Method(Row<"__unm", Unm>)
                                      .Method(Row<"__mul", Mul>)
                                      .Method(Row<"__div", Div>)
                                      .Method(Row<"Dot", Dot>)
                                      .Method(Row<"CCW", CCW>)
                                      .Method(Row<"__tostring", ToString>)
                                      .Method(Row<"Set", Set>)
                                      .Method(Row<"SetZero", SetZero>)
                                      .Method(Row<"Sub", Sub>)
                                      .Method(Row<"Add", Add>)
                                      .Property(LuaReadOnly<Self, "CQvEVector2", "length", LuaNumber, Length>)
                                      .Property(LuaReadOnly<Self, "CQvEVector2", "lengthSq", LuaNumber, LengthSq>)
                                      .Method(Row<"Distance", Distance>)
                                      .Method(Row<"DistanceSq", DistanceSq>)
                                      .Method(Row<"DistanceToLine", DistanceToLine>)
                                      .Method(Row<"DistanceToSegment", DistanceToSegment>)
                                      .Method(Row<"GetSum", GetSum>)
                                      .Method(Row<"Maximize", Extreme<true>>)
                                      .Method(Row<"Minimize", Extreme<false>>)
                                      .Method(Row<"Normalize", Normalize>)
                                      .Method(Row<"NormalizeToLength", NormalizeToLength>)
                                      .Method(Row<"NormalizeSafe", NormalizeSafe>)
                                      .Method(Row<"NormalizeSum", NormalizeSum>)
                                      .Method(Row<"NormalizeSumToValue", NormalizeSumToValue>)
                                      .Method(Row<"Invert", Invert>)
                                      .Method(Row<"Lerp", Lerp>)
                                      .Method(Row<"Rand", Rand>)
                                      .Method(Row<"Rotate", Rotate>)
                                      .Method(Row<"GetAngle", GetAngle>)
                                      .Method(Row<"GetAngleFromNoNormalized", GetAngleFromNoNormalized>)
                                      .Method(Row<"IsUnitary", IsUnitary>)
                                      .Method(Row<"IsEqual", IsEqual>)
                                      .Method(Row<"IsNoDirty", IsNoDirty>)
                                      .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterVector2() { QvnWrapVector2::Register(); }
