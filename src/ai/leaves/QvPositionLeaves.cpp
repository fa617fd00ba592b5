#include "ai/leaves/QvPositionLeaves.h"

#include <algorithm>

#include "ai/conditions/QvConditionHelpers.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/trees/QvEInterception.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvGoToDemarcationAction, bool, int32_t>
    s_tGoToDemarcation("CQvGoToDemarcationAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAguantarPosicionAction> s_tAguantarPosicion("CQvAguantarPosicionAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrDemarcacionConMasRetrasadoAction>
    s_tIrDemarcacionConMasRetrasado("CQvIrDemarcacionConMasRetrasadoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPorteriaRechazePorteroAction>
    s_tIrPorteriaRechazePortero("CQvIrPorteriaRechazePorteroAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrAMiDemarcacionAction> s_tIrAMiDemarcacion("CQvIrAMiDemarcacionAction");

using namespace qvplayer;

constexpr int32_t kHasteNormal = 3;
constexpr int32_t kHasteGreat = 4;

// The z of the teammate nearest his own goal line who is neither the
// goalkeeper nor of his demarcation; his own z when there is none.
float GetRearmostLine(const CQvSoccerPlayer& p)
{
    const SPlayerList* list = PlayersOf(p.m_pTeam);
    const CQvSoccerPlayer* best = nullptr;
    float bestKey = 0.0f;
    for (int32_t i = 0; list && i < list->Size(); ++i)
    {
        const CQvSoccerPlayer* m = list->m_arrPlayers[i];
        if (IsGoalkeeperByDemarcacion(m) || m->m_iDemarcacion == p.m_iDemarcacion)
            continue;
        const float d = p.GetDistanceToOwnGoalLine(m->GetPosition());
        if (!best || d < bestKey)
        {
            best = m;
            bestKey = d;
        }
    }
    return best ? best->GetPosition().z : p.GetPosition().z;
}

void ClearHold(CQvSoccerPlayer* p)
{
    if (p)
        p->m_tHoldPosition = CQvSoccerPlayer::SLeafPair();
}
} // namespace

void CQvOneOffPositionAction::OnExit(bool)
{
    if (CQvSoccerPlayer* p = GetOwner())
        p->m_bHarnessRequest = false;
}

CQvGoToDemarcationAction::CQvGoToDemarcationAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, bool flag,
                                                   int32_t value)
    : Action(owner, name), m_bFlag(flag), m_iValue(value)
{
    // A low-priority action for the minimum-run-time test.
    m_iExecutionClass = 0;
}

int32_t CQvGoToDemarcationAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return myBT::STATUS_RUNNING;
    CQvEVector3 target = p->m_tDemarcacionPoint;
    p->ClampTargetToZone(target);
    p->AvoidOffside(target);
    if (!IsTeamCardActive(p->m_pTeam, 3))
        target = ClampToPitch(target, 3.0f);
    else if (const CQvCamp* camp = Camp(); camp && camp->m_pCorners)
        camp->KeepInsidePitch(target, 5.0f);
    p->GoTo(target, DistSq(p->GetPosition(), target) > 400.0f ? kHasteGreat : kHasteNormal);
    return myBT::STATUS_RUNNING;
}

void CQvAguantarPosicionAction::OnEnter() { ClearHold(GetOwner()); }

void CQvAguantarPosicionAction::OnExit(bool) { ClearHold(GetOwner()); }

int32_t CQvAguantarPosicionAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    const CQvGoal* goal = p ? OwnGoal(p->m_pTeam) : nullptr;
    if (!p || !g_pBall || !goal)
        return myBT::STATUS_RUNNING;
    CQvSoccerPlayer::SLeafPair& hold = p->m_tHoldPosition;
    const CQvEVector3 position = p->GetPosition();
    const CQvSoccerPlayer* rival = p->GetRivalToWatch();
    const CQvEVector3 threat = rival ? rival->GetPosition() : g_pBall->GetTargetPosition();
    const CQvEVector3 goalPoint = goal->GetNearestGoalPoint(threat);
    // The threat got nearer the goal than he is: the hold ends.
    if (hold.m_uFlag && DistSq(goalPoint, position) > DistSq(goalPoint, threat))
        hold = CQvSoccerPlayer::SLeafPair();
    CQvEVector3 target;
    if (hold.m_uFlag)
        target = goalPoint + Normalised(threat - goalPoint) * hold.m_fValue;
    else
    {
        // The gait speeds go through the approximate root as they always
        // have, although they are speeds and not squared speeds.
        const float own = ApproxSqrt(p->GetGaitSpeed(kHasteGreat, false));
        const float other = rival ? ApproxSqrt(rival->GetGaitSpeed(kHasteNormal, false)) : 0.0f;
        const float d = std::clamp(ApproxSqrt(DistSq(goalPoint, threat)), 10.0f, 30.0f);
        const float margin = (d - 10.0f) / 20.0f * 3.0f + 1.0f;
        float time = 0.0f;
        if (!FindInterceptionPoint(threat, goalPoint, position, margin, 5.25f, own, other, target, time))
            target = (threat + goalPoint) * 0.5f;
        if (DistSq(position, target) < 4.0f)
        {
            hold.m_uFlag = 1;
            hold.m_fValue = ApproxSqrt(DistSq(position, goalPoint));
        }
    }
    int32_t haste = kHasteGreat;
    if (DistSq(position, target) < 3.0f && rival && DistSq(position, rival->GetPosition()) > 25.0f)
        haste = kHasteNormal;
    p->GoTo(target, haste);
    return myBT::STATUS_RUNNING;
}

