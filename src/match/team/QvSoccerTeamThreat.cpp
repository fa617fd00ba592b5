// How the pass plans judge a receiver: how closely the rivals stand around
// him (a threat level by two radii and a cone), whether a rival can cut the
// ball on its way to him, and the open and covered groups by threat level.
// Run in the ball holder's tree job; they read positions and write only
// their out-parameters.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/math/QvEGeometryHelpers.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
// Where the rival at index i of his team's list is seen.
CQvEVector3 RivalAt(const CQvSoccerPlayer* q, int32_t i, bool predicted, const CQvEVector3* points)
{
    return points ? points[i] : PositionOf(q, predicted);
}

// The position of a value in the threat order; past its end when missing.
size_t OrderOf(const std::vector<int32_t>& order, int32_t level)
{
    return static_cast<size_t>(std::find(order.begin(), order.end(), level) - order.begin());
}

bool InTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, const CQvEVector3& p)
{
    return PointInTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, p.x, p.y, p.z);
}
} // namespace

void CQvSoccerTeam::EvaluateRivalThreat(const CQvEVector3& point, const CQvEVector3& direction, float& nearest,
                                        int32_t& level, float r, float R, bool predicted, float cone,
                                        bool highestWins) const
{
    EvaluateRivalThreatAt(point, direction, nearest, level, r, R, predicted, cone, highestWins, nullptr);
}

void CQvSoccerTeam::EvaluateRivalThreatAt(const CQvEVector3& point, const CQvEVector3& direction, float& nearest,
                                          int32_t& level, float r, float R, bool predicted, float cone,
                                          bool highestWins, const CQvEVector3* rivalPoints) const
{
    nearest = FLT_MAX;
    level = 0;
    const CQvEVector3 dir = Normalised(direction);
    const CQvSoccerTeam* rival = GetRivalTeam();
    for (int32_t i = 0; rival && i < rival->m_tPlayers.Size(); ++i)
    {
        const CQvSoccerPlayer* q = rival->m_tPlayers.m_arrPlayers[i];
        if (!q)
            continue;
        const CQvEVector3& at = RivalAt(q, i, predicted, rivalPoints);
        const float d2 = DistSq(point, at);
        int32_t n = 1;
        if (d2 <= R * R)
        {
            const bool inCone = AngleDegrees(dir, Normalised(at - point)) < cone;
            if (d2 <= r * r)
                n = inCone ? 5 : 3;
            else
                n = inCone ? 4 : 2;
        }
        if (highestWins)
            level = std::max(level, n);
        else if (OrderOf(m_vecThreatOrder, level) < OrderOf(m_vecThreatOrder, n))
            level = n;
        nearest = std::min(nearest, d2);
    }
}

void CQvSoccerTeam::SplitReceiversByLane(const CQvEVector3& passer, const SPlayerList& candidates, SPlayerList& safe,
                                         SPlayerList& risky, bool predicted, float* margins) const
{
    SplitReceiversByLaneAt(passer, candidates, safe, risky, predicted, margins, nullptr);
}

void CQvSoccerTeam::SplitReceiversByLaneAt(const CQvEVector3& passer, const SPlayerList& candidates, SPlayerList& safe,
                                           SPlayerList& risky, bool predicted, float* margins,
                                           const CQvEVector3* rivalPoints) const
{
    const SPlayerList source = candidates;
    safe.Clear();
    risky.Clear();
    for (int32_t k = 0; k < source.Size(); ++k)
    {
        CQvSoccerPlayer* c = source.m_arrPlayers[k];
        if (!c)
            continue;
        const CQvEVector3 at = PositionOf(c, predicted);
        const float d = (at - passer).Length();
        // The ball's travel time at 20 m/s.
        const float t = d / 20.0f;
        const CQvSoccerTeam* rival = c->GetRivalTeam();
        float speed = rival ? rival->m_fMaxPlayerSpeed : 0.0f;
        // The rivals near the receiver, by their index in their team's list.
        int32_t near[SPlayerList::kCapacity];
        int32_t nearCount = 0;
        SPlayerList nearList;
        for (int32_t i = 0; rival && i < rival->m_tPlayers.Size(); ++i)
            if (const CQvSoccerPlayer* q = rival->m_tPlayers.m_arrPlayers[i];
                q && DistSq(RivalAt(q, i, predicted, rivalPoints), at) < d * d)
            {
                near[nearCount++] = i;
                nearList.Add(rival->m_tPlayers.m_arrPlayers[i]);
            }
        if (nearCount > 0)
            speed = GetMaxSpeedInList(&nearList);
        const float wide = speed * t, narrow = speed * std::max(t - 1.0f, 0.0f);
        CQvEVector3 offset = at - passer;
        CQvEVector3 normal(offset.z, 0.0f, -offset.x);
        normal = Normalised(normal);
        const CQvEVector3 w0 = at + normal * wide, w1 = at - normal * wide;
        const CQvEVector3 n0 = at + normal * narrow, n1 = at - normal * narrow;
        const CQvESegment2Ex lane(Vector3ToPitch2(passer), Vector3ToPitch2(at));
        float margin = FLT_MAX;
        bool isRisky = false;
        for (int32_t j = 0; j < nearCount; ++j)
        {
            const CQvSoccerPlayer* q = rival->m_tPlayers.m_arrPlayers[near[j]];
            const CQvEVector3& qAt = RivalAt(q, near[j], predicted, rivalPoints);
            if (!InTriangle(passer, w0, w1, qAt))
                continue;
            CQvEVector2 k2;
            lane.ClosestPoint(Vector3ToPitch2(qAt), k2);
            const CQvEVector3 cut = Pitch2ToVector3(k2);
            const float a = AngleDegrees(Normalised(q->m_tFacing), Normalised(cut - qAt));
            if (a < 90.0f || InTriangle(passer, n0, n1, qAt))
            {
                isRisky = true;
                const float qSpeed = q->GetMaxSpeed();
                float time = qSpeed > 0.0f ? (cut - qAt).Length() / qSpeed : FLT_MAX;
                if (a >= 90.0f && time < FLT_MAX)
                    time += 1.0f;
                margin = std::min(margin, time);
            }
        }
        if (isRisky)
        {
            if (margins)
                margins[risky.Size()] = margin;
            risky.Add(c);
        }
        else
            safe.Add(c);
    }
}

