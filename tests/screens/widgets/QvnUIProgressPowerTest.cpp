// The power bar: the picture scaled to the bar and revealed by the share.
#include <gtest/gtest.h>

#include "screens/widgets/QvnUIProgressPower.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/QvEUIFrame.h"

using namespace qvtest;

TEST(QvnUIProgressPowerTest, TheShareRevealsTheLeftPartOfThePicture)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("media_bg", 232.0f, 32.0f);
    CWidgetFixture::AddPicture("media", 200.0f, 40.0f);
    CQvnUIProgressPower early;
    early.SetPercentage(0.5f);
    EXPECT_EQ(early.GetRevealFrame(), nullptr) << "no frame before Init, and no harm";

    struct SCase
    {
        float init;
        float stored, width;
    } const inits[] = {{1.5f, 1.0f, 116.0f}, {-1.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 29.0f}};
    for (const SCase& c : inits)
    {
        CQvnUIProgressPower bar;
        bar.Init(c.init);
        EXPECT_FLOAT_EQ(bar.GetPercentage(), c.stored) << c.init;
        ASSERT_NE(bar.GetRevealFrame(), nullptr);
        EXPECT_FLOAT_EQ(bar.GetRevealFrame()->m_fWidth, c.width) << c.init;
        EXPECT_FLOAT_EQ(bar.m_fWidth, 116.0f);
        EXPECT_FLOAT_EQ(bar.m_fHeight, 16.0f);
        ASSERT_EQ(bar.GetRevealFrame()->m_aChildren.count, 1u);
        // The background's factors to 116 x 16 (1/2, 1/2) scale the picture.
        EXPECT_FLOAT_EQ(bar.GetRevealFrame()->m_aChildren[0]->m_fWidth, 100.0f);
        EXPECT_FLOAT_EQ(bar.GetRevealFrame()->m_aChildren[0]->m_fHeight, 20.0f);
    }
    CQvnUIProgressPower bar;
    bar.Init();
    bar.SetPercentage(0.5f);
    EXPECT_FLOAT_EQ(bar.GetRevealFrame()->m_fWidth, 58.0f);
    bar.SetPercentage(1.2f);
    EXPECT_FLOAT_EQ(bar.GetPercentage(), 1.2f) << "kept as given";
    EXPECT_FLOAT_EQ(bar.GetRevealFrame()->m_fWidth, 139.2f);
}