int32_t CQvIrDemarcacionConMasRetrasadoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return myBT::STATUS_RUNNING;
    const CQvEVector3 position = p->GetPosition();
    CQvEVector3 target = p->m_tDemarcacionPoint;
    int32_t haste = kHasteNormal;
    switch (p->m_iDemarcacion)
    {
    case QVN_DEMARCACION_LATERALDERECHO:
    case QVN_DEMARCACION_LATERALIZQUIERDO:
    case QVN_DEMARCACION_CENTRALDERECHO:
    case QVN_DEMARCACION_INTERIORDERECHO:
    case QVN_DEMARCACION_PIVOTEDERECHO:
    case QVN_DEMARCACION_INTERIORIZQUIERDO:
    case QVN_DEMARCACION_PIVOTEIZQUIERDO:
    {
        SPlayerList line;
        if (p->GetTeammatesOfDemarcacion(line, QVN_DEMARCACION_LIBERO) == 0)
            p->GetTeammatesOfDemarcacion(line, QVN_DEMARCACION_CENTRALIZQUIERDO);
        if (line.Size() > 0)
        {
            p->SortPlayersByRivalGoalLine(line, false);
            line.Reverse();
            target.z = line.m_arrPlayers[0]->GetPosition().z;
        }
        else if (const CQvSoccerPlayer* rearmost = p->GetRearmostTeammate())
            target.z = rearmost->GetPosition().z;
        if (DistSq(position, target) > 36.0f)
            haste = kHasteGreat;
        break;
    }
    case QVN_DEMARCACION_LIBERO:
    case QVN_DEMARCACION_CENTRALIZQUIERDO:
    {
        p->ClampTargetToZone(target);
        const bool ballAsNear =
            g_pBall && p->GetDistanceToOwnGoalLine(g_pBall->GetPosition()) <= p->GetDistanceToOwnGoalLine(position);
        p->GoTo(target, ballAsNear ? kHasteGreat : kHasteNormal);
        return myBT::STATUS_RUNNING;
    }
    default: target.z = GetRearmostLine(*p); break;
    }
    // A rival receiver running in behind the probe 15 m ahead is no reason to hurry.
    const CQvEVector3 probe = ClampToPitch(target + p->GetAttackDirection() * 15.0f, 1.0f);
    SPlayerList beyond;
    if (const SPlayerList* rivals = PlayersOf(RivalOf(p->m_pTeam)))
        p->GetPlayersAhead(beyond, *rivals, probe, true, false);
    if (g_pBall && !g_pBall->GetOwner() && beyond.Size() > 0 &&
        p->GetDistanceToOwnGoalLine(g_pBall->GetTargetPosition()) > p->GetDistanceToOwnGoalLine(probe))
    {
        const CQvSoccerPlayer* receiver = g_pBall->GetLastKick().m_pReceiver;
        if (receiver && receiver->m_pTeam == RivalOf(p->m_pTeam) && beyond.Contains(receiver))
            haste = kHasteNormal;
    }
    p->GoTo(target, haste);
    return myBT::STATUS_RUNNING;
}

int32_t CQvIrPorteriaRechazePorteroAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return myBT::STATUS_RUNNING;
    CQvEVector3 target;
    GetReboundPoint(target, p);
    p->GoTo(target, DistSq(p->GetPosition(), target) < 9.0f ? kHasteNormal : kHasteGreat);
    return myBT::STATUS_RUNNING;
}

int32_t CQvIrAMiDemarcacionAction::Update(float)
{
    if (CQvSoccerPlayer* p = GetOwner())
        p->GoTo(p->m_tZonaCentro, 0);
    return myBT::STATUS_RUNNING;
}
