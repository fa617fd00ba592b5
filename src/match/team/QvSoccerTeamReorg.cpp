// The team's line queries that the positioning leaves ask every frame, and
// how it keeps its shape when a player leaves the pitch: somebody takes over
// the goalkeeper's, a defender's or a midfielder's demarcation.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "club/QvnJugador.h"
#include "game/QvnMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

namespace {
bool InListSoccerTeamReorg(const TQvEDArray<E_DEMARCACION>& list, int32_t demarcation)
{
    for (E_DEMARCACION d : list)
        if (d == demarcation)
            return true;
    return false;
}

// Sorts by each player's place in the priority (absent ones last); equal
// places keep their order.
void OrderByPriority(SPlayerList& players, const std::vector<int32_t>& priority)
{
    auto rank = [&priority](const CQvSoccerPlayer* p) {
        const auto at = std::find(priority.begin(), priority.end(), p->m_iDemarcacion);
        return static_cast<size_t>(at - priority.begin());
    };
    std::stable_sort(players.m_arrPlayers, players.m_arrPlayers + players.Size(),
                     [&rank](const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) { return rank(a) < rank(b); });
}

// The team's players of each demarcation in turn, in list order, leaving out
// the goalkeeper and the player who leaves.
SPlayerList Gather(const CQvSoccerTeam& team, std::initializer_list<int32_t> demarcations,
                   const CQvSoccerPlayer* leaving)
{
    SPlayerList out;
    for (int32_t d : demarcations)
        for (int32_t i = 0; i < team.m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = team.m_tPlayers.m_arrPlayers[i];
            if (p != team.m_pGoalkeeper && p != leaving && p->m_iDemarcacion == d)
                out.Add(p);
        }
    return out;
}

// The z of the last line (the one nearest the own goal) among the players the filter keeps; 0 for none.
template <class Keep> float LastLineDepth(const CQvSoccerTeam& team, Keep keep)
{
    std::vector<float> depths;
    for (int32_t i = 0; i < team.m_tPlayers.Size(); ++i)
        if (keep(team.m_tPlayers.m_arrPlayers[i]))
            depths.push_back(team.m_tPlayers.m_arrPlayers[i]->GetPosition().z);
    if (depths.empty())
        return 0.0f;
    return team.GetDefendedSide() == 0 ? *std::max_element(depths.begin(), depths.end())
                                       : *std::min_element(depths.begin(), depths.end());
}

// He takes over the leaving player's place in the formation, keeping his own
// to go back to.
void TakeOverPlace(CQvSoccerPlayer* taker, const CQvSoccerPlayer* leaving)
{
    taker->SaveDemarcacion();
    taker->m_tFormationSlot = leaving->m_tFormationSlot;
    taker->m_iDemarcacion = leaving->m_iDemarcacion;
}

std::vector<int32_t> MidfielderPriority(int32_t demarcation)
{
    switch (demarcation)
    {
    case QVN_DEMARCACION_PIVOTEIZQUIERDO:
    case QVN_DEMARCACION_INTERIORIZQUIERDO:
    case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO:
        return {QVN_DEMARCACION_EXTREMOIZQUIERDO, QVN_DEMARCACION_DELANTEROCENTRO, QVN_DEMARCACION_EXTREMODERECHO};
    case QVN_DEMARCACION_PIVOTEDERECHO:
    case QVN_DEMARCACION_INTERIORDERECHO:
    case QVN_DEMARCACION_MEDIAPUNTADERECHO:
        return {QVN_DEMARCACION_EXTREMODERECHO, QVN_DEMARCACION_DELANTEROCENTRO, QVN_DEMARCACION_EXTREMOIZQUIERDO};
    case QVN_DEMARCACION_MEDIOCENTRODEFENSIVO:
    case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR:
    case QVN_DEMARCACION_MEDIAPUNTACENTRO:
        return {QVN_DEMARCACION_DELANTEROCENTRO, QVN_DEMARCACION_EXTREMODERECHO, QVN_DEMARCACION_EXTREMOIZQUIERDO};
    default: return {};
    }
}

std::vector<int32_t> DefenderPriority(int32_t demarcation)
{
    switch (demarcation)
    {
    case QVN_DEMARCACION_CENTRALIZQUIERDO:
    case QVN_DEMARCACION_LATERALIZQUIERDO:
        return {QVN_DEMARCACION_INTERIORIZQUIERDO,      QVN_DEMARCACION_PIVOTEIZQUIERDO,
                QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO,    QVN_DEMARCACION_MEDIOCENTRODEFENSIVO,
                QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, QVN_DEMARCACION_MEDIAPUNTACENTRO,
                QVN_DEMARCACION_INTERIORDERECHO,        QVN_DEMARCACION_PIVOTEDERECHO,
                QVN_DEMARCACION_MEDIAPUNTADERECHO};
    case QVN_DEMARCACION_CENTRALDERECHO:
    case QVN_DEMARCACION_LATERALDERECHO:
        return {QVN_DEMARCACION_INTERIORDERECHO,        QVN_DEMARCACION_PIVOTEDERECHO,
                QVN_DEMARCACION_MEDIAPUNTADERECHO,      QVN_DEMARCACION_MEDIOCENTRODEFENSIVO,
                QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, QVN_DEMARCACION_MEDIAPUNTACENTRO,
                QVN_DEMARCACION_INTERIORIZQUIERDO,      QVN_DEMARCACION_PIVOTEIZQUIERDO,
                QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO};
    case QVN_DEMARCACION_LIBERO:
        return {QVN_DEMARCACION_MEDIOCENTRODEFENSIVO, QVN_DEMARCACION_MEDIOCENTROORGANIZADOR,
                QVN_DEMARCACION_MEDIAPUNTACENTRO,     QVN_DEMARCACION_INTERIORIZQUIERDO,
                QVN_DEMARCACION_INTERIORDERECHO,      QVN_DEMARCACION_PIVOTEIZQUIERDO,
                QVN_DEMARCACION_PIVOTEDERECHO,        QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO};
    default: return {};
    }
}
} // namespace

