#include "match/QvSoccerTeam.h"

#include "match/QvMatchClock.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvnTeamStats.h"

CQvSoccerTeam::~CQvSoccerTeam() { delete m_pStats; }

bool CQvSoccerTeam::AddPlayer(CQvSoccerPlayer* player)
{
    if (!player || m_iPlayerCount >= kSlots)
        return false;
    m_arrPlayers[m_iPlayerCount++] = player;
    return true;
}

CQvSoccerPlayer* CQvSoccerTeam::GetGoalScorer() const
{
    if (m_pLastOnBall)
        return m_pLastOnBall;
    if (m_iScorerSlot >= 0 && m_iScorerSlot < m_iPlayerCount && m_arrPlayers[m_iScorerSlot])
        return m_arrPlayers[m_iScorerSlot];
    for (int32_t i = m_iPlayerCount - 1; i >= 0; --i)
        if (m_arrPlayers[i])
            return m_arrPlayers[i];
    return nullptr;
}

void CQvSoccerTeam::RestoreSetAside()
{
    for (int32_t i = 0; i < m_iSetAsideCount; ++i)
    {
        AddPlayer(m_arrSetAside[i]);
        m_arrSetAside[i] = nullptr;
    }
    m_iSetAsideCount = 0;
}

void CQvSoccerTeam::StartStats(bool newMatch)
{
    if (m_pStats && !newMatch)
        return;
    delete m_pStats;
    m_pStats = new CQvnTeamStats;
    m_pStats->InitPlayers(m_pClub);
}

void CQvSoccerTeam::AddMatchEvent(int32_t kind, const CQvSoccerPlayer* player, const CQvSoccerPlayer* other)
{
    if (m_pStats)
        m_pStats->m_arrEvents.Append(
            CQvSimMatchEvent(kind, g_pMatchClock ? g_pMatchClock->m_iMinute : 0, player, other));
    // Pending: the card, injury or goal into the current period record, with the match team.
}

int32_t CQvSoccerTeam::CountPlayerEvents(int32_t kind, const CQvnJugador* player) const
{
    return m_pStats ? m_pStats->CountPlayerEvents(player, kind) : 0;
}

void CQvSoccerTeam::Update(float)
{
    // Pending: offside line, set pieces and players' roles, with the match team.
}

void CQvSoccerTeam::ApplySubstitutions()
{
    // Pending: swaps the players chosen on the tactics screen, with the match team.
}

void CQvSoccerTeam::RecomputeMarking()
{
    // Pending: clears and recomputes the man-marking pairs, with the match team.
}

void CQvSoccerTeam::AssignDisciplineFactors()
{
    // Pending: gives each player his discipline factor by rank, with the match team.
}

void CQvSoccerTeam::Substitute(CQvSoccerPlayer*, CQvnJugador*)
{
    // Pending: puts the club player in the outgoing player's slot, with the match team.
}

void CQvSoccerTeam::RecordGoal(int32_t, CQvSoccerPlayer*, CQvSoccerPlayer*)
{
    // Pending: writes the goal into the period record and the statistics, with the match team.
}

int32_t CQvSoccerTeam::GetStatisticTotal() const
{
    // Pending: the sum of the team's match statistics, with the match team.
    return 0;
}

void CQvSoccerTeam::Stop()
{
    // Pending: the team's match stop (markers, set-piece lists), with the match team.
}

void CQvSoccerTeam::GetPlayersNotInDemarcation(const SQvPlayerList& players, int32_t demarcation, SQvPlayerList& out)
{
    m_tLock.Enter();
    out.m_iCount = 0;
    for (int32_t i = 0; i < players.m_iCount && i < SQvPlayerList::kCapacity; ++i)
        if (CQvSoccerPlayer* p = players.m_arrPlayers[i]; p && p->m_iDemarcacion != demarcation)
            out.Add(p);
    m_tLock.Leave();
}
