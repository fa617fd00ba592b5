// The smaller kick plans: the pass to the wing players of the side-play
// card, the safe pass of the possession card, the clearance and the forward
// kick that ends the play-style rules when nothing better was found.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;
using namespace qvplans;

void CQvSoccerTeam::PlanSidePlayPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success)
{
    Lock lock(*this);
    CPlanOutcome plan(kick, success);
    CQvSoccerPlayer *second = nullptr, *first = nullptr;
    if (!CanPlan(this, passer) || !GetSidePlayTargets(second, first))
        return void(plan.Fail());
    const int32_t ballArea = passer->GetBallArea();
    const SZona middle = PitchThird(1);
    SPlayerList candidates;
    for (CQvSoccerPlayer* target : {second, first})
        // A target who has left the pitch is no receiver.
        if (target && m_tPlayers.Contains(target) && !target->m_bOffside &&
            !(middle.ContainsXZ(target->GetPosition()) && (ballArea == 1 || ballArea == 2)))
            candidates.Add(target);
    candidates.Remove(passer, true);
    if (candidates.Size() == 0)
        return void(plan.Fail());

    TReceiverGroup open, covered;
    std::vector<int32_t> openLevels{1, 2, 4}, coveredLevels{3, 5};
    SplitReceiversByThreat(candidates, 5.0f, 12.5f, open, covered, openLevels, coveredLevels, false, true);
    const CQvEVector3 at = passer->GetPosition();
    if (!open.empty())
    {
        SPlayerList receivers = GroupPlayers(open);
        passer->SortPlayersByRivalGoalLine(receivers, false);
        CQvSoccerPlayer* receiver = receivers.m_arrPlayers[0];
        const CQvEVector3 target = EstimatePassKick(passer, receiver, true).m_vTarget;
        const float d2 = DistSq(target, at);
        kick.m_vTarget = qvplayer::ClampToPitch(target, 5.0f);
        kick.m_pReceiver = receiver;
        kick.m_iTrajectoryMode = CQvKickDesc::kLob;
        kick.m_sAnimation = d2 >= 400.0f ? "PASS_LONG" : "PASS";
        kick.m_bAllowBouncePass = kick.m_bAllowFastPass = d2 < 225.0f;
        kick.m_bHighlight = passer->GetAreaOfPoint(target) != 3;
        kick.m_iKickKind = 24;
        return;
    }
    // Covered wingers: the ball goes forward to a teammate near them, or to
    // the more advanced half of the team.
    SPlayerList supporters;
    for (int32_t i = 0; i < candidates.Size(); ++i)
    {
        CQvSoccerPlayer* c = candidates.m_arrPlayers[i];
        SPlayerList near;
        c->GetTeammatesNear(near, c->GetPosition(), 15.0f, false);
        for (int32_t k = 0; k < near.Size(); ++k)
            if (CQvSoccerPlayer* s = near.m_arrPlayers[k];
                s != passer && !candidates.Contains(s) && !supporters.Contains(s))
                supporters.Add(s);
    }
    if (supporters.Size() == 0)
    {
        supporters = m_tPlayers;
        supporters.Remove(passer, true);
        passer->SortPlayersByRivalGoalLine(supporters, false);
        KeepFirst(supporters, Share(supporters.Size(), 0.5f, true));
    }
    PlanForwardKick(kick, passer, success, true, &supporters);
}

void CQvSoccerTeam::PlanPossessionPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success)
{
    Lock lock(*this);
    CPlanOutcome plan(kick, success);
    if (!CanPlan(this, passer))
        return void(plan.Fail());
    const CQvSoccerTeam* rival = GetRivalTeam();
    const CQvEVector3 at = passer->GetPosition();
    SPlayerList rivals = rival->m_tPlayers;
    SortPlayersByDistance(rivals, at, false);
    const bool rivalFar = rivals.Size() == 0 || DistSq(rivals.m_arrPlayers[0]->GetPosition(), at) >= 144.0f;

    // Unpressed, an outfield player keeps the ball a moment before he passes.
    if (passer->m_iDemarcacion != QVN_DEMARCACION_PORTERO)
    {
        const float now = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
        if (passer->m_bPossessionWait && now < passer->m_fPossessionWaitUntil && rivalFar)
            return void(plan.Fail());
        if (passer->m_bPossessionWait && now >= passer->m_fPossessionWaitUntil)
            passer->m_bPossessionWait = false;
        else if (!rivalFar)
            passer->m_bPossessionWait = false;
        else if (!passer->m_bPossessionWait)
        {
            passer->m_fPossessionWaitUntil = now + 0.33f;
            passer->m_bPossessionWait = true;
            return void(plan.Fail());
        }
    }

    SPlayerList candidates = m_tPlayers;
    candidates.Remove(passer, true);
    SPlayerList near;
    passer->GetTeammatesNear(near, at, IsInOwnHalf(at) ? 8.0f : 6.0f, false);
    RemoveAll(candidates, near);
    if (!(!AnyRivalInArea(1) && passer->GetBallArea() == 1))
        ExcludeDemarcacion(candidates, candidates, QVN_DEMARCACION_PORTERO);
    if (candidates.Size() == 0)
        return void(plan.Fail());

    TRatedReceivers rating;
    RateReceivers(rating, candidates, 5.0f, 10.0f, false, false);
    candidates.Clear();
    for (int32_t level : {1, 2, 4, 3, 5})
    {
        CollectRatedByKey(rating, level, candidates);
        if (candidates.Size())
            break;
    }
    if (candidates.Size() == 0)
        return void(plan.Fail());
    // The one whose nearest rival stands farthest away.
    float keys[SPlayerList::kCapacity];
    for (int32_t i = 0; i < candidates.Size(); ++i)
    {
        const CQvEVector3& c = candidates.m_arrPlayers[i]->GetPosition();
        const CQvSoccerPlayer* marker = GetNearestInList(rival->m_tPlayers, c, false);
        keys[i] = marker ? DistSq(marker->GetPosition(), c) : FLT_MAX;
    }
    SortWithKeys(candidates, keys, true);
    CQvSoccerPlayer* receiver = candidates.m_arrPlayers[0];
    kick.m_vTarget = receiver->GetLeadPoint();
    kick.m_pReceiver = receiver;
    kick.m_sAnimation = "PASS";
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    kick.m_bHighlight = true;
}

