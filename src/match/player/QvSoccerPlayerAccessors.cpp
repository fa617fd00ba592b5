// The single values the leaves, the team and the pitch read and set on a
// player, his rival scans, a few numeric helpers, and his leaving the pitch.
#include "match/player/QvSoccerPlayerAccessors.h"

#include <algorithm>
#include <cmath>

#include "club/QvnEquipo.h"
#include "match/QvMessageQueue.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvPlayerCrownEffect.h"
#include "platform/d3dx/D3DXMath.h"

float QualityCurve(float a, float b)
{
    a = std::clamp(a, 0.1f, 2.0f);
    b = std::clamp(b, 0.1f, 2.0f);
    const float diff = b - a;
    if (diff < 0.0f)
        return 0.3f * std::pow(1.0f - diff / -1.9f, 4.0f);
    return 0.7f * std::sqrt(diff / 1.9f) + 0.3f;
}

int32_t MapKickKind(const int32_t* record)
{
    if (!record || *record < 2 || *record > 6)
        return -1;
    return *record - 2;
}

SPlayerAngle::SPlayerAngle(const CQvSoccerPlayer* player, CQvSoccerPlayer* other) : m_pPlayer(other)
{
    if (!player || !other)
        return;
    CQvEVector3 d = other->GetPosition() - player->GetPosition();
    d.y = 0.0f;
    const float length = d.Length();
    d = length > 1e-7f ? d / length : d * 1e7f;
    m_fAngle = std::atan2(d.z, d.x);
}

CQvEVector3 RotateByQuaternion(const CQvEQuaternion& q, const CQvEVector3& v)
{
    const CQvEVector3 u(q.x, q.y, q.z);
    CQvEVector3 uv, uuv;
    uv.Cross(u, v);
    uuv.Cross(u, uv);
    return v + uv * (2.0f * q.w) + uuv * 2.0f;
}

CQvEVector3 ProjectOnPlane(const CQvEPlane& plane, const CQvEVector3& p)
{
    const CQvEVector3 n(plane.a, plane.b, plane.c);
    return p - n * (n.x * p.x + n.y * p.y + n.z * p.z + plane.d);
}

CQvEQuaternion* QuaternionDelta(CQvEQuaternion* out, const CQvEQuaternion* a, const CQvEQuaternion* b)
{
    const plat::D3DXQUATERNION conjugate{-a->x, -a->y, -a->z, a->w};
    plat::D3DXQuaternionMultiply(out, &conjugate, b);
    plat::D3DXQuaternionNormalize(out, out);
    return out;
}

CQvEMatrix* MatrixFromQuaternion(CQvEMatrix* out, const CQvEQuaternion* q, const CQvEVector3& position)
{
    plat::D3DXMatrixRotationQuaternion(out, q);
    out->m[3][0] = position.x;
    out->m[3][1] = position.y;
    out->m[3][2] = position.z;
    return out;
}

void MovePointTowards(CQvEVector3& point, float maxStep, const CQvEVector3& target)
{
    const CQvEVector3 d = target - point;
    const float distance = d.Length();
    if (distance < maxStep)
    {
        point = target;
        return;
    }
    if (distance > 0.0f)
        point += d * (maxStep / distance);
}

bool CQvCampSide::IsInsideExpanded(const CQvEVector3& point, float margin) const
{
    return point.x >= m_tPenaltyBox.m_fMinX - margin && point.x <= m_tPenaltyBox.m_fMaxX + margin &&
           point.z >= m_tPenaltyBox.m_fMinZ - margin && point.z <= m_tPenaltyBox.m_fMaxZ + margin;
}

bool CQvSoccerPlayer::SetSelected(int32_t flag)
{
    m_bSelected = flag != 0;
    return m_bSelected;
}

void CQvSoccerPlayer::UpdatePredictedPositions(SPlayerList players, float horizon, bool includeRunners)
{
    if (m_pTeam)
        m_pTeam->UpdatePredictedPositions(players, horizon, includeRunners);
}

void CQvSoccerPlayer::RefreshRendimiento()
{
    if (m_pTeam && m_pTeam->m_pEquipo && m_pJugador)
        m_fRendimiento = m_pTeam->m_pEquipo->GetRendimientoJugador(m_pJugador);
}

