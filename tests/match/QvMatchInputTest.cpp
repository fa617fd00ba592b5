#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/QvETranslate.h"
#include "match/MatchViewFixture.h"
#include "match/QvMatchEvents.h"
#include "match/view/QvnTacticGraph.h"
#include "platform/input/KeyCodes.h"
#include "render/QvEDebugRender.h"

namespace {

class QvMatchInputTest : public MatchViewFixture
{
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        StartMatch();
        // Out of the opening kick-off's fade.
        CQvEScreenFade::Get().Reset();
        UseScriptedInput();
        // Straight down on the centre spot from 50 m, +z up the picture.
        m_pRenderCamera->SetLookAt(CQvEVector3(0.0f, 50.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f),
                                   CQvEVector3(0.0f, 0.0f, 1.0f));
        m_tInput.SetCursor(512, 384);
        Poll();
    }
    static CQvMatchGameState& State() { return *g_pQvMatchGameState; }
    void Frame() { State().HandleInput(kFrame); }
    // A key let go in this frame.
    void Release(BYTE key)
    {
        m_tInput.SetKey(key, true);
        Poll();
        Frame();
        m_tInput.SetKey(key, false);
        Poll();
        Frame();
    }
    void BothTeamsHuman()
    {
        m_pCamp->m_bBothTeamsHuman = true;
        m_pCamp->m_pSecondHumanTeam = m_pCamp->m_pTeams[1];
    }
};

} // namespace

// The speed doubles up to 4 and halves down to 1, once per key let go.
TEST_F(QvMatchInputTest, SpeedKeysActWhenLetGoWithinOneToFour)
{
    const struct
    {
        uint32_t from;
        BYTE key;
        uint32_t to;
    } cases[] = {{4, plat::DIK_ADD, 4},      {1, plat::DIK_SUBTRACT, 1}, {2, plat::DIK_ADD, 4},
                 {2, plat::DIK_SUBTRACT, 1}, {2, plat::DIK_MINUS, 1},    {1, plat::DIK_ADD, 2}};
    for (const auto& c : cases)
    {
        State().m_iSpeed = c.from;
        const int32_t refreshes = m_pScoreBoard->m_iSpeedRefreshes;
        // Held down: nothing yet, however long.
        m_tInput.SetKey(c.key, true);
        for (int i = 0; i < 3; ++i)
        {
            Poll();
            Frame();
        }
        EXPECT_EQ(State().m_iSpeed, c.from);
        m_tInput.SetKey(c.key, false);
        Poll();
        Frame();
        EXPECT_EQ(State().m_iSpeed, c.to) << c.from << " key " << int(c.key);
        EXPECT_EQ(m_pScoreBoard->m_iSpeedRefreshes, refreshes + 1);
        // The next frame does not act again.
        Poll();
        Frame();
        EXPECT_EQ(State().m_iSpeed, c.to);
    }
}

