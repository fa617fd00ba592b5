// The KickOff state on the match fakes: the free-kick classes, the choice of
// a set-piece taker, the end of a shoot-out, what each dead ball becomes and
// how it is commented, and the restart's timeline on the match clock with the
// space bar of a scripted keyboard.
#include <gtest/gtest.h>

#include <cfloat>
#include <new>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "core/InputEngine.h"
#include "core/QvETranslate.h"
#include "match/MatchFakes.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvLastContact.h"
#include "match/pitch/QvGoal.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "support/TraceCapture.h"

namespace {
// The world point of pitch-relative coordinates: u along the length from
// side 1's goal line, v across from the x = +30 touch line.
CQvEVector3 Relative(float u, float v) { return CQvEVector3(30.0f - 60.0f * v, 0.0f, -52.45f + 104.9f * u); }
} // namespace

// The home team (0) defends side 1 at negative z, the visitors (1) side 0.
class QvMatchStatesKickOffTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        // Fresh goals in place of the pitch's own, which would leak.
        delete m_pCamp->m_apGoals[0];
        delete m_pCamp->m_apGoals[1];
        m_pCamp->m_apGoals[0] = new CQvGoal(0);
        m_pCamp->m_apGoals[1] = new CQvGoal(1);
        m_pCamp->m_apGoals[0]->Start();
        m_pCamp->m_apGoals[1]->Start();
        StartPlaying();
        m_tCommentary.m_arrCodes.clear();
    }

    // The ball where it went dead, with its normalised point (u across, v along).
    void BallAt(const CQvEVector3& at, float u, float v)
    {
        m_pBall->m_tFlight.outPosition = at;
        m_pBall->m_vNormalised = CQvEVector2(u, v);
    }
    static void Restart() { g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState); }
    static CQvKickOffGameState& KickOff() { return *g_pQvKickOffGameState; }
    std::vector<std::string>& Codes() { return m_tCommentary.m_arrCodes; }
    FakeSide& SideOf(int team) { return m_pCamp->m_aFakeSides[Team(team)->GetDefendedSide()]; }
};

