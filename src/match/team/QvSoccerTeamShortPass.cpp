// The ordinary pass of the ball holder: the candidates are narrowed by where
// they stand, how near they are, blocked and unsafe lanes and the rivals
// around them, and one is picked by where the passer stands (in front of the
// rival goal, in the middle third or in an end third). A passer under
// pressure hands over to the long pass or the through ball.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;
using namespace qvplans;

namespace {
// The nearest of the list to the point (the first of equals); null for an empty list.
CQvSoccerPlayer* NearestTo(SPlayerList list, const CQvEVector3& point)
{
    SortPlayersByDistance(list, point, false);
    return list.Size() ? list.m_arrPlayers[0] : nullptr;
}

// The short pass's choice when the passer stands in front of the rival goal:
// one of those nearer the goal than him at random, else the one nearest it.
CQvSoccerPlayer* ChooseInFrontOfGoal(const CQvSoccerTeam* team, const SPlayerList& candidates,
                                     const CQvEVector3& passer)
{
    SPlayerList nearer, farther;
    team->SplitByGoalDistance(candidates, passer, nearer, farther, false);
    if (nearer.Size())
        return nearer.m_arrPlayers[RandomNext() % static_cast<uint32_t>(nearer.Size())];
    const CQvGoal* goal = RivalGoal(team);
    if (!goal || farther.Size() == 0)
        return nullptr;
    float keys[SPlayerList::kCapacity];
    for (int32_t i = 0; i < farther.Size(); ++i)
    {
        const CQvEVector3& at = farther.m_arrPlayers[i]->GetPosition();
        keys[i] = DistSq(at, goal->GetNearestGoalPoint(at));
    }
    SortWithKeys(farther, keys, false);
    return farther.m_arrPlayers[0];
}

// The choice in the middle third: a candidate nearer the passer's touchline
// than he is, the one of them farthest from it (ahead of him when possible);
// else the nearest one ahead of him, or behind him.
CQvSoccerPlayer* ChooseInMiddleThird(const CQvSoccerPlayer* passer, const SPlayerList& candidates)
{
    const CQvEVector3 at = passer->GetPosition();
    const CQvEVector3 foot = NearestTouchlineFoot(at);
    const float own = std::fabs(foot.x - at.x);
    SPlayerList wide;
    for (int32_t i = 0; i < candidates.Size(); ++i)
        if (std::fabs(foot.x - candidates.m_arrPlayers[i]->GetPosition().x) < own)
            wide.Add(candidates.m_arrPlayers[i]);
    SPlayerList ahead, behind;
    if (wide.Size())
    {
        passer->GetPlayersAhead(ahead, wide, at, true, false);
        passer->GetPlayersAhead(behind, wide, at, false, false);
        SPlayerList& group = ahead.Size() ? ahead : behind;
        if (group.Size() == 0)
            return nullptr;
        float keys[SPlayerList::kCapacity];
        for (int32_t i = 0; i < group.Size(); ++i)
            keys[i] = std::fabs(foot.x - group.m_arrPlayers[i]->GetPosition().x);
        SortWithKeys(group, keys, true);
        return group.m_arrPlayers[0];
    }
    passer->GetPlayersAhead(ahead, candidates, at, true, false);
    passer->GetPlayersAhead(behind, candidates, at, false, false);
    return NearestTo(ahead.Size() ? ahead : behind, at);
}

// The choice in an end third: the candidates in the passer's own end third
// (or those outside it ahead of him when none inside is), the nearest ahead
// of him, else the nearest behind him.
CQvSoccerPlayer* ChooseInEndThird(const CQvSoccerTeam* team, const CQvSoccerPlayer* passer, SPlayerList candidates)
{
    const CQvEVector3 at = passer->GetPosition();
    // The lane is the end third the passer stands in, for either side.
    const SZona thirdA = PitchThird(2);
    const SZona lane = thirdA.ContainsXZ(at) ? thirdA : PitchThird(0);
    SPlayerList inside, outside, ahead, behind;
    team->SplitByZone(candidates, &lane, inside, outside, false);
    if (inside.Size() == 0)
        candidates = outside;
    else
    {
        SPlayerList insideAhead, outsideAhead;
        passer->GetPlayersAhead(insideAhead, inside, at, true, false);
        passer->GetPlayersAhead(outsideAhead, outside, at, true, false);
        candidates = insideAhead.Size() == 0 && outsideAhead.Size() ? outsideAhead : inside;
    }
    passer->GetPlayersAhead(ahead, candidates, at, true, false);
    passer->GetPlayersAhead(behind, candidates, at, false, false);
    return NearestTo(ahead.Size() ? ahead : behind, at);
}
} // namespace

