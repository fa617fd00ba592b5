#include "ai/leaves/QvTackleLeaves.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvEDebugRender.h"

using namespace qvplayer;

namespace {
myBT::TreeNodeLeaf<CQvSoccerPlayer>* CreateEntrada(myBT::Subject<CQvSoccerPlayer>* owner, const char* name,
                                                   const std::vector<myBT::SLeafParam>& params)
{
    return new CQvEntradaAction(owner, name, params[1].m_bValue, params[0].m_sText.c_str());
}
// Registered with its parameters in field order (the animation, then the flag).
const bool s_bEntrada = myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Add("CQvEntradaAction", "sb", &CreateEntrada);
const myBT::LeafClass<CQvSoccerPlayer, CQvEntradaFuertePruebaAction> s_tFuertePrueba("CQvEntradaFuertePruebaAction");

// Card kinds: the defence card and the pressing card.
constexpr int32_t kDefenceCard = 0;
constexpr int32_t kPressCard = 1;
// "Entradas" 0 is "agresivas".
constexpr int32_t kAggressiveTackling = 0;

// The seconds left of the animations queued on the player.
float RemainingQueuedTime(const CQvSoccerPlayer& player) { return player.m_tAnimQueue.GetRemainingTime(); }

// The holder's direction of motion: his animated body's run, else his facing.
CQvEVector3 MotionDirection(const CQvSoccerPlayer& holder)
{
    CQvEVector3 run = holder.m_tAnimQueue.m_vRootVelocity;
    run.y = 0.0f;
    const float length = run.Length();
    if (length > 1e-7f)
        return run / length;
    CQvEVector3 facing = holder.m_tFacing;
    facing.y = 0.0f;
    return Normalised(facing);
}

// The ball's path to time a tackle on: its prediction, or the holder's run for a held ball.
TQvEDArray<CQvEVector3> BallPath(CQvBall& ball)
{
    TQvEDArray<CQvEVector3> path;
    ball.m_csLock.Enter();
    path = ball.m_arrPath;
    const CQvEVector3 at = ball.GetPosition();
    ball.m_csLock.Leave();
    const CQvSoccerPlayer* holder = ball.GetOwner();
    if (path.count <= 1 && holder)
    {
        path.SetCount(0);
        for (int32_t i = 0; i < 60; ++i)
            path.Append(at + holder->m_tVelocity * (float(i) / 60.0f));
    }
    if (path.count == 0)
        path.Append(at);
    return path;
}

// The step that plays the animation so that its event happens on the path
// (a single point for a fixed spot); false when no step fits.
bool PlanAnimOnPath(CQvSoccerPlayer& player, CQvEAnimPlay& step, const char* animation,
                    const TQvEDArray<CQvEVector3>& path)
{
    CQvEAnimQueue& queue = player.m_tAnimQueue;
    queue.m_vRootPosition = player.GetPosition();
    queue.m_vFacing = player.m_tFacing;
    const CQvEVector3 aim = path.count ? path[path.count - 1] : player.GetPosition();
    return queue.PlanBallContact(step, animation, "ROBO", path, 1.0f, aim, FLT_MAX, true, true, 0);
}

// The queue emptied to its idle command, then the planned step and a default one after it.
void PlayStep(CQvSoccerPlayer& player, const CQvEAnimPlay& step, bool planned = true)
{
    player.m_tAnimQueue.Reset(false);
    // A planned step is one the queue plays; an unplanned one is a free entry.
    CQvEAnimPlay play = step;
    play.m_bUsed = planned ? 1 : 0;
    player.m_tAnimQueue.AddStep(play);
    player.m_tAnimQueue.QueueStep();
}

bool PlaysBallMoves(const CQvSoccerPlayer& holder)
{
    for (const char* name : {"WALK", "DRIVE", "WALK_STOP", "CONTROL"})
        if (holder.HasAnimation(name))
            return true;
    return false;
}
} // namespace

float HardTackleChance(float aggressiveness, bool defenceCard, bool aggressiveTackling)
{
    // The divisor is 0.7 - 0.5 as single-precision values give it.
    double r = (double(aggressiveness) - 0.5) * 0.4 / 0.19999998807907104 + 0.1;
    r = std::clamp(r, 0.1, 0.5);
    if (defenceCard)
        return 1.0f;
    return float(aggressiveTackling ? r + 0.2 : r);
}

TQvEDArray<CQvEVector3> TacklePath(CQvBall& ball, const CQvEVector3& leadPoint)
{
    // A ball at the holder's feet has no path of its own: the tackle meets
    // him where his run takes him.
    if (ball.GetOwner() && ball.m_bAttached)
    {
        TQvEDArray<CQvEVector3> point;
        point.Append(leadPoint);
        return point;
    }
    return BallPath(ball);
}