TEST_F(QvMatchStatesKickOffTest, FreeKickClassesFollowTheAttackedEndInRowOrder)
{
    struct Case
    {
        int team;
        float u, v;
        bool inRivalArea, direct;
        int32_t expected;
    };
    // The visitors (side 0) attack the u = 0 end, the home team the u = 1 end.
    const Case cases[] = {
        {1, 0.05f, 0.9f, true, false, E_TIPO_LANZAMIENTO_PENALTIS}, // the area comes first
        {1, 0.05f, 0.9f, false, false, E_TIPO_LANZAMIENTO_FALTADER},
        {1, 0.10f, 0.9f, false, false, E_TIPO_LANZAMIENTO_FALTADER}, // before the attacking 41 %
        {1, 0.05f, 0.1f, false, false, E_TIPO_LANZAMIENTO_FALTAIZQ},
        {1, 0.20f, 0.5f, false, false, E_TIPO_LANZAMIENTO_FALTADIRECTA},
        {1, 0.35f, 0.1f, false, false, E_TIPO_LANZAMIENTO_FALTADIRECTA},
        {1, 0.45f, 0.5f, false, false, E_TIPO_LANZAMIENTO_SIZE},
        {1, 0.45f, 0.5f, false, true, E_TIPO_LANZAMIENTO_FALTADIRECTA},
        {1, 0.70f, 0.5f, false, true, E_TIPO_LANZAMIENTO_SIZE}, // own half, also for direct play
        {0, 0.95f, 0.1f, true, false, E_TIPO_LANZAMIENTO_PENALTIS},
        {0, 0.95f, 0.1f, false, false, E_TIPO_LANZAMIENTO_FALTADER},
        {0, 0.95f, 0.9f, false, false, E_TIPO_LANZAMIENTO_FALTAIZQ},
        {0, 0.80f, 0.5f, false, false, E_TIPO_LANZAMIENTO_FALTADIRECTA},
        {0, 0.65f, 0.9f, false, false, E_TIPO_LANZAMIENTO_FALTADIRECTA},
        {0, 0.55f, 0.5f, false, false, E_TIPO_LANZAMIENTO_SIZE},
        {0, 0.55f, 0.5f, false, true, E_TIPO_LANZAMIENTO_FALTADIRECTA},
        {0, 0.30f, 0.5f, false, true, E_TIPO_LANZAMIENTO_SIZE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("team " + std::to_string(c.team) + " at u " + std::to_string(c.u) + " v " + std::to_string(c.v));
        SideOf(1 - c.team).m_bInAreaBig = c.inRivalArea;
        // The direct style; possession play otherwise.
        Team(c.team)->m_iEstilo = c.direct ? E_ESTILO_JUEGO_DIRECTO : E_ESTILO_JUEGO_POSESION;
        EXPECT_EQ(KickOff().ClassifyFreeKick(Team(c.team), Relative(c.u, c.v)), c.expected);
        SideOf(1 - c.team).m_bInAreaBig = false;
        Team(c.team)->m_iEstilo = E_ESTILO_JUEGO_POSESION;
    }
}

TEST_F(QvMatchStatesKickOffTest, TheLastContactTellsAFirstTimeStrikeFromOneOffHisFeet)
{
    g_pBall = m_pBall;
    CQvSoccerPlayer* kicker = Player(0, 9);
    CQvKickDesc kick;
    kick.m_sAnimation = "REMATA";
    kick.m_iTrajectoryMode = CQvKickDesc::kShot;
    kick.m_vTarget = CQvEVector3(0.0f, 1.0f, -52.0f);
    struct Case
    {
        bool atHisFeet;
        int32_t passKind;
        bool byAnimation, firstTime;
    };
    // Open play off his feet, first time, and a penalty (pass kind 0).
    for (const Case& c : {Case{true, CQvKickDesc::kPassNone, true, false},
                          Case{false, CQvKickDesc::kPassNone, true, true}, Case{true, 0, false, false}})
    {
        SCOPED_TRACE(std::to_string(c.atHisFeet) + " " + std::to_string(c.passKind));
        m_pBall->SetOwner(c.atHisFeet ? kicker : nullptr);
        kick.m_iPassKind = c.passKind;
        m_pBall->Kick(kicker, kick);
        m_pCamp->m_pLastToucher = kicker;
        const SLastContact contact = ReadLastContact(m_pBall, m_pCamp);
        EXPECT_EQ(contact.shooter, kicker);
        EXPECT_TRUE(contact.shot);
        EXPECT_EQ(contact.byAnimation, c.byAnimation);
        EXPECT_EQ(contact.firstTime, c.firstTime);
    }
    m_pBall->SetOwner(nullptr);
}

TEST_F(QvMatchStatesKickOffTest, TheTakerIsADesignatedPlayerOnThePitchElseARandomOutfieldPlayer)
{
    constexpr int32_t kKind = E_TIPO_LANZAMIENTO_CORNERIZQ;
    CQvSoccerTeam* team = Team(0);
    for (int32_t i = 0; i < CQvnEquipo::kNumLanzadores; ++i)
        m_pHome->SetLanzador(kKind, nullptr, i);

    // No designated taker: an outfield player, never the goalkeeper in slot 0.
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        Seed(seed);
        CQvSoccerPlayer* taker = ChooseSetPieceTaker(team, kKind, nullptr, nullptr, 0);
        ASSERT_NE(taker, nullptr);
        EXPECT_NE(taker, team->m_tPlayers.m_arrPlayers[0]);
    }
    // A preferred player from the team takes it when nobody is designated.
    EXPECT_EQ(KickOff().ChooseTaker(team, kKind, Player(0, 4), nullptr), Player(0, 4));

    // Designated: slot 7 first, slot 3 second. Excluding one leaves the other,
    // whatever the rotation; a designated preferred player wins at once.
    m_pHome->SetLanzador(kKind, Player(0, 7)->m_pJugador, 0);
    m_pHome->SetLanzador(kKind, Player(0, 3)->m_pJugador, 1);
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        Seed(seed);
        EXPECT_EQ(KickOff().ChooseTaker(team, kKind, nullptr, Player(0, 7)), Player(0, 3));
        EXPECT_EQ(KickOff().ChooseTaker(team, kKind, Player(0, 3), nullptr), Player(0, 3));
    }
    // A designated taker no longer on the pitch is passed over.
    Player(0, 3)->m_pJugador = nullptr;
    EXPECT_EQ(KickOff().ChooseTaker(team, kKind, nullptr, nullptr), Player(0, 7));
}

