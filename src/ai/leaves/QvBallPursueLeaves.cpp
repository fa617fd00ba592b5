#include "ai/leaves/QvBallPursueLeaves.h"

#include <cmath>

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvBallPursueAction, int32_t> s_tBallPursue("CQvBallPursueAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPorBalonEIntentarRematarComoSeaAction>
    s_tIrPorBalon("CQvIrPorBalonEIntentarRematarComoSeaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvGoPorteriaAction> s_tGoPorteria("CQvGoPorteriaAction");

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);
// How far ahead the pursuer must be, in seconds, to stand on the ball's path.
constexpr float kInterceptLead = 1.5f;

// Where the ball will be played: its holder, else where a kick sends it.
CQvEVector3 ExpectedBallPoint(const CQvBall& ball)
{
    return ball.GetOwner() ? ball.GetOwner()->GetPosition() : ball.GetTargetPosition();
}

// The first goalkeeper of his team by distance to the point is he.
bool IsTeamGoalkeeperFor(const CQvSoccerPlayer* player, const CQvEVector3& point)
{
    if (!IsGoalkeeperByDemarcacion(player) || !player->m_pTeam)
        return false;
    const float own = DistSq(player->GetPosition(), point);
    const SPlayerList& list = player->m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < list.Size(); ++i)
    {
        const CQvSoccerPlayer* p = list.m_arrPlayers[i];
        if (p && p != player && IsGoalkeeperByDemarcacion(p) && DistSq(p->GetPosition(), point) < own)
            return false;
    }
    return true;
}

// The last kicker's team plays with the ball-possession card.
bool KickerHasPossessionCard(const CQvBall& ball)
{
    const CQvSoccerPlayer* kicker = ball.GetLastKicker();
    return kicker && IsTeamCardActive(kicker->m_pTeam, 4);
}

// Whether the player gets across the ball's way from p to his goal point g
// in good time against the rival he watches; the point when he does.
bool TestInterception(CQvSoccerPlayer* player, const CQvSoccerPlayer* rival, const CQvEVector3& p, const CQvEVector3& g,
                      float margin, CQvEVector3& out)
{
    out = kZero;
    if (!rival || !player->m_pTeam)
        return false;
    const float own = ApproxSqrt(player->GetGaitSpeed(4, false));
    const float theirs = ApproxSqrt(rival->GetGaitSpeed(3, false));
    return player->m_pTeam->FindInterception(player, p, g, player->GetPosition(), kInterceptLead, margin, own, theirs,
                                             out);
}
} // namespace

void CQvBallPursueAction::OnEnter()
{
    CQvSoccerPlayer* player = GetOwner();
    if (player && player->m_pTeam)
        player->m_pTeam->AddBallPursuer(player);
}

void CQvBallPursueAction::OnExit(bool)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return;
    player->m_pTeam->RemoveBallPursuer(player);
    player->ClearFromSideSlots();
}

