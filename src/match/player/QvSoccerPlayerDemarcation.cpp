// The player's demarcation point: where his place in the formation puts him
// for where the ball is or is going, with the team's pressing, the offside
// trap and the advance limit; his gait speeds, the pressing estimates and
// the factor his abilities act through.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/QvEConstants.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "match/QvTemporaryConditions.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEScene.h"
#include "stadium/QvnPlayerPositioning.h"

using namespace qvplayer;

namespace {

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);
constexpr float kHalfWidth = 30.0f;
constexpr float kHalfLength = 52.45f;

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

float UnitDraw() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

// +1 or -1 by the sign of d; 0 (no sign) takes the given fallback.
float SignOr(float d, float fallback) { return d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : fallback); }

bool IsOutfield(const CQvSoccerPlayer* p) { return p && p->m_iDemarcacion != QVN_DEMARCACION_PORTERO; }

bool Listed(const TQvEDArray<E_DEMARCACION>& list, int32_t demarcation)
{
    for (uint32_t i = 0; i < list.count; ++i)
        if (static_cast<int32_t>(list[i]) == demarcation)
            return true;
    return false;
}

// Relative pitch points over the field quadrilateral: a across from x = -30,
// b along from z = +52.45 (its corners (-30, 52.45), (30, 52.45),
// (30, -52.45), (-30, -52.45)).
void NormalizedXZ(const CQvEVector3& p, float& a, float& b)
{
    a = (p.x + kHalfWidth) / (2.0f * kHalfWidth);
    b = (kHalfLength - p.z) / (2.0f * kHalfLength);
}

CQvEVector3 MapRelativePoint(float a, float b)
{
    const CQvEVector3 c0(-kHalfWidth, 0.0f, kHalfLength), c1(kHalfWidth, 0.0f, kHalfLength);
    const CQvEVector3 c2(kHalfWidth, 0.0f, -kHalfLength), c3(-kHalfWidth, 0.0f, -kHalfLength);
    return (c2 * a + c3 * (1.0f - a)) * b + (c1 * a + c0 * (1.0f - a)) * (1.0f - b);
}

CQvEVector3 ClampPitch(const CQvEVector3& p, float margin)
{
    return g_pCamp ? g_pCamp->ClampToPitch(p, margin) : ClampToPitch(p, margin);
}

// The scene's formation object, made on first use.
const CQvnPlayerPositioning* FormationObject()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int type = CQvnPlayerPositioning::s_iType;
    if (!scene || type < 0)
        return nullptr;
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
    if (list && list->count)
        return dynamic_cast<const CQvnPlayerPositioning*>((*list)[0]);
    CQvEGenericObject* object = CreateObjectOfType(type);
    if (!object)
        return nullptr;
    if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type))
    {
        desc->SetDefaults(object);
        if (desc->m_pObjectCallback)
            desc->m_pObjectCallback(object);
    }
    scene->AddObject(object);
    return dynamic_cast<const CQvnPlayerPositioning*>(object);
}

// The ball's current kick kind: 6 in open play.
int32_t KickKind(const CQvBall* ball) { return ball ? ball->GetLastKick().m_iPassKind : CQvKickDesc::kPassNone; }

} // namespace

float CQvSoccerPlayer::GetCurrentFactor() const
{
    if (m_bUsePairedFactor && m_pMarkedRival && DistSq(m_tPosition, m_pMarkedRival->GetPosition()) < 25.0f &&
        !HasBallMyTeam(*this))
        return m_fPairedFactor;
    if (m_bUseMarkedFactor)
    {
        CQvSoccerTeam* rival = GetRivalTeam();
        const float radius = 5.0f;
        if (rival && rival->IsMarkerNear(const_cast<CQvSoccerPlayer*>(this), radius) && HasBallMyTeam(*this))
            return m_fMarkedFactor;
    }
    return m_fRendimiento;
}

