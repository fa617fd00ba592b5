#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "match/CardsFixture.h"
#include "match/pitch/QvGoal.h"
#include "match/view/QvnTacticGraph.h"
#include "render/QvEDebugRender.h"

namespace {

// The fixture's teams with team 0's rehearsed-plays card played: team 0
// attacks the negative-z goal, the ball lies loose on the centre spot.
class QvnTacticGraphTest : public CardsFixture
{
protected:
    void SetUp() override
    {
        CardsFixture::SetUp();
        m_pCamp->m_pFirstHumanTeam = Team(0);
        for (int t = 0; t < 2; ++t)
            Team(t)->m_pRivalGoal = Team(1 - t)->m_pOwnGoal;
    }
    void TearDown() override
    {
        m_pCamp->m_pFirstHumanTeam = nullptr;
        CardsFixture::TearDown();
    }

    // Plays team t's card and runs its first update.
    CQvnTacticGraphManager* PlayCard(int t = 0)
    {
        Team(t)->ActivateCard(CARD_BULLET_TIME);
        Card(t, CARD_BULLET_TIME)->Update();
        return Team(t)->m_pTacticGraph;
    }
    CQvnTacticGraphManager* G() { return Team(0)->m_pTacticGraph; }
    CQvMatchGameState& State() { return *m_pMatchState; }
    CQvnBulletTimeNode* N(int t, int i)
    {
        for (CQvnBulletTimeNode& n : G()->GetNodes())
            if (n.GetPlayer() == P(t, i))
                return &n;
        return nullptr;
    }
    CQvnBulletTimeNode* Kind(int32_t kind) { return G()->FindNodeOfKind(kind); }
    // A drag from s released over t, or over the cursor when t is null.
    void Drag(CQvnBulletTimeNode* s, CQvnBulletTimeNode* t, const CQvEVector3& cursor = CQvEVector3(5, 0, 5),
              bool handle = false, int32_t slot = -1)
    {
        G()->SetBulletTimeNode(s);
        G()->SetHovered(t);
        G()->SetCursor(cursor);
        G()->SetDragFromHandle(handle);
        G()->SetHoverOnSlot(slot >= 0);
        G()->SetHoveredSlotIndex(slot);
        G()->ConfirmLink();
        G()->ClearSelection();
        G()->SetHoverOnSlot(false);
        G()->SetHoveredSlotIndex(-1);
    }
    static std::vector<SPlayerOrder*> Orders(std::list<SPlayerOrder>& queue)
    {
        std::vector<SPlayerOrder*> out;
        for (SPlayerOrder& o : queue)
            out.push_back(&o);
        return out;
    }
    std::vector<SPlayerOrder*> Orders(int t, int i) { return Orders(P(t, i)->m_lstQueuedMessages); }
    std::vector<SPlayerOrder*> TeamOrders() { return Orders(Team(0)->m_lstQueuedMessages); }
    // Kind, state, parameter, target and point of an order.
    static void Expect(const SPlayerOrder* o, int32_t kind, int32_t state, float parameter = 0.0f,
                       const CQvSoccerPlayer* target = nullptr, const CQvEVector3& point = CQvEVector3(0, 0, 0))
    {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->m_iStep, kind);
        EXPECT_EQ(o->m_iKind, state);
        EXPECT_EQ(o->m_fExpiry, parameter);
        EXPECT_EQ(o->m_pTarget, target);
        EXPECT_EQ(o->m_tPoint, point);
    }
    size_t NodeCount() { return G()->GetNodes().size(); }
};

} // namespace

