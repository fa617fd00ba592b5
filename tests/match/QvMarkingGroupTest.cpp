#include <gtest/gtest.h>

#include <cmath>

#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvMarkingGroup.h"

// The slot orders by shape, for side index 1 and for the other side.
TEST(QvMarkingGroupTest, TheSlotOrdersFollowShapeAndSide)
{
    const struct
    {
        int32_t shape;
        int32_t one[8], other[8];
    } cases[] = {
        {1, {6, 2, 0, 4, 7, 5, 1, 3}, {2, 6, 0, 4, 1, 3, 7, 5}},
        {2, {6, 2, 4, 0, 5, 7, 3, 1}, {2, 6, 4, 0, 3, 1, 5, 7}},
        {3, {6, 0, 2, 7, 5, 1, 3, 4}, {2, 0, 6, 1, 3, 7, 5, 4}},
        {4, {6, 4, 2, 5, 7, 3, 1, 0}, {2, 4, 6, 3, 1, 5, 7, 0}},
        {6, {6, 5, 7, 4, 0, 3, 1, 2}, {2, 3, 1, 4, 0, 5, 7, 6}},
        {5, {6, 7, 5, 0, 4, 1, 3, 2}, {2, 1, 3, 0, 4, 7, 5, 6}},
        {99, {6, 7, 5, 0, 4, 1, 3, 2}, {2, 1, 3, 0, 4, 7, 5, 6}},
    };
    for (const auto& c : cases)
        for (int32_t k = 0; k < 8; ++k)
        {
            EXPECT_EQ(SMarkingGroup::GetSlotDirection(c.shape, 1, k), c.one[k]) << c.shape << " " << k;
            EXPECT_EQ(SMarkingGroup::GetSlotDirection(c.shape, 0, k), c.other[k]) << c.shape << " " << k;
        }
    // A ninth marker starts the order again.
    EXPECT_EQ(SMarkingGroup::GetSlotDirection(1, 1, 8), 6);
}

TEST(QvMarkingGroupTest, TheEightDirectionsTurnFromMinusXTowardsPlusZ)
{
    const float d = std::sqrt(0.5f);
    const CQvEVector3 expected[8] = {{-1, 0, 0}, {-d, 0, d}, {0, 0, 1},  {d, 0, d},
                                     {1, 0, 0},  {d, 0, -d}, {0, 0, -1}, {-d, 0, -d}};
    for (int32_t i = 0; i < 8; ++i)
    {
        const CQvEVector3 v = SMarkingGroup::GetDirection(i);
        EXPECT_NEAR(v.x, expected[i].x, 1e-6f) << i;
        EXPECT_EQ(v.y, 0.0f) << i;
        EXPECT_NEAR(v.z, expected[i].z, 1e-6f) << i;
    }
}

// Without a team the group reads as side 0; without a marked rival it answers zero.
TEST(QvMarkingGroupTest, AGroupWithoutRivalOrMarkersAnswersZero)
{
    CQvSoccerPlayer marker, rival;
    rival.m_tPosition = CQvEVector3(1, 0, 1);
    SMarkingGroup group;
    group.m_iShape = 2;
    CQvEVector3 at(5, 5, 5);
    EXPECT_EQ(group.GetMarkerPosition(at, &marker).x, 0.0f);
    group.m_lstMarkers.push_back(&marker);
    EXPECT_EQ(group.GetMarkerPosition(at, &marker).z, 0.0f);
    group.m_pMarked = &rival;
    group.GetMarkerPosition(at, &marker);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.z, 2.0f);
}