void CQvSoccerTeam::PlanClearance(CQvKickDesc& kick, CQvSoccerPlayer* passer)
{
    Lock lock(*this);
    kick.Reset();
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    if (!passer)
        return;
    const CQvEVector3 at = passer->GetPosition();
    const bool card = IsPassCardActive(8);
    CQvEVector3 target;
    if (card)
    {
        target = at + passer->GetAttackDirection() * (45.0f + 15.0f * RandomUnit());
        target.x += 20.0f * RandomUnit() - 10.0f;
    }
    else
        target = at + passer->GetAttackAxis() * 33.0f;
    kick.m_vTarget = target;
    const bool intercepted = passer->IsKickInterceptable(kick);
    if (intercepted)
    {
        // Up the nearer touchline instead.
        const CQvEVector3 foot = NearestTouchlineFoot(at);
        const float d = std::fabs(foot.x - at.x) >= 10.0f ? 15.0f + 5.0f * RandomUnit() : RandomRange(30.0f, 40.0f);
        const CQvEVector3 along = foot + passer->GetAttackDirection() * d;
        target = along + Normalised(along - at) * (3.0f + 7.0f * RandomUnit());
    }
    if (!card && !intercepted)
        target = qvplayer::ClampToPitch(target, 1.0f);
    const float d2 = DistSq(at, target);
    kick.m_vTarget = target;
    kick.m_sAnimation = d2 > 15.0f || card ? "PASS_LONG" : "PASS";
    kick.m_bClearanceComment = true;
    if (intercepted)
        kick.m_iKickKind = 20;
    else if (d2 > 15.0f)
        kick.m_iKickKind = card ? 19 : 18;
    else if (!card)
        kick.m_iKickKind = 17;
}

void CQvSoccerTeam::PlanForwardKick(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool useList,
                                    const SPlayerList* candidates)
{
    Lock lock(*this);
    CPlanOutcome plan(kick, success);
    if (!passer || passer->m_pTeam != this)
        return void(plan.Fail());
    const CQvEVector3 at = passer->GetPosition();
    bool chosen = false;
    CQvSoccerPlayer* receiver = ChooseForwardReceiver(passer, chosen, useList, candidates);
    if (!receiver)
    {
        if (passer->CountRivalsInRadius(4.0f) <= 3)
            receiver = passer->GetNearestTeammate(7.5f);
        else
            PlayClearanceLeaf(passer);
        if (!receiver)
        {
            // Long, towards the teammate nearest the rival goal.
            SPlayerList excluded, nearest;
            excluded.Add(passer);
            if (m_pGoalkeeper)
                excluded.Add(m_pGoalkeeper);
            passer->GetTeammatesNearestToPoint(nearest, excluded, passer->GetNearestRivalGoalPoint());
            if (nearest.Size())
                kick.m_vTarget = nearest.m_arrPlayers[0]->GetPosition();
            kick.m_sAnimation = "PASS_LONG";
            kick.m_iTrajectoryMode = CQvKickDesc::kPass;
            return;
        }
    }
    kick.m_sAnimation = "PASS";
    kick.m_iTrajectoryMode = CQvKickDesc::kPass;
    CQvEVector3 target = qvplayer::ClampToPitch(receiver->GetPosition(), 1.0f);
    if ((chosen || m_tTacticMod.pases == 1) && DistSq(receiver->GetPosition(), at) >= 9.0f &&
        !passer->IsPlayerBehind(receiver))
    {
        kick.m_bLeadsReceiver = true;
        target = EstimatePassTarget(passer, receiver, false);
        if (passer->GetCurrentFactor() * passer->m_fPase < 0.8f)
            target = ApplyPassError(passer, target);
        if (passer->GetAreaOfPoint(target) != 3 && RandomInt(0, 2) == 0)
            kick.m_bHighlight = true;
    }
    kick.m_pReceiver = receiver;
    kick.m_bCancelIfUnconfirmed = !kick.m_bHighlight && (RandomNext() & 1u) != 0;
    kick.m_vTarget = qvplayer::ClampToPitch(target, 1.0f);
}
