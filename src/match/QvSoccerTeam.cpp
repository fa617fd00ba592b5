#include "match/QvSoccerTeam.h"

#include <cstring>

#include "match/QvGoal.h"
#include "match/QvKickDesc.h"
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

void CQvSoccerTeam::RegisterKick(CQvSoccerPlayer*, const CQvKickDesc&)
{
    // Pending: the kick's plates and the team's kick statistics, with the match team.
}

bool CQvSoccerTeam::IsPassLineClear(const CQvEVector3&, CQvSoccerPlayer*, bool& flag)
{
    // Pending: tests the rivals against the pass line, with the match team.
    flag = false;
    return true;
}

bool CQvSoccerTeam::HasPendingKickMessage() const
{
    // Pending: looks at the team's and its players' queued kick messages, with the match team.
    return false;
}

void CQvSoccerTeam::NotifyPassStarted(bool, float)
{
    // Pending: tells each player of the pass and its end, with the match team.
}

void CQvSoccerTeam::ResetMarkingTimes()
{
    // Pending: the marking records' times back to the lowest float, with the match team.
}

void CQvSoccerTeam::RefreshPassReaction()
{
    // Pending: resets the team's pass-reaction record, with the match team.
}

void CQvSoccerTeam::FlushSetPieceLists()
{
    // Pending: abandons the pending set-piece steps, with the match team.
}

CQvSoccerTeam::CQvSoccerTeam(int32_t index, CQvGoal* ownGoal, CQvCampSide* campSide)
    : m_iSide(ownGoal ? ownGoal->GetSide() : index), m_iIndex(index), m_pOwnGoal(ownGoal), m_pCampSide(campSide)
{
    if (ownGoal)
        m_vOwnGoal = ownGoal->GetPosition();
}

void CQvSoccerTeam::Start()
{
    // Pending: creates the players from the line-up and resets the team's match state, with the match team.
}

void CQvSoccerTeam::ApplyFatigueSince(int32_t)
{
    // Pending: applies the fatigue of the minutes played since then to its players, with the match team.
}

void CQvSoccerTeam::RefreshPlayerRatings()
{
    // Pending: reloads each player's match ratings with fatigue and form, with the match team.
}

int32_t CQvSoccerTeam::GetAreaOfPoint(const CQvEVector3&) const
{
    // Pending: 1 in its own third, 2 in the middle third, else 3, with the match team's zones.
    return 3;
}

void CQvSoccerTeam::ResetSidePlayCard()
{
    // Pending: an active side-play card restores the players it moved and drops its targets, with the tactic cards.
}

void CQvSoccerTeam::SetDiscTexture(const char* name)
{
    const bool highlighted = name && std::strcmp(name, "ChapaAA") == 0;
    m_szDiscTexture = highlighted ? "ChapaAA" : "ChapaAB";
    m_bDiscHighlight = highlighted;
    m_fDiscAlpha = highlighted ? 0.6f : 0.25f;
}
