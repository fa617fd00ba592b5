#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "core/QvEventManager.h"
#include "match/CardsFixture.h"
#include "match/QvMatchEvents.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartePartido.h"
#include "render/textures/QvETexture.h"
#include "screens/QvnImageAtlas.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/QvnAnim.h"

namespace {

const char* const kBoardImages[] = {
    "simulador\\banda-marcador", "simulador\\barra-nombre-player", "simulador\\amarilla",     "simulador\\roja",
    "simulador\\lesionado",      "simulador\\timer-base",          "simulador\\timer-1x-off", "simulador\\timer-1x-on",
    "simulador\\timer-2x-off",   "simulador\\timer-2x-on",         "simulador\\timer-4x-off", "simulador\\timer-4x-on",
    "simulador\\tacticas-off",   "simulador\\tacticas-on",
};

// The state name playing the "on" role.
std::string OnRole(CQvEUIElement* e) { return e->m_arrImages[e->m_uOnImage].m_Name.c_str(); }

class QvScoreBoardTest : public CardsFixture
{
protected:
    void SetUp() override
    {
        CardsFixture::SetUp();
        CQvEventManager::Init();
        m_tSim.m_pCamp = m_pCamp;
        Team(0)->m_pEquipo = m_pHome;
        Team(1)->m_pEquipo = m_pAway;
        static CQvETexture s_texture;
        for (const char* name : kBoardImages)
        {
            SAtlasImage image;
            image.m_tTexture = s_texture;
            image.m_fW = 40.0f;
            image.m_fH = 30.0f;
            CQvnImageAtlas::GetInstance().AddImage(name, image);
        }
        g_pfnQvEUIFindImage = &QvnFindUIImage;
        m_pBoard = std::make_unique<CQvScoreBoard>();
        m_tSim.m_pScoreBoard = m_pBoard.get();
    }

    void TearDown() override
    {
        m_tSim.m_pScoreBoard = nullptr;
        m_pBoard.reset();
        QvnAnim::StopAllHandlers();
        ClearImageAtlases();
        g_pfnQvEUIFindImage = nullptr;
        m_tSim.m_pCamp = nullptr;
        CQvEventManager::Shutdown();
        CardsFixture::TearDown();
    }

    // Humans: bit 0 the home team, bit 1 the away team.
    void Build(int humans, int32_t period = 0)
    {
        m_pCamp->m_pFirstHumanTeam = (humans & 1) ? Team(0) : ((humans & 2) ? Team(1) : nullptr);
        m_pCamp->m_pSecondHumanTeam = (humans & 3) == 3 ? Team(1) : nullptr;
        m_pCamp->m_bBothTeamsHuman = (humans & 3) == 3;
        m_tSim.m_iPeriod = period;
        m_pBoard->Init();
    }

    // Runs the interface's animations for the time, in frames of 1/60 s.
    static void Animate(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            QvnAnim::UpdateHandlers(1.0f / 60.0f);
    }

    std::vector<CQvPlayableCard*> Cards(CQvSoccerTeam* team = nullptr)
    {
        std::vector<CQvPlayableCard*> out;
        for (uint32_t i = 0; i < m_pBoard->m_arrCards.count; ++i)
            if (!team || m_pBoard->m_arrCards[i]->m_pTeam == team)
                out.push_back(m_pBoard->m_arrCards[i]);
        return out;
    }

    CQvPlayableCard* Widget(int32_t kind, CQvSoccerTeam* team = nullptr)
    {
        for (CQvPlayableCard* card : Cards(team))
            if (card->m_iKind == kind)
                return card;
        return nullptr;
    }

    static void Click(CQvPlayableCard* card) { card->m_pFrame->FireEvent(CQvEUIElement::OnLeftButtonPress); }

