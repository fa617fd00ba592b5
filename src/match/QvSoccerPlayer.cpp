#include "match/QvSoccerPlayer.h"

#include <cfloat>

#include "club/QvnJugador.h"
#include "match/QvBall.h"
#include "match/QvSoccerTeam.h"

void CQvSoccerPlayer::Update(float)
{
    // Pending: steering, body avoidance and actions, with the match player agent.
}

void CQvSoccerPlayer::PostUpdate(float)
{
    // Pending: takes the animated model's position and places the body there, with the match player agent.
}

bool CQvSoccerPlayer::HasBehaviour() const
{
    // Pending: whether his behaviour-tree holder exists, with the behaviour-tree library.
    return false;
}

void CQvSoccerPlayer::TickBehaviour(float)
{
    // Pending: ticks the tree's root with the path "1", with the behaviour-tree library.
}

bool CQvSoccerPlayer::NeedsAnimation() const
{
    // Pending: asks his model whether its animation is due this frame, with the match player agent.
    return false;
}

void CQvSoccerPlayer::EvaluateAnimation()
{
    // Pending: evaluates the animation queue and the bones, with the match player agent.
}

void CQvSoccerPlayer::UpdateModelTransform()
{
    // Pending: moves his model to his position and orientation, with the match player agent.
}

int32_t CQvSoccerPlayer::GetBallArea() const
{
    // Pending: the ball's area for his team, with the match player agent.
    return 3;
}

void CQvSoccerPlayer::RestoreSavedState()
{
    // Pending: restores the values saved before a sequence, with the match player agent.
    m_bSavedState = false;
}

void CQvSoccerPlayer::Reset()
{
    // Pending: clears his actions, targets and animation, with the match player agent.
}

int32_t CQvSoccerPlayer::GetMatchRole() const
{
    // Pending: his role in the match from the tactic, with the match player.
    return 20;
}

int32_t CQvSoccerPlayer::GetMatchDemarcation() const { return m_iDemarcacion; }

float CQvSoccerPlayer::GetMatchValue(const char*) const
{
    // Pending: his match rating of the attribute after effects, with the match player.
    return FLT_MAX;
}

float CQvSoccerPlayer::GetPerformanceFactor() const
{
    // Pending: his current performance factor from the match balance, with the match player.
    return FLT_MAX;
}

bool CQvSoccerPlayer::IsInOwnHalf() const
{
    // The halfway line is z = 0; his own goal lies on one side of it.
    return m_pTeam && (m_vPosition.z > 0.0f) == (m_pTeam->m_vOwnGoal.z > 0.0f);
}

const char* CQvSoccerPlayer::GetName() const { return m_pJugador ? m_pJugador->m_sNombreC.c_str() : ""; }

void CQvSoccerPlayer::TakeBall(int32_t)
{
    if (g_pBall)
        g_pBall->SetOwner(this);
    // Pending: also the pitch manager's last outfield owner, busy player and restart taker, with the match player agent.
}

bool CQvSoccerPlayer::IsAnimationBusy() const
{
    // Pending: whether the current animation carries the "BUSY" event, with the match player agent.
    return false;
}

bool CQvSoccerPlayer::HasAnimation(const char*) const
{
    // Pending: looks the name up among his animation queue's animations and events, with the match player agent.
    return false;
}

void CQvSoccerPlayer::AdvanceKickAnimation()
{
    // Pending: finishes the current animation and raises the next one's blend to 0.33, with the match player agent.
}

void CQvSoccerPlayer::ResetAnimationQueue()
{
    // Pending: empties his animation queue, with the match player agent.
}

void CQvSoccerPlayer::QueueAnimation(const char*, float)
{
    // Pending: queues the animation by name with that blend time, with the match player agent.
}

bool CQvSoccerPlayer::GetBallBone(CQvEVector3&, CQvEQuaternion&)
{
    // Pending: the ball bone's world matrix of his model, with the match player's model.
    return false;
}

SQueuedMessage* CQvSoccerPlayer::GetSetPieceAction(int32_t& kind, bool& shot) const
{
    // Pending: his current set-piece message, its kind and shot flag, with the match player agent.
    kind = 0;
    shot = false;
    return nullptr;
}

void CQvSoccerPlayer::ConsumeSetPieceAction(SQueuedMessage*)
{
    // Pending: marks the action's pending steps done, with the match player agent.
}

float CQvSoccerPlayer::GetRatio(int32_t, bool) const
{
    // Pending: the ratio from his match statistics, with the match player agent.
    return 1.0f;
}

void CQvSoccerPlayer::ProbeFreeDirection(CQvEVector3& out, float, int32_t)
{
    // Pending: casts rays for the free space ahead of him, with the match player agent.
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
}

CQvEVector3 CQvSoccerPlayer::GetRunDirection(const CQvEVector3&)
{
    // Pending: his steering toward the probe point, with the match player agent.
    return CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvSoccerPlayer::ClearBallTargets()
{
    // Pending: empties his list of recent ball targets, with the match player's ball-contact planning.
}
