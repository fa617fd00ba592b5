// The restart placement on the match fakes, run by the KickOff state's frame
// on the first black frame: where the ball and the taker go for each kind,
// the kick-off partner and target, the goal kick's depth, the taker's stance
// from his kick animation, the slow motion of set shots and the shoot-out's
// kicker list.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "match/MatchFakes.h"
#include "match/QvMatchEvents.h"
#include "match/pitch/QvGoal.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvESceneCommon.h"
#include "support/TraceCapture.h"

namespace {
const CQvEAnimCommand& Command(const CQvSoccerPlayer* player, uint32_t i)
{
    return player->m_tAnimQueue.m_arrCommands[i];
}
uint32_t Crc(const char* name) { return Crc32String(CQvEString(name)); }
} // namespace

// The home team (0) defends side 1 at negative z, the visitors side 0.
class QvKickOffPlacementTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartPlaying();
        LineUp(3.0f, 20.0f);
        if (CQvEvent<CQvEVector3>* reset = CQvEventManager::GetEvent<CQvEVector3>("IN_RESET"))
            reset->SubscribeFn(this, [this](const CQvEVector3& at) { m_arrResets.push_back(at); });
        if (CQvEvent<int>* finish = CQvEventManager::GetEvent<int>("ON_FINISH"))
            finish->SubscribeFn(this, [this](const int& period) { m_arrFinished.push_back(period); });
        g_tSceneCommon.m_arrSlowMo.SetCount(0);
        m_pfnSavedKicker = g_pfnQvShootOutKicker;
    }
    void TearDown() override
    {
        // The window's own hook is back for the suites that follow.
        g_pfnQvShootOutKicker = m_pfnSavedKicker;
        g_tSceneCommon.m_arrSlowMo.SetCount(0);
        MatchStatesFixture::TearDown();
    }

    // The ball went dead at the point with its normalised coordinates (u across, v along).
    void BallAt(const CQvEVector3& at, float u = 0.5f, float v = 0.5f)
    {
        m_pBall->m_tFlight.outPosition = at;
        m_pBall->m_vNormalised = CQvEVector2(u, v);
    }
    // The restart of that kind placed on the first black frame.
    void Place(E_TIPO_SAQUE kind)
    {
        g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState);
        KickOff().m_eKind = kind;
        KickOff().m_bReturnToPlay = false;
        KickOff().m_fTimer = -0.5f;
        KickOff().m_iPendingReplays = 0;
        CQvEScreenFade& fade = CQvEScreenFade::Get();
        fade.m_tColour = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        fade.m_tTarget = fade.m_tColour;
        fade.m_fRemaining = 0.0f;
        fade.m_iDirection = 0;
        m_arrResets.clear();
        KickOff().Update(0.0f);
    }
    static CQvKickOffGameState& KickOff() { return *g_pQvKickOffGameState; }
    float GoalZ(int side) const { return m_pCamp->GetGoal(side)->GetPosition().z; }

    std::vector<CQvEVector3> m_arrResets;
    std::vector<int> m_arrFinished;
    PFNQvShootOutKicker m_pfnSavedKicker = nullptr;
};

TEST_F(QvKickOffPlacementTest, AThrowInIsTakenJustOutsideTheTouchLineAndAwayFromTheGoalLines)
{
    struct Case
    {
        float u, v;
        float x, z;
        int taker;
    };
    // Home throws: it defends side 1, so over the x = -30 line is its flank 1 (list B, the right back).
    const Case cases[] = {
        {1.05f, 0.5f, 30.6f, 0.0f, 2},
        {-0.02f, 0.005f, -30.6f, 50.352f, 1},
        {1.3f, 0.999f, 30.6f, -50.352f, 2},
        {-0.5f, 0.3f, -30.6f, 20.98f, 1},
    };
    for (const Case& c : cases)
    {
        Play();
        m_pCamp->m_pLastToucher = Player(1, 4);
        BallAt(CQvEVector3(c.u > 0.5f ? 31.0f : -31.0f, 0.11f, 0.0f), c.u, c.v);
        Place(E_TIPO_SAQUE_BANDA);
        const FakePlayer* taker = Player(0, c.taker);
        EXPECT_NEAR(taker->GetPosition().x, c.x, 1e-3f) << c.u << ", " << c.v;
        EXPECT_NEAR(taker->GetPosition().z, c.z, 1e-3f) << c.u << ", " << c.v;
        EXPECT_EQ(m_pBall->GetOwner(), taker) << "the thrower holds the ball";
        EXPECT_TRUE(m_arrResets.empty()) << "a throw-in does not reset the ball";
        EXPECT_EQ(taker->m_tKick.m_sAnimation, "PASS_BAND");
    }
}

