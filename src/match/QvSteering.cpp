// The seek and the pursuit. A pursuit of the loose ball meets it on its
// predicted path where the pursuer can first get there; a pursuit of a
// player aims where he will be, a little to the side when he runs away.
#include "match/QvSteering.h"

#include <cfloat>
#include <cmath>

#include "core/QvEProfiler.h"

#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {

// A flight entry higher than this cannot be played.
constexpr float kPlayableHeight = 2.0f;
// How close to the entry counts as there.
constexpr float kReachSlack = 0.5f;
// Within this much match time of a kick the kicker is pursued instead.
constexpr float kJustKicked = 0.5f;
// A target running away within 45 degrees is aimed at from the side.
constexpr float kAwayCos = 0.7071068f;
constexpr float kSideShift = 1.5f;

const CQvSoccerPlayer* AsPlayer(const CQvAgent* agent) { return dynamic_cast<const CQvSoccerPlayer*>(agent); }

bool IsGoalkeeper(const CQvSoccerPlayer* player) { return player && player->m_iDemarcacion == 1; }

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

} // namespace

void CQvSteering::Compute(CQvEVector4&) {}

void CQvSteeringSeek::Compute(CQvEVector4& out)
{
    if (!m_pOwner)
        return;
    const CQvEVector3& p = m_pOwner->GetPosition();
    const CQvEVector3 d(m_tTarget.x - p.x, 0.0f, m_tTarget.z - p.z);
    const float lengthSq = d.LengthSq();
    if (!(lengthSq > 0.0f))
        return;
    const float length = std::sqrt(lengthSq);
    const float top = m_pOwner->GetMaxSpeed();
    const float arrival = 10.0f * length;
    const float speed = top > arrival ? arrival : top;
    const float scale = speed / length;
    out.x = d.x * scale;
    out.y = 0.0f;
    out.z = d.z * scale;
}

void CQvSteeringPursue::Compute(CQvEVector4& out)
{
    if (!m_pTarget || !m_pOwner)
        return;
    const CQvAgent* target = m_pTarget;
    const CQvSoccerPlayer* self = AsPlayer(m_pOwner);
    CQvBall* ball = g_pBall;
    if (ball && target == static_cast<const CQvAgent*>(ball) && !ball->GetOwner())
    {
        const CQvCamp* camp = g_pCamp;
        const CQvSoccerPlayer* toucher = camp ? camp->m_pLastToucher : nullptr;
        const bool openPlay = ball->GetLastKick().m_iPassKind == CQvKickDesc::kPassNone;
        if (Now() - ball->m_fLastKickTime < kJustKicked && toucher && openPlay && !IsGoalkeeper(self))
        {
            // The kicker still has it at his feet: go for him.
            target = toucher;
        }
        else if (!ball->CanPlayerTake(self) && toucher && self && toucher->m_pTeam != self->m_pTeam &&
                 !IsGoalkeeper(self))
        {
            m_tTarget = ball->GetPosition();
            CQvSteeringSeek::Compute(out);
            return;
        }
        else
        {
            // Meet the ball on its path: the first playable entry he can
            // reach in time, else the last playable one.
            m_tTarget = ball->GetPosition();
            const CQvEVector3& from = m_pOwner->GetPosition();
            const float top = m_pOwner->GetMaxSpeed();
            const float margin = 2.0f * ball->m_fRadius;
            ball->m_csLock.Enter();
            float t = 0.0f;
            for (uint32_t i = 0; i < ball->m_arrPath.count; ++i)
            {
                t += CQvBall::kPathStep;
                const CQvEVector3& entry = ball->m_arrPath[i];
                if (entry.y > kPlayableHeight)
                    continue;
                if (camp && !camp->IsInsideFieldWithMargin(entry, margin))
                    continue;
                m_tTarget = entry;
                if (top >= ((entry - from).Length() - kReachSlack) / t)
                    break;
            }
            ball->m_csLock.Leave();
            CQvSteeringSeek::Compute(out);
            return;
        }
    }

    const CQvEVector3& self3 = m_pOwner->GetPosition();
    const CQvEVector3& at = target->GetPosition();
    const CQvEVector3 d = at - self3;
    const float dist = d.Length();
    const CQvEVector3 n = dist > 0.0f ? d / dist : CQvEVector3(0.0f, 0.0f, 0.0f);
    const float closing = target->GetSpeed() + m_pOwner->GetMaxSpeed();
    const float ahead = closing > 0.0f ? dist / closing : 0.0f;
    m_tTarget = at;
    const CQvEVector3& f = target->GetVelocity();
    if (f.x * n.x + f.y * n.y + f.z * n.z > kAwayCos)
    {
        // up x f: the side of his run.
        const CQvEVector3 s(f.z, 0.0f, -f.x);
        const float sign = (s.x * n.x + s.y * n.y + s.z * n.z) != 0.0f ? -1.0f : 1.0f;
        m_tTarget = m_tTarget + s * (kSideShift * sign);
    }
    m_tTarget = m_tTarget + f * (target->GetSpeed() * ahead);
    CQvSteeringSeek::Compute(out);
}

void CQvSoccerPlayer::UpdatePerceptions()
{
    CQvEProfileScope scope("UpdatePerceptions");
    m_fNearestRivalDist = FLT_MAX;
    m_fNearestTeammateDist = 1e9f;
    if (!g_pCamp)
        return;
    const CQvEVector3 at = GetPosition();
    // The nearest of one team's players into (best, nearest): kept in locals, since the
    // loop's stores through this could otherwise change any of the players it reads.
    auto nearestOf = [this, &at](const CQvSoccerTeam& team, float& best, CQvSoccerPlayer*& nearest) {
        float bestSq = best;
        CQvSoccerPlayer* found = nearest;
        CQvSoccerPlayer* const* players = team.m_tPlayers.m_arrPlayers;
        for (int32_t i = 0, n = team.m_tPlayers.Size(); i < n; ++i)
        {
            CQvSoccerPlayer* p = players[i];
            if (!p || p == this)
                continue;
            const float d = (p->GetPosition() - at).LengthSq();
            if (d < bestSq)
            {
                bestSq = d;
                found = p;
            }
        }
        best = bestSq;
        nearest = found;
    };
    for (const CQvSoccerTeam* team : g_pCamp->m_pTeams)
    {
        if (!team)
            continue;
        if (team == m_pTeam)
            nearestOf(*team, m_fNearestTeammateDist, m_pNearestTeammate);
        else
            nearestOf(*team, m_fNearestRivalDist, m_pNearestRival);
    }
}

void CQvSoccerPlayer::UpdateSteeringBehaviours()
{
    CQvEProfileScope scope("UpdateSteeringBehaviours");
    m_tDesiredVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fSteeringScratch = 0.0f;
    CQvSteering* behaviours[] = {&m_tSeek, &m_tPursue};
    for (CQvSteering* behaviour : behaviours)
    {
        if (!behaviour->m_bActive)
            continue;
        CQvEVector4 v(0.0f, 0.0f, 0.0f, 0.0f);
        behaviour->Compute(v);
        m_tDesiredVelocity = m_tDesiredVelocity + CQvEVector3(v.x, v.y, v.z);
        m_fSteeringScratch += v.w;
    }
}
