#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "bt/TreeNodeLeaf.h"
#include "match/MatchFixture.h"
#include "match/QvBehaviour.h"
#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvMarkingGroup.h"
#include "match/team/QvSoccerTeam.h"

namespace {
constexpr float kLowestSoccerPlayer = -3.4028235e38f;

bool SameVector(const CQvEVector3& a, const CQvEVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
} // namespace

// A new player before the team names him: the construction values.
TEST(QvSoccerPlayerTest, ANewPlayerHasTheConstructionValues)
{
    CQvSoccerPlayer p;
    EXPECT_EQ(p.m_iDemarcacion, 0x40000);
    EXPECT_EQ(p.GetMatchDemarcation(), 0x40000);
    EXPECT_TRUE(SameVector(p.GetPosition(), CQvEVector3(0.0f, 0.0f, 0.01f)));
    EXPECT_TRUE(SameVector(p.m_tPrevPosition, CQvEVector3(0.0f, 0.0f, 0.01f)));
    // The agent's direction slot answers his facing.
    EXPECT_TRUE(SameVector(p.GetVelocity(), CQvEVector3(0.0f, 0.0f, -1.0f)));
    EXPECT_EQ(p.GetSpeed(), 0.0f);
    EXPECT_TRUE(p.m_tOrientation == CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f));

    const struct
    {
        const char* name;
        float value;
        float expected;
    } floats[] = {
        {"radius", p.m_fRadius, 0.41f},
        {"grid extent x", p.m_fGridExtentX, 0.41f},
        {"grid extent z", p.m_fGridExtentZ, 0.41f},
        {"nearest rival", p.m_fNearestRivalDist, FLT_MAX},
        {"nearest teammate", p.m_fNearestTeammateDist, FLT_MAX},
        {"pitch u", p.m_fPitchU, 0.0f},
        {"base v", p.m_fBaseV, 0.0f},
        {"disc highlight", p.m_fDiscHighlightLevel, 1.0f},
        {"next demarcation time", p.m_fNextDemarcacionTime, kLowestSoccerPlayer},
    };
    for (const auto& c : floats)
        EXPECT_EQ(c.value, c.expected) << c.name;

    EXPECT_EQ(p.m_tFormationSlot.m_iEsquema, 14);
    EXPECT_EQ(p.m_tFormationSlot.m_iLineupIndex, -1);
    EXPECT_EQ(p.m_tFormationSlot.m_fFormationOffsetU, 0.0f);
    EXPECT_EQ(p.m_iHistorySize, 20);
    EXPECT_EQ(p.m_pBehaviour, nullptr);
    EXPECT_EQ(p.m_pOneOffAction, nullptr);
    EXPECT_EQ(p.m_pActiveLeaf, nullptr);
    EXPECT_FALSE(p.m_bSelected || p.m_bKnockDown || p.m_bPassPending || p.m_bShotPending);
    EXPECT_TRUE(p.m_mapGaitSpeeds.empty());
    EXPECT_TRUE(p.m_lstQueuedMessages.empty());
    EXPECT_EQ(p.m_arrTackleAttempts.count, 0u);
    EXPECT_EQ(p.m_tRehearsedOrder.m_iMode, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.m_aiGridCells[i], 0);
    EXPECT_STREQ(p.GetName(), "");
    EXPECT_EQ(p.GetMatchRole(), 20);
}

class QvSoccerPlayerStartTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        g_pMatchClock = &m_tClock;
        m_tClock.m_fTime = 12.0f;
    }
    void TearDown() override
    {
        g_pMatchClock = nullptr;
        MatchFixture::TearDown();
    }
    // A club player with that current "Velocidad" and training bonus.
    CQvnJugador* Runner(int velocidad, int bonus)
    {
        CQvnJugador* j = Jugador(0x100, {velocidad, 50, 50, 50, 50});
        j->m_aParametros[E_PARAM_VELOCIDAD].mod = bonus;
        return j;
    }
    CQvMatchClock m_tClock;
};

