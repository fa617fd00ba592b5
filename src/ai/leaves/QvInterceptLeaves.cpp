#include "ai/leaves/QvInterceptLeaves.h"

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPlayerCrownEffect.h"
#include "match/view/QvPressCard.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvInterceptarPelotaAction> s_tInterceptar("CQvInterceptarPelotaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvMarcajeAction> s_tMarcaje("CQvMarcajeAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvMarcajeManagerAction, int32_t> s_tManager("CQvMarcajeManagerAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPosicionPresionAction> s_tPresion("CQvIrPosicionPresionAction");

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);

bool UsesDefendingZone(const CQvSoccerPlayer* p)
{
    return IsOneOf(p->m_iDemarcacion, {0x2, 0x4, 0x40, 0x80, 0x400, 0x20000});
}

} // namespace

void CQvInterceptarPelotaAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && UsesDefendingZone(p))
        p->m_bZonaBForced = true;
}

void CQvInterceptarPelotaAction::OnExit(bool)
{
    CQvSoccerPlayer* p = GetOwner();
    if (p && UsesDefendingZone(p))
        p->m_bZonaBForced = false;
    OneOffExit(p);
}

int32_t CQvInterceptarPelotaAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    // Without a ball there is nothing to meet: he keeps his demarcation point.
    CQvEVector3 t = g_pBall ? p->m_tBallInterceptionPoint : p->m_tDemarcacionPoint;
    ClampToZone(p, t);
    int32_t haste = 4;
    if (g_pBall && DistSq(BallPoint(), t) < 2.0f)
        haste = BallHolder() ? 3 : 4;
    p->GoTo(t, haste);
    return 0;
}

int32_t CQvMarcajeAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    CQvEVector3 t;
    if (!p || !GetMarkingPoint(p, t))
        return 1;
    p->GoTo(t, DistSq(p->GetPosition(), t) < 2.0f ? 3 : 4);
    return 0;
}

void CQvMarcajeManagerAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && p->m_pTeam)
        p->m_pTeam->JoinMarkingGroup(p);
}

void CQvMarcajeManagerAction::OnExit(bool)
{
    if (CQvSoccerPlayer* p = GetOwner(); p && p->m_pTeam)
        p->m_pTeam->RemoveMarker(p);
}

int32_t CQvMarcajeManagerAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = kZero;
    if (p->m_pTeam)
        p->m_pTeam->GetMarkingPosition(t, p);
    if (t == kZero)
        t = p->m_tDemarcacionPoint;
    int32_t haste = 4;
    const CQvSoccerPlayer* paired = p->m_pMarkedRival;
    if (paired && (paired->m_iGait == 2 || paired->m_iGait == 3))
        haste = DistSq(p->GetPosition(), t) < 12.0f ? 3 : 4;
    t = ClampToPitch(t, 1.0f);
    p->GoTo(t, haste);
    return 0;
}

int32_t CQvIrPosicionPresionAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvPressCard* card = p->m_pTeam ? p->m_pTeam->GetActivePressCard() : nullptr;
    CQvEVector3 t = p->m_tDemarcacionPoint;
    // The card gives the zero vector to a player it has no position for.
    if (const CQvEVector3 press = card ? card->GetPressPosition(p) : CQvEVector3(0.0f, 0.0f, 0.0f);
        press.x != 0.0f || press.y != 0.0f || press.z != 0.0f)
        t = press;
    // Without a card there is no press state to wait for.
    const bool settled = !card || card->GetState() != 10;
    const int32_t haste = DistSq(p->GetPosition(), t) < 9.0f && settled ? 3 : 4;
    t = ClampToPitch(t, 1.0f);
    p->GoTo(t, haste);
    // A pressing player under the card shows the crown for this frame.
    if (card && (!g_pCamp || !g_pCamp->FindFieldEffect(CQvPlayerCrownEffect::kKind, p)))
        p->m_uPassTargetFlag = 1;
    return 0;
}
