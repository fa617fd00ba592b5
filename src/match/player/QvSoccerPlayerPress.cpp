// Further match player queries: players near a point, the most advanced of a
// demarcation, whether a kick can be cut out, the support spot of a run, the
// byline, dragging the ball along, and the points where he cuts the ball's
// line, marks a man at a restart or presses a rival.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvEConstants.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
bool Listed(const SPlayerList& list, const CQvSoccerPlayer* player)
{
    for (int32_t i = 0; i < list.Size(); ++i)
        if (list.m_arrPlayers[i] == player)
            return true;
    return false;
}

// Removes the entry, the last one moving into its place.
void RemoveUnordered(SPlayerList& list, const CQvSoccerPlayer* player) { list.Remove(player, false); }

struct SSeg2
{
    float ax, ay, bx, by;
};

// Where two 2-D segments cross: the point on the first at its parameter.
bool Intersect2D(const SSeg2& p, const SSeg2& q, float& x, float& y)
{
    // The segment crossing the zones' edge queries need.
    const float rx = p.bx - p.ax, ry = p.by - p.ay;
    const float sx = q.bx - q.ax, sy = q.by - q.ay;
    const float den = rx * sy - ry * sx;
    if (den == 0.0f)
        return false;
    const float qpx = q.ax - p.ax, qpy = q.ay - p.ay;
    const float t = (qpx * sy - qpy * sx) / den;
    const float u = (qpx * ry - qpy * rx) / den;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    x = p.ax + t * rx;
    y = p.ay + t * ry;
    return true;
}

// The points of a 2-D segment on a circle; the count is 0, 1 or 2.
int32_t SegmentCircle(const CQvEVector2& a, const CQvEVector2& b, const CQvEVector2& centre, float radius,
                      CQvEVector2 (&points)[2])
{
    // Where a ground segment first enters a circle.
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float fx = a.x - centre.x, fy = a.y - centre.y;
    const float qa = dx * dx + dy * dy;
    if (qa == 0.0f)
        return 0;
    const float qb = 2.0f * (fx * dx + fy * dy);
    const float qc = fx * fx + fy * fy - radius * radius;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (disc < 0.0f)
        return 0;
    const float root = std::sqrt(disc);
    int32_t count = 0;
    for (float t : {(-qb - root) / (2.0f * qa), (-qb + root) / (2.0f * qa)})
        if (t >= 0.0f && t <= 1.0f && (count == 0 || disc > 0.0f))
            points[count++] = CQvEVector2(a.x + dx * t, a.y + dy * t);
    return count;
}

} // namespace

namespace qvplayer {
// Where each listed player will be in t seconds at his current pace along
// his facing (kept in the call: the jobs never write another player).
CQvEVector3 PredictedPosition(const CQvSoccerPlayer* p, float t)
{
    // The same prediction as the team's UpdatePredictedPositions, without writing the players.
    const float dt = g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f;
    const float speed = dt > 0.0f ? ((p->m_tPosition - p->m_tPrevPosition) / dt).Length() : 0.0f;
    return qvplayer::ClampToPitch(p->m_tPosition + p->GetVelocity() * (t * speed), 0.5f);
}
} // namespace qvplayer

namespace {

CQvEVector3 Flat(CQvEVector3 v)
{
    v.y = 0.0f;
    return v;
}

const CQvCampSide* CampSideOf(const CQvSoccerTeam* team)
{
    if (team && team->m_pCampSide)
        return team->m_pCampSide;
    CQvCamp* camp = Camp();
    return camp && team ? camp->GetSide(SideOf(team)) : nullptr;
}
} // namespace

// ---- Near and nearest

