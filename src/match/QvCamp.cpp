#include "match/QvCamp.h"

#include "match/QvSoccerTeam.h"

void CQvCamp::Start()
{
    // Pending: ends by period, match teams and players, disc and checkpoints, with the pitch manager's match start.
}

void CQvCamp::Stop()
{
    // Pending: deletes the match teams and clears the pitch's references, with the pitch manager.
}

void CQvCamp::Update(float dt)
{
    // Pending: possession, offside and checkpoints, with the pitch frame update; the teams already run.
    for (CQvSoccerTeam* team : m_pTeams)
        if (team)
            team->Update(dt);
}

void CQvCamp::ApplyTeamFatigue()
{
    // Pending: the fatigue of the minutes played since the last application, with the pitch frame update.
}

void CQvCamp::RefreshTeamRatings()
{
    // Pending: each team reloads its players' match ratings, with the pitch frame update.
}

CQvSoccerTeam* CQvCamp::GetPossessionTeam() const
{
    // Pending: the team of the last ball holder, with the pitch frame update.
    return nullptr;
}

CQvCampSide* CQvCamp::GetSide(int32_t index) { return index == 0 || index == 1 ? &m_aSides[index] : nullptr; }

CQvCampSide* CQvCamp::GetSideOf(const CQvSoccerPlayer*)
{
    // Pending: the side record of the player's team's half, with the pitch manager's match start.
    return nullptr;
}

CQvSoccerTeam* CQvCamp::GetComputerTeam() const
{
    for (CQvSoccerTeam* team : m_pTeams)
        if (team && !team->m_bHuman)
            return team;
    return nullptr;
}

CQvSoccerTeam* CQvCamp::GetHumanTeam(int32_t index) const
{
    int32_t n = 0;
    for (CQvSoccerTeam* team : m_pTeams)
        if (team && team->m_bHuman && n++ == index)
            return team;
    return nullptr;
}