    std::unique_ptr<CQvScoreBoard> m_pBoard;
};

TEST_F(QvScoreBoardTest, AGoalCountsAtOnceAndShowsAThirdOfASecondLater)
{
    struct Case
    {
        int32_t period;
        int goal;
        int side;
    } cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {2, 0, 1}, {2, 1, 0}, {3, 0, 0}, {3, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period * 10 + c.goal);
        Build(0);
        m_tSim.m_iPeriod = c.period;
        QvFireMatchEvent<int>("ON_GOAL", c.goal);
        EXPECT_EQ(m_pBoard->m_aiScore[c.side], 1);
        EXPECT_EQ(m_pBoard->m_aiScore[1 - c.side], 0);
        EXPECT_STREQ(m_pBoard->m_pScoreLabel->m_Caption.c_str(), "0 : 0");
        Animate(0.3f);
        EXPECT_STREQ(m_pBoard->m_pScoreLabel->m_Caption.c_str(), "0 : 0");
        Animate(0.1f);
        EXPECT_STREQ(m_pBoard->m_pScoreLabel->m_Caption.c_str(), c.side == 0 ? "1 : 0" : "0 : 1");
    }
    // The shoot-out credits the taker's team, whichever end.
    Build(0);
    m_tSim.m_iPeriod = 4;
    m_pCamp->m_pPenaltyTaker = P(1, 9);
    m_pBoard->OnGoal(0);
    m_pBoard->OnGoal(1);
    m_pCamp->m_pPenaltyTaker = P(0, 9);
    m_pBoard->OnGoal(0);
    EXPECT_EQ(m_pBoard->m_aiScore[0], 1);
    EXPECT_EQ(m_pBoard->m_aiScore[1], 2);
    // Once released, a goal no longer reaches the board, and the text a goal
    // was still waiting to show is dropped with the display.
    m_pBoard->Release();
    Animate(0.5f);
    QvFireMatchEvent<int>("ON_GOAL", 0);
    EXPECT_EQ(m_pBoard->m_aiScore[1], 2);
    Build(0);
    m_pBoard->OnGoal(1);
    m_pBoard.reset();
    m_tSim.m_pScoreBoard = nullptr;
    Animate(0.5f);
}

TEST_F(QvScoreBoardTest, ALaterPeriodStartsFromTheRecordsGoalsAndCards)
{
    // Every period's record, the shoot-out's included.
    m_tFixture.SetGolesPenaltis(0, 0);
    // Per period: home goals, away goals, cards.
    const int counts[4][3] = {{1, 0, 1}, {0, 2, 2}, {1, 1, 0}, {3, 3, 3}};
    for (uint32_t p = 0; p < 4; ++p)
    {
        CQvnPartePartido* part = m_tFixture.GetParte(p);
        ASSERT_NE(part, nullptr);
        part->GetGoleadores(true).resize(counts[p][0]);
        part->GetGoleadores(false).resize(counts[p][1]);
        part->GetAmarillas(p % 2 == 0).resize(counts[p][2]);
    }
    struct Case
    {
        int32_t period;
        int home, away, cards;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 1, 2, 3}, {3, 2, 3, 3}, {4, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period);
        m_pCamp->m_iYellowCards = 9;
        Build(0, c.period);
        EXPECT_EQ(m_pBoard->m_aiScore[0], c.home);
        EXPECT_EQ(m_pBoard->m_aiScore[1], c.away);
        EXPECT_EQ(m_pCamp->m_iYellowCards, c.cards);
        EXPECT_EQ(m_pBoard->m_pScoreLabel->m_Caption,
                  CQvEString((std::to_string(c.home) + " : " + std::to_string(c.away)).c_str()));
    }
}

TEST_F(QvScoreBoardTest, TheClockShowsTheRunningMinuteAndStoppage)
{
    Build(0);
    m_tClock.m_iMinute = 7;
    m_tClock.m_bStoppage = false;
    m_pBoard->RefreshClock();
    EXPECT_STREQ(m_pBoard->m_pClockLabel->m_Caption.c_str(), "07'");
    EXPECT_FALSE(m_pBoard->m_pStoppageLabel->m_bVisible);
    m_tClock.m_iMinute = 46;
    m_tClock.m_bStoppage = true;
    m_tClock.m_iStoppage = 3;
    m_pBoard->RefreshClock();
    EXPECT_STREQ(m_pBoard->m_pClockLabel->m_Caption.c_str(), "46'");
    EXPECT_TRUE(m_pBoard->m_pStoppageLabel->m_bVisible);
    EXPECT_STREQ(m_pBoard->m_pStoppageLabel->m_Caption.c_str(), "+3");
}

