#include <gtest/gtest.h>

#include <string>

#include "../Lua/LuaTestHost.h"
#include "Lua/Lua/LuaParams.h"

namespace {
struct SCase
{
    const char* expression;
    std::string expected;
};

void ExpectAll(CLuaTestHost& host, const SCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(host.Eval(cases[i].expression), cases[i].expected) << cases[i].expression;
}

// Runs a chunk and gives the text of the error it raised.
std::string ErrorOf(CLuaTestHost& host, const std::string& chunk) { return host.Run(chunk); }

// Shorthand of the tests' Lua: s(v) is the value's text.
const char kHelpers[] = "function V(x, y) return Vector2.New(x, y) end\n"
                        "function B(a, b, c, d) return Box2.New(a, b, c, d) end\n"
                        "function s(v) return tostring(v) end\n"
                        "function f(x) return string.format('%.7g', x) end\n";
} // namespace

TEST(ValueTypesTest, Vector2)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    const SCase cases[] = {
        {"s(V(1.5, -2))", "(1.500000, -2.000000)"},
        {"s(Vector2.New(V(1, 1), V(4, 5)))", "(3.000000, 4.000000)"},
        {"(function() local a = V(1, 2) local c = Vector2.New(a) c.x = 9 return s(a) end)()", "(1.000000, 2.000000)"},
        {"s(Vector2.New(5))", "(5.000000, 0.000000)"},
        {"s(Vector2.New())", "(0.000000, 0.000000)"},
        {"(function() local v = V(9, 9) v:Set(V(1, 1), V(4, 6)) return s(v) end)()", "(3.000000, 5.000000)"},
        {"(function() local v = V(9, 9) v:Set(7) return s(v) end)()", "(7.000000, 0.000000)"},
        {"(function() local v = V(9, 9) v:Set('7') return s(v) end)()", "(9.000000, 9.000000)"},
        {"(function() local v, a, b = V(), V(5, 5), V(1, 2) local r = v:Sub(a, b) return s(v) .. s(r) end)()",
         "(4.000000, 3.000000)nil"},
        {"(function() local a, b = V(5, 5), V(1, 2) local c = a - b return s(c) .. s(a) .. s(b) end)()",
         "(4.000000, 3.000000)(5.000000, 5.000000)(1.000000, 2.000000)"},
        {"s(-V(0, 0))", "(-0.000000, -0.000000)"},
        {"-V(0, 0) == V(0, 0)", "true"},
        {"(function() local v = V(0, 0) v:NormalizeSafe() return s(v) end)()", "(0.000000, 0.000000)"},
        {"(function() local v = V(1e-8, 0) v:NormalizeSafe() return math.abs(v.x - 0.1) < 1e-7 end)()", "true"},
        {"(function() local v = V(3, 4) v:NormalizeSafe() return f(v.x) .. ' ' .. f(v.y) end)()", "0.6 0.8"},
        {"f(V(1, 0):GetAngle(V(0, 1)))", "1.570796"},
        {"f(V(0, 1):GetAngle(V(1, 0)))", "-1.570796"},
        {"V(1, 0):CCW(V(0, 1)) .. ' ' .. V(0, 1):CCW(V(1, 0))", "1 -1"},
        {"(function() local v = V(2, 0) local r = v:Rotate(math.pi / 2) return f(v.y) .. s(r) end)()", "2nil"},
        {"f(V(5, 7):DistanceToSegment(V(10, 2), V(20, 2)))", "7.071068"},
        {"V(15, 5):DistanceToSegment(V(10, 2), V(20, 2))", "3"},
        {"V(25, 2):DistanceToSegment(V(10, 2), V(20, 2))", "5"},
        {"V(1, 0):IsUnitary() and V(0.99999, 0):IsUnitary()", "true"},
        {"V(100, 0):IsEqual(V(100.001, 0))", "true"},
        {"V(0, 0):IsEqual(V(0.000001, 0))", "false"},
        {"V(0 / 0, 1):IsNoDirty()", "true"},
        // The origin, whichever sign of zero the generator's draw leaves.
        {"(function() local v = V(1, 1) v:Rand(0) return tostring(v.x == 0 and v.y == 0) end)()", "true"},
        {"(function() for i = 1, 200 do local v = V() v:Rand(3) if v.lengthSq > 9 then return 'out' end end "
         "return 'in' end)()",
         "in"},
        {"s(V(1, 2) * V(3, 4))", "(0.000000, 0.000000)"},
        {"s(V(2, 4) / 2)", "(1.000000, 2.000000)"},
        {"V(3, 4).length .. ' ' .. V(3, 4):Get_lengthSq()", "5 25"},
        {"V(3, 4):Dot(V(1, 1))", "7"},
        {"(function() local v = V(1, 5) v:Maximize(V(3, 2)) return s(v) end)()", "(3.000000, 5.000000)"},
        {"(function() local v = V() v:Minimize(V(3, 2), V(1, 4)) return s(v) end)()", "(1.000000, 2.000000)"},
        {"(function() local v = V(1, 3) v:NormalizeSum() return f(v.x) end)()", "0.25"},
        {"(function() local v = V() v:Lerp(V(0, 0), V(10, 20), 0.5) return s(v) end)()", "(5.000000, 10.000000)"},
    };
    ExpectAll(host, cases, sizeof cases / sizeof cases[0]);
    EXPECT_NE(ErrorOf(host, "local v = 2 * V(1, 1)").find("userdata expected, got number"), std::string::npos);
    EXPECT_NE(
        ErrorOf(host, "local v = V(1, 1) v.length = 3").find("Can't modify a read-only property (CQvEVector2::length)"),
        std::string::npos);
    EXPECT_NE(
        ErrorOf(host, "V(1, 1):Set_lengthSq(3)").find("Can't modify a read-only property (CQvEVector2::lengthSq)"),
        std::string::npos);
    EXPECT_NE(ErrorOf(host, "V(1, 1):Dot(nil)").find("Null object reference (QvnWrapVector::QvnWrapVector2::Dot)"),
              std::string::npos);
    EXPECT_NE(ErrorOf(host, "Vector2.Get_x(nil)").find("Null object reference (QvnWrapVector::x)"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "Vector2.New(V(1, 1), nil)").find("(QvnWrapVector::QvnWrapVector2::New)"),
              std::string::npos);
}

