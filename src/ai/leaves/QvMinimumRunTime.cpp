#include "ai/leaves/QvMinimumRunTime.h"

#include "ai/conditions/QvPassingOptionConditions.h"
#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/QvJugadaEnCurso.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvTiempoDeEjecucionMinimoBajaPrioridadCondition>
    s_tRegistration("CQvTiempoDeEjecucionMinimoBajaPrioridadCondition");

constexpr float kLowest = -3.4028235e38f;

// Where the ball will be played.
CQvEVector3 BallPoint() { return g_pBall ? g_pBall->GetTargetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f); }

bool InRivalBigArea(CQvSoccerPlayer* p, float dt)
{
    const CQvSoccerTeam* rivals = p->GetRivalTeam();
    const bool rule = rivals && rivals->m_pCampSide && rivals->m_pCampSide->IsInAreaBig(p->GetPosition());
    static const qvleaves::CQvNamedCondition s_tInRivalArea("CQvIsInAreaBigContraryCondition");
    return s_tInRivalArea.Evaluate(p, dt, rule);
}

// The exceptions that never hold a positioning action, in their order.
bool NeverHolds(CQvSoccerPlayer* p, float dt)
{
    if (IsPassTarget(p))
        return true;
    static const qvleaves::CQvNamedCondition s_tCanCatch("CQvCanCatchBallCondition");
    static const qvleaves::CQvNamedCondition s_tManMarking("CQvCondicionMarcajeAlHombreCondition");
    if (s_tCanCatch.Evaluate(p, dt))
        return true;
    if (g_tJugadaEnCurso.IsComboRunning())
        return true;
    if (s_tManMarking.Evaluate(p, dt))
        return true;
    if (p->m_pTeam && p->m_pTeam->HasPendingKickMessage())
        return true;
    if (InRivalBigArea(p, dt))
        return true;
    if (g_pBall && g_pBall->GetLastKick().m_iPassKind != CQvKickDesc::kPassNone)
        return true;
    return g_pBall && g_pBall->GetOwner() == p;
}

// Whether his action is a positioning one younger than `limit`.
bool HoldsPositioning(const CQvSoccerPlayer* p, float now, float limit)
{
    return now - p->m_fActiveLeafTime < limit && p->m_pActiveLeaf && p->m_pActiveLeaf->GetExecutionClass() == 0;
}
} // namespace

bool CQvTiempoDeEjecucionMinimoBajaPrioridadCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return true;
    const float now = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
    // Mostly nothing is held: no rival's pass pending and his action no
    // positioning one younger than the longest minimum. The answer is then
    // true whatever the exceptions say, and they only read, so they are not
    // asked; the minimum is worked out afresh at each question.
    if (!p->GetLowPriorityHold() && !HoldsPositioning(p, now, 0.5f))
        return true;
    if (NeverHolds(p, dt))
        return true;
    p->m_fMinLeafTime = (BallPoint() - p->GetPosition()).LengthSq() < 225.0f ? 0.25f : 0.5f;
    // A rival's pass holds him once, for as long as it is under a second old.
    if (p->GetLowPriorityHold())
    {
        const float until = p->GetLowPriorityHoldTime();
        p->SetLowPriorityHold(false);
        p->SetLowPriorityHoldTime(kLowest);
        p->m_fMinLeafTime = kLowest;
        return !(until >= now);
    }
    return !HoldsPositioning(p, now, p->m_fMinLeafTime);
}
