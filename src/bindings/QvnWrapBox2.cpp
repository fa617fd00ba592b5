// The Lua class Box2 over CQvEBox2. Nothing keeps min at or below max.
#include <cstdio>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "core/QvEMath.h"

namespace
{
const char kSource[] = "QvnWrapBox2";
const char kClass[] = "Box2";
const char kVector[] = "Vector2";

using V2 = CQvEVector2;
using B2 = CQvEBox2;

B2* Self(CLuaParams& p, const char* member) { return LuaCheckObject<B2>(p, kClass, kSource, member); }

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

// Getters of the number properties: the bare property name in the errors.
template <float (*Fn)(const B2&), const char* Name>
int NumberGetter(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, Name);
    p.PushNumber(Fn(*b));
    return p.m_iPushed;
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

const char kDiameterX[] = "diameterX";
const char kDiameterY[] = "diameterY";
const char kMaxDiameterXY[] = "maxDiameterXY";
const char kMinDiameterXY[] = "minDiameterXY";
const char kAverageDiameterXY[] = "averageDiameterXY";
const char kRadiusX[] = "radiusX";
const char kRadiusY[] = "radiusY";
const char kAverageRadiusXY[] = "averageRadiusXY";
const char kArea[] = "area";
const char kVolume[] = "volume";
const char kCenterX[] = "centerX";
const char kCenterY[] = "centerY";

int SetDiameterXProp(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, kDiameterX);
    SetDiameterX(*b, CLuaParam(p));
    return 0;
}

int SetDiameterYProp(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, kDiameterY);
    SetDiameterY(*b, CLuaParam(p));
    return 0;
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

int Set(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Set");
    int n = p.Remaining();
    if (n == 2)
    {
        V2* a = VecArg(p, "QvnWrapBox2::Set");
        V2* c = VecArg(p, "QvnWrapBox2::Set");
        *b = B2(*a, *c);
    }
    else
        *b = FromNumbers(p, n);
    return 0;
}

int Copy(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Copy");
    B2* o = BoxArg(p, "QvnWrapBox2::Copy");
    *b = *o;
    return 0;
}

int SetMinMax(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::SetMinMax");
    V2* a = VecArg(p, "QvnWrapBox2::SetMinMax");
    V2* c = VecArg(p, "QvnWrapBox2::SetMinMax");
    b->min = *a;
    b->max = *c;
    return 0;
}

int GetMin(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_min");
    p.PushCopy(&b->min, kVector);
    return p.m_iPushed;
}

int SetMin(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Set_min");
    b->min = *VecArg(p, "QvnWrapBox2::Set_min");
    return 0;
}

int GetMax(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_max");
    p.PushCopy(&b->max, kVector);
    return p.m_iPushed;
}

int SetMax(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Set_max");
    b->max = *VecArg(p, "QvnWrapBox2::Set_max");
    return 0;
}

int GetMinRef(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_minRef");
    LuaPushDependentObject(p, &b->min, kVector, 1);
    return p.m_iPushed;
}

int GetMaxRef(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_maxRef");
    LuaPushDependentObject(p, &b->max, kVector, 1);
    return p.m_iPushed;
}

int GetNearestPointInside(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::GetNearestPointInside");
    V2* pt = VecArg(p, "QvnWrapBox2::GetNearestPointInside");
    V2 out;
    b->GetNearestPointInside(*pt, out);
    p.PushCopy(&out, kVector);
    return p.m_iPushed;
}

int InterpolateX(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::InterpolateX");
    float t = CLuaParam(p);
    float r = b->min.x + (b->max.x - b->min.x) * t;
    p.PushNumber(r);
    return p.m_iPushed;
}

int InterpolateY(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::InterpolateY");
    float t = CLuaParam(p);
    float r = b->min.y + (b->max.y - b->min.y) * t;
    p.PushNumber(r);
    return p.m_iPushed;
}

int GetDiameter(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_diameter");
    PushVector(p, Dx(*b), Dy(*b));
    return p.m_iPushed;
}

int SetDiameter(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Set_diameter");
    V2* v = VecArg(p, "QvnWrapBox2::Set_diameter");
    SetDiameterX(*b, v->x);
    SetDiameterY(*b, v->y);
    return 0;
}

int GetRadius(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_radius");
    PushVector(p, Dx(*b) * 0.5f, Dy(*b) * 0.5f);
    return p.m_iPushed;
}

int GetCenter(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Get_center");
    PushVector(p, CenterX(*b), CenterY(*b));
    return p.m_iPushed;
}

int SetCenter(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Set_center");
    V2* v = VecArg(p, "QvnWrapBox2::Set_center");
    float dx = v->x - (b->min.x + b->max.x) * 0.5f;
    float dy = v->y - (b->min.y + b->max.y) * 0.5f;
    b->min.x += dx;
    b->max.x += dx;
    b->min.y += dy;
    b->max.y += dy;
    return 0;
}

int GetVertex(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::GetVertex");
    int i = CLuaParam(p);
    PushVector(p, (i & 1) ? b->min.x : b->max.x, (i & 2) ? b->min.y : b->max.y);
    return p.m_iPushed;
}