TEST_F(QvSoccerPlayerStartTest, StartFillsTheGaitTableAndTheStartValues)
{
    CQvSoccerPlayer p;
    p.m_pJugador = Runner(70, 0);
    // What a previous match left behind.
    p.m_mapGaitSpeeds[42] = SGaitSpeed{1.0f, 3.0f};
    p.m_lstQueuedMessages.emplace_back();
    p.m_arrTackleAttempts.Append({nullptr, 1.0f});
    p.m_iHaste = 5;
    p.m_bShotPending = true;
    p.m_fTackleWindow = 2.0f;
    // Stamps of the last period, ahead of this period's clock.
    p.m_fLastOrderTime = p.m_fLastTouchTime = p.m_fFinishPassHoldTime = 195.0f;
    p.m_fNextGoForBallTime = p.m_fNextAdvanceTime = p.m_fPossessionWaitUntil = 195.0f;
    for (int round = 0; round < 2; ++round)
    {
        p.Start();
        ASSERT_EQ(p.m_mapGaitSpeeds.size(), 8u);
        const float values[] = {0.697392f, 5.1897397f, 30.442806f, 30.384348f,
                                0.697392f, 10.898582f, 15.809928f, 16.06695f};
        int32_t key = 1;
        for (const auto& [k, gait] : p.m_mapGaitSpeeds)
        {
            EXPECT_EQ(k, key);
            EXPECT_EQ(gait.m_fValue, values[key - 1]) << key;
            EXPECT_EQ(gait.m_fDivisor, 1.0f) << key;
            ++key;
        }
    }
    EXPECT_TRUE(p.m_lstQueuedMessages.empty());
    EXPECT_EQ(p.m_arrTackleAttempts.count, 0u);
    EXPECT_EQ(p.m_iHaste, 0);
    EXPECT_FALSE(p.m_bShotPending);
    EXPECT_EQ(p.m_fTackleWindow, 30.0f);
    EXPECT_EQ(p.m_fRushUntil, kLowestSoccerPlayer);
    EXPECT_EQ(p.m_fPassDueTime, kLowestSoccerPlayer);
    EXPECT_EQ(p.m_fLastKickTime, kLowestSoccerPlayer);
    EXPECT_EQ(p.m_fLastOrderTime, kLowestSoccerPlayer);
    EXPECT_EQ(p.m_fLastTouchTime, kLowestSoccerPlayer);
    EXPECT_EQ(p.m_fFinishPassHoldTime, kLowestSoccerPlayer);
    EXPECT_EQ(p.m_fNextGoForBallTime, 0.0f);
    EXPECT_EQ(p.m_fNextAdvanceTime, 0.0f);
    EXPECT_EQ(p.m_fPossessionWaitUntil, 0.0f);
    EXPECT_EQ(p.m_fBallDistSq, FLT_MAX);
    EXPECT_EQ(p.m_fActiveLeafTime, 11.0f);
    EXPECT_EQ(p.m_fMinLeafTime, 0.5f);
    EXPECT_EQ(p.m_iPlacementType, 9);
    EXPECT_EQ(p.m_uFactorFlag, 1);
    EXPECT_EQ(p.m_uFirstTouchFlag, 1);
    EXPECT_TRUE(p.m_tHeadLook == CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

// 0.95 + 0.1 x max(0, v - 50) / 50 with v the attribute plus its bonus,
// capped at 99; the top speed scales with it.
TEST_F(QvSoccerPlayerStartTest, TheSpeedFactorFollowsVelocidadAndScalesTheTopSpeed)
{
    const struct
    {
        int velocidad, bonus;
        float factor;
    } cases[] = {
        {20, 0, 0.95f}, {50, 0, 0.95f}, {75, 0, 1.0f}, {70, 5, 1.0f}, {99, 0, 1.048f}, {96, 8, 1.048f},
    };
    for (const auto& c : cases)
    {
        CQvSoccerPlayer p;
        p.m_pJugador = Runner(c.velocidad, c.bonus);
        p.Start();
        EXPECT_NEAR(p.m_fSpeedFactor, c.factor, 1e-6f) << c.velocidad << "+" << c.bonus;
        EXPECT_EQ(p.m_fSpeedFactorTarget, p.m_fSpeedFactor);
        EXPECT_FLOAT_EQ(p.GetMaxSpeed(), p.m_fSpeedFactor * g_fWorldScale5);
        EXPECT_FLOAT_EQ(p.GetRunSpeed(), 1.2f * p.m_fSpeedFactor);
    }
}

// Each update brings the factor to a lower target at once and to a higher
// one by at most 0.0075.
TEST(QvSoccerPlayerTest, TheGaitTableFindsEachKeyInKeyOrderWhateverItHolds)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> keys; // as written, in this order
    } cases[] = {
        {"the full table", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"written backwards", {8, 7, 6, 5, 4, 3, 2, 1}},
        {"with gaps", {1, 3, 4, 8}},
        {"without key 1", {2, 3, 4}},
        {"past the table and below it", {1, 2, 42, 0, -3}},
    };
    for (const Case& c : cases)
    {
        CQvSoccerPlayer p;
        for (int32_t key : c.keys)
            p.m_mapGaitSpeeds[key] = SGaitSpeed{static_cast<float>(key) * 2.0f, 2.0f};
        std::vector<int32_t> sorted = c.keys;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(p.m_mapGaitSpeeds.size(), sorted.size()) << c.name;
        size_t i = 0;
        for (const auto& [k, gait] : p.m_mapGaitSpeeds)
            EXPECT_EQ(k, sorted[i++]) << c.name;
        const CQvGaitSpeeds& table = p.m_mapGaitSpeeds;
        for (int32_t key = -4; key <= 44; ++key)
        {
            const bool held = std::find(sorted.begin(), sorted.end(), key) != sorted.end();
            const auto it = table.find(key);
            ASSERT_EQ(it != table.end(), held) << c.name << " key " << key;
            if (held)
                EXPECT_EQ(it->second.m_fValue, static_cast<float>(key) * 2.0f) << c.name << " key " << key;
        }
        // The speed of a gait reads its key: with the ball gait + 3, without it gait - 1.
        const float speed = p.GetGaitSpeed(2, false);
        EXPECT_EQ(speed, table.find(1) != table.end() ? 1.0f : 0.0f) << c.name;
    }
}

