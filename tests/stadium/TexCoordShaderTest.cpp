// The shader-constant curve: stepped and interpolated values, wrapping over
// the last point's time, and the single default point.
#include <gtest/gtest.h>

#include "stadium/TexCoordShader.h"

namespace {

CQvEVector2Array Curve(std::initializer_list<CQvEVector2> points)
{
    CQvEVector2Array f;
    for (const CQvEVector2& p : points)
        f.Append(p);
    return f;
}

} // namespace

TEST(TexCoordShaderTest, SteppedAndInterpolatedValues)
{
    const CQvEVector2Array f = Curve({{0.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 3.0f}});
    struct
    {
        float t;
        bool step;
        float value;
    } cases[] = {
        {1.5f, true, 2.0f},  {1.0f, true, 2.0f},  {0.5f, true, 1.0f}, {0.5f, false, 1.5f},
        {1.5f, false, 2.5f}, {2.5f, false, 1.5f}, {3.5f, true, 2.0f}, {-1.0f, true, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CTexCoordShader::Evaluate(f, c.step, c.t), c.value) << c.t << " step " << c.step;
}

TEST(TexCoordShaderTest, ASinglePointHoldsItsValueAtEveryTime)
{
    // The period would be 0: no division by it.
    for (float t : {0.0f, 0.5f, 123.0f})
    {
        EXPECT_EQ(CTexCoordShader::Evaluate(Curve({{0.0f, 0.75f}}), false, t), 0.75f);
        EXPECT_EQ(CTexCoordShader::Evaluate(Curve({{0.0f, 0.75f}}), true, t), 0.75f);
    }
    EXPECT_EQ(CTexCoordShader::Evaluate(CQvEVector2Array(), false, 1.0f), 0.0f);
    // The default object holds the one point (0, 0).
    CTexCoordShader object;
    ASSERT_EQ(object.m_tFunction.count, 1u);
    EXPECT_EQ(CTexCoordShader::Evaluate(object.m_tFunction, false, 9.0f), 0.0f);
}
