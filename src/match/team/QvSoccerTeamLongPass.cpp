// The long pass (a receiver ahead of the passer, preferably in another third
// of the pitch, free of close rivals, the most advanced of those left) and
// the through ball (the ball played into the space in front of a teammate
// ahead of the holder).
#include <algorithm>
#include <cfloat>
#include <map>

#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;
using namespace qvplans;

namespace {
const std::vector<int32_t> kOpenLevels{1, 2, 4};
const std::vector<int32_t> kCoveredLevels{3, 5};

// The first of the team's players but the passer by distance to the rival
// goal line: the most advanced.
CQvSoccerPlayer* MostAdvancedTeammate(const CQvSoccerTeam* team, const CQvSoccerPlayer* passer)
{
    SPlayerList mates = team->m_tPlayers;
    mates.Remove(passer, true);
    passer->SortPlayersByRivalGoalLine(mates, false);
    return mates.Size() ? mates.m_arrPlayers[0] : nullptr;
}

// The receiver, or the team's most advanced player when he stands more than
// 10 m further up the pitch.
CQvSoccerPlayer* PreferMostAdvanced(const CQvSoccerTeam* team, const CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver)
{
    CQvSoccerPlayer* advanced = MostAdvancedTeammate(team, passer);
    if (advanced && advanced != receiver &&
        passer->GetDistanceToRivalGoalLine(receiver->GetPosition()) -
                passer->GetDistanceToRivalGoalLine(advanced->GetPosition()) >
            10.0f)
        return advanced;
    return receiver;
}

// The rated candidates of a third, open and covered, each in level order.
struct SThird
{
    SPlayerList open;
    SPlayerList covered;
    bool any = false;
};

void RateThird(const CQvSoccerTeam* team, const SPlayerList& players, SThird& out)
{
    TRatedReceivers rating;
    team->RateReceivers(rating, players, 5.0f, 10.0f, false, false);
    CollectRatedByKeys(rating, kOpenLevels, out.open);
    CollectRatedByKeys(rating, kCoveredLevels, out.covered);
    out.any = players.Size() > 0;
}

void Append(SPlayerList& out, const SPlayerList& more)
{
    for (int32_t i = 0; i < more.Size(); ++i)
        out.Add(more.m_arrPlayers[i]);
}
} // namespace

SPlayerList& CQvSoccerTeam::FilterLongPassReceivers(SPlayerList& out, CQvSoccerPlayer* passer,
                                                    const SPlayerList& candidates, bool coveredAllowed) const
{
    SPlayerList result;
    const CQvCamp* camp = Camp();
    if (!passer || !camp)
    {
        out = result;
        return out;
    }
    SPlayerList attackingList, middleList, defensiveList;
    camp->SplitByThirds(candidates, GetDefendedSide(), attackingList, middleList, defensiveList);
    SThird attacking, middle, defensive;
    RateThird(this, attackingList, attacking);
    RateThird(this, middleList, middle);
    RateThird(this, defensiveList, defensive);
    const CQvEVector3 at = passer->GetPosition();
    if (PitchThird(1).ContainsXZ(at))
    {
        Append(result, attacking.open);
        Append(result, defensive.open);
        if (result.Size() == 0)
            result = middle.open;
        if (result.Size() == 0 && coveredAllowed)
        {
            if (attacking.any || defensive.any)
            {
                Append(result, attacking.covered);
                Append(result, defensive.covered);
            }
            else if (middle.any)
                result = middle.covered;
        }
    }
    else
    {
        // The far end third from the passer's, then the other one.
        SPlayerList ownAttacking, ownMiddle, ownDefensive;
        SPlayerList me;
        me.Add(passer);
        camp->SplitByThirds(me, GetDefendedSide(), ownAttacking, ownMiddle, ownDefensive);
        const bool inDefensive = ownDefensive.Size() > 0;
        const SThird& far = inDefensive ? attacking : defensive;
        const SThird& other = inDefensive ? defensive : attacking;
        result = middle.open;
        if (result.Size() == 0)
            result = far.open;
        if (result.Size() == 0)
            result = other.open;
        if (result.Size() == 0 && coveredAllowed)
        {
            if (middle.any)
                result = middle.covered;
            else if (attacking.any || defensive.any)
            {
                Append(result, attacking.covered);
                Append(result, defensive.covered);
            }
        }
    }
    out = result;
    return out;
}

