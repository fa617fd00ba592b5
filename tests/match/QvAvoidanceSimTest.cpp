#include "match/QvAvoidanceSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The match's body parameters: radius 0.41, 11 neighbours within 20 m.
void MatchDefaults(CQvAvoidanceSim& sim, float maxSpeed = 5.0f, uint32_t maxNeighbours = 11, float radius = 0.41f)
{
    sim.SetBodyDefaults(20.0f, maxNeighbours, 1.0f, radius, maxSpeed, CQvEVector2(0.0f, 0.0f));
    sim.SetTimeStep(kStep);
}

float Distance(const CQvEVector2& a, const CQvEVector2& b) { return (a - b).Length(); }

TEST(QvAvoidanceSimTest, NoDefaultsAddsNoBodyAndAnEmptyStepIsHarmless)
{
    CQvAvoidanceSim sim;
    EXPECT_EQ(sim.GetTimeStep(), 1.0f);
    EXPECT_EQ(sim.AddBody(CQvEVector2(1.0f, 2.0f)), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(sim.GetBodyCount(), 0u);
    sim.Step();
    MatchDefaults(sim);
    EXPECT_EQ(sim.AddBody(CQvEVector2(1.0f, 2.0f)), 0u);
    EXPECT_EQ(sim.AddBody(CQvEVector2(3.0f, 4.0f)), 1u);
    EXPECT_EQ(sim.GetBodyPosition(1), CQvEVector2(3.0f, 4.0f));
    EXPECT_EQ(sim.GetBody(1).m_fRadius, 0.41f);
    EXPECT_EQ(sim.GetBody(1).m_uMaxNeighbours, 11u);
}

// One body, or bodies that may not see one another, take their preferred
// velocity held to the maximum speed.
TEST(QvAvoidanceSimTest, FreeBodiesTakeTheirPreferredVelocityWithinTheirMaximumSpeed)
{
    struct Case
    {
        const char* name;
        uint32_t maxNeighbours;
        CQvEVector2 other; // far away, or overlapping while neighbours are off
        CQvEVector2 preferred;
        CQvEVector2 expected;
    };
    const Case cases[] = {
        {"isolated, slow", 11, {100.0f, 0.0f}, {3.0f, -4.0f}, {3.0f, -4.0f}},
        {"isolated, clamped", 11, {100.0f, 0.0f}, {30.0f, 40.0f}, {3.0f, 4.0f}},
        {"neighbours off, overlapping", 0, {0.1f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CQvAvoidanceSim sim;
        MatchDefaults(sim, 5.0f, c.maxNeighbours);
        sim.AddBody(CQvEVector2(0.0f, 0.0f));
        sim.AddBody(c.other);
        sim.SetBodyPreferredVelocity(0, c.preferred);
        sim.Step();
        EXPECT_NEAR(sim.GetBodyVelocity(0).x, c.expected.x, 1e-5f);
        EXPECT_NEAR(sim.GetBodyVelocity(0).y, c.expected.y, 1e-5f);
        EXPECT_NEAR(sim.GetBodyPosition(0).x, c.expected.x * kStep, 1e-6f);
        EXPECT_NEAR(sim.GetBodyPosition(0).y, c.expected.y * kStep, 1e-6f);
        EXPECT_TRUE(sim.GetBody(0).m_arrNeighbours.empty());
    }
}

// At a distance of exactly R the pair already counts as overlapping: the
// line comes from the one-step separation, not from the time horizon.
TEST(QvAvoidanceSimTest, ExactContactDistanceIsAnOverlap)
{
    CQvAvoidanceSim sim;
    MatchDefaults(sim, 5.0f, 11, 0.5f);
    sim.AddBody(CQvEVector2(0.0f, 0.0f));
    sim.AddBody(CQvEVector2(1.0f, 0.0f));
    CQvAvoidanceBody& a = sim.GetBody(0);
    a.m_vVelocity = CQvEVector2(0.0f, 1.0f);
    sim.GetTree().Build();
    a.FindNeighbours();
    a.ComputeNewVelocity();
    ASSERT_EQ(a.m_arrLines.size(), 1u);
    // w = (0, 1) - 60 (1, 0); the horizon's leg would give direction (0, 1).
    const float wLen = std::sqrt(60.0f * 60.0f + 1.0f);
    EXPECT_NEAR(a.m_arrLines[0].m_vDirection.x, 1.0f / wLen, 1e-5f);
    EXPECT_NEAR(a.m_arrLines[0].m_vDirection.y, 60.0f / wLen, 1e-5f);
    EXPECT_GT(a.m_arrLines[0].m_vDirection.x, 0.01f);
}

TEST(QvAvoidanceSimTest, OverlappingPairAtRestIsPushedApartAlongTheirLine)
{
    CQvAvoidanceSim sim;
    MatchDefaults(sim);
    sim.AddBody(CQvEVector2(0.0f, 0.0f));
    sim.AddBody(CQvEVector2(0.3f, 0.4f)); // 0.5 apart
    sim.Step();
    const CQvEVector2 a = sim.GetBodyPosition(0);
    const CQvEVector2 b = sim.GetBodyPosition(1);
    EXPECT_GT(Distance(a, b), 0.5f);
    // Each moved away from the other along the line between them.
    EXPECT_NEAR(a.x * 0.4f - a.y * 0.3f, 0.0f, 1e-5f);
    EXPECT_LT(a.x, 0.0f);
    EXPECT_LT(a.y, 0.0f);
    EXPECT_GT(b.x, 0.3f);
    EXPECT_GT(b.y, 0.4f);
    // Two bodies at one point with equal velocities restrict nothing.
    CQvAvoidanceSim same;
    MatchDefaults(same);
    same.AddBody(CQvEVector2(1.0f, 1.0f));
    same.AddBody(CQvEVector2(1.0f, 1.0f));
    same.SetBodyPreferredVelocity(0, CQvEVector2(1.0f, 0.0f));
    same.Step();
    EXPECT_EQ(same.GetBodyVelocity(0), CQvEVector2(1.0f, 0.0f));
    EXPECT_EQ(same.GetBodyVelocity(1), CQvEVector2(0.0f, 0.0f));
}

// Bodies at rest that do not touch stay where they are, radius 0 included.
TEST(QvAvoidanceSimTest, SeparateBodiesAtRestStay)
{
    for (float radius : {0.41f, 0.0f})
    {
        CQvAvoidanceSim sim;
        MatchDefaults(sim, 5.0f, 11, radius);
        for (int i = 0; i < 22; ++i)
            sim.AddBody(CQvEVector2(static_cast<float>(i % 5) * 0.9f, static_cast<float>(i / 5) * 0.9f));
        sim.Step();
        for (uint32_t i = 0; i < 22; ++i)
            EXPECT_EQ(sim.GetBodyPosition(i),
                      CQvEVector2(static_cast<float>(i % 5) * 0.9f, static_cast<float>(i / 5) * 0.9f));
    }
}

// Two bodies running at each other, slightly off one line, turn the same way
// round, mirror one another exactly, never overlap and get past.
TEST(QvAvoidanceSimTest, HeadOnBodiesMirror)
{
    CQvAvoidanceSim sim;
    MatchDefaults(sim);
    sim.AddBody(CQvEVector2(-5.0f, 0.1f));
    sim.AddBody(CQvEVector2(5.0f, -0.1f));
    bool swerved = false;
    for (int step = 0; step < 300; ++step)
    {
        sim.SetBodyPreferredVelocity(0, CQvEVector2(4.0f, 0.0f));
        sim.SetBodyPreferredVelocity(1, CQvEVector2(-4.0f, 0.0f));
        sim.Step();
        const CQvEVector2 a = sim.GetBodyPosition(0);
        const CQvEVector2 b = sim.GetBodyPosition(1);
        ASSERT_EQ(a, -b) << "step " << step;
        ASSERT_EQ(sim.GetBodyVelocity(0), -sim.GetBodyVelocity(1));
        ASSERT_GE(Distance(a, b), 0.82f * 0.99f) << "step " << step;
        swerved = swerved || std::fabs(a.y) > 0.3f;
    }
    EXPECT_TRUE(swerved);
    EXPECT_GT(sim.GetBodyPosition(0).x, 4.0f); // they got past each other
}

TEST(QvAvoidanceSimTest, TreeLeavesHoldAtMostTenBodies)
{
    struct Case
    {
        uint32_t bodies;
        size_t nodes;
        bool rootIsLeaf;
    };
    for (const Case& c : {Case{10, 19, true}, Case{11, 21, false}, Case{22, 43, false}, Case{1, 1, true}})
    {
        SCOPED_TRACE(c.bodies);
        CQvAvoidanceSim sim;
        MatchDefaults(sim);
        for (uint32_t i = 0; i < c.bodies; ++i)
            sim.AddBody(CQvEVector2(static_cast<float>(i) * 2.0f, static_cast<float>(i % 3)));
        sim.Step();
        const CQvAvoidanceTree& tree = sim.GetTree();
        ASSERT_EQ(tree.m_arrNodes.size(), c.nodes);
        const SAvoidanceTreeNode& root = tree.m_arrNodes[0];
        EXPECT_EQ(root.m_uEnd - root.m_uBegin, c.bodies);
        if (c.rootIsLeaf)
            continue;
        // Split on x (the wider extent) at its middle; the right child sits
        // after the left subtree's 2k - 1 slots.
        const SAvoidanceTreeNode& left = tree.m_arrNodes[root.m_uLeft];
        const SAvoidanceTreeNode& right = tree.m_arrNodes[root.m_uRight];
        EXPECT_EQ(root.m_uLeft, 1u);
        EXPECT_EQ(root.m_uRight, 2 * (left.m_uEnd - left.m_uBegin));
        EXPECT_EQ(left.m_uEnd, right.m_uBegin);
        const float split = 0.5f * (root.m_fMinX + root.m_fMaxX);
        EXPECT_LT(left.m_fMaxX, split);
        EXPECT_GE(right.m_fMinX, split);
    }
    // Bodies all at one point: the first body forms the left part alone.
    CQvAvoidanceSim sim;
    MatchDefaults(sim);
    for (int i = 0; i < 12; ++i)
        sim.AddBody(CQvEVector2(1.0f, 1.0f));
    sim.Step();
    const SAvoidanceTreeNode& root = sim.GetTree().m_arrNodes[0];
    EXPECT_EQ(sim.GetTree().m_arrNodes[root.m_uLeft].m_uEnd, 1u);
    EXPECT_EQ(root.m_uRight, 2u);
}

TEST(QvAvoidanceSimTest, NeighboursAtEqualDistanceKeepTheirInsertionOrder)
{
    CQvAvoidanceSim sim;
    MatchDefaults(sim, 5.0f, 2);
    sim.AddBody(CQvEVector2(0.0f, 0.0f));
    sim.AddBody(CQvEVector2(3.0f, 0.0f));
    sim.AddBody(CQvEVector2(0.0f, 2.0f));
    sim.AddBody(CQvEVector2(-2.0f, 0.0f));
    sim.AddBody(CQvEVector2(0.0f, -2.0f));
    sim.GetTree().Build();
    CQvAvoidanceBody& body = sim.GetBody(0);
    body.FindNeighbours();
    ASSERT_EQ(body.m_arrNeighbours.size(), 2u);
    EXPECT_EQ(body.m_arrNeighbours[0].second, &sim.GetBody(2));
    EXPECT_EQ(body.m_arrNeighbours[1].second, &sim.GetBody(3));
    EXPECT_EQ(body.m_arrNeighbours[1].first, 4.0f);
}

// The tree's k nearest within the range equal a brute-force search.
TEST(QvAvoidanceSimTest, TreeNeighboursMatchABruteForceSearch)
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<float> coord(-60.0f, 60.0f);
    for (int round = 0; round < 60; ++round)
    {
        const uint32_t count = 2 + rng() % 120;
        const uint32_t k = 1 + rng() % 15;
        const float range = 5.0f + static_cast<float>(rng() % 40);
        CQvAvoidanceSim sim;
        sim.SetBodyDefaults(range, k, 1.0f, 0.41f, 5.0f, CQvEVector2(0.0f, 0.0f));
        for (uint32_t i = 0; i < count; ++i)
            sim.AddBody(CQvEVector2(coord(rng), coord(rng)));
        sim.GetTree().Build();
        for (uint32_t i = 0; i < count; ++i)
        {
            CQvAvoidanceBody& body = sim.GetBody(i);
            body.FindNeighbours();
            std::vector<std::pair<float, const CQvAvoidanceBody*>> brute;
            for (uint32_t j = 0; j < count; ++j)
            {
                if (j == i)
                    continue;
                const CQvEVector2 d = body.m_vPosition - sim.GetBody(j).m_vPosition;
                const float distSq = d.x * d.x + d.y * d.y;
                if (distSq < range * range)
                    brute.emplace_back(distSq, &sim.GetBody(j));
            }
            std::stable_sort(brute.begin(), brute.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            if (brute.size() > k)
                brute.resize(k);
            ASSERT_EQ(body.m_arrNeighbours.size(), brute.size()) << "round " << round << " body " << i;
            for (size_t n = 0; n < brute.size(); ++n)
                ASSERT_EQ(body.m_arrNeighbours[n].first, brute[n].first) << "round " << round << " body " << i;
        }
    }
}

// Among few bodies the neighbours are searched without the tree: the list must be the tree's,
// bodies and order, also where many are equally far (a lattice, mirrored places, one point),
// which only the tree's order of visit can settle.
TEST(QvAvoidanceSimTest, DirectNeighboursAreTheTreesBodyForBody)
{
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> coord(-30.0f, 30.0f);
    std::uniform_int_distribution<int> cell(-4, 4);
    int ties = 0;
    for (int round = 0; round < 90; ++round)
    {
        const uint32_t count = 2 + rng() % (CQvAvoidanceBody::kDirectSearchBodies - 1);
        const uint32_t k = 1 + rng() % 12;
        const int layout = round % 3;
        CQvAvoidanceSim sim;
        sim.SetBodyDefaults(layout == 0 ? 20.0f : 6.0f, k, 1.0f, 0.41f, 5.0f, CQvEVector2(0.0f, 0.0f));
        for (uint32_t i = 0; i < count; ++i)
        {
            CQvEVector2 at(coord(rng), coord(rng));
            if (layout == 1)
                at = CQvEVector2(1.5f * static_cast<float>(cell(rng)), 1.5f * static_cast<float>(cell(rng)));
            else if (layout == 2 && i % 2 == 1)
                at = CQvEVector2(sim.GetBody(i - 1).m_vPosition.x, -sim.GetBody(i - 1).m_vPosition.y);
            sim.AddBody(at);
        }
        sim.GetTree().Build();
        for (uint32_t i = 0; i < count; ++i)
        {
            CQvAvoidanceBody& body = sim.GetBody(i);
            body.FindNeighbours();
            const auto direct = body.m_arrNeighbours;
            body.m_arrNeighbours.clear();
            float rangeSq = body.m_fNeighbourDistance * body.m_fNeighbourDistance;
            sim.GetTree().QueryNeighbours(body, rangeSq);
            ASSERT_EQ(direct, body.m_arrNeighbours) << "round " << round << " body " << i;
            for (size_t n = 1; n < direct.size(); ++n)
                ties += direct[n].first == direct[n - 1].first ? 1 : 0;
        }
    }
    // The lattices did put equal distances in the lists.
    EXPECT_GT(ties, 0);
}

// The direct search visits the others as near as they were at its last search: as they move,
// cross and meet at equal distances, every step's list is still the tree's, body for body.
TEST(QvAvoidanceSimTest, DirectNeighboursStayTheTreesAsBodiesMoveStepByStep)
{
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> coord(-25.0f, 25.0f);
    int searched = 0;
    for (int round = 0; round < 6; ++round)
    {
        const uint32_t count = round < 3 ? 22u : 2 + rng() % (CQvAvoidanceBody::kDirectSearchBodies - 1);
        CQvAvoidanceSim sim;
        sim.SetBodyDefaults(12.0f, 1 + rng() % 11, 1.0f, 0.41f, 5.0f, CQvEVector2(0.0f, 0.0f));
        sim.SetTimeStep(1.0f / 60.0f);
        std::vector<CQvEVector2> goals;
        for (uint32_t i = 0; i < count; ++i)
        {
            // Half the rounds on a lattice, where distances repeat.
            const CQvEVector2 at = round % 2
                                       ? CQvEVector2(2.0f * static_cast<float>(i % 5), 2.0f * static_cast<float>(i / 5))
                                       : CQvEVector2(coord(rng), coord(rng));
            sim.AddBody(at);
            goals.emplace_back(-at.x, -at.y);
        }
        for (int step = 0; step < 240; ++step)
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                CQvEVector2 wish = goals[i] - sim.GetBodyPosition(i);
                const float length = wish.Length();
                if (length > 5.0f)
                    wish = wish * (5.0f / length);
                sim.SetBodyPreferredVelocity(i, wish);
            }
            sim.Step();
            if (step % 8 != 0)
                continue;
            sim.GetTree().Build();
            for (uint32_t i = 0; i < count; ++i)
            {
                CQvAvoidanceBody& body = sim.GetBody(i);
                body.FindNeighbours();
                const auto direct = body.m_arrNeighbours;
                body.m_arrNeighbours.clear();
                float rangeSq = body.m_fNeighbourDistance * body.m_fNeighbourDistance;
                sim.GetTree().QueryNeighbours(body, rangeSq);
                ASSERT_EQ(direct, body.m_arrNeighbours) << "round " << round << " step " << step << " body " << i;
                ++searched;
            }
        }
    }
    EXPECT_GT(searched, 0);
}

// Two lines of eleven swap ends of the pitch through one another.
TEST(QvAvoidanceSimTest, TwentyTwoBodiesCrossingThePitchNeverOverlap)
{
    CQvAvoidanceSim sim;
    MatchDefaults(sim);
    std::vector<CQvEVector2> goals;
    for (int i = 0; i < 22; ++i)
    {
        const float side = i < 11 ? 1.0f : -1.0f;
        const float across = static_cast<float>(i % 11) * 5.0f - 25.0f + (i < 11 ? 0.0f : 1.3f);
        sim.AddBody(CQvEVector2(-40.0f * side, across));
        goals.emplace_back(40.0f * side, -across);
    }
    float closest = 100.0f;
    for (int step = 0; step < 60 * 40; ++step)
    {
        for (uint32_t i = 0; i < 22; ++i)
        {
            CQvEVector2 wish = goals[i] - sim.GetBodyPosition(i);
            const float length = wish.Length();
            if (length > 5.0f)
                wish = wish * (5.0f / length);
            sim.SetBodyPreferredVelocity(i, wish);
        }
        sim.Step();
        for (uint32_t i = 0; i < 22; ++i)
            for (uint32_t j = i + 1; j < 22; ++j)
                closest = std::min(closest, Distance(sim.GetBodyPosition(i), sim.GetBodyPosition(j)));
    }
    EXPECT_GE(closest, 0.82f * 0.99f);
    int arrived = 0;
    for (uint32_t i = 0; i < 22; ++i)
        arrived += Distance(sim.GetBodyPosition(i), goals[i]) < 1.0f ? 1 : 0;
    EXPECT_GE(arrived, 20);
}

} // namespace