// The graph of a play: every outfield player of both sides, the attacked
// goal and the loose ball, or the holder in place of the ball.
TEST_F(QvnTacticGraphTest, ThePlayBuildsOutfieldNodesTheGoalAndTheBallOrItsHolder)
{
    CQvnTacticGraphManager* graph = PlayCard();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(Team(0)->m_bBulletTimeActive);
    EXPECT_EQ(graph->GetTeam(), Team(0));
    ASSERT_EQ(NodeCount(), 22u);
    const CQvnBulletTimeNode& first = graph->GetNodes().front();
    EXPECT_EQ(first.GetPlayer(), P(0, 1));
    EXPECT_EQ(first.GetColor(), CQvEColor(1.0f, 0.854902f, 0.105882f, 0.6f));
    EXPECT_EQ(N(0, 0), nullptr);
    EXPECT_EQ(N(1, 0), nullptr);
    EXPECT_EQ(N(0, 5)->GetKind(), BTN_OWN_PLAYER);
    EXPECT_EQ(N(1, 5)->GetKind(), BTN_RIVAL);
    EXPECT_EQ(N(1, 5)->GetColor(), CQvEColor(1.0f, 0.0f, 0.0f, 0.6f));
    ASSERT_NE(Kind(BTN_GOAL), nullptr);
    EXPECT_EQ(Kind(BTN_GOAL)->GetPosition(), Team(0)->m_pRivalGoal->GetPosition());
    ASSERT_NE(Kind(BTN_BALL), nullptr);
    EXPECT_EQ(Kind(BTN_BALL)->GetColor(), CQvEColor(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(State().m_vOverlayTarget, CQvEVector3(0.0f, 0.0f, 0.0f));

    const struct
    {
        CQvSoccerPlayer* owner;
        int32_t kind;
        bool ownFlag, rivalFlag, ballNode;
    } cases[] = {
        {P(0, 8), BTN_OWN_HOLDER, true, false, false},
        {P(1, 3), BTN_RIVAL_HOLDER, false, true, false},
        // A goalkeeper has no node: the ball stands for the play.
        {P(0, 0), -1, false, false, true},
    };
    for (const auto& c : cases)
    {
        Team(0)->DeactivateCard(CARD_BULLET_TIME);
        m_pBall->SetOwner(c.owner);
        EXPECT_EQ(PlayCard(), graph) << "the team keeps its graph";
        EXPECT_EQ(NodeCount(), c.ballNode ? 22u : 21u);
        EXPECT_EQ(Kind(BTN_BALL) != nullptr, c.ballNode);
        if (c.kind >= 0)
        {
            ASSERT_NE(Kind(c.kind), nullptr);
            EXPECT_EQ(Kind(c.kind)->GetPlayer(), c.owner);
        }
        EXPECT_EQ(Team(0)->m_bRehearsedPlayOnShot, c.ownFlag);
        EXPECT_EQ(Team(0)->m_bRehearsedPlayOnMarking, c.rivalFlag);
    }
    // A pass on its way: its receiver holds the ball.
    Team(0)->DeactivateCard(CARD_BULLET_TIME);
    m_pBall->SetOwner(nullptr);
    m_pBall->m_tKick.m_pReceiver = P(0, 9);
    PlayCard();
    EXPECT_EQ(N(0, 9)->GetKind(), BTN_OWN_HOLDER);
    m_pBall->m_tKick.m_pReceiver = nullptr;
}

// Playing the card again rebuilds the graph and empties this team's queues;
// the rival's plan, in a match of two managers, stays as it was.
TEST_F(QvnTacticGraphTest, ASecondPlayEmptiesOnlyTheOwnQueues)
{
    PlayCard();
    Drag(N(0, 5), nullptr, CQvEVector3(3, 0, 3));
    Drag(Kind(BTN_BALL), nullptr, CQvEVector3(4, 0, 4));
    ASSERT_EQ(Orders(0, 5).size(), 1u);
    ASSERT_EQ(TeamOrders().size(), 1u);
    // The player is carrying his order out and the ball's kick refers to it.
    P(0, 5)->m_pSetPieceAction = Orders(0, 5)[0];
    m_pBall->m_tKick.m_pOrder = TeamOrders()[0];
    SPlayerOrder* rival = P(1, 5)->QueueNodeMessage(SPlayerOrder(nullptr, CQvEVector3(1, 0, 1), 3, 0.0f, 2, nullptr));
    Team(1)->PushQueuedMessage(SPlayerOrder(nullptr, CQvEVector3(), 0, 0.0f, 1, nullptr));
    P(0, 0)->QueueNodeMessage(SPlayerOrder(nullptr, CQvEVector3(), 3, 0.0f, 2, nullptr));
    Team(0)->DeactivateCard(CARD_BULLET_TIME);

    PlayCard();
    EXPECT_EQ(NodeCount(), 22u);
    EXPECT_EQ(Kind(BTN_MOVE_POINT), nullptr);
    EXPECT_TRUE(Orders(0, 5).empty());
    EXPECT_TRUE(TeamOrders().empty());
    EXPECT_EQ(P(0, 5)->m_pSetPieceAction, nullptr);
    EXPECT_EQ(m_pBall->m_tKick.m_pOrder, nullptr);
    // The goalkeeper has no node: his orders are only cancelled.
    ASSERT_EQ(Orders(0, 0).size(), 1u);
    EXPECT_EQ(Orders(0, 0)[0]->m_iKind, 3);
    ASSERT_EQ(Orders(1, 5).size(), 1u);
    EXPECT_EQ(Orders(1, 5)[0], rival);
    EXPECT_EQ(rival->m_iKind, 2);
    EXPECT_EQ(Team(1)->m_lstQueuedMessages.size(), 1u);
}

// Drags from plain players, movement points and the holder's body.
TEST_F(QvnTacticGraphTest, RunsMarksAndCarriesFromPlayersAndTheHolder)
{
    m_pBall->SetOwner(P(0, 8));
    PlayCard();
    CQvnBulletTimeNode* holder = N(0, 8);
    const CQvEVector3 cursor(5.0f, 0.0f, 5.0f);

    // Rule A: a run to the cursor, then a second run from its point (rule B).
    Drag(N(0, 5), nullptr, cursor);
    CQvnBulletTimeNode* run = N(0, 5)->GetMoveLink();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetKind(), BTN_MOVE_POINT);
    EXPECT_EQ(run->GetPlayer(), P(0, 5));
    EXPECT_EQ(run->GetBackLink(), N(0, 5));
    EXPECT_EQ(run->GetPosition(), cursor);
    Expect(Orders(0, 5).at(0), 3, 0, 0.0f, nullptr, cursor);
    // A second body drag from a player with a run gives nothing.
    Drag(N(0, 5), nullptr, CQvEVector3(1, 0, 1));
    EXPECT_EQ(Orders(0, 5).size(), 1u);
    Drag(run, nullptr, CQvEVector3(8, 0, 8));
    ASSERT_NE(run->GetMoveLink(), nullptr);
    Expect(Orders(0, 5).at(1), 3, 0, 0.0f, nullptr, CQvEVector3(8, 0, 8));

    // Marking a rival, chasing a rival holder.
    Drag(N(0, 6), N(1, 6));
    Expect(Orders(0, 6).at(0), 2, 0, 0.0f, P(1, 6));
    EXPECT_EQ(N(0, 6)->GetMoveLink(), N(1, 6));
    EXPECT_EQ(N(1, 6)->GetBackLink(), N(0, 6));
    N(1, 7)->SetKind(BTN_RIVAL_HOLDER);
    Drag(N(0, 7), N(1, 7));
    Expect(Orders(0, 7).at(0), 5, 0);
    // On a teammate: nothing (not a free target for a plain player).
    Drag(N(0, 9), N(0, 10));
    EXPECT_TRUE(Orders(0, 9).empty());

    // Rule C: the holder's body drag without links carries the ball, even onto a node.
    Drag(holder, N(1, 9), CQvEVector3(-4, 0, -6));
    ASSERT_NE(holder->GetMoveLink(), nullptr);
    EXPECT_EQ(holder->GetMoveLink()->GetKind(), BTN_RECEIVE_POINT);
    EXPECT_EQ(holder->GetMoveLink()->GetPosition(), CQvEVector3(-4, 0, -6));
    Expect(Orders(0, 8).at(0), 3, 0, 0.0f, nullptr, CQvEVector3(-4, 0, -6));
}

// The holder's handle: passes, shots and the redirect to the end of a run;
// a holder who has passed marks for good.
TEST_F(QvnTacticGraphTest, PassesShotsAndTheRedirectFromTheHandle)
{
    m_pBall->SetOwner(P(0, 8));
    PlayCard();
    CQvnBulletTimeNode* holder = N(0, 8);

    // P(0, 5) runs twice; a pass dropped on his body does nothing, one on
    // his first point goes to the last.
    Drag(N(0, 5), nullptr, CQvEVector3(3, 0, 3));
    CQvnBulletTimeNode* first = N(0, 5)->GetMoveLink();
    Drag(first, nullptr, CQvEVector3(6, 0, 6));
    CQvnBulletTimeNode* last = first->GetMoveLink();
    EXPECT_EQ(G()->ResolvePassTarget(holder, N(0, 5)), nullptr);
    Drag(holder, N(0, 5), CQvEVector3(5, 0, 5), true);
    EXPECT_FALSE(holder->HasBallLink());
    EXPECT_EQ(G()->ResolvePassTarget(holder, first), last);
    Drag(holder, first, CQvEVector3(3, 0, 3), true);
    EXPECT_EQ(holder->GetBallLink(), last);
    EXPECT_EQ(last->GetKind(), BTN_RECEIVE_POINT);
    EXPECT_EQ(first->GetKind(), BTN_MOVE_POINT);
    EXPECT_EQ(last->GetBackLink(), holder);
    Expect(Orders(0, 8).at(0), 0, 0, 0.0f, P(0, 5));
    // A second handle drag after a pass gives nothing.
    Drag(holder, Kind(BTN_GOAL), CQvEVector3(0, 0, -50), true);
    EXPECT_EQ(Orders(0, 8).size(), 1u);
    // Having passed, he marks with the largest parameter; a plain player with 0.
    Drag(holder, N(1, 4));
    Expect(Orders(0, 8).at(1), 2, 0, FLT_MAX, P(1, 4));

    // The receiver passes on from his handle: a shot, and from another a pass into space.
    CQvnBulletTimeNode* receiver = N(0, 5);
    N(0, 9)->SetKind(BTN_OWN_HOLDER);
    Drag(N(0, 9), Kind(BTN_GOAL), CQvEVector3(0, 0, -50), true);
    Expect(Orders(0, 9).at(0), 1, 0);
    EXPECT_EQ(N(0, 9)->GetBallLink(), Kind(BTN_GOAL));
    N(0, 10)->SetKind(BTN_OWN_HOLDER);
    Drag(N(0, 10), nullptr, CQvEVector3(-7, 0, -20), true);
    ASSERT_NE(N(0, 10)->GetBallLink(), nullptr);
    EXPECT_EQ(N(0, 10)->GetBallLink()->GetKind(), BTN_PASS_POINT);
    EXPECT_EQ(N(0, 10)->GetBallLink()->GetPlayer(), nullptr);
    EXPECT_EQ(N(0, 10)->GetBallLink()->GetColor(), CQvEColor(1.0f, 0.0f, 0.0f, 0.6f));
    Expect(Orders(0, 10).at(0), 0, 0, 0.0f, nullptr, CQvEVector3(-7, 0, -20));
    EXPECT_EQ(receiver->GetKind(), BTN_OWN_PLAYER);
}

// Releasing on the source itself, or on nothing off the pitch, changes nothing.
TEST_F(QvnTacticGraphTest, ADropOnItselfOrOffThePitchChangesNothing)
{
    PlayCard();
    Drag(N(0, 5), N(0, 5));
    Drag(N(0, 5), nullptr, CQvEVector3(0, 0, 80));
    EXPECT_FALSE(N(0, 5)->HasMoveLink());
    EXPECT_TRUE(Orders(0, 5).empty());
    EXPECT_EQ(NodeCount(), 22u);
}

// Eight slots around the ball: a ninth runner is refused, from his node or
// from a movement point.
TEST_F(QvnTacticGraphTest, ANinthArrivalAtTheBallIsRefused)
{
    PlayCard();
    CQvnBulletTimeNode* ball = Kind(BTN_BALL);
    for (int i = 1; i <= 8; ++i)
    {
        Drag(N(0, i), ball);
        EXPECT_EQ(N(0, i)->GetMoveLink(), ball) << i;
        Expect(Orders(0, i).at(0), 5, 0);
    }
    EXPECT_FALSE(ball->HasFreeSlot());
    std::vector<int32_t> used = ball->m_arrUsedSlots;
    std::sort(used.begin(), used.end());
    EXPECT_EQ(used, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    Drag(N(0, 9), ball);
    EXPECT_FALSE(N(0, 9)->HasMoveLink());
    EXPECT_TRUE(Orders(0, 9).empty());
    Drag(N(0, 10), nullptr, CQvEVector3(9, 0, 9));
    CQvnBulletTimeNode* point = N(0, 10)->GetMoveLink();
    Drag(point, ball);
    EXPECT_FALSE(point->HasMoveLink());
    EXPECT_EQ(Orders(0, 10).size(), 1u);
    EXPECT_EQ(ball->m_arrArrivals.size(), 8u);
}

// A run that starts inside the approach circle takes the slot nearest its
// start, not the one towards the centre spot; slot lookups answer -1 for none.
TEST_F(QvnTacticGraphTest, SlotsAreChosenFromTheApproachAndNoneIsMinusOne)
{
    CQvnBulletTimeNode point(BTN_PASS_POINT, nullptr, nullptr, nullptr, nullptr, CQvEVector3(10, 0, 10), nullptr,
                             CQvEColor(1, 0, 0, 1));
    const struct
    {
        CQvEVector3 from;
        int32_t index;
    } cases[] = {
        {{10.5f, 0, 10}, 4}, {{9.8f, 0, 10.3f}, 1}, {{30, 0, 10}, 4}, {{10, 0, -5}, 6}, {{0, 0, 20}, 1},
    };
    for (const auto& c : cases)
    {
        CQvEVector3 slot;
        int32_t index = -1;
        point.ChooseArrivalSlot(c.from, slot, index);
        EXPECT_EQ(index, c.index) << c.from.x << "," << c.from.z;
        EXPECT_EQ(slot, CQvnBulletTimeNode::SlotPoint(CQvEVector3(10, 0, 10), c.index));
    }
    CQvEVector3 slot;
    int32_t index = -1;
    point.ChooseArrivalSlot(CQvEVector3(30, 0, 10), slot, index);
    point.AddArrival(&point, slot, index);
    EXPECT_EQ(point.GetArrivalIndexAt(slot), 0);
    EXPECT_EQ(point.GetArrivalIndexAt(CQvEVector3(0, 0, 0)), -1);
    // The taken slot is never chosen again.
    point.ChooseArrivalSlot(CQvEVector3(30, 0, 10), slot, index);
    EXPECT_NE(index, 4);
    for (int i = 0; i < 7; ++i)
        point.m_arrUsedSlots.push_back(i == 4 ? 7 : i);
    point.ChooseArrivalSlot(CQvEVector3(30, 0, 10), slot, index);
    EXPECT_EQ(index, 8);
    EXPECT_EQ(slot, CQvEVector3(0, 0, 0));
}

// Passes from the ball and from pass points become team orders; runners who
// join a pass point get three orders tied into the pass that feeds it.
TEST_F(QvnTacticGraphTest, TeamPassesAndTheRunnersWhoJoinThem)
{
    PlayCard();
    CQvnBulletTimeNode* ball = Kind(BTN_BALL);
    Drag(ball, nullptr, CQvEVector3(0, 0, -10));
    CQvnBulletTimeNode* pp1 = ball->GetBallLink();
    ASSERT_NE(pp1, nullptr);
    EXPECT_EQ(pp1->GetKind(), BTN_PASS_POINT);
    Expect(TeamOrders().at(0), 0, 0, 0.0f, nullptr, CQvEVector3(0, 0, -10));
    EXPECT_EQ(TeamOrders()[0]->m_pOwner, nullptr);
    EXPECT_EQ(ball->GetOrder(), TeamOrders()[0]);
    SPlayerOrder* x = ball->GetOrder();

    // Two runners join pp1: R1 go to the slot, R2 wait there, R3 go for the ball.
    Drag(N(0, 9), pp1);
    ASSERT_EQ(Orders(0, 9).size(), 3u);
    const CQvEVector3 slot = pp1->GetTargetPoint(true, N(0, 9));
    Expect(Orders(0, 9)[0], 3, 0, 0.0f, nullptr, slot);
    Expect(Orders(0, 9)[1], 4, 1, 0.0f, nullptr, slot);
    Expect(Orders(0, 9)[2], 5, 1);
    EXPECT_EQ(x->m_lstFollowUps, (std::vector<SPlayerOrder*>{Orders(0, 9)[1], Orders(0, 9)[2]}));
    EXPECT_EQ(x->m_lstPrerequisites, (std::vector<SPlayerOrder*>{Orders(0, 9)[0]}));
    EXPECT_EQ(x->m_lstDependents, (std::vector<SPlayerOrder*>{Orders(0, 9)[1], Orders(0, 9)[2]}));
    EXPECT_EQ(x->m_lstReceivers, (std::vector<CQvSoccerPlayer*>{P(0, 9)}));
    Drag(N(0, 10), pp1);
    EXPECT_EQ(x->m_lstReceivers, (std::vector<CQvSoccerPlayer*>{P(0, 9), P(0, 10)}));
    EXPECT_EQ(x->m_lstFollowUps.size(), 4u);

    // From pp1 on: a waiting team pass into space, tied to pp1's pass.
    m_tClock.m_fTime = 101.0f;
    Drag(pp1, nullptr, CQvEVector3(10, 0, -20));
    CQvnBulletTimeNode* pp2 = pp1->GetBallLink();
    ASSERT_NE(pp2, nullptr);
    Expect(TeamOrders().at(1), 0, 1, 0.0f, nullptr, CQvEVector3(10, 0, -20));
    EXPECT_EQ(x->m_lstFollowUps.back(), TeamOrders()[1]);
    // pp2 to a teammate and on to goal: waiting team passes and shots.
    m_tClock.m_fTime = 102.0f;
    Drag(pp2, N(0, 6), CQvEVector3(11, 0, -21));
    EXPECT_EQ(N(0, 6)->GetKind(), BTN_OWN_RECEIVER);
    Expect(TeamOrders().at(2), 0, 1, 0.0f, P(0, 6), CQvEVector3(11, 0, -21));
    EXPECT_EQ(pp2->GetOrder(), TeamOrders()[2]);

    // The runner at pp1 moves on from his slot; the one continuation per arrival.
    const int32_t at9 = pp1->GetArrivalIndexAt(slot);
    ASSERT_EQ(at9, 0);
    Drag(pp1, nullptr, CQvEVector3(-3, 0, -12), false, at9);
    EXPECT_TRUE(pp1->HasContinuation(N(0, 9)));
    Expect(Orders(0, 9).at(3), 3, 0, 0.0f, nullptr, CQvEVector3(-3, 0, -12));
    Drag(pp1, nullptr, CQvEVector3(-4, 0, -12), false, at9);
    EXPECT_EQ(Orders(0, 9).size(), 4u);
    // The second runner may not go on to pp1's older... he may go to the newer pp2.
    const int32_t at10 = pp1->GetArrivalIndexAt(pp1->GetTargetPoint(true, N(0, 10)));
    ASSERT_EQ(at10, 1);
    Drag(pp1, pp2, CQvEVector3(10, 0, -20), false, at10);
    EXPECT_TRUE(pp1->HasContinuation(N(0, 10)));
    EXPECT_TRUE(pp2->IsArrival(N(0, 10)));
    ASSERT_EQ(Orders(0, 10).size(), 6u);
    // pp1's own pass order gets the new runner's orders.
    EXPECT_EQ(pp1->GetOrder()->m_lstReceivers, (std::vector<CQvSoccerPlayer*>{P(0, 10)}));
    EXPECT_EQ(pp1->GetOrder()->m_lstPrerequisites, (std::vector<SPlayerOrder*>{Orders(0, 10)[3]}));
}

// A pass point not newer than every one the player already goes to is refused.
TEST_F(QvnTacticGraphTest, AnOlderPassPointIsRefused)
{
    PlayCard();
    CQvnBulletTimeNode* ball = Kind(BTN_BALL);
    Drag(ball, nullptr, CQvEVector3(0, 0, -10));
    CQvnBulletTimeNode* older = ball->GetBallLink();
    m_tClock.m_fTime = 101.0f;
    Drag(older, nullptr, CQvEVector3(0, 0, -20));
    CQvnBulletTimeNode* newer = older->GetBallLink();
    Drag(N(0, 9), newer);
    ASSERT_TRUE(newer->IsArrival(N(0, 9)));
    // His continuation from the newer point back to the older one: refused.
    Drag(newer, older, CQvEVector3(0, 0, -10), false, 0);
    EXPECT_FALSE(newer->HasContinuation(N(0, 9)));
    EXPECT_FALSE(older->IsArrival(N(0, 9)));
    EXPECT_EQ(Orders(0, 9).size(), 3u);
    EXPECT_FALSE(G()->IsLatestPassPointFor(P(0, 9), older));
    EXPECT_TRUE(G()->IsLatestPassPointFor(P(0, 8), older));
}

// The card's end hands the orders over: waiting ones wait for their kick,
// the others are active, all expire 30 s on; the view is let go.
TEST_F(QvnTacticGraphTest, TheEndOfTheCardReleasesTheOrders)
{
    PlayCard();
    EXPECT_TRUE(Team(0)->m_bBulletTimeActive);
    Drag(Kind(BTN_BALL), nullptr, CQvEVector3(0, 0, -10));
    CQvnBulletTimeNode* pp = Kind(BTN_BALL)->GetBallLink();
    Drag(N(0, 9), pp);
    // Two runs after the 3, 4, 5 sequence wait for their kick.
    P(0, 9)->QueueNodeMessage(SPlayerOrder(nullptr, CQvEVector3(), 3, 0.0f, 0, nullptr));
    P(0, 9)->QueueNodeMessage(SPlayerOrder(nullptr, CQvEVector3(), 3, 0.0f, 0, nullptr));
    Team(0)->PushQueuedMessage(SPlayerOrder(nullptr, CQvEVector3(), 3, 0.0f, 0, nullptr));
    Team(0)->PushQueuedMessage(SPlayerOrder(nullptr, CQvEVector3(), 4, 0.0f, 1, nullptr));
    Team(0)->PushQueuedMessage(SPlayerOrder(nullptr, CQvEVector3(), 5, 0.0f, 1, nullptr));
    Team(0)->PushQueuedMessage(SPlayerOrder(nullptr, CQvEVector3(), 3, 0.0f, 0, nullptr));
    G()->SetBulletTimeNode(N(0, 5));
    State().m_vOverlayEye = CQvEVector3(1, 2, 3);
    m_tClock.m_fTime = 200.0f;
    Team(0)->DeactivateCard(CARD_BULLET_TIME);

    EXPECT_FALSE(Team(0)->m_bBulletTimeActive);
    EXPECT_EQ(G()->GetBulletTimeNode(), nullptr);
    EXPECT_EQ(NodeCount(), 23u);
    EXPECT_EQ(State().m_vOverlayTarget, CQvEVector3(0, 0, 0));
    EXPECT_EQ(State().m_vOverlayEye, CQvEVector3(0, 0, 0));
    std::vector<int32_t> states;
    for (SPlayerOrder* o : Orders(0, 9))
    {
        states.push_back(o->m_iKind);
        EXPECT_EQ(o->m_fExpiry, 230.0f);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{2, 4, 4, 4, 4}));
    states.clear();
    for (SPlayerOrder* o : TeamOrders())
        states.push_back(o->m_iKind);
    EXPECT_EQ(states, (std::vector<int32_t>{2, 2, 4, 4, 2}));
    // The card can be played again with the time it has left.
    EXPECT_GT(Card(0, CARD_BULLET_TIME)->GetTimeLeft(), 0.0f);
}

// While in force the card drains forty times faster than the match clock.
TEST_F(QvnTacticGraphTest, TheCardRunsOutInAFortiethOfItsTime)
{
    SetPlaying(true);
    Team(0)->ActivateCard(CARD_BULLET_TIME);
    CQvSimulatorCard* card = Card(0, CARD_BULLET_TIME);
    card->m_fTimeLeft = 20.0f;
    int frames = 0;
    while (Team(0)->IsCardActive(CARD_BULLET_TIME) && frames < 100)
    {
        Team(0)->UpdateCards(0.025f);
        ++frames;
        EXPECT_EQ(Team(0)->m_bBulletTimeActive, Team(0)->IsCardActive(CARD_BULLET_TIME));
    }
    EXPECT_EQ(frames, 20);
    EXPECT_FALSE(Team(0)->m_bBulletTimeActive);
    SetPlaying(false);
}

namespace {

// Picks along vertical rays and draws into a recording debug renderer.
class QvnTacticGraphDrawTest : public QvnTacticGraphTest
{
protected:
    void SetUp() override
    {
        QvnTacticGraphTest::SetUp();
        m_pSaved = g_pDebugRender;
        g_pDebugRender = &m_tDebug;
        m_tDebug.m_bQueueOpen = true;
    }
    void TearDown() override
    {
        Clear();
        CQvEFinalSquare::FreePool();
        g_pDebugRender = m_pSaved;
        QvnTacticGraphTest::TearDown();
    }
    // The ray straight down onto the ground point.
    CQvnBulletTimeNode* Pick(const CQvEVector3& ground)
    {
        return G()->PickNode(SSegment3D(ground + CQvEVector3(0, 50, 0), ground - CQvEVector3(0, 950, 0)), ground);
    }
    template <class T> std::vector<T*> Drawn()
    {
        std::vector<T*> out;
        for (uint32_t i = 0; i < m_tDebug.m_aPrimitives.count; ++i)
            if (T* p = dynamic_cast<T*>(m_tDebug.m_aPrimitives[i]))
                out.push_back(p);
        return out;
    }
    void Clear()
    {
        for (uint32_t i = 0; i < m_tDebug.m_aPrimitives.count; ++i)
            delete m_tDebug.m_aPrimitives[i];
        m_tDebug.m_aPrimitives.SetCount(0);
    }
    static CQvEVector3 Toward(const CQvEVector3& from, const CQvEVector3& to, float d)
    {
        CQvEVector3 u = to - from;
        return from + u * (d / u.Length());
    }
    static void Near(const CQvEVector3& a, const CQvEVector3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    CQvEDebugRender m_tDebug;
    CQvEDebugRender* m_pSaved = nullptr;
};

} // namespace

// The ball within a metre of the ray wins over nearer points; the goal when
// the ray crosses its box; otherwise the nearest point within 2 m, handle
// against body.
TEST_F(QvnTacticGraphDrawTest, PickingPrefersTheBallThenTheGoalThenTheNearestPoint)
{
    Put(P(0, 10), CQvEVector3(0.6f, 0.0f, 0.0f));
    Team(0)->m_pRivalGoal->Start();
    PlayCard();
    EXPECT_EQ(Pick(CQvEVector3(0.6f, 0, 0)), Kind(BTN_BALL));
    EXPECT_EQ(Pick(CQvEVector3(1.2f, 0, 0)), N(0, 10));
    // A ray along the pitch through the goal mouth.
    const SSegment3D along(CQvEVector3(0, 1, -40), CQvEVector3(0, 1, -60));
    EXPECT_EQ(G()->PickNode(along, CQvEVector3(0, 0, -40)), Kind(BTN_GOAL));
    Put(P(0, 10), CQvEVector3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(Pick(CQvEVector3(25, 0, -40)), nullptr);

    // Handle and body of the holder at (15, 5).
    Team(0)->DeactivateCard(CARD_BULLET_TIME);
    m_pBall->SetOwner(P(0, 8));
    PlayCard();
    CQvnBulletTimeNode* holder = N(0, 8);
    const struct
    {
        float x;
        bool picked, handle;
    } cases[] = {{16.3f, true, true}, {15.5f, true, false}, {18.2f, true, true}, {18.5f, false, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Pick(CQvEVector3(c.x, 0, 5)), c.picked ? holder : nullptr) << c.x;
        EXPECT_EQ(G()->GetHoverOnHandle(), c.handle) << c.x;
    }
    // While dragging, the source's own points are never hovered.
    G()->SetBulletTimeNode(holder);
    EXPECT_EQ(Pick(CQvEVector3(16.45f, 0, 5)), nullptr);
    EXPECT_EQ(Pick(CQvEVector3(12, 0, 19)), N(0, 5));
}

// A drag started on an arrival slot keeps its slot until released; another
// node's slot replaces it, the ball ends it.
TEST_F(QvnTacticGraphDrawTest, ADragFromASlotKeepsItsIndex)
{
    PlayCard();
    CQvnBulletTimeNode* ball = Kind(BTN_BALL);
    Drag(ball, nullptr, CQvEVector3(0, 0, -10));
    CQvnBulletTimeNode* pp = ball->GetBallLink();
    Drag(N(0, 10), pp);
    Drag(N(0, 9), pp);
    const CQvEVector3 slot = pp->GetTargetPoint(true, N(0, 9));
    EXPECT_EQ(Pick(slot), pp);
    EXPECT_TRUE(G()->GetHoverOnSlot());
    EXPECT_EQ(G()->GetHoveredSlotIndex(), 1);
    G()->SetBulletTimeNode(pp);
    EXPECT_EQ(Pick(CQvEVector3(20, 0, -30)), nullptr);
    EXPECT_TRUE(G()->GetHoverOnSlot());
    EXPECT_EQ(G()->GetHoveredSlotIndex(), 1);
    EXPECT_EQ(Pick(CQvEVector3(0.3f, 0, 0.3f)), ball);
    EXPECT_FALSE(G()->GetHoverOnSlot());
    EXPECT_EQ(G()->GetHoveredSlotIndex(), -1);
}

// Links are drawn with their trims: a pass from the holder's handle 0.7 from
// it to 0.7 short of the teammate, a run 0.75 at both ends, a run to the ball
// 0.5 short of its slot, a shot from the handle.
TEST_F(QvnTacticGraphDrawTest, LinksAreDrawnWithTheirTrimsAndStyles)
{
    m_pBall->SetOwner(P(0, 8));
    PlayCard();
    CQvnBulletTimeNode* holder = N(0, 8);
    Drag(holder, N(0, 5), CQvEVector3(12, 0, 20), true);
    Drag(N(0, 6), nullptr, CQvEVector3(-12, 0, 10));
    Clear();
    G()->DrawLinks();
    auto curved = Drawn<CQvECurvedArrow>();
    ASSERT_EQ(curved.size(), 1u);
    const CQvEVector3 handle(16.45f, 0, 5), mate(12, 0, 20);
    Near(curved[0]->m_vFrom, Toward(handle, mate, 0.7f));
    Near(curved[0]->m_vTo, Toward(mate, handle, 0.7f));
    EXPECT_STREQ(curved[0]->m_Texture.c_str(), "flecha-mov-jugador");
    EXPECT_EQ(curved[0]->m_uColour, 0xCCFF0000u);
    EXPECT_EQ(curved[0]->m_uSecondColour, 0xFFFFFFFFu);
    // Without the broadcast view (mode 1) a link's pass keeps the low arc.
    EXPECT_EQ(curved[0]->m_fWidth, 1.0f);
    EXPECT_EQ(curved[0]->m_fHeight, 1.0f);
    auto planar = Drawn<CQvEArrowPlanar>();
    ASSERT_EQ(planar.size(), 2u);
    const CQvEVector3 from(-12, 0, 20), to(-12, 0, 10);
    EXPECT_EQ(planar[0]->m_uColour, 0x20000000u);
    Near(planar[0]->m_vFrom, Toward(from, to, 0.75f) + CQvEVector3(0, 0.05f, 0));
    Near(planar[1]->m_vTo, Toward(to, from, 0.75f) + CQvEVector3(0, 0.15f, 0));
    EXPECT_STREQ(planar[1]->m_Texture.c_str(), "flecha-jugadas");
    EXPECT_TRUE(planar[1]->m_bTailColour);
    EXPECT_EQ(planar[1]->m_uColour, CQvEColor(1.0f, 1.0f, 0.0f, 0.8f).ToARGB());
    EXPECT_EQ(planar[1]->m_uTailColour, CQvEColor(1.0f, 0.545098f, 0.0062745f, 1.0f).ToARGB());

    // The teammate shoots from his handle.
    Drag(N(0, 5), Kind(BTN_GOAL), CQvEVector3(0, 0, -52), true);
    Clear();
    G()->DrawLinks();
    auto shots = Drawn<CQvEShotArrow>();
    ASSERT_EQ(shots.size(), 1u);
    const CQvEVector3 goal = Team(0)->m_pRivalGoal->GetPosition(), mateHandle(13.45f, 0, 20);
    Near(shots[0]->m_vFrom, Toward(mateHandle, goal, 0.7f));
    Near(shots[0]->m_vTo, Toward(goal, mateHandle, 0.7f));
    Clear();
}

TEST_F(QvnTacticGraphDrawTest, ARunToTheBallEndsHalfAMetreShortOfItsSlot)
{
    PlayCard();
    Drag(N(0, 10), Kind(BTN_BALL));
    const CQvEVector3 slot = Kind(BTN_BALL)->GetTargetPoint(true, N(0, 10)), from(0, 0, 3);
    Clear();
    G()->DrawLinks();
    auto planar = Drawn<CQvEArrowPlanar>();
    ASSERT_EQ(planar.size(), 2u);
    Near(planar[1]->m_vFrom, Toward(from, slot, 0.7f) + CQvEVector3(0, 0.15f, 0));
    Near(planar[1]->m_vTo, Toward(slot, from, 0.5f) + CQvEVector3(0, 0.15f, 0));
    Clear();
}

// The drag arrow swaps the link textures; the cursor mark is red while a
// pass is dragged, yellow otherwise, and gone off the pitch.
TEST_F(QvnTacticGraphDrawTest, TheDragArrowAndTheCursorMark)
{
    m_pBall->SetOwner(P(0, 8));
    PlayCard();
    CQvnBulletTimeNode* holder = N(0, 8);
    G()->SetBulletTimeNode(holder);
    G()->SetDragFromHandle(true);
    G()->SetCursor(CQvEVector3(5, 0, -10));
    Clear();
    G()->DrawDragArrow(holder, CQvEVector3(5, 0, -10), true);
    auto curved = Drawn<CQvECurvedArrow>();
    ASSERT_EQ(curved.size(), 1u);
    EXPECT_STREQ(curved[0]->m_Texture.c_str(), "flecha-jugadas");
    Near(curved[0]->m_vFrom, Toward(CQvEVector3(15.75f, 0, 5), CQvEVector3(5, 0, -10), 0.75f));
    G()->DrawNodes();
    auto marks = Drawn<CQvEFinalSquare>();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back()->m_Colour, CQvEColor(1.0f, 0.0f, 0.0f, 0.8f));
    EXPECT_NEAR(marks.back()->m_vCorners[0].x - 5.0f, 0.7f, 1e-5f);
    EXPECT_TRUE(P(0, 8)->m_bGraphHighlight);

    Clear();
    G()->SetDragFromHandle(false);
    G()->SetBulletTimeNode(N(0, 5));
    G()->DrawDragArrow(N(0, 5), CQvEVector3(5, 0, -10), false);
    auto planar = Drawn<CQvEArrowPlanar>();
    ASSERT_EQ(planar.size(), 2u);
    EXPECT_STREQ(planar[1]->m_Texture.c_str(), "flecha-mov-jugador");
    G()->DrawNodes();
    marks = Drawn<CQvEFinalSquare>();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back()->m_Colour, CQvEColor(1.0f, 1.0f, 0.0f, 0.8f));
    EXPECT_NEAR(marks.back()->m_vCorners[0].x - 5.0f, 0.75f, 1e-5f);
    Clear();
    G()->SetCursor(CQvEVector3(5, 0, -80));
    G()->DrawNodes();
    for (CQvEFinalSquare* m : Drawn<CQvEFinalSquare>())
        EXPECT_GT(m->m_vCorners[0].z, -70.0f);
    Clear();
    G()->ClearSelection();
}