TEST_F(QvMatchStatesKickOffTest, TheTakerChoiceEndsWithFewOrExcludedPlayers)
{
    constexpr int32_t kKind = E_TIPO_LANZAMIENTO_FALTAIZQ;
    for (int32_t i = 0; i < CQvnEquipo::kNumLanzadores; ++i)
        m_pHome->SetLanzador(kKind, nullptr, i);
    CQvSoccerTeam* team = Team(0);

    // Every outfield player excluded: the one nearest the ball.
    std::vector<CQvSoccerPlayer*> excluded(team->m_tPlayers.m_arrPlayers + 1, team->m_tPlayers.m_arrPlayers + 11);
    for (int i = 1; i < 11; ++i)
        Player(0, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, 10.0f * static_cast<float>(i));
    g_pBall = m_pBall;
    BallAt(CQvEVector3(0.0f, 0.0f, 61.0f), 0.5f, 0.5f);
    EXPECT_EQ(ChooseSetPieceTaker(team, kKind, nullptr, excluded.data(), 10), Player(0, 6));

    // The goalkeeper and one outfield player: always the outfield player.
    team->m_tPlayers.m_iCount = 2;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        Seed(seed);
        EXPECT_EQ(ChooseSetPieceTaker(team, kKind, nullptr, nullptr, 0), Player(0, 1));
    }
    // The goalkeeper alone is better than an empty slot.
    team->m_tPlayers.m_iCount = 1;
    EXPECT_EQ(ChooseSetPieceTaker(team, kKind, nullptr, nullptr, 0), Player(0, 0));
    team->m_tPlayers.m_iCount = 0;
    EXPECT_EQ(ChooseSetPieceTaker(team, kKind, nullptr, nullptr, 0), nullptr);
    team->m_tPlayers.m_iCount = 11;
}

TEST(QvMatchStatesKickOffShootOutTest, AShootOutIsDecidedOnlyWhenTheTrailingSideCannotCatchUp)
{
    struct Case
    {
        int32_t goalsA, goalsB, kicksA, kicksB;
        bool decided;
    };
    const Case cases[] = {
        {5, 5, 5, 5, false},                      // level after five each
        {3, 1, 5, 4, true},                       // B has one kick left, two behind
        {3, 2, 4, 4, false},                      // B can still draw level
        {3, 0, 3, 3, true},                       // two kicks cannot make up three
        {6, 5, 6, 6, true},                       // sudden death, equal kicks
        {5, 6, 6, 6, true},  {6, 5, 6, 5, false}, // B still has its kick of the round
        {2, 0, 3, 4, true},                       // B has kicked more: no wrap in the subtraction
        {0, 2, 4, 3, true},  {0, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShootOutDecided(c.goalsA, c.goalsB, c.kicksA, c.kicksB), c.decided)
            << c.goalsA << "-" << c.goalsB << " after " << c.kicksA << " and " << c.kicksB;
}

TEST_F(QvMatchStatesKickOffTest, APeriodOpensOnABlackScreenWithTheBallInTheKickingTeamsGoal)
{
    // The first half opened in SetUp: the home team kicks off after the
    // introduction's ten seconds.
    EXPECT_TRUE(KickOff().m_bPeriodStarted);
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_CENTRO);
    EXPECT_FLOAT_EQ(KickOff().m_fKickDelay, 10.0f);
    EXPECT_FLOAT_EQ(KickOff().m_fWhistleDelay, 9.4f);
    EXPECT_FLOAT_EQ(m_pBall->GetPosition().z, Team(0)->GetOwnGoalCentre().z);
    EXPECT_FLOAT_EQ(KickOff().m_vEntryBallPos.z, Team(0)->GetOwnGoalCentre().z);

    // The second half: the visitors kick off, with the period's own line.
    m_tSim.m_iPeriod = 1;
    KickOff().m_bPeriodStarted = false;
    CQvEScreenFade::Get().Reset();
    m_pBall->m_tFlight.outPosition = CQvEVector3(3.0f, 0.11f, 7.0f);
    m_pBall->m_arrPath.SetCount(0);
    m_pBall->m_arrPath.Append(CQvEVector3(3.0f, 0.11f, 7.0f));
    Restart();
    EXPECT_EQ(Codes(), std::vector<std::string>{"SACAGE"});
    EXPECT_FLOAT_EQ(KickOff().m_fKickDelay, 3.6f);
    EXPECT_FLOAT_EQ(KickOff().m_fWhistleDelay, 3.0f);
    EXPECT_FLOAT_EQ(CQvEScreenFade::Get().GetAlpha(), 1.0f);
    const CQvEVector3 ball = m_pBall->GetPosition();
    EXPECT_FLOAT_EQ(ball.x, 0.0f);
    EXPECT_FLOAT_EQ(ball.z, Team(1)->GetOwnGoalCentre().z);
    // Its path moved with it.
    EXPECT_FLOAT_EQ(m_pBall->m_arrPath[0].z, Team(1)->GetOwnGoalCentre().z);
}

