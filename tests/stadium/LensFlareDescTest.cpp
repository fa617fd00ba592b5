// Lens flares: strength by distance, lens and wash alpha by how straight the
// camera looks into the light, lens positions on the line through the screen
// centre, the instance's fade, and the editor's random lenses.
#include <gtest/gtest.h>

#include <cmath>

#include "stadium/LensFlareDesc.h"
#include "stadium/LensFlareInstance.h"
#include "stadium/MatchSceneEffects.h"

namespace {

void Desc(CLensFlareDesc& d)
{
    d.m_fMinDist = 50.0f;
    d.m_fMaxDist = 100.0f;
    d.m_fLensFrom = 0.5f;
    d.m_fFilterFrom = 0.5f;
    d.m_fFilterAlpha = 1.0f;
}

} // namespace

TEST(LensFlareDescTest, DistanceDecidesTheStrength)
{
    CLensFlareDesc d;
    Desc(d);
    const CQvEVector3 ahead(0.0f, 0.0f, 1.0f);
    // Beyond the maximum distance nothing; within the minimum full strength.
    EXPECT_EQ(d.Evaluate(CQvEVector3(0.0f, 0.0f, 128.0f), ahead, 1.0f).m_fAlpha, 0.0f);
    EXPECT_EQ(d.Evaluate(CQvEVector3(0.0f, 0.0f, 16.0f), ahead, 1.0f).m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(d.Evaluate(CQvEVector3(0.0f, 0.0f, 64.0f), ahead, 1.0f).m_fAlpha, 0.72f);
    EXPECT_FLOAT_EQ(d.Evaluate(CQvEVector3(0.0f, 0.0f, 16.0f), ahead, 0.5f).m_fAlpha, 0.5f);
    EXPECT_EQ(d.Evaluate(CQvEVector3(0.0f, 0.0f, 16.0f), ahead, 0.0f).m_fAlpha, 0.0f);
}

TEST(LensFlareDescTest, LookingIntoTheLightGivesFullLensesAndWash)
{
    CLensFlareDesc d;
    Desc(d);
    const CQvEVector3 light(0.0f, 0.0f, 16.0f);
    const CLensFlareDesc::SLook straight = d.Evaluate(light, CQvEVector3(0.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(straight.m_fLensAlpha, 1.0f);
    EXPECT_EQ(straight.m_fFilterAlpha, 1.0f);
    // Just above lens_from: faint.
    const float s = std::sqrt(1.0f - 0.52f * 0.52f);
    const CLensFlareDesc::SLook faint = d.Evaluate(light, CQvEVector3(s, 0.0f, 0.52f), 1.0f);
    EXPECT_GT(faint.m_fLensAlpha, 0.0f);
    EXPECT_LT(faint.m_fLensAlpha, 0.05f);
    // Looking away: neither.
    const CLensFlareDesc::SLook away = d.Evaluate(light, CQvEVector3(1.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(away.m_fLensAlpha, 0.0f);
    EXPECT_EQ(away.m_fFilterAlpha, 0.0f);
}

TEST(LensFlareDescTest, LensesLieOnTheLineFromTheMirrorPointThroughTheLight)
{
    const CQvEVector2 light(100.0f, 50.0f), mirror(540.0f, 310.0f);
    EXPECT_EQ(CLensFlareDesc::LensCentre(light, mirror, 0.0f), mirror);
    EXPECT_EQ(CLensFlareDesc::LensCentre(light, mirror, 1.0f), light);
    const CQvEVector2 beyond = CLensFlareDesc::LensCentre(light, mirror, 1.5f);
    EXPECT_FLOAT_EQ(beyond.x, -120.0f);
    EXPECT_FLOAT_EQ(beyond.y, -80.0f);
}

TEST(LensFlareDescTest, TheInstanceFadesOutOverFiftyFrames)
{
    CLensFlareInstance flare;
    flare.m_fFade = 1.0f;
    int frames = 0;
    while (flare.m_fFade > 0.0f && frames < 100)
    {
        flare.StepFade(0.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    flare.StepFade(1.0f);
    EXPECT_FLOAT_EQ(flare.m_fFade, 0.02f);
}

TEST(LensFlareDescTest, RandomLensesAreSortedAndUseOnlyTheFirstTwoBitmaps)
{
    CLensFlareDesc d;
    Desc(d);
    d.Randomize();
    EXPECT_EQ(d.m_arrLenses.count, 0u) << "no bitmap, no lens";
    for (const char* name : {"ring", "disc", "star"})
    {
        CLensFlareDesc::Bitmap b;
        b.m_Name = name;
        d.m_arrBitmaps.Append(b);
    }
    qvfx::CEffectRandomScope::Seed(7);
    d.Randomize();
    ASSERT_GE(d.m_arrLenses.count, 15u);
    ASSERT_LE(d.m_arrLenses.count, 25u);
    for (uint32_t i = 0; i < d.m_arrLenses.count; ++i)
    {
        const CLensFlareDesc::Lens& lens = d.m_arrLenses[i];
        EXPECT_TRUE(lens.m_BitmapName == "ring" || lens.m_BitmapName == "disc");
        EXPECT_GE(lens.m_fPos, 0.3f);
        EXPECT_LE(lens.m_fPos, 0.7f);
        EXPECT_GE(lens.m_fScale, 0.2f);
        EXPECT_LE(lens.m_fScale, 0.5f);
        if (i)
            EXPECT_LE(d.m_arrLenses[i - 1].m_fPos, lens.m_fPos);
    }
    // Init finds each lens's bitmap by name.
    d.m_arrLenses[0].m_BitmapName = "star";
    d.ReInit();
    EXPECT_EQ(d.m_arrLenses[0].m_iBitmap, 2);
    EXPECT_EQ(d.m_fInvDistRange, 0.02f);
}
