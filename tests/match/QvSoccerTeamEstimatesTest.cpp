#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <vector>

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

// Several estimates at once leave the record as one RecordEstimate after another would, whatever the order
// of the players and what the record held before.
TEST_F(QvSoccerTeamEstimatesTest, RecordingSeveralAtOnceIsRecordingThemOneByOne)
{
    CQvSoccerTeam* team = Team(0);
    struct Case
    {
        const char* name;
        std::vector<int> players; // indices into the team; -1 a null player
    } cases[] = {
        {"in the order of their ids", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"backwards", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"mixed, twice and null", {4, 1, -1, 7, 1, 10, 0, 4, -1, 2}},
        {"none", {}},
    };
    const std::map<int32_t, SPlayerEstimate> before = {
        {-5, {1.0f, 2.0f}}, {P(0, 3)->m_iAgentId, {3.0f, 4.0f}}, {40, {5.0f, 6.0f}}};
    for (const Case& c : cases)
    {
        std::vector<const CQvSoccerPlayer*> players;
        std::vector<float> values;
        for (int index : c.players)
        {
            players.push_back(index < 0 ? nullptr : P(0, index));
            values.push_back(static_cast<float>(players.size()) * 1.5f);
        }
        team->m_mapPlayerEstimates = before;
        for (size_t i = 0; i < players.size(); ++i)
            team->RecordEstimate(players[i], 70.0f, values[i]);
        const std::map<int32_t, SPlayerEstimate> want = team->m_mapPlayerEstimates;

        team->m_mapPlayerEstimates = before;
        team->RecordEstimates(players.data(), values.data(), static_cast<int32_t>(players.size()), 70.0f);
        ASSERT_EQ(team->m_mapPlayerEstimates.size(), want.size()) << c.name;
        for (const auto& [id, estimate] : want)
        {
            const auto it = team->m_mapPlayerEstimates.find(id);
            ASSERT_NE(it, team->m_mapPlayerEstimates.end()) << c.name << " id " << id;
            EXPECT_EQ(it->second.m_fTime, estimate.m_fTime) << c.name << " id " << id;
            EXPECT_EQ(it->second.m_fValue, estimate.m_fValue) << c.name << " id " << id;
        }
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