bool CQvSoccerTeam::IsPassLaneSafe(const CQvEVector3& from, CQvSoccerPlayer* receiver, bool& flag)
{
    if (!receiver)
        return false;
    SPlayerList one, safe, risky;
    one.Add(receiver);
    SplitReceiversByLane(from, one, safe, risky, flag);
    return safe.Size() == 1;
}

CQvEVector3& CQvSoccerTeam::GetNearestOwnGoalPoint(CQvEVector3& out, const CQvEVector3& point) const
{
    Lock lock(*this);
    const CQvGoal* goal = OwnGoal(this);
    out = goal ? goal->GetNearestGoalPoint(point) : OwnGoalCentre(this);
    return out;
}

CQvEVector3& CQvSoccerTeam::FindPointAwayFromPath(CQvEVector3& out, TQvEDArray<CQvEVector3> path,
                                                  const CQvEVector3& start, const CQvEVector3& end, float step,
                                                  float radius) const
{
    if (path.count == 0)
    {
        out = start;
        return out;
    }
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    const float length = (end - start).Length();
    // A step that is not positive would never get anywhere.
    if (!(step > 0.0f) || step >= length)
        return out;
    const CQvEVector3 u = Normalised(end - start);
    const int32_t n = static_cast<int32_t>(std::floor(length / step));
    for (int32_t i = 1; i <= n; ++i)
    {
        const CQvEVector3 s = start + u * (static_cast<float>(i) * step);
        float e = FLT_MAX;
        for (const CQvEVector3& p : path)
            e = std::min(e, DistSq(p, s));
        if (e >= radius * radius)
        {
            out = s;
            return out;
        }
    }
    return out;
}

// ---- Threat groups

void CQvSoccerTeam::RateReceivers(TRatedReceivers& out, const SPlayerList& candidates, float r, float R, bool predicted,
                                  bool attackDirection) const
{
    RateReceiversAt(out, candidates, r, R, predicted, attackDirection, nullptr);
}

void CQvSoccerTeam::RateReceiversAt(TRatedReceivers& out, const SPlayerList& candidates, float r, float R,
                                    bool predicted, bool attackDirection, const CQvEVector3* rivalPoints) const
{
    out.clear();
    const SPlayerList source = candidates;
    for (int32_t i = 0; i < source.Size(); ++i)
    {
        CQvSoccerPlayer* c = source.m_arrPlayers[i];
        if (!c)
            continue;
        const CQvEVector3 dir = attackDirection ? c->GetAttackDirection() : c->m_tFacing;
        float nearest = FLT_MAX;
        int32_t level = 0;
        EvaluateRivalThreatAt(PositionOf(c, predicted), dir, nearest, level, r, R, predicted, 45.0f, true, rivalPoints);
        // Without a rival anywhere the receiver is as free as he can be.
        out.emplace(std::max(level, 1), std::make_pair(c, nearest));
    }
}

void CQvSoccerTeam::SplitReceiversByThreat(const SPlayerList& candidates, float r, float R, TReceiverGroup& open,
                                           TReceiverGroup& covered, std::vector<int32_t>& openLevels,
                                           std::vector<int32_t>& coveredLevels, bool predicted,
                                           bool attackDirection) const
{
    if (openLevels.empty())
        openLevels = {1, 2, 3};
    if (coveredLevels.empty())
        coveredLevels = {4, 5};
    TRatedReceivers rating;
    RateReceivers(rating, candidates, r, R, predicted, attackDirection);
    open.clear();
    covered.clear();
    CollectLevels(rating, openLevels, open);
    CollectLevels(rating, coveredLevels, covered);
}

void CQvSoccerTeam::GetLevelOrderFrom(std::vector<int32_t>& out, int32_t start, const std::vector<int32_t>& levels)
{
    const auto first = std::find(levels.begin(), levels.end(), start);
    out.assign(first == levels.end() ? levels.begin() : first, levels.end());
}

void CQvSoccerTeam::CollectLevels(const TRatedReceivers& rating, const std::vector<int32_t>& levels,
                                  TReceiverGroup& out)
{
    for (int32_t level : levels)
    {
        const auto [first, last] = rating.equal_range(level);
        for (auto it = first; it != last; ++it)
            out.emplace(it->second.first->m_iAgentId, it->second);
    }
}
