// Off-ball runs: where a player of the team on the ball runs to get free of
// his marker. Candidates are sampled around a target area and pruned by the
// pitch, the offside line, the pass lanes from the ball, the vision cones of
// the rivals near him and the room the others leave.
#include "match/player/QvSoccerPlayerRuns.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/math/QvETriangleEx.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {

const CQvEVector3 kZeroSoccerPlayerRuns(0.0f, 0.0f, 0.0f);
const CQvEVector3 kUp(0.0f, 1.0f, 0.0f);

CQvEVector3 ClampPitchSoccerPlayerRuns(const CQvEVector3& p, float margin)
{
    return g_pCamp ? g_pCamp->ClampToPitch(p, margin) : ClampToPitch(p, margin);
}

// Turned about the up axis in the engine's sense: (-1, 0, 0) by a positive
// angle goes toward (0, 0, 1).
CQvEVector3 Turned(CQvEVector3 v, float angle)
{
    CQvEQuaternion q;
    q.FromAxisAngle(kUp, angle);
    v.Rotate(q);
    return Normalised(v);
}

float Cross2(const CQvEVector2& o, const CQvEVector2& a, const CQvEVector2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Within(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Whether two ground segments cross or touch.
bool SegmentsMeet(const CQvEVector2& a, const CQvEVector2& b, const CQvEVector2& c, const CQvEVector2& d)
{
    const float d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
    if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
        ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f)))
        return true;
    auto on = [](const CQvEVector2& p, const CQvEVector2& q, const CQvEVector2& r) {
        return Within(r.x, p.x, q.x) && Within(r.y, p.y, q.y);
    };
    return (d1 == 0.0f && on(c, d, a)) || (d2 == 0.0f && on(c, d, b)) || (d3 == 0.0f && on(a, b, c)) ||
           (d4 == 0.0f && on(a, b, d));
}

const SPlayerList* RivalsOf(const CQvSoccerPlayer* player) { return PlayersOf(player->GetRivalTeam()); }

// The distance along the pitch from the point to the line of the goal the team attacks.
float ToRivalGoalLine(const CQvSoccerTeam* team, const CQvEVector3& p)
{
    return std::fabs(RivalGoalCentre(team).z - p.z);
}

// Sorted by increasing room, then reversed: most room first.
TQvPoints MostRoomFirst(const CQvSoccerTeam* team, const TQvPoints& points, const SPlayerList& players)
{
    TQvPoints sorted;
    team->SortPointsByClearance(sorted, points, players, false);
    ReversePoints(sorted);
    return sorted;
}

TQvPoints RoomFromRivals(const CQvSoccerPlayer* player, const TQvPoints& points, bool predicted)
{
    const SPlayerList* rivals = RivalsOf(player);
    TQvPoints sorted;
    if (rivals)
        player->m_pTeam->SortPointsByClearance(sorted, points, *rivals, predicted);
    else
        sorted = points;
    ReversePoints(sorted);
    return sorted;
}

} // namespace

TQvPoints SortPointsByDistance(const TQvPoints& points, const CQvEVector3& reference)
{
    std::vector<uint32_t> order(points.count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return (points[a] - reference).LengthSq() < (points[b] - reference).LengthSq();
    });
    TQvPoints out;
    for (uint32_t i : order)
        out.Append(points[i]);
    return out;
}

void MakeLinePoints(TQvPoints& out, const CQvEVector3& start, float sign, float length, int32_t count)
{
    out.SetCount(0);
    if (!(length > 0.0f) || count <= 1)
        return;
    const float step = length / static_cast<float>(count - 1);
    for (int32_t i = 0; i < count; ++i)
        out.Append(start + CQvEVector3(static_cast<float>(i) * step * sign, 0.0f, 0.0f));
}

void MakeFanPoints(TQvPoints& out, const CQvEVector3& centre, const CQvEVector3& direction, int32_t count, float length,
                   const TQvEDArray<float>& radii)
{
    out.SetCount(0);
    if (radii.count == 0 || direction == kZeroSoccerPlayerRuns || length == 0.0f || count <= 1)
        return;
    const CQvEVector3 d = Normalised(direction);
    const CQvEVector3 side = Turned(d, 1.5707964f);
    const float step = length / static_cast<float>(count - 1);
    for (uint32_t r = 0; r < radii.count; ++r)
        for (int32_t j = 0; j < count; ++j)
        {
            const CQvEVector3 base = centre + d * (static_cast<float>(j) * step);
            out.Append(base + side * radii[r]);
            out.Append(base - side * radii[r]);
        }
}