TEST_F(QvScoreBoardTest, SpeedButtonsSetTheSpeedAndLightAlone)
{
    Build(0);
    CQvEUIElement* const* buttons = m_pBoard->m_apSpeedButtons;
    ASSERT_TRUE(buttons[0] && buttons[1] && buttons[2]);
    EXPECT_EQ(OnRole(buttons[0]), "over");
    EXPECT_EQ(OnRole(buttons[1]), "on");
    buttons[1]->FireEvent(CQvEUIElement::OnLeftButtonPress);
    EXPECT_EQ(m_pMatchState->m_iSpeed, 2u);
    EXPECT_EQ(OnRole(buttons[0]), "on");
    EXPECT_EQ(OnRole(buttons[1]), "over");
    EXPECT_EQ(OnRole(buttons[2]), "on");
    buttons[2]->FireEvent(CQvEUIElement::OnLeftButtonPress);
    EXPECT_EQ(m_pMatchState->m_iSpeed, 4u);
    // The keyboard halves the speed; the buttons follow it down to 1.
    for (uint32_t expected : {2u, 1u, 1u})
    {
        m_pMatchState->m_iSpeed = m_pMatchState->m_iSpeed / 2 < 1 ? 1 : m_pMatchState->m_iSpeed / 2;
        m_pBoard->RefreshSpeedButtons();
        EXPECT_EQ(m_pMatchState->m_iSpeed, expected);
        EXPECT_EQ(OnRole(buttons[expected == 1 ? 0 : 1]), "over");
        EXPECT_EQ(OnRole(buttons[2]), "on");
    }
    // Above 4 is refused.
    m_pMatchState->SetPlaySpeed(8);
    EXPECT_EQ(m_pMatchState->m_iSpeed, 1u);
    m_pMatchState->SetPlaySpeed(0);
    EXPECT_EQ(m_pMatchState->m_iSpeed, 1u);
}

TEST_F(QvScoreBoardTest, AnIncidentIconBlinksForThreeSecondsWithItsPlayerOnTheBar)
{
    Build(0);
    CQvEUIElement* yellowRight = m_pBoard->m_apIncidentIcons[1];
    ASSERT_NE(yellowRight, nullptr);
    EXPECT_EQ(yellowRight->m_pParent, m_pBoard->m_pRightBar);
    EXPECT_FALSE(yellowRight->m_bVisible);
    P(1, 4)->m_pJugador = m_pAway->m_arrJugadores[4];
    ASSERT_NE(P(1, 4)->m_pJugador, nullptr);
    m_pBoard->AddBlinking(yellowRight, P(1, 4));
    const float dt = 0.01f;
    int shown = 0, frames = 0;
    for (float t = dt; t < 2.99f; t += dt)
    {
        m_pBoard->Update(dt);
        ++frames;
        shown += yellowRight->m_bVisible ? 1 : 0;
        ASSERT_EQ(m_pBoard->m_pRightPlayer, P(1, 4)->m_pJugador) << t;
        const float left = 3.0f - t;
        if (std::fabs(std::fmod(left, 0.25f) - 0.15f) > 0.02f && std::fmod(left, 0.25f) > 0.02f)
            EXPECT_EQ(yellowRight->m_bVisible, std::fmod(left, 0.25f) < 0.15f) << t;
    }
    // Visible 0.15 s of every 0.25 s.
    EXPECT_NEAR(static_cast<float>(shown) / frames, 0.6f, 0.03f);
    for (int i = 0; i < 5; ++i)
        m_pBoard->Update(dt);
    EXPECT_FALSE(yellowRight->m_bVisible);
    EXPECT_EQ(m_pBoard->m_arrBlinking.count, 0u);
}

TEST_F(QvScoreBoardTest, PausingSlidesTheDisplayOutAndResumingBackIn)
{
    Build(0);
    m_pBoard->m_bBallInPlay = true;
    for (int i = 0; i < 60; ++i)
        m_pBoard->Update(1.0f / 60.0f);
    EXPECT_GT(m_pBoard->m_fShown, 0.99f);
    EXPECT_NEAR(m_pBoard->m_pBand->m_vPos.y, 36.0f, 0.5f);
    QvFireMatchEvent<int>("ON_PAUSE", 1);
    for (int i = 0; i < 60; ++i)
        m_pBoard->Update(1.0f / 60.0f);
    EXPECT_LT(m_pBoard->m_fShown, 0.01f);
    EXPECT_LT(m_pBoard->m_pBand->m_vPos.y, 36.0f - m_pBoard->m_pBand->m_fHeight);
    QvFireMatchEvent<int>("ON_PAUSE", 0);
    m_pBoard->Update(1.0f / 60.0f);
    EXPECT_TRUE(m_pBoard->m_bBallInPlay);
}

