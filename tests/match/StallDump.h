#pragma once
// Where a match that never reached the end of its part stands: the round
// rigs print it at their frame limit (QV_DUMP_STALL=1).
#include <cstdio>
#include <string>

#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"

// The match's state, its clock, the restart under way, the ball and every
// player with his active leaf and how long it has lasted.
inline void PrintStall(const CQvnSimMain& sim)
{
    const CQvState<CQvnSimMain>* main = g_pQvMainGameState ? g_pQvMainGameState->GetSM()->m_pCurrent : nullptr;
    const CQvState<CQvnSimMain>* child = g_pQvMatchGameState ? g_pQvMatchGameState->GetSM()->m_pCurrent : nullptr;
    std::printf("STALL state %s / %s", main ? main->GetName().c_str() : "-", child ? child->GetName().c_str() : "-");
    if (const CQvMatchClock* c = g_pMatchClock)
        std::printf(" clock %d:%02d (+%.2f s) time %.1f s, period %d ends %d + %d added, in added time %d, "
                    "dead ball %.1f s",
                    c->m_iMinute, c->m_iSecond, c->m_fSecondFraction, c->m_fTime, sim.m_iPeriod, c->m_iPeriodEnd,
                    c->m_iStoppage, c->m_bStoppage, c->m_fDeadBallTime);
    std::printf("\n");
    const CQvCamp* camp = sim.m_pCamp;
    auto team = [camp](int t) -> const CQvSoccerTeam* { return camp ? camp->m_pTeams[t] : nullptr; };
    if (const CQvKickOffGameState* k = g_pQvKickOffGameState)
    {
        const CQvSoccerTeam* restarting = camp ? camp->m_pRestartTeam : nullptr;
        std::printf("  restart kind %d timer %.2f kick delay %.2f placed-kick %.2f return %d awaiting %d "
                    "substitutions %d team %d entry ball (%.1f %.1f)\n",
                    k->m_eKind, k->m_fTimer, k->m_fKickDelay, k->m_fBallKickTimeAtPlacement, k->m_bReturnToPlay,
                    k->m_bAwaitingKicker, g_pQvMatchGameState ? g_pQvMatchGameState->m_bSubstitutionWindow : -1,
                    restarting ? (restarting == team(0) ? 0 : 1) : -1, k->m_vEntryBallPos.x, k->m_vEntryBallPos.z);
    }
    if (!g_pBall || !camp)
        return;
    // Each player by his side and place: test clubs' players have no names.
    auto who = [&team](const CQvSoccerPlayer* p) {
        for (int t = 0; p && t < 2; ++t)
            for (int i = 0; team(t) && i < team(t)->m_tPlayers.Size(); ++i)
                if (team(t)->m_tPlayers.m_arrPlayers[i] == p)
                    return "t" + std::to_string(t) + " p" + std::to_string(i);
        return std::string(p ? "off the pitch" : "-");
    };
    const CQvEVector3 b = g_pBall->GetPosition();
    std::printf("  ball (%.2f %.2f %.2f) speed %.2f kick-state %d last kick %.1f inside %d in play %d owner %s "
                "last kicker %s interacting %s out-of-reach %d\n",
                b.x, b.y, b.z, g_pBall->GetSpeed(), g_pBall->GetKickState(), g_pBall->m_fLastKickTime,
                camp->IsInsideField(b), QvBallIsPlaying(), who(g_pBall->GetOwner()).c_str(),
                who(g_pBall->GetLastKicker()).c_str(), who(camp->m_pInteractingPlayer.load()).c_str(),
                camp->GetBallOutOfReach());
    for (int t = 0; t < 2; ++t)
        for (int i = 0; team(t) && i < team(t)->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* p = team(t)->m_tPlayers.m_arrPlayers[i];
            const CQvEVector3 at = p->GetPosition();
            std::printf("  t%d p%-2d dem %4d at (%6.1f %6.1f) d-ball %5.1f speed %.2f area %d leaf %s (%.1f s)\n", t, i,
                        p->m_iDemarcacion, at.x, at.z, (at - b).Length(), p->GetSpeed(), p->GetBallArea(),
                        p->m_strActiveLeafName.c_str(), p->GetActiveLeafAge());
        }
}