int32_t CQvSoccerPlayer::GetRivalsNearExcluding(SPlayerList& out, const CQvEVector3& point, float r,
                                                const SPlayerList& exclude, bool predicted) const
{
    const SPlayerList excluded = exclude;
    out.m_iCount = 0;
    if (const SPlayerList* rivals = PlayersOf(GetRivalTeam()))
        for (int32_t i = 0; i < rivals->Size(); ++i)
            if (CQvSoccerPlayer* p = rivals->m_arrPlayers[i];
                p && !Listed(excluded, p) && DistSq(PositionOf(p, predicted), point) < r * r)
                out.Add(p);
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetRivalsNear(SPlayerList& out, const CQvEVector3& point, float r, bool predicted) const
{
    return GetRivalsNearExcluding(out, point, r, SPlayerList(), predicted);
}

int32_t CQvSoccerPlayer::GetTeammatesNearExcluding(SPlayerList& out, const CQvEVector3& point, float r,
                                                   const SPlayerList& exclude, bool predicted) const
{
    const SPlayerList excluded = exclude;
    out.m_iCount = 0;
    if (const SPlayerList* mates = PlayersOf(m_pTeam))
        for (int32_t i = 0; i < mates->Size(); ++i)
            if (CQvSoccerPlayer* p = mates->m_arrPlayers[i];
                p && p != this && !Listed(excluded, p) && DistSq(PositionOf(p, predicted), point) < r * r)
                out.Add(p);
    return out.m_iCount;
}

int32_t CQvSoccerPlayer::GetTeammatesNear(SPlayerList& out, const CQvEVector3& point, float r, bool predicted) const
{
    return GetTeammatesNearExcluding(out, point, r, SPlayerList(), predicted);
}

int32_t CQvSoccerPlayer::GetTeammatesNearestToPoint(SPlayerList& out, const SPlayerList& exclude,
                                                    const CQvEVector3& point) const
{
    const SPlayerList excluded = exclude;
    out.m_iCount = 0;
    if (const SPlayerList* mates = PlayersOf(m_pTeam))
        for (int32_t i = 0; i < mates->Size(); ++i)
            if (CQvSoccerPlayer* p = mates->m_arrPlayers[i]; p && !Listed(excluded, p))
                out.Add(p);
    SortPlayersByDistance(out, point, false);
    return out.m_iCount;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetRearmostRival() const
{
    const CQvSoccerTeam* rivals = GetRivalTeam();
    return rivals ? GetRearmostOf(rivals->m_tPlayers) : nullptr;
}

int32_t CQvSoccerPlayer::GetTeammatesOfDemarcacion(SPlayerList& out, int32_t demarcation) const
{
    out.m_iCount = 0;
    if (m_pTeam)
        m_pTeam->GetPlayersOfDemarcacion(out, demarcation);
    RemoveUnordered(out, this);
    return out.m_iCount;
}

CQvSoccerPlayer* CQvSoccerPlayer::GetMostAdvancedTeammateOfDemarcacion(int32_t demarcation) const
{
    SPlayerList mates;
    GetTeammatesOfDemarcacion(mates, demarcation);
    const float goal = OwnGoalCentre(m_pTeam).z;
    CQvSoccerPlayer* best = nullptr;
    float farthest = -1.0f;
    for (int32_t i = 0; i < mates.Size(); ++i)
        if (CQvSoccerPlayer* p = mates.m_arrPlayers[i])
            if (const float d = std::fabs(goal - p->m_tPosition.z); d > farthest)
            {
                farthest = d;
                best = p;
            }
    return best;
}

bool CQvSoccerPlayer::IsFarthestTeammateFromPoint(const CQvEVector3& point, const CQvSoccerPlayer* ignored) const
{
    if (!m_pTeam)
        return true;
    SPlayerList mates = m_pTeam->m_tPlayers;
    float keys[SPlayerList::kCapacity];
    SortPlayersByDistance(mates, point, false, keys);
    const float own = DistSq(m_tPosition, point);
    for (int32_t i = 0; i < mates.Size(); ++i)
        if (mates.m_arrPlayers[i] != ignored && keys[i] > own)
            return false;
    return true;
}

// ---- Other queries

bool CQvSoccerPlayer::IsBallAheadOfMe() const
{
    return g_pBall &&
           GetDistanceToRivalGoalLine(m_tPosition) > GetDistanceToRivalGoalLine(g_pBall->GetTargetPosition());
}

bool CQvSoccerPlayer::IsMostAdvancedPredicted(float t) const
{
    const int32_t side = SideOf(m_pTeam);
    if (const SPlayerList* mates = PlayersOf(m_pTeam))
        for (int32_t i = 0; i < mates->Size(); ++i)
            if (const CQvSoccerPlayer* p = mates->m_arrPlayers[i]; p && p != this)
            {
                const float z = (p->m_tPosition + p->m_tVelocity * t).z;
                if (side == 0 ? z < m_tPosition.z : z > m_tPosition.z)
                    return false;
            }
    return true;
}

int32_t CQvSoccerPlayer::CountRivalsAheadInZone() const
{
    const CQvCamp* camp = Camp();
    const SZona* zone = camp ? camp->GetLaneZone(m_tPosition) : nullptr;
    if (!zone)
        return 0;
    const float own = GetDistanceToRivalGoalLine(m_tPosition);
    int32_t count = 0;
    if (const SPlayerList* rivals = PlayersOf(GetRivalTeam()))
        for (int32_t i = 0; i < rivals->Size(); ++i)
            if (const CQvSoccerPlayer* p = rivals->m_arrPlayers[i];
                p && p != this && zone->ContainsXZ(p->m_tPosition) && !IsGoalkeeperByDemarcacion(p) &&
                GetDistanceToRivalGoalLine(p->m_tPosition) < own)
                ++count;
    return count;
}

CQvEVector3 CQvSoccerPlayer::GetBylinePoint() const
{
    // The goal line he attacks: the pitch's relative u = 1 for side 1, u = 0 for side 0.
    const bool far = SideOf(m_pTeam) != 0;
    CQvEVector3 a(30.0f, 0.0f, far ? 52.45f : -52.45f), b(-30.0f, 0.0f, a.z);
    if (const CQvCamp* camp = Camp())
    {
        const SZona& pitch = camp->GetZone(CQvCamp::kWholePitchZone);
        camp->GetRelativePoint(pitch, far ? 1.0f : 0.0f, far ? 0.0f : 1.0f, a);
        camp->GetRelativePoint(pitch, far ? 1.0f : 0.0f, far ? 1.0f : 0.0f, b);
    }
    CQvEVector3 out;
    SSegment3D(Flat(a), Flat(b)).ClosestPoint(Flat(m_tPosition), out);
    out.y = 0.0f;
    return out;
}

int32_t CQvSoccerPlayer::CountRivalsNearerToByline() const
{
    const CQvEVector3 byline = GetBylinePoint();
    const float own = DistSq(m_tPosition, byline);
    SPlayerList ahead;
    GetRivalsAhead(ahead);
    int32_t count = 0;
    for (int32_t i = 0; i < ahead.Size(); ++i)
        if (ahead.m_arrPlayers[i] && DistSq(ahead.m_arrPlayers[i]->m_tPosition, byline) < own)
            ++count;
    return count;
}

bool CQvSoccerPlayer::IsKickInterceptable(const CQvKickDesc& kick) const
{
    CQvEVector3 target = kick.m_vTarget;
    if (target == CQvEVector3(0.0f, 0.0f, 0.0f))
        target = kick.m_pReceiver ? kick.m_pReceiver->m_tPosition : CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 p = m_tPosition;
    const CQvEVector3 d = Normalised(target - p);
    CQvEVector3 e1 = d, e2 = d;
    e1.RotateY(0.2617994f);
    e2.RotateY(-0.2617994f);
    const CQvEVector3 c1 = p + e1 * 6.0f, c2 = p + e2 * 6.0f;
    const CQvEVector3 corners[3] = {p, c1, c2};
    SSeg2 edges[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        const CQvEVector2 a = Vector3ToPitch2(corners[i]), b = Vector3ToPitch2(corners[(i + 1) % 3]);
        edges[i] = {a.x, a.y, b.x, b.y};
    }
    auto inCone = [&](const CQvEVector3& q) {
        return PointInTriangle(p.x, p.y, p.z, c1.x, c1.y, c1.z, c2.x, c2.y, c2.z, q.x, q.y, q.z);
    };
    if (const SPlayerList* rivals = PlayersOf(GetRivalTeam()))
        for (int32_t i = 0; i < rivals->Size(); ++i)
        {
            const CQvSoccerPlayer* r = rivals->m_arrPlayers[i];
            if (!r)
                continue;
            const CQvEVector3 now = r->m_tPosition;
            const CQvEVector3 then = PredictedPosition(r, 1.0f);
            if (!(DistSq(now, p) < 36.0f) && !(DistSq(then, p) < 36.0f))
                continue;
            const CQvEVector2 a = Vector3ToPitch2(now), b = Vector3ToPitch2(then);
            const SSeg2 run{a.x, a.y, b.x, b.y};
            bool crosses = inCone(now) || inCone(then);
            for (const SSeg2& edge : edges)
            {
                float x = 0.0f, y = 0.0f;
                crosses = crosses || Intersect2D(run, edge, x, y);
            }
            if (!crosses)
                continue;
            const float facing = std::acos(std::clamp(Dot3(r->GetVelocity(), Normalised(p - now)), -1.0f, 1.0f));
            if (facing < 1.05f && DistSq(then, p) < DistSq(now, p) && (then - now).Length() >= 2.5f)
                return true;
        }
    return false;
}

bool CQvSoccerPlayer::FindSupportSpot(float horizon, bool flag, const CQvEVector3& reference,
                                      const SPlayerList& exclude, CQvEVector3& out) const
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvCamp* camp = Camp();
    if (!camp)
        return false;
    const SZona* lane = &camp->GetZone(14);
    if (camp->GetZone(12).ContainsXZ(m_tPosition))
        lane = &camp->GetZone(12);
    else if (camp->GetZone(13).ContainsXZ(m_tPosition))
        lane = &camp->GetZone(13);
    const SPlayerList excluded = exclude;
    const float limit = GetDistanceToRivalGoalLine(reference);
    CQvEVector3 best;
    float bestKey = FLT_MAX;
    bool found = false;
    if (const SPlayerList* mates = PlayersOf(m_pTeam))
        for (int32_t i = 0; i < mates->Size(); ++i)
        {
            const CQvSoccerPlayer* p = mates->m_arrPlayers[i];
            if (!p || Listed(excluded, p) || (p->m_bInRun && !flag))
                continue;
            const CQvEVector3 spot = PredictedPosition(p, horizon);
            if (!lane->ContainsXZ(spot) || !(GetDistanceToRivalGoalLine(spot) < limit))
                continue;
            // The nearest to the reference, the earlier of equals.
            if (const float key = DistSq(spot, reference); !found || key < bestKey)
            {
                found = true;
                bestKey = key;
                best = spot;
            }
        }
    if (found)
        out = best;
    return found;
}

bool CQvSoccerPlayer::IsMarkedBy(const CQvSoccerPlayer* player) const
{
    return player && std::find(m_lstMarkers.begin(), m_lstMarkers.end(), player) != m_lstMarkers.end();
}

void CQvSoccerPlayer::DragBallTowards(const CQvEVector3& point)
{
    CQvBall* ball = g_pBall;
    if (!ball)
        return;
    const CQvEVector3 b = ball->GetPosition();
    const CQvEVector3 aim(m_tAimPoint.x, b.y, m_tAimPoint.z);
    const CQvEVector3 a = Normalised(Flat(aim - b));
    CQvEVector3 v = point - b;
    if (v.Length() <= 0.5f)
        return;
    const CQvCamp* camp = Camp();
    if (camp && !camp->IsInsideField(point))
        return;
    // What points back against the aim is dropped.
    if (const float s = -Dot3(v, a); s > 0.0f)
        v += a * s;
    const float length = v.Length();
    if (length <= 0.5f)
        return;
    ball->Translate(v / length * (length - 0.5f));
}

void CQvSoccerPlayer::AdjustDemarcacionForPress(CQvEVector3& point) const
{
    if (!m_pTeam || m_pTeam->m_tTacticMod.presion != 1 || !m_pTeam->m_pEquipo)
        return;
    float forward = 0.0f, midfield = 0.0f;
    switch (m_pTeam->m_pEquipo->GetTactica().m_iNumPredefEsquema)
    {
    case 0:
    case 2:
    case 3:
    case 6:
    case 9:
        forward = 4.0f;
        midfield = 2.0f;
        break;
    case 4:
    case 5:
    case 7:
        forward = 5.0f;
        midfield = 2.5f;
        break;
    case 10:
    case 11:
        forward = 7.0f;
        midfield = 3.0f;
        break;
    default: return;
    }
    auto listed = [&](const TQvEDArray<E_DEMARCACION>& list) {
        for (uint32_t i = 0; i < list.count; ++i)
            if (static_cast<int32_t>(list[i]) == m_iDemarcacion)
                return true;
        return false;
    };
    // A player of both lists counts as a forward.
    const float shift = listed(m_pTeam->m_arrDelanteros) ? forward : (listed(m_pTeam->m_arrMedios) ? midfield : 0.0f);
    const float towardsOwnGoal = OwnGoalCentre(m_pTeam).z - m_tPosition.z;
    point.z += towardsOwnGoal > 0.0f ? shift : (towardsOwnGoal < 0.0f ? -shift : 0.0f);
}

void CQvSoccerPlayer::GetRingPoints(TQvEDArray<CQvEVector3>& out, const CQvEVector3& centre) const
{
    const TQvEDArray<CQvEVector3>& table = GetDirectionTables().directions;
    for (uint32_t k = 0; k < table.count; ++k)
        out.Append(centre + table[k]);
}

// ---- Intercept, marking and press points

bool SZona::IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEVector3& out) const
{
    const SSeg2 segment{start.x, start.z, end.x, end.z};
    for (int32_t i = 0; i < 4; ++i)
    {
        const CQvEVector3& a = m_avCorners[i];
        const CQvEVector3& b = m_avCorners[(i + 1) % 4];
        float x = 0.0f, z = 0.0f;
        if (Intersect2D(segment, SSeg2{a.x, a.z, b.x, b.z}, x, z))
        {
            out = CQvEVector3(x, 0.0f, z);
            return true;
        }
    }
    return false;
}