TEST(QvSoccerPlayerTest, TheSpeedFactorFallsAtOnceAndRisesSlowly)
{
    CQvSoccerPlayer p;
    p.m_fSpeedFactor = 1.0f;
    p.m_fSpeedFactorTarget = 0.96f;
    p.Update(1.0f / 60.0f);
    EXPECT_EQ(p.m_fSpeedFactor, 0.96f);

    p.m_fSpeedFactorTarget = 0.98f;
    p.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(p.m_fSpeedFactor, 0.9675f);
    p.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(p.m_fSpeedFactor, 0.975f);
    p.Update(1.0f / 60.0f);
    EXPECT_EQ(p.m_fSpeedFactor, 0.98f);
}

namespace {
// Counts its destructions.
class CountedLeaf : public myBT::TreeNodeLeaf<CQvSoccerPlayer>
{
public:
    CountedLeaf(CQvSoccerPlayer* owner, int* deaths)
        : myBT::TreeNodeLeaf<CQvSoccerPlayer>(owner, "Counted"), m_pDeaths(deaths)
    {
    }
    ~CountedLeaf() override { ++*m_pDeaths; }
    int32_t GetType() const override { return 0; }
    int32_t Tick(const std::string&, float) override { return myBT::STATUS_SUCCESS; }
    int* m_pDeaths;
};
} // namespace

// He owns his one-off action: a new Start and his destruction free it once.
TEST(QvSoccerPlayerTest, TheOneOffActionIsFreedOnce)
{
    int deaths = 0;
    {
        CQvSoccerPlayer p;
        p.m_pOneOffAction = new CountedLeaf(&p, &deaths);
        p.Start();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(p.m_pOneOffAction, nullptr);
        p.m_pOneOffAction = new CountedLeaf(&p, &deaths);
    }
    EXPECT_EQ(deaths, 2);
}

// The player is the subject of his tree: a leaf becomes the active one of its
// path under his lock, and Stop forgets the paths.
TEST(QvSoccerPlayerTest, HeKeepsTheActiveLeafOfEachPathUntilStop)
{
    int deaths = 0;
    CQvSoccerPlayer p;
    CountedLeaf leaf(&p, &deaths);
    p.SetActiveLeaf("1.2", &leaf);
    EXPECT_EQ(p.GetActiveLeaf("1.2"), &leaf);
    p.Stop();
    p.Stop();
    EXPECT_EQ(p.GetActiveLeaf("1.2"), nullptr);
    EXPECT_TRUE(p.m_mapActiveLeaves.empty());
}

