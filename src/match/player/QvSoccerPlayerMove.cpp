// The movement requests of the match player and the small helpers of his
// behaviour's actions: where to go, whom to pursue, where to kick long, which
// way to run with the ball.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/QvECrc32.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEGeometryHelpers.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);
// 0.41 m, the player's avoidance radius, squared.
constexpr float kAtTargetSq = 0.1681f;
// Below this squared distance to a new target a run keeps no heading.
constexpr float kHeadingResetSq = 1.0f;

// The open heading: probes 10 m long, rivals counted within 15 m, probes
// ending 0.5 m inside the field at least.
constexpr float kProbeLength = 10.0f;
constexpr float kClearanceLimitSq = 225.0f;
constexpr float kFieldMargin = -0.5f;
// The sidestep: how far along the heading he meets a rival (m), how far
// ahead the rival is seen (seconds of his top speed), and how near counts.
constexpr float kSidestepAhead = 3.0f;
constexpr float kSidestepLead = 0.5f;
constexpr float kSidestepReach = 3.0f;

const CQvSoccerTeam* RivalTeamOf(const CQvSoccerTeam* own)
{
    if (!g_pCamp || !own)
        return nullptr;
    for (const CQvSoccerTeam* team : g_pCamp->m_pTeams)
        if (team && team != own)
            return team;
    return nullptr;
}

// The smallest squared distance of a rival to the segment, from the limit down.
float Clearance(const SSegment3D& segment, const CQvSoccerTeam* rivals, const CQvSoccerPlayer*& nearest)
{
    float clearance = kClearanceLimitSq;
    nearest = nullptr;
    if (!rivals)
        return clearance;
    const SPlayerList& list = rivals->m_tPlayers;
    for (int32_t i = 0; i < list.Size(); ++i)
    {
        const CQvSoccerPlayer* rival = list.m_arrPlayers[i];
        if (!rival)
            continue;
        const float d = segment.DistanceSq(rival->GetPosition());
        if (d < clearance)
        {
            clearance = d;
            nearest = rival;
        }
    }
    return clearance;
}

} // namespace

void CQvSoccerPlayer::GoTo(const CQvEVector3& target, int32_t haste)
{
    m_iHasteRequest = haste;
    m_tPursue.m_bActive = false;
    m_tSeek.m_bActive = true;
    m_tSeek.m_tTarget = target;
    if (m_tRunHeading == kZero && m_tDesiredVelocity != kZero)
        m_tRunHeading = m_tDesiredVelocity;
    if (m_tRunHeading != kZero && (GetPosition() - target).LengthSq() < kHeadingResetSq)
        m_tRunHeading = kZero;
}

void CQvSoccerPlayer::PursueAgent(const CQvAgent* agent, int32_t haste)
{
    m_iHasteRequest = haste;
    m_tPursue.m_bActive = true;
    m_tSeek.m_bActive = false;
    m_tPursue.m_pTarget = agent;
}

bool CQvSoccerPlayer::IsAtTarget() const
{
    const float dx = m_tSeek.m_tTarget.x - GetPosition().x;
    const float dz = m_tSeek.m_tTarget.z - GetPosition().z;
    return dx * dx + dz * dz < kAtTargetSq;
}

void CQvSoccerPlayer::ReleaseBall(bool resetFlight)
{
    CQvBall* ball = g_pBall;
    if (!ball || ball->GetOwner() != this)
        return;
    // The ball is in play again: its path, not its holder, tells who can reach it.
    ball->m_iAvailable = ball->m_iCapacity;
    ball->SetOwner(nullptr);
    if (resetFlight)
        ball->ResetTrajectory();
    m_fReleaseTime = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
}

void CQvSoccerPlayer::GetRandomLongKickTarget(CQvEVector3& out, bool limitByTeam) const
{
    const int32_t rating = std::min(m_iTiroAttr, 99);
    const uint32_t draw = RandomNext();
    out.x = (float(draw & 0x7FFFu) * 2.0f / 32767.0f - 1.0f) * 20.0f;
    out.y = 0.0f;
    out.z = float(rating) / 99.0f * 15.0f;
    // Side 0 defends the goal at positive z and attacks the other.
    const bool rivalGoalAtNegativeZ = m_pTeam && m_pTeam->GetDefendedSide() == 0;
    if (limitByTeam && m_pTeam)
    {
        // The average depth of the side without the first of its list (the
        // first place of the line-up); a side of one has none to limit by.
        const SPlayerList& players = m_pTeam->m_tPlayers;
        float sum = 0.0f;
        int32_t counted = 0;
        for (int32_t i = 1; i < players.Size(); ++i)
        {
            if (!players.m_arrPlayers[i])
                continue;
            sum += players.m_arrPlayers[i]->GetPosition().z;
            ++counted;
        }
        if (counted > 0)
        {
            float average = sum / float(counted);
            if (rivalGoalAtNegativeZ)
                average = -average;
            if (out.z > average + 25.0f)
                out.z = average + 25.0f;
        }
    }
    if (rivalGoalAtNegativeZ)
        out.z = -out.z;
}