void CQvSoccerPlayer::GetBallLineInterceptPoint(CQvEVector3& out, CQvEVector3 d) const
{
    d.y = 0.0f;
    d = Normalised(d);
    const CQvEVector3 b = g_pBall ? Flat(g_pBall->GetPosition()) : CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 e = b + d * 25.0f;
    const CQvEVector3 p = Flat(m_tPosition);
    CQvEVector3 c;
    SSegment3D(b, e).ClosestPoint(p, c);
    c.y = 0.0f;
    const CQvCamp* camp = Camp();
    CQvEVector3 q = p;
    if (!camp || !camp->GetZone(CQvCamp::kWholePitchZone).IntersectSegment(b, e, q))
        q = p;
    const CQvEVector3 r = Flat(q * 0.85f + b * 0.15f);
    if (DistSq(p, c) > DistSq(p, r))
        out = r;
    else if (!camp || camp->GetZone(CQvCamp::kWholePitchZone).ContainsXZ(c))
        out = c;
    else
        out = r;
    out.y = 0.0f;
}

void CQvSoccerPlayer::GetNearestOwnGoalPoint(CQvEVector3& out) const
{
    const CQvGoal* goal = OwnGoal(m_pTeam);
    out = goal ? goal->GetNearestGoalPoint(m_tPosition) : OwnGoalCentre(m_pTeam);
}