float CQvSoccerPlayer::GetActiveLeafAge() const { return QvMatchTime() - m_fActiveLeafTime; }

CQvSoccerPlayer* CQvSoccerPlayer::GetBallTeammate() const
{
    const CQvBall* ball = g_pBall;
    if (!ball || !m_pTeam)
        return nullptr;
    if (CQvSoccerPlayer* owner = ball->GetOwner())
        return owner->m_pTeam == m_pTeam ? owner : nullptr;
    CQvSoccerPlayer* toucher = g_pCamp ? g_pCamp->m_pLastToucher : nullptr;
    return toucher && toucher->m_pTeam == m_pTeam ? toucher : nullptr;
}

void CQvSoccerPlayer::ScanRivalsBehind(float inner, float outer)
{
    if (m_pTeam)
        m_pTeam->EvaluateRivalThreat(m_tPosition, GetAttackDirection(), m_fBackScanDist, m_iBackScanThreat, inner,
                                     outer, false, 90.0f, false);
    m_fBackScanTime = QvMatchTime();
}

void CQvSoccerPlayer::ScanRivalsAhead(float inner, float outer)
{
    if (m_pTeam)
        m_pTeam->EvaluateRivalThreat(m_tPosition, GetAttackDirection(), m_fFrontScanDist, m_iFrontScanThreat, inner,
                                     outer, false, 90.0f, true);
    m_fFrontScanTime = QvMatchTime();
}

float CQvSoccerPlayer::GetPressFactor() const
{
    const CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival || !g_pBall || !rival->m_pCampSide)
        return 0.0f;
    const CQvEVector3 ball = g_pBall->GetPosition();
    if (!rival->IsInOwnHalf(ball))
        return 0.0f;
    const float d = std::fabs(rival->m_pCampSide->GetPenaltyAreaCornerA().z);
    return d > 0.0f ? std::min(std::fabs(ball.z), d) / d : 0.0f;
}

namespace {
// Exactly one team is run by a user, and it is not this one.
bool IsComputerRunAgainstUser(const CQvCamp* camp, const CQvSoccerTeam* team)
{
    if (!camp || camp->GetBothTeamsHuman())
        return false;
    const CQvSoccerTeam* first = camp->GetHumanTeam(0);
    const CQvSoccerTeam* second = camp->GetHumanTeam(1);
    const CQvSoccerTeam* user = first ? first : second;
    return user && !(first && second) && user != team;
}

bool Lists(const TQvEDArray<E_DEMARCACION>& list, int32_t demarcation)
{
    for (E_DEMARCACION d : list)
        if (d == demarcation)
            return true;
    return false;
}

template <class T> void Forget(T*& slot, const CQvSoccerPlayer* player)
{
    if (slot == player)
        slot = nullptr;
}

// The pitch's effects that follow him: his crown, the effects aimed at him
// and the circles he owns.
void RemoveFieldEffectsOf(CQvCamp* camp, const CQvSoccerPlayer* player)
{
    std::vector<CQvFieldEffect*>& effects = camp->GetFieldEffects();
    auto follows = [player](const CQvFieldEffect* effect) {
        if (!effect)
            return false;
        if (const auto* ring = dynamic_cast<const CQvRingEffect*>(effect); ring && ring->m_pTarget == player)
            return true;
        if (const auto* crown = dynamic_cast<const CQvPlayerCrownEffect*>(effect))
            return crown->m_pPlayer == player;
        if (const auto* circle = dynamic_cast<const CQvAlphaCircle*>(effect))
            return circle->m_pOwner == player;
        return false;
    };
    for (auto it = effects.begin(); it != effects.end();)
    {
        if (follows(*it))
        {
            delete *it;
            it = effects.erase(it);
        }
        else
            ++it;
    }
}

// The marking records of both teams: he marks nobody and nobody marks him.
void RemoveFromMarking(CQvSoccerTeam* team, const CQvSoccerPlayer* player)
{
    for (CQvSoccerTeam* side : {team, team->GetRivalTeam()})
    {
        if (!side)
            continue;
        CQvSoccerTeam::Lock lock(*side);
        std::vector<SMarkingGroup>& groups = side->m_vecMarkingGroups;
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [player](const SMarkingGroup& g) { return g.m_pMarked == player; }),
                     groups.end());
        for (SMarkingGroup& g : groups)
            g.m_lstMarkers.erase(std::remove(g.m_lstMarkers.begin(), g.m_lstMarkers.end(), player),
                                 g.m_lstMarkers.end());
        for (SPlayerList* list : {&side->m_tPlayers, &side->m_tOffPitchPlayers})
            for (int32_t i = 0; i < list->Size(); ++i)
            {
                CQvSoccerPlayer* p = list->m_arrPlayers[i];
                Forget(p->m_pMarkedRival, player);
                Forget(p->m_pSetPieceMarkTarget, player);
                Forget(p->m_pNearestRival, player);
                Forget(p->m_pNearestTeammate, player);
                p->m_lstMarkers.erase(std::remove(p->m_lstMarkers.begin(), p->m_lstMarkers.end(), player),
                                      p->m_lstMarkers.end());
            }
    }
}
} // namespace

