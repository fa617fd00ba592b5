// The camera filter's look, frame by frame: a bullet-time sequence draws a
// stylised target once and eases into it; afterwards the intensity falls to
// its floor of 0.7 and the grading returns to the preset's.
#include <gtest/gtest.h>

#include <cmath>

#include "core/QvECrc32.h"
#include "stadium/CameraFilter.h"
#include "stadium/MatchSceneEffects.h"

namespace {

struct STargets
{
    float grayNear, grayFar, contrast, ballDir;
    bool operator==(const STargets&) const = default;
};

STargets Targets(const CCameraFilter& f)
{
    return {f.m_fTargetGrayNear, f.m_fTargetGrayFar, f.m_fTargetContrast, f.m_fTargetBallDir};
}

} // namespace

TEST(CameraFilterTest, EachNewSequenceDrawsNewTargetsAndAContinuingOneKeepsThem)
{
    qvfx::CEffectRandomScope::Seed(99);
    CCameraFilter filter;
    filter.UpdateLook(true, 0.0f, 0.0f);
    const STargets first = Targets(filter);
    EXPECT_GE(first.grayNear, -0.16f);
    EXPECT_LE(first.grayNear, 0.25f);
    EXPECT_FLOAT_EQ(first.grayFar, 1.0f - (1.0f - first.grayNear) * 0.66f);
    EXPECT_TRUE(first.ballDir == 0.0f || first.ballDir == 1.0f);
    for (int i = 0; i < 30; ++i)
        filter.UpdateLook(true, 0.0f, 0.0f);
    EXPECT_EQ(Targets(filter), first);
    // Values move 1% of the way a frame.
    EXPECT_NEAR(filter.m_fIntensity, 1.0f - std::pow(0.99f, 31.0f), 1e-4f);

    filter.UpdateLook(false, 0.0f, 0.0f);
    filter.UpdateLook(true, 0.0f, 0.0f);
    EXPECT_FALSE(Targets(filter) == first);
}

TEST(CameraFilterTest, TheGamesRandomStreamIsUntouchedByTheFiltersDraws)
{
    g_RandomState = 5;
    const uint32_t expected = RandomNext();
    g_RandomState = 5;
    CCameraFilter filter;
    filter.UpdateLook(true, 0.0f, 0.0f);
    EXPECT_EQ(RandomNext(), expected);
}

TEST(CameraFilterTest, OutsideSequencesTheIntensityFallsToItsFloorAndTheGradingFollowsThePreset)
{
    CCameraFilter filter;
    filter.UpdateLook(false, 0.3f, 0.6f);
    // From 0 the first frame lifts it to the floor at once.
    EXPECT_FLOAT_EQ(filter.m_fIntensity, 0.7f);
    filter.m_fIntensity = 1.0f;
    filter.m_fDofAlpha = 0.05f;
    filter.UpdateLook(false, 0.3f, 0.6f);
    EXPECT_FLOAT_EQ(filter.m_fIntensity, 0.975f);
    EXPECT_FLOAT_EQ(filter.m_fDofAlpha, 0.025f);
    for (int i = 0; i < 100; ++i)
        filter.UpdateLook(false, 0.3f, 0.6f);
    EXPECT_FLOAT_EQ(filter.m_fIntensity, 0.7f);
    EXPECT_FLOAT_EQ(filter.m_fDofAlpha, 0.0f);
    for (int i = 0; i < 2000; ++i)
        filter.UpdateLook(false, 0.3f, 0.6f);
    EXPECT_NEAR(filter.m_fGrayNear, 0.3f, 1e-3f);
    EXPECT_NEAR(filter.m_fGrayFar, 0.63f, 1e-3f);
    EXPECT_NEAR(filter.m_fContrast, 0.6f, 1e-3f);
    EXPECT_NEAR(filter.m_fBallDir, 0.0f, 1e-3f);
    // Grey far is capped at 1.
    for (int i = 0; i < 2000; ++i)
        filter.UpdateLook(false, 0.9f, 0.0f);
    EXPECT_NEAR(filter.m_fGrayFar, 1.0f, 1e-3f);
}

TEST(CameraFilterTest, TheVignetteRisesFromThirtyDegreesDownToStraightDown)
{
    EXPECT_EQ(CCameraFilter::Vignette(0.0f), 0.0f);
    EXPECT_EQ(CCameraFilter::Vignette(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(CCameraFilter::Vignette(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CCameraFilter::Vignette(-0.75f), 0.5f);
}

TEST(CameraFilterTest, DropsFollowTheAmountAndTheRain)
{
    EXPECT_EQ(CCameraFilter::DropCount(0.5f, 10.0f, 1.0f), 5);
    EXPECT_EQ(CCameraFilter::DropCount(0.5f, 10.0f, 0.5f), 2);
    EXPECT_EQ(CCameraFilter::DropCount(1.0f, 10.0f, 0.0f), 0);
}
