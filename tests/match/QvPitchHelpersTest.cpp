// Zones, the pitch's field test with a margin, and the fixed player lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/QvECrc32.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvPitchHelpers.h"
#include "match/pitch/QvZona.h"
#include "match/player/QvSoccerPlayer.h"

namespace {

SZona Box(float minX, float minZ, float maxX, float maxZ)
{
    SZona zone;
    zone.SetCorners({minX, 0, minZ}, {maxX, 0, minZ}, {maxX, 0, maxZ}, {minX, 0, maxZ});
    return zone;
}

// A zone with the frame of relative points: origin (0, 0, 0), u along x to 12, v along z to 6.
SZona Framed()
{
    SZona zone = Box(0, 0, 12, 6);
    zone.m_vOrigin = CQvEVector3(0, 0, 0);
    zone.m_vLongEnd = CQvEVector3(12, 0, 0);
    zone.m_vShortEnd = CQvEVector3(0, 0, 6);
    return zone;
}

} // namespace

TEST(QvPitchHelpersTest, ZoneContainmentAndClamp)
{
    const SZona zone = Box(-10, -20, 10, 20);
    // Height counts for Contains only.
    EXPECT_TRUE(zone.Contains({10, 0, -20}));
    EXPECT_FALSE(zone.Contains({0, 0.5f, 0}));
    EXPECT_TRUE(zone.ContainsXZ({0, 0.5f, 0}));
    EXPECT_FALSE(zone.ContainsXZ({10.01f, 0, 0}));

    struct Case
    {
        CQvEVector3 in;
        CQvEVector3 out;
    };
    const Case cases[] = {
        // Beyond max x and below min z by 0.5: both 1 m inside.
        {{10.5f, 3, -20.5f}, {9, 3, -19}},
        {{-10.5f, 0, 20.5f}, {-9, 0, 19}},
        {{11, 0, 21}, {9, 0, 19}},
        {{-11, 0, -21}, {-9, 0, -19}},
        // Inside, even 0.2 m from the edge: unchanged.
        {{9.8f, 1, 19.8f}, {9.8f, 1, 19.8f}},
        {{10, 0, -20}, {10, 0, -20}},
    };
    for (const Case& c : cases)
    {
        const CQvEVector3 out = zone.ClampXZ(c.in, 1.0f);
        EXPECT_EQ(out, c.out) << c.in.x << "," << c.in.z;
    }
}

TEST(QvPitchHelpersTest, SampleGridCountsOrderAndEdges)
{
    const SZona zone = Framed();
    // Interior points at u = 1/4, 1/2, 3/4 and v = 1/3, 2/3, u first.
    const TQvEDArray<CQvEVector3> interior = zone.SampleGrid(3, 2, false);
    ASSERT_EQ(interior.count, 6u);
    const float us[3] = {0.25f, 0.5f, 0.75f}, vs[2] = {1.0f / 3.0f, 2.0f / 3.0f};
    for (uint32_t k = 0; k < 6; ++k)
    {
        EXPECT_NEAR(interior[k].x, 12.0f * us[k / 2], 1e-5f) << k;
        EXPECT_NEAR(interior[k].z, 6.0f * vs[k % 2], 1e-5f) << k;
    }
    // With edges: u, v in {0, 0.5, 1}.
    const TQvEDArray<CQvEVector3> edges = zone.SampleGrid(3, 3, true);
    ASSERT_EQ(edges.count, 9u);
    EXPECT_EQ(edges[0], CQvEVector3(0, 0, 0));
    EXPECT_EQ(edges[4], CQvEVector3(6, 0, 3));
    EXPECT_EQ(edges[8], CQvEVector3(12, 0, 6));
    EXPECT_EQ(edges[2], CQvEVector3(0, 0, 6));
    // A single column or row, a negative count, or a zone without a frame: nothing.
    EXPECT_EQ(zone.SampleGrid(1, 3, false).count, 0u);
    EXPECT_EQ(zone.SampleGrid(3, 1, true).count, 0u);
    EXPECT_EQ(zone.SampleGrid(-4, 3, true).count, 0u);
    EXPECT_EQ(Box(0, 0, 1, 1).SampleGrid(3, 3, true).count, 0u);
}