// The card keys: with one human team the digits play the ten kinds; the
// letters need two human teams, which share the keys between them.
TEST_F(QvMatchInputTest, TheCardKeysFollowTheNumberOfHumanTeams)
{
    const BYTE digits[] = {plat::DIK_1, plat::DIK_2, plat::DIK_3, plat::DIK_4, plat::DIK_5,
                           plat::DIK_6, plat::DIK_7, plat::DIK_8, plat::DIK_9, plat::DIK_0};
    const BYTE letters[] = {plat::DIK_Q, plat::DIK_W, plat::DIK_E, plat::DIK_R, plat::DIK_T,
                            plat::DIK_Y, plat::DIK_U, plat::DIK_I, plat::DIK_O, plat::DIK_P};
    const int32_t single[] = {6, 1, 0, 8, 4, 3, 5, 9, 2, 7};
    for (int i = 0; i < 10; ++i)
    {
        m_pScoreBoard->m_arrCards.clear();
        Release(digits[i]);
        ASSERT_EQ(m_pScoreBoard->m_arrCards.size(), 1u) << i;
        EXPECT_EQ(m_pScoreBoard->m_arrCards[0].first, nullptr);
        EXPECT_EQ(m_pScoreBoard->m_arrCards[0].second, single[i]);
        m_pScoreBoard->m_arrCards.clear();
        Release(letters[i]);
        EXPECT_TRUE(m_pScoreBoard->m_arrCards.empty()) << i;
    }

    BothTeamsHuman();
    CQvSoccerTeam* home = m_pCamp->GetHumanLocalTeam();
    CQvSoccerTeam* away = m_pCamp->GetHumanVisitorTeam();
    ASSERT_NE(home, away);
    const int32_t byDigit[] = {6, 1, 0, 8, 4};
    const int32_t byLetter[] = {3, 5, 9, 2, 7};
    for (int i = 0; i < 10; ++i)
    {
        m_pScoreBoard->m_arrCards.clear();
        Release(digits[i]);
        Release(letters[i]);
        ASSERT_EQ(m_pScoreBoard->m_arrCards.size(), 2u) << i;
        EXPECT_EQ(m_pScoreBoard->m_arrCards[0].first, i < 5 ? home : away) << i;
        EXPECT_EQ(m_pScoreBoard->m_arrCards[0].second, byDigit[i % 5]) << i;
        EXPECT_EQ(m_pScoreBoard->m_arrCards[1].first, i < 5 ? home : away) << i;
        EXPECT_EQ(m_pScoreBoard->m_arrCards[1].second, byLetter[i % 5]) << i;
    }
}

// Escape offers to leave, closes the substitution screen instead while it is
// open, and does nothing in the shoot-out.
TEST_F(QvMatchInputTest, EscapeOffersToLeaveOrClosesTheSubstitutionScreen)
{
    const char* const texts[] = {"SIM_EXIT_MATCH_FIRST", "SIM_EXIT_MATCH_SECOND", "SIM_EXIT_MATCH_EXTENSION_FIRST",
                                 "SIM_EXIT_MATCH_EXTENSION_SECOND"};
    for (int period = 0; period < 4; ++period)
    {
        m_tSim.m_iPeriod = period;
        m_tApp.m_arrDialogs.clear();
        Release(plat::DIK_ESCAPE);
        ASSERT_EQ(m_tApp.m_arrDialogs.size(), 1u);
        EXPECT_EQ(m_tApp.m_arrDialogs[0],
                  std::string(Translate("SIM_EXIT_MATCH_TITLE")) + "|" + Translate(texts[period]));
    }
    m_tApp.m_arrDialogs.clear();
    m_tSim.m_iPeriod = 4;
    Release(plat::DIK_ESCAPE);
    EXPECT_TRUE(m_tApp.m_arrDialogs.empty());
    EXPECT_TRUE(m_tApp.m_arrScreenCalls.empty());

    m_tSim.m_iPeriod = 1;
    State().SetSubstitutionWindow(true);
    Release(plat::DIK_ESCAPE);
    EXPECT_TRUE(m_tApp.m_arrDialogs.empty());
    EXPECT_EQ(m_tApp.m_arrScreenCalls, std::vector<std::string>{"Scr_TacticasPartido.OnScreenExit"});
    State().SetSubstitutionWindow(false);

    // The match being unloaded reads nothing.
    m_tSim.m_iPeriod = 5;
    State().m_iSpeed = 1;
    Release(plat::DIK_ADD);
    EXPECT_EQ(State().m_iSpeed, 1u);
}

