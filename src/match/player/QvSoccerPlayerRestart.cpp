// What the referee and the restarts ask of a footballer: his distance to his
// own goal line, the rivals goal-side of him, and standing him at a point.
#include <cmath>

#include "match/QvPhysicsManager.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {
CQvCamp* CampSoccerPlayerRestart() { return g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr; }
} // namespace

void CQvSoccerPlayer::Teleport(const CQvEVector3& position)
{
    m_tPosition = m_tPrevPosition = position;
    m_tVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    // His body is his line-up slot's for the whole match: after a teammate
    // has left the pitch, his place in the team's list is another number.
    if (g_pPhysicsManager && m_iAgentId >= 0 && m_iAgentId < CQvPhysicsManager::kBodyCount)
        g_pPhysicsManager->SetPosition(m_iAgentId, position);
}

float CQvSoccerPlayer::GetDistanceToOwnGoalLine(const CQvEVector3& point) const
{
    return m_pTeam ? std::fabs(m_pTeam->GetOwnGoalCentre().z - point.z) : 0.0f;
}

uint32_t CQvSoccerPlayer::CountTeammatesNearerOwnGoal(CQvSoccerPlayer* const* players, int32_t count,
                                                      const CQvEVector3& point) const
{
    const float own = GetDistanceToOwnGoalLine(point);
    uint32_t nearer = 0;
    for (int32_t i = 0; players && i < count; ++i)
        if (const CQvSoccerPlayer* p = players[i]; p && p->GetDistanceToOwnGoalLine(p->GetPosition()) < own)
            ++nearer;
    return nearer;
}

int32_t CQvSoccerPlayer::GetRivalsGoalSide(SPlayerList& out) const
{
    out.m_iCount = 0;
    const CQvCamp* camp = CampSoccerPlayerRestart();
    if (!camp || !m_pTeam)
        return 0;
    const CQvSoccerTeam* rivals = camp->m_pTeams[0] == m_pTeam ? camp->m_pTeams[1] : camp->m_pTeams[0];
    if (!rivals)
        return 0;
    // Their keeper slot; a side not yet started has its line-up's head there.
    const CQvSoccerPlayer* keeper = rivals->m_pGoalkeeper             ? rivals->m_pGoalkeeper
                                    : rivals->m_tPlayers.m_iCount > 0 ? rivals->m_tPlayers.m_arrPlayers[0]
                                                                      : nullptr;
    // A side defending the negative-z end attacks towards positive z.
    const bool towardsPositive = m_pTeam->GetDefendedSide() == 1;
    const float z = GetPosition().z;
    for (int32_t i = 0; i < rivals->m_tPlayers.m_iCount; ++i)
    {
        CQvSoccerPlayer* p = rivals->m_tPlayers.m_arrPlayers[i];
        if (!p || p == keeper)
            continue;
        if (towardsPositive ? p->GetPosition().z > z : p->GetPosition().z < z)
            out.Add(p);
    }
    return out.m_iCount;
}
