// What the condition leaves ask of a player about reaching the ball and
// the rivals around it. Called from the behaviour-tree jobs: they read the
// positions, the ball and the team's estimates as the frame's update left
// them and write nothing but their results.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/trees/QvEInterception.h"

using namespace qvplayer;

namespace {
// Seconds per point of the ball's predicted path.
constexpr float kPathStep = 1.0f / 60.0f;
// A ball higher than this cannot be played on its path.
constexpr float kUnreachableBall = 3.0f;
// Added to the squared distance when the ball cannot be reached at all.
constexpr float kNoReach = 10000.0f;

} // namespace

int32_t CQvSoccerPlayer::CountRivalsCloserToGoalLine() const
{
    // The foot of his position on the goal line his team attacks, kept on
    // that line's segment between the corners.
    const CQvEVector3 goal = RivalGoalCentre(m_pTeam);
    CQvEVector3 foot(std::clamp(m_tPosition.x, -30.0f, 30.0f), 0.0f, goal.z);
    if (const CQvCamp* camp = Camp(); camp && camp->m_pCorners)
    {
        const SZona& pitch = camp->GetZone(CQvCamp::kWholePitchZone);
        foot.x = std::clamp(m_tPosition.x, pitch.m_vMin.x, pitch.m_vMax.x);
    }
    const float own = DistSq2D(m_tPosition, foot);
    SPlayerList ahead;
    GetRivalsAhead(ahead);
    int32_t count = 0;
    for (int32_t i = 0; i < ahead.Size(); ++i)
        if (DistSq2D(ahead.m_arrPlayers[i]->GetPosition(), foot) < own)
            ++count;
    return count;
}

float CQvSoccerPlayer::EstimateArrivalTime() const
{
    const CQvBall* ball = g_pBall;
    if (!ball)
        return FLT_MAX;
    if (const CQvSoccerPlayer* holder = ball->GetOwner())
    {
        if (holder == this)
            return 0.0f;
        CQvEVector3 run;
        float t = 0.0f;
        if (SolvePursuitMeeting(holder->GetPosition(), holder->m_tVelocity, m_tPosition, GetMaxSpeed(), run, t))
            return t;
        return DistSq(m_tPosition, ball->GetPosition()) + kNoReach;
    }
    const TQvEDArray<CQvEVector3>& path = ball->m_arrPath;
    for (uint32_t k = 0; k < path.count; ++k)
    {
        const float t = static_cast<float>(k + 1) * kPathStep;
        if (path[k].y > kUnreachableBall)
            continue;
        if (!(std::max((path[k] - m_tPosition).Length() - 0.5f, 0.0f) / t > GetMaxSpeed()))
            return t;
    }
    const CQvEVector3 last = path.count > 0 ? path[path.count - 1] : ball->GetPosition();
    return DistSq(m_tPosition, last) + kNoReach;
}

bool CQvSoccerPlayer::ArrivesBeforeAll(const SPlayerList& list, float margin, float age) const
{
    // The team refreshes every player's estimate on the main thread; one that
    // is too old is worked out here, in the call, never written to him.
    const bool fresh = m_pTeam && QvMatchTime() - m_pTeam->m_fBallReachStamp <= age;
    auto arrival = [fresh](const CQvSoccerPlayer* p) { return fresh ? p->m_fBallReachTime : p->EstimateArrivalTime(); };
    const float mine = arrival(this);
    for (int32_t i = 0; i < list.Size(); ++i)
    {
        const CQvSoccerPlayer* other = list.m_arrPlayers[i];
        if (other && mine + margin > arrival(other))
            return false;
    }
    return true;
}
