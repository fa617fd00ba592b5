#include "core/math/QvEMath.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"

#include <cfenv>
#include <cmath>
#include <numbers>
#include <pugixml.hpp>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(QvEMathTest, LayoutsMatchTheExtensionLibraryRecords)
{
    static_assert(sizeof(CQvEVector2) == 8 && sizeof(CQvEVector3) == 12 && sizeof(CQvEVector4) == 16);
    static_assert(sizeof(CQvEQuaternion) == 16 && sizeof(CQvEColor) == 16 && sizeof(CQvEPlane) == 16);
    static_assert(sizeof(CQvEBox) == 24 && sizeof(CQvEBox2) == 16 && sizeof(CQvEMatrix) == 64);
    static_assert(std::is_trivially_copyable_v<CQvEVector3> && std::is_trivially_copyable_v<CQvEMatrix>);
    static_assert(std::is_standard_layout_v<CQvEColor> && std::is_standard_layout_v<CQvEBox>);
    CQvEQuaternion q;
    EXPECT_EQ(q, CQvEQuaternion(0, 0, 0, 1));
    EXPECT_TRUE(CQvEMatrix().IsIdentity());
}

TEST(QvEMathTest, NormalizeKeepLength)
{
    struct Case
    {
        CQvEVector3 in;
        CQvEVector3 dir;
        float length;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}, 5.0f},
        {{0, 0, 0}, {0, 1, 0}, 0.0f},
        // At or below the threshold the direction is straight up and the length kept.
        {{1e-7f, 0, 0}, {0, 1, 0}, 1e-7f},
        {{0, -2, 0}, {0, -1, 0}, 2.0f},
    };
    for (const Case& c : cases)
    {
        CQvEVector3 v = c.in;
        float len = -1.0f;
        v.NormalizeKeepLength(len);
        ExpectVec(v, c.dir.x, c.dir.y, c.dir.z);
        EXPECT_FLOAT_EQ(len, c.length);
    }
}

TEST(QvEMathTest, NormalizingZeroGivesZero)
{
    CQvEVector3 v;
    v.NormalizedCross(CQvEVector3(1, 0, 0), CQvEVector3(2, 0, 0));
    EXPECT_EQ(v, CQvEVector3(0, 0, 0));
    v = CQvEVector3(0, 0, 0);
    v.NormalizeToLength(5.0f);
    EXPECT_EQ(v, CQvEVector3(0, 0, 0));
    v = CQvEVector3(0, 3, 4);
    v.NormalizeToLength(10.0f);
    ExpectVec(v, 0, 6, 8, 1e-5f);
    v.Cross(CQvEVector3(1, 0, 0), CQvEVector3(0, 1, 0));
    EXPECT_EQ(v, CQvEVector3(0, 0, 1));
}

