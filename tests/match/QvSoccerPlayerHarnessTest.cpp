// The per-match reset, the board cell and the debug harness of a player.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"

namespace {

constexpr float kLowest = -3.4028235e38f;

// An action that counts its instances, registered under the harness's last class.
int g_iLiveActions = 0;
int g_iMadeActions = 0;
class CountingAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CountingAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
        ++g_iLiveActions;
        ++g_iMadeActions;
    }
    ~CountingAction() override { --g_iLiveActions; }
};

TEST(QvSoccerPlayerHarnessTest, ActionNamesStepByThreeFrom2963)
{
    EXPECT_STREQ(CQvSoccerPlayer::GetHarnessActionName(0).c_str(), "QvnSoccerPlayer:2963");
    EXPECT_STREQ(CQvSoccerPlayer::GetHarnessActionName(1).c_str(), "QvnSoccerPlayer:2966");
    EXPECT_STREQ(CQvSoccerPlayer::GetHarnessActionName(63).c_str(), "QvnSoccerPlayer:3152");
}

TEST(QvSoccerPlayerHarnessTest, TheRequestActsOnlyForItsTargetAndAlwaysClears)
{
    myBT::LeafRegistry<CQvSoccerPlayer>& registry = myBT::LeafRegistry<CQvSoccerPlayer>::Instance();
    const myBT::LeafRegistry<CQvSoccerPlayer>::SEntry* entry = registry.Find("CQvDesmarqueCruzadoAction");
    if (!entry)
        myBT::LeafClass<CQvSoccerPlayer, CountingAction>::Register(registry, "CQvDesmarqueCruzadoAction");
    else if (entry->m_pfnCreate != &myBT::LeafClass<CQvSoccerPlayer, CountingAction>::Create)
        GTEST_SKIP() << "the program registers that action itself";
    CQvCamp camp;
    camp.m_iHarnessAction = 63;
    CQvSoccerPlayer p;
    p.m_iAgentId = 4;

    // Meant for another player: nothing is made, the flag clears.
    g_iMadeActions = 0;
    p.m_bHarnessRequest = true;
    p.m_iHarnessTarget = 5;
    p.RunTestHarness(0.016f);
    EXPECT_FALSE(p.m_bHarnessRequest);
    EXPECT_EQ(g_iMadeActions, 0);

    // For him: the action is made once under its name; the same request again makes nothing.
    p.m_iHarnessTarget = 4;
    p.m_bHarnessRequest = true;
    p.RunTestHarness(0.016f);
    EXPECT_EQ(g_iMadeActions, 1);
    EXPECT_EQ(p.m_uHarnessActionId, Crc32String(CQvEString("QvnSoccerPlayer:3152")));
    p.m_bHarnessRequest = true;
    p.RunTestHarness(0.016f);
    EXPECT_EQ(g_iMadeActions, 1);
    EXPECT_EQ(g_iLiveActions, 1) << "installed as his one-off action";

    // A condition index outside 51..129 evaluates nothing and clears its flag.
    camp.m_iHarnessCondition = 130;
    p.m_bHarnessConditionRequest = true;
    p.RunTestHarness(0.016f);
    EXPECT_FALSE(p.m_bHarnessConditionRequest);
}

TEST(QvSoccerPlayerHarnessTest, TheBoardCellPlacesHimOnATwelveByElevenBoard)
{
    CQvSoccerPlayer p;
    p.m_aiBoardOrigin[0] = 2;
    p.m_aiBoardOrigin[1] = 1;
    p.SetBoardCell(8, 12);
    EXPECT_FLOAT_EQ(p.m_fBaseU, 0.5f);
    EXPECT_FLOAT_EQ(p.m_fBaseV, 1.0f);
    EXPECT_EQ(p.m_aiBoardCell[0], 8);
    EXPECT_EQ(p.m_aiBoardCell[1], 12);
}

TEST(QvSoccerPlayerHarnessTest, TheMatchStateResetPutsBackTheStartValues)
{
    CQvMatchClock clock;
    clock.m_fTime = 40.0f;
    g_pMatchClock = &clock;
    CQvSoccerPlayer p;
    p.m_iHaste = 5;
    p.m_fRushUntil = 3.0f;
    p.m_fLastKickTime = 7.0f;
    p.m_bShotPending = p.m_bHarnessRequest = p.m_bHarnessConditionRequest = true;
    p.m_uCrownFlag = 1;
    p.m_fCrown = 0.5f;
    p.m_arrTackleAttempts.Append({nullptr, 1.0f});
    p.m_lstTimedEntries.push_back({});
    p.m_mapGaitSpeeds[40] = SGaitSpeed{};
    p.m_fSpeedFactor = 0.5f;
    p.ResetMatchState();
    g_pMatchClock = nullptr;

    EXPECT_EQ(p.m_iHaste, 0);
    EXPECT_EQ(p.m_fRushUntil, kLowest);
    EXPECT_EQ(p.m_fLastKickTime, kLowest);
    EXPECT_EQ(p.m_fActiveLeafTime, 39.0f);
    EXPECT_EQ(p.m_fBallDistSq, FLT_MAX);
    EXPECT_FALSE(p.m_bShotPending || p.m_bHarnessRequest || p.m_bHarnessConditionRequest);
    EXPECT_EQ(p.m_uCrownFlag, 0);
    EXPECT_EQ(p.m_fCrown, 0.0f);
    EXPECT_EQ(p.m_arrTackleAttempts.count, 0u);
    EXPECT_TRUE(p.m_lstTimedEntries.empty());
    ASSERT_EQ(p.m_mapGaitSpeeds.size(), 8u);
    EXPECT_EQ(p.m_mapGaitSpeeds.begin()->first, 1);
    EXPECT_EQ(p.m_fSpeedFactor, 0.95f);
    EXPECT_EQ(p.m_fSpeedFactorTarget, 0.95f);
}

TEST(QvSoccerPlayerHarnessTest, AReplacementsResetDropsTheInjuredMansPlay)
{
    CQvSoccerPlayer p;
    p.m_bPassPending = true;
    p.m_fPassDueTime = 12.0f;
    p.m_bRivalPassStarted = true;
    p.m_fRivalPassUntil = 13.0f;
    p.m_tKick.m_iKickKind = 16;
    p.m_tKick.m_vTarget = CQvEVector3(1.0f, 0.0f, 2.0f);
    p.Reset();
    EXPECT_FALSE(p.m_bPassPending || p.m_bRivalPassStarted);
    EXPECT_EQ(p.m_fPassDueTime, kLowest);
    EXPECT_EQ(p.m_fRivalPassUntil, kLowest);
    EXPECT_EQ(p.m_tKick.m_iKickKind, CQvKickDesc::kKickKindNone);
    EXPECT_EQ(p.m_tKick.m_vTarget, CQvEVector3(0.0f, 0.0f, 0.0f));
}

TEST(QvSoccerPlayerHarnessTest, TheDebugNameShowsIdentifierNameDemarcationAndRole)
{
    CQvSoccerPlayer p;
    p.m_iAgentId = 3;
    p.m_strName = "A name long enough to be cut at thirty characters";
    p.m_iDemarcacion = 0x100;
    p.m_iRol = 11;
    p.RefreshDebugName();
    EXPECT_STREQ(p.m_strDebugName.c_str(), "3 A name long enough to be cut a Delantero CENTRO - Rol Ariete");
}

} // namespace