TEST_F(QvMatchStatesKickOffTest, AShootOutKickWaitsSixSecondsWithTheBallOutOfPlay)
{
    m_tSim.m_iPeriod = 4;
    m_pCamp->m_pLastToucher = nullptr;
    m_pScoreBoard->m_bBallInPlay = true;
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_PENALTI);
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -6.0f);
    EXPECT_FALSE(m_pScoreBoard->m_bBallInPlay);
    EXPECT_EQ(Codes(), std::vector<std::string>{"PENINI"});
    m_tSim.Update(kFrame);
    EXPECT_EQ(Child(), g_pQvKickOffGameState) << "no toucher is needed in the shoot-out";
}

TEST_F(QvMatchStatesKickOffTest, ADeadBallWithoutALastToucherGoesBackToPlayInTheSameFrame)
{
    m_pCamp->m_pLastToucher = nullptr;
    BallAt(CQvEVector3(31.0f, 0.11f, 0.0f), 1.02f, 0.5f);
    const float whistle = KickOff().m_fWhistleDelay;
    Restart();
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    EXPECT_TRUE(Codes().empty());
    m_tSim.Update(kFrame);
    EXPECT_EQ(Child(), g_pQvPlayingGameState);
    EXPECT_EQ(KickOff().m_fWhistleDelay, whistle);
}

TEST_F(QvMatchStatesKickOffTest, DeadBallsBecomeTheirRestartsWithTheirComments)
{
    FakePlayer* home = Player(0, 5);
    FakePlayer* visitor = Player(1, 5);

    // Over the touch line.
    m_pCamp->m_pLastToucher = visitor;
    BallAt(CQvEVector3(31.0f, 0.11f, 10.0f), 1.02f, 0.4f);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_BANDA);
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -4.5f);
    EXPECT_FLOAT_EQ(KickOff().m_fWhistleDelay, 1.0f);
    EXPECT_EQ(Codes(), std::vector<std::string>{"SACABA"});

    // A foul in the fouler's own big area: a penalty, no card comments.
    Play();
    Codes().clear();
    m_pCamp->m_pInfringer = home;
    m_pCamp->m_iInfringementCard = 1;
    SideOf(0).m_bInAreaBig = true;
    BallAt(CQvEVector3(0.0f, 0.11f, -45.0f), 0.5f, 0.93f);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_PENALTI);
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -3.0f);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"PENALT", "PENLAN"}));
    SideOf(0).m_bInAreaBig = false;

    // An attacker's clean foul in the defenders' area: their goal kick where
    // it happened, after the foul's comment.
    Play();
    Codes().clear();
    m_pCamp->m_iInfringementCard = 0;
    m_pCamp->m_bInfringementTackle = false;
    SideOf(1).m_bInAreaBig = true;
    BallAt(CQvEVector3(0.0f, 0.11f, 45.0f), 0.5f, 0.07f);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_PUERTA);
    EXPECT_TRUE(KickOff().m_bKeeperKickAtSpot);
    ASSERT_FALSE(Codes().empty());
    EXPECT_EQ(Codes().front(), "FALTAN");
    SideOf(1).m_bInAreaBig = false;

    // A yellow card: the shown count in the code stops at 13. A foul already
    // commented gets no card comments.
    Play();
    Codes().clear();
    EXPECT_TRUE(home->m_bFoulCommented) << "the foul before was told";
    home->m_bFoulCommented = false;
    m_pCamp->m_iInfringementCard = 1;
    m_pCamp->m_iYellowCards = 20;
    BallAt(CQvEVector3(0.0f, 0.11f, 0.0f), 0.5f, 0.5f);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_FALTA);
    EXPECT_FALSE(KickOff().m_bKeeperKickAtSpot);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"AMARIL", "CTARAM13", "AMAROB"}));
    Play();
    Codes().clear();
    Restart();
    EXPECT_TRUE(Codes().empty()) << "the same foul entered again";
    home->m_bFoulCommented = false;

    // A red card for the last man, and the team goes down to ten.
    Play();
    Codes().clear();
    m_pCamp->m_iInfringementCard = 2;
    for (int i = 0; i < 11; ++i)
        Player(0, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    home->m_tPosition = CQvEVector3(0.0f, 0.0f, -20.0f);
    // The keeper by his demarcation; his squad role is the plain keeper's (0).
    Player(0, 0)->m_iDemarcacion = 1;
    Player(0, 0)->m_iRole = 0;
    Player(0, 0)->m_tPosition = CQvEVector3(0.0f, 0.0f, -50.0f);
    Restart();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"ROJAUD", "RULROB", "EXP10L"}));
    m_pCamp->m_pInfringer = nullptr;
}

