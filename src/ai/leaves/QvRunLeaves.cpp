#include "ai/leaves/QvRunLeaves.h"

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerRuns.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarquePaseCortoAction> s_tPaseCorto("CQvDesmarquePaseCortoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarqueCruzadoAction> s_tCruzado("CQvDesmarqueCruzadoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarqueDelanteMedDefensivoAction>
    s_tDelanteMed("CQvDesmarqueDelanteMedDefensivoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAndarMuyDespacioConBalonAction>
    s_tMuyDespacio("CQvAndarMuyDespacioConBalonAction");

bool IsForward(const CQvSoccerPlayer* p) { return IsOneOf(p->m_iDemarcacion, {0x100, 0x2000, 0x800}); }

bool IsCentralMidfielder(const CQvSoccerPlayer* p)
{
    return IsOneOf(p->m_iDemarcacion, {0x8000, 0x1000, 0x10000, 0x200, 0x4000});
}

// A point a pass from s reaches, with no rival within 4 m and within 6 m of s.
bool IsUsable(const CQvSoccerPlayer* p, const CQvEVector3& o, const CQvEVector3& s)
{
    return IsPointPassable(p, o, s) && p->CountRivalsNearPoint(4.0f, o) == 0 && DistSq(s, o) < 36.0f;
}

void PlanShortRun(CQvSoccerPlayer* p, float now)
{
    p->m_fNextShortRunTime = now + 1.0f;
    const CQvSoccerPlayer* mate = GetCoveredTeammate(p);
    const CQvEVector3 s = mate ? mate->GetPosition() : BallPoint();
    const bool pressed = p->CountRivalsNearPoint(8.0f, s) > 0;
    p->SetPassLineBlocked(false);
    const CQvEVector3 scheme = p->m_tDemarcacionBase;
    const CQvEVector3 ahead = scheme + p->GetAttackDirection() * 5.0f;
    if (!pressed)
    {
        p->m_tShortRunTarget = ahead;
        return;
    }
    const bool reachable = IsPointPassable(p, p->GetPosition(), s);
    if (IsUsable(p, ahead, s))
    {
        p->m_tShortRunTarget = ahead;
        if (!reachable)
            p->SetPassLineBlocked(true);
        return;
    }
    if (IsUsable(p, scheme, s))
        p->m_tShortRunTarget = scheme;
    p->SetPassLineBlocked(true);
    if (reachable)
        p->GetShortPassSupportPoint(p->m_tShortRunTarget);
}

} // namespace

void CQvDesmarquePaseCortoAction::OnExit(bool)
{
    if (CQvSoccerPlayer* p = GetOwner())
        p->m_bInRun = false;
}

int32_t CQvDesmarquePaseCortoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const float now = Now();
    if (now > p->m_fNextShortRunTime)
        PlanShortRun(p, now);
    m_tCurrentTarget = ClampToPitch(p->m_tShortRunTarget, 1.0f);
    if (!p->IsInOwnHalf())
        AvoidOffside(p, m_tCurrentTarget);
    // While his run is free, his team's pass choosers read it as his run point.
    if (p->m_bInRun)
        p->SetPredictedPosition(m_tCurrentTarget);
    int32_t haste = 3;
    if (p->IsPassLineBlocked())
        haste = 4;
    else if (DistSq(p->GetPosition(), m_tCurrentTarget) > 400.0f && (IsCentralMidfielder(p) || IsForward(p)))
        haste = 4;
    else if (IsForward(p) && p->GetAreaOfPoint(p->GetPosition()) == 3)
        haste = 4;
    p->GoTo(m_tCurrentTarget, haste);
    return 0;
}

int32_t CQvDesmarqueCruzadoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const float now = Now();
    if (now > p->m_fNextCrossRunTime)
    {
        p->m_fNextCrossRunTime = now + 0.1f;
        ComputeDesmarquePoint(p->m_tCrossRunTarget, p);
    }
    const int32_t haste = DistSq(p->GetPosition(), p->m_tCrossRunTarget) > 25.0f ? 4 : 3;
    AvoidOffside(p, p->m_tCrossRunTarget);
    p->GoTo(p->m_tCrossRunTarget, haste);
    return 0;
}

void CQvDesmarqueDelanteMedDefensivoAction::OnEnter()
{
    // The project's generator is the thread's own: no race with other tree jobs.
    const float r = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
    m_fGap = 10.0f + 5.0f * r;
}

int32_t CQvDesmarqueDelanteMedDefensivoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* m = p ? GetTeammateOfDemarcation(p, 0x4000) : nullptr;
    if (!m)
        return 1;
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    const CQvEVector3 t(d.x, d.y, m->GetPosition().z - TowardsOwnGoal(p) * m_fGap);
    p->GoTo(t, DistSq(p->GetPosition(), t) < 25.0f ? 3 : 4);
    return 0;
}

void CQvAndarMuyDespacioConBalonAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner())
        m_tStart = p->GetPosition();
}

int32_t CQvAndarMuyDespacioConBalonAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 1;
    const CQvEVector3 t = p->GetPosition() + p->GetAttackDirection();
    const bool inside = g_pCamp ? g_pCamp->IsInsidePitch(t.x, t.y, t.z) : ClampToPitch(t, 0.0f) == t;
    if (DistSq(t, m_tStart) < 400.0f && inside)
    {
        p->GoTo(t, 3);
        return 0;
    }
    return 1;
}