CQvKickDesc& CQvSoccerTeam::PlanLongPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool coveredAllowed)
{
    Lock lock(*this);
    CPlanOutcome plan(kick, success);
    if (!CanPlan(this, passer))
        return plan.Fail();
    const CQvEVector3 at = passer->GetPosition();
    const int32_t area = passer->GetAreaOfPoint(at);
    const bool ownHalf = IsInOwnHalf(at);
    SPlayerList candidates = m_tPlayers;
    candidates.Remove(passer, true);

    // Receivers ahead of a point a little behind him, or well in front of
    // him deep in his own half.
    CQvEVector3 reference = at;
    if (!ownHalf)
        reference = reference - passer->GetAttackDirection() * 3.5f;
    else if (area == 1)
        reference = reference + passer->GetAttackDirection() * 7.5f;
    passer->GetPlayersAheadPredicted(candidates, candidates, reference, false);
    SPlayerList near;
    passer->GetTeammatesNear(near, at, 7.5f, false);
    RemoveAll(candidates, near);

    if (area == 1)
    {
        SPlayerList creation, finishing, own;
        FilterInAreaZone(creation, candidates, 2);
        FilterInAreaZone(finishing, candidates, 3);
        if (creation.Size() || finishing.Size())
            RemoveAll(candidates, FilterInAreaZone(own, candidates, 1));
    }
    if (area == 2 && ownHalf && passer->CountTeammatesInRivalHalf() == 0)
    {
        passer->SortPlayersByRivalGoalLine(candidates, false);
        KeepFirst(candidates, 4);
    }
    if (candidates.Size() == 0)
        return plan.Fail();
    FilterLongPassReceivers(candidates, passer, candidates, coveredAllowed);
    if (candidates.Size() == 0)
        return plan.Fail();

    TRatedReceivers rating;
    RateReceivers(rating, candidates, 5.0f, 10.0f, false, false);
    if (!coveredAllowed)
        for (int32_t level : kCoveredLevels)
            rating.erase(level);
    if (rating.empty())
        return plan.Fail();
    CQvSoccerPlayer* receiver = rating.begin()->second.first;
    if (rating.size() > 1)
    {
        SPlayerList rated;
        for (const auto& entry : rating)
            rated.Add(entry.second.first);
        passer->SortPlayersByRivalGoalLine(rated, false);
        receiver = rated.m_arrPlayers[0];
    }

    kick.m_iKickKind = 11;
    if (IsPassCardActive(2))
    {
        kick.m_iKickKind = 14;
        receiver = PreferMostAdvanced(this, passer, receiver);
    }
    CQvEVector3 target = qvplayer::ClampToPitch(EstimatePassKick(passer, receiver, true).m_vTarget, 3.0f);
    if (DistSq(target, at) > 400.0f && passer->GetCurrentFactor() * passer->m_fPase < 0.7f)
        target = ApplyThroughBallError(passer, g_pBall ? g_pBall->GetPosition() : at, target);
    kick.m_vTarget = target;
    kick.m_pReceiver = receiver;
    kick.m_sAnimation = DistSq(at, receiver->GetPredictedPosition()) > 400.0f ? "PASS_LONG" : "PASS";
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    kick.m_bAllowBouncePass = kick.m_bAllowFastPass = false;
    return kick;
}