TEST_F(QvMatchStatesKickOffTest, ACornerBetweenThePostsIsNotCountedAndTheCountStopsAtTwelve)
{
    // The visitors defend side 0 at positive z and put the ball out there.
    m_pCamp->m_pLastToucher = Player(1, 5);
    ASSERT_NE(Team(0)->m_pStats, nullptr);
    const int32_t corners = Team(0)->m_pStats->m_iCorners;
    m_tSim.m_pCamera->m_iMode = 1;
    BallAt(CQvEVector3(4.1f, 0.11f, 52.7f), 0.43f, -0.01f);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_CORNER);
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -4.5f);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Team(0)->m_pStats->m_iCorners, corners);
    // Counted or not, a corner shows its plate over the player who put the ball out.
    EXPECT_EQ(m_pScoreBoard->m_iEventPlates, 1);
    EXPECT_EQ(m_pScoreBoard->m_sPlate, std::string(Translate("SIM_CORNER")));
    // Only the broadcast camera shows it.
    Play();
    m_tSim.m_pCamera->m_iMode = 2;
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_CORNER);
    EXPECT_EQ(m_pScoreBoard->m_iEventPlates, 1);
    m_tSim.m_pCamera->m_iMode = 1;

    Play();
    BallAt(CQvEVector3(4.3f, 0.11f, 52.7f), 0.43f, -0.01f);
    Restart();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"CORNER", "CUCORL01S"}));
    EXPECT_EQ(Team(0)->m_pStats->m_iCorners, corners + 1);
    EXPECT_EQ(KickOff().m_iPendingReplays, 1u);

    // At double speed no replay; the count in the code stops at 12.
    Play();
    Codes().clear();
    Team(0)->m_pStats->m_iCorners = 30;
    g_pQvMatchGameState->m_iSpeed = 2;
    Restart();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"CORNER", "CUCORL12S"}));
    EXPECT_EQ(KickOff().m_iPendingReplays, 0u);
    g_pQvMatchGameState->m_iSpeed = 1;

    // The attackers put it out: a goal kick, with a longer wait.
    Play();
    Codes().clear();
    m_pCamp->m_pLastToucher = Player(0, 9);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_PUERTA);
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -6.5f);
    EXPECT_FALSE(KickOff().m_bKeeperKickAtSpot);
    EXPECT_TRUE(Codes().empty());

    // A header wide of the post: the miss is commented; the same header in
    // the net is left to the goal sequence.
    m_pBall->m_pKicker = m_pCamp->m_pLastToucher;
    m_pBall->m_tKick.m_iTrajectoryMode = CQvKickDesc::kShot;
    m_pBall->m_tKick.m_sAnimation = "REMATA_CABEZA_1";
    m_pBall->m_vKickOrigin = CQvEVector3(0.0f, 0.0f, 45.0f);
    Play();
    Restart();
    ASSERT_EQ(Codes().size(), 3u);
    EXPECT_EQ(Codes()[0], "RD1CAB");
    EXPECT_EQ(Codes()[1], "RD4DES");
    EXPECT_EQ(Codes()[2], "RD15CO") << "a chance close to the mouth from under 20 m";
    Play();
    Codes().clear();
    BallAt(CQvEVector3(0.0f, 1.0f, 52.8f), 0.5f, -0.01f);
    Restart();
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_PUERTA);
    EXPECT_TRUE(Codes().empty());
}

