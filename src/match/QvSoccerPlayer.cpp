#include "match/QvSoccerPlayer.h"

#include <cfloat>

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
