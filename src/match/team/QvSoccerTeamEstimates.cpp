// The team's record of its players' interception estimates, filled from the
// behaviour trees' jobs under the team lock, and the order of points by the
// room the players leave them.
#include <algorithm>
#include <cfloat>
#include <numeric>
#include <vector>

#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/trees/QvEInterception.h"

namespace {
float NowSoccerTeamEstimates() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }
} // namespace

bool CQvSoccerTeam::RecordEstimate(const CQvSoccerPlayer* player, const float& time, const float& value)
{
    Lock lock(*this);
    if (player)
        m_mapPlayerEstimates[player->m_iAgentId] = SPlayerEstimate{time, value};
    return true;
}

void CQvSoccerTeam::RecordEstimates(const CQvSoccerPlayer* const* players, const float* values, int32_t count,
                                    float time)
{
    Lock lock(*this);
    auto next = m_mapPlayerEstimates.begin();
    for (int32_t i = 0; i < count; ++i)
    {
        if (!players[i])
            continue;
        const int32_t id = players[i]->m_iAgentId;
        const SPlayerEstimate estimate{time, values[i]};
        // The team's order is mostly the record's: the entry after the last
        // one written is usually his, and is written without a search.
        if (next != m_mapPlayerEstimates.end() && next->first == id)
            next->second = estimate;
        else
            next = m_mapPlayerEstimates.insert_or_assign(next, id, estimate);
        ++next;
    }
}

float CQvSoccerTeam::GetEstimateTime(const CQvSoccerPlayer* player) const
{
    Lock lock(*this);
    const auto it = player ? m_mapPlayerEstimates.find(player->m_iAgentId) : m_mapPlayerEstimates.end();
    return it == m_mapPlayerEstimates.end() ? FLT_MAX : it->second.m_fTime;
}

float CQvSoccerTeam::GetEstimateValue(const CQvSoccerPlayer* player) const
{
    Lock lock(*this);
    const auto it = player ? m_mapPlayerEstimates.find(player->m_iAgentId) : m_mapPlayerEstimates.end();
    return it == m_mapPlayerEstimates.end() ? FLT_MAX : it->second.m_fValue;
}

bool CQvSoccerTeam::EstimateInterceptValue(const CQvSoccerPlayer* player, const CQvEVector3& a, const CQvEVector3& b,
                                           const CQvEVector3& c, float margin, float limit, float defenderSpeed,
                                           float attackerSpeed, float& value)
{
    CQvEVector3 point;
    const bool ok = FindInterceptionPoint(a, b, c, margin, limit, defenderSpeed, attackerSpeed, point, value);
    const float now = NowSoccerTeamEstimates();
    RecordEstimate(player, now, value);
    return ok;
}

bool CQvSoccerTeam::UpdatePressEstimate(const CQvSoccerPlayer* player, const CQvEVector3& a, const CQvEVector3& b,
                                        const CQvEVector3& c, float margin, float limit, float defenderSpeed,
                                        float attackerSpeed)
{
    CQvEVector3 point;
    float value = FLT_MAX;
    const bool ok = FindInterceptionPoint(a, b, c, margin, limit, defenderSpeed, attackerSpeed, point, value);
    const float now = NowSoccerTeamEstimates();
    RecordEstimate(player, now, value);
    return ok;
}

TQvEDArray<CQvEVector3>& CQvSoccerTeam::SortPointsByClearance(TQvEDArray<CQvEVector3>& out,
                                                              const TQvEDArray<CQvEVector3>& points,
                                                              const SPlayerList& players, bool predicted) const
{
    Lock lock(*this);
    out.SetCount(0);
    if (players.Size() == 0)
    {
        for (uint32_t i = 0; i < points.count; ++i)
            out.Append(points[i]);
        return out;
    }
    std::vector<float> room(points.count, FLT_MAX);
    for (uint32_t i = 0; i < points.count; ++i)
        for (int32_t j = 0; j < players.Size(); ++j)
        {
            const CQvSoccerPlayer* p = players.m_arrPlayers[j];
            const CQvEVector3 at = predicted ? p->GetPredictedPosition() : p->m_tPosition;
            room[i] = std::min(room[i], (points[i] - at).LengthSq());
        }
    std::vector<uint32_t> order(points.count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return room[x] < room[y]; });
    for (uint32_t i : order)
        out.Append(points[i]);
    return out;
}

bool CQvSoccerTeam::EstimateInterceptPoint(const CQvSoccerPlayer* player, const CQvEVector3& a, const CQvEVector3& b,
                                           const CQvEVector3& c, float margin, float limit, float defenderSpeed,
                                           float attackerSpeed, CQvEVector3& point)
{
    float value = FLT_MAX;
    const bool ok = FindInterceptionPoint(a, b, c, margin, limit, defenderSpeed, attackerSpeed, point, value);
    const float now = NowSoccerTeamEstimates();
    RecordEstimate(player, now, value);
    return ok;
}

CQvEVector3& CQvSoccerTeam::GetPointFarthestFromPlayers(CQvEVector3& out, const SPlayerList& players,
                                                        const std::vector<CQvEVector3>& points) const
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    float best = -1.0f;
    for (const CQvEVector3& q : points)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < players.Size(); ++i)
            if (const CQvSoccerPlayer* p = players.m_arrPlayers[i])
                sum += (p->m_tPosition - q).LengthSq();
        if (sum > best)
        {
            best = sum;
            out = q;
        }
    }
    return out;
}

SPlayerList& CQvSoccerTeam::GetPlayersOfDemarcations(SPlayerList& out, const SPlayerList& players,
                                                     const TQvEDArray<E_DEMARCACION>& demarcaciones) const
{
    SPlayerList result;
    for (uint32_t d = 0; d < demarcaciones.count; ++d)
    {
        SPlayerList of;
        FilterByDemarcacion(of, players, static_cast<int32_t>(demarcaciones[d]));
        for (int32_t i = 0; i < of.Size(); ++i)
            result.Add(of.m_arrPlayers[i]);
    }
    out = result;
    return out;
}

SPlayerList& CQvSoccerTeam::GetPlayersOfDemarcations(SPlayerList& out,
                                                     const TQvEDArray<E_DEMARCACION>& demarcaciones) const
{
    return GetPlayersOfDemarcations(out, m_tPlayers, demarcaciones);
}

void CQvSoccerTeam::AddRecentTime(const float& time)
{
    Lock lock(*this);
    m_vecRecentTimes.push_back(time);
}

void CQvSoccerTeam::JoinMarkingGroup(CQvSoccerPlayer* player)
{
    if (!player)
        return;
    Lock lock(*this);
    for (SMarkingGroup& group : m_vecMarkingGroups)
        if (group.m_pMarked == player->m_pMarkedRival)
            group.AddMarker(player);
}