int GetGridPoint(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::GetGridPoint");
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

int GetDistanceSq(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::GetDistanceSq");
    V2* pt = VecArg(p, "QvnWrapBox2::GetDistanceSq");
    p.PushNumber(b->GetDistanceSq(*pt));
    return p.m_iPushed;
}

int IsInside(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::IsInside");
    V2* pt = VecArg(p, "QvnWrapBox2::IsInside");
    p.PushBool(b->Contains(*pt));
    return p.m_iPushed;
}

int IsIntersecting(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::IsIntersecting");
    B2* o = BoxArg(p, "QvnWrapBox2::IsIntersecting");
    p.PushBool(o->max.x > b->min.x && b->max.x > o->min.x && o->max.y > b->min.y && b->max.y > o->min.y);
    return p.m_iPushed;
}

int Enlarge(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Enlarge");
    if (p.PeekType() == LUA_TTABLE)
    {
        V2* v = VecArg(p, "QvnWrapBox2::Enlarge");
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

int Move(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Move");
    V2* v = VecArg(p, "QvnWrapBox2::Move");
    b->min += *v;
    b->max += *v;
    return 0;
}

int MoveX(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::MoveX");
    float d = CLuaParam(p);
    b->min.x += d;
    b->max.x += d;
    return 0;
}

int MoveY(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::MoveY");
    float d = CLuaParam(p);
    b->min.y += d;
    b->max.y += d;
    return 0;
}

int Join(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::Join");
    B2* o = BoxArg(p, "QvnWrapBox2::Join");
    b->Join(*o);
    return 0;
}

int Eq(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::__eq");
    B2* o = BoxArg(p, "QvnWrapBox2::__eq");
    p.PushBool(*b == *o);
    return p.m_iPushed;
}

int Lt(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::__lt");
    B2* o = BoxArg(p, "QvnWrapBox2::__lt");
    p.PushBool(Area(*b) < Area(*o));
    return p.m_iPushed;
}

int Le(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::__le");
    B2* o = BoxArg(p, "QvnWrapBox2::__le");
    p.PushBool(Area(*b) <= Area(*o));
    return p.m_iPushed;
}

int ToString(lua_State* L)
{
    CLuaParams p(L);
    B2* b = Self(p, "QvnWrapBox2::__tostring");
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
        .Method("Set", Set)
        .Method("Copy", Copy)
        .Method("SetMinMax", SetMinMax)
        .Property("min", GetMin, SetMin)
        .Property("max", GetMax, SetMax)
        .Property("minRef", GetMinRef, LuaReadOnlySetter<"QvnWrapBox2", "minRef">)
        .Property("maxRef", GetMaxRef, LuaReadOnlySetter<"QvnWrapBox2", "maxRef">)
        .Method("GetNearestPointInside", GetNearestPointInside)
        .Property("diameterX", NumberGetter<Dx, kDiameterX>, SetDiameterXProp)
        .Property("diameterY", NumberGetter<Dy, kDiameterY>, SetDiameterYProp)
        .Method("InterpolateX", InterpolateX)
        .Method("InterpolateY", InterpolateY)
        .Property("maxDiameterXY", NumberGetter<MaxDiameter, kMaxDiameterXY>,
                  LuaReadOnlySetter<"CQvEBox2", "maxDiameterXY">)
        .Property("minDiameterXY", NumberGetter<MinDiameter, kMinDiameterXY>,
                  LuaReadOnlySetter<"CQvEBox2", "minDiameterXY">)
        .Property("averageDiameterXY", NumberGetter<AverageDiameter, kAverageDiameterXY>,
                  LuaReadOnlySetter<"CQvEBox2", "averageDiameterXY">)
        .Property("diameter", GetDiameter, SetDiameter)
        .Property("radiusX", NumberGetter<RadiusX, kRadiusX>, LuaReadOnlySetter<"CQvEBox2", "radiusX">)
        .Property("radiusY", NumberGetter<RadiusY, kRadiusY>, LuaReadOnlySetter<"CQvEBox2", "radiusY">)
        .Property("averageRadiusXY", NumberGetter<AverageRadius, kAverageRadiusXY>,
                  LuaReadOnlySetter<"CQvEBox2", "averageRadiusXY">)
        .Property("radius", GetRadius, LuaReadOnlySetter<"QvnWrapBox2", "radius">)
        .Property("area", NumberGetter<Area, kArea>, LuaReadOnlySetter<"CQvEBox2", "area">)
        .Property("volume", NumberGetter<Area, kVolume>, LuaReadOnlySetter<"CQvEBox2", "volume">)
        .Property("center", GetCenter, SetCenter)
        .Property("centerX", NumberGetter<CenterX, kCenterX>, LuaReadOnlySetter<"CQvEBox2", "centerX">)
        .Property("centerY", NumberGetter<CenterY, kCenterY>, LuaReadOnlySetter<"CQvEBox2", "centerY">)
        .Method("GetVertex", GetVertex)
        .Method("GetGridPoint", GetGridPoint)
        .Method("GetDistanceSq", GetDistanceSq)
        .Method("IsInside", IsInside)
        .Method("IsIntersecting", IsIntersecting)
        .Method("Enlarge", Enlarge)
        .Method("Move", Move)
        .Method("MoveX", MoveX)
        .Method("MoveY", MoveY)
        .Method("Join", Join)
        .Method("__eq", Eq)
        .Method("__lt", Lt)
        .Method("__le", Le)
        .Method("__tostring", ToString)
        .Queue(QvnWrapBox2::Register);
} // namespace
