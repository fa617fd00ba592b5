// Where things are for a match player: teams, sides and areas, the goals,
// filtered and sorted lists of players, the nearest ones, counts and the
// rival pressure. Called from the behaviour-tree jobs: positions are read as
// the frame's update left them, and a sort keeps its keys in the call.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace qvplayer {
CQvCamp* Camp()
{
    if (CQvCamp* camp = QvBallCamp())
        return camp;
    return g_pCamp;
}

CQvSoccerTeam* RivalOf(const CQvSoccerTeam* team) { return team ? team->GetRivalTeam() : nullptr; }

int32_t SideOf(const CQvSoccerTeam* team) { return team ? team->GetDefendedSide() : 0; }

const CQvGoal* OwnGoal(const CQvSoccerTeam* team)
{
    if (!team)
        return nullptr;
    if (team->m_pOwnGoal)
        return team->m_pOwnGoal;
    const CQvCamp* camp = Camp();
    return camp ? camp->GetGoal(SideOf(team)) : nullptr;
}

const CQvGoal* RivalGoal(const CQvSoccerTeam* team)
{
    if (!team)
        return nullptr;
    // The goal a team attacks is the one its rival defends.
    if (const CQvSoccerTeam* rival = RivalOf(team); rival && rival->m_pOwnGoal)
        return rival->m_pOwnGoal;
    if (team->m_pRivalGoal)
        return team->m_pRivalGoal;
    const CQvCamp* camp = Camp();
    return camp ? camp->GetGoal(1 - SideOf(team)) : nullptr;
}

CQvEVector3 OwnGoalCentre(const CQvSoccerTeam* team)
{
    const CQvGoal* goal = OwnGoal(team);
    return goal ? goal->GetPosition() : CQvEVector3(0.0f, 0.0f, SideOf(team) == 0 ? 52.45f : -52.45f);
}

CQvEVector3 RivalGoalCentre(const CQvSoccerTeam* team)
{
    const CQvGoal* goal = RivalGoal(team);
    return goal ? goal->GetPosition() : CQvEVector3(0.0f, 0.0f, SideOf(team) == 0 ? -52.45f : 52.45f);
}

bool IsKeeperSlot(const CQvSoccerTeam* team, const CQvSoccerPlayer* player)
{
    return team && team->m_pGoalkeeper && player && team->m_pGoalkeeper->m_iAgentId == player->m_iAgentId;
}

int32_t AreaCode(const CQvCamp* camp, int32_t side, const CQvEVector3& point)
{
    if (!camp)
        return 3;
    // Zones 2 and 3 are side 0's initiation and creation zones, 5 and 6 side 1's.
    const int32_t first = side == 0 ? 2 : 5;
    if (camp->GetZone(first).ContainsXZ(point))
        return 1;
    if (camp->GetZone(first + 1).ContainsXZ(point))
        return 2;
    return 3;
}

void TouchlineFeet(const CQvEVector3& point, CQvEVector3& a, CQvEVector3& b)
{
    if (const CQvCamp* camp = Camp(); camp && camp->m_pCorners)
    {
        camp->ProjectOnTouchlines(point, a, b);
        return;
    }
    a = CQvEVector3(30.0f, 0.0f, point.z);
    b = CQvEVector3(-30.0f, 0.0f, point.z);
}

CQvEVector3 ClampToPitch(const CQvEVector3& point, float margin)
{
    const CQvCamp* camp = Camp();
    if (camp && camp->m_pCorners)
        return camp->ClampToPitch(point, margin);
    CQvEVector3 out = point;
    out.x = out.x > 30.0f ? 30.0f - margin : (out.x < -30.0f ? -30.0f + margin : out.x);
    out.z = out.z > 52.45f ? 52.45f - margin : (out.z < -52.45f ? -52.45f + margin : out.z);
    return out;
}

float AngleDegrees(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dot = std::clamp(Dot3(a, b), -1.0f, 1.0f);
    return std::acos(dot) * 57.295776f;
}

const SPlayerList* PlayersOf(const CQvSoccerTeam* team) { return team ? &team->m_tPlayers : nullptr; }
} // namespace qvplayer

