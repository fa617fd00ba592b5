// How a team places its players: set-piece spots with their markers, the
// demarcation point for a ball position, the wall, the scheme cells, the
// predicted positions, the players who may no longer play and the influence
// of its veterans.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "game/QvnMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartido.h"

namespace {
void GivePoint(CQvSoccerPlayer* player, const CQvEVector3& point)
{
    player->m_tSetPiecePosition = point;
    player->m_tDemarcacionPoint = point;
}

int32_t DefendedSideOf(const CQvSoccerPlayer* player)
{
    return player && player->m_pTeam ? player->m_pTeam->GetDefendedSide() : 0;
}

// The spot's point moved along the pitch towards the marker's own goal.
CQvEVector3 MarkerPoint(const CQvDeadBallPosition& spot, const CQvSoccerPlayer* marker, float distance)
{
    CQvEVector3 p = spot.m_vPosition;
    p.z += DefendedSideOf(marker) == 0 ? distance : -distance;
    return p;
}

// A vector of length at most 1e-7 is scaled by 1e7 instead of divided by its length.
CQvEVector3 NormalizedOrScaled(const CQvEVector3& v)
{
    const float length = std::sqrt(v.LengthSq());
    return length <= 1e-7f ? v * 1e7f : v / length;
}
} // namespace

void CQvSoccerTeam::AssignDeadBallPosition(CQvDeadBallPosition* spot, CQvSoccerPlayer* player,
                                           CQvSoccerPlayer* reference, const CQvEVector3& ballPoint)
{
    if (!spot || !player)
        return;
    CQvSoccerTeam* rival = GetRivalTeam();
    const int32_t rivals = rival ? rival->m_tPlayers.Size() : 0;
    auto rivalAt = [rival](int32_t i) { return rival->m_tPlayers.m_arrPlayers[i]; };
    // A taken spot whose occupant was released counts as free.
    CQvSoccerPlayer* occupant = spot->m_bTaken ? spot->m_pPlayer : nullptr;
    if (!occupant)
    {
        GivePoint(player, spot->m_vPosition);
        spot->m_pPlayer = player;
        spot->m_bTaken = true;
        if (player->m_bSetPieceMarked)
        {
            for (int32_t i = 0; i < rivals; ++i)
                if (rivalAt(i)->m_pSetPieceMarkTarget == player)
                    GivePoint(rivalAt(i), MarkerPoint(*spot, rivalAt(i), m_fSetPieceMarkDistance));
            return;
        }
        player->m_bSetPiecePlaced = true;
        if (!rival || rival->m_tTacticMod.marcajes == E_MOD_MARCAJES_ZONAL)
            return;
        auto assign = [&](auto&& eligible) {
            for (int32_t i = 0; i < rivals; ++i)
            {
                CQvSoccerPlayer* r = rivalAt(i);
                if (r->m_iDemarcacion == QVN_DEMARCACION_PORTERO || !eligible(r))
                    continue;
                r->m_pSetPieceMarkTarget = player;
                GivePoint(r, MarkerPoint(*spot, r, m_fSetPieceMarkDistance));
                r->m_bSetPiecePlaced = true;
                player->m_bSetPieceMarked = true;
                return true;
            }
            return false;
        };
        if (!assign([](const CQvSoccerPlayer* r) { return !r->m_bSetPiecePlaced; }))
            assign([](const CQvSoccerPlayer* r) { return r->m_pSetPieceMarkTarget == nullptr; });
        return;
    }
    if (occupant == player)
        return;
    const bool pMarked = player->m_bSetPieceMarked, oMarked = occupant->m_bSetPieceMarked;
    if (!pMarked && oMarked)
    {
        // The first rival who marked the occupant moves to the newcomer; later ones keep the old occupant.
        for (int32_t i = 0; i < rivals; ++i)
        {
            CQvSoccerPlayer* r = rivalAt(i);
            CQvSoccerPlayer* current = spot->m_pPlayer;
            if (r->m_pSetPieceMarkTarget != current || current == player)
                continue;
            r->m_pSetPieceMarkTarget = player;
            player->m_bSetPieceMarked = true;
            current->m_bSetPieceMarked = false;
            GivePoint(player, spot->m_vPosition);
            player->m_bSetPiecePlaced = true;
            current->m_bSetPiecePlaced = false;
            PlaceAtDemarcacionPoint(current, reference, ballPoint);
            spot->m_pPlayer = player;
        }
        return;
    }
    if (!pMarked && !oMarked && !player->m_bSetPiecePlaced)
    {
        GivePoint(player, spot->m_vPosition);
        player->m_bSetPiecePlaced = true;
        occupant->m_bSetPiecePlaced = false;
        PlaceAtDemarcacionPoint(occupant, reference, ballPoint);
        spot->m_pPlayer = player;
        return;
    }
    if (!pMarked && !oMarked)
    {
        GivePoint(occupant, player->m_tSetPiecePosition);
        GivePoint(player, spot->m_vPosition);
        spot->m_pPlayer = player;
        return;
    }
    if (pMarked && oMarked)
    {
        GivePoint(occupant, player->m_tSetPiecePosition);
        GivePoint(player, spot->m_vPosition);
        for (int32_t i = 0; i < rivals; ++i)
        {
            CQvSoccerPlayer* r = rivalAt(i);
            if (r->m_pSetPieceMarkTarget == occupant)
                r->m_pSetPieceMarkTarget = player;
            else if (r->m_pSetPieceMarkTarget == player)
                r->m_pSetPieceMarkTarget = occupant;
        }
        spot->m_pPlayer = player;
    }
    // A marked newcomer never displaces an unmarked occupant.
}

