#include <gtest/gtest.h>

#include <cmath>

#include "match/QueriesFixture.h"
#include "match/team/QvSetPieceSupport.h"

namespace {

// Team 0 defends the positive-z goal; its penalty-area centre quad spans
// x -10.2..10.2, z 31.5..49.8.
class QvSoccerTeamRestartSpotsTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        for (int i = 0; i < 11; ++i)
        {
            Put(P(0, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, 0.0f));
            Put(P(1, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, -20.0f));
        }
    }
};

// Nobody in the box: not covered. A defender goal-side on the attacker's
// run to goal covers; the goalkeepers and the asking player never count
// among the others.
TEST_F(QvSoccerTeamRestartSpotsTest, AreaCentreCover)
{
    CQvSoccerTeam* team = Team(0);
    CQvSoccerPlayer* attacker = P(1, 10);
    Put(attacker, CQvEVector3(0.0f, 0.0f, 20.0f));
    PlaceBall(attacker->GetPosition());
    Team(1)->m_pNearestToBall = attacker;
    bool byPlayer = true, byOthers = true;
    EXPECT_FALSE(team->IsAreaCentreCovered(nullptr, byPlayer, byOthers));

    CQvSoccerPlayer* defender = P(0, 3);
    Put(defender, CQvEVector3(0.0f, 0.0f, 35.0f));
    // 7.5 m handicap over 5 m/s against 15 m at 5 m/s.
    EXPECT_TRUE(team->IsAreaCentreCovered(nullptr, byPlayer, byOthers));
    EXPECT_TRUE(team->IsAreaCentreCovered(defender, byPlayer, byOthers));
    EXPECT_TRUE(byPlayer);
    EXPECT_FALSE(byOthers);

    // The goalkeeper alone in the box does not count.
    Put(defender, CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 0), CQvEVector3(0.0f, 0.0f, 35.0f));
    EXPECT_FALSE(team->IsAreaCentreCovered(nullptr, byPlayer, byOthers));

    // The attacker close in, the defender behind the ball: not covered.
    Put(P(0, 0), CQvEVector3(0.0f, 0.0f, 51.0f));
    Put(defender, CQvEVector3(0.0f, 0.0f, 35.0f));
    Put(attacker, CQvEVector3(0.0f, 0.0f, 40.0f));
    PlaceBall(attacker->GetPosition());
    EXPECT_FALSE(team->IsAreaCentreCovered(nullptr, byPlayer, byOthers));
    EXPECT_FALSE(team->CoversArea(SPlayerList()));
}

// A pass whose line runs into the goal mouth moves sideways at the same
// depth to one unit beyond the nearer post; any other pass stays.
TEST_F(QvSoccerTeamRestartSpotsTest, PassClippedAtTheGoalMouth)
{
    const CQvEVector3 from(0.0f, 0.0f, -30.0f);
    CQvEVector3 target(1.0f, 0.0f, -50.0f);
    Team(0)->ClipPassAtEndLine(from, target);
    // The line meets the goal line about 1.12 from the centre; the target
    // moves by the gap to the post plus one.
    const CQvGoal* goal = m_pCamp->GetGoal(1);
    const float postX = std::fabs(qvsetpiece::FirstPost(goal).x);
    const float lineZ = qvsetpiece::FirstPost(goal).z;
    const float crossing = (lineZ - from.z) / (-50.0f - from.z);
    EXPECT_NEAR(crossing, 1.1225f, 0.01f);
    EXPECT_NEAR(target.z, -50.0f, 1e-3f);
    EXPECT_NEAR(target.x, 1.0f + (postX - crossing) + 1.0f, 1e-3f);
    EXPECT_EQ(target.y, 0.0f);

    CQvEVector3 mirrored(-1.0f, 0.0f, -50.0f);
    Team(0)->ClipPassAtEndLine(from, mirrored);
    EXPECT_NEAR(mirrored.x, -(1.0f + (postX - crossing) + 1.0f), 1e-3f);

    CQvEVector3 wide(20.0f, 0.0f, -50.0f);
    Team(0)->ClipPassAtEndLine(from, wide);
    EXPECT_EQ(wide, CQvEVector3(20.0f, 0.0f, -50.0f));
    CQvEVector3 back(0.0f, 0.0f, -10.0f);
    Team(0)->ClipPassAtEndLine(from, back);
    EXPECT_EQ(back, CQvEVector3(0.0f, 0.0f, -10.0f)) << "a pass away from the goal";
}

} // namespace
