#include "ai/leaves/QvHoldBallLeaves.h"

#include <algorithm>
#include <cmath>

#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvZona.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvRetencionAvanceDiagonalAction>
    s_tDiagonal("CQvRetencionAvanceDiagonalAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvRetencionAvanceLineaRectaAction>
    s_tLineaRecta("CQvRetencionAvanceLineaRectaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvRalentizarJuegoAction> s_tRalentizar("CQvRalentizarJuegoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvRetenerBalonAction> s_tRetener("CQvRetenerBalonAction");

constexpr float kDegrees = 0.017453292f;

// 0..1 from the low 15 bits of the player's thread's generator.
float UnitRandom() { return float(RandomNext() & 0x7FFFu) / 32767.0f; }

bool HoldsBall(const CQvSoccerPlayer* player) { return g_pBall && g_pBall->GetOwner() == player; }

bool IsPassing(const CQvSoccerPlayer* player)
{
    return player->HasAnimation("PASS") || player->HasAnimation("PASS_LONG");
}

// The team chooses his pass and he plays it.
void HandOver(CQvSoccerPlayer* player)
{
    CQvKickDesc kick;
    if (player->m_pTeam)
        player->m_pTeam->ChooseBallPlay(player, kick, false);
    player->RequestKick(kick);
}

// The first steps of a retention: done while he is passing, and the pass once the spell is over.
bool IsDone(CQvSoccerPlayer* player, float now)
{
    if (IsPassing(player))
        return true;
    if (!HoldsBall(player) || !(now > player->m_fRetentionDeadline))
        return false;
    HandOver(player);
    return true;
}

// A new spell once the last one is over: its deadline, and the end of the
// first pause, 1.25 to 2 s from now. False while a spell lasts, and for a
// holder whose spell began with this ball: one who left the retention and
// comes back past its end would otherwise hold on for 10 s more each time.
bool StartSpell(CQvSoccerPlayer* player, float now, float& resume)
{
    if (!player || !(now > player->m_fRetentionDeadline))
        return false;
    const bool holds = HoldsBall(player);
    if (holds && player->m_bRetentionSpellInHold)
        return false;
    player->m_bRetentionSpellInHold = holds;
    resume = now + 1.25f + 0.75f * UnitRandom();
    player->m_fRetentionDeadline = now + kRetentionSpell;
    return true;
}

void Stop(CQvSoccerPlayer* player) { player->m_tSeek.m_bActive = player->m_tPursue.m_bActive = false; }

// The direction turned about the vertical axis by the angle (degrees).
CQvEVector3 Turned(const CQvEVector3& d, float degrees)
{
    const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return CQvEVector3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
}

void SurveyIfStale(CQvSoccerPlayer* player, float now)
{
    if (now - player->GetFrontScanTime() > 0.1f)
        player->ScanRivalsAhead(5.0f, 12.0f);
}

// A target off the field: by the touchline he steps on or, near the rival
// goal line, back; elsewhere only near that line does he step back.
void KeepInsideField(const CQvSoccerPlayer* player, CQvEVector3& target)
{
    const CQvCamp* camp = Camp();
    if (!camp || camp->IsInsideField(target))
        return;
    const CQvEVector3 at = player->GetPosition();
    const CQvEVector3 dir = player->GetAttackDirection();
    const bool nearGoalLine = player->GetDistanceToRivalGoalLine(at) < 10.0f;
    if (std::fabs(target.x - player->GetNearestTouchlineFoot().x) < 10.0f)
        target = nearGoalLine ? at - dir * 5.0f : at + dir * 5.0f;
    else if (nearGoalLine)
        target = at - dir * 5.0f;
}

int32_t Remove(SPlayerList& list, const CQvSoccerPlayer* player)
{
    list.Remove(player, true);
    return list.Size();
}
} // namespace

// ---- RetencionAvanceDiagonal

void CQvRetencionAvanceDiagonalAction::OnEnter()
{
    if (StartSpell(GetOwner(), QvMatchTime(), m_fResumeTime))
        m_uPauseArmed = 1;
}

int32_t CQvRetencionAvanceDiagonalAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_RUNNING;
    const float now = QvMatchTime();
    if (IsDone(player, now))
        return myBT::STATUS_SUCCESS;
    const CQvEVector3 at = player->GetPosition();
    CQvSoccerPlayer* nearest = player->GetNearestRival();
    const bool close = nearest && DistSq(nearest->GetPosition(), at) < 25.0f;
    // The pause before the first step waits only while nobody is close.
    if (m_uPauseArmed && !m_uPauseDone && !close)
    {
        if (now < m_fResumeTime)
        {
            Stop(player);
            return myBT::STATUS_RUNNING;
        }
        m_uPauseArmed = 0;
        m_uPauseDone = 1;
    }
    SurveyIfStale(player, now);
    const auto [kind, nearestSq] = player->GetFrontScanResult();

    // Away from the nearest rival ahead: the nearer, the sharper the turn.
    const CQvEVector3 attack = player->GetAttackDirection();
    CQvEVector3 direction = attack;
    SPlayerList around, ahead;
    player->GetRivalsNear(around, at, 20.0f, false);
    player->GetPlayersAheadPredicted(ahead, around, at, true);
    SortPlayersByDistance(ahead, at, false);
    if (ahead.Size() > 0 && DistSq(ahead.m_arrPlayers[0]->GetPosition(), at) < 144.0f)
    {
        const float d = std::clamp(nearestSq, 9.0f, 135.0f);
        const float turn = (1.0f - d / 135.0f) * 60.0f;
        const CQvEVector3 toRival = Normalised(ahead.m_arrPlayers[0]->GetPosition() - at);
        const CQvEVector3 left = Turned(attack, turn), right = Turned(attack, -turn);
        direction = Dot3(left, toRival) < Dot3(right, toRival) ? left : right;
    }
    CQvEVector3 target = at + direction * 7.5f;

    // Squeezed between rivals: straight on, 5 m.
    bool squeezed = false;
    if (kind == 5 && nearest)
    {
        SPlayerList others;
        player->GetRivalsNear(others, at, 7.0f, false);
        if (Remove(others, nearest) > 0)
        {
            const CQvEVector3 plus = Turned(direction, 45.0f), minus = Turned(direction, -45.0f);
            const bool plusFirst = player->GetDistanceToRivalGoalLine(at + plus * 2.0f) <
                                   player->GetDistanceToRivalGoalLine(at + minus * 2.0f);
            const CQvEVector3 b = at + (plusFirst ? plus : minus) * 12.0f;
            const CQvEVector3 c = at + (plusFirst ? minus : plus) * 12.0f;
            for (int32_t i = 0; i < others.Size() && !squeezed; ++i)
            {
                const CQvEVector3& q = others.m_arrPlayers[i]->GetPosition();
                squeezed = PointInTriangle(at.x, at.y, at.z, b.x, b.y, b.z, c.x, c.y, c.z, q.x, q.y, q.z);
            }
            if (squeezed)
                target = at + attack * 5.0f;
        }
    }
    KeepInsideField(player, target);
    const bool hurry = kind == 5 || squeezed || player->m_fRetentionDeadline - now > 3.5f || close;
    player->GoTo(target, hurry ? 3 : 2);
    return myBT::STATUS_RUNNING;
}

