// The locked frame's text, its padlock and the info area that places both.
#include <gtest/gtest.h>

#include "core/QvETranslate.h"
#include "screens/widgets/QvnUILockedFrame.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

TEST(QvnUILockedFrameTest, AnEmptyTextShowsTheNoInformationTextAndTheLockSitsBottomRight)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\lock", 16.0f, 20.0f);
    CQvnUILockedFrame frame(400.0f, 200.0f);
    EXPECT_EQ(frame.GetLabel()->m_Caption, CQvEString(Translate("NA_INFO")));
    const CQvEBox2 lock = frame.GetLock()->GetAbsBox();
    EXPECT_FLOAT_EQ(lock.max.x, 400.0f - 8.0f);
    EXPECT_FLOAT_EQ(lock.max.y, 200.0f - 10.0f);
    EXPECT_NEAR(frame.GetState("on")->m_tColorFill.a, 0.1f, 1e-6f);
    frame.SetText("Sin contrato");
    EXPECT_EQ(frame.GetLabel()->m_Caption, CQvEString("Sin contrato"));
}

TEST(QvnUILockedFrameTest, TheInfoAreaKeepsTheLocksWidthAlsoWhenItIsHidden)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\lock", 16.0f, 20.0f);
    CQvnUILockedFrame frame(400.0f, 200.0f, "Texto", true);
    EXPECT_FALSE(frame.GetLock()->m_bVisible);
    frame.SetInfoArea(CQvEBox2(20.0f, 50.0f, 220.0f, 150.0f));
    EXPECT_FLOAT_EQ(frame.GetLabel()->m_fWidth, 200.0f - 16.0f - 5.0f);
    EXPECT_FLOAT_EQ(frame.GetLabel()->m_fHeight, 100.0f);
    const CQvEBox2 label = frame.GetLabel()->GetAbsBox();
    EXPECT_FLOAT_EQ(label.min.x, 28.0f);
    EXPECT_FLOAT_EQ(label.max.y, 140.0f);
    const CQvEBox2 lock = frame.GetLock()->GetAbsBox();
    EXPECT_FLOAT_EQ(lock.max.x, 212.0f);
    EXPECT_FLOAT_EQ(lock.max.y, 140.0f);
}