TEST_F(QvKickOffPlacementTest, ACornerIsTakenAThirdOfAPercentInsideTheCorner)
{
    struct Case
    {
        CQvEVector3 ball;
        float u, v;
        float x, z;
    };
    const Case cases[] = {
        {CQvEVector3(-29.0f, 0.1f, -52.6f), 0.2f, 1.02f, -29.802f, -52.10383f},
        {CQvEVector3(29.0f, 0.1f, 52.6f), 0.9f, -0.01f, 29.802f, 52.10383f},
    };
    for (const Case& c : cases)
    {
        Play();
        BallAt(c.ball, c.u, c.v);
        Place(E_TIPO_SAQUE_CORNER);
        ASSERT_EQ(m_arrResets.size(), 1u);
        EXPECT_NEAR(m_arrResets[0].x, c.x, 1e-3f);
        EXPECT_NEAR(m_arrResets[0].z, c.z, 1e-3f);
        EXPECT_FLOAT_EQ(KickOff().m_fCornerPlacementTime, QvMatchTime());
        // The attackers take it: the team that does not defend that goal.
        const int attackers = c.ball.z < 0.0f ? 1 : 0;
        int atSpot = 0;
        for (int i = 0; i < 11; ++i)
            if ((Player(attackers, i)->GetPosition() - m_arrResets[0]).Length() < 1e-3f)
                ++atSpot;
        EXPECT_EQ(atSpot, 1);
    }
}

TEST_F(QvKickOffPlacementTest, TheKickOffPartnerStandsHalfAMetreInsideHisHalfAndThePassGoesAMetreAcross)
{
    for (int kicking = 0; kicking < 2; ++kicking)
    {
        Play();
        // The ball lies in the kicking team's own goal.
        BallAt(CQvEVector3(0.0f, 0.5f, kicking == 0 ? -52.6f : 52.6f));
        // Somebody of each team stands in the other half.
        Player(0, 5)->m_tPosition = CQvEVector3(-4.0f, 0.0f, 8.0f);
        Player(1, 5)->m_tPosition = CQvEVector3(4.0f, 0.0f, -3.0f);
        Place(E_TIPO_SAQUE_CENTRO);
        const float own = kicking == 0 ? -1.0f : 1.0f;
        const FakePlayer* taker = Player(kicking, 10);
        const FakePlayer* partner = Player(kicking, 9);
        EXPECT_NEAR(taker->GetPosition().Length(), 0.0f, 1e-4f);
        EXPECT_NEAR(partner->GetPosition().x, 2.5f, 1e-4f);
        EXPECT_NEAR(partner->GetPosition().z, 0.5f * own, 1e-4f);
        EXPECT_NEAR(taker->m_tKick.m_vTarget.x, 2.5f, 1e-4f);
        EXPECT_NEAR(taker->m_tKick.m_vTarget.z, -1.0f * own, 1e-4f);
        EXPECT_EQ(taker->m_tKick.m_sAnimation, "PASS_FRONT");
        // In his own half and out of the centre circle.
        EXPECT_LE(Player(0, 5)->GetPosition().z, -0.5f);
        EXPECT_GE(Player(1, 5)->GetPosition().z, 0.5f);
        EXPECT_GE(Player(0, 5)->GetPosition().Length(), 9.2f);
        EXPECT_GE(Player(1, 5)->GetPosition().Length(), 9.2f);
        ASSERT_EQ(m_arrResets.size(), 1u);
        EXPECT_NEAR(m_arrResets[0].Length(), 0.0f, 1e-6f);
    }
}

