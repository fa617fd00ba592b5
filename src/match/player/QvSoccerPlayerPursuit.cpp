// What the pursuit, advancing, holding, tackling and ordered-pass actions ask
// of the player and his team: the rival to watch, cutting a rival off, the
// team's pursuer list and the records a tackle or a slow-down leaves. The
// trees' jobs call these: team-wide writes take the team's lock.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvETranslate.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnMatchEventPlate.h"
#include "scene/trees/QvEInterception.h"

using namespace qvplayer;

namespace {
// A goal is 7.32 m wide.
constexpr float kHalfGoalWidth = 3.66f;
} // namespace

CQvSoccerPlayer* CQvSoccerPlayer::GetRivalToWatch() const
{
    const CQvSoccerTeam* rivals = GetRivalTeam();
    const CQvBall* ball = g_pBall;
    if (!rivals)
        return nullptr;
    if (ball)
    {
        CQvSoccerPlayer* holder = ball->GetOwner();
        if (holder && holder->m_pTeam == rivals)
            return holder;
        CQvSoccerPlayer* receiver = ball->GetLastKick().m_pReceiver;
        if (!holder && receiver && receiver->m_pTeam == rivals && QvMatchTime() < ball->GetArrivalTime() + 1.0f)
            return receiver;
    }
    return CQvSoccerTeam::GetNearestOf(rivals->m_tPlayers, ball ? ball->GetPosition() : m_tPosition);
}

int32_t CQvSoccerPlayer::CountTeammatesBehindInZone() const
{
    const CQvCamp* camp = Camp();
    const SZona* lane = camp ? camp->GetLaneZone(m_tPosition) : nullptr;
    if (!lane || !m_pTeam)
        return 0;
    const float own = GetDistanceToRivalGoalLine(m_tPosition);
    int32_t count = 0;
    const SPlayerList& list = m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < list.Size(); ++i)
    {
        const CQvSoccerPlayer* p = list.m_arrPlayers[i];
        if (p && p != this && !IsGoalkeeperByDemarcacion(p) && lane->ContainsXZ(p->m_tPosition) &&
            GetDistanceToRivalGoalLine(p->m_tPosition) > own)
            ++count;
    }
    return count;
}

bool CQvSoccerPlayer::CanCutOffRival(CQvSoccerPlayer* rival)
{
    if (!rival || !m_pTeam)
        return false;
    if (GetDistanceToOwnGoalLine(m_tPosition) - GetDistanceToOwnGoalLine(rival->m_tPosition) > 1.5f)
        return false;
    const CQvGoal* own = OwnGoal(m_pTeam);
    const CQvEVector3 goal = own ? own->GetNearestGoalPoint(rival->m_tPosition) : OwnGoalCentre(m_pTeam);
    float value = FLT_MAX;
    return m_pTeam->EstimateInterceptValue(this, rival->m_tPosition, goal, m_tPosition, 0.1f, 1.5f,
                                           ApproxSqrt(GetGaitSpeed(4, false)),
                                           ApproxSqrt(rival->GetGaitSpeed(3, false)), value);
}

CQvEVector3 CQvSoccerPlayer::GetRivalGoalLinePoint() const
{
    const CQvCamp* camp = Camp();
    // The goal line lies where the pitch ends, a little short of the goal's centre.
    const float length = camp && camp->m_fLength > 0.0f ? camp->m_fLength * 0.5f : 52.45f;
    return CQvEVector3(m_tPosition.x, 0.0f, RivalGoalCentre(m_pTeam).z > 0.0f ? length : -length);
}

CQvEVector3 CQvSoccerPlayer::GetReceptionPoint() const
{
    const float speed = std::min(GetSpeed(), 6.0f);
    CQvEVector3 run = m_tVelocity;
    run.y = 0.0f;
    const float length = run.Length();
    if (!(length > 1e-7f))
        return m_tPosition;
    return m_tPosition + run * (4.0f * speed / 6.0f / length);
}