// "ok" ends the match part through PostPlaying; "cancel" resumes the match.
TEST_F(QvMatchInputTest, TheLeaveDialogsButtonsEndOrResumeTheMatch)
{
    Play();
    QvFireMatchEvent<int>("ON_PAUSE", 1);
    EXPECT_TRUE(State().m_bPaused);
    State().OnExitCancelled(nullptr);
    EXPECT_FALSE(State().m_bPaused);
    EXPECT_EQ(Child(), g_pQvPlayingGameState);

    QvFireMatchEvent<int>("ON_PAUSE", 1);
    State().OnExitConfirmed();
    EXPECT_TRUE(State().m_bAbandoned);
    EXPECT_FALSE(State().m_bPaused);
    EXPECT_EQ(Child(), g_pQvPostPlayingGameState);
}

// The Shift keys ask for a substitution for the home (left) or away (right)
// club, not before the period's kick-off.
TEST_F(QvMatchInputTest, ShiftKeysRequestSubstitutions)
{
    g_pQvKickOffGameState->m_bPeriodStarted = false;
    Release(plat::DIK_LSHIFT);
    EXPECT_FALSE(Team(0)->GetSubstitutionRequest());
    g_pQvKickOffGameState->m_bPeriodStarted = true;
    Release(plat::DIK_LSHIFT);
    EXPECT_TRUE(Team(0)->GetSubstitutionRequest());
    EXPECT_EQ(m_pScoreBoard->m_iButtonSide, 0);
    // The away club has no human manager here.
    Release(plat::DIK_RSHIFT);
    EXPECT_FALSE(Team(1)->GetSubstitutionRequest());
    BothTeamsHuman();
    Release(plat::DIK_RSHIFT);
    EXPECT_TRUE(Team(1)->GetSubstitutionRequest());
    EXPECT_EQ(m_pScoreBoard->m_iButtonSide, 1);
}

// The mouse points at the ground: the nearest player within 1.5 m is
// hovered; a ray that misses the ground keeps the last pointed point.
TEST_F(QvMatchInputTest, ThePointerFindsTheNearestPlayerOnTheGround)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            Player(t, i)->m_tPosition = CQvEVector3(-25.0f + 5.0f * i, 0.0f, t == 0 ? 20.0f : -20.0f);
    Player(1, 4)->m_tPosition = CQvEVector3(1.0f, 0.0f, 0.0f);
    Player(0, 7)->m_tPosition = CQvEVector3(0.5f, 0.0f, 0.5f);
    Frame();
    EXPECT_LT(State().m_vPointed.Length(), 1e-3f);
    EXPECT_EQ(State().m_pHovered, Player(0, 7));
    // Equally near: the earlier player stays hovered.
    Player(1, 4)->m_tPosition = CQvEVector3(-0.5f, 0.0f, 0.5f);
    Frame();
    EXPECT_EQ(State().m_pHovered, Player(0, 7));
    // Out of reach.
    m_tInput.SetCursor(900, 384);
    Poll();
    Frame();
    EXPECT_GT(State().m_vPointed.Length(), 5.0f);
    EXPECT_EQ(State().m_pHovered, nullptr);

    // Looking up at the sky: the point stays, nothing is hovered, the keys still act.
    const CQvEVector3 pointed = State().m_vPointed;
    m_tInput.SetCursor(512, 384);
    Poll();
    m_pRenderCamera->SetLookAt(CQvEVector3(0.0f, 1.0f, 0.0f), CQvEVector3(0.0f, 50.0f, 0.0f),
                               CQvEVector3(0.0f, 0.0f, 1.0f));
    Frame();
    EXPECT_EQ(State().m_vPointed, pointed);
    EXPECT_EQ(State().m_pHovered, nullptr);
    m_pScoreBoard->m_arrCards.clear();
    Release(plat::DIK_1);
    EXPECT_EQ(m_pScoreBoard->m_arrCards.size(), 1u);
}