TEST_F(QvKickOffPlacementTest, AGoalKickGoesAsDeepAsTheKeepersKickAttribute)
{
    struct Case
    {
        uint8_t attribute;
        int team;
        float z;
    };
    // The home team attacks +z.
    const Case cases[] = {{0, 0, 0.0f}, {33, 0, 5.0f}, {99, 0, 15.0f}, {200, 0, 15.0f}, {66, 1, -10.0f}};
    for (const Case& c : cases)
    {
        Player(c.team, 0)->m_pJugador->m_aParametros[0].act = c.attribute;
        const CQvEVector3 target = CQvKickOffGameState::GetGoalKickTarget(Player(c.team, 0));
        EXPECT_NEAR(target.z, c.z, 1e-4f) << int(c.attribute);
        EXPECT_GE(target.x, -20.0f);
        EXPECT_LE(target.x, 20.0f);
        EXPECT_EQ(target.y, 0.0f);
    }

    // On the path: the home keeper, at nine tenths of the goal's depth.
    Player(0, 0)->m_pJugador->m_aParametros[0].act = 66;
    Play();
    BallAt(CQvEVector3(10.0f, 0.3f, -53.0f), 0.7f, 1.01f);
    Place(E_TIPO_SAQUE_PUERTA);
    EXPECT_NEAR(Player(0, 0)->GetPosition().z, GoalZ(1) * 0.9f, 1e-3f);
    EXPECT_NEAR(Player(0, 0)->m_tKick.m_vTarget.z, 10.0f, 1e-3f);
    EXPECT_EQ(Player(0, 0)->m_tKick.m_sAnimation, "SAQUE");
}

TEST_F(QvKickOffPlacementTest, AFreeKickIsPassedToThePlayerAheadOrShotAtGoalInFrontOfTheArea)
{
    // In the home team's own half: a short pass to the nearest home player ahead of the ball.
    Play();
    m_pCamp->m_pInfringer = Player(1, 8);
    Player(0, 6)->m_tPosition = CQvEVector3(8.0f, 0.0f, -10.0f);
    Player(0, 7)->m_tPosition = CQvEVector3(-20.0f, 0.0f, -5.0f);
    BallAt(CQvEVector3(5.0f, 0.0f, -20.0f));
    KickOff().m_vEntryBallPos = CQvEVector3(5.0f, 0.0f, -20.0f);
    Place(E_TIPO_SAQUE_FALTA);
    // Over the x > 0 flank for a team defending side 1: list B, whose first listed is the right back.
    const FakePlayer* taker = Player(0, 1);
    EXPECT_NEAR((taker->GetPosition() - CQvEVector3(5.0f, 0.0f, -20.0f)).Length(), 0.0f, 1e-4f);
    EXPECT_EQ(taker->m_tKick.m_sAnimation, "PASS_FRONT");
    EXPECT_NEAR((taker->m_tKick.m_vTarget - CQvEVector3(8.0f, 0.0f, -10.0f)).Length(), 0.0f, 1e-4f);
    EXPECT_FALSE(taker->m_bShotPending);

    // In front of the visitors' area: a shot, their keeper on his line, slow motion at speed 1.
    Play();
    g_pQvMatchGameState->m_iSpeed = 1;
    BallAt(CQvEVector3(0.0f, 0.0f, 30.0f));
    KickOff().m_vEntryBallPos = CQvEVector3(0.0f, 0.0f, 30.0f);
    Place(E_TIPO_SAQUE_FALTA);
    const CQvSoccerPlayer* shooter = nullptr;
    for (int i = 0; i < 11; ++i)
        if ((Player(0, i)->GetPosition() - CQvEVector3(0.0f, 0.0f, 30.0f)).Length() < 1e-3f)
            shooter = Player(0, i);
    ASSERT_NE(shooter, nullptr);
    EXPECT_TRUE(shooter->m_bShotPending);
    EXPECT_EQ(shooter->m_tKick.m_sAnimation, "SAQUE");
    EXPECT_NEAR(Player(1, 0)->GetPosition().z, Team(1)->GetOwnGoalCentre().z, 1e-3f);
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 1u);
}