float CQvSoccerTeam::GetLastLineDepth(int32_t agentId) const
{
    const int32_t keeper = m_pGoalkeeper ? m_pGoalkeeper->m_iAgentId : -1;
    return LastLineDepth(*this, [keeper, agentId](const CQvSoccerPlayer* p) {
        return p->m_iAgentId != keeper && p->m_iAgentId != agentId;
    });
}

float CQvSoccerTeam::GetLastLineDepthExcluding(const CQvSoccerPlayer* player) const
{
    const int32_t demarcation = player ? player->m_iDemarcacion : QVN_DEMARCACION_INDEFINIDA;
    return LastLineDepth(*this, [this, player, demarcation](const CQvSoccerPlayer* p) {
        return p != m_pGoalkeeper && p != player && p->m_iDemarcacion != demarcation;
    });
}

CQvSoccerPlayer* CQvSoccerTeam::GetNearestPlayerAhead(const CQvSoccerPlayer* player) const
{
    if (!player)
        return nullptr;
    const int32_t d = player->m_iDemarcacion;
    const bool defender = InListSoccerTeamReorg(m_arrDefensas, d);
    if (!defender && !InListSoccerTeamReorg(m_arrMedios, d))
        return nullptr;
    CQvSoccerPlayer* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* q = m_tPlayers.m_arrPlayers[i];
        const bool ahead = InListSoccerTeamReorg(m_arrDelanteros, q->m_iDemarcacion) ||
                           (defender && InListSoccerTeamReorg(m_arrMedios, q->m_iDemarcacion));
        if (!ahead)
            continue;
        const float dx = static_cast<float>(player->m_uGridColumn) - static_cast<float>(q->m_uGridColumn);
        const float dy = static_cast<float>(player->m_uGridRow) - static_cast<float>(q->m_uGridRow);
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance)
        {
            best = q;
            bestDistance = distance;
        }
    }
    return best;
}

CQvEVector3 CQvSoccerTeam::PickPointByGoalLineDistance(TQvEDArray<CQvEVector3> points, bool farthest) const
{
    // Any player of the team measures the same along the pitch; the goalkeeper is asked first.
    const CQvSoccerPlayer* measurer =
        m_pGoalkeeper ? m_pGoalkeeper : (m_tPlayers.Size() ? m_tPlayers.m_arrPlayers[0] : nullptr);
    if (points.count == 0 || !measurer)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    std::vector<float> distances;
    for (const CQvEVector3& p : points)
        distances.push_back(measurer->GetDistanceToRivalGoalLine(p));
    const float wanted = farthest ? *std::max_element(distances.begin(), distances.end())
                                  : *std::min_element(distances.begin(), distances.end());
    for (uint32_t i = 0; i < points.count; ++i)
        if (distances[i] == wanted)
            return points[i];
    return points[0];
}

