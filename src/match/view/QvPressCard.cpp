// The pressing card's step: the target, the press state and its pressers,
// the press positions around the target and who takes which; and the player
// services the press asks for.
#include "match/view/QvPressCard.h"

#include <cmath>

#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"

namespace {

constexpr float kNearRadius = 15.0f;
constexpr float kGoalMouthDepth = 10.0f;
constexpr float kTouchlineBand = 10.0f;
constexpr float kBehindAngle = 60.0f;
// A presser farther than 6 m from the target asks for a new choice.
constexpr float kFarSq = 36.0f;
// Every presser within 3 m of his position keeps the choice.
constexpr float kHeldSq = 9.0f;
// Within 1 m of their positions the pressers arm the press.
constexpr float kArmSq = 1.0f;
// The armed target may move 2 m.
constexpr float kDriftSq = 4.0f;

float DistSq(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).LengthSq(); }

CQvEVector3 Unit(const CQvEVector3& v)
{
    const float length = v.Length();
    return v * (length > 1e-7f ? 1.0f / length : 1e7f);
}

// The list sorted by squared distance to the point, nearest first (equals keep their order).
SPlayerList SortedByDistance(SPlayerList list, const CQvEVector3& point)
{
    SortPlayersByDistance(list, point, false);
    return list;
}

SPlayerList Concat(const SPlayerList& a, const SPlayerList& b)
{
    SPlayerList out = a;
    for (int32_t i = 0; i < b.Size(); ++i)
        out.Add(b.m_arrPlayers[i]);
    return out;
}

bool HasBallUnderControl(const CQvSoccerPlayer* player) { return g_pBall && g_pBall->GetOwner() == player; }

} // namespace

CQvPressCard::CQvPressCard(int32_t kind, float time, bool active, CQvSoccerTeam* team)
    : CQvSimulatorCard(kind, time, active, team)
{
}

void CQvPressCard::Deactivate()
{
    if (m_pTeam)
        m_pTeam->m_bPressCardFlag = false;
}

bool CQvPressCard::IsPresser(const CQvSoccerPlayer* player) const { return player && m_tPressers.Contains(player); }