void CollectPlayerPositions(TQvPoints& out, const SPlayerList& players, bool predicted)
{
    out.SetCount(0);
    for (int32_t i = 0; i < players.Size(); ++i)
        out.Append(PositionOf(players.m_arrPlayers[i], predicted));
}

CQvETriangleEx MakeVisionCone(const CQvSoccerPlayer* rival)
{
    const CQvEVector3 v0 = rival->GetPosition();
    const CQvEVector3 facing = rival->GetVelocity();
    const CQvEVector3 left = Turned(facing, 0.7853982f);
    const CQvEVector3 right = Turned(facing, -0.7853982f);
    return CQvETriangleEx(v0, v0 + left * 10.0f, v0 + right * 10.0f);
}

void FilterPointsOutsideCones(TQvPoints& out, const CQvEVector3& from, const TQvPoints& candidates,
                              const TQvEDArray<CQvETriangleEx>& cones)
{
    out.SetCount(0);
    const CQvEVector2 f = Vector3ToPitch2(from);
    for (uint32_t i = 0; i < candidates.count; ++i)
    {
        const CQvEVector2 x = Vector3ToPitch2(candidates[i]);
        bool crossed = false;
        for (uint32_t c = 0; c < cones.count && !crossed; ++c)
            for (int e = 0; e < 3 && !crossed; ++e)
            {
                const CQvEVector2 a = Vector3ToPitch2(cones[c].GetVertex(e));
                const CQvEVector2 b = Vector3ToPitch2(cones[c].GetVertex((e + 1) % 3));
                crossed = SegmentsMeet(f, x, a, b);
            }
        if (!crossed)
            out.Append(candidates[i]);
    }
}

void RemovePointsOutsideField(TQvPoints& points)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < points.count; ++i)
    {
        const CQvEVector3& p = points[i];
        const bool inside = g_pCamp ? g_pCamp->IsInsideField(p) : (std::fabs(p.x) <= 30.0f && std::fabs(p.z) <= 52.45f);
        if (inside)
            points[kept++] = p;
    }
    points.SetCount(kept);
}

float& ComputeOffsideLineZ(const CQvSoccerTeam* team, float& out, bool predicted)
{
    out = 0.0f;
    if (!team)
        return out;
    const CQvBall* ball = g_pBall;
    const CQvSoccerPlayer* owner = ball ? ball->GetOwner() : nullptr;
    const CQvSoccerPlayer* toucher = g_pCamp ? g_pCamp->m_pLastToucher : nullptr;
    const bool ours = owner ? owner->m_pTeam == team : (toucher && toucher->m_pTeam == team);
    if (!ball || !ours)
    {
        out = RivalGoalCentre(team).z;
        return out;
    }
    const CQvEVector3 ballPoint =
        predicted ? ball->GetPosition() + ball->GetVelocity() * ball->GetSpeed() : ball->GetGroundPosition();
    const SPlayerList* rivals = PlayersOf(team->GetRivalTeam());
    if (!rivals || rivals->Size() < 2)
        return out;
    std::vector<float> depth;
    for (int32_t i = 0; i < rivals->Size(); ++i)
        depth.push_back(ToRivalGoalLine(team, PositionOf(rivals->m_arrPlayers[i], predicted)));
    std::vector<int32_t> order(depth.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return depth[a] < depth[b]; });
    const CQvSoccerPlayer* second = rivals->m_arrPlayers[order[1]];
    const float secondZ = PositionOf(second, predicted).z;
    out = ToRivalGoalLine(team, ballPoint) > depth[order[1]] ? secondZ : ballPoint.z;
    if (team->IsInOwnHalf(CQvEVector3(0.0f, 0.0f, out)))
        out = 0.0f;
    return out;
}

