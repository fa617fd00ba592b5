#include "ai/leaves/QvCoverLeaves.h"

#include <cmath>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "core/math/QvEGeometryHelpers.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvIrMasRetrasadoLineaRivalMasAdelantadoAction>
    s_tMasAdelantado("CQvIrMasRetrasadoLineaRivalMasAdelantadoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrMasRetrasadoLineaRivalAction>
    s_tLineaRival("CQvIrMasRetrasadoLineaRivalAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrInteriorAreaConMasRetrasadoAction>
    s_tInteriorArea("CQvIrInteriorAreaConMasRetrasadoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrCentroAreaGrandeConMasRetrasadoAction>
    s_tCentroArea("CQvIrCentroAreaGrandeConMasRetrasadoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrInteriorAreaAlturaBalonAction>
    s_tAlturaBalon("CQvIrInteriorAreaAlturaBalonAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrEntreBalonYRivalMasProximoAction>
    s_tEntreBalon("CQvIrEntreBalonYRivalMasProximoAction");

bool IsFullBack(const CQvSoccerPlayer* p) { return IsOneOf(p->m_iDemarcacion, {0x2, 0x4}); }

// The rearmost line of his team: of his team-mates neither the goalkeeper nor
// of his demarcation.
float RearmostLine(const CQvSoccerPlayer* p) { return p->m_pTeam ? p->m_pTeam->GetLastLineDepthExcluding(p) : 0.0f; }

// The point he is already heading for, else his demarcation point.
CQvEVector3 CurrentTarget(const CQvSoccerPlayer* p)
{
    return p->m_tSeek.m_bActive ? p->m_tSeek.m_tTarget : p->m_tDemarcacionPoint;
}

// The pitch's reference point of his side for the area leaves: the middle of
// the own goal, across the pitch and in height.
CQvEVector3 SideReferencePoint(const CQvSoccerPlayer* p)
{
    const CQvEVector3 c = qvplayer::OwnGoalCentre(p->m_pTeam);
    return CQvEVector3(c.x, 0.0f, c.z);
}

bool IsInsidePitchZone(const CQvEVector3& point)
{
    return g_pCamp ? g_pCamp->m_aZones[15].ContainsXZ(point)
                   : std::fabs(point.x) <= 30.0f && std::fabs(point.z) <= 52.45f;
}

} // namespace

bool qvoffball::CrossGoalThreatLine(const CQvSoccerPlayer* player, const CQvEVector3& threat, float z, CQvEVector3& out)
{
    const CQvEVector3 c = qvplayer::OwnGoalCentre(player->m_pTeam);
    const CQvEVector3 a = threat - c;
    // (threat - centre) x up: the plane's normal; zero along the pitch when the two are level.
    const CQvEVector3 n = qvplayer::Normalised(CQvEVector3(-a.z, 0.0f, a.x));
    const CQvEVector3 origin(player->GetPosition().x - 500.0f, player->GetPosition().y, z);
    if (a.z == 0.0f)
        return false;
    return IntersectLinePlane(n, threat, CQvEVector3(1000.0f, 0.0f, 0.0f), origin, out);
}

int32_t CQvIrMasRetrasadoLineaRivalMasAdelantadoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvSoccerPlayer* q = GetMostAdvancedRival(p);
    CQvEVector3 x = p->m_tDemarcacionPoint;
    if (q)
    {
        const CQvEVector3 qp = q->GetPosition();
        const CQvEVector3 c = qvplayer::OwnGoalCentre(p->m_pTeam);
        if (CrossGoalThreatLine(p, qp, RearmostLine(p), x))
        {
            const CQvEVector3 s = qp + qvplayer::Normalised(c - qp) * 3.0f;
            if (!IsInsidePitchZone(x) || DistSq(x, c) > DistSq(s, c))
                x = s;
        }
        else
            x = CurrentTarget(p);
    }
    ClampToZone(p, x);
    // The near player hurries, the far one does not.
    p->GoTo(x, DistSq(p->GetPosition(), x) < 9.0f ? 4 : 3);
    return 0;
}

void CQvIrMasRetrasadoLineaRivalAction::OnExit(bool) { OneOffExit(GetOwner()); }

int32_t CQvIrMasRetrasadoLineaRivalAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 1;
    const CQvSoccerPlayer* r = GetRivalToWatch(p);
    if (!r || r->m_pTeam == p->m_pTeam)
        return 1;
    const float z = RearmostLine(p);
    const CQvEVector3 rp = r->GetPosition();
    const bool behind = SideOf(p) == 0 ? rp.z > z : rp.z < z;
    if (behind)
    {
        p->GoTo(ExpectedBallPoint() - p->GetAttackDirection(), 4);
        return 0;
    }
    CQvEVector3 t;
    if (!CrossGoalThreatLine(p, rp, z, t))
        t = CurrentTarget(p);
    ClampToZone(p, t);
    p->GoTo(t, DistSq(p->GetPosition(), t) > 25.0f ? 4 : 3);
    return 0;
}

void CQvIrInteriorAreaConMasRetrasadoAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && IsFullBack(p))
        p->m_bZonaBForced = true;
}