TEST_F(QvScoreBoardTest, WithoutAHumanTeamOrItsArtTheScoreAndSpeedStillWork)
{
    Build(0);
    EXPECT_EQ(m_pBoard->m_pBottomLayer, nullptr);
    EXPECT_EQ(m_pBoard->m_arrCards.count, 0u);
    EXPECT_EQ(m_pBoard->m_pLeftTacticsButton, nullptr);

    // No art at all: every picture element is left out, one trace line each.
    ClearImageAtlases();
    Build(1);
    EXPECT_EQ(m_pBoard->m_pLeftBar, nullptr);
    EXPECT_EQ(m_pBoard->m_apSpeedButtons[1], nullptr);
    EXPECT_EQ(m_pBoard->m_pLeftTacticsButton, nullptr);
    ASSERT_NE(m_pBoard->m_pBand, nullptr);
    QvFireMatchEvent<int>("ON_GOAL", 1);
    EXPECT_EQ(m_pBoard->m_aiScore[0], 1);
    Animate(0.4f);
    EXPECT_STREQ(m_pBoard->m_pScoreLabel->m_Caption.c_str(), "1 : 0");
    m_pMatchState->m_iSpeed = 2;
    m_pBoard->RefreshSpeedButtons();
    EXPECT_EQ(m_pMatchState->m_iSpeed, 2u);
    m_pBoard->Update(0.1f);
}

