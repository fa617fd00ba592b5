// Pending: what the leaves of this folder call of the condition leaves that
// are being built (ball, zone, situation, teammate, receiver and rival
// conditions): each stands in for one leaf built on the stack, evaluated once
// and destroyed, and goes when that leaf is there.
#pragma once

#include "match/QvBall.h"
#include "match/QvCamp.h"
#include "match/QvScoreBoard.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvSoccerPlayerQueries.h"
#include "match/QvSoccerTeam.h"
#include "match/QvnSimMain.h"

namespace qvstandin {
// Pending: CQvHasBallAreaIniciacionCondition "HasBallAreaIniciacion", with the zone conditions: the ball's pitch
// coordinate along the pitch in the third at his own goal.
inline bool HasBallAreaIniciacion(const CQvSoccerPlayer* player)
{
    const CQvCamp* camp = qvplayer::Camp();
    if (!g_pBall || !camp || !player->m_pTeam)
        return false;
    const CQvEVector2& uv = g_pBall->GetPitchCoordinates();
    if (!(uv.x >= 0.0f && uv.x <= 1.0f))
        return false;
    const bool firstGoal = player->m_pTeam->m_pOwnGoal == camp->GetGoal(0);
    return firstGoal ? uv.y >= 0.0f && uv.y < 1.0f / 3.0f : uv.y > 2.0f / 3.0f && uv.y <= 1.0f;
}
// Pending: CQvHasBallMyTeamCondition "HasBallMyTeam", with the ball conditions: the last player to take the ball is
// a teammate.
inline bool HasBallMyTeam(const CQvSoccerPlayer* player)
{
    const CQvCamp* camp = qvplayer::Camp();
    const CQvSoccerPlayer* last = camp ? camp->m_pLastToucher : nullptr;
    return last && last != player && last->m_pTeam == player->m_pTeam;
}
// Pending: CQvHaveHelpCondition, with the ball conditions: he is not the first of his team's line-up list.
inline bool HaveHelp(const CQvSoccerPlayer* player)
{
    return player->m_pTeam && player->m_pTeam->m_tPlayers.Size() > 0 &&
           player->m_pTeam->m_tPlayers.m_arrPlayers[0] != player;
}
// Pending: CQvPorteroParadaAltaCondition "PorteroParadaAlta", with the ball conditions: a loose ball of another's
// kick of trajectory mode 0.
inline bool PorteroParadaAlta(const CQvSoccerPlayer* player)
{
    const CQvBall* ball = g_pBall;
    return ball && !ball->GetOwner() && ball->GetLastKicker() && ball->GetLastKicker() != player &&
           ball->GetLastKick().m_iTrajectoryMode == CQvKickDesc::kLob;
}
// Pending: CQvMasCercanoBalonMiEquipoCondition "MasCercanoBalonMiEquipo", with the teammate conditions: no
// teammate but the goalkeeper strictly nearer the ball on the ground, and he no goalkeeper.
inline bool MasCercanoBalonMiEquipo(const CQvSoccerPlayer* player)
{
    if (!g_pBall || !player->m_pTeam || qvplayer::IsGoalkeeperByDemarcacion(player))
        return false;
    CQvEVector3 ball = g_pBall->GetPosition();
    ball.y = 0.0f;
    const float own = qvplayer::DistSq(player->GetPosition(), ball);
    const SPlayerList& mates = player->m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        const CQvSoccerPlayer* p = mates.m_arrPlayers[i];
        if (p && p != player && p != player->m_pTeam->m_pGoalkeeper && qvplayer::DistSq(p->GetPosition(), ball) < own)
            return false;
    }
    return true;
}
// Pending: CQvIsGoodResultsCondition, with the situation conditions (the fixture, the clubs' qualities and the
// first leg); until then his side is doing well while it leads on the board.
inline bool IsGoodResults(const CQvSoccerPlayer* player)
{
    const CQvCamp* camp = qvplayer::Camp();
    const CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr;
    if (!camp || !board)
        return true;
    const bool first = camp->m_pTeams[0] == player->m_pTeam;
    const int32_t own = board->m_aiScore[first ? 0 : 1], other = board->m_aiScore[first ? 1 : 0];
    return own > other;
}
// Pending: CQvIsBallFreeCondition "IsBallFree", with the ball conditions: nobody holds the ball.
inline bool IsBallFree(const CQvSoccerPlayer*) { return g_pBall && !g_pBall->GetOwner(); }
// Pending: CQvBalonEnZonaIniciacionCondition "BalonEnZonaIniciacion", with the zone conditions: the ball point lies
// in his side's initiation zone.
inline bool BalonEnZonaIniciacion(const CQvSoccerPlayer* player) { return player->GetBallArea() == 1; }
// Pending: CQvNingunAdversarioEntreYoYLineaFondoCondition "NingunAdversarioEntreYoYLineaFondo", with the rival
// conditions: no rival between him and the rival goal line.
inline bool NingunAdversarioEntreYoYLineaFondo(const CQvSoccerPlayer* player)
{
    return player->CountRivalsNearerToByline() == 0;
}
// Pending: CQvCompaneroCercaParaRemateCondition "CompaneroCercaParaRemate", with the receiver conditions (it also
// names the team's finisher); no teammate stands ready until then.
inline bool CompaneroCercaParaRemate(const CQvSoccerPlayer*) { return false; }
// Pending: CQvSoccerPlayer::FindPassReceiver (out receiver, out kick, minimum, maximum, relief flag), with the pass
// feasibility; no receiver is found until then.
inline bool FindPassReceiver(CQvSoccerPlayer*, CQvSoccerPlayer*& receiver, CQvKickDesc&, float, float, bool)
{
    receiver = nullptr;
    return false;
}
// Pending: CQvCanPassCondition (minimum, maximum, relief flag) "", with the receiver conditions: FindPassReceiver
// into his interaction kick.
inline bool CanPass(CQvSoccerPlayer* player, float minimum, float maximum, bool relief)
{
    CQvSoccerPlayer* receiver = nullptr;
    CQvKickDesc kick;
    return FindPassReceiver(player, receiver, kick, minimum, maximum, relief);
}
} // namespace qvstandin