void CQvSoccerTeam::ReplaceGoalkeeper(CQvSoccerPlayer* leaving)
{
    if (!leaving)
        return;
    SPlayerList outfield;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p != leaving && p->m_iDemarcacion != QVN_DEMARCACION_PORTERO)
            outfield.Add(p);
    }
    if (outfield.Size() == 0)
        return;
    if (g_pCamp)
        g_pCamp->OrderByDemarcation(outfield, g_pCamp->m_arrKickOffOrder);
    CQvSoccerPlayer* keeper = outfield.m_arrPlayers[0];
    TakeOverPlace(keeper, leaving);
    m_pGoalkeeper = keeper;
    keeper->RebuildBehaviour();
    keeper->RebuildModelForGoal();
}

void CQvSoccerTeam::ReplaceMidfielder(CQvSoccerPlayer* leaving)
{
    if (!leaving)
        return;
    SPlayerList forwards = Gather(
        *this, {QVN_DEMARCACION_EXTREMOIZQUIERDO, QVN_DEMARCACION_EXTREMODERECHO, QVN_DEMARCACION_DELANTEROCENTRO},
        leaving);
    if (forwards.Size() == 0)
        return;
    OrderByPriority(forwards, MidfielderPriority(leaving->m_iDemarcacion));
    CQvSoccerPlayer* forward = forwards.m_arrPlayers[0];
    TakeOverPlace(forward, leaving);
    forward->ComputeZones();
    forward->RebuildBehaviour();
}

void CQvSoccerTeam::ReplaceDefender(CQvSoccerPlayer* leaving)
{
    if (!leaving)
        return;
    SPlayerList midfielders =
        Gather(*this,
               {QVN_DEMARCACION_INTERIORIZQUIERDO, QVN_DEMARCACION_INTERIORDERECHO, QVN_DEMARCACION_PIVOTEIZQUIERDO,
                QVN_DEMARCACION_PIVOTEDERECHO, QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO, QVN_DEMARCACION_MEDIAPUNTADERECHO,
                QVN_DEMARCACION_MEDIAPUNTACENTRO, QVN_DEMARCACION_MEDIOCENTRODEFENSIVO,
                QVN_DEMARCACION_MEDIOCENTROORGANIZADOR},
               leaving);
    if (midfielders.Size() == 0)
        return;
    OrderByPriority(midfielders, DefenderPriority(leaving->m_iDemarcacion));
    CQvSoccerPlayer* midfielder = midfielders.m_arrPlayers[0];
    // A forward fills his place while he still holds it.
    ReplaceMidfielder(midfielder);
    TakeOverPlace(midfielder, leaving);
    midfielder->ComputeZones();
    midfielder->RebuildBehaviour();
}

void CQvSoccerTeam::ReplaceInjuredGoalkeeper()
{
    const CQvnPartido* match = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    // Only a side without substitutions left puts an outfield player in goal.
    if (!match || !m_pEquipo || match->GetCambiosRestantes(m_iSide == 0) != 0)
        return;
    const CQvnJugador* injured = nullptr;
    for (bool local : {false, true})
        for (const SEventoPartido& e : match->GetLesionados(local))
            if (e.jugador && e.jugador->GetEquipo() == m_pEquipo &&
                e.jugador->GetDemarcacion(0) == QVN_DEMARCACION_PORTERO)
                injured = e.jugador;
    if (!injured)
        return;
    const SPlayerList off = m_tOffPitchPlayers;
    for (int32_t i = 0; i < off.Size(); ++i)
    {
        CQvSoccerPlayer* p = off.m_arrPlayers[i];
        if (p->m_pJugador && p->m_pJugador->m_uId == injured->m_uId)
            ReplaceGoalkeeper(p);
    }
}

void CQvSoccerTeam::StopPlayers()
{
    RestoreSetAside();
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        m_tPlayers.m_arrPlayers[i]->Stop();
}

void CQvSoccerTeam::Stop() { StopPlayers(); }