CQvKickDesc& CQvSoccerTeam::PlanShortPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool allTeammates)
{
    Lock lock(*this);
    CPlanOutcome plan(kick, success);
    if (!CanPlan(this, passer))
        return plan.Fail();
    const CQvEVector3 at = passer->GetPosition();
    const bool ownHalf = IsInOwnHalf(at);

    // Under pressure the ball goes at once.
    if (passer->CountRivalsNearPoint(4.0f, at) >= 2)
    {
        bool done = false;
        if (passer->m_iEstilo == 0 && ownHalf)
            PlanLongPass(kick, passer, done, true);
        else if (passer->m_iEstilo == 0)
            PlanThroughBall(kick, passer, done, false);
        if (!done)
        {
            kick.Reset();
            if (CQvSoccerPlayer* nearest = passer->GetNearestPlayer())
            {
                kick.m_pReceiver = nearest;
                kick.m_vTarget = nearest->GetPosition();
            }
            kick.m_bCancelIfUnconfirmed = true;
        }
        return kick;
    }

    const SZona front = GoalFrontZone(GetDefendedSide());
    const bool inFront = front.ContainsXZ(at);
    SPlayerList candidates;
    if (allTeammates)
        candidates = m_tPlayers;
    else
    {
        SPlayerList behind;
        passer->GetTeammatesAhead(candidates);
        passer->GetTeammatesBehindWithin(behind, ownHalf ? 25.0f : 12.5f);
        for (int32_t i = 0; i < behind.Size(); ++i)
            candidates.Add(behind.m_arrPlayers[i]);
    }
    candidates.Remove(passer, true);
    if (candidates.Size() == 0)
        return plan.Fail();

    // Too near: within 6 m, or within 8 m with a rival close to him.
    SPlayerList near;
    passer->GetTeammatesNear(near, at, 8.0f, false);
    for (int32_t i = 0; i < near.Size(); ++i)
    {
        CQvSoccerPlayer* mate = near.m_arrPlayers[i];
        if (DistSq(mate->GetPosition(), at) < 36.0f || mate->CountRivalsInRadius(8.0f) >= 1)
            candidates.Remove(mate, true);
    }

    if (inFront)
    {
        int32_t inside = 0;
        for (int32_t i = 0; i < candidates.Size(); ++i)
            inside += front.ContainsXZ(candidates.m_arrPlayers[i]->GetPredictedPosition()) ? 1 : 0;
        if (inside < 3)
        {
            SPlayerList more;
            passer->GetPlayersAheadPredicted(more, m_tPlayers, at - passer->GetAttackDirection() * 15.0f, false);
            for (int32_t i = 0; i < more.Size(); ++i)
                if (more.m_arrPlayers[i] != passer && !candidates.Contains(more.m_arrPlayers[i]))
                    candidates.Add(more.m_arrPlayers[i]);
        }
    }

    // Lanes that rivals close to the passer block.
    SPlayerList blockers, kept;
    float measures[SPlayerList::kCapacity];
    std::fill(std::begin(measures), std::end(measures), 0.0f);
    const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : at;
    if (passer->GetPlayersInRadius(blockers, 6.0f))
        FilterUnblockedReceivers(passer, kept, blockers, candidates, ball, false, measures);
    else
        kept = candidates;
    if (!(!AnyRivalInArea(1) && ownHalf && passer->GetBallArea() == 1))
        ExcludeDemarcacion(kept, kept, QVN_DEMARCACION_PORTERO);
    if (kept.Size())
        candidates = kept;
    else
    {
        SortWithKeys(candidates, measures, false);
        KeepFirst(candidates, Share(candidates.Size(), inFront ? 0.7f : 0.5f, true));
    }
    if (candidates.Size() == 0)
        return plan.Fail();

    // Lane safety.
    SPlayerList safe, risky;
    float margins[SPlayerList::kCapacity];
    SplitReceiversByLane(at, candidates, safe, risky, false, margins);
    if (safe.Size())
        candidates = safe;
    else if (risky.Size())
    {
        SortWithKeys(risky, margins, true);
        KeepFirst(risky, inFront ? Share(risky.Size(), 0.5f, true) : 1);
        candidates = risky;
    }
    else
        return plan.Fail();

    // Threat.
    TReceiverGroup open, covered;
    std::vector<int32_t> openLevels, coveredLevels;
    SplitReceiversByThreat(candidates, 4.0f, 9.0f, open, covered, openLevels, coveredLevels, false, false);
    if (!open.empty())
        candidates = GroupPlayers(open);
    else if (!covered.empty())
    {
        candidates = GroupPlayers(covered);
        float keys[SPlayerList::kCapacity];
        int32_t n = 0;
        for (const auto& entry : covered)
            keys[n++] = entry.second.second;
        SortWithKeys(candidates, keys, true);
        KeepFirst(candidates, Share(candidates.Size(), inFront ? 0.7f : 0.5f, true));
    }
    else
        return plan.Fail();

    CQvSoccerPlayer* receiver = nullptr;
    if (inFront)
        receiver = ChooseInFrontOfGoal(this, candidates, at);
    else
    {
        // Those much farther than the mean squared distance drop out; the goalkeeper is kept out of the mean.
        float sum = 0.0f;
        for (int32_t i = 0; i < candidates.Size(); ++i)
            if (candidates.m_arrPlayers[i]->m_iDemarcacion != QVN_DEMARCACION_PORTERO)
                sum += DistSq(candidates.m_arrPlayers[i]->GetPosition(), at);
        const int32_t divisor =
            std::clamp(candidates.Size() - CountDemarcacion(candidates, QVN_DEMARCACION_PORTERO), 1, 10);
        const float limit = 1.35f * (sum / static_cast<float>(divisor));
        SPlayerList cut;
        for (int32_t i = 0; i < candidates.Size(); ++i)
        {
            CQvSoccerPlayer* c = candidates.m_arrPlayers[i];
            if (c->m_iDemarcacion == QVN_DEMARCACION_PORTERO || !(DistSq(c->GetPosition(), at) > limit))
                cut.Add(c);
        }
        candidates = cut;

        // An organising midfielder ahead of the passer among the nearer half takes it.
        if (passer->m_iDemarcacion != QVN_DEMARCACION_MEDIOCENTROORGANIZADOR)
        {
            SPlayerList organisers, ahead;
            FilterByDemarcacion(organisers, candidates, QVN_DEMARCACION_MEDIOCENTROORGANIZADOR);
            if (passer->GetPlayersAhead(ahead, organisers, at, true, false))
            {
                SPlayerList nearHalf = candidates;
                SortPlayersByDistance(nearHalf, at, false);
                KeepFirst(nearHalf, Share(nearHalf.Size(), 0.5f, true));
                SPlayerList chosen;
                for (int32_t i = 0; i < ahead.Size(); ++i)
                    if (nearHalf.Contains(ahead.m_arrPlayers[i]))
                        chosen.Add(ahead.m_arrPlayers[i]);
                if (CQvSoccerPlayer* organiser = NearestTo(chosen, at))
                {
                    kick.m_pReceiver = organiser;
                    kick.m_vTarget = organiser->GetPosition();
                    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
                    kick.m_sAnimation = "PASS";
                    return kick;
                }
            }
        }
        if (PitchThird(1).ContainsXZ(at))
            receiver = ChooseInMiddleThird(passer, candidates);
        else if (!InsidePitch(at))
            receiver = candidates.Size() ? candidates.m_arrPlayers[0] : nullptr;
        else
            receiver = ChooseInEndThird(this, passer, candidates);
    }
    if (!receiver)
        return plan.Fail();
    kick.m_vTarget = receiver->GetLeadPoint();
    kick.m_pReceiver = receiver;
    kick.m_sAnimation = "PASS";
    kick.m_iTrajectoryMode = CQvKickDesc::kPass;
    kick.m_bHighlight = false;
    return kick;
}