// The restart's frames with a scripted keyboard: the scene's fade runs
// before each match update, as in the program's frame.
class QvMatchStatesKickOffTimelineTest : public QvMatchStatesKickOffTest
{
protected:
    void SetUp() override
    {
        QvMatchStatesKickOffTest::SetUp();
        plat::SetInputSystem(&m_tInput);
        m_tInput.SetForegroundWindow(&m_iWindow);
        m_tInput.SetFocusWindow(&m_iWindow);
        ASSERT_EQ(g_pInputEngine->Init(nullptr, &m_iWindow, false), S_OK);
        // The period's opening left the screen black; it is visible again.
        CQvEScreenFade::Get().Reset();
    }
    void TearDown() override
    {
        // The engine lets go of this keyboard's input object while it lives.
        g_pInputEngine->~CInputEngine();
        new (g_pInputEngine) CInputEngine();
        plat::SetInputSystem(nullptr);
        QvMatchStatesKickOffTest::TearDown();
    }

    void Tick(bool fade = true)
    {
        if (fade)
            CQvEScreenFade::Get().FrameMove(kFrame);
        m_tSim.Update(kFrame);
        g_pInputEngine->FrameMove(kFrame);
    }
    // The space bar let go: its release mark lasts until the next poll.
    void ReleaseSpace()
    {
        m_tInput.SetKey(plat::DIK_SPACE, true);
        g_pInputEngine->FrameMove(kFrame);
        m_tInput.SetKey(plat::DIK_SPACE, false);
        g_pInputEngine->FrameMove(kFrame);
    }

    plat::CScriptedInput m_tInput;
    int m_iWindow = 0;
};

TEST_F(QvMatchStatesKickOffTimelineTest, AThrowInWaitsForTheSpaceBarTheFadeTheKickAndTheBallInside)
{
    m_pCamp->m_pLastToucher = Player(1, 5);
    BallAt(CQvEVector3(30.5f, 0.11f, 10.0f), 1.01f, 0.4f);
    Restart();
    ASSERT_FLOAT_EQ(KickOff().m_fTimer, -4.5f);
    ReleaseSpace();
    Tick();
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -1.2f);
    EXPECT_GT(KickOff().m_fWhistleDelay, 0.0f);

    // The fade starts once the timer passes -1; the whistle that had not
    // sounded yet sounds with it.
    CQvEScreenFade& fade = CQvEScreenFade::Get();
    int frames = 0;
    while (fade.m_iDirection != 1 && frames++ < 60)
        Tick();
    ASSERT_EQ(fade.m_iDirection, 1);
    EXPECT_GT(KickOff().m_fTimer, -1.0f - kFrame);
    EXPECT_EQ(KickOff().m_fWhistleDelay, -FLT_MAX);

    // Placed on the first black frame, about a second later.
    frames = 0;
    while (KickOff().m_fTimer < 0.0f && frames++ < 120)
    {
        Tick();
        if (KickOff().m_fTimer < 0.0f)
            EXPECT_LT(KickOff().m_fTimer, -0.05f + 1e-4f);
    }
    EXPECT_NEAR(frames * kFrame, 1.0f, 3 * kFrame);
    EXPECT_EQ(fade.m_iDirection, -1);

    // Kicked but still outside the touch line: the restart goes on.
    m_pBall->m_fLastKickTime = g_pMatchClock->GetTime();
    Tick();
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    m_pBall->m_tFlight.outPosition = CQvEVector3(29.0f, 0.5f, 10.0f);
    Player(0, 4)->m_fNextDemarcacionTime = Player(1, 9)->m_fNextDemarcacionTime = 1e6f;
    Tick();
    EXPECT_EQ(Child(), g_pQvPlayingGameState);
    EXPECT_FLOAT_EQ(KickOff().m_fReturnTime, g_pMatchClock->GetTime());
    // Back in open play everybody works out his position afresh.
    EXPECT_EQ(Player(0, 4)->m_fNextDemarcacionTime, CQvSoccerPlayer::kLowest);
    EXPECT_EQ(Player(1, 9)->m_fNextDemarcacionTime, CQvSoccerPlayer::kLowest);
}