// ---- RetencionAvanceLineaRecta

void CQvRetencionAvanceLineaRectaAction::OnEnter()
{
    // Within a running spell the deadline stays: a holder whose tree swings
    // between advancing and this walk would otherwise renew it at every
    // entry and never hand the ball on.
    float unused = 0.0f;
    StartSpell(GetOwner(), QvMatchTime(), unused);
}

int32_t CQvRetencionAvanceLineaRectaAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_RUNNING;
    const float now = QvMatchTime();
    if (IsDone(player, now))
        return myBT::STATUS_SUCCESS;
    SurveyIfStale(player, now);
    CQvEVector3 target = player->GetPosition() + player->GetAttackDirection() * 7.5f;
    const int32_t haste = player->GetBallArea() == 3 || player->GetFrontScanResult().first != 3 ? 2 : 3;
    KeepInsideField(player, target);
    player->GoTo(target, haste);
    return myBT::STATUS_RUNNING;
}

// ---- RalentizarJuego

void CQvRalentizarJuegoAction::OnEnter()
{
    if (!StartSpell(GetOwner(), QvMatchTime(), m_fResumeTime))
        return;
    m_fStepLength = 10.0f;
    m_uFirstDone = m_uSecondDone = m_uSecondTargetSet = m_uThirdTargetSet = 0;
    m_fArrivalRadiusSq = 2.25f;
    m_uFirstWait = 1;
    m_uThirdWait = m_uThirdWaitEnded = m_uSecondWait = 0;
}

int32_t CQvRalentizarJuegoAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_RUNNING;
    if (IsPassing(player))
        return myBT::STATUS_SUCCESS;
    const float now = QvMatchTime();
    const CQvEVector3 at = player->GetPosition();
    const CQvSoccerPlayer* nearest = player->GetNearestRival();
    if ((HoldsBall(player) && now > player->m_fRetentionDeadline) ||
        (nearest && DistSq(nearest->GetPosition(), at) < 36.0f))
    {
        // The slow-down ends here; the team waits before the next one.
        if (player->m_pTeam)
            player->m_pTeam->SetLastSlowdownTime(now);
        HandOver(player);
        return myBT::STATUS_SUCCESS;
    }
    const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : at;
    const CQvEVector3 attack = player->GetAttackDirection();

    // First: stand on the ball for a moment.
    if (!m_uFirstDone)
    {
        if (m_uFirstWait)
        {
            if (now < m_fResumeTime)
            {
                Stop(player);
                return myBT::STATUS_RUNNING;
            }
            m_uFirstWait = 0;
        }
        m_uFirstDone = 1;
    }

    // Second: 10 m forward.
    if (!m_uSecondDone && !m_uSecondTargetSet)
    {
        m_tTarget = ClampToPitch(at + attack * 10.0f, 10.0f);
        m_uSecondTargetSet = 1;
    }
    if (!m_uSecondDone)
    {
        if (!m_uSecondWait)
        {
            if (DistSq(ball, m_tTarget) < m_fArrivalRadiusSq)
                m_uSecondDone = 1;
            player->GoTo(m_tTarget, 2);
            return myBT::STATUS_RUNNING;
        }
        if (now < m_fResumeTime)
        {
            Stop(player);
            if (player->CountRivalsInRadius(8.0f) > 0)
                m_fResumeTime = 0.0f;
            return myBT::STATUS_RUNNING;
        }
        m_uSecondWait = 0;
        m_uSecondDone = 1;
    }

    // Third: on, a step at a time.
    if (!m_uThirdTargetSet && !m_uThirdWait)
    {
        m_tTarget = ClampToPitch(at + attack * m_fStepLength, 10.0f);
        m_uThirdTargetSet = 1;
    }
    if (m_uThirdWait)
    {
        if (player->CountRivalsInRadius(8.0f) > 0)
            m_fResumeTime = 0.0f;
        Stop(player);
        if (now > m_fResumeTime)
        {
            m_uThirdWait = 0;
            m_uThirdWaitEnded = 1;
        }
    }
    else
    {
        player->GoTo(m_tTarget, 2);
        if (DistSq(ball, m_tTarget) < m_fArrivalRadiusSq)
            m_uThirdTargetSet = m_uThirdWaitEnded = 0;
    }
    return myBT::STATUS_RUNNING;
}

// ---- RetenerBalon

void CQvRetenerBalonAction::OnEnter()
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return;
    player->m_fRetentionDeadline = QvMatchTime() + kRetentionSpell;
    const CQvCamp* camp = Camp();
    m_pZone = camp ? camp->GetLaneZone(player->GetPosition()) : nullptr;
}