void CQvSoccerTeam::ClearSetPiecePlacement()
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        p->m_bSetPiecePlaced = p->m_bSetPieceMarked = false;
        p->m_pSetPieceMarkTarget = nullptr;
        p->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    }
}

void CQvSoccerTeam::PlaceAtDemarcacionPoint(CQvSoccerPlayer* player, CQvSoccerPlayer* reference,
                                            const CQvEVector3& ballPoint)
{
    if (!player || player->m_bSetPiecePlaced)
        return;
    CQvEVector3 point;
    player->GetDemarcacionPoint(point, ballPoint, reference && reference->m_pTeam == player->m_pTeam, false, true);
    player->m_tSetPiecePosition = player->m_tDemarcacionPoint;
}

void CQvSoccerTeam::PlaceForRestartNearArea(CQvSoccerPlayer* player, CQvSoccerPlayer* reference)
{
    if (!player || !reference || !g_pCamp)
        return;
    CQvSoccerTeam* attacking = reference->m_pTeam;
    if (attacking && attacking->m_pRivalGoal)
    {
        const CQvEVector3 goal = attacking->m_pRivalGoal->GetPosition();
        CQvEVector3 point;
        player->GetDemarcacionPoint(point, CQvEVector3(goal.x, 0.0f, goal.z), player->m_pTeam == attacking, false,
                                    true);
    }
    CQvEVector3 target = player->m_tDemarcacionPoint;
    const CQvSoccerTeam* defending = attacking ? attacking->GetRivalTeam() : nullptr;
    if (player->m_pTeam == attacking && defending && defending->m_pCampSide && defending->m_pOwnGoal)
    {
        const CQvEVector3 corner = defending->m_pCampSide->GetPenaltyAreaCornerA();
        const CQvEVector3 goal = defending->m_pOwnGoal->GetPosition();
        if ((goal - corner).LengthSq() > (goal - target).LengthSq())
        {
            const float r = RandomRange(5.0f, 7.5f);
            target.z = attacking->GetDefendedSide() == 0 ? corner.z + r : corner.z - r;
        }
    }
    GivePoint(player, g_pCamp->ClampToPitch(target, 1.0f));
}

void CQvSoccerTeam::PlaceOnAreaFront(CQvSoccerPlayer* player, float distance)
{
    const CQvSoccerTeam* rival = GetRivalTeam();
    if (!player || !rival || !rival->m_pCampSide || !rival->m_pCampSide->IsInAreaBig(player->m_tPosition))
        return;
    const float front = rival->m_pCampSide->GetPenaltyAreaCornerA().z;
    GivePoint(player, CQvEVector3(player->m_tPosition.x, player->m_tPosition.y,
                                  DefendedSideOf(player) == 0 ? front + distance : front - distance));
}

CQvEVector3& CQvSoccerTeam::ComputeWallPoint(CQvEVector3& out, const CQvEVector3& ball, const CQvEVector3& target,
                                             float distance, CQvEVector3& direction) const
{
    out = ball + NormalizedOrScaled(target - ball) * distance;
    const CQvEVector3 normal(ball.z - target.z, 0.0f, target.x - ball.x);
    const CQvEVector3 first = out + normal * 5.0f, second = out - normal * 5.0f;
    const CQvEVector3 corner = GetFarthestOwnCorner(ball);
    const CQvEVector3 chosen = (second - corner).LengthSq() > (first - corner).LengthSq() ? first : second;
    direction = NormalizedOrScaled(chosen - out);
    return out;
}