TEST(QvPitchHelpersTest, RelativePointsAndTheFieldWithAMargin)
{
    const auto camp = std::make_unique<CQvCamp>();
    const SZona& pitch = camp->GetZone(CQvCamp::kWholePitchZone);
    CQvEVector3 out(7, 7, 7);
    EXPECT_FALSE(camp->GetRelativePoint(pitch, 1.0000001f, 0.5f, out));
    EXPECT_EQ(out, CQvEVector3(7, 7, 7)) << "the output is not written";
    EXPECT_TRUE(camp->GetRelativePoint(pitch, 1.0f, 0.5f, out)) << "the boundary counts as inside";

    struct Case
    {
        float x, z, margin;
        bool inside;
    };
    const Case cases[] = {{29.6f, 0, -0.5f, false}, {29.5f, 0, -0.5f, true}, {0, -52.0f, -0.5f, false},
                          {30.4f, 0, 0.5f, true},   {30.6f, 0, 0.5f, false}, {0, 52.45f, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(camp->IsInsideFieldWithMargin({c.x, 3, c.z}, c.margin), c.inside) << c.x << "," << c.z;
}

TEST(QvPitchHelpersTest, PlayerListEditing)
{
    CQvSoccerPlayer a, b, c, d;
    auto make = [&]() {
        SPlayerList list;
        list.Add(&a);
        list.Add(&b);
        list.Add(&c);
        return list;
    };
    SPlayerList list = make();
    list.RemoveAt(0, true);
    ASSERT_EQ(list.m_iCount, 2);
    EXPECT_EQ(list.m_arrPlayers[0], &c);
    EXPECT_EQ(list.m_arrPlayers[1], &b);

    list = make();
    list.RemoveAt(0, false);
    ASSERT_EQ(list.m_iCount, 2);
    EXPECT_EQ(list.m_arrPlayers[0], &b);
    EXPECT_EQ(list.m_arrPlayers[1], &c);
    list.RemoveAt(5, false);
    list.RemoveAt(-1, true);
    EXPECT_EQ(list.m_iCount, 2) << "an index outside the list changes nothing";

    list = make();
    list.Reverse();
    EXPECT_EQ(list.m_arrPlayers[0], &c);
    EXPECT_EQ(list.m_arrPlayers[2], &a);
    EXPECT_TRUE(list.Contains(&b));
    EXPECT_FALSE(list.Contains(&d));
    EXPECT_FALSE(list.Remove(&d, true));
    EXPECT_TRUE(list.Remove(&c, true));
    EXPECT_EQ(list.m_arrPlayers[0], &b);
    EXPECT_EQ(list.m_arrPlayers[1], &a);
    EXPECT_FALSE(list.Contains(&c)) << "a removed player is gone from the counted entries";

    SPlayerList single;
    single.Add(&d);
    single.Reverse();
    EXPECT_EQ(single.m_arrPlayers[0], &d);
}

TEST(QvPitchHelpersTest, PickRandomOnAnEmptyListIsNone)
{
    CQvSoccerPlayer a, b;
    SPlayerList empty;
    // A stale first slot is not an entry.
    empty.m_arrPlayers[0] = &a;
    g_RandomState = 99;
    EXPECT_EQ(empty.PickRandom(), nullptr);

    SPlayerList two;
    two.Add(&a);
    two.Add(&b);
    g_RandomState = 99;
    const uint32_t draw = RandomNext();
    g_RandomState = 99;
    EXPECT_EQ(two.PickRandom(), two.m_arrPlayers[draw % 2]);
}

TEST(QvPitchHelpersTest, SortKeyOrderAndTheDirectionOrder)
{
    CQvSoccerPlayer a, b, c;
    a.m_fSortKey = 3.0f;
    b.m_fSortKey = -1.0f;
    c.m_fSortKey = 2.0f;
    CQvSoccerPlayer* players[3] = {&a, &b, &c};
    std::qsort(players, 3, sizeof(players[0]), ComparePlayersBySortKey);
    EXPECT_EQ(players[0], &b);
    EXPECT_EQ(players[1], &c);
    EXPECT_EQ(players[2], &a);
    EXPECT_EQ(ComparePlayersBySortKey(&players[0], &players[0]), 0);

    const TQvEDArray<uint32_t> order = MakeIndexOrderA();
    const uint32_t expected[8] = {2, 6, 4, 0, 3, 1, 5, 7};
    ASSERT_EQ(order.count, 8u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(order[i], expected[i]);
}
