// The two interception solvers: meeting a moving target at a constant speed,
// and cutting off a runner's straight path with a margin.
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/QvEGeometryHelpers.h"
#include "scene/trees/QvEInterception.h"

TEST(QvEInterceptionTest, PursuitMeetingTable)
{
    struct Case
    {
        const char* what;
        CQvEVector3 target, velocity, pursuer;
        float speed;
        bool meets;
        float time;
    };
    const Case cases[] = {
        {"standing target", {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, 5, true, 2.0f},
        {"target running away, slower", {0, 0, 10}, {0, 0, 3}, {0, 0, 0}, 5, true, 5.0f},
        {"target coming closer", {0, 0, 10}, {0, 0, -5}, {0, 0, 0}, 5, true, 1.0f},
        // 3-4-5: the target crosses at 4 m/s, 12 m ahead; the pursuer at 5 m/s meets it after 4 s.
        {"crossing target", {0, 0, 12}, {4, 0, 0}, {0, 0, 0}, 5, true, 4.0f},
        {"target running away, faster", {0, 0, 10}, {0, 0, 6}, {0, 0, 0}, 5, false, 0},
        {"equal speeds, target running away", {0, 0, 10}, {0, 0, 5}, {0, 0, 0}, 5, false, 0},
        {"equal speeds, target coming", {0, 0, 10}, {0, 0, -5}, {0, 0, 0}, 5, true, 1.0f},
        {"zero speed", {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, 0, false, 0},
        {"negative speed", {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, -1, false, 0},
        {"already there", {1, 0, 1}, {0, 0, 3}, {1, 0, 1}, 5, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEVector3 run(7, 7, 7);
        float time = -1.0f;
        ASSERT_EQ(SolvePursuitMeeting(c.target, c.velocity, c.pursuer, c.speed, run, time), c.meets);
        if (!c.meets)
            continue;
        EXPECT_NEAR(time, c.time, 1e-4f);
        if (c.time > 0.0f)
        {
            EXPECT_NEAR(run.Length(), c.speed, 1e-4f);
            // Both are at the same point then.
            const CQvEVector3 meetTarget = c.target + c.velocity * time, meetPursuer = c.pursuer + run * time;
            EXPECT_NEAR((meetTarget - meetPursuer).Length(), 0.0f, 1e-3f);
        }
    }
}

TEST(QvEInterceptionTest, InterceptionPointTable)
{
    // The runner goes from a (0, 0, 0) to b (0, 0, 40) at 5 m/s; the interceptor starts 10 m to the side.
    const CQvEVector3 a(0, 0, 0), b(0, 0, 40);
    struct Case
    {
        const char* what;
        CQvEVector3 interceptor;
        float margin, limit, interceptorSpeed, runnerSpeed;
        bool found;
    };
    const Case cases[] = {
        {"a fast interceptor", {10, 0, 10}, 1.0f, 5.0f, 10.0f, 5.0f, true},
        {"a slow interceptor", {10, 0, 10}, 1.0f, 5.0f, 2.0f, 5.0f, false},
        {"no runner speed", {10, 0, 10}, 1.0f, 5.0f, 10.0f, 0.0f, false},
        {"no interceptor speed", {10, 0, 10}, 1.0f, 5.0f, 0.0f, 5.0f, false},
        {"limit below the margin", {10, 0, 10}, 2.0f, 1.0f, 10.0f, 5.0f, false},
        {"standing on the path", {0, 0, 20}, 0.5f, 0.5f, 5.0f, 5.0f, true},
        {"standing on the path, a wide limit", {0, 0, 20}, 0.5f, 3.0f, 5.0f, 5.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEVector3 point(7, 7, 7);
        float time = 123.0f;
        ASSERT_EQ(FindInterceptionPoint(a, b, c.interceptor, c.margin, c.limit, c.interceptorSpeed, c.runnerSpeed,
                                        point, time),
                  c.found);
        if (!c.found)
        {
            EXPECT_EQ(point, CQvEVector3(0, 0, 0)) << "the point is cleared";
            EXPECT_EQ(time, 123.0f) << "the time is untouched";
            continue;
        }
        // On the path; the interceptor is there at least the margin sooner.
        EXPECT_EQ(point.x, 0.0f);
        EXPECT_GE(point.z, 0.0f);
        EXPECT_LE(point.z, 40.0f);
        const float runner = ApproxSqrt((point - a).LengthSq()) / c.runnerSpeed;
        const float interceptor = ApproxSqrt((point - c.interceptor).LengthSq()) / c.interceptorSpeed;
        EXPECT_GE(runner - interceptor, c.margin);
        // Within 5 % of the path of the nearest such point.
        const CQvEVector3 earlier = point - CQvEVector3(0, 0, 2.0f);
        if (earlier.z > 0.0f)
        {
            const float lead = ApproxSqrt((earlier - a).LengthSq()) / c.runnerSpeed -
                               ApproxSqrt((earlier - c.interceptor).LengthSq()) / c.interceptorSpeed;
            EXPECT_LT(lead, c.margin);
        }
        // The interceptor's time to where the lead no longer exceeds the limit.
        EXPECT_GT(time, 0.0f);
        EXPECT_TRUE(std::isfinite(time));
    }
}

TEST(QvEInterceptionTest, AZeroLengthPathHasAnAnswerOnlyWhenTheMarginAllowsIt)
{
    CQvEVector3 point;
    float time = 0.0f;
    const CQvEVector3 a(3, 0, 3);
    EXPECT_FALSE(FindInterceptionPoint(a, a, {3, 0, 8}, 0.5f, 1.0f, 5.0f, 5.0f, point, time));
    EXPECT_TRUE(FindInterceptionPoint(a, a, {3, 0, 8}, -2.0f, 1.0f, 5.0f, 5.0f, point, time));
    EXPECT_EQ(point, a);
    EXPECT_TRUE(std::isfinite(time));
}