TEST_F(QvMatchStatesKickOffTimelineTest, WithoutAKickPlayResumesAfterTheKickDelayAndAStuckFadeStillPlaces)
{
    m_pCamp->m_pLastToucher = Player(1, 5);
    m_pCamp->m_pInfringer = Player(1, 5);
    m_pCamp->m_iInfringementCard = 0;
    BallAt(CQvEVector3(0.0f, 0.11f, 0.0f), 0.5f, 0.5f);
    Restart();
    ASSERT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_FALTA);
    ASSERT_FLOAT_EQ(KickOff().m_fTimer, -3.0f);

    // No scene moves the fade: the placement comes after its time anyway.
    CTraceCapture trace;
    int frames = 0;
    while (KickOff().m_fTimer < 0.0f && frames++ < 400)
        Tick(false);
    EXPECT_TRUE(trace.Contains("#?[CQvKickOffGameState::Update] La pantalla no llega a negro: se prepara el saque"));
    // Two seconds of waiting, then the fade's time and a half.
    EXPECT_NEAR(frames * kFrame, 2.0f + 1.5f, 3 * kFrame);

    float last = 0.0f;
    frames = 0;
    while (Child() == g_pQvKickOffGameState && frames++ < 600)
    {
        last = KickOff().m_fTimer;
        Tick(false);
    }
    EXPECT_EQ(Child(), g_pQvPlayingGameState);
    EXPECT_GT(KickOff().m_fTimer, 3.6f + 0.33f);
    EXPECT_LE(last, 3.6f + 0.33f);
    // The free kick is taken: the next dead ball is no foul of his.
    EXPECT_EQ(m_pCamp->m_pInfringer, nullptr);
    EXPECT_FALSE(Player(1, 5)->m_bFoulCommented);
}

TEST_F(QvMatchStatesKickOffTimelineTest, AWaitingSubstitutionOpensItsWindowBeforeTheFade)
{
    g_pQvKickOffGameState->m_bPeriodStarted = true;
    ASSERT_TRUE(g_pQvMatchGameState->RequestSubstitution(m_pHome));
    m_pCamp->m_pLastToucher = Player(1, 5);
    BallAt(CQvEVector3(30.5f, 0.11f, 10.0f), 1.01f, 0.4f);
    Restart();
    int frames = 0;
    while (!g_pQvMatchGameState->m_bSubstitutionWindow && frames++ < 400)
        Tick();
    ASSERT_TRUE(g_pQvMatchGameState->m_bSubstitutionWindow);
    EXPECT_TRUE(g_pQvMatchGameState->m_bPaused);
    EXPECT_GE(KickOff().m_fTimer, -1.1f);
    EXPECT_LT(KickOff().m_fTimer, -1.1f + 2 * kFrame);
    // The screen stays visible: the fade waits for the substitutions.
    EXPECT_EQ(CQvEScreenFade::Get().m_iDirection, 0);
}

// Sent off, or injured with nobody to come on (marked withdrawn): he
// leaves at the restart, and the ball he held stays loose on the pitch.
TEST_F(QvMatchStatesKickOffTest, PlayersSentOffOrWithdrawnLeaveThePitchAndBothSidesMarkAgain)
{
    g_pBall = m_pBall;
    m_tLog.m_bOn = true;
    KickOff().ApplyPendingSendOffs();
    EXPECT_TRUE(m_tLog.Take().empty());

    const struct
    {
        bool sentOff, withdrawn, holds;
    } cases[] = {{true, false, false}, {false, true, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sent off " << c.sentOff << ", withdrawn " << c.withdrawn << ", holds "
                                        << c.holds);
        CQvSoccerPlayer* off = Team(1)->m_tPlayers.m_arrPlayers[4];
        const CQvEVector3 spot(3.0f, 0.11f, 7.0f);
        m_pBall->SetOwner(c.holds ? off : nullptr);
        m_pBall->m_tFlight.outPosition = spot;
        off->m_bSentOff = c.sentOff;
        off->m_bWithdrawn = c.withdrawn;
        KickOff().ApplyPendingSendOffs();
        EXPECT_FALSE(off->m_bSentOff);
        EXPECT_FALSE(Team(1)->m_tPlayers.Contains(off));
        EXPECT_TRUE(Team(1)->m_tOffPitchPlayers.Contains(off));
        EXPECT_EQ(Team(1)->m_tPlayers.Size(), 10);
        EXPECT_EQ(m_tLog.Take(), (std::vector<std::string>{"marking", "marking"}));
        EXPECT_EQ(m_pBall->GetOwner(), nullptr);
        EXPECT_EQ(m_pBall->GetPosition(), spot);
        // Back in the list for the match's end, so that the team deletes him.
        Team(1)->RestoreSetAside();
        off->m_bWithdrawn = false;
    }
}
