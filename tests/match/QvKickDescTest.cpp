#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "match/QvKickDesc.h"

namespace {

TEST(QvKickDescTest, DefaultsResetAndCopyKeepEveryField)
{
    CQvKickDesc d;
    EXPECT_EQ(d.m_sAnimation, "PASS");
    EXPECT_TRUE(d.HasNoVelocity()) << "no velocity is given";
    EXPECT_EQ(d.m_iTrajectoryMode, 2);
    EXPECT_EQ(d.m_iCheckKind, 6);
    EXPECT_EQ(d.m_iPassKind, 6);
    EXPECT_EQ(d.m_iKickKind, 29);
    EXPECT_TRUE(d.m_bContactSound && d.m_bAllowBouncePass && d.m_bAllowFastPass);
    EXPECT_EQ(d.m_fHighlightEndTime, -3.4028235e38f);

    d.m_sAnimation = "PASS_LONG";
    d.m_iKickKind = 23;
    d.m_vVelocity = CQvEVector3(1, 2, 3);
    const CQvKickDesc copy = d;
    EXPECT_EQ(copy.m_sAnimation, "PASS_LONG");
    EXPECT_EQ(copy.m_iKickKind, 23);
    EXPECT_FALSE(copy.HasNoVelocity());
    d = d;
    EXPECT_EQ(d.m_sAnimation, "PASS_LONG");
    d.Reset();
    EXPECT_EQ(d.m_sAnimation, "PASS");
    EXPECT_EQ(d.m_iKickKind, 29);
    EXPECT_TRUE(d.HasNoVelocity());
    EXPECT_EQ(CQvKickDesc::GetDefault().m_sAnimation, "PASS");
}

TEST(QvKickDescTest, ATargetIsOffTheFrameAboveTheBarOrForAShotBeyondAPost)
{
    struct Case
    {
        int32_t mode;
        CQvEVector3 target;
        bool off;
    };
    const Case cases[] = {
        {1, {0, 2.5f, 52}, true},  {2, {0, 2.5f, 52}, true},      {1, {3.7f, 1, 52}, true},
        {2, {3.7f, 1, 52}, false}, {1, {-3.6f, 2.4f, 52}, false}, {1, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        CQvKickDesc d;
        d.m_iTrajectoryMode = c.mode;
        d.m_vTarget = c.target;
        EXPECT_EQ(d.IsOffTarget(), c.off) << c.mode << " " << c.target.x << " " << c.target.y;
    }
}

} // namespace
