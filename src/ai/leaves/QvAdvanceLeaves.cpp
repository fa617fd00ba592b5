#include "ai/leaves/QvAdvanceLeaves.h"

#include <cmath>

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvAvanzarPorteriaContrariaAction>
    s_tPorteria("CQvAvanzarPorteriaContrariaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAvanzarAction> s_tAvanzar("CQvAvanzarAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAvanzarLineaFondoAction> s_tLineaFondo("CQvAvanzarLineaFondoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvBuscarAnguloTiroAction> s_tAnguloTiro("CQvBuscarAnguloTiroAction");

// The low-priority class, which the minimum-run-time hold may keep running.
constexpr int32_t kLowPriority = 0;

bool HoldsBall(const CQvSoccerPlayer* player) { return g_pBall && g_pBall->GetOwner() == player; }

// A combination play has taken the player over: he makes no move of his own.
bool ComboTakesOver(CQvSoccerPlayer* player, float dt)
{
    static const qvleaves::CQvNamedCondition s_tCombo("CQvActivateComboCondition");
    return s_tCombo.Evaluate(player, dt);
}

// Whether the point lies in one of the two wing lanes of the pitch.
bool InWingLane(const CQvEVector3& point)
{
    const CQvCamp* camp = Camp();
    const SZona* lane = camp ? camp->GetLaneZone(point) : nullptr;
    return lane && (lane == &camp->GetZone(12) || lane == &camp->GetZone(14));
}

bool InsidePitchArea(const CQvEVector3& point)
{
    const CQvCamp* camp = Camp();
    return camp ? camp->IsInsidePitch(point.x, point.y, point.z)
                : std::fabs(point.x) <= 30.0f && std::fabs(point.z) <= 52.45f;
}
} // namespace

// ---- AvanzarPorteriaContraria

CQvAvanzarPorteriaContrariaAction::CQvAvanzarPorteriaContrariaAction(myBT::Subject<CQvSoccerPlayer>* owner,
                                                                     const char* name)
    : Action(owner, name)
{
    m_iExecutionClass = kLowPriority;
}

void CQvAvanzarPorteriaContrariaAction::OnExit(bool)
{
    if (CQvSoccerPlayer* player = GetOwner())
        player->m_bHarnessRequest = false;
}

void CQvAvanzarPorteriaContrariaAction::Reset() { m_iExecutionClass = kLowPriority; }

int32_t CQvAvanzarPorteriaContrariaAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || ComboTakesOver(player, dt))
        return myBT::STATUS_RUNNING;
    const CQvEVector3 at = player->GetPosition();
    CQvEVector3 target = at + Normalised(player->GetNearestRivalGoalPoint() - at) * 7.5f;
    player->ClampTargetToZone(target);
    const bool holder = HoldsBall(player);
    if (holder)
        CQvSoccerPlayer::FindOpenHeading(player, target, true);
    player->GoTo(ClampToPitch(target, 7.5f), holder ? 3 : 5);
    return myBT::STATUS_RUNNING;
}

// ---- Avanzar

CQvAvanzarAction::CQvAvanzarAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
{
    m_iExecutionClass = kLowPriority;
}

void CQvAvanzarAction::OnExit(bool)
{
    if (CQvSoccerPlayer* player = GetOwner())
        player->m_bHarnessRequest = false;
}

void CQvAvanzarAction::Reset()
{
    m_fNextPlanTime = CQvSoccerPlayer::kLowest;
    m_iExecutionClass = kLowPriority;
}

