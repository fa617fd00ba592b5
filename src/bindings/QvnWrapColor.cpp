// The Lua class Color over CQvEColor, with the named colours of the game.
#include <cmath>
#include <cstdio>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "core/math/QvEColorDifference.h"
#include "core/math/QvEMath.h"

namespace {
const char kSource[] = "QvnWrapColor";
const char kClass[] = "Color";

using C = CQvEColor;

C* Self(CLuaParams& p, const char* member) { return LuaCheckObject<C>(p, kClass, kSource, member); }

// Methods: one row each; the error label is made from the method's Lua name.
template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapColor", Name, Body>;

C* Arg(CLuaParams& p, const char* member) { return Self(p, member); }

void PushColor(CLuaParams& p, const C& c) { p.PushCopy(&c, kClass); }

// Truncated toward zero; values no integer can hold give 0.
float Truncated(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0.0f;
    return static_cast<float>(static_cast<int32_t>(v));
}

int32_t Dword(const C& c) { return static_cast<int32_t>(c.ToARGB()); }

int New(lua_State* L)
{
    CLuaParams p(L);
    int n = p.m_iTop;
    C c;
    if (n == 1 && p.PeekType() == LUA_TTABLE)
        c = *Arg(p, "QvnWrapColor::New");
    else if (n == 1 && p.PeekType() == LUA_TNUMBER)
        c = C(static_cast<uint32_t>(static_cast<unsigned int>(CLuaParam(p))));
    else
    {
        float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (int i = 0; i < 4 && i < n; ++i)
            f[i] = CLuaParam(p);
        if (f[0] > 1.0f || f[1] > 1.0f || f[2] > 1.0f || f[3] > 1.0f)
            for (float& v : f)
                v = Truncated(v) / 255.0f;
        c = C(f[0], f[1], f[2], f[3]);
    }
    PushColor(p, c);
    return p.m_iPushed;
}

int Set(CLuaParams& p, C* c, const char* label)
{
    int n = p.Remaining();
    // A colour given alone is copied (read as a packed value it would blank
    // the colour).
    if (n == 1 && p.PeekType() == LUA_TTABLE)
        *c = *Arg(p, label);
    else if (n == 1)
        c->SetARGB(static_cast<unsigned int>(CLuaParam(p)));
    else
    {
        float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (int i = 0; i < 4 && i < n; ++i)
            f[i] = CLuaParam(p);
        c->Set(f[0], f[1], f[2], f[3]);
    }
    return 0;
}

int DistanceSq(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    p.PushNumber(ColorDistanceSq(*c, *o));
    return p.m_iPushed;
}

int Distance(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    p.PushNumber(std::sqrt(ColorDistanceSq(*c, *o)));
    return p.m_iPushed;
}

void Clamp01(float& v)
{
    if (v < 0.0f)
        v = 0.0f;
    else if (v > 1.0f)
        v = 1.0f;
}

int ClampRGB(CLuaParams&, C* c)
{
    Clamp01(c->r);
    Clamp01(c->g);
    Clamp01(c->b);
    return 0;
}

int ClampRGBA(CLuaParams&, C* c)
{
    Clamp01(c->r);
    Clamp01(c->g);
    Clamp01(c->b);
    Clamp01(c->a);
    return 0;
}

int SetGrey(CLuaParams&, C* c)
{
    float m = (c->r + c->g + c->b) / 3.0f;
    c->r = c->g = c->b = m;
    return 0;
}

int SetComplementary(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    float r = 1.0f - o->r, g = 1.0f - o->g, b = 1.0f - o->b;
    c->r = r;
    c->g = g;
    c->b = b;
    return 0;
}

int SetComplementaryEx(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    float m = 2.0f * ((o->r + o->g + o->b) / 3.0f);
    float r = m - o->r, g = m - o->g, b = m - o->b;
    c->r = r;
    c->g = g;
    c->b = b;
    return 0;
}

int Normalize(CLuaParams& p, C* c)
{
    float level = CLuaParam(p);
    float r = c->r + 0.000001f, g = c->g + 0.000001f, b = c->b + 0.000001f;
    float k = level / ((g + r + b) / 3.0f);
    c->r = r * k;
    c->g = g * k;
    c->b = b * k;
    return 0;
}

int MultiplyRGB(CLuaParams& p, C* c)
{
    float f = CLuaParam(p);
    c->r *= f;
    c->g *= f;
    c->b *= f;
    return 0;
}

int MultiplyRGBA(CLuaParams& p, C* c)
{
    float f = CLuaParam(p);
    c->r *= f;
    c->g *= f;
    c->b *= f;
    c->a *= f;
    return 0;
}

void ApproachChannel(float& v, float target, float step)
{
    if (step >= std::fabs(target - v))
        v = target;
    else if (target > v)
        v += step;
    else
        v -= step;
}

int Approach(CLuaParams& p, C* c, const char* label)
{
    C* t = Arg(p, label);
    float step = CLuaParam(p);
    ApproachChannel(c->r, t->r, step);
    ApproachChannel(c->g, t->g, step);
    ApproachChannel(c->b, t->b, step);
    ApproachChannel(c->a, t->a, step);
    return 0;
}

template <bool Alpha> int LerpColors(CLuaParams& p, C* c, const char* member)
{
    C* from = Arg(p, member);
    C* to = Arg(p, member);
    float t = CLuaParam(p);
    C f = *from, e = *to;
    c->r = f.r + (e.r - f.r) * t;
    c->g = f.g + (e.g - f.g) * t;
    c->b = f.b + (e.b - f.b) * t;
    if (Alpha)
        c->a = f.a + (e.a - f.a) * t;
    return 0;
}

int Eq(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    p.PushBool(*c == *o);
    return p.m_iPushed;
}

int AddOp(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    PushColor(p, C(c->r + o->r, c->g + o->g, c->b + o->b, c->a));
    return p.m_iPushed;
}

int SubOp(CLuaParams& p, C* c, const char* label)
{
    C* o = Arg(p, label);
    PushColor(p, C(c->r - o->r, c->g - o->g, c->b - o->b, c->a));
    return p.m_iPushed;
}

int Mul(CLuaParams& p, C* c)
{
    float f = CLuaParam(p);
    PushColor(p, C(c->r * f, c->g * f, c->b * f, c->a));
    return p.m_iPushed;
}

int Div(CLuaParams& p, C* c)
{
    float f = CLuaParam(p);
    float k = 1.0f / f;
    PushColor(p, C(c->r * k, c->g * k, c->b * k, c->a));
    return p.m_iPushed;
}

int ToString(CLuaParams& p, C* c)
{
    char buf[32];
    snprintf(buf, sizeof buf, "0x%08X", c->ToARGB());
    p.PushString(buf);
    return p.m_iPushed;
}

// --- named colours ----------------------------------------------------------------

struct SNamedColor
{
    const char* name;
    float r, g, b, a;
    bool bytes; // given times 255
};

const SNamedColor kNamedColors[] = {
    {"Red", 1, 0, 0, 1, false},
    {"Green", 0, 1, 0, 1, false},
    {"Blue", 0, 0, 1, 1, false},
    {"Yellow", 1, 1, 0, 1, false},
    {"White", 1, 1, 1, 1, false},
    {"Pink", 1, 0, 1, 1, false},
    {"Cyan", 0, 1, 1, 1, false},
    {"Gray", 0.5f, 0.5f, 0.5f, 1, false},
    {"Orange", 1, 0.5f, 0, 1, false},
    {"Purple", 0.66f, 0.1f, 0.92f, 1, false},
    {"Brown", 0.4f, 0.15f, 0.04f, 1, false},
    {"DarkGreen", 0.21f, 0.33f, 0.26f, 1, false},
    {"Black", 0, 0, 0, 1, false},
    {"Transparent", 0, 0, 0, 0, false},
    {"OrangeBold", 248, 205, 88, 255, true},
    {"BlueName", 141, 219, 251, 255, true},
    {"BlueTitle", 23, 172, 208, 255, true},
    {"BlueResult", 86, 191, 178, 255, true},
    {"YellowMoney", 255, 218, 27, 255, true},
    {"GreenBright", 137, 238, 129, 255, true},
    {"GreenBlueBright", 18, 255, 224, 255, true},
    {"SeparatorDel", 65, 47, 38, 255, true},
    {"SeparatorMed", 51, 60, 69, 255, true},
    {"SeparatorDef", 48, 55, 41, 255, true},
    {"SeparatorPor", 61, 58, 42, 255, true},
    {"RedTabla", 255, 10, 10, 255, true},
    {"LightRed", 227, 116, 116, 255, true},
    {"InputSelection", 173, 205, 216, 220, true},
    {"GreyNA", 123, 123, 123, 133, true},
    {"GreyNABright", 164, 164, 164, 255, true},
    {"Off", 94, 94, 94, 255, true},
    {"Positive", 48, 177, 44, 255, true},
    {"Negative", 255, 0, 0, 255, true},
    {"Number", 143, 139, 139, 255, true},
    {"Text", 221, 221, 221, 255, true},
    {"Por", 243, 213, 0, 255, true},
    {"Def", 157, 176, 58, 255, true},
    {"Med", 12, 174, 221, 255, true},
    {"Del", 242, 126, 7, 255, true},
    {"IconPor", 243, 213, 0, 255, true},
    {"IconDef", 157, 176, 58, 255, true},
    {"IconMed", 12, 174, 221, 255, true},
    {"IconDel", 242, 126, 7, 255, true},
    {"RedActive", 154, 10, 2, 255, true},
    {"RedOver", 255, 0, 0, 255, true},
    {"RedOverTabla", 204, 34, 8, 255, true},
    {"Border", 28, 28, 28, 255, true},
    {"Background", 0, 0, 0, 187, true},
    {"RowEven", 19, 18, 16, 255, true},
    {"RowOdd", 24, 24, 21, 255, true},
    {"GreyCup", 56, 56, 56, 255, true},
    {"Amistosa", 120, 0, 142, 255, true},
    {"CopaEuropa", 12, 27, 142, 255, true},
    {"LigaEuropa", 147, 40, 22, 255, true},
    {"SupercopaEuropa", 189, 131, 34, 255, true},
    {"Liga0", 37, 55, 75, 255, true},
    {"Liga1", 61, 70, 73, 255, true},
    {"Liga2", 126, 147, 154, 255, true},
    {"Copa", 167, 174, 181, 255, true},
    {"Copa2", 108, 101, 23, 255, true},
    {"Supercopa", 47, 48, 46, 255, true},
    {"ZoneUpper0", 51, 103, 48, 255, true},
    {"ZoneUpper1", 147, 40, 22, 255, true},
    {"ZoneLower1", 255, 127.5f, 0, 255, true},
    {"ZoneLower0", 100, 24, 14, 255, true},
    {"SlotOrange", 255, 172, 0, 255, true},
    {"SlotBlue", 0, 152, 188, 255, true},
    {"SlotGreen", 162, 176, 54, 255, true},
    {"SlotYellow", 248, 240, 0, 255, true},
    {"SlotRed", 246, 43, 50, 255, true},
    {"SlotBrown", 114, 64, 36, 255, true},
};
constexpr size_t kNamedCount = sizeof(kNamedColors) / sizeof(kNamedColors[0]);
static_assert(kNamedCount == 71);

// One colour each for the whole run; scripts get references to them.
C s_arrNamed[kNamedCount];

void FillNamedColors()
{
    const float k = 1.0f / 255.0f;
    for (size_t i = 0; i < kNamedCount; ++i)
    {
        const SNamedColor& n = kNamedColors[i];
        s_arrNamed[i] = n.bytes ? C(n.r * k, n.g * k, n.b * k, n.a * k) : C(n.r, n.g, n.b, n.a);
    }
}

CLuaClassTables s_tColor;

struct QvnWrapColor
{
    static void Register();
};

void QvnWrapColor::Register()
{
    s_tColor.RegisterClass(kClass);
    FillNamedColors();
    CLuaParams table = LuaGetGlobal(kClass);
    lua_State* L = table.m_pL;
    if (!L)
        return;
    if (lua_istable(L, -1))
    {
        for (size_t i = 0; i < kNamedCount; ++i)
        {
            lua_pushstring(L, kNamedColors[i].name);
            CLuaParams push(L);
            LuaPushObject(push, &s_arrNamed[i], kClass);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
}

[[maybe_unused]] int s_iColor = s_tColor.Gc(LuaGcDeleteOwned)
                                    .ClassFunction("New", New)
                                    .Property(LuaReadWrite<Self, "r", LuaNumber, &C::r, &C::r>)
                                    .Property(LuaReadWrite<Self, "g", LuaNumber, &C::g, &C::g>)
                                    .Property(LuaReadWrite<Self, "b", LuaNumber, &C::b, &C::b>)
                                    .Property(LuaReadWrite<Self, "a", LuaNumber, &C::a, &C::a>)
                                    .Property(LuaSourceReadOnly<Self, "QvnWrapColor", "dword", LuaInteger, Dword>)
                                    .Method(Row<"__eq", Eq>)
                                    .Method(Row<"__add", AddOp>)
                                    .Method(Row<"__sub", SubOp>)
                                    .Method(Row<"__mul", Mul>)
                                    .Method(Row<"__div", Div>)
                                    .Method(Row<"__tostring", ToString>)
                                    .Method(Row<"Distance", Distance>)
                                    .Method(Row<"DistanceSq", DistanceSq>)
                                    .Method(Row<"Set", Set>)
                                    .Method(Row<"ClampRGB", ClampRGB>)
                                    .Method(Row<"ClampRGBA", ClampRGBA>)
                                    .Method(Row<"SetGrey", SetGrey>)
                                    .Method(Row<"SetComplementary", SetComplementary>)
                                    .Method(Row<"SetComplementaryEx", SetComplementaryEx>)
                                    .Method(Row<"Normalize", Normalize>)
                                    .Method(Row<"MultiplyRGB", MultiplyRGB>)
                                    .Method(Row<"MultiplyRGBA", MultiplyRGBA>)
                                    .Method(Row<"Approach", Approach>)
                                    .Method(Row<"Lerp", LerpColors<true>>)
                                    .Method(Row<"LerpRGB", LerpColors<false>>)
                                    .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterColor() { QvnWrapColor::Register(); }
