#include <gtest/gtest.h>

#include <string>

#include "match/CardsFixture.h"
#include "match/view/QvScoreBoard.h"

namespace {

TEST(QvTacticCardsTest, KindsHaveTheirTextsAndKeys)
{
    struct Case
    {
        int32_t kind;
        const char* text;
        const char* key;
    } cases[] = {
        {0, "Entradas\nagresivas", "SIM_CARD_AGRESSIVENESS"},
        {1, "Presion", "SIM_CARD_PRESS"},
        {2, "Ataque\ndirecto", "SIM_CARD_DIRECT_ASSAULT"},
        {3, "Juego por\nlas bandas", "SIM_CARD_SIDE_PLAY"},
        {5, "Balon\nal hueco", "SIM_CARD_PLAY_BETWEEN_THE_LINES"},
        {7, "Jugadas\nensayadas", "SIM_CARD_BULLET_TIME_TACTICS"},
        {9, "Triangu-\nlaciones", "SIM_CARD_TRIANGULATIONS"},
        {10, "No carta", ""},
        {11, "Carta desconocida", ""},
        {-1, "Carta desconocida", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(GetSimulatorCardText(c.kind).c_str(), c.text);
        EXPECT_STREQ(GetSimulatorCardKey(c.kind).c_str(), c.key);
    }
}

TEST(QvTacticCardsTest, ACardRunsOutAtZero)
{
    CQvSimulatorCard card(4, 1.0f, true, nullptr);
    EXPECT_STREQ(card.GetName().c_str(), "Mantener\nel balon");
    card.ConsumeTime(0.5f);
    EXPECT_TRUE(card.IsActive());
    EXPECT_FLOAT_EQ(card.GetTimeLeft(), 0.5f);
    card.ConsumeTime(0.5f);
    EXPECT_FALSE(card.IsActive());
    EXPECT_EQ(card.GetTimeLeft(), 0.0f);
}

TEST(QvTacticCardsTest, TheSetAnswersForActiveCardsOnly)
{
    CQvSimulatorCard a(2, 10.0f, false, nullptr), b(2, 10.0f, true, nullptr), c(4, 10.0f, false, nullptr);
    SCardSet set;
    set[2].Append(&a);
    set[2].Append(&b);
    set[4].Append(&c);
    set[6];
    EXPECT_TRUE(IsSimulatorCardActive(&set, 2));
    EXPECT_EQ(GetActiveSimulatorCard(&set, 2), &b);
    EXPECT_FALSE(IsSimulatorCardActive(&set, 4));
    EXPECT_FALSE(IsSimulatorCardActive(&set, 6));
    EXPECT_FALSE(IsSimulatorCardActive(&set, 10));
    EXPECT_EQ(GetActiveSimulatorCard(&set, 10), nullptr);
    EXPECT_FALSE(IsSimulatorCardActive(nullptr, 2));
    EXPECT_TRUE(IsAnySimulatorCardActive(&set));
    b.SetActive(false);
    EXPECT_FALSE(IsAnySimulatorCardActive(&set));
    TQvEDArray<CQvSimulatorCard*> all;
    for (CQvSimulatorCard* card : {&a, &b, &c})
        all.Append(card);
    EXPECT_EQ(CountSimulatorCardsOfKind(all, 2), 2);
    EXPECT_EQ(CountSimulatorCardsOfKind(all, 7), 0);
}

// The set's answer by kind is always the map's own, through additions, erasures, clears, copies and
// assignments, for the kinds in its table and those outside it.
TEST(QvTacticCardsTest, TheSetFindsEachKindAsItsMapDoesAfterEveryChange)
{
    CQvSimulatorCard active(3, 10.0f, true, nullptr), other(42, 10.0f, true, nullptr);
    const int32_t kinds[] = {-1, 0, 3, 9, 10, 11, 42};
    const auto agrees = [&](const SCardSet& set, const char* step) {
        for (int32_t kind : kinds)
        {
            const auto it = set.find(kind);
            const TQvEDArray<CQvSimulatorCard*>* want = it == set.end() ? nullptr : &it->second;
            EXPECT_EQ(set.CardsOf(kind), want) << step << ", kind " << kind;
            EXPECT_EQ(set.count(kind), want ? 1u : 0u) << step << ", kind " << kind;
        }
    };
    SCardSet set;
    agrees(set, "empty");
    set[3].Append(&active);
    set[42].Append(&other);
    set[10];
    set[-1];
    agrees(set, "filled");
    EXPECT_EQ(GetActiveSimulatorCard(&set, 3), &active);
    EXPECT_EQ(GetActiveSimulatorCard(&set, 42), &other);
    {
        SCardSet copy(set);
        agrees(copy, "copied");
        EXPECT_EQ(GetActiveSimulatorCard(&copy, 3), &active);
        SCardSet assigned;
        assigned[0];
        assigned = copy;
        agrees(assigned, "assigned");
        EXPECT_EQ(set.erase(3), 1u);
        EXPECT_EQ(set.erase(3), 0u);
        agrees(set, "erased");
        EXPECT_EQ(GetActiveSimulatorCard(&set, 3), nullptr);
        EXPECT_EQ(GetActiveSimulatorCard(&copy, 3), &active);
    }
    const SCardSet& same = set;
    set = same;
    agrees(set, "assigned to itself");
    set.clear();
    agrees(set, "cleared");
    EXPECT_EQ(GetActiveSimulatorCard(&set, 42), nullptr);
    set[3].Append(&active);
    agrees(set, "filled again");
    EXPECT_EQ(GetActiveSimulatorCard(&set, 3), &active);
}

class QvTacticCardsTeamTest : public CardsFixture
{
};

// Counts its deletions: the team must free what it holds.
struct SCountedCard : CQvSimulatorCard
{
    explicit SCountedCard(int* deleted) : CQvSimulatorCard(0, 1.0f, false, nullptr), m_pDeleted(deleted) {}
    ~SCountedCard() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST_F(QvTacticCardsTeamTest, AComputerTeamHoldsTenKindsOfTenSeconds)
{
    CQvSoccerTeam* team = Team(1);
    ASSERT_EQ(team->m_arrCards.count, 10u);
    // Plain kinds first, then the press, rehearsed-plays and side-play cards.
    const int32_t order[] = {0, 2, 4, 5, 6, 8, 9, 1, 7, 3};
    for (uint32_t i = 0; i < 10; ++i)
    {
        CQvSimulatorCard* card = team->m_arrCards[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(card->GetKind(), order[i]);
        EXPECT_EQ(card->GetTimeLeft(), 10.0f);
        EXPECT_FALSE(card->IsActive());
        EXPECT_EQ(card->GetTeam(), team);
    }
    EXPECT_NE(dynamic_cast<CQvPressCard*>(team->m_arrCards[7]), nullptr);
    EXPECT_NE(dynamic_cast<CQvBulletTimeCard*>(team->m_arrCards[8]), nullptr);
    EXPECT_NE(dynamic_cast<CQvSidePlayCard*>(team->m_arrCards[9]), nullptr);
    ASSERT_EQ(team->m_mapCardsByKind.size(), 10u);
    for (const auto& [kind, cards] : team->m_mapCardsByKind)
    {
        ASSERT_EQ(cards.count, 1u);
        EXPECT_EQ(cards[0]->GetKind(), kind);
        EXPECT_EQ(team->GetCardTime(kind), 10.0f);
    }
    EXPECT_FALSE(IsAnySimulatorCardActive(team->GetCardSet()));
    EXPECT_EQ(team->GetCardValue(10), 0.0f);
}

TEST_F(QvTacticCardsTeamTest, AHumanTeamsTrainedKindsLastLongerInNormalTime)
{
    CQvSoccerTeam* team = Team(0);
    team->m_pEquipo = m_pHome;
    m_pCamp->m_pFirstHumanTeam = team;
    m_pHome->m_tEntrenamientoColectivo.m_arrCartas.Append(1);
    m_pHome->m_tEntrenamientoColectivo.m_arrCartas.Append(7);
    const struct
    {
        int32_t period;
        float trained;
    } cases[] = {{0, 40.0f}, {1, 40.0f}, {2, 20.0f}, {3, 20.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.period);
        m_tSim.m_iPeriod = c.period;
        team->CreateCards();
        for (int32_t kind = 0; kind < 10; ++kind)
            EXPECT_EQ(team->GetCardTime(kind), kind == 1 || kind == 7 ? c.trained : 10.0f) << kind;
    }
    // The computer's side: 10 s whatever its club trains.
    Team(1)->m_pEquipo = m_pHome;
    Team(1)->CreateCards();
    EXPECT_EQ(Team(1)->GetCardTime(1), 10.0f);
    team->m_pEquipo = Team(1)->m_pEquipo = nullptr;
}

TEST_F(QvTacticCardsTeamTest, ANewHandFreesTheOldOne)
{
    int deleted = 0;
    Team(0)->m_arrCards.Append(new SCountedCard(&deleted));
    Team(0)->CreateCards();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Team(0)->m_arrCards.count, 10u);
    // And the team frees its hand when it goes.
    Team(1)->m_arrCards.Append(new SCountedCard(&deleted));
    FreePitch();
    EXPECT_EQ(deleted, 2);
    BuildPitch(false);
}

TEST_F(QvTacticCardsTeamTest, PlayingAndEndingEarlyKeepTheTime)
{
    CQvSoccerTeam* team = Team(0);
    team->ActivateCard(2);
    EXPECT_TRUE(team->IsCardActive(2));
    EXPECT_EQ(team->GetActiveCardTimes(), (std::map<int32_t, float>{{2, 10.0f}}));
    // One card of the kind: a second play changes nothing; a kind not held neither.
    team->PlayCard(2);
    team->ActivateCard(10);
    EXPECT_EQ(team->GetActiveCardTimes().size(), 1u);
    Card(0, 2)->ConsumeTime(3.0f);
    team->DeactivateCard(2);
    EXPECT_FALSE(team->IsCardActive(2));
    EXPECT_EQ(team->GetCardTime(2), 7.0f);
    team->ActivateCard(2);
    EXPECT_EQ(team->GetCardTime(2), 7.0f);
    EXPECT_TRUE(team->IsCardActive(2));

    // Ending an inactive kind calls no Deactivate (the press card's would clear the flag).
    team->m_bPressCardFlag = true;
    team->WithdrawCard(1);
    EXPECT_TRUE(team->m_bPressCardFlag);
    team->ActivateCard(1);
    team->DeactivateCard(1);
    EXPECT_FALSE(team->m_bPressCardFlag);
}

TEST_F(QvTacticCardsTeamTest, TheScoreboardPlaysTheHumanTeamsCardOnlyInPlay)
{
    m_pCamp->m_pFirstHumanTeam = Team(1);
    CQvScoreBoard board;
    board.PlayCard(nullptr, 4);
    EXPECT_FALSE(Team(1)->IsCardActive(4));
    board.m_bBallInPlay = true;
    board.PlayCard(nullptr, 4);
    EXPECT_TRUE(Team(1)->IsCardActive(4));
    board.PlayCard(Team(0), 8);
    EXPECT_TRUE(Team(0)->IsCardActive(8));
}

TEST_F(QvTacticCardsTeamTest, APlayCancelsOnlyTheOrdersWaitingForAKick)
{
    CQvSoccerTeam* team = Team(0);
    auto fill = [](std::list<SQueuedMessage>& list, std::initializer_list<int32_t> kinds) {
        list.clear();
        for (int32_t kind : kinds)
        {
            SQueuedMessage m;
            m.m_iKind = kind;
            list.push_back(m);
        }
    };
    auto kinds = [](const std::list<SQueuedMessage>& list) {
        std::vector<int32_t> out;
        for (const SQueuedMessage& m : list)
            out.push_back(m.m_iKind);
        return out;
    };
    // No order waits for a kick: nothing changes.
    fill(P(0, 3)->m_lstQueuedMessages, {1, 3});
    team->ActivateCard(4);
    EXPECT_EQ(kinds(P(0, 3)->m_lstQueuedMessages), (std::vector<int32_t>{1, 3}));
    fill(P(0, 3)->m_lstQueuedMessages, {1, 2, 4});
    fill(team->m_lstQueuedMessages, {5, 1});
    // A kind not held plays nothing and cancels nothing.
    team->ActivateCard(10);
    EXPECT_EQ(kinds(P(0, 3)->m_lstQueuedMessages), (std::vector<int32_t>{1, 2, 4}));
    team->ActivateCard(5);
    EXPECT_EQ(kinds(P(0, 3)->m_lstQueuedMessages), (std::vector<int32_t>{1, 3, 3}));
    EXPECT_EQ(kinds(team->m_lstQueuedMessages), (std::vector<int32_t>{3, 1}));
    EXPECT_TRUE(team->IsCardActive(5));
}

TEST_F(QvTacticCardsTeamTest, CardsRunOnlyInPlayWithTheBallOnThePitch)
{
    CQvSoccerTeam* team = Team(0);
    team->ActivateCard(2);
    const float frame = 1.0f / 60.0f;
    // Stopped play, then the ball out: the time stays exactly.
    SetPlaying(false);
    team->UpdateCards(frame);
    EXPECT_EQ(team->GetCardTime(2), 10.0f);
    SetPlaying(true);
    PlaceBall(CQvEVector3(30.5f, 0.11f, 0.0f));
    team->UpdateCards(frame);
    EXPECT_EQ(team->GetCardTime(2), 10.0f);
    // On the touchline it counts as on the pitch.
    PlaceBall(CQvEVector3(30.0f, 0.11f, 0.0f));
    team->UpdateCards(frame);
    EXPECT_FLOAT_EQ(team->GetCardTime(2), 10.0f - frame);
    // Through the team's frame as well, side by side with another kind.
    team->ActivateCard(0);
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    team->Update(frame);
    EXPECT_FLOAT_EQ(team->GetCardTime(2), 10.0f - 2.0f * frame);
    EXPECT_FLOAT_EQ(team->GetCardTime(0), 10.0f - frame);
}

TEST_F(QvTacticCardsTeamTest, RehearsedPlaysDrainFortyTimesFasterAndRunOut)
{
    CQvSoccerTeam* team = Team(0);
    SetPlaying(true);
    CQvSimulatorCard* card = Card(0, CARD_BULLET_TIME);
    card->m_fTimeLeft = 30.0f;
    team->ActivateCard(CARD_BULLET_TIME);
    const float frame = 1.0f / 60.0f;
    int frames = 0;
    while (team->GetCardTime(CARD_BULLET_TIME) > 0.0f && frames < 1000)
    {
        team->UpdateCards(frame);
        ++frames;
    }
    // 30 s at 40 times the step: 0.75 s of match time, within a frame.
    EXPECT_NEAR(frames * frame, 0.75f, frame + 1e-4f);
    EXPECT_EQ(team->m_mapCardsByKind[CARD_BULLET_TIME].count, 0u);
    EXPECT_EQ(team->GetCardTime(CARD_BULLET_TIME), 0.0f);
    EXPECT_FALSE(card->IsActive());
    // The team keeps the object, but it can never be played again.
    EXPECT_EQ(team->m_arrCards[8], card);
    team->ActivateCard(CARD_BULLET_TIME);
    EXPECT_FALSE(team->IsCardActive(CARD_BULLET_TIME));

    // A press card that runs out calls its Deactivate.
    Card(0, CARD_PRESS)->m_fTimeLeft = frame / 2.0f;
    team->ActivateCard(CARD_PRESS);
    team->UpdateCards(frame);
    EXPECT_FALSE(team->m_bPressCardFlag);
    EXPECT_EQ(team->GetCardTime(CARD_PRESS), 0.0f);
}

TEST_F(QvTacticCardsTeamTest, TheBallControllerIsFoundWhateverTheCase)
{
    EXPECT_EQ(Team(1)->FindBallController(), nullptr);
    SetAnimation(P(1, 4), 1);
    EXPECT_EQ(Team(1)->FindBallController(), nullptr);
    SetAnimation(P(1, 6), 0);
    EXPECT_EQ(Team(1)->FindBallController(), P(1, 6));
    CQvSoccerPlayer* found = nullptr;
    EXPECT_TRUE(Team(1)->FindPlayerInControl(found));
    EXPECT_EQ(found, P(1, 6));
    // A run whose label names a control in lower case counts too.
    m_tAnims.m_arrAnims[1].m_arrLabels.Append(CQvEString("ball_control"));
    EXPECT_EQ(Team(1)->FindBallController(), P(1, 4));
}

} // namespace