SSchemeCellMatch& CQvSoccerTeam::FindNearestSchemeCell(SSchemeCellMatch& out, int32_t esquema, int32_t demarcacion,
                                                       int32_t x, int32_t y, int32_t extra) const
{
    out = SSchemeCellMatch();
    out.m_iEsquema = esquema;
    out.m_iDemarcacion = demarcacion;
    out.m_tBestCell = TPlayerPos{-1, -1};
    out.m_tWantedCell = TPlayerPos{x, y};
    float best = FLT_MAX;
    for (int32_t i = 0; i < 11; ++i)
    {
        if (CQvnTactica::GetDemarcacionFromEsquema(esquema, i) != demarcacion)
            continue;
        int32_t cx = 0, cy = 0;
        CQvnTactica::GetCasillaFromEsquema(esquema, i, cx, cy);
        const float dx = static_cast<float>(cx) - static_cast<float>(x);
        const float dy = static_cast<float>(cy) - static_cast<float>(y);
        const float d = dx * dx + dy * dy;
        if (d < best)
        {
            best = d;
            out.m_iLineupIndex = i;
            out.m_iExtra = extra;
            out.m_tBestCell = TPlayerPos{cx, cy};
            out.m_bExact = d == 0.0f;
        }
    }
    return out;
}

void CQvSoccerTeam::ApplyStatsSnapshot(CQvSoccerPlayer* player, SPlayerStatsSnapshot snapshot)
{
    if (player)
        std::copy(std::begin(snapshot.m_aiStats), std::end(snapshot.m_aiStats), player->m_aiStats);
}

void CQvSoccerTeam::ResetKickOffState()
{
    // The pitch keeps no restart times or values of its own to reset.
    m_pPassReceiver = nullptr;
    m_fPassArrivalTime = kLowest;
    m_vPassTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_pOffsidePlayer = nullptr;
}

void CQvSoccerTeam::UpdatePredictedPositions(SPlayerList players, float horizon, bool includeRunners)
{
    const float step = g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f;
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        if (p->m_bInRun && !includeRunners)
            continue;
        const float speed = step > 0.0f ? std::sqrt((p->m_tPosition - p->m_tPrevPosition).LengthSq()) / step : 0.0f;
        const CQvEVector3 predicted = p->m_tPosition + p->GetVelocity() * (horizon * speed);
        p->SetPredictedPosition(g_pCamp ? g_pCamp->ClampToPitch(predicted, 0.5f) : predicted);
    }
}

void CQvSoccerTeam::WithdrawUnavailablePlayers()
{
    const CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    SPlayerList unavailable;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        const bool sentOff = p->m_pJugador && p->CountMatchEvents(3) != 0;
        // A place without a club player cannot be played either.
        const bool barred = !p->m_pJugador || (fixture && !p->m_pJugador->CanPlayPartido(fixture));
        if (sentOff || barred)
            unavailable.Add(p);
    }
    for (int32_t i = 0; i < unavailable.Size(); ++i)
    {
        unavailable.m_arrPlayers[i]->m_bWithdrawn = true;
        unavailable.m_arrPlayers[i]->LeavePitch();
    }
}

void CQvSoccerTeam::ApplyVeteranInfluence()
{
    int32_t veterans = 0;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvnJugador* j = m_tPlayers.m_arrPlayers[i]->m_pJugador;
        veterans += j && j->GetRank(false) == 10 ? 1 : 0;
    }
    const float others = veterans == 0 ? 0.0f : (veterans <= 2 ? 0.2f : (veterans <= 5 ? 0.25f : 0.33f));
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        p->m_fVeteranFactor = p->m_pJugador && p->m_pJugador->GetRank(false) == 10 ? 0.5f : others;
        // The referee's rules read the same factor.
        p->m_fDisciplineFactor = p->m_fVeteranFactor;
    }
}

void CQvSoccerTeam::SetLowPriorityHold(bool hold, float until)
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        m_tPlayers.m_arrPlayers[i]->m_bLowPriorityHold = hold ? 1 : 0;
        m_tPlayers.m_arrPlayers[i]->m_fLowPriorityHoldUntil = until;
    }
}
