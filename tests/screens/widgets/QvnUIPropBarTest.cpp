#include <gtest/gtest.h>

#include "screens/widgets/QvnUIPropBar.h"
#include "ui/QvEUIImage.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace {

// Runs the bar's tweens to their end.
void Settle()
{
    for (int i = 0; i < 60 && QvnAnim::GetHandlerCount() > 0; ++i)
        QvnAnim::UpdateHandlers(0.1f);
}

} // namespace

class QvnUIPropBarTest : public ::testing::Test
{
protected:
    void TearDown() override { QvnAnim::StopAllHandlers(); }
    qvtest::CUIFixture m_tUI;
};

TEST_F(QvnUIPropBarTest, SegmentsSlideToTheValuesShares)
{
    CQvnUIPropBar bar(260.0f, 4.0f);
    Settle();
    // Equal values stay at thirds; the segments keep the three colours.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(bar.GetBox(i)->m_fWidth, 260.0f / 3.0f) << i;
    EXPECT_FLOAT_EQ(bar.GetBox(2)->GetOrCreateState("on").m_tColorFill.b, 0.8666667f);
    EXPECT_EQ(bar.GetBox(1)->GetOrCreateState("on").m_uPaint, CQvEUIImage::E_BOX_FILLED);
    EXPECT_EQ(bar.GetBox(0), nullptr);
    EXPECT_EQ(bar.GetBox(4), nullptr);

    CQvnUIPropBar small(100.0f, 4.0f);
    small.SetSpacing(2.0f);
    small.SetValues(2.0f, 1.0f, 1.0f);
    Settle();
    // Nothing moves before the redraw.
    EXPECT_FLOAT_EQ(small.GetBox(1)->m_fWidth, 100.0f / 3.0f);
    small.Redraw();
    // Halfway, a second redraw starts from the sizes reached.
    QvnAnim::UpdateHandlers(0.1f);
    QvnAnim::UpdateHandlers(0.05f);
    const float reached = small.GetBox(1)->m_fWidth;
    EXPECT_GT(reached, 100.0f / 3.0f);
    EXPECT_LT(reached, 48.0f);
    small.Redraw();
    Settle();
    const float widths[3] = {48.0f, 24.0f, 24.0f};
    const float xs[3] = {0.0f, 50.0f, 76.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(small.GetBox(i + 1)->m_fWidth, widths[i]) << i;
        EXPECT_FLOAT_EQ(small.GetBox(i + 1)->m_vPos.x, xs[i]) << i;
    }

    // Vertical, all values 0: every segment ends empty (no division by zero).
    small.SetOrientation(false);
    small.m_fWidth = 4.0f;
    small.m_fHeight = 100.0f;
    small.SetValues(0.0f, 0.0f, 0.0f);
    small.Redraw();
    Settle();
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_FLOAT_EQ(small.GetBox(i)->m_fHeight, 0.0f) << i;
        EXPECT_FLOAT_EQ(small.GetBox(i)->m_fWidth, 4.0f) << i;
        EXPECT_FLOAT_EQ(small.GetBox(i)->m_vPos.x, 0.0f) << i;
    }
}

TEST_F(QvnUIPropBarTest, AClubsSharesAreRaisedToTheMinimum)
{
    // No club: both shares 0, raised to the minimum.
    CQvnUIPropBar bar(nullptr, 40, 100.0f, 4.0f);
    EXPECT_FLOAT_EQ(bar.m_fValue1, 40.0f);
    EXPECT_FLOAT_EQ(bar.m_fValue2, 0.0f);
    EXPECT_FLOAT_EQ(bar.m_fValue3, 40.0f);
    bar.SetSpacing(2.0f);
    bar.Redraw();
    Settle();
    // The blue segment shrinks to nothing between two gaps.
    EXPECT_FLOAT_EQ(bar.GetBox(2)->m_fWidth, 0.0f);
    EXPECT_FLOAT_EQ(bar.GetBox(3)->m_vPos.x, 2.0f * 2.0f + 48.0f);
}
