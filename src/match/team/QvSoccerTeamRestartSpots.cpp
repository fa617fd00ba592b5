// Whether the centre of the team's own penalty area is covered against the
// rival nearest the ball, and a pass kept out of the goal mouth.
#include <cmath>

#include "core/math/QvEGeometry.h"

#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSetPieceSupport.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {

// The crossing of the 2-D segments p0-p1 and q0-q1; false when they do not meet.
bool SegmentsCross(const CQvEVector2& p0, const CQvEVector2& p1, const CQvEVector2& q0, const CQvEVector2& q1,
                   CQvEVector2& at)
{
    const float rx = p1.x - p0.x, ry = p1.y - p0.y;
    const float sx = q1.x - q0.x, sy = q1.y - q0.y;
    const float denominator = rx * sy - ry * sx;
    if (denominator == 0.0f)
        return false;
    const float qpx = q0.x - p0.x, qpy = q0.y - p0.y;
    const float t = (qpx * sy - qpy * sx) / denominator;
    const float u = (qpx * ry - qpy * rx) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    at = CQvEVector2(p0.x + rx * t, p0.y + ry * t);
    return true;
}

CQvEVector2 Unit2(const CQvEVector2& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length <= 1e-7f ? CQvEVector2(v.x * 1e7f, v.y * 1e7f) : CQvEVector2(v.x / length, v.y / length);
}

// The point the defender heads for to cover against the attacker: where he
// cuts the attacker's run to goal when he already stands goal-side, else
// where he cuts the ball's line to goal.
CQvEVector3 CoverPoint(const CQvSoccerPlayer* defender, const CQvSoccerPlayer* attacker, const CQvEVector3& goal,
                       const CQvEVector3& toGoal)
{
    CQvEVector3 out;
    if (defender->GetDistanceAlongLengthToOwnGoal() < attacker->GetDistanceAlongLengthToOwnGoal())
        SSegment3D(attacker->GetPosition(), goal).ClosestPoint(defender->GetPosition(), out);
    else
        defender->GetBallLineInterceptPoint(out, toGoal);
    out.y = 0.0f;
    return out;
}

} // namespace

bool CQvSoccerTeam::CoversArea(const SPlayerList& defenders) const
{
    const CQvSoccerTeam* rival = GetRivalTeam();
    const CQvSoccerPlayer* attacker = rival ? rival->m_pNearestToBall : nullptr;
    if (!attacker || defenders.Size() == 0)
        return false;
    const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 goal = GetOwnGoalCentre();
    const CQvEVector3 toGoal = goal - ball;
    const float attackerSpeed = attacker->GetMaxSpeed();
    for (int32_t i = 0; i < defenders.Size(); ++i)
    {
        const CQvSoccerPlayer* q = defenders.m_arrPlayers[i];
        if (!q)
            continue;
        const CQvEVector3 x = CoverPoint(q, attacker, goal, toGoal);
        const float mine = ((x - q->GetPosition()).Length() + 7.5f) / q->GetMaxSpeed();
        const float theirs = (x - attacker->GetPosition()).Length() / attackerSpeed;
        if (mine < theirs)
            return true;
    }
    return false;
}

bool CQvSoccerTeam::IsAreaCentreCovered(const CQvSoccerPlayer* player, bool& coveredByPlayer,
                                        bool& coveredByOthers) const
{
    const CQvCamp* camp = Camp();
    if (!camp)
        return false;
    // The penalty-area quad of its own half, by its bounds.
    const SZona& quad = camp->GetZone(GetDefendedSide() == 0 ? 0 : 1);
    const float minX = quad.m_vMin.x, maxX = quad.m_vMax.x, minZ = quad.m_vMin.z, maxZ = quad.m_vMax.z;
    const CQvSoccerTeam* rival = GetRivalTeam();
    const int32_t ownKeeper = m_pGoalkeeper ? m_pGoalkeeper->m_iAgentId : -1;
    const int32_t rivalKeeper = rival && rival->m_pGoalkeeper ? rival->m_pGoalkeeper->m_iAgentId : -1;
    const int32_t excluded = player ? player->m_iAgentId : -1;
    SPlayerList inside;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p || p->m_iAgentId == ownKeeper || p->m_iAgentId == rivalKeeper || p->m_iAgentId == excluded)
            continue;
        const CQvEVector3& at = p->GetPosition();
        if (at.x >= minX && at.x <= maxX && at.z >= minZ && at.z <= maxZ)
            inside.Add(p);
    }
    if (!player)
        return CoversArea(inside);
    SPlayerList alone;
    alone.Add(const_cast<CQvSoccerPlayer*>(player));
    coveredByPlayer = CoversArea(alone);
    coveredByOthers = CoversArea(inside);
    return coveredByPlayer || coveredByOthers;
}

void CQvSoccerTeam::ClipPassAtEndLine(const CQvEVector3& from, CQvEVector3& target) const
{
    const CQvCamp* camp = Camp();
    if (!camp)
        return;
    const CQvGoal* goal = nullptr;
    for (int32_t side = 0; side < 2; ++side)
    {
        const CQvGoal* g = camp->GetGoal(side);
        if (g && (!goal || DistSq(g->GetPosition(), target) < DistSq(goal->GetPosition(), target)))
            goal = g;
    }
    if (!goal)
        return;
    const CQvEVector2 a = Vector3ToPitch2(from);
    const CQvEVector2 t = Vector3ToPitch2(target);
    const CQvEVector2 first = Vector3ToPitch2(qvsetpiece::FirstPost(goal));
    const CQvEVector2 second = Vector3ToPitch2(qvsetpiece::SecondPost(goal));
    const CQvEVector2 along = Unit2(CQvEVector2(t.x - a.x, t.y - a.y));
    const CQvEVector2 beyond(t.x + along.x * 500.0f, t.y + along.y * 500.0f);
    CQvEVector2 crossing;
    if (!SegmentsCross(a, beyond, first, second, crossing))
        return;
    auto distSq = [](const CQvEVector2& p, const CQvEVector2& q) {
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    };
    const CQvEVector2 post = distSq(first, crossing) <= distSq(second, crossing) ? first : second;
    const CQvEVector2 out = Unit2(CQvEVector2(post.x - crossing.x, post.y - crossing.y));
    const float shift = std::sqrt(distSq(crossing, post)) + 1.0f;
    const CQvEVector2 n(t.x + out.x * shift, t.y + out.y * shift);
    const CQvEVector2 towards = Unit2(CQvEVector2(n.x - a.x, n.y - a.y));
    const CQvEVector2 end(n.x + towards.x * 500.0f, n.y + towards.y * 500.0f);
    CQvEVector2 met;
    if (SegmentsCross(a, end, CQvEVector2(t.x, -500.0f), CQvEVector2(t.x, 500.0f), met))
    {
        target = Pitch2ToVector3(met);
        target.y = 0.0f;
    }
}