namespace {
// Calls f for every player of the team's list, in order.
template <class F> void ForEach(const CQvSoccerTeam* team, F&& f)
{
    const SPlayerList* list = PlayersOf(team);
    for (int32_t i = 0; list && i < list->Size(); ++i)
        if (CQvSoccerPlayer* p = list->m_arrPlayers[i])
            f(p);
}

template <class F> void ForEachIn(const SPlayerList& list, F&& f)
{
    for (int32_t i = 0; i < list.Size(); ++i)
        if (CQvSoccerPlayer* p = list.m_arrPlayers[i])
            f(p);
}

// Ahead means nearer the rival goal line: towards -z for side 0.
bool IsAheadZ(int32_t side, float z, float reference) { return side == 0 ? z < reference : z > reference; }

bool InOwnHalf(int32_t side, float z) { return side == 0 ? z >= 0.0f : z <= 0.0f; }

struct SKeyed
{
    float key;
    CQvSoccerPlayer* player;
};

// Ascending by key; equal keys keep the list's order.
void SortByKeys(SPlayerList& list, SKeyed* keyed, int32_t count, float* keys)
{
    std::stable_sort(keyed, keyed + count, [](const SKeyed& a, const SKeyed& b) { return a.key < b.key; });
    for (int32_t i = 0; i < count; ++i)
    {
        list.m_arrPlayers[i] = keyed[i].player;
        if (keys)
            keys[i] = keyed[i].key;
    }
    list.m_iCount = count;
}

const CQvBall* Ball() { return g_pBall; }
} // namespace

// ---- Free filters and sorts