TEST(ValueTypesTest, Box2)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    const SCase cases[] = {
        {"s(Box2.New())", "{min: (0.000000, 0.000000), \tmax: (0.000000, 0.000000)}"},
        {"s(Box2.New(V(1, 2), V(3, 4)))", "{min: (1.000000, 2.000000), \tmax: (3.000000, 4.000000)}"},
        {"s(Box2.New(1, 2))", "{min: (1.000000, 2.000000), \tmax: (0.000000, 0.000000)}"},
        {"(function() local b = B(0, 0, 1, 1) local c = Box2.New(b) c:MoveX(5) return s(b.min) end)()",
         "(0.000000, 0.000000)"},
        {"(function() local b = B() b:Set(1, 2, 3, 4) return s(b) end)()",
         "{min: (1.000000, 2.000000), \tmax: (3.000000, 4.000000)}"},
        {"(function() local b = B(5, 5, 5, 5) b:Set(7) return s(b) end)()",
         "{min: (7.000000, 0.000000), \tmax: (0.000000, 0.000000)}"},
        {"(function() local b = B() b:Set(V(1, 1), V(2, 3)) return s(b.max) end)()", "(2.000000, 3.000000)"},
        {"B(0, 0, 10, 10):IsInside(V(10, 5))", "true"},
        {"B(0, 0, 10, 10):IsIntersecting(B(10, 0, 20, 10))", "false"},
        {"B(0, 0, 10, 10):IsIntersecting(B(5, 5, 20, 10))", "true"},
        {"s(B(1, 2, 3, 4):GetVertex(4)) == s(B(1, 2, 3, 4):GetVertex(0))", "true"},
        {"s(B(1, 2, 3, 4):GetVertex(3))", "(1.000000, 2.000000)"},
        {"s(B(0, 0, 10, 20):GetGridPoint(3, 3, 1, 1))", "(5.000000, 10.000000)"},
        {"B(0, 0, 10, 20):GetGridPoint(1, 3, 1, 1).x == math.huge", "true"},
        // Counts and indices are unsigned: -1 is 4294967295, also past the
        // smallest integer.
        {"B(0, 0, 10, 20):GetGridPoint(-1e20, 3, -1, 1).x", "20"},
        {"(function() local b = B(0, 0, 10, 10) b:Enlarge(-1) return s(b) end)()",
         "{min: (1.000000, 1.000000), \tmax: (9.000000, 9.000000)}"},
        {"(function() local b = B(0, 0, 2, 2) b:Enlarge(-3) return b.area .. ' ' .. tostring(b:IsInside(V(1, 1))) "
         "end)()",
         "16 false"},
        {"(function() local a, b = B(0, 0, 2, 8), B(0, 0, 4, 4) return tostring(a < b) .. tostring(b < a) .. "
         "tostring(a <= b) .. tostring(b <= a) .. tostring(a == b) end)()",
         "falsefalsetruetruefalse"},
        {"B(0, 0, 2, 3).area == B(0, 0, 2, 3).volume", "true"},
        {"(function() local b = B(0, 0, 10, 10) b:Join(B(2, 2, 3, 3)) return s(b) end)()",
         "{min: (0.000000, 0.000000), \tmax: (10.000000, 10.000000)}"},
        {"B(0, 0, 10, 10):GetDistanceSq(V(13, 14))", "25"},
        {"s(B(0, 0, 10, 10):GetNearestPointInside(V(13, -4)))", "(10.000000, 0.000000)"},
        {"(function() local b = B(0, 0, 4, 2) b.center = V(10, 10) return s(b) end)()",
         "{min: (8.000000, 9.000000), \tmax: (12.000000, 11.000000)}"},
        {"(function() local b = B(0, 0, 4, 2) b.diameterX = 8 return s(b) end)()",
         "{min: (-2.000000, 0.000000), \tmax: (6.000000, 2.000000)}"},
        {"(function() local b = B(1, 2, 3, 4) b.minRef.x = 5 return b.min.x end)()", "5"},
        {"(function() local b = B(1, 2, 3, 4) b.min.x = 5 return b.min.x end)()", "1"},
        // A corner reference keeps its box alive.
        {"(function() local r = B(1, 2, 3, 4).maxRef collectgarbage() collectgarbage() return r.y end)()", "4"},
        {"B(0, 0, 4, 2).averageRadiusXY .. ' ' .. B(0, 0, 4, 2).maxDiameterXY .. ' ' .. B(0, 0, 4, 2).minDiameterXY",
         "1.5 4 2"},
    };
    ExpectAll(host, cases, sizeof cases / sizeof cases[0]);
    EXPECT_NE(
        ErrorOf(host, "local b = B(0, 0, 1, 1) b.area = 2").find("Can't modify a read-only property (CQvEBox2::area)"),
        std::string::npos);
    EXPECT_NE(ErrorOf(host, "local b = B(0, 0, 1, 1) b.radius = V()")
                  .find("Can't modify a read-only property (QvnWrapBox2::radius)"),
              std::string::npos);
    EXPECT_NE(ErrorOf(host, "Box2.Get_area(nil)").find("Null object reference (QvnWrapBox2::area)"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "B():Set(V(), nil)").find("(QvnWrapBox2::QvnWrapBox2::Set)"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "Box2.Get_min(nil)").find("(QvnWrapBox2::QvnWrapBox2::Get_min)"), std::string::npos);
}