int32_t CQvAvanzarAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return myBT::STATUS_RUNNING;
    const float now = QvMatchTime();
    const bool holder = HoldsBall(player);
    const CQvEVector3 at = player->GetPosition();
    if (now > m_fNextPlanTime)
    {
        m_fNextPlanTime = now + 0.33f;
        const CQvEVector3 straight = at + Normalised(player->GetRivalGoalLinePoint() - at) * 7.5f;
        m_tTarget = straight;
        // The rivals within 20 m that are no nearer his own goal line than he is.
        SPlayerList near, ahead;
        player->GetPlayersInRadius(near, 20.0f);
        const float own = player->GetDistanceToOwnGoalLine(at);
        for (int32_t i = 0; i < near.Size(); ++i)
            if (player->GetDistanceToOwnGoalLine(near.m_arrPlayers[i]->GetPosition()) >= own)
                ahead.Add(near.m_arrPlayers[i]);
        if (ahead.Size() > 0)
        {
            CQvSoccerPlayer::FindOpenHeading(player, m_tTarget, holder);
            // On a free wing he keeps to his line rather than turn in off it.
            if (InWingLane(at) && !player->IsNotFreeOnTouchline(25.0f, 1.0f) && !player->IsInOwnHalf())
            {
                const CQvEVector3 foot = player->GetNearestTouchlineFoot();
                if (std::fabs(at.x - foot.x) > std::fabs(m_tTarget.x - foot.x))
                    m_tTarget.x = straight.x;
            }
        }
        if (ComboTakesOver(player, dt))
            return myBT::STATUS_RUNNING;
        if (!InsidePitchArea(m_tTarget))
            m_tTarget = ClampToPitch(m_tTarget, 1.0f);
    }

    int32_t haste = player->IsInOwnHalf() ? (player->CountRivalsInRadius(10.0f) == 0 ? 3 : 4) : 4;
    if (holder)
        haste = 3;
    static const qvleaves::CQvNamedCondition s_tMateAhead("CQvHayAlgunCompMasAdelantadoCondition",
                                                          "HayAlgunCompMasAdelantado");
    if (player->GetBallArea() != 3 && player->CountRivalsInRadius(15.0f) == 0 && s_tMateAhead.Evaluate(player, dt))
        haste = 3;
    player->GoTo(m_tTarget, haste);
    return myBT::STATUS_RUNNING;
}

// ---- AvanzarLineaFondo

CQvAvanzarLineaFondoAction::CQvAvanzarLineaFondoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
    : Action(owner, name)
{
    m_iExecutionClass = kLowPriority;
}

void CQvAvanzarLineaFondoAction::Reset() { m_iExecutionClass = kLowPriority; }

int32_t CQvAvanzarLineaFondoAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    if (!team || ComboTakesOver(player, dt))
        return myBT::STATUS_RUNNING;
    const CQvEVector3 at = player->GetPosition();
    // Side 0 attacks the goal at negative z.
    CQvEVector3 target = at + CQvEVector3(0.0f, 0.0f, team->GetDefendedSide() == 1 ? 10.0f : -10.0f);
    bool defender = false;
    for (E_DEMARCACION d : team->m_arrDefensas)
        defender = defender || d == player->m_iDemarcacion;
    if (defender)
        target.z = player->m_tDemarcacionPoint.z;
    player->ClampTargetToZone(target);
    const bool holder = HoldsBall(player);
    if (holder)
        CQvSoccerPlayer::FindOpenHeading(player, target, true);
    player->AvoidOffside(target);

    int32_t haste = holder ? 3 : (player->IsInOwnHalf() ? 4 : 5);
    if (player->GetBallArea() != 3 && player->CountRivalsInRadius(15.0f) == 0)
        haste = 3;
    if (holder && IsTeamCardActive(team, 3))
    {
        CQvSoccerPlayer* second = nullptr;
        CQvSoccerPlayer* first = nullptr;
        if (team->GetSidePlayTargets(second, first) && (player == first || player == second))
            player->m_bCardPlayHighlight = true;
    }
    player->GoTo(target, haste);
    return myBT::STATUS_RUNNING;
}

// ---- BuscarAnguloTiro

CQvBuscarAnguloTiroAction::CQvBuscarAnguloTiroAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
    : Action(owner, name)
{
    m_iExecutionClass = kLowPriority;
}

void CQvBuscarAnguloTiroAction::OnEnter()
{
    if (const CQvSoccerPlayer* player = GetOwner())
        m_tTarget = player->GetNearestRivalGoalPoint();
}

void CQvBuscarAnguloTiroAction::OnExit(bool)
{
    if (CQvSoccerPlayer* player = GetOwner())
        player->m_bHarnessRequest = false;
}

void CQvBuscarAnguloTiroAction::Reset() { m_iExecutionClass = kLowPriority; }

int32_t CQvBuscarAnguloTiroAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || ComboTakesOver(player, dt))
        return myBT::STATUS_RUNNING;
    const float now = QvMatchTime();
    // The timer is the player's: a new leaf of his does not search again within the second.
    if (now > player->m_fNextShotAngleSearch)
    {
        player->m_fNextShotAngleSearch = now + 1.0f;
        m_tTarget = ClampToPitch(player->FindShootingPosition(45.0f), 1.0f);
    }
    player->GoTo(m_tTarget, HoldsBall(player) ? 3 : 5);
    // The second look may start a combination play; its answer is not needed.
    ComboTakesOver(player, dt);
    return myBT::STATUS_RUNNING;
}