namespace {
class RunLeaf : public myBT::Action<CQvSoccerPlayer>
{
public:
    using Action::Action;
    int32_t Update(float) override { return myBT::STATUS_RUNNING; }
};

// Type 8 (centre-forward) runs "Remata", every other type "Corre".
void BuildRunTree(int32_t type, myBT::TreeNode<CQvSoccerPlayer>* root)
{
    auto* owner = static_cast<CQvSoccerPlayer*>(root->m_pOwner);
    root->AddChild(new RunLeaf(owner, type == 8 ? "Remata" : "Corre"));
}

class QvSoccerPlayerBehaviourTest : public QvSoccerPlayerStartTest
{
protected:
    void SetUp() override
    {
        QvSoccerPlayerStartTest::SetUp();
        CQvBehaviour<CQvSoccerPlayer>::InstallTreeBuilder(&BuildRunTree);
    }
    void TearDown() override
    {
        CQvBehaviour<CQvSoccerPlayer>::InstallTreeBuilder(nullptr);
        g_pBall = nullptr;
        QvSoccerPlayerStartTest::TearDown();
    }
    // "Pepe", centre-forward, started with the ball of the match.
    static void StartCentreForward(CQvBall& ball, CQvSoccerPlayer& p)
    {
        g_pBall = &ball;
        p.m_strName = "Pepe";
        p.m_iDemarcacion = QVN_DEMARCACION_DELANTEROCENTRO;
        p.Start();
    }
};
} // namespace

// Start builds the tree of his demarcation; the frame's tick runs it and the
// leaf that became active writes his debug lines.
TEST_F(QvSoccerPlayerBehaviourTest, StartBuildsHisTreeAndTheTickRecordsTheActiveLeaf)
{
    CQvBall ball;
    CQvSoccerPlayer p;
    StartCentreForward(ball, p);
    ASSERT_TRUE(p.HasBehaviour());
    EXPECT_EQ(p.m_pBehaviour->GetBehaviourType(), 8);
    ball.m_pOwner = &p;
    p.TickBehaviour(0.02f);
    ASSERT_NE(p.m_pActiveLeaf, nullptr);
    EXPECT_STREQ(p.m_strActiveLeafName.c_str(), "Remata>");
    EXPECT_STREQ(p.m_strPrevLeafName.c_str(), ">");
    EXPECT_EQ(p.m_fActiveLeafTime, 12.0f);
    ASSERT_GT(p.GetDebugLines().count, 0u);
    const std::string header = p.GetDebugLines()[0].c_str();
    EXPECT_NE(header.find("12.00 Pepe CONBALON"), std::string::npos) << header;
    ball.m_pOwner = nullptr;

    // An undefined demarcation gets no tree; Stop leaves none behind.
    p.Stop();
    EXPECT_FALSE(p.HasBehaviour());
    EXPECT_EQ(p.m_pActiveLeaf, nullptr);
    EXPECT_TRUE(p.m_mapActiveLeaves.empty());
    p.m_iDemarcacion = 0x40000;
    p.Start();
    EXPECT_FALSE(p.HasBehaviour());
    p.TickBehaviour(0.02f);
    EXPECT_EQ(p.m_pActiveLeaf, nullptr);
}

// The debug lines are written when read, as they stood at the leaf's switch:
// the ball changing hands or his tree being rebuilt before the read changes
// nothing of them, and Stop leaves none waiting.
TEST_F(QvSoccerPlayerBehaviourTest, TheActivePathIsWrittenWhenReadAsItStoodAtTheSwitch)
{
    CQvBall ball;
    CQvSoccerPlayer p;
    StartCentreForward(ball, p);
    ball.m_pOwner = &p;
    p.TickBehaviour(0.02f);
    ASSERT_NE(p.m_pActiveLeaf, nullptr);
    TQvEDArray<CQvEString> atSwitch;
    WriteActivePathLines(atSwitch, "Pepe", p.m_pActiveLeaf, 12.0f, true, false, false);
    ASSERT_EQ(atSwitch.count, 2u);
    EXPECT_STREQ(atSwitch[0].c_str(), "12.00 Pepe CONBALON ");
    EXPECT_STREQ(atSwitch[1].c_str(), "Remata");

    ball.m_pOwner = nullptr;
    p.RebuildBehaviour();
    const TQvEDArray<CQvEString>& lines = p.GetDebugLines();
    ASSERT_EQ(lines.count, atSwitch.count);
    for (uint32_t i = 0; i < lines.count; ++i)
        EXPECT_STREQ(lines[i].c_str(), atSwitch[i].c_str()) << i;

    // The new tree's leaf waits for a reader; Stop drops it with the lines.
    p.TickBehaviour(0.02f);
    p.Stop();
    EXPECT_EQ(p.GetDebugLines().count, 0u);
}