void UpdateTeamPredictedPositions(CQvSoccerTeam* team)
{
    if (!team)
        return;
    // Other players' fields: written under their team's lock.
    CQvSoccerTeam::Lock lock(*team);
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
        const float v = p->GetSpeed() < 0.5f ? p->GetSpeed() : p->GetGaitReach(p->m_iGait);
        p->SetPredictedPosition(ClampPitchSoccerPlayerRuns(p->GetPosition() + p->GetVelocity() * v, 0.5f));
    }
}

void RemoveOffsidePoints(TQvPoints& points, const CQvSoccerTeam* team, bool predicted)
{
    if (!team)
        return;
    float z = 0.0f;
    ComputeOffsideLineZ(team, z, predicted);
    const float line = ToRivalGoalLine(team, CQvEVector3(0.0f, 0.0f, z));
    uint32_t kept = 0;
    for (uint32_t i = 0; i < points.count; ++i)
        if (!(ToRivalGoalLine(team, points[i]) < line))
            points[kept++] = points[i];
    points.SetCount(kept);
}

float MinSquaredDistanceBetween(const TQvPoints& a, const TQvPoints& b)
{
    float best = FLT_MAX;
    for (uint32_t i = 0; i < a.count; ++i)
        for (uint32_t j = 0; j < b.count; ++j)
            best = std::min(best, (a[i] - b[j]).LengthSq());
    return best;
}

CQvEVector3& PickPointNearestRivalGoal(CQvEVector3& out, const CQvSoccerTeam* team, const TQvPoints& points)
{
    out = kZeroSoccerPlayerRuns;
    if (!team)
        return out;
    float best = FLT_MAX;
    for (uint32_t i = 0; i < points.count; ++i)
    {
        const float d = (team->GetNearestRivalGoalPoint(points[i]) - points[i]).LengthSq();
        if (d < best)
        {
            best = d;
            out = points[i];
        }
    }
    return out;
}

CQvEVector3& PickPointByDistance(CQvEVector3& out, const TQvPoints& points, const CQvEVector3& reference, bool farthest)
{
    out = kZeroSoccerPlayerRuns;
    if (points.count == 0)
        return out;
    const TQvPoints sorted = SortPointsByDistance(points, reference);
    out = farthest ? sorted[sorted.count - 1] : sorted[0];
    return out;
}

void MakeSquareCorners(const CQvEVector3& centre, float half, CQvEVector3& a, CQvEVector3& b, CQvEVector3& c,
                       CQvEVector3& d, float offsetX, float height, float offsetZ)
{
    a = CQvEVector3(centre.x + half + offsetX, height, centre.z - half + offsetZ);
    b = CQvEVector3(centre.x - half + offsetX, height, centre.z - half + offsetZ);
    c = CQvEVector3(centre.x + half + offsetX, height, centre.z + half + offsetZ);
    d = CQvEVector3(centre.x - half + offsetX, height, centre.z + half + offsetZ);
}

void ReversePoints(TQvPoints& points)
{
    for (uint32_t i = 0, j = points.count; i + 1 < j; ++i, --j)
        std::swap(points[i], points[j - 1]);
}

float AbsDifference(float a, float b) { return std::fabs(a - b); }

CQvEVector3& FindLineSpacePoint(CQvEVector3& out, CQvSoccerPlayer* player, const CQvEVector3& start, float length,
                                int32_t count, bool predicted)
{
    out = kZeroSoccerPlayerRuns;
    if (!player || !(length > 0.0f) || count < 2 || !player->m_pTeam)
        return out;
    const float sign = RivalGoalCentre(player->m_pTeam).x - player->GetPosition().x < 0.0f ? -1.0f : 1.0f;
    TQvPoints line;
    MakeLinePoints(line, start, sign, length, count);
    const TQvPoints list = RoomFromRivals(player, line, predicted);
    if (list.count)
        out = list[0];
    return out;
}