TEST_F(QvKickOffPlacementTest, ThePenaltyTakerStandsOnTheSpotAndSlowMotionIsAskedOnlyAtSpeedOne)
{
    // The keeper is one by his demarcation, whatever his squad role.
    Player(1, 0)->m_iRole = E_ROL_PASADOR;
    for (int speed : {1, 2, 4})
    {
        Play();
        g_pQvMatchGameState->m_iSpeed = speed;
        g_tSceneCommon.m_arrSlowMo.SetCount(0);
        BallAt(CQvEVector3(3.0f, 0.0f, 44.0f));
        Place(E_TIPO_SAQUE_PENALTI);
        CQvSoccerPlayer* taker = m_pCamp->m_pPenaltyTaker;
        ASSERT_NE(taker, nullptr);
        EXPECT_EQ(taker->m_pTeam, Team(0));
        EXPECT_NEAR((taker->GetPosition() - CQvEVector3(0.0f, 0.0f, GoalZ(0) * 0.79f)).Length(), 0.0f, 1e-3f);
        EXPECT_TRUE(taker->m_bShotPending);
        EXPECT_EQ(taker->m_tKick.m_iKickKind, 21);
        // The keeper of the defending team is on his line.
        EXPECT_NEAR(Player(1, 0)->GetPosition().z, Team(1)->GetOwnGoalCentre().z, 1e-3f);
        if (speed == 1)
        {
            ASSERT_EQ(g_tSceneCommon.m_arrSlowMo.count, 1u);
            EXPECT_FLOAT_EQ(g_tSceneCommon.m_arrSlowMo[0].m_fDuration, 1.0f);
            EXPECT_FLOAT_EQ(g_tSceneCommon.m_arrSlowMo[0].m_fFactor, 0.1f);
            EXPECT_FLOAT_EQ(g_tSceneCommon.m_arrSlowMo[0].m_fDelay, KickOff().m_fKickDelay - 0.1f);
        }
        else
            EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 0u);
    }
    EXPECT_EQ(Team(0)->m_iPenaltiesTaken, 3);

    // A throw-in at speed 1 is no shot.
    Play();
    g_pQvMatchGameState->m_iSpeed = 1;
    g_tSceneCommon.m_arrSlowMo.SetCount(0);
    m_pCamp->m_pLastToucher = Player(1, 4);
    BallAt(CQvEVector3(31.0f, 0.11f, 0.0f), 1.05f, 0.5f);
    Place(E_TIPO_SAQUE_BANDA);
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 0u);
}

TEST_F(QvKickOffPlacementTest, AShootOutWithItsKickerListExhaustedEndsInsteadOfPlacing)
{
    m_tSim.m_iPeriod = 4;
    g_pfnQvShootOutKicker = [](const CQvSoccerTeam*, int32_t kick) -> const CQvnJugador* {
        return kick < 1 && g_pQvnSimMain ? g_pQvnSimMain->m_pCamp->m_pTeams[0]->m_tPlayers.m_arrPlayers[6]->m_pJugador
                                         : nullptr;
    };
    // The first kick: the listed home player, at side 0's goal.
    Play();
    Place(E_TIPO_SAQUE_PENALTI);
    EXPECT_TRUE(m_arrFinished.empty());
    EXPECT_EQ(m_pCamp->m_pPenaltyTaker, Player(0, 6));
    EXPECT_EQ(Team(0)->m_iPenaltiesTaken, 1);
    EXPECT_EQ(m_pCamp->m_pTeams[0]->m_pRivalGoal, m_pCamp->GetGoal(0));
    EXPECT_EQ(Player(0, 6)->m_tKick.m_iKickKind, 22);
    // Everybody else waits around the centre circle.
    for (int t = 0; t < 2; ++t)
        for (int i = 1; i < 11; ++i)
            if (Player(t, i) != Player(0, 6))
                EXPECT_LE(Player(t, i)->GetPosition().Length(), 9.35f + 1e-4f) << t << " " << i;

    // The visitors have nobody listed.
    Play();
    Place(E_TIPO_SAQUE_PENALTI);
    EXPECT_EQ(m_arrFinished, std::vector<int>{4});
    EXPECT_TRUE(m_arrResets.empty());
    EXPECT_EQ(Team(1)->m_iPenaltiesTaken, 0);
}