int32_t CQvBallPursueAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvBall* ball = g_pBall;
    CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    if (!player || !ball || !team)
        return myBT::STATUS_RUNNING;
    const float now = QvMatchTime();
    team->SetPursuitTime(player, now);

    // A ball going out of play: wait for it where it leaves.
    const CQvCamp* camp = Camp();
    if (camp && camp->GetBallOutOfReach())
    {
        const CQvSoccerPlayer* kicker = ball->GetLastKicker();
        player->GoTo(ClampToPitch(ball->GetPosition(), 2.0f), kicker && kicker->m_pTeam != team ? 2 : 3);
        return myBT::STATUS_RUNNING;
    }

    const CQvEVector3 p = ExpectedBallPoint(*ball);
    CQvSoccerPlayer* rival = player->GetRivalToWatch();
    const CQvGoal* own = OwnGoal(team);
    const CQvEVector3 g = own ? own->GetNearestGoalPoint(p) : OwnGoalCentre(team);
    const CQvEVector3 cover = p * 0.35f + g * 0.65f;
    CQvEVector3 target = player->m_tDemarcacionPoint;
    int32_t haste = 3;
    CQvEVector3 found;
    auto interceptOrCover = [&](float margin) {
        return TestInterception(player, rival, p, g, margin, found) ? found : cover;
    };
    // Haste 4 unless enough teammates stand behind him in his lane (a goalkeeper always hurries).
    auto laneHaste = [&] {
        return player->CountTeammatesBehindInZone() <= 1 || IsTeamGoalkeeperFor(player, p) ? 4 : 3;
    };

    const int32_t mode = m_iMode;
    if (mode == 0)
    {
        target = p;
        haste = 4;
    }
    else if (mode == 4 || mode == 5 || ball->GetLastKick().IsRestartKick())
    {
        // Set pieces and loose balls.
        CQvSoccerPlayer* holder = ball->GetOwner();
        if (mode == 4 && holder && rival)
            target = interceptOrCover(1.75f);
        else if (ball->GetSpeed() > 3.0f)
        {
            if (ball->GetPosition().y > 2.0f)
            {
                if (!ball->GetFirstPathPointBelow(0.5f, target))
                    target = kZero;
            }
            else
                target = team->m_vBallReachPoint;
        }
        else
            target = ball->GetPosition();
        haste = 4;
        const CQvSoccerPlayer* receiver = ball->GetLastKick().m_pReceiver;
        const CQvSoccerPlayer* kicker = ball->GetLastKicker();
        if (!holder && receiver && receiver->m_pTeam != team && ball->GetSpeed() > 5.0f && kicker &&
            !IsTeamCardActive(kicker->m_pTeam, 4))
            haste = 3;
    }
    else if (mode == 1)
    {
        // Standing on the ball's way already: wait at the covering point; else chase.
        const bool ok = TestInterception(player, rival, p, g, 2.0f, found);
        target = ok ? cover : found;
        const bool near = DistSq(player->GetPosition(), target) < 25.0f;
        haste = near && rival && std::fabs(rival->GetPosition().z - target.z) > 6.0f ? 3 : 4;
    }
    else if (mode == 3 || mode == 7)
    {
        target = interceptOrCover(2.0f);
        haste = laneHaste();
    }
    else if (mode == 6)
    {
        target = team->m_vBallReachPoint;
        haste = laneHaste();
    }
    else if (mode == 2)
    {
        target = interceptOrCover(1.75f);
        haste = 4;
    }
    else if (mode == 10)
    {
        static const qvleaves::CQvNamedCondition s_tReachesAreaUntackled("CQvPuedoLlegarAreaSinSerEntradoCondition");
        if (s_tReachesAreaUntackled.Evaluate(player, dt))
        {
            target = p;
            haste = 4;
        }
        else
        {
            // Guard the rival: hurry when he must be cut off or nobody is behind.
            CQvSoccerPlayer* watched = rival;
            const CQvEVector3 at = player->GetPosition();
            const int32_t behind = player->CountTeammatesBehindInZone();
            if (watched &&
                player->GetDistanceToOwnGoalLine(watched->GetPosition()) - 5.0f >
                    player->GetDistanceToOwnGoalLine(at) &&
                player->CanCutOffRival(watched))
            {
                const float rivalSq = DistSq(watched->GetPosition(), at);
                if (DistSq(player->m_tDemarcacionPoint, watched->GetPosition()) > 4.0f &&
                    !(behind > 1 && rivalSq >= 49.0f) && watched->m_iGait != 2 && watched->GetSpeed() > 1.0f)
                    haste = 4;
            }
            else if (behind <= 1)
                haste = 4;
            else if (watched && IsTeamGoalkeeperFor(player, p) && DistSq(watched->GetPosition(), at) < 36.0f &&
                     watched->m_iGait == 2 && watched->GetSpeed() >= 1.0f && player->CanCutOffRival(watched))
                haste = 4;
            if (TestInterception(player, rival, p, g, 1.75f, found))
                target = found;
            else if (rival)
                target = rival->GetPosition() - player->GetAttackDirection() * 3.5f;
        }
        if (KickerHasPossessionCard(*ball))
            haste = 4;
    }
    else if (mode == 9)
    {
        target = interceptOrCover(2.0f);
        haste = 4;
    }
    else if (mode == 8)
    {
        target = interceptOrCover(1.5f);
        haste = 4;
    }

    // No point to run to: go after the ball itself.
    if (target == kZero)
        player->PursueAgent(ball, haste);
    else
        player->GoTo(ClampToPitch(target, 2.0f), haste);
    return myBT::STATUS_RUNNING;
}

int32_t CQvIrPorBalonEIntentarRematarComoSeaAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvBall* ball = g_pBall;
    if (!player || !ball)
        return myBT::STATUS_RUNNING;
    const CQvSoccerPlayer* holder = ball->GetOwner();
    if (holder == player)
    {
        const char* animation = player->GetSpeed() > 0.5f ? "REMATA_EMPALME" : "REMATA2";
        qvleaves::RunOnce("CQvDoShotAction", player, "DoShot", {qvleaves::TextParam(animation)}, true, false, 0.0f);
        return myBT::STATUS_SUCCESS;
    }
    if (!holder || holder->m_pTeam != player->m_pTeam)
    {
        player->GoTo(ball->GetPosition(), 4);
        return myBT::STATUS_RUNNING;
    }
    return myBT::STATUS_SUCCESS;
}

void CQvGoPorteriaAction::OnEnter() { m_fNextPlanTime = CQvSoccerPlayer::kLowest; }

void CQvGoPorteriaAction::Reset() { m_iExecutionClass = 0; }

int32_t CQvGoPorteriaAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return myBT::STATUS_RUNNING;
    static const qvleaves::CQvNamedCondition s_tCombo("CQvActivateComboCondition");
    if (s_tCombo.Evaluate(player, dt))
        return myBT::STATUS_RUNNING;

    CQvSoccerPlayer* receiver = nullptr;
    if (!player->IsAnimationBusy() && !player->m_bPassPending && !player->m_bShotPending &&
        player->FindPassReceiver(receiver, player->m_tKick, 0.0f, 20.0f, false) && receiver)
    {
        player->m_tKick.m_sAnimation =
            DistSq(receiver->GetPosition(), player->GetPosition()) > 256.0f ? "PASS_LONG" : "PASS";
        player->m_tKick.m_bCancelIfUnconfirmed = true;
        player->RequestKick(player->m_tKick);
        return myBT::STATUS_RUNNING;
    }

    const float now = QvMatchTime();
    if (now > m_fNextPlanTime)
    {
        m_fNextPlanTime = now + 0.33f;
        const CQvEVector3 goal = RivalGoalCentre(player->m_pTeam);
        if (CQvSoccerPlayer::IsPathToGoalClear(player->GetPosition(), player->m_pTeam))
        {
            m_tTarget = goal;
            player->GoTo(m_tTarget, 0);
            return myBT::STATUS_RUNNING;
        }
        m_tTarget = CQvEVector3(player->m_tDemarcacionPoint.x, player->m_tDemarcacionPoint.y, goal.z);
        CQvSoccerPlayer::FindOpenHeading(player, m_tTarget, true);
    }
    player->GoTo(m_tTarget, 0);
    return myBT::STATUS_RUNNING;
}