// With a human team's play graph open the view slides 12 m towards the
// screen edge the mouse is near.
TEST_F(QvMatchInputTest, TheViewScrollsAtTheScreenEdgeWhileThePlayGraphIsOpen)
{
    // Off the centre spot: a ray landing on the origin counts as a miss.
    m_pRenderCamera->SetLookAt(CQvEVector3(0.0f, 50.0f, 5.0f), CQvEVector3(0.0f, 0.0f, 5.0f),
                               CQvEVector3(0.0f, 0.0f, 1.0f));
    State().m_vOverlayTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_tInput.SetCursor(1010, 384);
    Poll();
    Frame();
    EXPECT_EQ(State().m_vOverlayTarget, CQvEVector3(0.0f, 0.0f, 0.0f));
    Team(0)->m_bBulletTimeActive = true;
    Frame();
    const CQvEVector3 target = State().m_vOverlayTarget;
    EXPECT_NEAR((target - CQvEVector3(0.0f, 0.0f, 5.0f)).Length(), 12.0f, 1e-3f);
    EXPECT_NEAR(target.z, 5.0f, 1e-3f);
    EXPECT_NEAR(target.y, 0.0f, 1e-4f);
    // Away from the edges nothing moves.
    State().m_vOverlayTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_tInput.SetCursor(700, 384);
    Poll();
    Frame();
    EXPECT_EQ(State().m_vOverlayTarget, CQvEVector3(0.0f, 0.0f, 0.0f));
    Team(0)->m_bBulletTimeActive = false;
}

// The arrow of a pass on its way shows, with its shadow, while the play
// graph is open and the receiver is more than 2 m from the ball.
TEST_F(QvMatchInputTest, APassArrowShowsOnlyBeyondTwoMetres)
{
    CQvEDebugRender debug;
    CQvEDebugRender* saved = g_pDebugRender;
    g_pDebugRender = &debug;
    debug.m_bQueueOpen = true;
    Play();
    Team(0)->m_bBulletTimeActive = true;
    PlaceBall(CQvEVector3(0.0f, 0.0f, 0.0f));
    m_pBall->m_tKick.m_pReceiver = Player(0, 3);
    const struct
    {
        float x;
        uint32_t arrows;
    } cases[] = {{10.0f, 2u}, {2.0f, 0u}, {1.0f, 0u}, {2.1f, 2u}};
    for (const auto& c : cases)
    {
        Player(0, 3)->m_tPosition = CQvEVector3(c.x, 0.0f, 0.0f);
        const uint32_t before = debug.m_aPrimitives.count;
        Frame();
        EXPECT_EQ(debug.m_aPrimitives.count - before, c.arrows) << c.x;
    }
    ASSERT_GE(debug.m_aPrimitives.count, 2u);
    auto* shadow = dynamic_cast<CQvEArrowPlanar*>(debug.m_aPrimitives[0]);
    auto* arrow = dynamic_cast<CQvEArrowPlanar*>(debug.m_aPrimitives[1]);
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(shadow->m_uColour, 0x20000000u);
    EXPECT_EQ(shadow->m_vFrom, CQvEVector3(0.5f, 0.05f, 0.0f));
    EXPECT_EQ(shadow->m_vTo, CQvEVector3(9.0f, 0.05f, 0.0f));
    EXPECT_EQ(arrow->m_uColour, 0x9900FFFFu);
    EXPECT_EQ(arrow->m_vFrom, CQvEVector3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(arrow->m_vTo, CQvEVector3(9.0f, 0.15f, 0.0f));
    EXPECT_STREQ(arrow->m_Texture.c_str(), "flecha-jugadas");
    EXPECT_EQ(arrow->m_fWidth, 1.8f);

    // Not without the graph open, nor once the ball has an owner.
    Team(0)->m_bBulletTimeActive = false;
    const uint32_t before = debug.m_aPrimitives.count;
    Frame();
    Team(0)->m_bBulletTimeActive = true;
    m_pBall->m_pOwner = Player(1, 1);
    Frame();
    EXPECT_EQ(debug.m_aPrimitives.count, before);
    m_pBall->m_pOwner = nullptr;
    m_pBall->m_tKick.m_pReceiver = nullptr;
    Team(0)->m_bBulletTimeActive = false;
    g_pDebugRender = saved;
}

// The manager drags on the play graph: a press on his player picks him, a
// release over the pitch gives him a run there and its order.
TEST_F(QvMatchInputTest, APressAndReleaseOnThePlayGraphMakesARun)
{
    Play();
    const CQvEVector3 at = GroundAt(600.0f, 384.0f), drop = GroundAt(700.0f, 300.0f);
    Player(0, 3)->m_tPosition = at;
    CQvnBulletTimeNode* node = OpenGraphWith(Player(0, 3), at);
    CQvnTacticGraphManager* graph = Team(0)->m_pTacticGraph;
    m_tInput.SetCursor(600, 384);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetHovered(), node);
    m_tInput.SetMouseButton(0, true);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetBulletTimeNode(), node);
    m_tInput.SetCursor(700, 300);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetBulletTimeNode(), node);
    EXPECT_FALSE(node->HasMoveLink());
    m_tInput.SetMouseButton(0, false);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetBulletTimeNode(), nullptr);
    ASSERT_TRUE(node->HasMoveLink());
    EXPECT_NEAR((node->GetMoveLink()->GetPosition() - drop).Length(), 0.0f, 1e-3f);
    ASSERT_EQ(Player(0, 3)->m_lstQueuedMessages.size(), 1u);
    EXPECT_EQ(Player(0, 3)->m_lstQueuedMessages.front().m_iStep, 3);

    // With the graph closed a press picks nothing.
    Team(0)->m_bBulletTimeActive = false;
    m_tInput.SetCursor(600, 384);
    m_tInput.SetMouseButton(0, true);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetBulletTimeNode(), nullptr);
    m_tInput.SetMouseButton(0, false);
    Poll();
}