void CQvSoccerPlayer::ComputeDemarcation()
{
    CQvEProfileScope scope("ComputeDemarcation");
    CQvBall* ball = g_pBall;
    if (!ball)
        return;
    const CQvCamp* camp = g_pCamp;
    const bool ownTeamFlag = camp && m_pTeam && camp->GetPossessionTeam() == m_pTeam;
    const CQvEVector3 ballPos = ball->GetPosition();
    CQvEVector3 point, ballPoint;
    switch (KickKind(ball))
    {
    case 1:
    {
        const CQvSoccerPlayer* toucher = camp ? camp->m_pLastToucher : nullptr;
        GetDemarcacionPoint(point, ball->GetLastKick().m_vTarget, toucher && toucher->m_pTeam == m_pTeam, false, true);
        return;
    }
    case 2: GetDemarcacionPoint(point, GetDemarcacionBallPoint(ballPoint, ballPos), ownTeamFlag, false, true); return;
    case CQvKickDesc::kPassNone: break;
    default: GetDemarcacionPoint(point, ballPos, ownTeamFlag, false, true); return;
    }

    GetDemarcacionPoint(point, GetDemarcacionBallPoint(ballPoint, ballPos), GetDemarcacionSideFlag(), false, true);
    m_tDemarcacionBase = m_tDemarcacionPoint;
    if (!m_pTeam)
        return;
    const int32_t pressing = m_pTeam->m_tTacticMod.presion;
    const bool underWay = g_pQvKickOffGameState && g_pQvKickOffGameState->m_bPeriodStarted;
    if ((pressing != 0 && pressing != 2) || !underWay || !BalonControladoRival(*this) ||
        m_iDemarcacion == QVN_DEMARCACION_PORTERO)
        return;
    const int32_t area = GetAreaOfPoint(ball->GetTargetPosition());
    if (pressing == 2)
    {
        if (area == 3)
            return;
        const CQvEVector3 a = GetAttackDirection();
        if (Listed(m_pTeam->m_arrMedios, m_iDemarcacion))
            m_tDemarcacionPoint = m_tDemarcacionPoint - a * 5.0f;
        else if (Listed(m_pTeam->m_arrDelanteros, m_iDemarcacion))
            m_tDemarcacionPoint = m_tDemarcacionPoint - a * 9.0f;
        return;
    }
    if (area != 3)
        return;

    // High press: up to the rival on the ball.
    GetDemarcacionPoint(point, GetDemarcacionBallPoint(ballPoint, ballPos), false, false, true);
    const CQvSoccerPlayer* owner = ball->GetOwner();
    CQvEVector3 r = ballPos;
    if (owner && !IsOutfield(owner))
    {
        const CQvSoccerPlayer* rearmost = GetRearmostRival();
        r = rearmost ? rearmost->GetPosition() : ballPos;
    }
    else if (!owner)
    {
        const CQvSoccerPlayer* nearest = GetNearestOutfieldRivalToBall();
        r = nearest ? nearest->GetPosition() : ballPos;
    }
    const float ownGoalZ = OwnGoalCentre(m_pTeam).z;
    const float towardOwn = SignOr(ownGoalZ - r.z, m_pTeam->GetDefendedSide() == 0 ? 1.0f : -1.0f);
    const CQvEVector3 t = ClampPitch(CQvEVector3(r.x, r.y, r.z + 2.0f * towardOwn), 1.0f);
    const float f = GetPressFactor();
    float w = 0.55f * f;
    if (Listed(m_pTeam->m_arrDefensas, m_iDemarcacion))
        w = 0.12f * f;
    else if (Listed(m_pTeam->m_arrMedios, m_iDemarcacion))
        w = 0.25f * f;
    const float g = RivalGoalCentre(m_pTeam).z;
    CQvEVector3& p = m_tDemarcacionPoint;
    if (std::fabs(ballPos.z - g) > std::fabs(p.z - g))
        p.z = t.z;
    else
        p.z = (1.0f - w) * p.z + w * t.z;
    if (std::fabs(t.z - g) > std::fabs(p.z - g))
        p.z = t.z;
    p = ClampPitch(p, 1.0f);
}

