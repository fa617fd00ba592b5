#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "bt/LeafRegistry.h"
#include "match/states/QvMatchClock.h"

TEST(QvIsRandomTimeConditionTest, TheWindowIsStretchedByTheFactorAndKeptInsideThePeriod)
{
    struct Case
    {
        float a, b, c, d;
        float start, end;
    };
    const Case cases[] = {
        {0.0f, 1.33f, 5.0f, 1.0f, 0.0f, 1.33f},
        {2.0f, 8.0f, 10.0f, 1.5f, 1.0f, 10.0f},
        {2.0f, 4.0f, 10.0f, 2.0f, 2.0f, 6.0f},
        {0.0f, 5.0f, 20.0f, 0.5f, 0.0f, 2.5f},
    };
    for (const Case& c : cases)
    {
        CQvIsRandomTimeCondition condition(nullptr, "IsRandomTime", c.a, c.b, c.c, c.d);
        EXPECT_FLOAT_EQ(condition.m_fWindowStart, c.start) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_FLOAT_EQ(condition.m_fWindowEnd, c.end);
        EXPECT_FLOAT_EQ(condition.m_fPeriod, c.c);
    }
}

// Asked without making a condition, a window answers as the condition made
// with its bounds, at its edges too and without a clock.
TEST(QvIsRandomTimeConditionTest, AWindowAskedWithoutAConditionAnswersAsTheCondition)
{
    CQvMatchClock clock;
    CQvMatchClock* saved = g_pMatchClock;
    g_pMatchClock = &clock;
    struct Case
    {
        float a, b, c, d;
    };
    const Case cases[] = {{0.0f, 1.33f, 5.0f, 1.0f}, {2.0f, 8.0f, 10.0f, 1.5f}, {2.0f, 4.0f, 10.0f, 2.0f},
                          {0.0f, 5.0f, 20.0f, 0.5f}, {0.0f, 0.0f, 1.05f, 1.0f}, {1.0f, 6.0f, 0.0f, 1.0f}};
    for (const Case& c : cases)
    {
        CQvIsRandomTimeCondition condition(nullptr, "", c.a, c.b, c.c, c.d);
        for (const float base : {0.0f, 3.0f * c.c, 41.0f})
            for (const float at : {c.a, condition.m_fWindowStart, condition.m_fWindowEnd, c.b, c.c})
                for (const float time : {std::nextafter(base + at, -1.0f), base + at, std::nextafter(base + at, 1e9f)})
                {
                    clock.m_fTime = time;
                    EXPECT_EQ(CQvIsRandomTimeCondition::IsNow(c.a, c.b, c.c, c.d), condition.Evaluate(0.0f))
                        << c.a << " " << c.b << " " << c.c << " " << c.d << " at " << time;
                }
        g_pMatchClock = nullptr;
        EXPECT_FALSE(CQvIsRandomTimeCondition::IsNow(c.a, c.b, c.c, c.d));
        g_pMatchClock = &clock;
    }
    g_pMatchClock = saved;
}

TEST(QvIsRandomTimeConditionTest, ItHoldsInTheWindowOfEveryPeriodOfMatchTime)
{
    CQvMatchClock clock;
    CQvMatchClock* saved = g_pMatchClock;
    g_pMatchClock = &clock;
    // The trees' own: the first 1.33 s of every 5 s; made by name as they make it.
    std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(
        "CQvIsRandomTimeCondition", nullptr, "IsRandomTime",
        std::vector<myBT::SDescriptionArg>{{false, "0"}, {false, "1.33"}, {false, "5"}, {false, "1"}}));
    auto* condition = dynamic_cast<CQvIsRandomTimeCondition*>(leaf.get());
    ASSERT_NE(condition, nullptr);
    const std::pair<float, bool> times[] = {{0.0f, true}, {1.0f, true}, {1.33f, true}, {1.5f, false}, {4.9f, false},
                                            {5.0f, true}, {6.0f, true}, {6.5f, false}, {10.2f, true}, {63.4f, false}};
    for (const auto& [time, holds] : times)
    {
        clock.m_fTime = time;
        EXPECT_EQ(condition->Evaluate(1.0f / 60.0f), holds) << time;
    }
    g_pMatchClock = nullptr;
    EXPECT_FALSE(condition->Evaluate(0.0f));
    g_pMatchClock = saved;
    EXPECT_TRUE(IsInRange(1.0f, 1.0f, 2.0f));
    EXPECT_FALSE(IsInRange(2.5f, 1.0f, 2.0f));
}