TEST_F(QvKickOffPlacementTest, TheTakerStandsSoThatHisKickMeetsTheBallAfterTheKickDelay)
{
    CQvEAnimListResource list;
    list.m_arrAnims.SetCount(2);
    list.m_arrAnims[0].m_Filename = "anims\\PASS_FRONT.qva";
    list.m_arrAnims[1].m_Filename = "anims\\SAQUE.qva";
    CQvEAnimListResource::AnimEvent kick;
    kick.m_Name = "KICK";
    Player(0, 0)->m_tAnimQueue.m_pList = &list;
    struct Case
    {
        bool withEvent;
        float eventTime;
        bool waits;
        float lead;
    };
    const Case cases[] = {
        {true, 1.0f, true, 2.6f}, {true, 3.6f, true, 0.0f}, {true, 5.0f, false, 0.0f}, {false, 0.0f, true, 3.6f}};
    for (const Case& c : cases)
    {
        list.m_arrAnims[1].m_arrEvents.SetCount(0);
        kick.m_fTime = c.eventTime;
        if (c.withEvent)
            list.m_arrAnims[1].m_arrEvents.Append(kick);
        Play();
        BallAt(CQvEVector3(10.0f, 0.3f, -53.0f), 0.7f, 1.01f);
        CTraceCapture trace;
        Place(E_TIPO_SAQUE_PUERTA);
        const FakePlayer* keeper = Player(0, 0);
        uint32_t at = 0;
        if (c.waits)
        {
            ASSERT_GE(keeper->m_tAnimQueue.m_arrCommands.count, 3u);
            EXPECT_EQ(Command(keeper, 0).m_uAnim, Crc("ABOUT_TO_KICKOFF"));
            EXPECT_NEAR(Command(keeper, 0).m_fTimeB, c.lead, 1e-5f);
            at = 1;
        }
        ASSERT_EQ(keeper->m_tAnimQueue.m_arrCommands.count, at + 2u) << c.eventTime;
        EXPECT_EQ(Command(keeper, at).m_uKind, static_cast<uint32_t>(QVANIMCMD_ANIM_INDEX));
        EXPECT_EQ(Command(keeper, at).m_uAnim, 1u);
        EXPECT_EQ(Command(keeper, at).m_fTimeB, FLT_MAX);
        EXPECT_EQ(Command(keeper, at + 1).m_uKind, static_cast<uint32_t>(QVANIMCMD_STEP));
        bool traced = false;
        for (const std::string& line : trace.Lines())
            traced = traced || line.find("no tiene evento KICK") != std::string::npos;
        EXPECT_EQ(traced, !c.withEvent);
        // Without a stance to work out he stands at the ball.
        EXPECT_NEAR(keeper->GetPosition().z, GoalZ(1) * 0.9f, 1e-3f);
    }
    Player(0, 0)->m_tAnimQueue.m_pList = nullptr;
}