int32_t CQvRetenerBalonAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_RUNNING;
    const float now = QvMatchTime();
    if (IsDone(player, now))
        return myBT::STATUS_SUCCESS;
    const bool holder = HoldsBall(player);
    CQvKickDesc kick;
    if (player->CountRivalsInRadius(5.0f) > 1 && holder && player->m_pTeam &&
        player->m_pTeam->ChooseBallPlay(player, kick, false))
    {
        player->RequestKick(kick);
        return myBT::STATUS_SUCCESS;
    }

    const CQvEVector3 at = player->GetPosition();
    const CQvEVector3 attack = player->GetAttackDirection();
    const CQvSoccerPlayer* nearest = player->GetNearestRivalNotHoldingBall();
    if (!nearest || DistSq(nearest->GetPosition(), at) >= 100.0f)
    {
        player->GoTo(ClampToPitch(at + attack, 7.0f), 3);
        return myBT::STATUS_RUNNING;
    }
    // Started off every lane: nothing to shield inside, he keeps his place.
    if (!m_pZone)
    {
        player->GoTo(at, 3);
        return myBT::STATUS_RUNNING;
    }
    const float nearestSq = DistSq(nearest->GetPosition(), at);
    SPlayerList inZone, aheadNow, aheadLater;
    if (const CQvSoccerTeam* rivals = player->GetRivalTeam())
        for (int32_t i = 0; i < rivals->m_tPlayers.Size(); ++i)
            if (m_pZone->ContainsXZ(rivals->m_tPlayers.m_arrPlayers[i]->GetPosition()))
                inZone.Add(rivals->m_tPlayers.m_arrPlayers[i]);
    player->GetPlayersAhead(aheadNow, inZone, at, true, false);
    player->GetPlayersAheadPredicted(aheadLater, inZone, at, true);

    CQvEVector3 target;
    if (aheadNow.Size() > 0 && aheadLater.Size() > 0)
    {
        // Between the opponents ahead.
        const float z = (CQvSoccerTeam::GetNearestOf(aheadNow, at)->GetPosition().z +
                         CQvSoccerTeam::GetNearestOf(aheadLater, at)->GetPosition().z) *
                        0.5f;
        SPlayerList lo, hi;
        for (int32_t i = 0; i < inZone.Size(); ++i)
        {
            CQvSoccerPlayer* p = inZone.m_arrPlayers[i];
            if (p->GetPosition().x < at.x)
                lo.Add(p);
            else if (p->GetPosition().x > at.x)
                hi.Add(p);
        }
        float x = 0.0f;
        if (lo.Size() > 0 && hi.Size() > 0)
            x = (CQvSoccerTeam::GetNearestOf(lo, at)->GetPosition().x +
                 CQvSoccerTeam::GetNearestOf(hi, at)->GetPosition().x) *
                0.5f;
        else if (lo.Size() > 0)
            x = m_pZone->ClampXZ(CQvEVector3(m_pZone->m_vMax.x + 5.0f, 0.0f, z), 4.0f).x;
        else if (hi.Size() > 0)
            x = m_pZone->ClampXZ(CQvEVector3(m_pZone->m_vMin.x - 5.0f, 0.0f, z), 4.0f).x;
        const CQvEVector3 between(x, 0.0f, z);
        if (DistSq(between, at) <= 16.0f && nearestSq >= 64.0f)
        {
            player->GoTo(ClampToPitch(at + attack, 3.0f), 3);
            return myBT::STATUS_RUNNING;
        }
        target = between;
    }
    else
    {
        // Away from the nearest rival, inside the zone.
        const CQvEVector3 away = at + Normalised(at - nearest->GetPosition()) * 10.0f;
        target = m_pZone->ClampXZ(away, 1.0f);
        if (target.x != away.x && target.z == away.z)
        {
            // Turned back at the zone's side: along the pitch instead.
            const float sign = attack.z < 0.0f ? -1.0f : 1.0f;
            const bool aheadOfHim = player->GetDistanceToRivalGoalLine(target) < player->GetDistanceToRivalGoalLine(at);
            target.z += (aheadOfHim ? -10.0f : 10.0f) * sign;
        }
    }
    const int32_t haste = player->CountRivalsInRadius(12.5f) > 0 ? 4 : 3;
    m_tTarget = ClampToPitch(target, 3.0f);
    player->GoTo(m_tTarget, haste);
    return myBT::STATUS_RUNNING;
}