bool CQvSoccerPlayer::GetSetPieceMarkingPoint(CQvEVector3& out) const
{
    const CQvSoccerPlayer* target = m_pSetPieceMarkTarget;
    if (!target)
        return false;
    out = target->m_tPosition;
    const CQvCampSide* side = CampSideOf(m_pTeam);
    if (side && side->IsInAreaBig(out))
    {
        out.z += SideOf(m_pTeam) == 0 ? 1.25f : -1.25f;
        return true;
    }
    CQvEVector3 g;
    GetNearestOwnGoalPoint(g);
    out += Normalised(g - target->m_tPosition) * 1.25f;
    return true;
}

void CQvSoccerPlayer::GetNearestBandQuad(SZona& zone, float a, float b, float c) const
{
    const float s = SideOf(m_pTeam) != 0 ? 1.0f : -1.0f;
    CQvEVector3 p = m_tPosition, f1, f2;
    TouchlineFeet(p, f1, f2);
    CQvEVector3 f = DistSq(f2, p) > DistSq(f1, p) ? f1 : f2;
    bool pMoved = false, fMoved = false;
    if (b != 0.0f)
    {
        p += Normalised(f - p) * b;
        pMoved = true;
    }
    if (c != 0.0f)
    {
        p.z += c * s;
        f.z += c * s;
        pMoved = fMoved = true;
    }
    CQvEVector3 corners[4] = {p, f, p + CQvEVector3(0.0f, 0.0f, a * s), f + CQvEVector3(0.0f, 0.0f, a * s)};
    const bool clamp[4] = {pMoved, fMoved, true, true};
    for (int32_t i = 0; i < 4; ++i)
    {
        corners[i].y = 0.0f;
        if (clamp[i])
            corners[i] = qvplayer::ClampToPitch(corners[i], 0.0f);
    }
    zone.SetCorners(corners[0], corners[1], corners[2], corners[3]);
    zone.m_vOrigin = zone.m_vLongEnd = zone.m_vShortEnd = CQvEVector3(0.0f, 0.0f, 0.0f);
}

