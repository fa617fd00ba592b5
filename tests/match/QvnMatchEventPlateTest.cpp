// The match event plates: their fade over their lifetime, their removal, the
// 7 s wait of the order plates and the hand-over from the tree jobs' threads.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "ai/leaves/QvPassLeaves.h"
#include "bt/LeafRegistry.h"
#include "match/OverlayFixture.h"
#include "match/view/QvnMatchEventPlate.h"

namespace {

class QvnMatchEventPlateTest : public OverlayFixture
{
protected:
    float BackgroundAlpha(CQvnMatchEventPlate* plate)
    {
        return plate->m_pBackground->GetImageOrOn("on")->m_tColorFill.a;
    }

    // Starts the leaf's action for the player, as the tree does when it enters it.
    void Start(const char* leafClass, CQvSoccerPlayer* player, std::vector<myBT::SLeafParam> params = {})
    {
        myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf =
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(leafClass, player, "test", params);
        auto* action = dynamic_cast<myBT::Action<CQvSoccerPlayer>*>(leaf);
        ASSERT_NE(action, nullptr) << leafClass;
        action->OnEnter();
        delete leaf;
    }
};

using QvnMatchEventPlateThreadsTest = QvnMatchEventPlateTest;

} // namespace

TEST_F(QvnMatchEventPlateTest, TheGoalPlateFadesInStaysFadesOutAndGoes)
{
    SetText("SIM_GOAL", "GOL");
    QvnShowPointPlate("SIM_GOAL", CQvEVector3(3.0f, 0.11f, 50.0f));
    ASSERT_EQ(Shown<CQvnMatchEventPlate>().size(), 1u);
    CQvnMatchEventPlate* plate = Shown<CQvnMatchEventPlate>()[0];
    EXPECT_EQ(plate->m_sText, "GOL");
    EXPECT_EQ(plate->m_Name, "Placa info simulador");
    EXPECT_NE(plate->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW, 0u);
    EXPECT_EQ(plate->m_vPoint, CQvEVector3(3.0f, 0.11f, 50.0f));
    struct SStep
    {
        float dt, alpha;
    };
    // At 0.25 s (0.5)^0.25 x 0.6, from 0.5 s to 1.0 s full, at 1.25 s (0.5)^0.5 x 0.6.
    for (const SStep step : {SStep{0.25f, 0.50454f}, SStep{0.25f, 0.6f}, SStep{0.5f, 0.6f}, SStep{0.25f, 0.42426f}})
    {
        Frame(step.dt);
        ASSERT_EQ(Shown<CQvnMatchEventPlate>().size(), 1u);
        EXPECT_NEAR(BackgroundAlpha(plate), step.alpha, 1e-4f) << plate->m_fElapsed;
        EXPECT_NEAR(plate->m_pLabel->GetImageOrOn("on")->m_tColorFill.a, step.alpha / 10.0f, 1e-5f);
    }
    Frame(0.25f);
    EXPECT_TRUE(Shown<CQvnMatchEventPlate>().empty());
}

TEST_F(QvnMatchEventPlateTest, FadesOfShortAndOverlappingPlates)
{
    // A command plate of 1.15 s is at full strength only from 0.5 s to 0.65 s.
    EXPECT_LT(CQvnMatchEventPlate::GetFade(0.49f, 1.15f, 0.5f, 0.5f), 1.0f);
    EXPECT_EQ(CQvnMatchEventPlate::GetFade(0.6f, 1.15f, 0.5f, 0.5f), 1.0f);
    EXPECT_LT(CQvnMatchEventPlate::GetFade(0.66f, 1.15f, 0.5f, 0.5f), 1.0f);
    // Overlapping fades: the fade-in runs to its end first; past the end nothing is negative.
    EXPECT_NEAR(CQvnMatchEventPlate::GetFade(0.4f, 0.6f, 0.5f, 0.5f), std::pow(0.8f, 0.25f), 1e-6f);
    EXPECT_EQ(CQvnMatchEventPlate::GetFade(2.0f, 1.5f, 0.5f, 0.5f), 0.0f);
}

