// Which teammate a player can pass to: the teammates he could reach, the
// lanes the rivals leave open, the best target among them, and the free
// point an unmarking run heads for. Run in the players' tree jobs: every
// sort keeps its keys in the call, and the predicted positions of other
// players are worked out here rather than written into them.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "match/pitch/QvCamp.h"
#include "match/pitch/QvPassLanes.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/player/QvSoccerPlayerRuns.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {

// 0 the band at positive x, 1 the one at negative x, -1 the middle third.
int32_t WingBandOf(const CQvEVector3& point)
{
    const CQvCamp* camp = Camp();
    if (camp && camp->m_pCorners)
    {
        const SZona* lane = camp->GetLaneZone(point);
        if (lane == &camp->GetZone(14))
            return 0;
        if (lane == &camp->GetZone(12))
            return 1;
        return -1;
    }
    const float v = (30.0f - point.x) / 60.0f;
    return v >= 0.0f && v <= 0.33f ? 0 : (v >= 0.66f && v <= 1.0f ? 1 : -1);
}

// The player's predicted position in t seconds, his own for a runner.
CQvEVector3 PredictedOrRun(const CQvSoccerPlayer* p, float t)
{
    return p->m_bInRun ? p->GetPredictedPosition() : PredictedPosition(p, t);
}

} // namespace

bool CQvSoccerPlayer::FindPassableTeammate(CQvKickDesc& kick, float maxDist)
{
    if (!m_pTeam)
        return false;
    SPlayerList mates = m_pTeam->m_tPlayers;
    mates.Remove(this, true);
    return FindPassableInList(mates, kick, maxDist, 4.0f);
}

CQvSoccerPlayer* CQvSoccerPlayer::ChooseForwardReceiver(bool& found, bool useList, const SPlayerList& candidates)
{
    found = false;
    SPlayerList list;
    if (useList)
        list = candidates;
    else
    {
        GetTeammatesAhead(list);
        SPlayerList behind;
        GetTeammatesBehindWithin(behind, IsPointInOwnHalf(m_tPosition) ? 25.0f : 15.0f);
        for (int32_t i = 0; i < behind.Size(); ++i)
            list.Add(behind.m_arrPlayers[i]);
    }
    if (m_iPases == 0)
    {
        SPlayerList near;
        FilterPlayersInRadius(near, list, 20.0f, m_tPosition, false);
        list = near;
    }
    if (list.Size() == 0)
        return nullptr;
    return ChooseSafeReceiver(list, found, 4.0f);
}

SPlayerList& CQvSoccerPlayer::FilterUnblockedReceivers(SPlayerList& out, SPlayerList rivals, SPlayerList mates,
                                                       const CQvEVector3& origin, bool predicted, float* keys) const
{
    out.Clear();
    bool cutMate[SPlayerList::kCapacity] = {};
    bool anyCut = false;
    for (int32_t m = 0; keys && m < mates.Size(); ++m)
        keys[m] = kLowest;
    for (int32_t r = 0; r < rivals.Size(); ++r)
    {
        const CQvSoccerPlayer* rival = rivals.m_arrPlayers[r];
        if (!rival)
            continue;
        for (int32_t m = 0; m < mates.Size(); ++m)
        {
            const CQvSoccerPlayer* mate = mates.m_arrPlayers[m];
            if (!mate)
                continue;
            float key = 0.0f;
            if (qvlanes::IsLaneCut(origin, PositionOf(mate, predicted), PositionOf(rival, predicted),
                                   rival->GetVelocity(), &key))
            {
                if (keys)
                    keys[m] = key;
                cutMate[m] = true;
                anyCut = true;
            }
        }
    }
    for (int32_t m = 0; m < mates.Size(); ++m)
        if (mates.m_arrPlayers[m] && (!anyCut || !cutMate[m]) && !out.Contains(mates.m_arrPlayers[m]))
            out.Add(mates.m_arrPlayers[m]);
    return out;
}