void MakeRectangleZone(SZona& zone, const CQvEVector3& centre, float w, float h)
{
    const float hw = w / 2.0f, hh = h / 2.0f;
    const CQvEVector3 c0 = centre + CQvEVector3(hw, 0.0f, hh), c1 = centre + CQvEVector3(-hw, 0.0f, hh);
    const CQvEVector3 c2 = centre + CQvEVector3(hw, 0.0f, -hh), c3 = centre + CQvEVector3(-hw, 0.0f, -hh);
    zone.SetCorners(c0, c1, c2, c3);
    zone.m_vOrigin = c2;
    zone.m_vLongEnd = c0;
    zone.m_vShortEnd = c3;
}

bool CQvSoccerPlayer::FindPressPoint(const CQvSoccerPlayer* rival, CQvEVector3& out) const
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    if (!rival)
        return false;
    const CQvEVector3 p = m_tPosition, r = rival->m_tPosition;
    if (GetDistanceToOwnGoalLine(p) - GetDistanceToOwnGoalLine(r) > 1.5f)
        return false;
    const CQvEVector3 dir = GetAttackDirection();
    const CQvEVector3 zero(0.0f, 0.0f, 0.0f);

    // K1: his depth in the rival's channel; K2: the rival's way to the goal at
    // the presser's distance from him; K3: a little further back from K2.
    const CQvEVector3 k1(r.x, 0.0f, p.z);
    CQvEVector3 k2 = zero;
    CQvEVector2 points[2];
    if (SegmentCircle(Vector3ToPitch2(r), Vector3ToPitch2(r - dir * 200.0f), Vector3ToPitch2(r), (p - r).Length(),
                      points) == 1)
    {
        const CQvEVector2& hit = points[0].x != 0.0f || points[0].y != 0.0f ? points[0] : points[1];
        k2 = qvplayer::ClampToPitch(Pitch2ToVector3(hit), 2.0f);
    }
    const CQvEVector3 k3 = k2 == zero ? zero : qvplayer::ClampToPitch(k2 - dir * 3.0f, 2.0f);

    // The rival's handicap when he faces away from the side's pressing cone.
    float handicap = 0.0f;
    if (const CQvCampSide* side = CampSideOf(m_pTeam))
    {
        const CQvEVector3& v = rival->GetVelocity();
        const float theta = side->m_fConeAngle;
        if (AngleDegrees(v, side->m_vConeBoundary) > 2.0f * theta || AngleDegrees(v, side->m_vConeAxis) > 2.0f * theta)
            handicap = AngleDegrees(dir, v) / (360.0f - 2.0f * theta);
    }
    const float vr = rival->GetMaxSpeed(), vp = GetMaxSpeed();
    auto reachable = [&](const CQvEVector3& k) {
        if (k == zero || !(vp > 0.0f))
            return false;
        const float rivalTime = vr > 0.0f ? DistSq(k, r) / (vr * vr) : FLT_MAX;
        return rivalTime + handicap > DistSq(k, p) / (vp * vp);
    };
    const bool r1 = reachable(k1), r2 = reachable(k2);
    if (r1)
        out = r2 && DistSq(k1, r) < 16.0f ? k2 : k1;
    else if (r2)
        out = k2;
    else if (reachable(k3))
        out = k3;
    else
        return false;
    return true;
}

bool CQvSoccerPlayer::CanPress(const CQvSoccerPlayer* rival) const
{
    CQvEVector3 scratch;
    return FindPressPoint(rival, scratch);
}