CQvEVector3& CQvSoccerPlayer::GetDemarcacionPoint(CQvEVector3& out, const CQvEVector3& ball, bool rivalSide,
                                                  bool useGiven, bool store)
{
    const CQvBall* theBall = g_pBall;
    const CQvCamp* camp = g_pCamp;
    // The player a set piece is played to goes where the kick goes.
    if (camp && theBall && camp->m_bSetPieceMode && camp->m_pDesignatedPlayer == this)
    {
        const CQvSoccerPlayer* toucher = camp->m_pLastToucher;
        const int32_t kind = KickKind(theBall);
        if (toucher && toucher->m_pTeam == m_pTeam && kind >= 2 && kind <= 5)
        {
            out = theBall->GetLastKick().m_vTarget;
            if (store)
                m_tDemarcacionPoint = out;
            return out;
        }
    }
    if (store)
    {
        const float distance = theBall ? (theBall->GetPosition() - m_tPosition).Length() : 0.0f;
        const float reaction = IsBallFarAlongLength() ? 0.3f + 0.5f * UnitDraw() : 0.2f + 0.01f * distance;
        m_fNextDemarcacionTime = Now() + reaction;
    }

    // Without a team, a scheme or a formation his own position stands.
    const CQvnPlayerPositioning* formation = FormationObject();
    const int32_t scheme = m_tFormationSlot.m_iEsquema;
    const int32_t index = m_tFormationSlot.m_iLineupIndex;
    if (!m_pTeam || !formation || scheme < 0 || static_cast<uint32_t>(scheme) >= formation->m_arrPositioning.count ||
        index < 0 || index >= CQvnPlayerPositioningCell::PLAYERS)
    {
        out = m_tPosition;
        if (store)
            m_tDemarcacionPoint = out;
        return out;
    }

    // The reference point in the field frame (a across, b along).
    CQvEVector3 reference = ball;
    const CQvSoccerPlayer* owner = theBall ? theBall->GetOwner() : nullptr;
    const CQvEVector3 target = theBall ? theBall->GetLastKick().m_vTarget : kZero;
    if (KickKind(theBall) != CQvKickDesc::kPassNone && target != kZero)
        reference = target;
    else if (owner && !useGiven)
        reference = owner->GetPosition();
    float a = 0.5f, b = 0.5f;
    if (!(owner && owner->m_iDemarcacion == QVN_DEMARCACION_PORTERO && theBall->m_bAttached))
        NormalizedXZ(reference, a, b);

    // The formation is drawn for a team whose own goal is at b = 0: the side
    // defending -z turns it along the length, the other across.
    const bool alongFlip = m_pTeam->GetDefendedSide() == 1;
    if (alongFlip)
        b = 1.0f - b;
    else
        a = 1.0f - a;
    CQvEVector2 relative;
    formation->m_arrPositioning[static_cast<uint32_t>(scheme)].m_tPositioning.Sample(relative, index, rivalSide, b, a);
    float ra = relative.x, rb = relative.y;
    const float offU = m_tFormationSlot.m_fFormationOffsetU, offV = m_tFormationSlot.m_fFormationOffsetV;
    if (offU == 0.0f && offV == 0.0f)
    {
        if (alongFlip)
            rb = 1.0f - rb;
        else
            ra = 1.0f - ra;
        out = MapRelativePoint(ra, rb);
    }
    else
    {
        if (alongFlip)
            out = MapRelativePoint(ra + offU, 1.0f - (rb + offV));
        else
            out = MapRelativePoint(1.0f - ra - offU, rb + offV);
        out = ClampPitch(out, 0.5f);
    }

    if (theBall && HasBallMyTeam(*this) && GetAreaOfPoint(theBall->GetPosition()) == 3)
        AdjustDemarcacionForPress(out);
    if (store)
        m_tDemarcacionPoint = out;
    return out;
}

