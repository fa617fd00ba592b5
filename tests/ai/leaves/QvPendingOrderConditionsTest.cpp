#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/conditions/QvPendingOrderConditions.h"
#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"

class QvPendingOrderConditionsTest : public QueriesFixture
{
protected:
    // The condition as the trees make it, by its class name.
    bool Ask(const char* className, CQvSoccerPlayer* subject)
    {
        std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, subject, "",
                                                                   std::vector<myBT::SDescriptionArg>{}));
        auto* condition = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf.get());
        EXPECT_NE(condition, nullptr) << className;
        return condition && condition->Evaluate(0.0f);
    }
    static SQueuedMessage Order(int32_t kind, int32_t state, CQvSoccerPlayer* target = nullptr)
    {
        SQueuedMessage order;
        order.m_iStep = kind;
        order.m_iKind = state;
        order.m_pTarget = target;
        return order;
    }
    // Orders differ by point so that the value comparisons of the lists tell them apart.
    SQueuedMessage* Give(CQvSoccerPlayer* p, int32_t kind, int32_t state = 2)
    {
        SQueuedMessage order = Order(kind, state);
        order.m_tPoint = CQvEVector3(static_cast<float>(++m_iGiven), 0.0f, 0.0f);
        return p->QueueNodeMessage(order);
    }
    SQueuedMessage* GiveSide(int32_t kind, int32_t state = 2)
    {
        SQueuedMessage order = Order(kind, state);
        order.m_tPoint = CQvEVector3(static_cast<float>(++m_iGiven), 0.0f, 0.0f);
        return Team(0)->PushQueuedMessage(order);
    }
    int m_iGiven = 0;
};

TEST_F(QvPendingOrderConditionsTest, OnlyTheFirstPendingOrderOfAPlayerCounts)
{
    CQvSoccerPlayer* p = P(0, 5);
    const char* kMark = "CQvMarcajeIndividualPendienteCondition";
    const char* kMove = "CQvMoverseZonaPendienteCondition";
    const char* kSeek = "CQvSeekWhileMateOwnsBallPendingCondition";
    // No orders, or only finished ones: nothing anywhere.
    EXPECT_FALSE(Ask(kMark, p));
    Give(p, 2, 3);
    Give(p, 3, 3);
    for (const char* name : {kMark, kMove, kSeek, "CQvTirarPendienteCondition", "CQvPasarPendienteCondition"})
        EXPECT_FALSE(Ask(name, p)) << name;

    SQueuedMessage* mark = Give(p, 2);
    Give(p, 3);
    EXPECT_TRUE(Ask(kMark, p));
    EXPECT_FALSE(Ask(kMove, p));
    p->FinishSetPieceStep(mark);
    EXPECT_FALSE(Ask(kMark, p));
    EXPECT_TRUE(Ask(kMove, p));
    EXPECT_FALSE(Ask(kSeek, p));
}

TEST_F(QvPendingOrderConditionsTest, SideOrdersReachEveryPlayerUntilOneTakesThePass)
{
    CQvSoccerPlayer* a = P(0, 5);
    CQvSoccerPlayer* b = P(0, 6);
    SQueuedMessage* shot = GiveSide(1);
    EXPECT_TRUE(Ask("CQvTirarPendienteCondition", a));
    EXPECT_TRUE(Ask("CQvTirarPendienteCondition", b));
    EXPECT_FALSE(Ask("CQvPasarPendienteCondition", a));
    shot->m_iKind = 3;

    SQueuedMessage* pass = GiveSide(0);
    EXPECT_TRUE(Ask("CQvPasarPendienteCondition", a));
    EXPECT_TRUE(Ask("CQvPasarPendienteCondition", b));
    b->SetSetPieceAction(pass);
    EXPECT_FALSE(Ask("CQvPasarPendienteCondition", a));
    EXPECT_TRUE(Ask("CQvPasarPendienteCondition", b));
    // His own pass order still counts.
    Give(a, 0);
    EXPECT_TRUE(Ask("CQvPasarPendienteCondition", a));
    b->SetSetPieceAction(nullptr);
}

TEST_F(QvPendingOrderConditionsTest, TwoSeekCommandsAndOrderedKicks)
{
    CQvSoccerPlayer* p = P(0, 5);
    const char* kBetween = "CQvBetweenTwoSeekCommandsCondition";
    SQueuedMessage* first = Give(p, 3);
    EXPECT_FALSE(Ask(kBetween, p));
    p->SetSetPieceAction(first);
    // The last of the list.
    EXPECT_FALSE(Ask(kBetween, p));
    SQueuedMessage* second = Give(p, 3);
    EXPECT_TRUE(Ask(kBetween, p));
    second->m_iKind = 3;
    EXPECT_FALSE(Ask(kBetween, p));
    // Not in his list at all.
    SQueuedMessage stranger = Order(3, 2);
    p->SetSetPieceAction(&stranger);
    EXPECT_FALSE(Ask(kBetween, p));
    p->SetSetPieceAction(nullptr);

    // Ordered kicks: none, a player's order to one receiver, a side order to its listed players.
    const char* kRtt = "CQvRTTBallInteractionAllowedCondition";
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(Ask(kRtt, P(0, i)));
    SQueuedMessage* own = Give(P(0, 4), 0);
    own->m_pTarget = P(0, 8);
    m_pBall->m_tKick.m_pOrder = own;
    EXPECT_TRUE(Ask(kRtt, P(0, 8)));
    EXPECT_FALSE(Ask(kRtt, P(0, 9)));
    SQueuedMessage* side = GiveSide(0);
    side->m_pTarget = P(0, 9);
    side->m_lstReceivers = {P(0, 7), P(0, 8)};
    m_pBall->m_tKick.m_pOrder = side;
    EXPECT_TRUE(Ask(kRtt, P(0, 7)));
    EXPECT_FALSE(Ask(kRtt, P(0, 9)));
    m_pBall->m_tKick.m_pOrder = nullptr;
}
