#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/QvEventManager.h"
#include "match/ball/QvKickDesc.h"
#include "support/FileFixtures.h"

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

TEST(QvKickDescTest, SelfAssignmentResetAndTheInvalidVectorByItsBits)
{
    CQvKickDesc d;
    d.m_sAnimation = "PASS_LONG";
    CQvKickDesc& same = d;
    d = same;
    EXPECT_EQ(d.m_sAnimation, "PASS_LONG");

    // Every field of a used record back to its default, the animation too.
    d.m_vTarget = CQvEVector3(1, 2, 3);
    d.m_vVelocity = CQvEVector3(4, 5, 6);
    d.m_iTrajectoryMode = 1;
    d.m_fForceFactor = 0.5f;
    d.m_bClearanceComment = d.m_bHighlight = d.m_bCancelIfUnconfirmed = true;
    d.m_iCheckKind = 4;
    d.m_iPassKind = 0;
    d.m_iKickKind = 28;
    d.m_fArrivalTime = 9.0f;
    d.Reset();
    const CQvKickDesc& fresh = CQvKickDesc::GetDefault();
    EXPECT_EQ(d.m_sAnimation, "PASS");
    EXPECT_EQ(d.m_vTarget, fresh.m_vTarget);
    EXPECT_EQ(std::memcmp(&d.m_vVelocity, &fresh.m_vVelocity, sizeof d.m_vVelocity), 0);
    EXPECT_EQ(d.m_iTrajectoryMode, fresh.m_iTrajectoryMode);
    EXPECT_EQ(d.m_fForceFactor, fresh.m_fForceFactor);
    EXPECT_EQ(d.m_bClearanceComment, fresh.m_bClearanceComment);
    EXPECT_EQ(d.m_bHighlight, fresh.m_bHighlight);
    EXPECT_EQ(d.m_bCancelIfUnconfirmed, fresh.m_bCancelIfUnconfirmed);
    EXPECT_EQ(d.m_iCheckKind, fresh.m_iCheckKind);
    EXPECT_EQ(d.m_iPassKind, fresh.m_iPassKind);
    EXPECT_EQ(d.m_iKickKind, fresh.m_iKickKind);
    EXPECT_EQ(d.m_fArrivalTime, fresh.m_fArrivalTime);

    // The invalid vector compares unequal to itself; its bits say what it is.
    EXPECT_FALSE(d.m_vVelocity.x == d.m_vVelocity.x);
    EXPECT_TRUE(d.HasNoVelocity());
    d.m_vVelocity = CQvEVector3(std::nanf(""), 0, 0);
    EXPECT_FALSE(d.HasNoVelocity()) << "another NaN is a (bad) velocity, not the mark";
}

TEST(QvKickDescTest, KickEventsByNameWarnOnceOfListenersLeftBehind)
{
    CQvEventManager::Shutdown();
    CQvEventManager::Init();
    CQvEvent<CQvKickDesc>* pass = CQvEventManager::GetEvent<CQvKickDesc>("IN_PASS");
    CQvEvent<CQvKickDesc>* shot = CQvEventManager::GetEvent<CQvKickDesc>("IN_SHOT");
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(pass, shot);
    EXPECT_EQ(CQvEventManager::GetEvent<CQvKickDesc>("IN_PASS"), pass);
    EXPECT_EQ(CQvEventManager::GetEvent<int>("IN_PASS"), nullptr) << "the name holds kick descriptions";

    std::string received;
    int owner = 0;
    pass->SubscribeFn(&owner, [&](const CQvKickDesc& kick) { received = kick.m_sAnimation; });
    pass->SubscribeFn(&owner, [&](const CQvKickDesc&) {});
    CQvKickDesc kick;
    kick.m_sAnimation = "PASS_LONG";
    pass->Fire(kick);
    EXPECT_EQ(received, "PASS_LONG");

    CTraceCapture trace;
    CQvEventManager::Shutdown();
    EXPECT_EQ(LoggedLines(trace),
              std::vector<std::string>{
                  "WARNING: Posible \"Event Leak\" en \"IN_PASS\". Posiblemente no lo has desregistrado."});
}

} // namespace