float TackleLead(bool hard, float remaining, float holderSpeed, bool fastAcross)
{
    const float lead = (hard ? 2.6f : 1.0f) * std::clamp((0.55f - remaining) * holderSpeed, 0.825f, 2.5f);
    if (fastAcross)
        return lead + (hard ? 1.75f : 1.0f);
    return lead + (hard ? 1.25f : 0.5f);
}

void CQvEntradaAction::OnEnter()
{
    CQvSoccerPlayer* player = GetOwner();
    CQvBall* ball = g_pBall;
    CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    if (!team || !ball)
        return;
    const bool defenceCard = IsTeamCardActive(team, kDefenceCard);
    const float r =
        HardTackleChance(player->m_fAgresividad, defenceCard, team->m_tTacticMod.entrada == kAggressiveTackling);
    CQvSoccerPlayer* holder = ball->GetOwner();
    if (!holder)
        return;

    // A hard tackle on the holder playing the ball slowly, within his share of every 10 s.
    bool candidate = CQvIsRandomTimeCondition::IsNow(0.0f, r * 10.0f, 10.0f, 1.0f) && PlaysBallMoves(*holder);
    if (!candidate && IsTeamCardActive(team, kPressCard))
        candidate = true;
    const CQvEVector3 at = player->GetPosition();
    const CQvEVector3 holderAt = holder->GetPosition();
    bool hard = defenceCard ? candidate : candidate && Dot3(Normalised(holderAt - at), holder->GetAttackAxis()) < 0.0f;
    if (!hard)
        hard = m_bForce;
    const CQvEVector3 motion = MotionDirection(*holder);
    if (hard && !(Dot3(motion, Normalised(OwnGoalCentre(team) - holderAt)) > 0.0f))
        hard = false;
    const int32_t gait = holder->m_iGait;
    const bool fastAcross = gait >= 4 && gait <= 6 && Dot3(Normalised(at - holderAt), motion) < 0.7071068f;
    const CQvEVector3 point =
        holderAt + motion * TackleLead(hard, RemainingQueuedTime(*holder), holder->GetSpeed(), fastAcross);
    m_sAnimation = hard ? "ENTRADA" : "ENTRADA_LIMPIA";

    CQvEAnimPlay step;
    const bool planned = PlanAnimOnPath(*player, step, m_sAnimation.c_str(), TacklePath(*ball, point));
    const CQvCamp* camp = Camp();
    if (!planned || (camp && !camp->IsInsideField(step.m_vFirst)))
        return;
    if (hard && defenceCard && g_pDebugRender)
    {
        // Queued for the render pass: a job draws nothing itself.
        const CQvEVector3 from = step.m_vFirst + Normalised(step.m_vFirst - at) * 6.0f;
        g_pDebugRender->Queue(new CQvECurvedArrow(2.0f, from, step.m_vFirst, 0xFFFF8000u, "flecha-jugadas", 1.25f, 1.0f,
                                                  0.5f, true, true, 0x4CFF0000u));
    }
    PlayStep(*player, step);
    team->SetLastTackleTime(QvMatchTime());
}

int32_t CQvEntradaAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvBall* ball = g_pBall;
    if (!player || !ball)
        return myBT::STATUS_SUCCESS;
    if (player->HasAnimation(m_sAnimation.c_str()))
    {
        CQvSoccerPlayer* holder = ball->GetOwner();
        if (holder && !holder->HasRecentTackler(player))
            holder->AddRecentTackler(player, QvMatchTime() + 2.0f);
        return myBT::STATUS_RUNNING;
    }
    const CQvEVector3 ground = ball->GetGroundPosition();
    const CQvCamp* camp = Camp();
    if (camp && !camp->IsInsideField(ground))
        return myBT::STATUS_SUCCESS;
    player->GoTo(ground, 5);
    return myBT::STATUS_RUNNING;
}

void CQvEntradaFuertePruebaAction::OnEnter()
{
    m_sAnimation = "ENTRADA";
    CQvSoccerPlayer* player = GetOwner();
    CQvBall* ball = g_pBall;
    if (!player || !ball)
        return;
    // Scale 1, blend 0.2, speed 1: the step's defaults.
    CQvEAnimPlay step;
    const bool planned = PlanAnimOnPath(*player, step, m_sAnimation.c_str(), BallPath(*ball));
    PlayStep(*player, step, planned);
}

int32_t CQvEntradaFuertePruebaAction::Update(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->HasAnimation(m_sAnimation.c_str()) ? myBT::STATUS_RUNNING : myBT::STATUS_SUCCESS;
}