CQvEVector3& CQvSoccerPlayer::GetDemarcacionBallPoint(CQvEVector3& out, const CQvEVector3& ball)
{
    const CQvBall* theBall = g_pBall;
    if (!theBall)
    {
        out = ball;
        return out;
    }
    const CQvEVector3 dir = theBall->GetVelocity();
    const CQvEVector3 v = dir * theBall->GetSpeed();
    if (theBall->GetKickState() == CQvKickDesc::kShot && !theBall->GetOwner())
    {
        out = ball + v;
        return out;
    }
    const bool rivalControl = BalonControladoRival(*this);
    const CQvSoccerPlayer* receiver = theBall->GetLastKick().m_pReceiver;
    if (rivalControl && !theBall->GetOwner() && receiver && receiver->m_pTeam == m_pTeam &&
        Now() - theBall->m_fLastKickTime < 1.0f)
    {
        out = theBall->GetLastKick().m_vTarget;
        return out;
    }
    if (IsBallFarAlongLength())
    {
        out = ball + dir * 5.0f;
        return out;
    }
    float f = 1.0f;
    const int32_t area = GetBallPlayArea();
    if ((area == 1 && (!rivalControl || !theBall->GetOwner())) || ((area == 2 || area == 3) && rivalControl))
    {
        // The ball behind him, toward his own goal.
        const bool behind =
            m_pTeam && (m_pTeam->GetDefendedSide() == 0 ? ball.z > m_tPosition.z : m_tPosition.z > ball.z);
        if (behind)
            f = 1.5f;
    }
    if (m_pTeam && (m_pTeam->m_bBallTowardsRivalGoal || m_pTeam->m_bBallTowardsOwnGoal))
        f = 1.5f;
    out = ball + v * f;
    return out;
}

void CQvSoccerPlayer::ClampTargetToZone(CQvEVector3& target)
{
    const int32_t d = m_iDemarcacion;
    if (d != QVN_DEMARCACION_PORTERO && d != 0x100 && d != QVN_DEMARCACION_INDEFINIDA)
    {
        const bool forward =
            d == 0x40 || d == 0x400 || d == 0x800 || d == 0x2000 || d == 0x1000 || d == 0x8000 || d == 0x10000;
        const bool centreBack = d == 0x10 || d == 0x20 || d == 0x8;
        const int32_t pressing = m_pTeam ? m_pTeam->m_tTacticMod.presion : 0;
        const SZona* zone = &m_tZonaE;
        if ((forward && pressing == 2 && !HasBallMyTeam(*this)) || (!centreBack && m_bZonaBForced))
            zone = &m_tZonaB;
        else if (IsBallInRivalHalfWithin(0.0f))
        {
            // Never holds (no ball lies within 0 of the line).
            const bool loose = !g_pBall || !g_pBall->GetOwner();
            if (loose)
                zone = &m_tZona;
            else if (!IsBallOwnedByMyTeam())
                zone = &m_tZonaD;
        }
        target = zone->ClampXZ(target, 1.0f);
    }
    const bool offsideTrap = m_pTeam && m_pTeam->IsCardActive(CARD_OFFSIDES);
    m_bOffsideHeld = false;
    if (offsideTrap)
        HoldOffsideTrapLine(target);
}

bool CQvSoccerPlayer::HoldOffsideTrapLine(CQvEVector3& target)
{
    const CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival || !m_pTeam || rival->m_tPlayersByDepth.Size() == 0)
        return false;
    const CQvSoccerPlayer* last = rival->m_tPlayersByDepth.m_arrPlayers[0];
    const float z = last->GetPosition().z;
    const int32_t side = m_pTeam->m_pOwnGoal ? m_pTeam->m_pOwnGoal->GetSide() : m_pTeam->GetDefendedSide();
    if (side == 0 && target.z > z - 1.0f)
    {
        target.z = z - 1.0f;
        m_bOffsideHeld = true;
    }
    else if (side != 0 && target.z < z + 1.0f)
    {
        target.z = z + 1.0f;
        m_bOffsideHeld = true;
    }
    return m_bOffsideHeld;
}