bool CQvSoccerPlayer::IsPointPassable(const CQvEVector3& point, const SPlayerList& blockers, const CQvEVector3& origin,
                                      bool predicted) const
{
    TQvPoints one;
    one.Append(point);
    return FilterReachableTargets(one, blockers, origin, predicted).count == 1;
}

int32_t CQvSoccerPlayer::ChooseBestReceiver(SPlayerList mates, float radius, CQvSoccerPlayer*& out) const
{
    out = nullptr;
    if (mates.Size() == 0)
        return 0;
    // The mates with the fewest rivals about them.
    int32_t counts[SPlayerList::kCapacity];
    int32_t fewest = INT32_MAX;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        counts[i] = mates.m_arrPlayers[i] ? mates.m_arrPlayers[i]->CountRivalsInRadius(radius) : INT32_MAX;
        fewest = std::min(fewest, counts[i]);
    }
    SPlayerList kept;
    for (int32_t i = 0; i < mates.Size(); ++i)
        if (mates.m_arrPlayers[i] && counts[i] == fewest)
            kept.Add(mates.m_arrPlayers[i]);

    // Down his own wing, or out to either wing from the middle.
    const int32_t band = WingBandOf(m_tPosition);
    SPlayerList winged;
    for (int32_t i = 0; i < kept.Size(); ++i)
    {
        const int32_t theirs = WingBandOf(kept.m_arrPlayers[i]->GetPosition());
        if (band >= 0 ? theirs == band : theirs >= 0)
            winged.Add(kept.m_arrPlayers[i]);
    }
    if (winged.Size() > 0)
        kept = winged;
    if (kept.Size() == 1)
    {
        out = kept.m_arrPlayers[0];
        return fewest;
    }

    SPlayerList level = kept;
    bool organiser = false;
    SPlayerList ahead;
    FilterPlayersLevelOrAhead(ahead, kept);
    if (ahead.Size() > 0)
    {
        level = ahead;
        organiser = m_pTeam && m_pTeam->HasMediocentroOrganizador();
    }
    const bool longPasses = m_iPases == 2;
    float range = 0.0f;
    if (GetDistanceToRivalGoalLine(m_tPosition) <= 40.0f)
        range = longPasses ? 65.0f : 45.0f;
    else if (m_iEstilo != 0)
        range = longPasses ? 50.0f : 30.0f;
    else
        range = longPasses ? 30.0f : 20.0f;
    SPlayerList inRange;
    FilterPlayersInRadius(inRange, level, range, m_tPosition, false);

    auto organisers = [&](const SPlayerList& from) {
        SPlayerList chosen;
        if (m_pTeam)
            m_pTeam->FilterByDemarcacion(chosen, from, QVN_DEMARCACION_MEDIOCENTROORGANIZADOR);
        SortPlayersByDistance(chosen, m_tPosition, false);
        return chosen;
    };
    SPlayerList final;
    if (inRange.Size() > 0)
    {
        float keys[SPlayerList::kCapacity];
        const float mine = GetDistanceToRivalGoalLine(m_tPosition);
        const bool byWidth = IsPointInOwnHalf(m_tPosition) && !longPasses;
        for (int32_t i = 0; i < inRange.Size(); ++i)
        {
            const CQvSoccerPlayer* mate = inRange.m_arrPlayers[i];
            const float theirs = GetDistanceToRivalGoalLine(mate->GetPosition());
            keys[i] = byWidth && theirs < mine ? std::fabs(mate->GetPosition().z - m_tPosition.z) : theirs;
        }
        if (organiser)
            final = organisers(level);
        else
        {
            final = inRange;
            qvplans::SortWithKeys(final, keys, false);
        }
    }
    else if (organiser)
        final = organisers(level);
    else
    {
        final = level;
        SortPlayersByDistance(final, m_tPosition, false);
    }
    out = final.Size() > 0 ? final.m_arrPlayers[0] : level.m_arrPlayers[0];
    return fewest;
}