int32_t FilterPlayersInRadius(SPlayerList& out, SPlayerList list, float r, const CQvEVector3& centre, bool predicted)
{
    out.m_iCount = 0;
    ForEachIn(list, [&](CQvSoccerPlayer* p) {
        if (DistSq(PositionOf(p, predicted), centre) < r * r)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t FilterPlayersByZ(SPlayerList& out, SPlayerList list, float z, bool greater)
{
    out.m_iCount = 0;
    ForEachIn(list, [&](CQvSoccerPlayer* p) {
        if (greater ? p->m_tPosition.z < z : p->m_tPosition.z > z)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t FilterPlayersBelowZ(SPlayerList& out, SPlayerList list, float z)
{
    return FilterPlayersByZ(out, list, z, true);
}

void SortPlayersByDistance(SPlayerList& list, const CQvEVector3& point, bool predicted, float* keys)
{
    SKeyed keyed[SPlayerList::kCapacity];
    int32_t count = 0;
    ForEachIn(list, [&](CQvSoccerPlayer* p) { keyed[count++] = {DistSq(PositionOf(p, predicted), point), p}; });
    SortByKeys(list, keyed, count, keys);
}

int32_t CountTeammatesInOwnHalf(const CQvSoccerPlayer* player)
{
    if (!player)
        return 0;
    const CQvSoccerTeam* team = player->m_pTeam;
    const int32_t side = SideOf(team);
    int32_t count = 0;
    ForEach(team, [&](CQvSoccerPlayer* p) {
        if (p != player && !IsKeeperSlot(team, p) && InOwnHalf(side, p->m_tPosition.z))
            ++count;
    });
    return count;
}

bool IsForwardConeClear(const CQvEVector3& point, const CQvSoccerTeam* team)
{
    const CQvEVector3 axis(0.0f, 0.0f, RivalGoalCentre(team).z > 0.0f ? 1.0f : -1.0f);
    bool clear = true;
    ForEach(RivalOf(team), [&](CQvSoccerPlayer* p) {
        if (IsGoalkeeperByDemarcacion(p))
            return;
        const CQvEVector3 d = p->m_tPosition - point;
        const float length = ApproxSqrt(d.LengthSq());
        const CQvEVector3 unit = length <= 1e-7f ? d * 1e7f : d / length;
        if (Dot3(unit, axis) > 0.5f)
            clear = false;
    });
    return clear;
}

// ---- Team, side and area

CQvSoccerTeam* CQvSoccerPlayer::GetRivalTeam() const { return RivalOf(m_pTeam); }

bool CQvSoccerPlayer::IsBallOwnedByMyTeam() const
{
    const CQvSoccerPlayer* owner = Ball() ? Ball()->GetOwner() : nullptr;
    return owner && m_pTeam && owner->m_pTeam == m_pTeam;
}

int32_t CQvSoccerPlayer::GetBallArea() const
{
    return Ball() ? AreaCode(Camp(), SideOf(m_pTeam), Ball()->GetPosition()) : 3;
}

int32_t CQvSoccerPlayer::GetBallPlayArea() const
{
    if (!Ball())
        return 3;
    return AreaCode(Camp(), SideOf(m_pTeam), qvplayer::ClampToPitch(Ball()->GetTargetPosition(), 1.0f));
}

int32_t CQvSoccerPlayer::GetAreaOfPoint(const CQvEVector3& point) const
{
    return m_pTeam ? m_pTeam->GetAreaOfPoint(point) : 3;
}

bool CQvSoccerPlayer::IsPointInOwnHalf(const CQvEVector3& point) const
{
    return m_pTeam && m_pTeam->IsInOwnHalf(point);
}

bool CQvSoccerPlayer::IsBallInOwnHalf() const { return Ball() && IsPointInOwnHalf(Ball()->GetPosition()); }

bool CQvSoccerPlayer::IsBallFarAlongLength() const
{
    return Ball() && std::fabs(Ball()->GetPosition().z - m_tPosition.z) >= 30.0f;
}

bool CQvSoccerPlayer::IsDefensiveDemarcation() const
{
    switch (m_iDemarcacion)
    {
    case 1 << 1:
    case 1 << 2:
    case 1 << 4:
    case 1 << 5:
    case 1 << 6:
    case 1 << 7:
    case 1 << 10:
    case 1 << 17: return true;
    default: return false;
    }
}

namespace {
// The ball inside the half that the player's rivals defend.
bool BallInRivalHalf(const CQvSoccerPlayer& player, float& absZ)
{
    const CQvCamp* camp = Camp();
    if (!Ball() || !camp)
        return false;
    const CQvEVector3& ball = Ball()->GetPosition();
    absZ = std::fabs(ball.z);
    // The pitch keeps side 1's half first: side 0's rival half.
    return camp->m_aHalves[SideOf(player.m_pTeam) == 0 ? 0 : 1].ContainsXZ(ball);
}
} // namespace

bool CQvSoccerPlayer::IsBallInRivalHalfWithin(float x) const
{
    float absZ = 0.0f;
    return BallInRivalHalf(*this, absZ) && x > absZ;
}

bool CQvSoccerPlayer::IsBallInRivalHalfBeyond(float x) const
{
    float absZ = 0.0f;
    return BallInRivalHalf(*this, absZ) && absZ > x;
}

bool CQvSoccerPlayer::IsNearPursuitTarget() const
{
    return m_tPursue.m_pTarget && DistSq2D(m_tPosition, m_tPursue.m_pTarget->GetPosition()) < 0.5625f;
}

// ---- Goal geometry

float CQvSoccerPlayer::GetDistanceAlongLengthToRivalGoal() const
{
    return std::fabs(RivalGoalCentre(m_pTeam).z - m_tPosition.z);
}

float CQvSoccerPlayer::GetDistanceAlongLengthToOwnGoal() const
{
    return std::fabs(OwnGoalCentre(m_pTeam).z - m_tPosition.z);
}

float CQvSoccerPlayer::GetDistanceToRivalGoal() const
{
    return ApproxSqrt(DistSq(m_tPosition, RivalGoalCentre(m_pTeam)));
}

CQvEVector3 CQvSoccerPlayer::GetAttackAxis() const
{
    return CQvEVector3(0.0f, 0.0f, RivalGoalCentre(m_pTeam).z > m_tPosition.z ? 1.0f : -1.0f);
}

CQvEVector3 CQvSoccerPlayer::GetNearestRivalGoalPoint() const
{
    return m_pTeam ? m_pTeam->GetNearestRivalGoalPoint(m_tPosition) : RivalGoalCentre(m_pTeam);
}

CQvEVector3 CQvSoccerPlayer::GetNearestOwnCorner() const
{
    return m_pTeam ? m_pTeam->GetNearestOwnCorner(m_tPosition) : CQvEVector3(0.0f, 0.0f, 0.0f);
}

CQvEVector3 CQvSoccerPlayer::GetNearestTouchlineFoot() const
{
    CQvEVector3 a, b;
    TouchlineFeet(m_tPosition, a, b);
    return DistSq(a, m_tPosition) < DistSq(b, m_tPosition) ? a : b;
}

float CQvSoccerPlayer::GetDistanceToRivalGoalLine(const CQvEVector3& point) const
{
    return std::fabs(RivalGoalCentre(m_pTeam).z - point.z);
}

CQvEVector3 CQvSoccerPlayer::GetAttackDirection() const
{
    return Normalised(RivalGoalCentre(m_pTeam) - OwnGoalCentre(m_pTeam));
}

float CQvSoccerPlayer::GetTimeToReach(const CQvEVector3& point) const
{
    const float speed = GetMaxSpeed();
    if (!(speed > 0.0f))
        return FLT_MAX;
    return (point - m_tPosition).Length() / speed;
}

bool CQvSoccerPlayer::ReachesBefore(const CQvSoccerPlayer* other, const CQvEVector3& point) const
{
    return other && other->GetTimeToReach(point) > GetTimeToReach(point);
}

// ---- Lists

int32_t CQvSoccerPlayer::GetTeammatesBehind(SPlayerList& out) const
{
    out.m_iCount = 0;
    const int32_t side = SideOf(m_pTeam);
    ForEach(m_pTeam, [&](CQvSoccerPlayer* p) {
        if (!IsKeeperSlot(m_pTeam, p) && IsAheadZ(side, m_tPosition.z, p->m_tPosition.z))
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetTeammatesAhead(SPlayerList& out) const
{
    out.m_iCount = 0;
    const int32_t side = SideOf(m_pTeam);
    ForEach(m_pTeam, [&](CQvSoccerPlayer* p) {
        if (p != this && IsAheadZ(side, p->m_tPosition.z, m_tPosition.z))
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetTeammatesBehindWithin(SPlayerList& out, float dz) const
{
    out.m_iCount = 0;
    const int32_t side = SideOf(m_pTeam);
    ForEach(m_pTeam, [&](CQvSoccerPlayer* p) {
        if (p != this && IsAheadZ(side, m_tPosition.z, p->m_tPosition.z) &&
            std::fabs(p->m_tPosition.z - m_tPosition.z) <= dz)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetTeammatesInRadius(SPlayerList& out, float r) const
{
    out.m_iCount = 0;
    ForEach(m_pTeam, [&](CQvSoccerPlayer* p) {
        if (p->m_iAgentId != m_iAgentId && DistSq(p->m_tPosition, m_tPosition) < r * r)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRivalsBehind(SPlayerList& out) const
{
    out.m_iCount = 0;
    const CQvSoccerTeam* rivals = GetRivalTeam();
    const int32_t side = SideOf(m_pTeam);
    ForEach(rivals, [&](CQvSoccerPlayer* p) {
        if (!IsKeeperSlot(rivals, p) && IsAheadZ(side, m_tPosition.z, p->m_tPosition.z))
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRivalsAhead(SPlayerList& out) const
{
    out.m_iCount = 0;
    const CQvSoccerTeam* rivals = GetRivalTeam();
    const int32_t side = SideOf(m_pTeam);
    ForEach(rivals, [&](CQvSoccerPlayer* p) {
        if (!IsKeeperSlot(rivals, p) && IsAheadZ(side, p->m_tPosition.z, m_tPosition.z))
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRivalsGoalSideOfBall(SPlayerList& out) const
{
    out.m_iCount = 0;
    if (!Ball())
        return 0;
    const float ball = GetDistanceToOwnGoalLine(Ball()->GetPosition());
    const CQvSoccerPlayer* owner = Ball()->GetOwner();
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (p != owner && GetDistanceToOwnGoalLine(p->m_tPosition) < ball)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetPlayersInRadius(SPlayerList& out, float r) const
{
    out.m_iCount = 0;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (DistSq(p->m_tPosition, m_tPosition) < r * r)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRivalsInRadiusPredicted(SPlayerList& out, float r, float t) const
{
    out.m_iCount = 0;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (DistSq(p->m_tPosition + p->GetVelocity() * t, m_tPosition) < r * r)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRivalsAwayFromIniciation(SPlayerList& out) const
{
    out.m_iCount = 0;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (p->IsInsideAreaOfSide() != 1)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetKnockedDownRivals(SPlayerList& out) const
{
    out.m_iCount = 0;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (p->m_bKnockDown)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRecentTacklers(SPlayerList& out, float maxAge) const
{
    out.m_iCount = 0;
    maxAge = std::clamp(maxAge, 0.0f, m_fTackleWindow);
    const float now = QvMatchTime();
    for (uint32_t i = 0; i < m_arrTackleAttempts.count; ++i)
        if (now - m_arrTackleAttempts[i].second < maxAge)
            out.Add(m_arrTackleAttempts[i].first);
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::FilterPlayersLevelOrAhead(SPlayerList& out, SPlayerList list) const
{
    out.m_iCount = 0;
    const float own = GetDistanceToOwnGoalLine(m_tPosition);
    ForEachIn(list, [&](CQvSoccerPlayer* p) {
        if (GetDistanceToOwnGoalLine(p->m_tPosition) >= own)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::FilterPlayersNearerOwnGoalLine(SPlayerList& out, const SPlayerList& list,
                                                        const CQvEVector3& point) const
{
    const SPlayerList source = list;
    out.m_iCount = 0;
    const float reference = GetDistanceToOwnGoalLine(point);
    ForEachIn(source, [&](CQvSoccerPlayer* p) {
        if (GetDistanceToOwnGoalLine(p->m_tPosition) < reference)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::CountPlayersNearerOwnGoalLine(const SPlayerList& list, const CQvEVector3& point) const
{
    SPlayerList out;
    return FilterPlayersNearerOwnGoalLine(out, list, point);
}

int32_t CQvSoccerPlayer::SplitPlayersByAngle(SPlayerList& out, const SPlayerList& list, const CQvEVector3& origin,
                                             const CQvEVector3& dir, float maxDeg, SPlayerList& rest) const
{
    const SPlayerList source = list;
    out.m_iCount = 0;
    rest.m_iCount = 0;
    const CQvEVector3 axis = Normalised(dir);
    ForEachIn(source, [&](CQvSoccerPlayer* p) {
        if (AngleDegrees(Normalised(p->m_tPosition - origin), axis) <= maxDeg)
            out.Add(p);
        else
            rest.Add(p);
    });
    return out.m_iCount;
}

void CQvSoccerPlayer::SortPlayersByRivalGoalLine(SPlayerList& list, bool predicted, float* keys) const
{
    const float goal = RivalGoalCentre(m_pTeam).z;
    SKeyed keyed[SPlayerList::kCapacity];
    int32_t count = 0;
    ForEachIn(list, [&](CQvSoccerPlayer* p) { keyed[count++] = {std::fabs(PositionOf(p, predicted).z - goal), p}; });
    SortByKeys(list, keyed, count, keys);
}

int32_t CQvSoccerPlayer::GetPlayersAhead(SPlayerList& out, const SPlayerList& list, const CQvEVector3& point,
                                         bool ahead, bool predicted) const
{
    const SPlayerList source = list;
    out.m_iCount = 0;
    const float reference = GetDistanceToRivalGoalLine(point);
    ForEachIn(source, [&](CQvSoccerPlayer* p) {
        const float d = GetDistanceToRivalGoalLine(PositionOf(p, predicted));
        if (ahead ? d < reference : d > reference)
            out.Add(p);
    });
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetPlayersAheadPredicted(SPlayerList& out, const SPlayerList& list, const CQvEVector3& point,
                                                  bool predicted) const
{
    return GetPlayersAhead(out, list, point, true, predicted);
}

// ---- Single players

CQvSoccerPlayer* CQvSoccerPlayer::GetNearestTeammate(float minDist) const
{
    // The nearest admitted one, the earlier of equals.
    CQvSoccerPlayer* best = nullptr;
    float bestKey = FLT_MAX;
    ForEach(m_pTeam, [&](CQvSoccerPlayer* p) {
        if (p == this || (m_pTeam && p == m_pTeam->m_pGoalkeeper))
            return;
        const float d = DistSq(p->m_tPosition, m_tPosition);
        if (d >= minDist * minDist && (!best || d < bestKey))
        {
            best = p;
            bestKey = d;
        }
    });
    return best;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetNearestRival() const
{
    CQvSoccerPlayer* best = nullptr;
    float bestKey = FLT_MAX;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        const float d = DistSq(p->m_tPosition, m_tPosition);
        if (!best || d < bestKey)
        {
            best = p;
            bestKey = d;
        }
    });
    return best;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetNearestRivalNotHoldingBall() const
{
    const CQvSoccerPlayer* owner = Ball() ? Ball()->GetOwner() : nullptr;
    CQvSoccerPlayer* best = nullptr;
    float bestKey = FLT_MAX;
    // The first rival starts the search even when he holds the ball.
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        const float d = DistSq(p->m_tPosition, m_tPosition);
        if (!best)
        {
            best = p;
            bestKey = d;
        }
        else if (p != owner && d < bestKey)
        {
            best = p;
            bestKey = d;
        }
    });
    return best;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetNearestPlayer() const
{
    CQvSoccerPlayer* rival = GetNearestRival();
    CQvSoccerPlayer* mate = GetNearestTeammate(0.0f);
    if (!rival || !mate)
        return rival ? rival : mate;
    return DistSq(mate->m_tPosition, m_tPosition) < DistSq(rival->m_tPosition, m_tPosition) ? mate : rival;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetNearestOutfieldRivalToBall() const
{
    if (!Ball())
        return nullptr;
    const CQvEVector3 ball = Ball()->GetPosition();
    CQvSoccerPlayer* best = nullptr;
    float bestKey = FLT_MAX;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (IsGoalkeeperByDemarcacion(p))
            return;
        const float d = DistSq(p->m_tPosition, ball);
        if (!best || d < bestKey)
        {
            best = p;
            bestKey = d;
        }
    });
    return best;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetRivalToPress() const
{
    const CQvSoccerTeam* rivals = GetRivalTeam();
    if (!Ball() || !rivals)
        return nullptr;
    CQvSoccerPlayer* owner = Ball()->GetOwner();
    if (owner && owner->m_pTeam == rivals)
        return owner;
    CQvSoccerPlayer* kicker = Ball()->GetLastKicker();
    if (!owner && kicker && kicker->m_pTeam == rivals && QvMatchTime() - Ball()->m_fLastKickTime < 1.0f)
        return kicker;
    SPlayerList sorted = rivals->m_tPlayers;
    SortPlayersByDistance(sorted, Ball()->GetPosition(), false);
    return sorted.Size() > 0 ? sorted.m_arrPlayers[0] : nullptr;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetDeepestRival() const
{
    const bool positive = SideOf(m_pTeam) == 0;
    CQvSoccerPlayer* best = nullptr;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (!best || (positive ? p->m_tPosition.z > best->m_tPosition.z : p->m_tPosition.z < best->m_tPosition.z))
            best = p;
    });
    return best;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetRearmostOf(SPlayerList list) const
{
    CQvSoccerPlayer* best = nullptr;
    float bestKey = FLT_MAX;
    ForEachIn(list, [&](CQvSoccerPlayer* p) {
        if (p == this || IsGoalkeeperByDemarcacion(p))
            return;
        const float d = GetDistanceToOwnGoalLine(p->m_tPosition);
        if (!best || d < bestKey)
        {
            best = p;
            bestKey = d;
        }
    });
    return best;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetRearmostTeammate() const
{
    return m_pTeam ? GetRearmostOf(m_pTeam->m_tPlayers) : nullptr;
}

// ---- Counts and tests

int32_t CQvSoccerPlayer::CountRivalsInRadius(float r) const { return CountRivalsNearPoint(r, m_tPosition); }

int32_t CQvSoccerPlayer::CountRivalsNearPoint(float r, const CQvEVector3& point) const
{
    int32_t count = 0;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (DistSq(p->m_tPosition, point) < r * r)
            ++count;
    });
    return count;
}

int32_t CQvSoccerPlayer::CountTeammatesInRivalHalf() const
{
    const int32_t rivalSide = 1 - SideOf(m_pTeam);
    int32_t count = 0;
    ForEach(m_pTeam, [&](CQvSoccerPlayer* p) {
        if (p != this && !IsGoalkeeperByDemarcacion(p) && InOwnHalf(rivalSide, p->m_tPosition.z))
            ++count;
    });
    return count;
}

float CQvSoccerPlayer::GetMinRivalDistanceSq() const
{
    float best = 3.4028235e38f;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) { best = std::min(best, DistSq2D(p->m_tPosition, m_tPosition)); });
    return best;
}

bool CQvSoccerPlayer::IsNearerRivalGoalThanRivals() const
{
    const CQvEVector3 goal = RivalGoalCentre(m_pTeam);
    const float own = DistSq2D(m_tPosition, goal);
    bool nearest = true;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (!IsGoalkeeperByDemarcacion(p) && DistSq2D(p->m_tPosition, goal) < own)
            nearest = false;
    });
    return nearest;
}

bool CQvSoccerPlayer::IsRivalNearPointAhead(const CQvEVector3& dir) const
{
    return CountRivalsNearPoint(4.5f, m_tPosition + dir * 5.0f) > 0;
}

bool CQvSoccerPlayer::IsBeyondRivalLine() const
{
    const CQvSoccerTeam* rivals = GetRivalTeam();
    if (!rivals)
        return false;
    const CQvCamp* camp = Camp();
    const CQvSoccerPlayer* highlighted = camp ? camp->m_pHighlightedPlayer : nullptr;
    const float margin = !highlighted ? 0.0f : (highlighted->m_pTeam == m_pTeam ? 0.6f : -0.6f);
    const float line = rivals->m_fOffsideLine;
    const CQvGoal* goal = RivalGoal(m_pTeam);
    const bool positiveEnd = goal ? goal->GetSide() == 0 : SideOf(rivals) == 0;
    return positiveEnd ? m_tPosition.z > line + margin : m_tPosition.z < line - margin;
}

float CQvSoccerPlayer::GetDepthBeyondRivalLine() const
{
    const float goal = RivalGoalCentre(m_pTeam).z;
    const SPlayerList* rivals = PlayersOf(GetRivalTeam());
    float nearest = 3.4028235e38f;
    // The first slot, the goalkeeper's, is not looked at.
    for (int32_t i = 1; rivals && i < rivals->Size(); ++i)
        if (const CQvSoccerPlayer* p = rivals->m_arrPlayers[i])
            nearest = std::min(nearest, std::fabs(p->m_tPosition.z - goal));
    return std::fabs(m_tPosition.z - goal) - nearest;
}

float CQvSoccerPlayer::GetRivalPressure(bool excludeGoalkeeper) const
{
    const CQvEVector3 axis = GetAttackAxis();
    const bool farFromOwnGoal = DistSq(m_tPosition, OwnGoalCentre(m_pTeam)) >= 784.0f;
    float pressure = 0.0f;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (excludeGoalkeeper && IsGoalkeeperByDemarcacion(p))
            return;
        const CQvEVector3 d = p->m_tPosition - m_tPosition;
        const float distance = d.Length();
        if (!(distance < 20.0f))
            return;
        float value = 20.0f - distance;
        if (Dot3(Normalised(d), axis) <= 0.7071f && farFromOwnGoal)
            value *= 0.33f;
        pressure = std::max(pressure, value);
    });
    return pressure;
}

namespace {
bool InTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, const CQvEVector3& p)
{
    return PointInTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, p.x, p.y, p.z);
}
} // namespace

bool CQvSoccerPlayer::IsAnyRivalInTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c) const
{
    const CQvSoccerTeam* rivals = GetRivalTeam();
    bool any = false;
    ForEach(rivals, [&](CQvSoccerPlayer* p) {
        if (!IsKeeperSlot(rivals, p) && InTriangle(a, b, c, p->m_tPosition))
            any = true;
    });
    return any;
}

bool CQvSoccerPlayer::IsNoRivalInTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c) const
{
    bool none = true;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (InTriangle(a, b, c, p->m_tPosition))
            none = false;
    });
    return none;
}

bool CQvSoccerPlayer::AnyRivalAdvancing() const
{
    bool any = false;
    ForEach(GetRivalTeam(), [&](CQvSoccerPlayer* p) {
        if (!IsGoalkeeperByDemarcacion(p) && p->m_bAdvancing)
            any = true;
    });
    return any;
}

void CQvSoccerPlayer::SetAuxSortKeyByDistance(const SPlayerList& list, float (&keys)[SPlayerList::kCapacity]) const
{
    for (int32_t i = 0; i < list.Size(); ++i)
        keys[i] = list.m_arrPlayers[i] ? DistSq(list.m_arrPlayers[i]->m_tPosition, m_tPosition) : FLT_MAX;
}

bool CQvSoccerPlayer::IsPlayerAheadOfMe(const CQvSoccerPlayer* other) const
{
    return other && IsAheadZ(SideOf(m_pTeam), other->m_tPosition.z, m_tPosition.z);
}

bool CQvSoccerPlayer::IsPlayerBehind(const CQvSoccerPlayer* other) const
{
    return other && IsAheadZ(SideOf(m_pTeam), m_tPosition.z, other->m_tPosition.z);
}

bool CQvSoccerPlayer::IsNotFreeOnTouchline(float r, float margin) const
{
    SPlayerList near, level;
    GetPlayersInRadius(near, r);
    if (FilterPlayersLevelOrAhead(level, near) == 0)
        return true;
    float nearest = FLT_MAX;
    ForEachIn(level, [&](CQvSoccerPlayer* p) {
        nearest = std::min(nearest, std::fabs(p->m_tPosition.x - p->GetNearestTouchlineFoot().x));
    });
    const float own = std::fabs(m_tPosition.x - GetNearestTouchlineFoot().x);
    return !(nearest > own + margin);
}

bool CQvSoccerPlayer::GetDemarcacionSideFlag() const
{
    const CQvCamp* camp = Camp();
    if (camp && camp->m_pRestartTeam && camp->m_pRestartTeam == m_pTeam)
        return true;
    const int32_t area = GetBallPlayArea();
    if (area == 3)
        return true;
    if (area != 2)
        return false;
    if (IsBallNearFinishingZone(12.0f))
        return true;
    return Ball() && !Ball()->GetOwner() && !IsBallInOwnHalf();
}

bool CQvSoccerPlayer::IsBallNearFinishingZone(float x) const
{
    if (GetBallPlayArea() == 3)
        return true;
    if (!Ball())
        return false;
    // The edge of the finishing zone: 0.72 of the length for side 1, 0.28 for
    // side 0, taken by its distance from the halfway line so that both sides
    // answer alike.
    const int32_t side = SideOf(m_pTeam);
    CQvEVector3 edge(0.0f, 0.0f, side == 0 ? -23.078f : 23.078f);
    if (const CQvCamp* camp = Camp())
        camp->GetRelativePoint(camp->GetZone(CQvCamp::kWholePitchZone), side == 0 ? 0.28f : 0.72f, 1.0f, edge);
    const float ballToGoal = std::fabs(Ball()->GetPosition().z - RivalGoalCentre(m_pTeam).z);
    return std::fabs(edge.z) + x > ballToGoal;
}