bool CQvSoccerPlayer::LimitAdvanceTarget(CQvEVector3& target)
{
    const float now = Now();
    if (now < m_fAdvanceCheckUntil)
        return true;
    if (!m_pTeam)
        return false;
    if ((g_pBall && g_pBall->GetOwner() == this) || AmIPassTarget(*this) ||
        (IsInOwnHalf() && m_pTeam->IsInOwnHalf(target)))
        return false;
    const CQvSoccerTeam* rival = GetRivalTeam();
    const CQvSoccerPlayer* first = rival && rival->m_tPlayers.Size() ? rival->m_tPlayers.m_arrPlayers[0] : nullptr;
    if (first && CountTeammatesInOwnHalf(first) == 0 && !m_pTeam->IsInOwnHalf(target))
        target.z = m_pTeam->GetDefendedSide() == 0 ? 3.0f : -3.0f;
    else
    {
        // The rival goalkeeper: the last of the rival's depth order who is one.
        const CQvSoccerPlayer* keeper = nullptr;
        if (rival)
            for (int32_t i = 0; i < rival->m_tPlayersByDepth.Size(); ++i)
                if (rival->m_tPlayersByDepth.m_arrPlayers[i]->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
                    keeper = rival->m_tPlayersByDepth.m_arrPlayers[i];
        // Without one the target stands as it is.
        if (keeper)
        {
            const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : kZero;
            const CQvEVector3 r = GetDistanceToRivalGoalLine(keeper->GetPosition()) > GetDistanceToRivalGoalLine(ball)
                                      ? keeper->GetPosition()
                                      : ball;
            if (!(GetDistanceToRivalGoalLine(target) < GetDistanceToRivalGoalLine(r) + 5.0f))
                return false;
            const float fallback = m_pTeam->GetDefendedSide() == 0 ? 1.0f : -1.0f;
            target.z = r.z + SignOr(OwnGoalCentre(m_pTeam).z - target.z, fallback);
        }
    }
    m_tAdvanceTarget = target;
    m_fAdvanceCheckUntil = now + 0.25f;
    return true;
}

void CQvSoccerPlayer::SplitByDanger(SPlayerList list, SPlayerList& safe, SPlayerList& danger) const
{
    safe.Clear();
    danger.Clear();
    for (int32_t i = 0; i < list.Size(); ++i)
        if (CQvSoccerPlayer* p = list.m_arrPlayers[i])
            (IsInDanger(*p) ? danger : safe).Add(p);
}

CQvSoccerPlayer* CQvSoccerPlayer::GetFreeOrganizer() const
{
    for (int32_t demarcation : {0x200, 0x4000})
    {
        SPlayerList of, safe, danger;
        GetTeammatesOfDemarcacion(of, demarcation);
        SplitByDanger(of, safe, danger);
        // Ordered by the distances worked out here, not by stale shared keys.
        SortPlayersByDistance(safe, m_tPosition, false);
        if (safe.Size())
            return safe.m_arrPlayers[0];
    }
    return nullptr;
}

float CQvSoccerPlayer::GetGaitSpeed(int32_t gait, bool withBall) const
{
    const auto it = m_mapGaitSpeeds.find(withBall ? gait + 3 : gait - 1);
    if (it == m_mapGaitSpeeds.end() || it->second.m_fDivisor == 0.0f)
        return 0.0f;
    return it->second.m_fValue / it->second.m_fDivisor;
}

float CQvSoccerPlayer::GetCurrentGaitSpeed() const
{
    return GetGaitSpeed(m_iGait, g_pBall && g_pBall->GetOwner() == this);
}

float CQvSoccerPlayer::GetGaitReach(int32_t gait) const
{
    if (gait < 2 || gait > 5)
        return -1.0f;
    const bool withBall = g_pBall && g_pBall->GetOwner() == this;
    const auto it = m_mapGaitSpeeds.find(withBall ? gait + 3 : gait - 1);
    if (it == m_mapGaitSpeeds.end() || it->second.m_fDivisor == 0.0f)
        return 0.0f;
    return it->second.m_fValue / (it->second.m_fDivisor * it->second.m_fDivisor);
}

void CQvSoccerPlayer::UpdatePressEstimate()
{
    CQvSoccerPlayer* rival = GetRivalToPress();
    if (!rival || !m_pTeam)
        return;
    const CQvGoal* own = OwnGoal(m_pTeam);
    const CQvEVector3 g = own ? own->GetNearestGoalPoint(rival->GetPosition()) : OwnGoalCentre(m_pTeam);
    const float s1 = ApproxSqrt(GetGaitSpeed(4, false));
    const float s2 = ApproxSqrt(rival->GetGaitSpeed(4, false));
    m_pTeam->UpdatePressEstimate(this, rival->GetPosition(), g, m_tPosition, 0.1f, 1.5f, s1, s2);
}

bool CQvSoccerPlayer::CheckPressEstimates(const SPlayerList& list, float threshold, float margin)
{
    if (!m_pTeam)
        return true;
    const float now = Now();
    // A player without an estimate has none to compare: his is made first.
    auto stale = [&](const CQvSoccerPlayer* p) {
        const float time = m_pTeam->GetEstimateTime(p);
        return time == FLT_MAX || now - time > threshold;
    };
    if (stale(this))
        UpdatePressEstimate();
    const float mine = m_pTeam->GetEstimateValue(this);
    for (int32_t i = 0; i < list.Size(); ++i)
    {
        CQvSoccerPlayer* other = list.m_arrPlayers[i];
        if (!other)
            continue;
        if (stale(other))
            other->UpdatePressEstimate();
        if (margin + mine > m_pTeam->GetEstimateValue(other))
            return false;
    }
    return true;
}

void CQvSoccerPlayer::FindSupportDirection(CQvEVector3& out, const CQvEVector3& reference) const
{
    out = kZero;
    SPlayerList near;
    if (GetTeammatesNear(near, m_tPosition, 20.0f, false) == 0)
        return;
    static const TQvEDArray<CQvEVector3> table = [] {
        TQvEDArray<CQvEVector3> t;
        InitDirectionTable32(t);
        return t;
    }();
    const CQvEVector3 toBall = g_pBall ? Normalised(g_pBall->GetPosition() - m_tPosition) : kZero;
    struct SCandidate
    {
        CQvEVector3 direction;
        float score;
    };
    std::vector<SCandidate> kept;
    for (uint32_t i = 0; i < table.count; ++i)
    {
        // Away from the ball only.
        const CQvEVector3 candidate = m_tPosition + table[i];
        if (!(AngleDegrees(Normalised(candidate - m_tPosition), toBall) > 90.0f))
            continue;
        float score = 0.0f;
        for (int32_t j = 0; j < near.Size(); ++j)
            score += DistSq(candidate, near.m_arrPlayers[j]->GetPosition());
        kept.push_back({table[i], score});
    }
    const size_t k = kept.size() / 4;
    std::vector<float> scores;
    for (const SCandidate& c : kept)
        scores.push_back(c.score);
    std::stable_sort(scores.begin(), scores.end());
    std::reverse(scores.begin(), scores.end());
    float best = 0.0f;
    bool found = false;
    for (size_t i = 0; i < k; ++i)
    {
        // Equal scores take the first candidate of that score again.
        const SCandidate* taken = nullptr;
        for (const SCandidate& c : kept)
            if (c.score == scores[i])
            {
                taken = &c;
                break;
            }
        const float angle = AngleDegrees(taken->direction, reference);
        if (!found || angle < best)
        {
            best = angle;
            out = taken->direction;
            found = true;
        }
    }
}