CQvEVector3& CQvSoccerPlayer::ChooseUnmarkingPoint(CQvEVector3& out, const TQvEDArray<CQvEVector3>& candidates,
                                                   float horizon, const CQvEVector3& a, const CQvEVector3& b,
                                                   const CQvSoccerPlayer* excluded, int32_t mode)
{
    out = a;
    const CQvSoccerTeam* rivals = GetRivalTeam();
    // Where the rivals will be (runners where their run takes them).
    TQvPoints rivalAt;
    SPlayerList rivalList;
    for (int32_t i = 0; rivals && i < rivals->m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = rivals->m_tPlayers.m_arrPlayers[i])
        {
            rivalList.Add(p);
            rivalAt.Append(PredictedOrRun(p, horizon));
        }

    CQvEVector3 far;
    PickPointByDistance(far, candidates, a, true);
    CQvEVector3 centre = a;
    float radius = 0.0f;
    if (mode == 0)
        radius = (b - far).Length() + 6.0f;
    else
    {
        centre = (a + b) * 0.5f;
        radius = (centre - far).Length() + (a - centre).Length() + 6.0f;
    }

    // The rivals inside the circle block lanes from b.
    TQvPoints blockerAt;
    TQvEDArray<const CQvSoccerPlayer*> blockers;
    for (uint32_t i = 0; i < rivalAt.count; ++i)
        if ((rivalAt[i] - centre).LengthSq() < radius * radius)
        {
            blockerAt.Append(rivalAt[i]);
            blockers.Append(rivalList.m_arrPlayers[i]);
        }
    TQvPoints open;
    bool anyCut = false;
    for (uint32_t c = 0; c < candidates.count; ++c)
    {
        bool cut = false;
        for (uint32_t j = 0; j < blockerAt.count && !cut; ++j)
            cut = qvlanes::IsLaneCut(b, candidates[c], blockerAt[j], blockers[j]->GetVelocity());
        anyCut = anyCut || cut;
        if (!cut)
            open.Append(candidates[c]);
    }
    TQvPoints s = anyCut ? open : candidates;
    s = KeepPointsAwayFrom(s, blockerAt, 3.0f);
    if (s.count == 0)
        s = candidates;

    // The teammates' predicted positions: all of them, or those on a run.
    auto teammatesAway = [&](bool runnersOnly) {
        TQvPoints others;
        for (int32_t i = 0; m_pTeam && i < m_pTeam->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* p = m_pTeam->m_tPlayers.m_arrPlayers[i];
            if (!p || p == this || (runnersOnly && (!p->m_bInRun || p == excluded)))
                continue;
            others.Append(PredictedOrRun(p, horizon));
        }
        return KeepPointsAwayFrom(s, others, 6.0f);
    };
    const CQvEVector3 moved = m_tDemarcacionPoint + GetAttackDirection() * GetMaxSpeed();
    if (mode == 0)
    {
        if (!m_pTeam || m_pTeam->NoOtherPlayerInRun(this))
        {
            out = m_pTeam ? m_pTeam->PickPointByGoalLineDistance(s, false) : (s.count ? s[0] : a);
            return out;
        }
        const TQvPoints left = teammatesAway(true);
        out = left.count == 0 ? moved : m_pTeam->PickPointByGoalLineDistance(left, false);
        return out;
    }
    if (mode == 1)
    {
        SPlayerList near;
        GetTeammatesInRadius(near, 20.0f);
        if (s.count == 0)
        {
            out = a;
            return out;
        }
        TQvPoints ordered;
        if (m_pTeam)
            m_pTeam->SortPointsByClearance(ordered, s, near, false);
        else
            ordered = s;
        ReversePoints(ordered);
        out = ordered[0];
        return out;
    }
    const TQvPoints left = teammatesAway(false);
    out = left.count == 0 || !m_pTeam ? moved : m_pTeam->PickPointByGoalLineDistance(left, false);
    return out;
}
