#include "ai/leaves/QvAttackPositionLeaves.h"

#include <cmath>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPosicionRemateMasAvanzadaAction>
    s_tRemate("CQvIrPosicionRemateMasAvanzadaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPosicionRemateBordeAreaGrandeAction, float>
    s_tBorde("CQvIrPosicionRemateBordeAreaGrandeAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPosicionAtaqueMasAvanzadaAction>
    s_tAtaque("CQvIrPosicionAtaqueMasAvanzadaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrEntreAreaGrandeYPuntoPenaltiAction>
    s_tEntreArea("CQvIrEntreAreaGrandeYPuntoPenaltiAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrCampoRivalMasCercaQueOponenteAction>
    s_tCampoRival("CQvIrCampoRivalMasCercaQueOponenteAction");

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);

// The pitch side of the goal his team attacks; null without one.
const CQvCampSide* RivalSide(const CQvSoccerPlayer* p)
{
    const CQvSoccerTeam* rival = p->GetRivalTeam();
    return rival ? rival->m_pCampSide : nullptr;
}

// The first front corner of the rival penalty area; without a pitch side,
// the usual line 16.5 m in front of the rival goal.
CQvEVector3 RivalAreaCornerA(const CQvSoccerPlayer* p)
{
    if (const CQvCampSide* side = RivalSide(p))
        return side->GetPenaltyAreaCornerA();
    const float rival = RivalGoalZ(p);
    return CQvEVector3(-20.16f, 0.0f, rival + TowardsOwnGoal(p) * 16.5f);
}

int32_t HasteBy(const CQvSoccerPlayer* p, const CQvEVector3& t, float limitSq)
{
    return DistSq(p->GetPosition(), t) < limitSq ? 3 : 4;
}

} // namespace

int32_t CQvIrPosicionRemateMasAvanzadaAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    const float toOwn = TowardsOwnGoal(p);
    const float rival = RivalGoalZ(p);
    CQvEVector3 t = d;
    const int32_t demarcation = p->m_iDemarcacion;
    if (IsOneOf(demarcation, {0x100, 0x2000, 0x800, 0x10000, 0x1000, 0x8000}))
    {
        const float spot = 0.79f * rival;
        t = CQvEVector3(d.x, d.y, spot);
        const float f = 1.0f - std::fabs(d.z - spot) / GoalSpan(p);
        t.z -= toOwn * std::fabs(std::fabs(rival) - std::fabs(spot)) * f;
        if (demarcation != 0x100)
            ClampToZone(p, t);
        AvoidOffside(p, t);
        t = ClampToPitch(t, 0.5f);
    }
    else if (IsOneOf(demarcation, {0x400, 0x40}))
    {
        CQvEVector3 y = kZero;
        if (const CQvCampSide* side = RivalSide(p))
            for (const CQvEVector3& corner : {side->GetPenaltyAreaCornerA(), side->GetPenaltyAreaCornerB()})
                if (p->m_tZonaB.ContainsXZ(corner) || p->m_tZonaE.ContainsXZ(corner))
                    y = corner;
        t.z = y.z;
        const float f = 1.0f - std::fabs(d.z - BallPoint().z) / GoalSpan(p);
        t.z -= toOwn * std::fabs(y.z - rival) * 0.67f * f;
        ClampToZone(p, t);
        AvoidOffside(p, t);
    }
    // Any other demarcation keeps his own demarcation point.
    p->GoTo(t, 5);
    return 0;
}

int32_t CQvIrPosicionRemateBordeAreaGrandeAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = p->m_tDemarcacionPoint;
    t.z = RivalAreaCornerA(p).z;
    const float ballZ = BallPoint().z, own = OwnGoalZ(p);
    const float s = 5.0f * std::fabs(t.z - ballZ) / GoalSpan(p);
    if (std::fabs(t.z - own) > std::fabs(ballZ - own))
        t.z += TowardsOwnGoal(p) * (m_fBackOff + s);
    ClampToZone(p, t);
    AvoidOffside(p, t);
    p->GoTo(t, HasteBy(p, t, 49.0f));
    return 0;
}

int32_t CQvIrPosicionAtaqueMasAvanzadaAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3 c = qvplayer::RivalGoalCentre(p->m_pTeam);
    CQvEVector3 t(p->m_tDemarcacionPoint.x, c.y, 0.975f * c.z);
    t.z += TowardsOwnGoal(p) * 4.0f * std::fabs(t.z - BallPoint().z) / GoalSpan(p);
    ClampToZone(p, t);
    AvoidOffside(p, t);
    p->GoTo(t, HasteBy(p, t, 36.0f));
    return 0;
}

int32_t CQvIrEntreAreaGrandeYPuntoPenaltiAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3 a = RivalAreaCornerA(p);
    CQvEVector3 t(p->m_tDemarcacionPoint.x, a.y, a.z);
    const float d = a.z - 0.79f * RivalGoalZ(p);
    const float f = 1.0f - std::fabs(a.z - BallPoint().z) / GoalSpan(p);
    t.z -= TowardsOwnGoal(p) * f * std::fabs(d);
    ClampToZone(p, t);
    AvoidOffside(p, t);
    p->GoTo(t, HasteBy(p, t, 49.0f));
    return 0;
}

int32_t CQvIrCampoRivalMasCercaQueOponenteAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    const CQvSoccerTeam* rival = p->GetRivalTeam();
    const CQvSoccerPlayer* first =
        rival && rival->m_tPlayersByDepth.Size() ? rival->m_tPlayersByDepth.m_arrPlayers[0] : nullptr;
    const CQvEVector3 b = first ? first->GetPosition() : d * 0.5f;
    CQvEVector3 t(d.x, b.y, b.z + TowardsOwnGoal(p) * 5.0f);
    if (SideOf(p) == 0 && t.z <= -2.0f)
        t.z = -2.0f;
    else if (SideOf(p) == 1 && t.z >= 2.0f)
        t.z = 2.0f;
    t = ClampToPitch(t, 0.5f);
    p->GoTo(t, HasteBy(p, t, 25.0f));
    return 0;
}
