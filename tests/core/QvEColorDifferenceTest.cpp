// The CIE 1976 difference of two colours: sRGB through XYZ (D65) into L*a*b*.
#include <gtest/gtest.h>

#include "core/math/QvEColorDifference.h"

namespace {

TEST(QvEColorDifferenceTest, LabValuesOfThePrimariesWhiteAndBlack)
{
    const struct
    {
        CQvEColor colour;
        float l, a, b;
    } cases[] = {
        {CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, 0.0f, 0.0f},
        {CQvEColor(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0.0f, 0.0f},
        {CQvEColor(1.0f, 0.0f, 0.0f, 1.0f), 53.24f, 80.09f, 67.20f},
        {CQvEColor(0.0f, 1.0f, 0.0f, 1.0f), 87.73f, -86.18f, 83.18f},
        {CQvEColor(0.0f, 0.0f, 1.0f, 1.0f), 32.30f, 79.19f, -107.86f},
        // Alpha plays no part.
        {CQvEColor(0.5f, 0.5f, 0.5f, 0.0f), 53.39f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        float l = -1.0f, a = -1.0f, b = -1.0f;
        ColorToLab(c.colour, l, a, b);
        EXPECT_NEAR(l, c.l, 0.05f) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
        EXPECT_NEAR(a, c.a, 0.05f) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
        EXPECT_NEAR(b, c.b, 0.05f) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ColorToXyz(CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), x, y, z);
    EXPECT_NEAR(x, 95.05f, 0.01f);
    EXPECT_NEAR(y, 100.0f, 0.01f);
    EXPECT_NEAR(z, 108.9f, 0.01f);
}

TEST(QvEColorDifferenceTest, TheSquaredDistanceIsZeroForOneColourAndAboutTenThousandFromBlackToWhite)
{
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    const CQvEColor red(1.0f, 0.0f, 0.0f, 1.0f), darkRed(0.6f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(ColorDistanceSq(red, red), 0.0f);
    EXPECT_NEAR(ColorDistanceSq(black, white), 10000.0f, 1.0f);
    EXPECT_EQ(ColorDistanceSq(black, white), ColorDistanceSq(white, black));
    // A darker shade of the same hue stands nearer than another hue.
    EXPECT_LT(ColorDistanceSq(red, darkRed), ColorDistanceSq(red, CQvEColor(0.0f, 0.0f, 1.0f, 1.0f)));
}

} // namespace
