// The progress circle: the pie's fan over the square, the number it shows,
// the split into two shares and the animated change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screens/widgets/QvnUIProgressCircle.h"
#include "screens/widgets/WidgetTestSupport.h"

using namespace qvtest;

namespace {

void AddCirclePictures()
{
    CWidgetFixture::AddPicture("general\\pcircle_back", 128.0f, 128.0f);
    CWidgetFixture::AddPicture("general\\pcircle_mask", 128.0f, 128.0f);
    CWidgetFixture::AddPicture("general\\pcircle_small_back", 64.0f, 64.0f);
    CWidgetFixture::AddPicture("general\\pcircle_small_mask", 64.0f, 64.0f);
}

bool Near(const CQvEVector2& a, float x, float y) { return std::fabs(a.x - x) < 1e-5f && std::fabs(a.y - y) < 1e-5f; }

} // namespace

TEST(QvnUIProgressCircleTest, AHalfPieCoversTheFirstFourOctants)
{
    const SQvnPieFan fan = SQvnPieFan::Build(0.5f);
    const float square[9][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(Near(fan.m_aPoints[0], 0.0f, 0.0f));
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(Near(fan.m_aPoints[2 * k + 1], square[k][0], square[k][1])) << k;
        EXPECT_TRUE(Near(fan.m_aPoints[2 * k + 2], square[k + 1][0], square[k + 1][1])) << k;
    }
    for (uint32_t i = 9; i < SQvnPieFan::kVertices; ++i)
        EXPECT_TRUE(Near(fan.m_aPoints[i], 0.0f, 0.0f)) << "the second half folds into the centre: " << i;
    for (uint32_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(fan.m_aIndices[3 * k], 0u);
        EXPECT_EQ(fan.m_aIndices[3 * k + 1], 2 * k + 1);
        EXPECT_EQ(fan.m_aIndices[3 * k + 2], 2 * k + 2);
    }
}

TEST(QvnUIProgressCircleTest, APartOctantEndsWhereTheDirectionMeetsTheSquare)
{
    struct SCase
    {
        float value;
        uint32_t octant;
        float x, y;
    } const cases[] = {
        // 0.4 of a turn: the bottom edge, right of the middle.
        {0.4f, 3, -std::tan(0.4f * 6.2831855f), 1.0f},
        // 0.385: the green share of the split below.
        {0.385f, 3, -std::tan(0.385f * 6.2831855f), 1.0f},
        // 0.2: the right edge, above the middle.
        {0.2f, 1, 1.0f, -1.0f / std::tan(0.2f * 6.2831855f)},
        // 0.3: the right edge, below the middle.
        {0.3f, 2, 1.0f, -1.0f / std::tan(0.3f * 6.2831855f)},
        // 0.985: the top edge, just left of the top centre.
        {0.985f, 7, std::tan(0.985f * 6.2831855f), -1.0f},
    };
    for (const SCase& c : cases)
    {
        const SQvnPieFan fan = SQvnPieFan::Build(c.value);
        EXPECT_TRUE(Near(fan.m_aPoints[2 * c.octant + 2], c.x, c.y))
            << c.value << ": " << fan.m_aPoints[2 * c.octant + 2].x << ", " << fan.m_aPoints[2 * c.octant + 2].y;
        for (uint32_t k = c.octant + 1; k < 8; ++k)
            EXPECT_TRUE(Near(fan.m_aPoints[2 * k + 1], 0.0f, 0.0f) && Near(fan.m_aPoints[2 * k + 2], 0.0f, 0.0f))
                << c.value << " octant " << k;
    }
    const SQvnPieFan full = SQvnPieFan::Build(1.0f);
    EXPECT_TRUE(Near(full.m_aPoints[16], 0.0f, -1.0f)) << "a whole ring closes at the top";
}

TEST(QvnUIProgressCircleTest, ThePercentageIsCutToHundredthsAndClamped)
{
    CWidgetFixture ui;
    AddCirclePictures();
    CQvnUIProgressCircle circle;
    EXPECT_FLOAT_EQ(circle.m_fWidth, 128.0f) << "sized to its picture";
    struct SCase
    {
        float value;
        float shown;
        const char* caption;
    } const cases[] = {{0.5f, 0.5f, "50"}, {0.999f, 0.99f, "99"}, {1.5f, 1.0f, "100"}, {-0.2f, 0.0f, "0"}};
    for (const SCase& c : cases)
    {
        circle.SetPercentage(c.value, false);
        EXPECT_FLOAT_EQ(circle.GetPercentage(), c.shown) << c.value;
        EXPECT_EQ(std::string(circle.m_Caption.c_str()), c.caption) << c.value;
        CQvnUIProgressCircle::SPie pies[3];
        ASSERT_EQ(circle.GetPies(pies), 1u) << "no shares: the plain ring";
        EXPECT_FLOAT_EQ(pies[0].value, c.shown);
    }
}

TEST(QvnUIProgressCircleTest, TwoSharesShowGreenToTheFirstAGapAndOrangeToTheTop)
{
    CWidgetFixture ui;
    AddCirclePictures();
    CQvnUIProgressCircle circle(false, true);
    circle.SetSubPercentages(0.4f, 0.6f, false);
    CQvnUIProgressCircle::SPie pies[3];
    ASSERT_EQ(circle.GetPies(pies), 3u);
    EXPECT_FLOAT_EQ(pies[0].value, 0.985f);
    EXPECT_FLOAT_EQ(pies[0].colour.r, 0.9490197f) << "orange";
    EXPECT_FLOAT_EQ(pies[1].value, 0.4f);
    EXPECT_FLOAT_EQ(pies[1].colour.g, 1.0f) << "white";
    EXPECT_FLOAT_EQ(pies[2].value, 0.385f);
    EXPECT_FLOAT_EQ(pies[2].colour.g, 0.6901961f) << "green";
    circle.SetSubPercentage(0.7f, 2);
    EXPECT_FLOAT_EQ(circle.GetShare(0), 0.4f) << "an index of no share changes nothing";
    EXPECT_FLOAT_EQ(circle.GetShare(1), 0.6f);
}

TEST(QvnUIProgressCircleTest, AnAnimatedChangeCountsUpAndEndsExactly)
{
    CWidgetFixture ui;
    AddCirclePictures();
    CQvnUIProgressCircle circle;
    ui.m_tUI.AddElement(&circle);
    circle.SetPercentage(0.8f, true);
    circle.SetSubPercentages(0.25f, 0.75f, true);
    ui.Frames(18);
    EXPECT_GT(circle.GetPercentage(), 0.1f);
    EXPECT_LT(circle.GetPercentage(), 0.8f) << "0.3 s into 0.6 s";
    EXPECT_GT(circle.GetShare(1), 0.0f);
    ui.Frames(60);
    EXPECT_FLOAT_EQ(circle.GetPercentage(), 0.8f);
    EXPECT_EQ(std::string(circle.m_Caption.c_str()), "80");
    EXPECT_FLOAT_EQ(circle.GetShare(0), 0.25f);
    EXPECT_FLOAT_EQ(circle.GetShare(1), 0.75f);
    ui.m_tUI.RemoveElement(&circle, false, false);
}