void CQvSoccerPlayer::LeavePitch()
{
    CQvSoccerTeam* team = m_pTeam;
    CQvCamp* camp = g_pCamp;
    m_bSentOff = false;
    if (m_pJugador && CountMatchEvents(2) == 0 && camp && camp->m_bRecordMatchEvents)
        RegisterMatchEvent(3, m_pJugador);
    if (team)
    {
        CQvSoccerTeam::Lock lock(*team);
        if (team->m_tPlayers.Remove(this, true) && !team->m_tOffPitchPlayers.Contains(this))
            team->m_tOffPitchPlayers.Add(this);
        team->m_tPlayersByBallTime.Remove(this, true);
        team->m_tPlayersByDepth.Remove(this, true);
        team->m_tBallPursuers.Remove(this, true);
        Forget(team->m_pPassReceiver, this);
        Forget(team->m_pOffsidePlayer, this);
        Forget(team->m_pRematador, this);
        Forget(team->m_pHoldingPlayer, this);
        Forget(team->m_pNearestToBall, this);
        Forget(team->m_pLastOnBall, this);
        Forget(team->m_pDiscHighlightPlayer, this);
        if (team->m_pGoalkeeper == this)
            team->m_pGoalkeeper = team->m_tPlayers.Size() ? team->m_tPlayers.m_arrPlayers[0] : nullptr;
    }
    if (camp)
    {
        Forget(camp->m_pLastOutfieldOwner, this);
        Forget(camp->m_pPassReceiver, this);
        Forget(camp->m_pHighlightedPlayer, this);
        Forget(camp->m_pBusyPlayer, this);
        Forget(camp->m_pCornerTaker, this);
        Forget(camp->m_pCornerReceiver, this);
    }
    // He walks off without the ball: it stays loose where it lies.
    if (g_pBall && g_pBall->GetOwner() == this)
        g_pBall->SetOwner(nullptr);
    if (team && IsComputerRunAgainstUser(camp, team))
    {
        if (Lists(team->m_arrMedios, m_iDemarcacion))
            team->ReplaceMidfielder(this);
        else if (Lists(team->m_arrDefensas, m_iDemarcacion))
            team->ReplaceDefender(this);
        else if (m_iDemarcacion == QVN_DEMARCACION_PORTERO)
            team->ReplaceGoalkeeper(this);
    }
    if (team)
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
            team->m_tPlayers.m_arrPlayers[i]->m_iCurrentLineupIndex = i;

    // Nothing that outlives this call may still name him: the delayed kicks
    // to him or about him, the pitch's effects on him, the time registries
    // and the marking records of both sides.
    if (auto* kicks = CQvMessageQueue<CQvKickDesc>::GetQueue())
        kicks->RemoveIf([this](const CQvMessageQueue<CQvKickDesc>::Message& m) {
            if (m.value.m_pReceiver == this)
                return true;
            return m.event && m.listener && m.event->HasListener(m.listener) && m.listener->m_pOwner == this;
        });
    if (camp)
        RemoveFieldEffectsOf(camp, this);
    if (team)
    {
        for (CQvPlayerTimeRegistry* registry : {team->m_pBallPursuers, team->m_pCutOpponentAskers})
            if (registry)
                registry->Remove(this);
        RemoveFromMarking(team, this);
    }
    // His model leaves the scene's draw lists with his stop.
    Stop();
}