// The period's end puts back the saved demarcation and gives him its tree;
// the torn-down tree's marking and pursuing no longer name him.
TEST_F(QvSoccerPlayerBehaviourTest, RestoringTheDemarcationRebuildsTheTreeAndLeavesTheTeamRecords)
{
    CQvSoccerTeam team;
    auto* p = new CQvSoccerPlayer;
    team.AddPlayer(p);
    p->m_pTeam = &team;
    p->m_iDemarcacion = QVN_DEMARCACION_DELANTEROCENTRO;
    p->m_tFormationSlot.m_iEsquema = 3;
    p->m_tFormationSlot.m_iLineupIndex = 9;
    p->m_fBaseU = 0.4f;
    p->m_fBaseV = 0.7f;
    p->Start();
    p->SaveDemarcacion();

    // A change of demarcation during the period.
    p->m_iDemarcacion = QVN_DEMARCACION_EXTREMODERECHO;
    p->m_tFormationSlot.m_iEsquema = 5;
    p->m_tFormationSlot.m_iLineupIndex = 2;
    p->m_fBaseU = p->m_fBaseV = 0.1f;
    p->RebuildBehaviour();
    EXPECT_EQ(p->m_pBehaviour->GetBehaviourType(), 11);
    p->TickBehaviour(0.02f);
    EXPECT_STREQ(p->m_strActiveLeafName.c_str(), "Corre>");

    CQvSoccerPlayer rival;
    p->m_pMarkedRival = &rival;
    SMarkingGroup group;
    group.m_pMarked = &rival;
    group.m_lstMarkers = {p};
    team.m_vecMarkingGroups.push_back(group);
    team.m_tBallPursuers.Add(p);

    p->RestoreDemarcacion();
    EXPECT_EQ(p->m_iDemarcacion, QVN_DEMARCACION_DELANTEROCENTRO);
    EXPECT_EQ(p->m_tFormationSlot.m_iEsquema, 3);
    EXPECT_EQ(p->m_tFormationSlot.m_iLineupIndex, 9);
    EXPECT_EQ(p->m_fBaseU, 0.4f);
    EXPECT_EQ(p->m_fBaseV, 0.7f);
    EXPECT_TRUE(p->m_bSavedPlacement);
    EXPECT_EQ(p->m_pBehaviour->GetBehaviourType(), 8);
    EXPECT_EQ(p->m_pActiveLeaf, nullptr);
    EXPECT_TRUE(team.m_vecMarkingGroups[0].m_lstMarkers.empty());
    EXPECT_EQ(team.m_tBallPursuers.Size(), 0);
    p->TickBehaviour(0.02f);
    EXPECT_STREQ(p->m_strActiveLeafName.c_str(), "Remata>");
}

// The match record reads the ratings the binding gave him; unknown before it.
TEST_F(QvSoccerPlayerStartTest, MatchValuesAreTheBoundRatings)
{
    CQvSoccerPlayer p;
    p.m_fRegate = 0.7f;
    p.m_fTiro = 0.6f;
    p.m_fDefensa = 0.5f;
    p.m_fRendimiento = 0.9f;
    EXPECT_EQ(p.GetMatchValue("Regate"), FLT_MAX);
    EXPECT_EQ(p.GetPerformanceFactor(), FLT_MAX);
    p.m_pJugador = Runner(70, 0);
    EXPECT_EQ(p.GetMatchValue("Regate"), 0.7f);
    EXPECT_EQ(p.GetMatchValue("Tiro"), 0.6f);
    EXPECT_EQ(p.GetMatchValue("Defensa"), 0.5f);
    EXPECT_EQ(p.GetMatchValue("Pase"), FLT_MAX);
    EXPECT_EQ(p.GetPerformanceFactor(), 0.9f);
}