TEST(ValueTypesTest, ObjectsOfAnotherClassAreRefusedNotWrittenInto)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    host.Run("vec = V(1, 2) box = B(0, 0, 1, 1)");
    EXPECT_NE(ErrorOf(host, "Box2.MoveX(vec, 100)").find("Box2 expected, got Vector2"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "box:Copy(Color.New())").find("Box2 expected, got Color"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "Color.Set(vec, 1, 2, 3, 4)").find("Color expected, got Vector2"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "Date.IncDay(box)").find("Date expected, got Box2"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "vec:Dot({})").find("userdata expected, got nil"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "vec:Dot(io.stdout)").find("userdata expected"), std::string::npos);
    EXPECT_EQ(host.Eval("s(vec)"), "(1.000000, 2.000000)");
    // A finaliser called by a script frees once; the value then reads as no object.
    EXPECT_NE(ErrorOf(host, "local b = B(1, 2, 3, 4) local r = b.minRef Box2.__gc(b) Box2.__gc(b) return r.x")
                  .find("Null object reference (QvnWrapVector::x)"),
              std::string::npos);
    EXPECT_EQ(host.Eval("utils_lib.raweq(vec, vec) and utils_lib.raweq(nil, nil) and "
                        "not utils_lib.raweq(vec, nil) and not utils_lib.raweq(vec, V(1, 2))"),
              "true");
    host.Run("for i = 1, 1000 do local v = V(i, i) + V(1, 1) end collectgarbage()");
    EXPECT_EQ(host.ErrorCount(), 7u);
}