CQvKickDesc& CQvSoccerTeam::PlanThroughBall(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool forced)
{
    Lock lock(*this);
    CPlanOutcome plan(kick, success);
    if (!CanPlan(this, passer))
        return plan.Fail();
    const CQvEVector3 at = passer->GetPosition();
    const CQvEVector3 back = qvplayer::ClampToPitch(at - passer->GetAttackDirection() * 5.0f, 3.0f);
    SPlayerList candidates;
    passer->GetPlayersAheadPredicted(candidates, m_tPlayers, back, false);
    candidates.Remove(passer, true);
    ExcludeDemarcacion(candidates, candidates, QVN_DEMARCACION_PORTERO);
    const int32_t ballArea = passer->GetBallArea();
    if (ballArea == 1 || ballArea == 2)
    {
        SPlayerList near, behind;
        passer->GetTeammatesNear(near, at, 5.0f, false);
        passer->GetPlayersAhead(behind, near, at, false, false);
        RemoveAll(candidates, behind);
    }
    if (candidates.Size() == 0)
        return plan.Fail();

    // Each candidate's target, keyed by agent id so that the order of the
    // candidates is the same on every run.
    std::map<int32_t, std::pair<CQvSoccerPlayer*, CQvEVector3>> targets;
    for (int32_t i = 0; i < candidates.Size(); ++i)
    {
        CQvSoccerPlayer* c = candidates.m_arrPlayers[i];
        const CQvEVector3 target = qvplayer::ClampToPitch(EstimatePassTarget(passer, c, true), 4.0f);
        if (forced || !(DistSq(target, at) > 1600.0f))
            targets.emplace(c->m_iAgentId, std::make_pair(c, target));
    }
    candidates.Clear();
    for (const auto& entry : targets)
        candidates.Add(entry.second.first);
    if (candidates.Size() == 0)
        return plan.Fail();

    // The rivals a second from now, kept in the call.
    CQvEVector3 rivals[SPlayerList::kCapacity];
    PredictRivals(this, 1.0f, rivals);
    const CQvEVector3 from = g_pBall && g_pBall->GetOwner() == passer ? g_pBall->GetPosition() : at;
    SPlayerList blockers;
    if (passer->GetPlayersInRadius(blockers, 6.0f))
    {
        TQvEDArray<CQvEVector3> points;
        for (const auto& entry : targets)
            points.Append(entry.second.second);
        const TQvEDArray<CQvEVector3> kept = FilterReachableTargets(passer, points, blockers, from, true);
        SPlayerList reachable;
        for (const auto& entry : targets)
            for (const CQvEVector3& p : kept)
                if (p == entry.second.second)
                {
                    reachable.Add(entry.second.first);
                    break;
                }
        candidates = reachable;
        if (candidates.Size() == 0)
            return plan.Fail();
    }
    // Each candidate is seen where the ball meets him.
    for (int32_t i = 0; i < candidates.Size(); ++i)
        candidates.m_arrPlayers[i]->SetPredictedPosition(targets.at(candidates.m_arrPlayers[i]->m_iAgentId).second);

    const float share = forced ? 0.7f : 0.5f;
    SPlayerList safe, risky;
    float margins[SPlayerList::kCapacity];
    SplitReceiversByLaneAt(from, candidates, safe, risky, true, margins, rivals);
    if (safe.Size())
        candidates = safe;
    else if (risky.Size() >= 2)
    {
        SortWithKeys(risky, margins, true);
        KeepFirst(risky, Share(risky.Size(), share, false));
        candidates = risky;
    }
    const SPlayerList laneCandidates = candidates;

    TRatedReceivers rating;
    RateReceiversAt(rating, candidates, 5.0f, 12.0f, true, true, rivals);
    TReceiverGroup open, covered;
    CollectLevels(rating, kOpenLevels, open);
    CollectLevels(rating, kCoveredLevels, covered);
    if (!open.empty())
        candidates = GroupPlayers(open);
    else
    {
        candidates = GroupPlayers(covered);
        float keys[SPlayerList::kCapacity];
        int32_t n = 0;
        for (const auto& entry : covered)
            keys[n++] = entry.second.second;
        SortWithKeys(candidates, keys, true);
        KeepFirst(candidates, Share(candidates.Size(), share, false));
        if (candidates.Size() == 0)
        {
            if (!forced)
                return plan.Fail();
            candidates = laneCandidates;
        }
    }

    CQvSoccerPlayer* receiver = candidates.m_arrPlayers[0];
    if (forced)
    {
        SPlayerList ordered = candidates;
        passer->SortPlayersByRivalGoalLine(ordered, false);
        receiver = ordered.m_arrPlayers[0];
    }
    kick.m_iKickKind = 15;
    SPlayerList creation, finishing;
    if (IsPassCardActive(5) || (passer->GetAreaOfPoint(at) == 1 && (FilterInAreaZone(creation, candidates, 2).Size() ||
                                                                    FilterInAreaZone(finishing, candidates, 3).Size())))
    {
        kick.m_iKickKind = 16;
        receiver = PreferMostAdvanced(this, passer, receiver);
    }
    // A receiver who was no candidate has no target yet: his own pass estimate.
    const auto found = targets.find(receiver->m_iAgentId);
    CQvEVector3 target = found != targets.end()
                             ? found->second.second
                             : qvplayer::ClampToPitch(EstimatePassTarget(passer, receiver, true), 4.0f);
    if (passer->GetCurrentFactor() * passer->m_fPase < 0.8f)
        target = ApplyPassError(passer, target);
    kick.m_pReceiver = receiver;
    kick.m_sAnimation = DistSq(target, at) > 400.0f ? "PASS_LONG" : "PASS";
    kick.m_bLeadsReceiver = true;
    kick.m_iTrajectoryMode = CQvKickDesc::kPass;
    ClipPassAtEndLine(at, target);
    kick.m_vTarget = target;
    return kick;
}
