#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ai/conditions/QvPressureConditions.h"
#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"
#include "match/QvTemporaryConditions.h"

// Team 0 defends the goal at positive z; its rivals wait far off the pitch
// unless a test brings one near.
class QvPressureConditionsTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        for (int i = 0; i < 11; ++i)
        {
            Put(P(1, i), CQvEVector3(300.0f, 0.0f, 5.0f * static_cast<float>(i)));
            Put(P(0, i), CQvEVector3(-300.0f, 0.0f, 5.0f * static_cast<float>(i)));
        }
        m_pSubject = P(0, 3);
    }

    // The first z (x given) from team 0's goal line on where its area code is `area`.
    float ZOfArea(int32_t area, float x = 0.0f)
    {
        for (float z = 52.0f; z > -52.0f; z -= 0.5f)
            if (Team(0)->GetAreaOfPoint(CQvEVector3(x, 0.0f, z)) == area)
                return z;
        ADD_FAILURE() << "no area " << area;
        return 0.0f;
    }
    bool InDanger() { return IsPlayerInDanger(*m_pSubject, 0.0f); }

    CQvSoccerPlayer* m_pSubject = nullptr;
};

TEST_F(QvPressureConditionsTest, TheRadiusFollowsTheThirdAndTheOwnBigArea)
{
    // Own third inside the big area: 7 m; outside it: 4 m; rival third: 3 m; middle: 4 m.
    const float area1 = ZOfArea(1);
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, area1 - 1.0f));
    ASSERT_EQ(m_pSubject->IsInsideAreaOfSide(), 1);
    ASSERT_TRUE(Team(0)->m_pCampSide->IsInAreaBig(m_pSubject->GetPosition()));
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(0.0f, 0.0f, -6.5f));
    EXPECT_TRUE(InDanger());
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(0.0f, 0.0f, -7.0f));
    EXPECT_FALSE(InDanger());

    // Own third beside the big area keeps 4 m.
    const float wide = 30.0f;
    Put(m_pSubject, CQvEVector3(wide, 0.0f, ZOfArea(1, wide) - 1.0f));
    ASSERT_EQ(m_pSubject->IsInsideAreaOfSide(), 1);
    ASSERT_FALSE(Team(0)->m_pCampSide->IsInAreaBig(m_pSubject->GetPosition()));
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(-6.5f, 0.0f, 0.0f));
    EXPECT_FALSE(InDanger());

    // The middle third: 4.0 m does not count, 3.99 m does.
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, ZOfArea(2) - 3.0f));
    ASSERT_EQ(m_pSubject->IsInsideAreaOfSide(), 2);
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(0.0f, 0.0f, -4.0f));
    EXPECT_FALSE(InDanger());
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(0.0f, 0.0f, -3.99f));
    EXPECT_TRUE(InDanger());

    // The rival third: 3 m.
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, ZOfArea(3) - 5.0f));
    ASSERT_EQ(m_pSubject->IsInsideAreaOfSide(), 3);
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(0.0f, 0.0f, -3.5f));
    EXPECT_FALSE(InDanger());
    Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(0.0f, 0.0f, -2.9f));
    EXPECT_TRUE(InDanger());
}

TEST_F(QvPressureConditionsTest, AGoalkeeperOnTheBallIsNeverInDanger)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    Put(keeper, CQvEVector3(0.0f, 0.0f, 50.0f));
    for (int i = 1; i < 6; ++i)
        Put(P(1, i), CQvEVector3(static_cast<float>(i) * 0.3f, 0.0f, 49.0f));
    m_pBall->SetOwner(keeper);
    EXPECT_FALSE(IsPlayerInDanger(*keeper, 0.0f));
    m_pBall->SetOwner(nullptr);
    EXPECT_TRUE(IsPlayerInDanger(*keeper, 0.0f));
}

TEST_F(QvPressureConditionsTest, BeatenKnockedDownAndTrailingRivalsAreIgnored)
{
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, ZOfArea(2) - 3.0f));
    CQvSoccerPlayer* rival = P(1, 5);
    Put(rival, m_pSubject->GetPosition() + CQvEVector3(1.0f, 0.0f, -1.0f));
    ASSERT_TRUE(InDanger());

    // A tackle 3.9 s ago is remembered; at 4.0 s it is not.
    m_pSubject->m_arrTackleAttempts.Append({rival, m_tClock.m_fTime - 3.9f});
    EXPECT_FALSE(InDanger());
    m_pSubject->m_arrTackleAttempts[0].second = m_tClock.m_fTime - 4.0f;
    EXPECT_TRUE(InDanger());
    m_pSubject->ClearTackleAttempts();

    rival->m_bKnockDown = true;
    EXPECT_FALSE(InDanger());
    rival->m_bKnockDown = false;

    // Between him and his own goal line: ignored in the middle third, counted in his own.
    Put(rival, m_pSubject->GetPosition() + CQvEVector3(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(InDanger());
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, ZOfArea(1) - 1.0f));
    Put(rival, m_pSubject->GetPosition() + CQvEVector3(1.0f, 0.0f, 1.0f));
    ASSERT_EQ(m_pSubject->IsInsideAreaOfSide(), 1);
    EXPECT_TRUE(InDanger());
}