TEST(ValueTypesTest, Color)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    const SCase cases[] = {
        {"s(Color.New())", "0xFF000000"},
        {"Color.New().dword", "-16777216"},
        {"Color.New(4294901760) == Color.Red and Color.New(-65536) == Color.Red", "true"},
        {"Color.New(-1) == Color.White", "true"},
        {"(function() local c = Color.New(255, 128, 0, 255) return c.r .. ' ' .. f(c.g) .. ' ' .. c.a end)()",
         "1 0.5019608 1"},
        {"(function() local c = Color.New(2, 0, 0) return f(c.r) .. ' ' .. f(c.a) end)()", "0.007843138 0.003921569"},
        {"(function() local c = Color.New(0.2, 0.4, 0.6, 0.8) c:Set(Color.Red) return s(c) end)()", "0xFFFF0000"},
        {"(function() local c = Color.New() c:Set(255, 0, 0) return c.r .. ' ' .. s(c) end)()", "255 0xFF010000"},
        {"(function() local c = Color.New() c:Set(1.5, -0.5, 0, 1) return s(c) end)()", "0xFF7E8100"},
        {"Color.Red == Color.New(1, 0, 0, 1) and Color.Red == Color.Negative and Color.Negative == Color.RedOver",
         "true"},
        {"Color.ZoneLower1 == Color.Orange", "true"},
        {"(function() local c = Color.New(0.5, 0.5, 0.5, 0.3) + Color.New(0.1, 0.1, 0.1, 1) return f(c.a) end)()",
         "0.3"},
        {"s(Color.New(0.5, 0.2, 0.1, 0.5) - Color.New(0.5, 0.2, 0.1, 0.5))", "0x7F000000"},
        {"(function() local c = Color.New() c:Set(0, 1, 0.5, 1.5) c:ClampRGBA() local d = Color.New() "
         "d:Set(2, 2, 2, 2) d:ClampRGB() return c.g .. ' ' .. c.a .. ' ' .. d.r .. ' ' .. d.a end)()",
         "1 1 1 2"},
        {"(function() local c = Color.New(0.2, 0.4, 0.6, 1) c:Approach(Color.White, 0) return s(c) end)()",
         "0xFF336699"},
        {"(function() local c = Color.New(0.5, 0.5, 0.5, 0.5) c:Approach(Color.New(0.5, 1, 0, 0.5), -0.1) "
         "return f(c.r) .. ' ' .. f(c.g) .. ' ' .. f(c.b) end)()",
         "0.6 0.4 0.6"},
        {"(function() local c = Color.New(0.2, 0.4, 0.6, 0.7) c:Normalize(0) return s(c) .. ' ' .. f(c.a) end)()",
         "0xB2000000 0.7"},
        {"math.floor(Color.Black:Distance(Color.White) + 0.5)", "100"},
        {"Color.Red:DistanceSq(Color.Red)", "0"},
        {"s(Color.Text)", "0xFFDDDDDD"},
        {"(function() local t = Color.Text t:MultiplyRGB(0) return s(Color.Text) end)()", "0xFF000000"},
    };
    ExpectAll(host, cases, sizeof cases / sizeof cases[0]);
    EXPECT_NE(ErrorOf(host, "local c = Color.New() c.dword = 1")
                  .find("Can't modify a read-only property (QvnWrapColor::dword)"),
              std::string::npos);
    EXPECT_NE(ErrorOf(host, "Color.Get_dword(nil)").find("(QvnWrapColor::QvnWrapColor::Get_dword)"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "Color.Get_r(nil)").find("Null object reference (QvnWrapColor::r)"), std::string::npos);
    EXPECT_NE(ErrorOf(host, "local c = 2 * Color.New()").find("userdata expected, got number"), std::string::npos);
}

// Getters and setters called on something that is no object of their class
// name the wrapper's source and the member label in the error.
TEST(ValueTypesTest, PropertyMisuseNamesTheMember)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    const SCase cases[] = {
        {"Vector2.Get_x(nil)", "Null object reference (QvnWrapVector::x)"},
        {"Vector2.Set_y(nil, 1)", "Null object reference (QvnWrapVector::y)"},
        {"Vector2.Get_length(nil)", "Null object reference (QvnWrapVector::length)"},
        {"Box2.Get_min(nil)", "Null object reference (QvnWrapBox2::QvnWrapBox2::Get_min)"},
        {"B(0, 0, 1, 1):Set_max(nil)", "Null object reference (QvnWrapBox2::QvnWrapBox2::Set_max)"},
        {"Box2.Get_minRef(nil)", "Null object reference (QvnWrapBox2::QvnWrapBox2::Get_minRef)"},
        {"Box2.Set_diameterX(nil, 1)", "Null object reference (QvnWrapBox2::diameterX)"},
        {"Box2.Get_area(nil)", "Null object reference (QvnWrapBox2::area)"},
        {"B(0, 0, 1, 1):Set_center(V(1, 1), 2) Box2.Get_center(nil)",
         "Null object reference (QvnWrapBox2::QvnWrapBox2::Get_center)"},
        {"Color.Set_g(nil, 1)", "Null object reference (QvnWrapColor::g)"},
        {"Color.Get_dword(nil)", "Null object reference (QvnWrapColor::QvnWrapColor::Get_dword)"},
        {"Date.Get_day(nil)", "Null object reference (QvnWrapDate::day)"},
        {"Date.Get_textMonth(nil)", "Null object reference (QvnWrapDate::textMonth)"},
    };
    for (const SCase& c : cases)
        EXPECT_NE(ErrorOf(host, c.expression).find(c.expected), std::string::npos) << c.expression;
}