void CQvSoccerPlayer::FindOpenHeading(const CQvSoccerPlayer* player, CQvEVector3& target, bool withSidestep)
{
    if (!player)
        return;
    const CQvEVector3 p = player->GetPosition();
    const CQvEVector3 v = target - p;
    const float length = v.Length();
    float heading = 0.0f;
    if (length > 1e-7f)
        heading = std::atan2(v.z / length, v.x / length);

    const CQvSoccerTeam* rivals = RivalTeamOf(player->m_pTeam);
    const CQvCamp* camp = g_pCamp;
    CQvEVector3 best = v;
    float bestClearance = -3.4028235e38f;
    const CQvSoccerPlayer* bestRival = nullptr;
    constexpr float kPi = std::numbers::pi_v<float>;
    for (int32_t k = 0; k < 7; ++k)
    {
        const float phi = heading - kPi / 6.0f + float(k) * (kPi / 18.0f);
        const CQvEVector3 offset(kProbeLength * std::cos(phi), 0.0f, kProbeLength * std::sin(phi));
        if (!camp || !camp->IsInsideFieldWithMargin(p + offset, kFieldMargin))
            continue;
        const CQvSoccerPlayer* nearest = nullptr;
        const float clearance = Clearance(SSegment3D(p, p + offset), rivals, nearest);
        if (clearance > bestClearance)
        {
            best = offset;
            bestClearance = clearance;
            bestRival = nearest;
        }
    }

    // The sidestep is for the last third only (neither the initiation nor the creation zone).
    if (withSidestep && bestRival && player->IsInsideAreaOfSide() == 3)
    {
        const CQvEVector3 meet = p + best * (kSidestepAhead / kProbeLength);
        const CQvEVector3 rivalAhead =
            bestRival->GetPosition() + bestRival->GetVelocity() * (bestRival->GetMaxSpeed() * kSidestepLead);
        if ((rivalAhead - meet).LengthSq() < kSidestepReach * kSidestepReach)
        {
            const CQvEVector3 side(bestRival->GetVelocity().x < 0.0f ? kProbeLength : -kProbeLength, 0.0f, 0.0f);
            const CQvEVector3 end = p + side * 0.5f;
            if (camp && camp->IsInsideFieldWithMargin(end, kFieldMargin))
            {
                const CQvSoccerPlayer* nearest = nullptr;
                const float clearance = Clearance(SSegment3D(p, end), rivals, nearest);
                if (clearance > bestClearance && nearest == bestRival)
                    best = side;
            }
        }
    }

    float bestLength = 0.0f;
    best.NormalizeKeepLength(bestLength);
    target = p + best * length;
}

int32_t CQvSoccerPlayer::IsInsideAreaOfSide() const { return m_pTeam ? m_pTeam->GetAreaOfPoint(GetPosition()) : 3; }

bool CQvSoccerPlayer::IsPathToGoalClear(const CQvEVector3& point, const CQvSoccerTeam* team)
{
    const CQvSoccerTeam* rivals = RivalTeamOf(team);
    if (!rivals)
        return true;
    // Side 0 attacks the goal at negative z.
    const float axisZ = team->GetDefendedSide() == 0 ? -1.0f : 1.0f;
    const SPlayerList& list = rivals->m_tPlayers;
    for (int32_t i = 0; i < list.Size(); ++i)
    {
        const CQvSoccerPlayer* rival = list.m_arrPlayers[i];
        if (!rival || rival->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
            continue;
        const CQvEVector3 d = rival->GetPosition() - point;
        if (d.z * axisZ / ApproxSqrt(d.LengthSq()) > 0.5f)
            return false;
    }
    return true;
}

bool CQvSoccerPlayer::IsPathToGoalClearFromHere() const { return IsPathToGoalClear(GetPosition(), m_pTeam); }