// A pointer whose ray misses the ground picks nothing and leaves the cursor.
TEST_F(QvMatchInputTest, ARayMissingTheGroundLeavesThePlayGraphAsItWas)
{
    Play();
    OpenGraphWith(Player(0, 3), CQvEVector3());
    CQvnTacticGraphManager* graph = Team(0)->m_pTacticGraph;
    graph->SetCursor(CQvEVector3(1.0f, 0.0f, 2.0f));
    // Looking at the sky.
    m_pRenderCamera->SetLookAt(CQvEVector3(0.0f, 50.0f, 0.0f), CQvEVector3(0.0f, 100.0f, 5.0f),
                               CQvEVector3(0.0f, 0.0f, 1.0f));
    Player(0, 3)->m_tPosition = CQvEVector3(1.0f, 0.0f, 2.0f);
    m_tInput.SetMouseButton(0, true);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetCursor(), CQvEVector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(graph->GetHovered(), nullptr);
    EXPECT_EQ(graph->GetBulletTimeNode(), nullptr);
    m_tInput.SetMouseButton(0, false);
    Poll();
    Frame();
    EXPECT_EQ(graph->GetNodes().size(), 1u);
    EXPECT_TRUE(Player(0, 3)->m_lstQueuedMessages.empty());
    Team(0)->m_bBulletTimeActive = false;
}

// At the screen's edge the view stays while the ground under the pointer
// lies off the pitch.
TEST_F(QvMatchInputTest, TheViewStaysWhileThePointerIsOffThePitch)
{
    m_pRenderCamera->SetLookAt(CQvEVector3(0.0f, 50.0f, 70.0f), CQvEVector3(0.0f, 0.0f, 70.0f),
                               CQvEVector3(0.0f, 0.0f, 1.0f));
    State().m_vOverlayTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    Team(0)->m_bBulletTimeActive = true;
    m_tInput.SetCursor(1010, 384);
    Poll();
    Frame();
    EXPECT_EQ(State().m_vOverlayTarget, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_GT(State().m_vPointed.z, 60.0f);
    Team(0)->m_bBulletTimeActive = false;
}
