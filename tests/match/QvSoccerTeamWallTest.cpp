// The free-kick wall: its spots 9 m from the ball towards a post, 0.7 m
// apart, every player facing the ball, standing until a third of a second
// before the kick and then jumping.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/MatchFakes.h"
#include "match/team/QvSetPieceSupport.h"

namespace {
uint32_t Crc(const char* name) { return Crc32String(CQvEString(name)); }

CQvEQuaternion Yaw(float yaw)
{
    CQvEQuaternion q;
    q.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), yaw);
    return q;
}

void ExpectWallAnimation(const CQvSoccerPlayer* p, float stance)
{
    const TQvEDArray<CQvEAnimCommand>& queue = p->m_tAnimQueue.m_arrCommands;
    ASSERT_EQ(queue.count, 3u);
    EXPECT_EQ(queue[0].m_uAnim, Crc("BARRERA"));
    EXPECT_NEAR(queue[0].m_fTimeB, stance, 1e-4f);
    EXPECT_FLOAT_EQ(queue[0].m_fTimeA, 0.2f);
    EXPECT_EQ(queue[1].m_uAnim, Crc("BARRERA_SALTO"));
    EXPECT_EQ(queue[1].m_fTimeB, FLT_MAX);
    EXPECT_EQ(queue[2].m_uKind, static_cast<uint32_t>(QVANIMCMD_STEP));
}
} // namespace

using QvSoccerTeamWallTest = SetPieceFixture;

TEST_F(QvSoccerTeamWallTest, TheWallLinesUpNineMetresOutFacingTheBallAndJumpsBeforeTheKick)
{
    CQvSoccerTeam* team = Team(0);
    const CQvEVector3 ball(10.0f, 0.0f, -30.0f);
    SPlayerList wall;
    for (int i = 5; i < 9; ++i)
        wall.Add(Player(0, i));
    for (int choice : {1, 2})
    {
        const CQvEVector3 post =
            choice == 2 ? qvsetpiece::SecondPost(team->m_pOwnGoal) : qvsetpiece::FirstPost(team->m_pOwnGoal);
        team->FormWall(choice, wall, ball, QvMatchTime() + 2.0f);
        const CQvEVector3 centre = Player(0, 5)->m_tSetPiecePosition;
        EXPECT_NEAR((centre - ball).Length(), 9.0f, 1e-4f);
        // On the line from the ball to the post.
        const CQvEVector3 toPost = qvsetpiece::Unit(post - ball), toCentre = qvsetpiece::Unit(centre - ball);
        EXPECT_NEAR((toPost - toCentre).Length(), 0.0f, 1e-4f) << choice;
        for (int i = 0; i < 4; ++i)
        {
            const CQvSoccerPlayer* p = Player(0, 5 + i);
            EXPECT_NEAR((p->m_tSetPiecePosition - centre).Length(), 0.7f * static_cast<float>(i), 1e-4f);
            EXPECT_TRUE(p->m_bSetPiecePlaced);
            EXPECT_NEAR((p->GetPosition() - p->m_tSetPiecePosition).Length(), 0.0f, 1e-5f);
            const CQvEVector3 d = qvsetpiece::Unit(ball - p->m_tSetPiecePosition);
            const CQvEQuaternion facing = Yaw(-std::atan2(d.z, d.x) - 1.5707964f);
            EXPECT_NEAR(p->m_tOrientation.y, facing.y, 1e-5f);
            EXPECT_NEAR(p->m_tOrientation.w, facing.w, 1e-5f);
            ExpectWallAnimation(p, 1.67f);
        }
    }
    // Side 1's second post stands at x = 3.66, the nearer one.
    EXPECT_EQ(team->GetNearPostChoice(ball), 2);
    EXPECT_EQ(team->GetNearPostChoice(CQvEVector3(0.0f, 0.0f, -30.0f)), 2) << "a tie counts the second";
    EXPECT_EQ(team->GetNearPostChoice(CQvEVector3(-1.0f, 0.0f, -30.0f)), 1);
}

TEST_F(QvSoccerTeamWallTest, RetimingTurnsTheWallAndMovesItsJump)
{
    CQvSoccerTeam* team = Team(0);
    SPlayerList wall;
    wall.Add(Player(0, 5));
    wall.Add(Player(0, 6));
    const CQvEVector3 ball = Player(0, 5)->GetPosition();
    const CQvEVector3 before = Player(0, 6)->m_tSetPiecePosition;
    team->RetimeWall(wall, QvMatchTime() + 3.0f, ball);
    // Standing on the ball the player takes the fallback direction.
    EXPECT_NEAR(Player(0, 5)->m_tOrientation.y, Yaw(-1.5707964f).y, 1e-6f);
    ExpectWallAnimation(Player(0, 5), 2.67f);
    ExpectWallAnimation(Player(0, 6), 2.67f);
    EXPECT_FLOAT_EQ(Player(0, 6)->m_tSetPiecePosition.x, before.x) << "nothing else changes";
    team->RetimeWall(SPlayerList(), 1.0f, ball);
}