TEST_F(QvPressureConditionsTest, AGoodDribblerShakesPressureOffByTheDraw)
{
    struct Case
    {
        int32_t area;
        float regate;
        int32_t from; // the pressure holds for draws from here on (10: never drawn, always true)
    };
    const Case cases[] = {{2, 0.74f, 0}, {2, 0.75f, 2}, {3, 0.75f, 4}, {1, 0.75f, 0}, {3, 0.74f, 0}};
    for (const Case& c : cases)
    {
        Put(m_pSubject, CQvEVector3(0.0f, 0.0f, ZOfArea(c.area) - 1.0f));
        ASSERT_EQ(m_pSubject->IsInsideAreaOfSide(), c.area);
        Put(P(1, 5), m_pSubject->GetPosition() + CQvEVector3(1.0f, 0.0f, -1.0f));
        m_pSubject->m_fRegate = c.regate;
        bool seenTrue = false, seenFalse = false;
        for (uint32_t seed = 1; seed < 60; ++seed)
        {
            Seed(seed);
            const bool drawn = c.regate >= 0.75f && c.area != 1;
            const int32_t draw = RandomInt(0, 9);
            Seed(seed);
            const bool result = InDanger();
            EXPECT_EQ(result, !drawn || draw >= c.from) << c.area << " " << c.regate << " " << draw;
            // The generator moves only for the draw.
            Seed(seed);
            if (drawn)
                RandomNext();
            const uint32_t expected = RandomNext();
            Seed(seed);
            (void)InDanger();
            EXPECT_EQ(RandomNext(), expected);
            (result ? seenTrue : seenFalse) = true;
        }
        EXPECT_TRUE(seenTrue);
        EXPECT_EQ(seenFalse, c.regate >= 0.75f && c.area != 1);
    }

    // Nobody near: false, and no draw.
    Put(P(1, 5), CQvEVector3(300.0f, 0.0f, 0.0f));
    Seed(7);
    EXPECT_FALSE(InDanger());
    const uint32_t after = RandomNext();
    Seed(7);
    EXPECT_EQ(RandomNext(), after);
}

TEST_F(QvPressureConditionsTest, TheHolderConditionsAskThePressureOfWhoeverHoldsTheBall)
{
    std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> any(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(
        "CQvPoseedorPresionadoCondition", P(0, 8), "PoseedorPresionado", std::vector<myBT::SDescriptionArg>{}));
    std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> mine(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(
        "CQvPoseedorMiEquipoPresionadoCondition", P(0, 8), "PoseedorMiEquipoPresionado",
        std::vector<myBT::SDescriptionArg>{}));
    ASSERT_TRUE(any && mine);
    auto ask = [](myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf) {
        return static_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf)->Evaluate(0.0f);
    };
    // A loose ball: nobody is pressed.
    EXPECT_FALSE(ask(any.get()));
    EXPECT_FALSE(ask(mine.get()));

    // A pressed rival on the ball: only the first answers yes.
    Put(P(1, 7), CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 5), CQvEVector3(0.5f, 0.0f, 0.5f));
    m_pBall->SetOwner(P(1, 7));
    EXPECT_TRUE(ask(any.get()));
    EXPECT_FALSE(ask(mine.get()));

    // A pressed teammate (the subject himself counts too).
    m_pBall->SetOwner(nullptr);
    Put(P(0, 5), CQvEVector3(300.0f, 0.0f, 0.0f));
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, ZOfArea(1) - 1.0f));
    Put(P(1, 7), m_pSubject->GetPosition() + CQvEVector3(1.0f, 0.0f, 0.0f));
    m_pBall->SetOwner(m_pSubject);
    EXPECT_TRUE(ask(any.get()));
    EXPECT_TRUE(ask(mine.get()));
    // The player's own code asks the same test.
    EXPECT_TRUE(IsInDanger(*m_pSubject));
    m_pBall->SetOwner(nullptr);
}

TEST_F(QvPressureConditionsTest, PlayerListsCopyAndRemoveInOrder)
{
    SPlayerList list;
    for (int i = 0; i < 5; ++i)
        list.Add(P(0, i));
    TQvEDArray<CQvSoccerPlayer*> copy;
    list.CopyTo(copy);
    ASSERT_EQ(copy.count, 5u);
    EXPECT_EQ(copy[4], P(0, 4));
    TQvEDArray<CQvSoccerPlayer*> drop;
    drop.Append(P(0, 3));
    drop.Append(P(0, 1));
    drop.Append(P(1, 1));
    list.RemoveArray(drop);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 2, 4}));
    list.RemoveArray(TQvEDArray<CQvSoccerPlayer*>());
    EXPECT_EQ(list.Size(), 3);

    float values[] = {1.0f, 3.0f, 2.0f};
    std::qsort(values, 3, sizeof(float), &CompareFloatsDescending);
    EXPECT_EQ(values[0], 3.0f);
    EXPECT_EQ(values[2], 1.0f);
    const float a = 2.0f, b = 2.0f;
    EXPECT_EQ(CompareFloatsDescending(&a, &b), 0);
}
