// A match player and the ball: taking it with its bookkeeping (recoveries,
// saves, the last owner, the offside check), and whether he can still reach
// the ball or a moving target in time.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvELog.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/trees/QvEInterception.h"

using namespace qvplayer;

namespace {
bool IsGoalkeeper(const CQvSoccerPlayer* player) { return player && player->m_iDemarcacion == 1; }

bool OfOtherTeam(const CQvSoccerPlayer* player, const CQvSoccerPlayer* other)
{
    return other && other->m_pTeam != player->m_pTeam;
}

// The earliest time t >= 0 at which a runner from `from` at `speed` meets a
// target that starts at `target` and moves at `velocity`.
bool SolveMeeting(const CQvEVector3& from, float speed, const CQvEVector3& target, const CQvEVector3& velocity,
                  float& t)
{
    CQvEVector3 run;
    return SolvePursuitMeeting(target, velocity, from, speed, run, t);
}
} // namespace

void CQvSoccerPlayer::DoOwnerBall(bool placeBall)
{
    CQvBall* ball = g_pBall;
    if (!ball || ball->GetOwner() == this)
        return;
    CQvCamp* camp = Camp();
    // The toucher before him: the offside check below makes him the last one.
    CQvSoccerPlayer* previousToucher = camp ? camp->m_pLastToucher : nullptr;

    m_iBallBone = 0;
    m_bPassPending = false;
    m_bShotPending = false;
    m_bRetentionSpellInHold = false;

    const CQvEVector3 toBall(ball->GetPosition().x - m_tPosition.x, 0.0f, ball->GetPosition().z - m_tPosition.z);
    const float dist = toBall.Length();
    const CQvEVector3& facing = GetVelocity();
    LogPrintf("#*[DoOwnerBall] %s dist %.02f dot %.02f ball_speed %.02f dot_ball_speed %.02f\n", GetName(), dist,
              Dot3(facing, Normalised(toBall)), ball->GetSpeed(), Dot3(ball->m_tFlight.velocity, facing));

    if (placeBall)
    {
        ball->PlaceAt(m_tPosition);
        ball->m_iAvailable = 0;
    }
    else if (ball->m_iAvailable > 0)
        --ball->m_iAvailable;
    ball->SetOwner(this);

    CQvnTeamStats* stats = m_pTeam ? m_pTeam->m_pStats : nullptr;
    // A save: the goalkeeper takes a rival's shot. A shot in open play keeps
    // the open-play kind, so a save is kept from counting as a recovery too.
    const bool save =
        OfOtherTeam(this, previousToucher) && IsGoalkeeper(this) && ball->GetKickState() == CQvKickDesc::kShot;
    // A recovery: the ball won in open play from an outfield rival.
    CQvSoccerPlayer* lastOwner = camp ? camp->m_pLastOutfieldOwner : nullptr;
    if (stats && !save && OfOtherTeam(this, lastOwner) && !IsGoalkeeper(lastOwner) &&
        ball->GetLastKick().m_iPassKind == CQvKickDesc::kPassNone)
        ++stats->m_iSteals;

    auto ownerAndOffside = [&] {
        if (!camp)
            return;
        // The ball is his: whatever touch was planned on it is over.
        camp->m_pInteractingPlayer = nullptr;
        if (!IsGoalkeeper(this))
            camp->m_pLastOutfieldOwner = this;
        camp->OnBallTouched(this);
    };
    ownerAndOffside();
    if (camp && camp->m_pPassReceiver != this)
        camp->m_pPassReceiver = nullptr;
    const float now = QvMatchTime();
    if (m_pTeam && m_pTeam->m_pPassReceiver == this && m_pTeam->m_fPassArrivalTime > now)
        m_pTeam->m_fPassArrivalTime = now;
    ownerAndOffside();
    m_arrTackleAttempts.SetCount(0);

    if (stats && save)
        ++stats->m_iSaves;

    if (IsGoalkeeper(ball->GetOwner()))
        if (CQvSoccerTeam* rivals = GetRivalTeam())
            for (int32_t i = 0; i < rivals->m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* p = rivals->m_tPlayers.m_arrPlayers[i])
                    p->m_fDesmarqueTimer = 0.0f;
}

bool CQvSoccerPlayer::HasOrJustKickedBall() const
{
    const CQvBall* ball = g_pBall;
    if (!ball)
        return false;
    return ball->GetOwner() == this || (!ball->GetOwner() && ball->GetLastKicker() == this);
}

bool CQvSoccerPlayer::IsBallInterceptable(const CQvEVector3& point) const
{
    const CQvBall* ball = g_pBall;
    if (!ball)
        return false;
    if (ball->m_iAvailable >= 1)
    {
        // A kick under way: does the ball's path come past the point by then?
        const float t = GetTimeToReach(point);
        auto ground = [](CQvEVector3 p) {
            p.y = 0.0f;
            return Normalised(p);
        };
        const CQvEVector3 b = ground(ball->GetPosition());
        const CQvEVector3 p = ground(ball->GetPathPointAt(t));
        const CQvEVector3 q = ground(point);
        const CQvEVector3 u = Normalised(p - q), v = Normalised(b - q);
        return std::fabs(Dot3(u, v) - 1.0f) <= 0.3f;
    }
    const CQvSoccerPlayer* owner = ball->GetOwner();
    // Nobody to race against: nothing to intercept.
    if (!owner)
        return false;
    return owner->GetTimeToReach(point) >= GetTimeToReach(point);
}

bool CQvSoccerPlayer::CanInterceptPass(const CQvEVector3& targetPos, const CQvEVector3& targetVel, float maxTime,
                                       CQvEVector3& outVelocity, float& outTime) const
{
    float t = 0.0f;
    if (!SolveMeeting(m_tPosition, GetMaxSpeed(), targetPos, targetVel, t))
        return false;
    outTime = t;
    if (t > 0.0f)
        outVelocity = targetVel + (targetPos - m_tPosition) / t;
    return t >= 0.33f && t < maxTime;
}

bool CQvSoccerPlayer::IsBallPathThroughZone(const SZona* zone) const
{
    const CQvBall* ball = g_pBall;
    if (!ball || !zone || ball->GetOwner() || ball->m_arrPath.count == 0)
        return false;
    for (uint32_t i = 0; i < ball->m_arrPath.count; ++i)
        if (zone->ContainsXZ(ball->m_arrPath[i]))
            return true;
    return false;
}

bool CQvSoccerPlayer::IsBallPathAbove(float height) const
{
    const CQvBall* ball = g_pBall;
    if (!ball || ball->GetOwner() || ball->m_arrPath.count == 0)
        return false;
    for (uint32_t i = 0; i < ball->m_arrPath.count; ++i)
        if (ball->m_arrPath[i].y >= height)
            return true;
    return false;
}

CQvEVector3 CQvSoccerPlayer::GetLeadPoint() const
{
    const float dt = g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f;
    const float speed = dt > 0.0f ? std::clamp((m_tPosition - m_tPrevPosition).Length() / dt, 0.0f, 6.0f) : 0.0f;
    return m_tPosition + GetAttackDirection() * (4.0f * speed / 6.0f);
}