TEST(QvScoreBoardCardTest, TimeTextsAreCutAfterTwoDecimalsWithoutExponents)
{
    struct Case
    {
        float seconds;
        const char* text;
    } cases[] = {{7.456f, "07.45"}, {12.5f, "12.5\n"}, {0.5f, "00.5\n"},  {10.0f, "10\n"},
                 {30.0f, "30\n"},   {1e-7f, "00\n"},   {9.999f, "09.99"}, {0.0f, "0\n"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        const CQvEString text = CQvPlayableCard::FormatTime(c.seconds);
        EXPECT_STREQ(text.c_str(), c.text);
        EXPECT_EQ(std::string(text.c_str()).find('e'), std::string::npos);
    }
}

TEST(QvScoreBoardCardTest, TheTweensEaseFromTheirFirstControlPointToOne)
{
    const QvnAnim::SCubicBezier ease = QvnAnim::MatchEasing();
    EXPECT_FLOAT_EQ(ease(0.0f), 0.0066667f);
    EXPECT_FLOAT_EQ(ease(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ease(2.0f), 1.0f);
    float last = ease(0.0f);
    for (int i = 1; i <= 100; ++i)
    {
        const float y = ease(static_cast<float>(i) / 100.0f);
        EXPECT_GE(y, last) << i;
        last = y;
    }
    // Ahead of a straight line, and slowing at the end.
    EXPECT_NEAR(ease(0.25f), 0.312f, 0.01f);
    EXPECT_NEAR(ease(0.5f), 0.602f, 0.01f);
    EXPECT_NEAR(ease(0.9f), 0.957f, 0.01f);
}

TEST(QvScoreBoardCardTest, KindsHaveTheirImagesKeysAndOrderTexts)
{
    struct Case
    {
        int32_t kind;
        const char* image;
        const char* keys[3];
    } cases[] = {
        {0, "simulador\\entrada", {"3", "3", "8"}},
        {1, "simulador\\presion", {"2", "2", "7"}},
        {3, "simulador\\juegobandas", {"6", "Q", "Y"}},
        {7, "simulador\\jugadasensayadas", {"0", "T", "P"}},
        {9, "simulador\\triangulaciones", {"8", "E", "I"}},
        {10, "", {"", "", ""}},
        {-1, "", {"", "", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(CQvScoreBoard::GetCardIcon(c.kind), c.image);
        for (int32_t column = 0; column < 3; ++column)
            EXPECT_STREQ(CQvScoreBoard::GetCardShortcut(c.kind, column), c.keys[column]);
    }
    EXPECT_STREQ(GetOrderText(0), "Pasar");
    EXPECT_STREQ(GetOrderText(3), "Ir a posicion");
    EXPECT_STREQ(GetOrderText(9), "No orden");
    EXPECT_STREQ(GetOrderText(4), "Orden Desconocida");
    EXPECT_STREQ(GetOrderText(-1), "Orden Desconocida");
    EXPECT_EQ(CQvPlayableCard::GetColourClass(8), 1);
    EXPECT_EQ(CQvPlayableCard::GetColourClass(7), 0);
}

TEST_F(QvScoreBoardTest, CardsTakeTheSlotsOfTheirKindsInTheRow)
{
    // Home human of four kinds: gaps for the kinds missing, from the left edge.
    for (int32_t kind : {6, 0, 4, 7, 1, 8, 2, 9})
        if (kind != 6 && kind != 0 && kind != 4 && kind != 7)
            Team(0)->m_mapCardsByKind.erase(kind);
    Team(0)->m_mapCardsByKind.erase(3);
    Team(0)->m_mapCardsByKind.erase(5);
    Build(1);
    ASSERT_EQ(Cards().size(), 4u);
    const float bottom = g_tQvEUIScreenArea.fBottom, left = g_tQvEUIScreenArea.fLeft;
    const std::pair<int32_t, int32_t> positions[] = {{6, 0}, {0, 2}, {4, 4}, {7, 9}};
    for (const auto& [kind, slot] : positions)
    {
        CQvPlayableCard* card = Widget(kind);
        ASSERT_NE(card, nullptr) << kind;
        EXPECT_FLOAT_EQ(card->m_pFrame->m_vPos.x, left + 15.0f + 103.0f * slot) << kind;
        EXPECT_FLOAT_EQ(card->m_pFrame->m_vPos.y, bottom - 15.0f);
        EXPECT_STREQ(card->m_pKey->m_Caption.c_str(), CQvScoreBoard::GetCardShortcut(kind, 0));
    }
    EXPECT_STREQ(Widget(1) ? "" : "none", "none");

    // A visitor human with all ten kinds fills the right row, slot 9 at the right edge.
    Build(2);
    ASSERT_EQ(Cards().size(), 10u);
    const float right = g_tQvEUIScreenArea.fRight;
    EXPECT_FLOAT_EQ(Widget(7)->m_pFrame->m_vPos.x, right - 108.0f);
    EXPECT_FLOAT_EQ(Widget(6)->m_pFrame->m_vPos.x, right - 108.0f - 103.0f * 9);
    EXPECT_STREQ(Widget(1)->m_pKey->m_Caption.c_str(), "2");

    // A visitor missing early kinds packs to the right edge instead of past it.
    for (int32_t kind : {1, 8, 3})
        Team(1)->m_mapCardsByKind.erase(kind);
    Build(2);
    ASSERT_EQ(Cards().size(), 7u);
    EXPECT_FLOAT_EQ(Widget(7)->m_pFrame->m_vPos.x, right - 108.0f);
    EXPECT_FLOAT_EQ(Widget(6)->m_pFrame->m_vPos.x, right - 108.0f - 103.0f * 6);
    EXPECT_EQ(CQvScoreBoard::CardSlot(9, 6, 7, true), 9);
    EXPECT_EQ(CQvScoreBoard::CardSlot(9, 9, 7, true), -1);
}

TEST_F(QvScoreBoardTest, TwoHumansGetCompactRowsWithTheirOwnKeys)
{
    Build(3);
    ASSERT_EQ(Cards(Team(0)).size(), 10u);
    ASSERT_EQ(Cards(Team(1)).size(), 10u);
    EXPECT_TRUE(Widget(3, Team(0))->m_bCompact);
    EXPECT_STREQ(Widget(3, Team(0))->m_pKey->m_Caption.c_str(), "Q");
    EXPECT_STREQ(Widget(3, Team(1))->m_pKey->m_Caption.c_str(), "Y");
    EXPECT_NE(Widget(3, Team(0))->m_pFocus, nullptr);
    EXPECT_EQ(Widget(1, Team(0))->m_pFocus, nullptr);
    EXPECT_FLOAT_EQ(Widget(3, Team(0))->m_pAsset->m_fAlpha, 0.33f);
    // The key path plays the widget of the team the match state names.
    SetPlaying(true);
    m_pBoard->PlayCard(Team(1), 3);
    EXPECT_EQ(Widget(3, Team(1))->m_iState, CQvPlayableCard::STATE_ACTIVE);
    EXPECT_EQ(Widget(3, Team(0))->m_iState, CQvPlayableCard::STATE_AVAILABLE);
    EXPECT_TRUE(Team(1)->IsCardActive(3));
    EXPECT_FALSE(Team(0)->IsCardActive(3));
    // Playing the home team's rehearsed plays locks the other team's active card as state 4.
    m_pBoard->PlayCard(Team(0), 7);
    EXPECT_EQ(Widget(3, Team(1))->m_iState, CQvPlayableCard::STATE_ACTIVE_LOCKED);
    EXPECT_EQ(Widget(2, Team(1))->m_iState, CQvPlayableCard::STATE_LOCKED);
    m_pBoard->RestoreOtherCards();
    EXPECT_EQ(Widget(3, Team(1))->m_iState, CQvPlayableCard::STATE_ACTIVE);
    EXPECT_EQ(Widget(2, Team(1))->m_iState, CQvPlayableCard::STATE_AVAILABLE);
}

TEST_F(QvScoreBoardTest, CardWidgetsFollowTheirStates)
{
    Build(1);
    CQvPlayableCard* press = Widget(1);
    CQvPlayableCard* clear = Widget(8);
    CQvPlayableCard* plays = Widget(7);
    ASSERT_TRUE(press && clear && plays);

    // Outside play a click does nothing.
    SetPlaying(false);
    Click(press);
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_AVAILABLE);
    SetPlaying(true);

    // Playing a card; a second one of the same team takes the first back, collapsed.
    Click(press);
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_ACTIVE);
    EXPECT_TRUE(Team(0)->IsCardActive(1));
    press->m_pResize->m_fHeight = 97.3f;
    Click(clear);
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_AVAILABLE);
    EXPECT_FALSE(Team(0)->IsCardActive(1));
    EXPECT_TRUE(Team(0)->IsCardActive(8));
    Animate(0.3f);
    EXPECT_FLOAT_EQ(press->m_pResize->m_fHeight, 1.0f);
    EXPECT_FLOAT_EQ(press->m_pAsset->m_vPos.y, 56.0f);

    // The lifetime text follows the active card.
    Card(0, 8)->ConsumeTime(2.544f);
    m_pBoard->Update(0.0f);
    EXPECT_STREQ(clear->m_pLifeTime->m_Caption.c_str(), "07.45");

    // Taking back is refused with a second or less left.
    Card(0, 8)->ConsumeTime(6.5f);
    Click(clear);
    EXPECT_EQ(clear->m_iState, CQvPlayableCard::STATE_ACTIVE);
    EXPECT_TRUE(Team(0)->IsCardActive(8));

    // Ran out with none left: spent, grey "00.00", deaf to clicks.
    Team(0)->UpdateCards(1.0f);
    EXPECT_EQ(clear->m_iState, CQvPlayableCard::STATE_SPENT);
    EXPECT_STREQ(clear->m_pLifeTime->m_Caption.c_str(), "00.00");
    EXPECT_FALSE(clear->m_pAsset->m_bVisible);
    Click(clear);
    EXPECT_EQ(clear->m_iState, CQvPlayableCard::STATE_SPENT);

    // Rehearsed plays lock every other widget; the spent one stays spent.
    Click(plays);
    EXPECT_EQ(plays->m_iState, CQvPlayableCard::STATE_ACTIVE);
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_LOCKED);
    EXPECT_FLOAT_EQ(press->m_pFrame->m_fAlpha, 0.5f);
    EXPECT_EQ(clear->m_iState, CQvPlayableCard::STATE_SPENT);
    Click(press);
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_LOCKED);
    // Taking it back restores them and holds its own widget spent-looking for 3 s.
    Click(plays);
    EXPECT_EQ(plays->m_iState, CQvPlayableCard::STATE_AVAILABLE);
    EXPECT_FALSE(Team(0)->IsCardActive(7));
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_AVAILABLE);
    EXPECT_FLOAT_EQ(press->m_pFrame->m_fAlpha, 1.0f);
    EXPECT_TRUE(plays->m_bHold);
    EXPECT_FLOAT_EQ(plays->m_pFrame->m_fAlpha, 0.5f);
    Click(plays);
    EXPECT_EQ(plays->m_iState, CQvPlayableCard::STATE_AVAILABLE);
    m_tClock.m_fTime += 2.9f;
    m_pBoard->Update(0.0f);
    EXPECT_TRUE(plays->m_bHold);
    m_tClock.m_fTime += 0.2f;
    m_pBoard->Update(0.0f);
    EXPECT_FALSE(plays->m_bHold);
    EXPECT_FLOAT_EQ(plays->m_pFrame->m_fAlpha, 1.0f);

    // The end of the period takes the active cards back and locks the row.
    Click(press);
    m_pBoard->ShowPeriodEnd();
    EXPECT_FALSE(Team(0)->IsCardActive(1));
    EXPECT_EQ(press->m_iState, CQvPlayableCard::STATE_LOCKED);
    EXPECT_EQ(clear->m_iState, CQvPlayableCard::STATE_SPENT);
}