CQvEVector3 CQvSoccerPlayer::FindShootingPosition(float spread) const
{
    const CQvGoal* goal = RivalGoal(m_pTeam);
    if (!goal)
        return m_tPosition;
    const CQvEVector3 centre = goal->GetPosition();
    const CQvEVector3 postA(centre.x - kHalfGoalWidth, 0.0f, centre.z);
    const CQvEVector3 postB(centre.x + kHalfGoalWidth, 0.0f, centre.z);
    auto mouth = [&](const CQvEVector3& at) {
        CQvEVector3 a = postA - at, b = postB - at;
        a.y = b.y = 0.0f;
        const float la = a.Length(), lb = b.Length();
        if (!(la > 1e-7f) || !(lb > 1e-7f))
            return 0.0f;
        return std::acos(std::clamp(Dot3(a, b) / (la * lb), -1.0f, 1.0f));
    };
    CQvEVector3 toGoal = centre - m_tPosition;
    toGoal.y = 0.0f;
    const float base = std::atan2(toGoal.z, toGoal.x);
    CQvEVector3 best = m_tPosition;
    float bestAngle = mouth(m_tPosition);
    constexpr float kDegrees = 0.017453292f;
    for (int32_t k = -3; k <= 3; ++k)
    {
        const float phi = base + float(k) * spread / 3.0f * kDegrees;
        const CQvEVector3 at = ClampToPitch(m_tPosition + CQvEVector3(std::cos(phi), 0.0f, std::sin(phi)) * 3.0f, 1.0f);
        const float angle = mouth(at);
        if (angle > bestAngle)
        {
            best = at;
            bestAngle = angle;
        }
    }
    return best;
}

bool CQvSoccerPlayer::AvoidOffside(CQvEVector3& target)
{
    CQvEVector3 probe = target;
    if (!LimitAdvanceTarget(probe))
        return false;
    target = m_tAdvanceTarget;
    return true;
}

bool CQvSoccerPlayer::HasRecentTackler(const CQvSoccerPlayer* tackler) const
{
    if (!m_pTeam)
        return false;
    CQvSoccerTeam::Lock lock(*m_pTeam);
    const float now = QvMatchTime();
    for (const auto& [player, expiry] : m_arrRecentTacklers)
        if (player == tackler && now < expiry)
            return true;
    return false;
}

void CQvSoccerPlayer::AddRecentTackler(CQvSoccerPlayer* tackler, float expiry)
{
    if (!m_pTeam || !tackler)
        return;
    CQvSoccerTeam::Lock lock(*m_pTeam);
    const float now = QvMatchTime();
    std::erase_if(m_arrRecentTacklers,
                  [&](const auto& entry) { return entry.second <= now || entry.first == tackler; });
    m_arrRecentTacklers.emplace_back(tackler, expiry);
}

void CQvSoccerPlayer::ShowRequestedPlates()
{
    if (m_sRequestedPlate.empty())
        return;
    const std::string key = m_sRequestedPlate;
    m_sRequestedPlate.clear();
    QvnShowPlayerPlate(this, key.c_str());
}

bool CQvSoccerTeam::AddBallPursuer(CQvSoccerPlayer* player)
{
    if (!player)
        return false;
    Lock lock(*this);
    if (m_tBallPursuers.Contains(player))
        return false;
    return m_tBallPursuers.Add(player);
}

void CQvSoccerTeam::RemoveBallPursuer(const CQvSoccerPlayer* player)
{
    Lock lock(*this);
    while (m_tBallPursuers.Remove(player, true))
    {
    }
}

void CQvSoccerTeam::SetPursuitTime(CQvSoccerPlayer* player, float time)
{
    Lock lock(*this);
    if (m_pBallPursuers && player)
        m_pBallPursuers->Register(player, time);
}

bool CQvSoccerTeam::FindInterception(const CQvSoccerPlayer* player, const CQvEVector3& b, const CQvEVector3& g,
                                     const CQvEVector3& c, float p, float q, float playerSpeed, float rivalSpeed,
                                     CQvEVector3& out)
{
    float time = FLT_MAX;
    const bool found = FindInterceptionPoint(b, g, c, p, q, playerSpeed, rivalSpeed, out, time);
    if (!found)
        out = CQvEVector3(0.0f, 0.0f, 0.0f);
    RecordEstimate(player, QvMatchTime(), time);
    return found;
}

void CQvSoccerTeam::SetLastTackleTime(float time)
{
    Lock lock(*this);
    m_fLastTackleTime = time;
}

void CQvSoccerTeam::SetLastSlowdownTime(float time)
{
    Lock lock(*this);
    m_fLastSlowdownTime = time;
}

CQvSoccerPlayer* CQvSoccerTeam::GetNearestOf(const SPlayerList& players, const CQvEVector3& point)
{
    CQvSoccerPlayer* best = nullptr;
    float bestKey = FLT_MAX;
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        const float d = p ? DistSq(p->m_tPosition, point) : FLT_MAX;
        if (p && (!best || d < bestKey))
        {
            best = p;
            bestKey = d;
        }
    }
    return best;
}
