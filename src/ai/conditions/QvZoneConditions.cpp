#include "ai/conditions/QvZoneConditions.h"

#include <algorithm>
#include <cmath>

#include "ai/conditions/QvConditionHelpers.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnZonaIniciacionCondition>
    s_tBalonEnZonaIniciacion("CQvBalonEnZonaIniciacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnZonaCreacionCondition>
    s_tBalonEnZonaCreacion("CQvBalonEnZonaCreacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnZonaFinalizacionCondition>
    s_tBalonEnZonaFinalizacion("CQvBalonEnZonaFinalizacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEnZonaFinalizacionCondition>
    s_tEnZonaFinalizacion("CQvEnZonaFinalizacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHasBallAreaIniciacionCondition>
    s_tHasBallAreaIniciacion("CQvHasBallAreaIniciacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHasBallAreaCreacionCondition>
    s_tHasBallAreaCreacion("CQvHasBallAreaCreacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHasBallAreaFinalizacionCondition>
    s_tHasBallAreaFinalizacion("CQvHasBallAreaFinalizacionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnCampoContrarioCondition>
    s_tBalonEnCampoContrario("CQvBalonEnCampoContrarioCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnCampoContrarioMas10mCondition>
    s_tBalonEnCampoContrarioMas10m("CQvBalonEnCampoContrarioMas10mCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMasAbajoBalonCondition> s_tMasAbajoBalon("CQvMasAbajoBalonCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEntrePuntoPenaltiYMiLineaFondoCondition>
    s_tBalonEntrePuntoPenaltiYMiLineaFondo("CQvBalonEntrePuntoPenaltiYMiLineaFondoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsInAreaBigCondition> s_tIsInAreaBig("CQvIsInAreaBigCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsInAreaBigContraryCondition>
    s_tIsInAreaBigContrary("CQvIsInAreaBigContraryCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnAreaRivalPequCondition>
    s_tBalonEnAreaRivalPequ("CQvBalonEnAreaRivalPequCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvInCentralBandCondition> s_tInCentralBand("CQvInCentralBandCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEnZonaTiroLargaDistCondition>
    s_tEnZonaTiroLargaDist("CQvEnZonaTiroLargaDistCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEnZonaTiroMediaDistCondition>
    s_tEnZonaTiroMediaDist("CQvEnZonaTiroMediaDistCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnBandaContrariaCondition>
    s_tBalonEnBandaContraria("CQvBalonEnBandaContrariaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEnMiZonaCondition> s_tBalonEnMiZona("CQvBalonEnMiZonaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvTrayectoriaBalonPasaMiZonaCondition>
    s_tTrayectoriaBalonPasaMiZona("CQvTrayectoriaBalonPasaMiZonaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonAltoHaciaMiZonaInfluenciaCondition>
    s_tBalonAltoHaciaMiZonaInfluencia("CQvBalonAltoHaciaMiZonaInfluenciaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonLejosZonaInfluenciaCondition>
    s_tBalonLejosZonaInfluencia("CQvBalonLejosZonaInfluenciaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonLejosMiZonaCondition>
    s_tBalonLejosMiZona("CQvBalonLejosMiZonaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCercaLineaFondoCondition> s_tCercaLineaFondo("CQvCercaLineaFondoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPosicionSinFueraJuegoCondition>
    s_tPosicionSinFueraJuego("CQvPosicionSinFueraJuegoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvNearestBandQuadCondition> s_tNearestBandQuad("CQvNearestBandQuadCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvNoOppsNearBandCondition> s_tNoOppsNearBand("CQvNoOppsNearBandCondition");
} // namespace

namespace {
using namespace qvplayer;

// The pitch's bands across its width: wing band A on the x = -30 flank
// (side 0's right), the central band and wing band B on the x = +30 flank.
constexpr int32_t kWingBandA = 12;
constexpr int32_t kCentralBand = 13;
constexpr int32_t kWingBandB = 14;
// Near (medium-distance) and wide (long-distance) shooting boxes at each end:
// 8 and 9 at side 0's goal, 10 and 11 at side 1's.
constexpr int32_t kShootingZones[2][2] = {{10, 11}, {8, 9}};

// The ball point kept 1 m inside the pitch, and its zone for his team: the
// zones' rectangles on the ground, whatever the ball's height.
int32_t ClampedBallArea(const CQvSoccerPlayer* p)
{
    return AreaCode(Camp(), SideOf(p->m_pTeam), ClampToPitch(g_pBall->GetTargetPosition(), 1.0f));
}

bool InZone(int32_t index, const CQvEVector3& point)
{
    const CQvCamp* camp = Camp();
    return camp && camp->GetZone(index).ContainsXZ(point);
}

// The ball's third from his own goal (1 nearest, 3 farthest); 0 when the ball
// lies outside the pitch's width.
int32_t BallThird(const CQvSoccerPlayer* p)
{
    const CQvEVector2& uv = g_pBall->GetPitchCoordinates();
    if (!(uv.x >= 0.0f && uv.x <= 1.0f) || !(uv.y >= 0.0f && uv.y <= 1.0f))
        return 0;
    // v runs from the first goal's line (side 0's) to the other; the bounds
    // are the floats nearest 1/3 and 2/3 and belong to the middle third.
    const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
    const int32_t nearFirst = uv.y < third ? 1 : (uv.y > twoThirds ? 3 : 2);
    return SideOf(p->m_pTeam) == 0 ? nearFirst : 4 - nearFirst;
}

bool InOwnHalf(const CQvSoccerPlayer* p, const CQvEVector3& point)
{
    return SideOf(p->m_pTeam) == 0 ? point.z >= 0.0f : point.z <= 0.0f;
}

const CQvCampSide* SideRecord(int32_t side)
{
    const CQvCamp* camp = Camp();
    return camp && (side == 0 || side == 1) ? &camp->m_aSides[side] : nullptr;
}

// Pivots, central midfielders and attacking midfielders watch a smaller radius.
float FarLimit(int32_t demarcation)
{
    switch (demarcation)
    {
    case 0x80:
    case 0x200:
    case 0x1000:
    case 0x4000:
    case 0x8000:
    case 0x10000:
    case 0x20000: return 15.0f;
    default: return 20.0f;
    }
}

// The offside correction would move him from where he stands.
bool WouldOffsideMove(CQvSoccerPlayer* p)
{
    CQvEVector3 at = p->GetPosition();
    return p->AvoidOffside(at);
}
} // namespace

bool CQvBalonEnZonaIniciacionCondition::Evaluate(float)
{
    return GetOwner() && g_pBall && ClampedBallArea(GetOwner()) == 1;
}

bool CQvBalonEnZonaCreacionCondition::Evaluate(float)
{
    return GetOwner() && g_pBall && ClampedBallArea(GetOwner()) == 2;
}

bool CQvBalonEnZonaFinalizacionCondition::Evaluate(float)
{
    return GetOwner() && g_pBall && ClampedBallArea(GetOwner()) == 3;
}

bool CQvEnZonaFinalizacionCondition::Evaluate(float) { return GetOwner() && g_pBall && GetOwner()->GetBallArea() == 3; }

bool CQvHasBallAreaIniciacionCondition::Evaluate(float) { return GetOwner() && g_pBall && BallThird(GetOwner()) == 1; }

bool CQvHasBallAreaCreacionCondition::Evaluate(float) { return GetOwner() && g_pBall && BallThird(GetOwner()) == 2; }

bool CQvHasBallAreaFinalizacionCondition::Evaluate(float)
{
    return GetOwner() && g_pBall && BallThird(GetOwner()) == 3;
}

bool CQvBalonEnCampoContrarioCondition::Evaluate(float)
{
    return GetOwner() && g_pBall && !InOwnHalf(GetOwner(), g_pBall->GetPosition());
}

bool CQvBalonEnCampoContrarioMas10mCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvCamp* camp = Camp();
    if (!p || !g_pBall || !camp)
        return false;
    // The first half zone is side 1's, the second side 0's: a team attacks the other one.
    const CQvEVector3& ball = g_pBall->GetPosition();
    return camp->m_aHalves[SideOf(p->m_pTeam) == 0 ? 0 : 1].ContainsXZ(ball) && std::fabs(ball.z) > 10.0f;
}

bool CQvMasAbajoBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && g_pBall &&
           p->GetDistanceToRivalGoalLine(p->GetPosition()) > p->GetDistanceToRivalGoalLine(g_pBall->GetPosition());
}

bool CQvBalonEntrePuntoPenaltiYMiLineaFondoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall)
        return false;
    const float g = OwnGoalCentre(p->m_pTeam).z;
    const float spot = 0.79f * g;
    const float z = g_pBall->GetTargetPosition().z;
    return (z > spot && z < g) || (z < spot && z > g);
}

bool CQvIsInAreaBigCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvCampSide* side = p ? SideRecord(SideOf(p->m_pTeam)) : nullptr;
    return side && side->IsInAreaBig(p->GetPosition());
}

bool CQvIsInAreaBigContraryCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvCampSide* side = p ? SideRecord(1 - SideOf(p->m_pTeam)) : nullptr;
    return side && side->IsInAreaBig(p->GetPosition());
}

bool CQvBalonEnAreaRivalPequCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    CQvCamp* camp = Camp();
    if (!p || !g_pBall || !camp)
        return false;
    return camp->m_aSides[SideOf(p->m_pTeam) == 1 ? 0 : 1].GetGoalAreaZone().ContainsXZ(g_pBall->GetTargetPosition());
}

bool CQvInCentralBandCondition::Evaluate(float)
{
    return GetOwner() && InZone(kCentralBand, GetOwner()->GetPosition());
}

bool CQvEnZonaTiroLargaDistCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && InZone(kShootingZones[SideOf(p->m_pTeam) == 1 ? 1 : 0][1], p->GetPosition());
}

bool CQvEnZonaTiroMediaDistCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && InZone(kShootingZones[SideOf(p->m_pTeam) == 1 ? 1 : 0][0], p->GetPosition());
}

bool CQvBalonEnBandaContrariaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall)
        return false;
    const CQvEVector3 ball = g_pBall->GetTargetPosition();
    return (InZone(kWingBandB, ball) && InZone(kWingBandA, p->GetPosition())) ||
           (InZone(kWingBandA, ball) && InZone(kWingBandB, p->GetPosition()));
}

bool CQvBalonEnMiZonaCondition::Evaluate(float)
{
    return GetOwner() && g_pBall && GetOwner()->m_tZona.ContainsXZ(g_pBall->GetTargetPosition());
}

bool CQvTrayectoriaBalonPasaMiZonaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && g_pBall && !g_pBall->GetOwner() && p->IsBallPathThroughZone(&p->m_tZona);
}

bool CQvBalonAltoHaciaMiZonaInfluenciaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall || g_pBall->GetOwner())
        return false;
    const bool coming =
        p->IsBallPathThroughZone(&p->m_tZona) || p->m_tZonaInfluencia.ContainsXZ(g_pBall->GetPosition());
    return coming && (p->IsBallPathAbove(2.0f) || g_pBall->GetPosition().y > 2.0f);
}

bool CQvBalonLejosZonaInfluenciaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall)
        return false;
    const CQvEVector3 ball = g_pBall->GetTargetPosition();
    const SZona& zone = p->m_tZona;
    if (zone.ContainsXZ(ball))
        return false;
    float nearest = DistSq(ball, zone.m_vCenter);
    for (const CQvEVector3& corner : zone.m_avCorners)
        nearest = std::min(nearest, DistSq(ball, corner));
    const float limit = FarLimit(p->m_iDemarcacion);
    return nearest > limit * limit;
}

bool CQvBalonLejosMiZonaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall)
        return false;
    const int32_t d = p->m_iDemarcacion;
    const bool right = d == 0x40 || d == 0x800;
    const bool left = d == 0x400 || d == 0x2000;
    if (!right && !left)
        return false;
    const CQvEVector3 ball = g_pBall->GetTargetPosition();
    if (p->m_tZonaD.ContainsXZ(ball))
        return false;
    const bool side0 = SideOf(p->m_pTeam) == 0;
    const int32_t farBand = (right == side0) ? kWingBandB : kWingBandA;
    const int32_t area = ClampedBallArea(p);
    const bool interior = d == 0x40 || d == 0x400;
    if (interior)
        return area == 2 || area == 3 || (area == 1 && InZone(farBand, ball));
    return area == 1 || area == 2 || (area == 3 && InZone(farBand, ball));
}

bool CQvCercaLineaFondoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvCampSide* rival = p ? SideRecord(1 - SideOf(p->m_pTeam)) : nullptr;
    if (!rival)
        return false;
    const CQvEVector3 goal = RivalGoalCentre(p->m_pTeam);
    const CQvEVector3 a = rival->GetGoalAreaCornerA();
    const CQvEVector3 b = rival->GetPenaltyAreaCornerA();
    const float g = std::fabs(goal.z - a.z);
    const float h = std::fabs(b.z - a.z);
    const int32_t near = p->CountRivalsInRadius(10.0f);
    float limit = g;
    if (p->m_fPase < 0.75f || (near != 0 && p->m_fRegate < 0.75f))
    {
        const CQvSoccerPlayer* nearest = p->GetNearestRival();
        const float d = nearest ? std::min(std::sqrt(DistSq(nearest->GetPosition(), p->GetPosition())), 10.0f) : 10.0f;
        limit = g + (1.0f - d / 10.0f) * h;
    }
    return std::fabs(p->GetPosition().z - goal.z) <= limit;
}

bool CQvPosicionSinFueraJuegoCondition::Evaluate(float) { return GetOwner() && !WouldOffsideMove(GetOwner()); }

bool CQvNearestBandQuadCondition::Evaluate(float) { return true; }

bool CQvNoOppsNearBandCondition::Evaluate(float) { return GetOwner() && GetOwner()->IsNotFreeOnTouchline(15.0f, 1.0f); }
