#include <gtest/gtest.h>

#include <cfloat>

#include "match/QueriesFixture.h"

namespace {

class QvSoccerTeamEstimatesTest : public QueriesFixture
{
};

// The interception point goes to the caller and its value to the player's
// record; the record is keyed by agent, so its order does not depend on
// where the players were allocated.
TEST_F(QvSoccerTeamEstimatesTest, InterceptPointIsRecordedByAgent)
{
    for (bool backwards : {false, true})
    {
        FreePitch();
        BuildPitch(backwards);
        CQvSoccerTeam* team = Team(0);
        CQvEVector3 point(9.0f, 9.0f, 9.0f);
        m_tClock.m_fTime = 50.0f;
        EXPECT_TRUE(team->EstimateInterceptPoint(P(0, 5), CQvEVector3(0.0f, 0.0f, 0.0f),
                                                 CQvEVector3(0.0f, 0.0f, -30.0f), CQvEVector3(3.0f, 0.0f, -20.0f), 0.1f,
                                                 1.5f, 7.0f, 5.0f, point));
        EXPECT_NEAR(point.x, 0.0f, 1e-4f);
        EXPECT_LT(point.z, 0.0f);
        EXPECT_EQ(team->GetEstimateTime(P(0, 5)), 50.0f);
        EXPECT_LT(team->GetEstimateValue(P(0, 5)), FLT_MAX);
        // No interception: the point is cleared and the largest float recorded.
        m_tClock.m_fTime = 60.0f;
        EXPECT_FALSE(team->EstimateInterceptPoint(P(0, 3), CQvEVector3(0.0f, 0.0f, 0.0f),
                                                  CQvEVector3(0.0f, 0.0f, -30.0f), CQvEVector3(30.0f, 0.0f, 40.0f),
                                                  0.1f, 1.5f, 1.0f, 9.0f, point));
        EXPECT_EQ(team->GetEstimateTime(P(0, 3)), 60.0f);
        EXPECT_EQ(team->GetEstimateValue(P(0, 3)), FLT_MAX);
        std::vector<int32_t> keys;
        for (const auto& entry : team->m_mapPlayerEstimates)
            keys.push_back(entry.first);
        EXPECT_EQ(keys, (std::vector<int32_t>{3, 5}));
    }
}

// The point with the largest sum of squared distances (the first on a tie),
// zero without points; demarcations listed twice give their players twice.
TEST_F(QvSoccerTeamEstimatesTest, PointAndListQueries)
{
    CQvSoccerTeam* team = Team(0);
    SPlayerList group;
    Put(P(0, 1), CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 2), CQvEVector3(10.0f, 0.0f, 0.0f));
    group.Add(P(0, 1));
    group.Add(P(0, 2));
    const std::vector<CQvEVector3> points = {CQvEVector3(5.0f, 0.0f, 1.0f), CQvEVector3(5.0f, 0.0f, -3.0f),
                                             CQvEVector3(5.0f, 0.0f, 3.0f)};
    CQvEVector3 out;
    EXPECT_EQ(team->GetPointFarthestFromPlayers(out, group, points), CQvEVector3(5.0f, 0.0f, -3.0f));
    EXPECT_EQ(team->GetPointFarthestFromPlayers(out, SPlayerList(), points), points[0]);
    EXPECT_EQ(team->GetPointFarthestFromPlayers(out, group, {}), CQvEVector3(0.0f, 0.0f, 0.0f));

    TQvEDArray<E_DEMARCACION> wanted;
    wanted.Append(static_cast<E_DEMARCACION>(0x100));
    wanted.Append(static_cast<E_DEMARCACION>(0x20));
    wanted.Append(static_cast<E_DEMARCACION>(0x100));
    SPlayerList found;
    team->GetPlayersOfDemarcations(found, wanted);
    EXPECT_EQ(Ids(found), (std::vector<int32_t>{10, 3, 10}));
    SPlayerList some;
    some.Add(P(0, 3));
    team->GetPlayersOfDemarcations(found, some, wanted);
    EXPECT_EQ(Ids(found), (std::vector<int32_t>{3}));

    const int32_t before = team->CountRecentEvents();
    team->AddRecentTime(m_tClock.m_fTime);
    EXPECT_EQ(team->CountRecentEvents(), before + 1);
}

// A marking group takes eight markers at most, each once.
TEST_F(QvSoccerTeamEstimatesTest, JoiningAMarkingGroup)
{
    CQvSoccerTeam* team = Team(0);
    CQvSoccerPlayer* rival = P(1, 10);
    SMarkingGroup group;
    group.m_pMarked = rival;
    group.m_pTeam = team;
    team->m_vecMarkingGroups.push_back(group);
    for (int i = 1; i < 11; ++i)
    {
        P(0, i)->m_pMarkedRival = rival;
        team->JoinMarkingGroup(P(0, i));
    }
    team->JoinMarkingGroup(P(0, 1));
    team->JoinMarkingGroup(nullptr);
    const std::vector<CQvSoccerPlayer*>& markers = team->m_vecMarkingGroups.back().m_lstMarkers;
    ASSERT_EQ(markers.size(), 8u);
    EXPECT_EQ(markers[0], P(0, 1));
    EXPECT_EQ(markers[7], P(0, 8));
}

} // namespace