TEST(QvEMathTest, ColorPacking)
{
    struct Case
    {
        CQvEColor color;
        uint32_t argb;
    } cases[] = {
        {{0.5f, 0, 0, 1}, 0xFF7F0000u},                                  // 127.5 truncates to 127
        {{1, 0.5f, 0, 1}, 0xFFFF7F00u},  {{1.5f, 0, 0, 0}, 0x007E0000u}, // 382 keeps its low byte
        {{-0.5f, 0, 0, 0}, 0x00810000u},                                 // -127 keeps its low byte
        {{0, 0, 0, 0}, 0x00000000u},     {{1, 1, 1, 1}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.color.ToARGB(), c.argb) << c.color.r;
    }
    const CQvEColor fromPacked(0x80FF0000u);
    EXPECT_EQ(fromPacked, CQvEColor(1.0f, 0.0f, 0.0f, 128.0f * (1.0f / 255.0f)));
    // Every packed value survives the round trip.
    for (uint32_t v : {0x00000000u, 0x12345678u, 0x80FF7F01u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(CQvEColor(v).ToARGB(), v);
    }
    // Not-a-number channels must not be undefined behaviour.
    const CQvEColor nan(std::nanf(""), 0, 0, 1);
    EXPECT_EQ(nan.ToARGB() & 0xFF00FFFFu, 0xFF000000u);
}

TEST(QvEMathTest, ColorFromXmlHex)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<k colour=\"FF8000\" bad=\"zz\" short=\"80\"/>"));
    const pugi::xml_node node = doc.child("k");
    struct Case
    {
        const char* attribute;
        CQvEColor expected;
    } cases[] = {
        {"colour", {1.0f, 128.0f * (1.0f / 255.0f), 0.0f, 1.0f}},
        {"short", {0.0f, 0.0f, 128.0f * (1.0f / 255.0f), 1.0f}},
        {"bad", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"missing", {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        CQvEColor col(0.3f, 0.3f, 0.3f, 0.3f);
        col.FromXmlHex(node, c.attribute);
        EXPECT_EQ(col, c.expected) << c.attribute;
    }
}

TEST(QvEMathTest, RotateLeavesNearIdentityAndTinyVectorsAlone)
{
    CQvEQuaternion quarterY;
    quarterY.FromAxisAngle(CQvEVector3(0, 1, 0), kPi / 2);
    struct Case
    {
        CQvEVector3 v;
        CQvEQuaternion q;
        CQvEVector3 expected;
    } cases[] = {
        {{1, 2, 3}, CQvEQuaternion(), {1, 2, 3}},
        {{0.00005f, 0, 0}, quarterY, {0.00005f, 0, 0}},
        // |w| at the threshold counts as no rotation, not renormalised.
        {{1, 0, 0}, {0.0f, 0.1f, 0.0f, 0.9999999f}, {1, 0, 0}},
        {{1, 0, 0}, {0.0f, 0.1f, 0.0f, -0.9999999f}, {1, 0, 0}},
        // The same sense as a Y rotation matrix: +x turns to -z.
        {{1, 0, 0}, quarterY, {0, 0, -1}},
        {{0, 0, 1}, quarterY, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CQvEVector3 v = c.v;
        v.Rotate(c.q);
        ExpectVec(v, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(QvEMathTest, RotateAgreesWithTheQuaternionMatrix)
{
    CQvEQuaternion q;
    plat::D3DXQuaternionRotationYawPitchRoll(&q, 0.3f, -0.7f, 1.1f);
    CQvEMatrix m;
    plat::D3DXMatrixRotationQuaternion(&m, &q);
    const CQvEVector3 v(0.4f, -1.5f, 2.0f);
    CQvEVector3 byQuat = v;
    byQuat.Rotate(q);
    CQvEVector3 byMatrix = v;
    byMatrix.TransformNormal(m);
    ExpectVec(byQuat, byMatrix.x, byMatrix.y, byMatrix.z, 1e-5f);
}

TEST(QvEMathTest, RotateTowardsLimited)
{
    CQvEVector3 v(0, 0, 1);
    EXPECT_TRUE(v.RotateTowardsLimited(CQvEVector3(1, 0, 0), kPi / 4));
    const float h = std::sqrt(0.5f);
    ExpectVec(v, h, 0, h, 1e-5f);
    EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);

    v = CQvEVector3(0, 0, 1);
    EXPECT_FALSE(v.RotateTowardsLimited(CQvEVector3(1, 0, 0), kPi));
    EXPECT_EQ(v, CQvEVector3(0, 0, 1));

    // Straight back: the limit still applies, and the result stays a unit
    // vector square to nothing in particular but 30 degrees from `from`.
    v = CQvEVector3(-1, 0, 0);
    EXPECT_TRUE(v.RotateTowardsLimited(CQvEVector3(1, 0, 0), kPi / 6));
    EXPECT_NEAR(v.x, std::cos(kPi / 6), 1e-5f);
    EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
}

TEST(QvEMathTest, Boxes)
{
    CQvEBox box;
    box.AddPoint(CQvEVector3(1, -2, 3));
    EXPECT_EQ(box.min, CQvEVector3(1, -2, 3));
    EXPECT_EQ(box.max, CQvEVector3(1, -2, 3));
    box.AddPoint(CQvEVector3(-1, 4, 3));
    EXPECT_EQ(box.min, CQvEVector3(-1, -2, 3));
    EXPECT_EQ(box.max, CQvEVector3(1, 4, 3));
    EXPECT_EQ(box.GetCenter(), CQvEVector3(0, 1, 3));

    const CQvEBox2 unit(0, 0, 1, 1);
    struct Case
    {
        CQvEVector2 p;
        float distSq;
        CQvEVector2 clamped;
        bool inside;
    } cases[] = {
        {{3, 0}, 4.0f, {1, 0}, false},
        {{0.5f, 0.5f}, 0.0f, {0.5f, 0.5f}, true},
        {{1, 1}, 0.0f, {1, 1}, true},
        {{-1, 3}, 5.0f, {0, 1}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(unit.GetDistanceSq(c.p), c.distSq);
        CQvEVector2 out;
        unit.ClampPoint(c.p, out);
        EXPECT_EQ(out, c.clamped);
        EXPECT_EQ(unit.Contains(c.p), c.inside);
    }
    EXPECT_EQ(unit.GetCenter(), CQvEVector2(0.5f, 0.5f));
    CQvEBox2 joined = unit;
    joined.Join(CQvEBox2(-1, 0.5f, 0.5f, 2));
    EXPECT_EQ(joined, CQvEBox2(-1, 0, 1, 2));
}

TEST(QvEMathTest, ScalarHelpers)
{
    int a = 2, b = 2;
    EXPECT_EQ(&MinRef(a, b), &b);
    EXPECT_EQ(&MaxRef(a, b), &b);
    int lo = 1, hi = 3;
    EXPECT_EQ(&MinRef(lo, hi), &lo);
    EXPECT_EQ(&MinRef(hi, lo), &lo);
    EXPECT_EQ(&MaxRef(lo, hi), &hi);
    EXPECT_EQ(&MaxRef(hi, lo), &hi);
    float t = 1.0f;
    EXPECT_FALSE(UpdateMax(t, 1.0f));
    EXPECT_TRUE(UpdateMax(t, 2.0f));
    EXPECT_EQ(t, 2.0f);
}

TEST(QvEMathTest, NormalizedXZAndRowLengths)
{
    const CQvEVector3 lo(-2, 0, 10), hi(2, 5, 20);
    EXPECT_EQ(GetNormalizedXZ(hi, lo, hi), CQvEVector2(1, 1));
    EXPECT_EQ(GetNormalizedXZ(CQvEVector3(0, 1, 15), lo, hi), CQvEVector2(0.5f, 0.5f));
    EXPECT_EQ(GetNormalizedXZ(CQvEVector3(4, 0, 0), lo, hi), CQvEVector2(1.5f, -1.0f));

    CQvEMatrix scale, rot;
    plat::D3DXMatrixScaling(&scale, 2, 3, 4);
    plat::D3DXMatrixRotationY(&rot, 0.8f);
    const CQvEVector3 lengths = GetMatrixRowLengths(scale * rot);
    ExpectVec(lengths, 2, 3, 4, 1e-5f);
}

TEST(QvEMathTest, FpuControlMasksTraps)
{
    EXPECT_TRUE(QvResetFpuControl());
    volatile float zero = 0.0f;
    volatile float r = 1.0f / zero; // must not trap
    EXPECT_TRUE(std::isinf(r));
    EXPECT_TRUE(QvResetFpuControl());
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

} // namespace
