#include "ai/leaves/QvSupportRunLeaves.h"

#include <algorithm>
#include <cmath>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/player/QvSoccerPlayerRuns.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPlayerCrownEffect.h"
#include "match/view/QvSidePlayCard.h"
#include "scene/trees/QvEInterception.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvInterponerseTrayectoriaRivalPorteriaAction>
    s_tInterponerse("CQvInterponerseTrayectoriaRivalPorteriaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAdelantarPosicionAction> s_tAdelantar("CQvAdelantarPosicionAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarqueLineaFondoAction> s_tLineaFondo("CQvDesmarqueLineaFondoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarqueCoberturaAction> s_tCobertura("CQvDesmarqueCoberturaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvEntradaLimpiaPruebaAction> s_tEntrada("CQvEntradaLimpiaPruebaAction");

// The defending zone for all but the goalkeeper, the sweeper, the centre-backs and the centre-forward.
bool InterposerUsesDefendingZone(const CQvSoccerPlayer* p)
{
    return !IsOneOf(p->m_iDemarcacion, {0x1, 0x8, 0x10, 0x20, 0x100});
}

// Two program-wide tunable lengths (4 and 5 m) make the covering distance.
constexpr float kCoverDistance = 4.0f + 5.0f;
// The clean-tackle test's reach ahead.
constexpr float kTackleTestReach = 7.0f;

// The candidate with the most room from the rivals (the first on a tie); the
// reference without candidates.
CQvEVector3 ChooseSupportPoint(const CQvSoccerPlayer* p, const TQvEDArray<CQvEVector3>& candidates,
                               const CQvEVector3& reference)
{
    if (candidates.count == 0)
        return reference;
    const CQvSoccerTeam* rival = p->GetRivalTeam();
    CQvEVector3 best = candidates[0];
    float bestRoom = -1.0f;
    for (uint32_t i = 0; i < candidates.count; ++i)
    {
        float room = 3.4028235e38f;
        if (rival)
            for (int32_t k = 0; k < rival->m_tPlayers.Size(); ++k)
                room = std::min(room, DistSq(rival->m_tPlayers.m_arrPlayers[k]->GetPosition(), candidates[i]));
        if (room > bestRoom)
        {
            bestRoom = room;
            best = candidates[i];
        }
    }
    return best;
}

} // namespace

void CQvInterponerseTrayectoriaRivalPorteriaAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && InterposerUsesDefendingZone(p))
        p->m_bZonaBForced = true;
}

void CQvInterponerseTrayectoriaRivalPorteriaAction::OnExit(bool)
{
    CQvSoccerPlayer* p = GetOwner();
    OneOffExit(p);
    if (p && InterposerUsesDefendingZone(p))
        p->m_bZonaBForced = false;
}

int32_t CQvInterponerseTrayectoriaRivalPorteriaAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3 at = p->GetPosition();
    if (BallHolder() == p)
    {
        // The long clearance, straight along the pitch.
        CQvKickDesc kick;
        kick.m_sAnimation = "PASS_LONG";
        kick.m_iTrajectoryMode = 0;
        kick.m_bClearanceComment = true;
        kick.m_pReceiver = nullptr;
        const float d = RandomRange(20.0f, 30.0f);
        const CQvEVector3 axis(0.0f, 0.0f, RivalGoalZ(p) > at.z ? 1.0f : -1.0f);
        kick.m_vTarget = ClampToPitch(at + axis * d, 1.0f);
        p->RequestKick(kick);
        return 1;
    }
    const CQvSoccerPlayer* r = GetRivalToWatch(p);
    const CQvEVector3 b = ExpectedBallPoint();
    const CQvGoal* goal = qvplayer::OwnGoal(p->m_pTeam);
    const CQvEVector3 g = goal ? goal->GetNearestGoalPoint(b) : qvplayer::OwnGoalCentre(p->m_pTeam);
    const float mine = qvplayer::ApproxSqrt(p->GetGaitSpeed(4, false));
    const float theirs = r ? qvplayer::ApproxSqrt(r->GetGaitSpeed(3, false)) : 0.0f;
    CQvEVector3 t(0.0f, 0.0f, 0.0f);
    float time = 0.0f;
    if (!r || !FindInterceptionPoint(b, g, at, 0.6f, 1.5f, mine, theirs, t, time))
        t = b * 0.25f + g * 0.75f;
    p->GoTo(t, 4);
    return 0;
}

int32_t CQvAdelantarPosicionAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const float now = Now();
    const CQvSoccerTeam* rival = p->GetRivalTeam();
    const CQvCampSide* rivalSide = rival ? rival->m_pCampSide : nullptr;
    // A target never computed yet is computed now.
    if (p->IsInOwnHalf() || now > p->m_fNextAdvanceTime || !m_bTargetSet)
    {
        p->m_fNextAdvanceTime = now + 0.33f;
        const CQvEVector3 g = qvplayer::RivalGoalCentre(p->m_pTeam);
        const CQvEVector3 a =
            rivalSide ? rivalSide->GetGoalAreaCornerA() : g + CQvEVector3(0, 0, TowardsOwnGoal(p) * 5.5f);
        const float z0 = 0.79f * g.z;
        const float f = 1.0f - std::fabs(p->GetPosition().z - BallPoint().z) / GoalSpan(p);
        const float off = f * std::fabs(std::fabs(z0) - std::fabs(a.z));
        const CQvEVector3& d = p->m_tDemarcacionPoint;
        CQvEVector3 t(d.x, d.y, SideOf(p) == 1 ? z0 + off : z0 - off);
        t = ClampToPitch(t, 0.5f);
        ClampToZone(p, t);
        AvoidOffside(p, t);
        m_tTarget = ClampToPitch(t, 5.0f);
        m_bTargetSet = true;
    }
    const bool sidePlay = qvplayer::IsTeamCardActive(p->m_pTeam, 3);
    int32_t haste = 4;
    if (!p->m_bOffside && !(rivalSide && rivalSide->IsInAreaBig(m_tTarget)) &&
        DistSq(m_tTarget, p->GetPosition()) < 49.0f && !sidePlay)
        haste = 3;
    if (sidePlay && p->m_pTeam && p->m_pTeam->IsSidePlayCardPlayerPending(p))
    {
        // The pitch's effect list belongs to the main thread.
        PostToMainThread([p] {
            if (g_pCamp && !g_pCamp->FindFieldEffect(CQvPlayerCrownEffect::kKind, p))
                g_pCamp->GetFieldEffects().push_back(new CQvPlayerCrownEffect(2.5f, p));
            if (CQvSidePlayCard* card = p->m_pTeam ? p->m_pTeam->GetActiveSidePlayCard() : nullptr)
                card->MarkAdvanced(p);
        });
    }
    p->GoTo(m_tTarget, haste);
    return 0;
}

int32_t CQvDesmarqueLineaFondoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const float now = Now();
    if (now > p->m_fRunReplanTime)
    {
        p->m_fRunReplanTime = now + 0.1f;
        const CQvEVector3 centre = p->m_tDemarcacionPoint + p->GetAttackDirection() * 7.5f;
        TQvEDArray<float> radii;
        for (float r : {0.5f, 1.5f, 2.5f})
            radii.Append(r);
        FindFreeSpacePoint(p, p->m_tRunTarget, centre, 12.5f, radii);
    }
    const int32_t haste = DistSq(p->GetPosition(), p->m_tRunTarget) > 25.0f ? 4 : 3;
    AvoidOffside(p, p->m_tRunTarget);
    p->GoTo(p->m_tRunTarget, haste);
    return 0;
}

int32_t CQvDesmarqueCoberturaAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* c = p ? GetCoveredTeammate(p) : nullptr;
    if (!c)
        return 1;
    const float now = Now();
    if (now > p->m_fNextCoverTime)
    {
        p->m_fNextCoverTime = now + 0.1f;
        const CQvEVector3 cp = c->GetPosition();
        CQvEVector3 q;
        p->m_pTeam->GetNearestOwnGoalPoint(q, cp);
        const float r = kCoverDistance;
        CQvEVector3 u = q - cp;
        const float cqSq = DistSq(cp, q);
        if (cqSq < r * r)
        {
            // Sideways when he stands on the goal point, turning towards the goal as he nears the radius.
            const CQvEVector3 at = p->GetPosition();
            const CQvEVector3 left(cp.x - 1.0f, cp.y, cp.z), right(cp.x + 1.0f, cp.y, cp.z);
            const CQvEVector3 side = DistSq(at, left) < DistSq(at, right) ? left : right;
            const CQvEVector3 a = qvplayer::Normalised(side - cp);
            const CQvEVector3 b = qvplayer::Normalised(q - cp);
            const float k = cqSq / (r * r);
            u = a * (1.0f - k) + b * k;
        }
        u = qvplayer::Normalised(u);
        const CQvEVector3 x = cp + u * r;
        const float f = std::clamp(DistSq(x, p->m_tDemarcacionPoint) / 100.0f, 0.0f, 5.0f);
        const CQvEVector3 y = ClampToPitch(x + u * f, 0.5f);
        // A quarter turn of the way from Y to C, towards his side.
        const CQvEVector3 toC = qvplayer::Normalised(cp - y);
        CQvEVector3 s = qvplayer::Normalised(CQvEVector3(toC.z, 0.0f, -toC.x));
        if (DistSq(p->GetPosition(), y - s) < DistSq(p->GetPosition(), y + s))
            s = s * -1.0f;
        TQvEDArray<float> distances;
        for (float d : {1.0f, 3.0f, 5.0f})
            distances.Append(d);
        const TQvEDArray<CQvEVector3> fan = p->SampleRing(y, s, 85.0f, 8, distances);
        TQvEDArray<CQvEVector3> kept;
        for (uint32_t i = 0; i < fan.count; ++i)
        {
            const CQvEVector3 w = qvplayer::Normalised(fan[i] - y);
            if (qvplayer::Dot3(w, s) >= 0.0f && qvplayer::Dot3(w, u * -1.0f) >= 0.0f)
                kept.Append(fan[i]);
        }
        p->m_tCoverPoint = ClampToPitch(ChooseSupportPoint(p, kept, y), 0.5f);
    }
    p->GoTo(p->m_tCoverPoint, DistSq(p->GetPosition(), p->m_tCoverPoint) > 25.0f ? 4 : 3);
    return 0;
}

void CQvEntradaLimpiaPruebaAction::OnEnter()
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall)
        return;
    const CQvEVector3 target = p->GetPosition() + qvplayer::Normalised(p->GetAttackDirection()) * kTackleTestReach;
    TQvEDArray<CQvEVector3> path;
    path.Append(target);
    CQvEAnimPlay plan;
    if (!p->m_tAnimQueue.PlanBallContact(plan, "ENTRADA_LIMPIA", "ROBO", path, 1.0f, target, 3.4028235e38f, false, true,
                                         0))
        return;
    if (!(g_pCamp ? g_pCamp->IsInsideField(plan.m_vFirst) : ClampToPitch(plan.m_vFirst, 0.0f) == plan.m_vFirst))
        return;
    plan.m_bUsed = 1;
    p->m_tAnimQueue.AddStep(plan);
    m_fEndTime = Now() + 6.0f;
}

int32_t CQvEntradaLimpiaPruebaAction::Update(float) { return Now() > m_fEndTime ? 1 : 0; }