TEST_F(QvScoreBoardTest, ARefusedSubstitutionRequestLeavesTheButtonFree)
{
    Build(1);
    CQvEUIElement* button = m_pBoard->m_pLeftTacticsButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(m_pBoard->m_pRightTacticsButton, nullptr);
    // Refused before the period has started.
    CQvKickOffGameState kickOff(&m_tSim);
    CQvKickOffGameState* const previous = g_pQvKickOffGameState;
    g_pQvKickOffGameState = &kickOff;
    kickOff.m_bPeriodStarted = false;
    button->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_FALSE(m_pBoard->m_bLocalSubstitutionPending);
    EXPECT_EQ(OnRole(button), "on");
    EXPECT_TRUE(m_pCamp->m_lstSubstitutionRequests.empty());
    // Then accepted once: the button lights and a second click sends nothing more.
    kickOff.m_bPeriodStarted = true;
    button->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_TRUE(m_pBoard->m_bLocalSubstitutionPending);
    EXPECT_EQ(OnRole(button), "over");
    EXPECT_EQ(m_pCamp->m_lstSubstitutionRequests.size(), 1u);
    Team(0)->SetSubstitutionRequest(false);
    button->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(m_pCamp->m_lstSubstitutionRequests.size(), 1u);
    // Served: free again.
    m_pBoard->TakeSubstitutions({Team(0)});
    EXPECT_FALSE(m_pBoard->m_bLocalSubstitutionPending);
    EXPECT_EQ(OnRole(button), "on");
    g_pQvKickOffGameState = previous;
}

} // namespace

