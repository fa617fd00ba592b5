#include "ai/leaves/QvLinePositionLeaves.h"

#include <cmath>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "match/player/QvSoccerPlayer.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvBascularHaciaCentroCampoAction>
    s_tCentroCampo("CQvBascularHaciaCentroCampoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvBascularHaciaPosicionBalonAction>
    s_tPosicionBalon("CQvBascularHaciaPosicionBalonAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvBascularAlturaPuntoPenaltiAction>
    s_tPuntoPenalti("CQvBascularAlturaPuntoPenaltiAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvRetrasarPosicionCentroCampoAction>
    s_tRetrasar("CQvRetrasarPosicionCentroCampoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAdelantarPosCampoPropioAction>
    s_tCampoPropio("CQvAdelantarPosCampoPropioAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAdelantarPosCampoContrarioAction>
    s_tCampoContrario("CQvAdelantarPosCampoContrarioAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAdelantarHastaCampoContrarioAction>
    s_tHastaContrario("CQvAdelantarHastaCampoContrarioAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrCentroGeometricoTerrenoJuegoAction, float>
    s_tCentroGeometrico("CQvIrCentroGeometricoTerrenoJuegoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrCercaLineaDivisoriaCentroCampoAction, float>
    s_tCercaLinea("CQvIrCercaLineaDivisoriaCentroCampoAction");

bool IsFullBack(const CQvSoccerPlayer* p) { return IsOneOf(p->m_iDemarcacion, {0x2, 0x4}); }

bool IsMidfieldOrAttack(const CQvSoccerPlayer* p)
{
    return IsOneOf(p->m_iDemarcacion,
                   {0x40, 0x80, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000});
}

// Haste a below the squared distance, b at it and beyond.
int32_t HasteBy(const CQvSoccerPlayer* p, const CQvEVector3& t, float limitSq, int32_t below, int32_t beyond)
{
    return DistSq(p->GetPosition(), t) < limitSq ? below : beyond;
}

} // namespace

void CQvBascularHaciaCentroCampoAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && IsFullBack(p))
        p->m_bZonaBForced = true;
}

void CQvBascularHaciaCentroCampoAction::OnExit(bool)
{
    CQvSoccerPlayer* p = GetOwner();
    if (p && IsFullBack(p))
        p->m_bZonaBForced = false;
    OneOffExit(p);
}

int32_t CQvBascularHaciaCentroCampoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3 at = p->GetPosition();
    CQvEVector3 t(p->m_tDemarcacionPoint.x * 0.5f, at.y, at.z);
    ClampToZone(p, t);
    p->GoTo(t, HasteBy(p, t, 16.0f, 2, 3));
    return 0;
}

void CQvBascularHaciaPosicionBalonAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && IsMidfieldOrAttack(p))
        p->m_bZonaBForced = true;
}

void CQvBascularHaciaPosicionBalonAction::OnExit(bool)
{
    if (CQvSoccerPlayer* p = GetOwner(); p && IsMidfieldOrAttack(p))
        p->m_bZonaBForced = false;
}

int32_t CQvBascularHaciaPosicionBalonAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = p->m_tDemarcacionPoint;
    ClampToZone(p, t);
    p->GoTo(t, 3);
    return 0;
}

int32_t CQvBascularAlturaPuntoPenaltiAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    const float spot = 0.79f * OwnGoalZ(p);
    CQvEVector3 t(d.x, d.y, spot);
    t.z -= TowardsOwnGoal(p) * 3.0f * std::fabs(spot - BallPoint().z) / GoalSpan(p);
    if (std::fabs(t.x) > 3.0f)
        t.x = std::copysign(3.0f + m_fLateralAllowance, t.x);
    ClampToZone(p, t);
    AvoidOffside(p, t);
    p->GoTo(t, HasteBy(p, t, 49.0f, 3, 4));
    return 0;
}

int32_t CQvRetrasarPosicionCentroCampoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const float toOwn = TowardsOwnGoal(p);
    CQvEVector3 t(p->m_tDemarcacionPoint.x, 0.0f, toOwn);
    const float f = 1.0f - std::fabs(p->GetPosition().z - ExpectedBallPoint().z) / GoalSpan(p);
    t.z += toOwn * 5.0f * f;
    ClampToZone(p, t);
    p->GoTo(t, DistSq(p->GetPosition(), t) > 100.0f ? 4 : 3);
    return 0;
}

int32_t CQvAdelantarPosCampoPropioAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    CQvEVector3 t(d.x, d.y, 0.0f);
    const float own = OwnGoalZ(p), ballZ = BallPoint().z;
    if (std::fabs(own - p->GetPosition().z) > std::fabs(own - ballZ))
        t.z += TowardsOwnGoal(p) * 3.0f * std::fabs(ballZ) / GoalSpan(p);
    ClampToZone(p, t);
    p->GoTo(t, HasteBy(p, t, 49.0f, 3, 4));
    return 0;
}

int32_t CQvAdelantarPosCampoContrarioAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    CQvEVector3 t(d.x, d.y, 0.0f);
    const float own = OwnGoalZ(p), ballZ = BallPoint().z;
    if (std::fabs(own - p->GetPosition().z) > std::fabs(own - ballZ))
        t.z -= TowardsOwnGoal(p) * 3.0f * (1.0f - std::fabs(ballZ) / GoalSpan(p));
    ClampToZone(p, t);
    AvoidOffside(p, t);
    p->GoTo(t, HasteBy(p, t, 49.0f, 3, 4));
    return 0;
}

void CQvAdelantarHastaCampoContrarioAction::OnExit(bool) { OneOffExit(GetOwner()); }

int32_t CQvAdelantarHastaCampoContrarioAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = p->m_tDemarcacionPoint;
    if (SideOf(p) == 1 && t.z >= 2.0f)
        t.z = 2.0f;
    else if (SideOf(p) == 0 && t.z <= -2.0f)
        t.z = -2.0f;
    ClampToZone(p, t);
    AvoidOffside(p, t);
    const CQvSoccerPlayer* holder = BallHolder();
    const bool ownKeeper = holder && holder->m_pTeam == p->m_pTeam && holder->m_iDemarcacion == 0x1;
    p->GoTo(t, ownKeeper ? 3 : 4);
    return 0;
}

int32_t CQvIrCentroGeometricoTerrenoJuegoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const float toOwn = TowardsOwnGoal(p);
    const float f = 1.0f - std::fabs(BallPoint().z) / GoalSpan(p);
    CQvEVector3 t(0.0f, 0.0f, toOwn * 3.0f * f);
    t.z -= toOwn * std::fabs(m_fOffset);
    ClampToZone(p, t);
    p->GoTo(t, HasteBy(p, t, 256.0f, 3, 4));
    return 0;
}

int32_t CQvIrCercaLineaDivisoriaCentroCampoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = p->m_tDemarcacionPoint;
    const float f = 1.0f - std::fabs(std::fabs(t.z) - std::fabs(BallPoint().z)) / GoalSpan(p);
    const float c = 5.0f * f;
    t.z = SideOf(p) == 0 ? c + m_fOffset : -c - m_fOffset;
    ClampToZone(p, t);
    p->GoTo(t, HasteBy(p, t, 256.0f, 3, 4));
    return 0;
}