TEST_F(QvnMatchEventPlateTest, LeavingTheMatchRemovesEveryPlate)
{
    QvnShowPointPlate("SIM_CORNER", CQvEVector3(30.0f, 0.0f, 52.0f));
    QvnShowPlayerPlate(P(0, 4), "SIM_COMMAND_PASS");
    ASSERT_EQ(Shown<CQvnMatchEventPlate>().size(), 2u);
    EXPECT_EQ(Shown<CQvnMatchEventPlate>()[1]->m_pPlayer, P(0, 4));
    EXPECT_EQ(Shown<CQvnMatchEventPlate>()[1]->m_fDuration, 1.15f);
    g_pQvMatchGameState = nullptr;
    Frame(0.01f);
    EXPECT_TRUE(Shown<CQvnMatchEventPlate>().empty());
    // No match, no plate.
    QvnShowPointPlate("SIM_CORNER", CQvEVector3(30.0f, 0.0f, 52.0f));
    EXPECT_TRUE(Shown<CQvnMatchEventPlate>().empty());
}

TEST_F(QvnMatchEventPlateTest, MarkingOrdersWaitSevenSecondsAndAShotOrderRestartsTheWait)
{
    CQvSoccerPlayer* p = P(0, 3);
    auto plates = [&] { return Shown<CQvnMatchEventPlate>().size(); };
    Start("CQvMarcajePrototipoAction", p);
    EXPECT_EQ(plates(), 1u);
    m_tClock.m_fTime += 5.0f;
    Start("CQvMarcajePrototipoAction", p);
    EXPECT_EQ(plates(), 1u);
    // The second order stamped the wait again: 5 s later is still too soon.
    m_tClock.m_fTime += 5.0f;
    myBT::SLeafParam seconds;
    seconds.m_cType = 'f';
    seconds.m_fValue = 5.0f;
    Start("CQvPerseguirBalonPrototipoAction", p, {seconds});
    EXPECT_EQ(plates(), 1u);
    // A shot order shows at once and restarts the wait.
    m_tClock.m_fTime += 0.5f;
    ShowLeafPlate(p, "SIM_COMMAND_KICK");
    EXPECT_EQ(plates(), 2u);
    m_tClock.m_fTime += 6.0f;
    Start("CQvMarcajePrototipoAction", p);
    EXPECT_EQ(plates(), 2u);
    m_tClock.m_fTime += 7.5f;
    Start("CQvMarcajePrototipoAction", p);
    EXPECT_EQ(plates(), 3u);
    // Another player has a wait of his own.
    Start("CQvMarcajePrototipoAction", P(0, 5));
    EXPECT_EQ(plates(), 4u);
}

TEST_F(QvnMatchEventPlateThreadsTest, APlateAskedForFromAWorkerAppearsOnTheNextFrame)
{
    CQvSoccerPlayer* p = P(1, 7);
    std::thread worker([&] { QvnAnnounceOrder(p, "SIM_KNOCKDOWNPASS", false); });
    worker.join();
    EXPECT_TRUE(Shown<CQvnMatchEventPlate>().empty());
    Frame(0.0f);
    ASSERT_EQ(Shown<CQvnMatchEventPlate>().size(), 1u);
    EXPECT_EQ(Shown<CQvnMatchEventPlate>()[0]->m_pPlayer, p);
    // A plate for a player gone from the match by then is dropped.
    std::thread late([&] { QvnShowPlayerPlate(p, "SIM_COMMAND_SEEK"); });
    late.join();
    g_pCamp = nullptr;
    Frame(0.0f);
    Frame(0.0f);
    EXPECT_TRUE(Shown<CQvnMatchEventPlate>().empty());
}