bool FindFreeSpacePoint(CQvSoccerPlayer* player, CQvEVector3& out, const CQvEVector3& p, float r,
                        const TQvEDArray<float>& radii)
{
    out = kZeroSoccerPlayerRuns;
    if (!player || !player->m_pTeam)
        return false;
    CQvSoccerTeam* team = player->m_pTeam;
    const CQvEVector3 a = player->GetAttackDirection();
    const CQvEVector3 c = ClampPitchSoccerPlayerRuns(p, 0.5f);
    TQvPoints fan;
    MakeFanPoints(fan, c, a, 10, r, radii);
    RemovePointsOutsideField(fan);
    UpdateTeamPredictedPositions(player->GetRivalTeam());
    RemoveOffsidePoints(fan, team, true);

    const SPlayerList* rivals = RivalsOf(player);
    const SPlayerList noRivals;
    const SPlayerList& blockers = rivals ? *rivals : noRivals;
    const CQvEVector3 ball = g_pBall ? g_pBall->GetGroundPosition() : player->GetPosition();
    TQvPoints lanes = player->FilterReachableTargets(fan, blockers, ball, true);
    if (lanes.count == 0)
        lanes = fan;

    TQvPoints rivalPoints;
    CollectPlayerPositions(rivalPoints, blockers, true);
    const CQvEVector3 goal = player->GetNearestRivalGoalPoint();
    TQvPoints list = MinSquaredDistanceBetween(rivalPoints, lanes) < 49.0f ? MostRoomFirst(team, lanes, blockers)
                                                                           : SortPointsByDistance(lanes, goal);
    if (list.count > 3)
        team->KeepLeadingFraction(list, 0.35f);

    SPlayerList mates;
    player->GetTeammatesNear(mates, c + a * 5.0f, 15.0f, true);
    if (list.count == 0)
        out = ClampPitchSoccerPlayerRuns(c + a * 5.0f, 0.5f);
    else if (mates.Size() > 0)
        out = MostRoomFirst(team, list, mates)[0];
    else
        PickPointByDistance(out, list, goal, false);
    return true;
}

CQvEVector3& ComputeDesmarquePoint(CQvEVector3& out, CQvSoccerPlayer* player)
{
    out = kZeroSoccerPlayerRuns;
    if (!player || !player->m_pTeam)
        return out;
    TQvEDArray<float> radii;
    const CQvEVector3 at = player->GetPosition();
    const CQvEVector3 a = player->GetAttackDirection();
    UpdateTeamPredictedPositions(player->GetRivalTeam());
    float z0 = 0.0f;
    ComputeOffsideLineZ(player->m_pTeam, z0, true);
    const float b = std::fabs(at.z - z0);
    if (b > 10.0f)
    {
        // Far from the attacking line: the roomiest point across the pitch ahead, then beyond it.
        const float c = std::clamp(b - 5.0f, 5.0f, 10.0f);
        CQvEVector3 q;
        FindLineSpacePoint(q, player, at + a * 5.0f, c, 10, true);
        radii.Append(0.5f);
        radii.Append(1.5f);
        FindFreeSpacePoint(player, out, q + a * 7.5f, 7.5f, radii);
        return out;
    }
    SPlayerList near, ahead;
    player->GetPlayersInRadius(near, 10.0f);
    player->GetPlayersAheadPredicted(ahead, near, at, true);
    if (ahead.Size() > 0)
    {
        // Along the line, out of the sight of the rivals ahead of him.
        TQvEDArray<CQvETriangleEx> cones;
        for (int32_t i = 0; i < ahead.Size(); ++i)
            cones.Append(MakeVisionCone(ahead.m_arrPlayers[i]));
        const float sign = RivalGoalCentre(player->m_pTeam).x - at.x < 0.0f ? -1.0f : 1.0f;
        TQvPoints line, keep;
        MakeLinePoints(line, CQvEVector3(at.x + 3.0f * a.x, 3.0f * a.y, z0 + 3.0f * a.z), sign, 10.0f, 10);
        FilterPointsOutsideCones(keep, at, line, cones);
        if (keep.count)
        {
            CQvEVector3 best;
            PickPointNearestRivalGoal(best, player->m_pTeam, keep);
            radii.Append(0.5f);
            radii.Append(1.5f);
            FindFreeSpacePoint(player, out, best + a * 5.0f, 5.0f, radii);
            return out;
        }
    }
    FindFreeSpacePoint(player, out, at + a * 5.0f, 5.0f, radii);
    return out;
}
