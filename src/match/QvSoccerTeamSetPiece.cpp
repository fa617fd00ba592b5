// The match team's set-piece formations as the restart placement asks for
// them: who takes a throw-in, the walls, the corner and free-kick spots.
#include <algorithm>
#include <cmath>

#include "match/QvGoal.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvSoccerTeam.h"

CQvSoccerPlayer* CQvSoccerTeam::PickPlayerByDemarcaciones(int32_t mode, TQvEDArray<E_DEMARCACION> a,
                                                          TQvEDArray<E_DEMARCACION> b, CQvSoccerPlayer* excluded)
{
    const TQvEDArray<E_DEMARCACION>* list = mode == 0 ? &a : (mode == 1 ? &b : nullptr);
    for (int32_t i = 0; list && i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p || p == excluded)
            continue;
        for (E_DEMARCACION d : *list)
            if (p->m_iDemarcacion == static_cast<int32_t>(d))
                return p;
    }
    // Pending: the players whose club record lists one of the demarcations, slot by slot, with the set-piece taker helpers.
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && p != excluded && p->m_iDemarcacion != 1)
            return p;
    }
    return nullptr;
}

void CQvSoccerTeam::PushOutOfBallRadius(SPlayerList, CQvEVector3, float, bool)
{
    // Pending: every player but the excluded whose destination lies within the radius of the ball moves out of it along the pitch towards his own goal, with the set-piece taker helpers.
}

void CQvSoccerTeam::PlaceDefendersForCornerZonal(int32_t, CQvSoccerPlayer*, bool)
{
    // Pending: the zonal defenders on their corner spots, with the corner placement.
}

void CQvSoccerTeam::PlaceAttackersForCorner(int32_t, CQvSoccerPlayer*)
{
    // Pending: the attackers on the corner table's attacking spots, with the corner placement.
}

CQvSoccerPlayer* CQvSoccerTeam::PlaceShortCornerReceiver(int32_t, CQvSoccerPlayer*)
{
    // Pending: the short-corner receiver on the side's short-corner point, with the corner placement; none until then.
    return nullptr;
}

void CQvSoccerTeam::PlaceDefendersForCornerIndividual(int32_t, CQvSoccerPlayer*, CQvSoccerPlayer*)
{
    // Pending: the man-markers beside the attackers they mark, with the corner placement.
}

void CQvSoccerTeam::SetUpCornerSelected(int32_t, CQvSoccerPlayer*, CQvSoccerPlayer*)
{
    // Pending: the user's player on an attacking spot of the corner, with the corner placement.
}

void CQvSoccerTeam::SetUpShortCornerSelected(int32_t, CQvSoccerPlayer*, CQvSoccerPlayer*)
{
    // Pending: the user's player near the short-corner receiver, with the corner placement.
}

bool CQvSoccerTeam::WantsKickAdjust(const CQvSoccerPlayer*) const
{
    // Pending: whether the team refines the set-piece kick for its taker, with the set-piece placement.
    return false;
}

void CQvSoccerTeam::AdjustKick(const CQvSoccerPlayer*, CQvKickDesc&)
{
    // Pending: the refinement of the set-piece kick's target, with the set-piece placement.
}

void CQvSoccerTeam::BuildDirectFreeKickWall(SPlayerList& wall, CQvSoccerPlayer*, const CQvEVector3&, CQvEVector3&)
{
    // Pending: the players of the wall by the angle and zone of the kick, with the direct free-kick placement; no wall until then.
    wall.Clear();
}

void CQvSoccerTeam::PlaceDefendersForDirectFreeKick(CQvSoccerPlayer*, const CQvEVector3&, const SPlayerList&,
                                                    const CQvEVector3&)
{
    // Pending: the defending block behind the wall, with the direct free-kick placement.
}

void CQvSoccerTeam::PlaceAttackersForDirectFreeKick(CQvSoccerPlayer*, CQvSoccerPlayer*, const CQvEVector3&,
                                                    const CQvEVector3&)
{
    // Pending: the attackers around the wall and the second taker beside the ball, with the direct free-kick placement.
}

void CQvSoccerTeam::PlaceAttackersForIndirectFreeKick(SPlayerList& boxAttackers, const CQvEVector3&, CQvSoccerPlayer*)
{
    // Pending: the attackers in the box and their targets, with the indirect free-kick placement.
    boxAttackers.Clear();
}

void CQvSoccerTeam::PlaceDefendersForIndirectFreeKick(const CQvEVector3&, CQvSoccerPlayer*)
{
    // Pending: the defenders on the table's spots and the one-man wall, with the indirect free-kick placement.
}

void CQvSoccerTeam::PlaceAttackersForWideFreeKick(int32_t, const CQvEVector3&, CQvSoccerPlayer*, CQvSoccerPlayer*)
{
    // Pending: the runners, the reserved forward spot and the second taker's spot, with the wide free-kick attack.
}

SPlayerList CQvSoccerTeam::PlaceDefendersForWideFreeKick(int32_t, CQvSoccerPlayer*)
{
    // Pending: the defence of a wide free kick and its two-player wall, with the wide free-kick placement; no wall until then.
    return SPlayerList();
}

void CQvSoccerTeam::FormWall(int32_t, SPlayerList, CQvEVector3, float)
{
    // Pending: places, turns and animates the wall players ("BARRERA", "BARRERA_SALTO"), with the free-kick wall.
}

void KeepPlayersApart(CQvSoccerTeam*, const SPlayerList&, float)
{
    // Pending: moves destinations closer than the distance to the listed players' to free points, with the team's free-point search.
}

void CQvSoccerTeam::GetPlayersBeyondBall(SPlayerList& out, const CQvEVector3& ball) const
{
    out.Clear();
    const CQvEVector3 own = GetOwnGoalCentre();
    const float goalZ = m_pRivalGoal ? m_pRivalGoal->GetPosition().z : -own.z;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && p->GetMatchRole() != 1 && std::fabs(goalZ - p->m_tSetPiecePosition.z) < std::fabs(goalZ - ball.z))
            out.Add(p);
    }
}

CQvSoccerPlayer* SortPlayersByDestinationDistance(SPlayerList& players, const CQvEVector3& point)
{
    const int32_t count = players.Size();
    std::stable_sort(players.m_arrPlayers, players.m_arrPlayers + count,
                     [&point](const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) {
                         if (!a || !b)
                             return a && !b;
                         return (a->m_tSetPiecePosition - point).LengthSq() <
                                (b->m_tSetPiecePosition - point).LengthSq();
                     });
    return count > 0 ? players.m_arrPlayers[0] : nullptr;
}
