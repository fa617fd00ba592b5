// The interpolators of the interface's animations at fixed points, for every
// value type they serve.
#include <gtest/gtest.h>

#include <functional>

#include "ui/QvnAnim.h"

namespace {

using namespace QvnAnim;

// The weight an interpolator gives at t: its value from 0 to 1.
template <class F> float WeightOf(const F& f, float t) { return f(0.0f, 1.0f, t); }

TEST(QvnAnimInterpolatorTest, WeightsAtFixedPoints)
{
    const struct
    {
        const char* name;
        std::function<float(float, float, float)> f;
        float at0, atQuarter, atHalf, at1;
    } cases[] = {
        {"Lerp", SLerpInterpolator(), 0.0f, 0.25f, 0.5f, 1.0f},
        {"SmoothStep", SSmoothStepInterpolator(), 0.0f, 0.15625f, 0.5f, 1.0f},
        {"SmoothStepSquared", SSmoothStepSquaredInterpolator(), 0.0f, 0.01123047f, 0.15625f, 1.0f},
        {"SmoothStepCubed", SSmoothStepCubedInterpolator(), 0.0f, 0.00072479f, 0.04296875f, 1.0f},
        {"SlowAccelerationSquared", SSlowAccelerationSquaredInterpolator(), 0.0f, 0.0625f, 0.25f, 1.0f},
        {"SlowDecellerationSquared", SSlowDecellerationSquaredInterpolator(), 0.0f, 0.4375f, 0.75f, 1.0f},
        {"SlowAccelerationCubed", SSlowAccelerationCubedInterpolator(), 0.0f, 0.015625f, 0.125f, 1.0f},
        {"SlowDecellerationCubed", SSlowDecellerationCubedInterpolator(), 0.0f, 0.578125f, 0.875f, 1.0f},
        // The default curve starts at its first control point's y, not at 0, and is not solved for x.
        {"Default", SCubicBezier(), 0.006666667f, 0.55937502f, 0.84583336f, 1.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(WeightOf(c.f, 0.0f), c.at0, 1e-6f) << c.name;
        EXPECT_NEAR(WeightOf(c.f, 0.25f), c.atQuarter, 1e-5f) << c.name;
        EXPECT_NEAR(WeightOf(c.f, 0.5f), c.atHalf, 1e-5f) << c.name;
        EXPECT_NEAR(WeightOf(c.f, 1.0f), c.at1, 1e-6f) << c.name;
        // The parameter is clamped first.
        EXPECT_EQ(WeightOf(c.f, -3.0f), WeightOf(c.f, 0.0f)) << c.name;
        EXPECT_EQ(WeightOf(c.f, 7.0f), WeightOf(c.f, 1.0f)) << c.name;
    }
}

TEST(QvnAnimInterpolatorTest, EveryValueTypeTakesTheSameWeightAndAColourTheTargetsAlpha)
{
    const SSlowAccelerationSquaredInterpolator f;
    const CQvEVector2 v = f(CQvEVector2(0.0f, 10.0f), CQvEVector2(4.0f, 30.0f), 0.5f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 15.0f);
    const CQvEVector4 w = f(CQvEVector4(0.0f, 0.0f, 0.0f, 8.0f), CQvEVector4(4.0f, 8.0f, 12.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(w.y, 2.0f);
    EXPECT_FLOAT_EQ(w.w, 6.0f);
    const CQvEColor c = f(CQvEColor(0.0f, 1.0f, 0.0f, 0.2f), CQvEColor(1.0f, 0.0f, 0.0f, 0.9f), 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.75f);
    EXPECT_FLOAT_EQ(c.a, 0.9f);
    EXPECT_FLOAT_EQ(f(CQvEColor(0.0f, 0.0f, 0.0f, 0.2f), CQvEColor(1.0f, 1.0f, 1.0f, 0.9f), 0.0f).a, 0.9f);
}

TEST(QvnAnimInterpolatorTest, TheInverseBezierRunsFromTheTargetBackToTheStart)
{
    SInverseBezier backwards;
    // Flag clear: from at t = 0 ...
    EXPECT_NEAR(backwards(10.0f, 20.0f, 0.0f), 10.0f, 1e-5f);
    // ... and (1 - 0.006666667) to + 0.006666667 from at t = 1.
    EXPECT_NEAR(backwards(10.0f, 20.0f, 1.0f), (1.0f - 0.006666667f) * 20.0f + 0.006666667f * 10.0f, 1e-4f);
    SInverseBezier forward;
    forward.forward = true;
    EXPECT_NEAR(forward(10.0f, 20.0f, 0.0f), (1.0f - 0.006666667f) * 20.0f + 0.006666667f * 10.0f, 1e-4f);
    EXPECT_NEAR(forward(10.0f, 20.0f, 1.0f), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(LerpClamped(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(LerpClamped(2.0f, 4.0f, -1.0f), 2.0f);
}

} // namespace
