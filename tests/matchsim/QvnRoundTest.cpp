#include <gtest/gtest.h>

#include <climits>

#include "matchsim/QvnRound.h"

TEST(QvnRoundTest, HalvesGoAwayFromZeroAndOutOfRangeValuesClamp)
{
    const struct
    {
        float x;
        int32_t expected;
    } cases[] = {{2.5f, 3}, {-2.5f, -3}, {0.0f, 0},           {62.5f, 63},         {-0.4f, 0},
                 {1.4f, 1}, {-1.6f, -2}, {3.0e9f, INT32_MAX}, {-3.0e9f, INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
}