void CQvIrInteriorAreaConMasRetrasadoAction::OnExit(bool)
{
    if (CQvSoccerPlayer* p = GetOwner(); p && IsFullBack(p))
        p->m_bZonaBForced = false;
}

int32_t CQvIrInteriorAreaConMasRetrasadoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = SideReferencePoint(p);
    t.z = p->m_pTeam ? p->m_pTeam->GetLastLineDepth(p->m_iAgentId) : 0.0f;
    CQvEVector3 relative;
    if (p->m_iDemarcacion == 0x2 && g_pCamp &&
        (SideOf(p) == 0 ? g_pCamp->GetRelativePoint(g_pCamp->m_aZones[15], 1.0f, 0.7f, relative)
                        : g_pCamp->GetRelativePoint(g_pCamp->m_aZones[15], 0.0f, 0.3f, relative)))
        t.x = relative.x;
    ClampToZone(p, t);
    p->GoTo(t, 4);
    return 0;
}

void CQvIrCentroAreaGrandeConMasRetrasadoAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner(); p && IsFullBack(p))
        p->m_bZonaBForced = true;
}

void CQvIrCentroAreaGrandeConMasRetrasadoAction::OnExit(bool)
{
    CQvSoccerPlayer* p = GetOwner();
    if (p && IsFullBack(p))
        p->m_bZonaBForced = false;
    OneOffExit(p);
}

int32_t CQvIrCentroAreaGrandeConMasRetrasadoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    CQvEVector3 t = SideReferencePoint(p);
    t.z = RearmostLine(p);
    ClampToZone(p, t);
    p->GoTo(t, 4);
    return 0;
}

int32_t CQvIrInteriorAreaAlturaBalonAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const CQvEVector3 b = BallPoint(), at = p->GetPosition();
    CQvEVector3 t(0.2f * b.x, 0.2f * b.y + 0.8f * at.y, 0.2f * b.z + 0.8f * at.z);
    t.z -= TowardsOwnGoal(p) * 1.5f;
    p->GoTo(t, DistSq(at, t) < 9.0f ? 3 : 4);
    return 0;
}

int32_t CQvIrEntreBalonYRivalMasProximoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    if (BallHolder() == p)
        return 1;
    const CQvSoccerPlayer* n = GetNearestRivalExceptHolder(p);
    const CQvEVector3 b = BallPoint();
    const CQvEVector3 q = n ? n->GetPosition() : p->GetPosition();
    CQvEVector3 t = (b + q) * 0.5f;
    if (n && DistSq(b, q) < 1.5f * 1.5f)
        t = b + qvplayer::Normalised(q - b) * 1.75f;
    if (!p->IsInOwnHalf())
        AvoidOffside(p, t);
    t = ClampToPitch(t, 0.5f);
    p->GoTo(t, DistSq(p->GetPosition(), t) < 25.0f ? 3 : 4);
    return 0;
}
