#include "core/QvEHelpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(QvEHelpersTest, FormatNTruncatesAndAlwaysTerminates)
{
    struct Case
    {
        const char* text;
        int result;
        const char* kept;
    } cases[] = {
        {"0123456789", 8, "0123456"}, // does not fit
        {"0123456", 7, "0123456"},    // fits with its terminator
        {"01234567", 8, "0123456"},   // fills the buffer exactly
        {"", 0, ""},
    };
    for (const Case& c : cases)
    {
        char buf[12];
        std::memset(buf, 'X', sizeof(buf));
        EXPECT_EQ(FormatN(buf, 8, "%s", c.text), c.result) << c.text;
        EXPECT_STREQ(buf, c.kept);
        EXPECT_EQ(buf[8], 'X'); // nothing written past size
    }
    char buf[16];
    EXPECT_EQ(FormatN(buf, sizeof(buf), "%d-%s", 42, "ok"), 5);
    EXPECT_STREQ(buf, "42-ok");
    EXPECT_EQ(FormatN(buf, 1, "%s", "abc"), 1);
    EXPECT_STREQ(buf, "");
}

TEST(QvEHelpersTest, FormatStaticKeepsAtMost1023Characters)
{
    const std::string big(2000, 'a');
    const char* out = FormatStatic("%s", big.c_str());
    EXPECT_EQ(std::strlen(out), 1023u);
    EXPECT_EQ(std::string(out), big.substr(0, 1023));
    // The same buffer every time, overwritten by the next call.
    EXPECT_EQ(FormatStatic("%d", 7), out);
    EXPECT_STREQ(out, "7");
}

TEST(QvEHelpersTest, ClampAndMoveTowards)
{
    struct ClampCase
    {
        float v, lo, hi, result;
    } clamps[] = {{5, 0, 1, 1}, {-1, 0, 1, 0}, {0.5f, 1, 0, 0}, {0.25f, 0, 1, 0.25f}};
    for (const ClampCase& c : clamps)
    {
        EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.result) << c.v << " " << c.lo << " " << c.hi;
    }
    struct MoveCase
    {
        float v, step, target, result;
    } moves[] = {{0, 0.3f, 1, 0.3f}, {0, 0.3f, 0.2f, 0.2f}, {1, 0.25f, 0, 0.75f}, {1, 0.3f, 1, 1}};
    for (const MoveCase& c : moves)
    {
        float v = c.v;
        MoveTowards(v, c.step, c.target);
        EXPECT_FLOAT_EQ(v, c.result);
    }
}

TEST(QvEHelpersTest, MinOfIsTheLibraryFminBitForBit)
{
    // Called through a pointer so that the compiler cannot fold the library's answer.
    float (*volatile library)(float, float) = std::fmin;
    const float nan = std::nanf("");
    const float inf = HUGE_VALF;
    const float values[] = {0.0f, -0.0f, 1.5f, -1.5f, 1e-40f, -1e-40f, inf, -inf, nan, -nan, 3.0f};
    for (float a : values)
        for (float b : values)
        {
            const float want = library(a, b);
            const float got = MinOf(a, b);
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << a << " " << b;
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << a << " " << b;
        }
}

TEST(QvEHelpersTest, ApproxLengthIsTheBitTrick)
{
    struct Case
    {
        CQvEVector3 v;
        float result;
    } cases[] = {
        {{1, 0, 0}, 1.0f},
        {{2, 0, 0}, 2.0f},
        {{3, 4, 0}, 5.125f},
        {{0, 0, 0.5f}, 0.5f},
        {{0, 0, 0}, std::bit_cast<float>(0x1FC00000)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ApproxLength(c.v), c.result) << c.v.x << "," << c.v.y;
    }
}

TEST(QvEHelpersTest, FifthFloatComparatorSortsAndTreatsNaNAsEqual)
{
    struct Record
    {
        float f[5];
        int id;
    } recs[] = {
        {{9, 9, 9, 9, 3.0f}, 0},
        {{0, 0, 0, 0, -1.0f}, 1},
        {{1, 1, 1, 1, 2.0f}, 2},
    };
    std::qsort(recs, 3, sizeof(Record), CompareFifthFloat);
    EXPECT_EQ(recs[0].id, 1);
    EXPECT_EQ(recs[1].id, 2);
    EXPECT_EQ(recs[2].id, 0);
    Record nan{{0, 0, 0, 0, std::nanf("")}, 3};
    EXPECT_EQ(CompareFifthFloat(&nan, &recs[0]), 0);
    EXPECT_EQ(CompareFifthFloat(&recs[0], &nan), 0);
}

TEST(QvEHelpersTest, InvertMatrixReturnsTheDeterminantOrZero)
{
    CQvEMatrix m, inv;
    plat::D3DXMatrixScaling(&m, 2, 4, 0.5f);
    EXPECT_FLOAT_EQ(InvertMatrix(inv, m), 4.0f);
    EXPECT_FLOAT_EQ(inv.m[1][1], 0.25f);
    EXPECT_TRUE((m * inv).IsIdentity());
    plat::D3DXMatrixScaling(&m, 2, 0, 1);
    EXPECT_EQ(InvertMatrix(inv, m), 0.0f);
}

TEST(QvEHelpersTest, PlaneDistanceAndBoxCentres)
{
    const CQvEPlane ground(0, 1, 0, -2);
    EXPECT_EQ(ground.Distance(CQvEVector3(5, 3, 1)), 1.0f);
    EXPECT_EQ(ground.Distance(CQvEVector3(5, 0, 1)), -2.0f);
    EXPECT_EQ(CQvEBox(CQvEVector3(0, 2, -4), CQvEVector3(2, 4, 0)).GetCenter(), CQvEVector3(1, 3, -2));
    EXPECT_EQ(Dot(CQvEVector3(1, 2, 3), CQvEVector3(4, -5, 6)), 12.0f);
}

} // namespace
