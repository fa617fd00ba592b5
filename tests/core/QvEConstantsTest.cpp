#include "core/QvEConstants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(QvEConstantsTest, UndefinedMarkersHaveAllBitsSet)
{
    const float u = UNDEFINED_FLOAT;
    EXPECT_FALSE(u == u); // a NaN: only the bit pattern can find it
    EXPECT_EQ(Bits(u), 0xFFFFFFFFu);
    EXPECT_TRUE(IsUndefinedFloat(u));
    EXPECT_FALSE(IsUndefinedFloat(std::nanf("")));
    EXPECT_FALSE(IsUndefinedFloat(0.0f));

    for (float f :
         {UNDEFINED_VECTOR3.x, UNDEFINED_VECTOR3.y, UNDEFINED_VECTOR3.z, UNDEFINED_VECTOR4.x, UNDEFINED_VECTOR4.y,
          UNDEFINED_VECTOR4.z, UNDEFINED_VECTOR4.w, UNDEFINED_VECTOR4_W0.x, UNDEFINED_VECTOR4_W0.y,
          UNDEFINED_VECTOR4_W0.z, CQvEVector3::Invalid.z, CQvEVector4::Invalid.w, CQvEVector4::InvalidXYZ.x})
    {
        EXPECT_EQ(Bits(f), 0xFFFFFFFFu);
    }
    EXPECT_EQ(Bits(UNDEFINED_VECTOR4_W0.w), 0u);
    EXPECT_EQ(Bits(CQvEVector4::InvalidXYZ.w), 0u);

    // Copies keep the pattern.
    const CQvEVector3 copy = UNDEFINED_VECTOR3;
    EXPECT_EQ(Bits(copy.y), 0xFFFFFFFFu);
}

TEST(QvEConstantsTest, ColoursPackWithTheirAlpha)
{
    struct Case
    {
        const CQvEColor& colour;
        uint32_t argb;
    } cases[] = {
        {COLOR_YELLOW, 0x99FFDA1Bu},  {COLOR_RED, 0x99FF0000u},    {COLOR_WHITE, 0x99FFFFFFu},
        {COLOR_WHITE_B, 0x99FFFFFFu}, {COLOR_BLACK, 0x99000000u},  {COLOR_DARK_GREEN, 0x99355442u},
        {COLOR_CYAN, 0x9900FFFFu},    {COLOR_CYAN_B, 0x9900FFFFu}, {CQvEColor::DebugCyan, 0x9900FFFFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.colour.ToARGB(), c.argb);
    }
}

TEST(QvEConstantsTest, DirectionTable)
{
    const TQvEDArray<CQvEVector3>& dirs = GetDirectionTables().directions;
    ASSERT_EQ(dirs.count, 8u);
    EXPECT_EQ(Bits(dirs[1].z), 0x3F3504F3u);
    EXPECT_EQ(Bits(dirs[7].x), 0xBF3504F3u);
    struct Case
    {
        unsigned int index;
        float x, z;
    } cases[] = {{0, -1, 0}, {2, 0, 1}, {4, 1, 0}, {6, 0, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(dirs[c.index], CQvEVector3(c.x, 0, c.z));
    }
    for (const CQvEVector3& d : dirs)
    {
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_NEAR(d.Length(), 1.0f, 1e-6f);
    }
    // Neighbouring entries are 45 degrees apart, turning one way round.
    for (unsigned int i = 0; i < 8; ++i)
    {
        const CQvEVector3& a = dirs[i];
        const CQvEVector3& b = dirs[(i + 1) % 8];
        EXPECT_NEAR(a.x * b.x + a.z * b.z, 0.70710677f, 1e-6f);
        EXPECT_LT(a.x * b.z - a.z * b.x, 0.0f);
    }
}

TEST(QvEConstantsTest, IndexOrders)
{
    const unsigned int expected[INDEX_ORDER_COUNT][8] = {
        {2, 6, 4, 0, 3, 1, 5, 7}, {6, 7, 5, 0, 4, 1, 3, 2}, {6, 4, 2, 5, 7, 3, 1, 0}, {2, 4, 6, 3, 1, 5, 7, 0},
        {6, 0, 2, 7, 5, 1, 3, 4}, {6, 2, 0, 4, 7, 5, 1, 3}, {6, 2, 4, 0, 5, 7, 3, 1}, {2, 0, 6, 1, 3, 7, 5, 4},
        {2, 6, 0, 4, 1, 3, 7, 5}, {6, 5, 7, 4, 0, 3, 1, 2}, {2, 3, 1, 4, 0, 5, 7, 6}, {2, 1, 3, 0, 4, 7, 5, 6},
    };
    const SDirectionTables& t = GetDirectionTables();
    for (int o = 0; o < INDEX_ORDER_COUNT; ++o)
    {
        const TQvEDArray<unsigned int>& order = t.orders[o];
        ASSERT_EQ(order.count, 8u) << "order " << char('A' + o);
        bool seen[8] = {};
        for (unsigned int k = 0; k < 8; ++k)
        {
            EXPECT_EQ(order[k], expected[o][k]) << "order " << char('A' + o) << " entry " << k;
            seen[order[k] % 8] = true;
        }
        for (bool s : seen)
        {
            EXPECT_TRUE(s) << "order " << char('A' + o) << " is not a permutation";
        }
    }
    // The append rule reserved four first, then grew by an eighth plus four.
    EXPECT_EQ(t.orders[INDEX_ORDER_I].capacity, 8u);
}

} // namespace