TEST_F(QvScoreBoardTest, TheNameBarsCarryTheSidesShirtsShownWithTheDisplay)
{
    for (const char* name : {"ficha\\ShirtsBig_BackgroundAA", "ficha\\ShirtsBig_LightingAA"})
    {
        SAtlasImage image;
        image.m_fW = image.m_fH = 128.0f;
        CQvnImageAtlas::GetInstance().AddImage(name, image);
    }
    Team(1)->m_bAlternateKit = true;
    Build(0);
    CQvEUIElement* local = m_pBoard->m_pLocalShirt;
    CQvEUIElement* visitor = m_pBoard->m_pVisitorShirt;
    ASSERT_NE(local, nullptr) << "the game's shirt widget";
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(local->m_pParent, m_pBoard->m_pLeftBar);
    EXPECT_EQ(visitor->m_pParent, m_pBoard->m_pRightBar);
    EXPECT_NEAR(local->m_fWidth, 128.0f * 0.35f, 1e-3f);
    const CQvEVector2 centre = visitor->GetAbsBox().GetCenter() - m_pBoard->m_pRightBar->GetAbsBox().min;
    EXPECT_NEAR(centre.x, 420.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 24.0f, 1e-3f);
    // The away side wears its second kit: its shirt's shader is that kit's.
    const std::string instance = visitor->m_aChildren[0]->GetState("on")->m_tShader.m_sName.c_str();
    EXPECT_EQ(instance.substr(instance.size() - 2), "_1") << instance;
    EXPECT_FALSE(local->m_bVisible) << "hidden while the display is out";
    m_pBoard->m_bBallInPlay = true;
    for (int i = 0; i < 60; ++i)
        m_pBoard->Update(1.0f / 60.0f);
    EXPECT_TRUE(local->m_bVisible);
    EXPECT_TRUE(visitor->m_bVisible);
    // Another player on the bar: the same shirt shows his number, at its size and place.
    CQvnJugador* player = m_pHome->m_arrJugadores[3];
    player->m_uDorsal = 23;
    m_pBoard->ShowPlayers(player, nullptr);
    EXPECT_EQ(m_pBoard->m_pLocalShirt, local);
    EXPECT_EQ(local->m_aChildren.count, 4u) << "two digits between the tint and the lighting";
    EXPECT_NEAR(local->m_fWidth, 128.0f * 0.35f, 1e-3f);
    EXPECT_NEAR((local->GetAbsBox().GetCenter() - m_pBoard->m_pLeftBar->GetAbsBox().min).y, 24.0f, 1e-3f);
}