TEST_F(QvKickOffPlacementTest, PlayersWarmUpBeforeTheFirstKickOffAndStandAttentiveLater)
{
    Play();
    BallAt(CQvEVector3(0.0f, 0.5f, -52.6f));
    Place(E_TIPO_SAQUE_CENTRO);
    const FakePlayer* other = Player(1, 3);
    ASSERT_EQ(other->m_tAnimQueue.m_arrCommands.count, 1u);
    if (QvMatchTime() < 3.0f)
    {
        EXPECT_EQ(Command(other, 0).m_uAnim, Crc("CALENTAMIENTO"));
        for (int i = 0; i < 11; ++i)
        {
            const float offset = Command(Player(1, i), 0).m_fStartOffset;
            EXPECT_GE(offset, 0.0f);
            EXPECT_LE(offset, 5.0f) << "an offset from a masked draw";
        }
    }
    EXPECT_EQ(Command(Player(0, 9), 0).m_uAnim, Crc("STOP_ATENTO")) << "the partner";
    EXPECT_FLOAT_EQ(Command(other, 0).m_fTimeB, KickOff().m_fKickDelay);

    g_pMatchClock->m_fTime = 600.0f;
    Play();
    BallAt(CQvEVector3(0.0f, 0.5f, -52.6f));
    Place(E_TIPO_SAQUE_CENTRO);
    EXPECT_EQ(Command(other, 0).m_uAnim, Crc("STOP_ATENTO"));
    EXPECT_FLOAT_EQ(Command(other, 0).m_fStartOffset, 0.0f);
}

TEST_F(QvKickOffPlacementTest, ADirectFreeKickLinesUpItsWallAndACornerItsMarkersOnThePitchTables)
{
    for (int t = 0; t < 2; ++t)
    {
        Team(t)->m_pCampSide = &m_pCamp->m_aSides[t == 0 ? 1 : 0];
        Team(t)->m_pRivalGoal = Team(1 - t)->m_pOwnGoal;
        Team(t)->m_pGoalkeeper = Player(t, 0);
    }
    // In front of the visitors' area, central: a wall of four 9 m out, about to jump.
    Play();
    m_pCamp->m_pInfringer = Player(1, 8);
    const CQvEVector3 ball(0.0f, 0.0f, 30.0f);
    BallAt(ball);
    KickOff().m_vEntryBallPos = ball;
    Place(E_TIPO_SAQUE_FALTA);
    int wall = 0;
    for (int i = 0; i < 11; ++i)
    {
        const FakePlayer* p = Player(1, i);
        if (p->m_tAnimQueue.m_arrCommands.count == 0 || Command(p, 0).m_uAnim != Crc("BARRERA"))
            continue;
        ++wall;
        const float d = std::hypot(p->GetPosition().x - ball.x, p->GetPosition().z - ball.z);
        EXPECT_GE(d, 9.0f - 1e-3f);
        EXPECT_LE(d, 9.0f + 2.2f);
        EXPECT_EQ(Command(p, 1).m_uAnim, Crc("BARRERA_SALTO"));
    }
    EXPECT_EQ(wall, 4);

    // A corner against man-markers: the home attackers in the area, each
    // pairing marker 1.25 m goal-side of his man.
    Play();
    Team(0)->m_tTacticMod.corneres = E_MOD_CORNER_PRIMER_PALO;
    Team(1)->m_tTacticMod.marcajes = E_MOD_MARCAJES_INDIVIDUAL;
    BallAt(CQvEVector3(29.0f, 0.1f, 52.6f), 0.9f, -0.01f);
    Place(E_TIPO_SAQUE_CORNER);
    int inArea = 0, goalSide = 0;
    for (int i = 0; i < 11; ++i)
    {
        inArea += m_pCamp->m_aSides[0].IsInAreaBig(Player(0, i)->GetPosition()) ? 1 : 0;
        const CQvSoccerPlayer* marked = Player(1, i)->m_pSetPieceMarkTarget;
        if (marked && (Player(1, i)->GetPosition() - marked->m_tSetPiecePosition).Length() < 1.25f + 1e-3f)
            ++goalSide;
    }
    // The forwards and interiors but the taker; one of each back position stays out.
    EXPECT_GE(inArea, 3);
    EXPECT_GE(goalSide, 4);
}
