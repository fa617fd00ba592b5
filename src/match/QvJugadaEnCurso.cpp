#include "match/QvJugadaEnCurso.h"

#include "match/QvCamp.h"
#include "match/QvSoccerTeam.h"
#include "match/QvnSimMain.h"

CQvJugadaEnCurso g_tJugadaEnCurso;

bool CQvJugadaEnCurso::HasStepFor(const CQvSoccerPlayer* player) const
{
    for (const SRehearsedPlayOrder& step : m_arrSteps)
        if (step.m_pPlayer == player)
            return true;
    return false;
}

void CQvJugadaEnCurso::Reset()
{
    m_fElapsed = 0.0f;
    m_fTimeLimit = 0.0f;
    // The storage stays for the next play.
    m_arrSteps.SetCount(0);
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (!camp)
        return;
    const SRehearsedPlayOrder empty;
    for (CQvSoccerTeam* team : camp->m_arrTeams)
        if (team)
            for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i])
                    p->m_tRehearsedOrder = empty;
}