CQvEVector3 CQvPressCard::GetPressPosition(const CQvSoccerPlayer* player) const
{
    // A lookup only: the leaves ask from concurrent jobs, and a player without
    // a position must not be sent to the centre spot.
    if (!player)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    const auto it = m_mapAssignments.find(const_cast<CQvSoccerPlayer*>(player));
    return it != m_mapAssignments.end() ? it->second : CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvPressCard::StopPress()
{
    m_mapAssignments.clear();
    m_tPressers.Clear();
    m_iPositionCount = 0;
    m_iState = 0;
    m_bArmed = false;
}

void CQvPressCard::Update()
{
    if (!m_pTeam)
        return;
    m_pTeam->m_bPressCardFlag = true;
    if (!CheckTarget())
        return;
    if (m_bArmed && DistSq(m_pTarget->GetPosition(), m_vArmedPoint) > kDriftSq)
        StopPress();
    if (m_iState != 0 && m_iState != 10)
    {
        if (QvMatchTime() > m_fNextRefresh && IsAnyPresserFar())
            ChoosePressers(true);
    }
    else
        ChoosePressers(false);
    ComputePressPositions();
}

bool CQvPressCard::CheckTarget()
{
    const CQvSoccerTeam* rival = m_pTeam ? m_pTeam->GetRivalTeam() : nullptr;
    CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    CQvSoccerPlayer* target = nullptr;
    if (holder)
        target = holder->m_pTeam != m_pTeam ? holder : nullptr;
    else if (rival)
        target = rival->FindBallController();
    if (target)
    {
        m_pTarget = target;
        return true;
    }
    // The own team has the ball, or nobody controls a loose one.
    if (m_iState != 0)
    {
        m_iState = 0;
        m_tPressers.Clear();
        m_bArmed = false;
    }
    return false;
}

bool CQvPressCard::IsAnyPresserFar() const
{
    if (!m_pTarget)
        return false;
    for (int32_t i = 0; i < m_tPressers.Size(); ++i)
        if (DistSq(m_tPressers.m_arrPlayers[i]->GetPosition(), m_pTarget->GetPosition()) > kFarSq)
            return true;
    return false;
}

bool CQvPressCard::IsConfigurationHeld(int32_t state) const
{
    if (state != m_iState || m_iState == 0 || m_iState == 10)
        return false;
    for (const auto& [player, position] : m_mapAssignments)
        if (!(DistSq(player->GetPosition(), position) < kHeldSq))
            return false;
    return true;
}

void CQvPressCard::ChoosePressers(bool refresh)
{
    CQvSoccerPlayer* keeper = m_pTeam ? m_pTeam->m_pGoalkeeper : nullptr;
    if (!keeper || !m_pTarget)
        return;
    if (refresh)
        m_fNextRefresh = QvMatchTime() + 1.0f;

    // Who stands near the target, beyond him and behind him.
    m_tNear.Clear();
    const CQvEVector3 t = m_pTarget->GetPosition();
    m_vTargetPoint = t;
    keeper->GetTeammatesNear(m_tNear, t, kNearRadius, false);
    if (m_tNear.Size() == 0)
        return;
    keeper->GetPlayersAhead(m_tBeyond, m_tNear, t, true, false);
    keeper->GetPlayersAhead(m_tBehind, m_tNear, t, false, false);
    const CQvEVector3 d = m_pTarget->GetAttackDirection();
    const float dOwn = keeper->GetDistanceToOwnGoalLine(t);
    if (m_tBehind.Size() > 0 && dOwn >= kGoalMouthDepth)
    {
        m_tExtra.Clear();
        m_tBehind = keeper->SplitByAngle(m_tBehind, t, d, kBehindAngle, m_tExtra);
        if (m_tBeyond.Size() == 0)
            m_tBeyond = m_tExtra;
    }

    const int32_t around = m_tBeyond.Size() + m_tBehind.Size();
    // Fallback: the two players nearest the ball.
    if ((dOwn >= kGoalMouthDepth && (m_tBeyond.Size() == 0 || m_tBehind.Size() == 0)) ||
        (dOwn < kGoalMouthDepth && around < 2))
    {
        StopPress();
        SPlayerList outfield;
        for (int32_t i = 0; i < m_pTeam->m_tPlayers.Size(); ++i)
            if (CQvSoccerPlayer* p = m_pTeam->m_tPlayers.m_arrPlayers[i]; p && p != keeper)
                outfield.Add(p);
        const CQvEVector3 ball = g_pBall ? g_pBall->GetGroundPosition() : t;
        outfield = SortedByDistance(outfield, ball);
        if (outfield.Size() >= 2)
        {
            m_iState = 10;
            m_tPressers.Add(outfield.m_arrPlayers[0]);
            m_tPressers.Add(outfield.m_arrPlayers[1]);
        }
        return;
    }

    // The candidates: F (and P) beyond, B1 and B2 behind.
    const SPlayerList beyond = SortedByDistance(m_tBeyond, t);
    CQvSoccerPlayer* f = beyond.Size() > 0 ? beyond.m_arrPlayers[0] : nullptr;
    CQvSoccerPlayer* second = nullptr;
    if (beyond.Size() > 1 && beyond.m_arrPlayers[1]->IsFartherThanRivals(t, m_pTarget))
        second = beyond.m_arrPlayers[1];
    const SPlayerList behind = SortedByDistance(m_tBehind, t);
    CQvSoccerPlayer *b1 = nullptr, *b2 = nullptr;
    for (int32_t i = 0; i < behind.Size() && !b2; ++i)
    {
        CQvEVector3 cut;
        if (!behind.m_arrPlayers[i]->CanCutOff(m_pTarget, cut))
            continue;
        (b1 ? b2 : b1) = behind.m_arrPlayers[i];
    }
    if ((dOwn >= kGoalMouthDepth && (!b1 || !f)) || (dOwn < kGoalMouthDepth && around < 2))
    {
        StopPress();
        return;
    }

    // The state and its pressers; the first matching case wins.
    int32_t s = 0;
    SPlayerList chosen;
    bool goalMouth = false;
    CQvEVector3 foot = t;
    if (g_pCamp && g_pCamp->m_pCorners)
        g_pCamp->GetNearestTouchlinePoint(foot, t);
    const float toTouchline = std::fabs(t.x - foot.x);
    const bool ownArea = m_pTeam->GetAreaOfPoint(t) == 1;
    // three: B1, B2 and F; withP: B1, F and P without B2 (0: no such case); two: B1 and F.
    auto pick = [&](int32_t three, int32_t withP, int32_t two) {
        if (b1 && b2 && f)
            s = three, chosen.Add(b1), chosen.Add(b2), chosen.Add(f);
        else if (b1 && f && withP && second)
            s = withP, chosen.Add(b1), chosen.Add(f), chosen.Add(second);
        else if (b1 && f)
            s = two, chosen.Add(b1), chosen.Add(f);
    };
    if (ownArea && dOwn < kGoalMouthDepth)
    {
        goalMouth = true;
        m_tExtra = SortedByDistance(Concat(m_tBeyond, m_tBehind), t);
        s = m_tExtra.Size() >= 3 ? 6 : 5;
        for (int32_t i = 0; i < (s == 6 ? 3 : 2); ++i)
            chosen.Add(m_tExtra.m_arrPlayers[i]);
    }
    else if (toTouchline < kTouchlineBand && ownArea)
        pick(4, 0, 3);
    else if (toTouchline < kTouchlineBand)
        pick(2, 0, 1);
    else
        pick(9, 8, 7);

    if (s != 0 && (goalMouth || !IsConfigurationHeld(s)))
        m_tPressers = chosen;
    if (!refresh && s != 0)
        m_iState = s, m_bArmed = false;
    if (s != m_iState)
        m_iState = s, m_bArmed = false;
}

CQvEVector3 CQvPressCard::GetInfieldDirection() const
{
    if (!m_pTarget)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 t = m_pTarget->GetPosition();
    CQvEVector3 foot = t;
    if (g_pCamp && g_pCamp->m_pCorners)
        g_pCamp->GetNearestTouchlinePoint(foot, t);
    CQvEVector3 v = t - foot;
    v.y = 0.0f;
    return Unit(v);
}

void CQvPressCard::ComputePressPositions()
{
    m_iPositionCount = 0;
    if (m_iState == 0 || !m_pTarget)
        return;
    const CQvEVector3 tp = m_pTarget->GetPosition();
    const CQvEVector3 d = m_pTarget->GetAttackDirection();
    const float reach = HasBallUnderControl(m_pTarget) ? 1.5f : 4.5f;
    const CQvEVector3 s = GetInfieldDirection();
    const CQvSoccerPlayer* keeper = m_pTeam ? m_pTeam->m_pGoalkeeper : nullptr;
    const CQvEVector3 u = keeper ? Unit(keeper->GetOwnGoalReference() - tp) : CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 across(0.5f, 0.0f, 0.0f);
    auto set = [this](std::initializer_list<CQvEVector3> points) {
        for (const CQvEVector3& p : points)
            m_avPositions[m_iPositionCount++] = p;
    };
    switch (m_iState)
    {
    case 1: set({tp + d * reach, tp + s * 1.5f + d}); break;
    case 2: set({tp + d * reach, tp + s * 1.5f + d, tp + s * 1.5f + d * 2.5f}); break;
    case 3: set({tp + d * reach, tp + u * 2.0f}); break;
    case 4: set({tp + d * reach, tp + u * 2.0f, tp + s * 1.5f + d}); break;
    case 5: set({tp + u * reach, tp - d * 2.0f}); break;
    case 6: set({tp + u * reach, tp - d * 2.0f, tp + s * 2.0f - d * 0.5f}); break;
    case 7: set({tp + d * reach, tp - d * 2.5f}); break;
    case 8: set({tp + d * reach, tp - d * 2.0f + across, tp - d * 2.0f - across}); break;
    case 9: set({tp - d * 2.0f, tp + d * reach + across, tp + d * reach - across}); break;
    case 10:
    {
        const CQvEVector3 ball = g_pBall ? g_pBall->GetGroundPosition() : tp;
        set({ball, ball});
        break;
    }
    default: return;
    }
    AssignPressPositions();
}

void CQvPressCard::AssignPressPositions()
{
    if (m_bArmed)
        return;
    m_mapAssignments.clear();
    const int32_t n = m_tPressers.Size();
    CQvSoccerPlayer* const* p = m_tPressers.m_arrPlayers;
    switch (m_iState)
    {
    case 1:
    case 3:
    case 5:
    case 7:
    {
        if (n < 2 || m_iPositionCount < 2)
            return;
        const bool inOrder =
            DistSq(p[1]->GetPosition(), m_avPositions[0]) > DistSq(p[0]->GetPosition(), m_avPositions[0]);
        m_mapAssignments[p[0]] = m_avPositions[inOrder ? 0 : 1];
        m_mapAssignments[p[1]] = m_avPositions[inOrder ? 1 : 0];
        for (int32_t i = 0; i < 2; ++i)
            m_afAssignDistances[i] = DistSq(p[i]->GetPosition(), m_mapAssignments[p[i]]);
        if (m_afAssignDistances[0] < kArmSq && m_afAssignDistances[1] < kArmSq)
            Arm();
        break;
    }
    case 10:
        if (n < 2 || m_iPositionCount < 2)
            return;
        m_mapAssignments[p[0]] = m_avPositions[0];
        m_mapAssignments[p[1]] = m_avPositions[1];
        break;
    case 2:
    case 4:
    case 6:
    case 8:
    case 9:
    {
        if (n < 3 || m_iPositionCount < 3)
            return;
        m_iWorkCount = 3;
        for (int32_t i = 0; i < 3; ++i)
            m_avWorkPositions[i] = m_avPositions[i];
        bool armed = true;
        for (int32_t k = 0; k < 3; ++k)
        {
            int32_t best = 0;
            for (int32_t w = 1; w < m_iWorkCount; ++w)
                if (DistSq(p[k]->GetPosition(), m_avWorkPositions[w]) <
                    DistSq(p[k]->GetPosition(), m_avWorkPositions[best]))
                    best = w;
            m_mapAssignments[p[k]] = m_avWorkPositions[best];
            m_afAssignDistances[k] = DistSq(p[k]->GetPosition(), m_avWorkPositions[best]);
            armed = armed && m_afAssignDistances[k] < kArmSq;
            for (int32_t w = best; w + 1 < m_iWorkCount; ++w)
                m_avWorkPositions[w] = m_avWorkPositions[w + 1];
            --m_iWorkCount;
        }
        if (armed)
            Arm();
        break;
    }
    default: break;
    }
}

void CQvPressCard::Arm()
{
    m_bArmed = true;
    if (m_pTarget)
        m_vArmedPoint = m_pTarget->GetPosition();
}

// --- The player services of the press

SPlayerList CQvSoccerPlayer::SplitByAngle(const SPlayerList& list, const CQvEVector3& point,
                                          const CQvEVector3& direction, float limit, SPlayerList& rest) const
{
    SPlayerList kept;
    SplitPlayersByAngle(kept, list, point, direction, limit, rest);
    return kept;
}

bool CQvSoccerPlayer::IsFartherThanRivals(const CQvEVector3& point, const CQvSoccerPlayer* excluded) const
{
    const CQvSoccerTeam* rival = m_pTeam ? m_pTeam->GetRivalTeam() : nullptr;
    if (!rival)
        return true;
    const float own = DistSq(m_tPosition, point);
    for (int32_t i = 0; i < rival->m_tPlayers.Size(); ++i)
        if (const CQvSoccerPlayer* p = rival->m_tPlayers.m_arrPlayers[i];
            p && p != excluded && DistSq(p->GetPosition(), point) > own)
            return false;
    return true;
}

CQvEVector3 CQvSoccerPlayer::GetOwnGoalReference() const
{
    CQvEVector3 out;
    GetNearestOwnGoalPoint(out);
    return out;
}
