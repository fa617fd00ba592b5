// The head's turn about the vertical: the same bits as the general forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "match/player/QvHeadTurn.h"

namespace {

uint32_t Bits(float f)
{
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Zeros of both signs, both sides of half a turn, whole turns, far angles and the non-finite.
const float kAngles[] = {0.0f,
                         -0.0f,
                         1e-30f,
                         -1e-30f,
                         0.3f,
                         -1.0471976f,
                         3.14159274f,
                         -3.14159274f,
                         std::nextafter(3.14159274f, 4.0f),
                         std::nextafter(-3.14159274f, -4.0f),
                         std::nextafter(3.14159274f, 0.0f),
                         4.0f,
                         -5.5f,
                         6.2831853f,
                         -6.2831853f,
                         9.42477796f,
                         12.5663706f,
                         -100.0f,
                         1e10f,
                         kInf,
                         -kInf,
                         kNaN};

} // namespace

TEST(QvHeadTurnTest, TheVerticalTurnIsFromAxisAngleAboutTheVerticalBitForBit)
{
    for (const float angle : kAngles)
    {
        CQvEQuaternion general;
        general.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), angle);
        const CQvEQuaternion turn = VerticalTurn(angle);
        EXPECT_EQ(Bits(turn.x), Bits(general.x)) << angle;
        EXPECT_EQ(Bits(turn.y), Bits(general.y)) << angle;
        EXPECT_EQ(Bits(turn.z), Bits(general.z)) << angle;
        EXPECT_EQ(Bits(turn.w), Bits(general.w)) << angle;
    }
}

TEST(QvHeadTurnTest, TheWrappedTurnIsTheRemainderOfAWholeTurnBitForBit)
{
    for (const float angle : kAngles)
    {
        const float wrapped = WrapTurn(angle);
        const float general = std::remainder(angle, 6.2831853f);
        if (std::isnan(general))
            EXPECT_TRUE(std::isnan(wrapped)) << angle;
        else
            EXPECT_EQ(Bits(wrapped), Bits(general)) << angle;
    }
}
