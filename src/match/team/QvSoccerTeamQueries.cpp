// What the leaves, the player, the set pieces and the match states ask of a
// team about its players and the pitch, and the small list and record
// helpers of the substitutions and the pass plans. Every query is a read;
// a list it fills starts empty and keeps the order of the list it walks.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPressCard.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvSidePlayCard.h"

namespace {
bool InListSoccerTeamQueries(const TQvEDArray<E_DEMARCACION>& list, int32_t demarcacion)
{
    for (E_DEMARCACION d : list)
        if (d == demarcacion)
            return true;
    return false;
}

bool InPlayers(const SPlayerList& list, const CQvSoccerPlayer* player)
{
    for (int32_t i = 0; i < list.Size(); ++i)
        if (list.m_arrPlayers[i] == player)
            return true;
    return false;
}

bool WithinBounds(const SZona& zone, const CQvEVector3& p) { return zone.Contains(p); }

float DistanceSqSoccerTeamQueries(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).LengthSq(); }

// The goal the team attacks: its rival's own goal, else the one it was given.
const CQvGoal* AttackedGoal(const CQvSoccerTeam* team)
{
    if (!team)
        return nullptr;
    if (const CQvSoccerTeam* rival = team->GetRivalTeam(); rival && rival->m_pOwnGoal)
        return rival->m_pOwnGoal;
    return team->m_pRivalGoal;
}
} // namespace

int CompareFloatAscending(const void* a, const void* b)
{
    const float x = *static_cast<const float*>(a), y = *static_cast<const float*>(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

int ComparePlayersByBallTime(const void* a, const void* b)
{
    return ComparePlayersByBallTime(*static_cast<CQvSoccerPlayer* const*>(a), *static_cast<CQvSoccerPlayer* const*>(b));
}

void SortPlayersBySortKey(SPlayerList& players)
{
    std::stable_sort(players.m_arrPlayers, players.m_arrPlayers + players.Size(),
                     [](const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) {
                         if (a->m_fSortKey != b->m_fSortKey)
                             return a->m_fSortKey < b->m_fSortKey;
                         return a->m_iAgentId < b->m_iAgentId;
                     });
}

void CollectRatedByKey(const TRatedReceivers& map, int32_t key, SPlayerList& out)
{
    const auto [first, last] = map.equal_range(key);
    for (auto it = first; it != last; ++it)
        out.Add(it->second.first);
}

void CollectRatedByKeys(const TRatedReceivers& map, const std::vector<int32_t>& keys, SPlayerList& out)
{
    for (int32_t key : keys)
        CollectRatedByKey(map, key, out);
}

TQvEDArray<CQvSimMatchEvent> FilterSimEventsByKind(TQvEDArray<CQvSimMatchEvent> events, int32_t kind)
{
    TQvEDArray<CQvSimMatchEvent> out;
    for (const CQvSimMatchEvent& e : events)
        if (e.m_iKind == kind)
            out.Append(e);
    return out;
}

namespace {
float Cross(const CQvEVector2& a, const CQvEVector2& b) { return a.x * b.y - a.y * b.x; }

// Whether two segments meet, touching ends included.
bool SegmentsIntersect(const CQvEVector2& a0, const CQvEVector2& a1, const CQvEVector2& b0, const CQvEVector2& b1)
{
    const CQvEVector2 r = a1 - a0, s = b1 - b0;
    const float denom = Cross(r, s);
    const CQvEVector2 qp = b0 - a0;
    if (denom == 0.0f)
    {
        if (Cross(qp, r) != 0.0f)
            return false;
        // Collinear: whether the projections overlap.
        const float rr = r.x * r.x + r.y * r.y;
        if (rr == 0.0f)
            return qp.x == 0.0f && qp.y == 0.0f;
        const float t0 = (qp.x * r.x + qp.y * r.y) / rr;
        const float t1 = t0 + (s.x * r.x + s.y * r.y) / rr;
        return std::max(t0, t1) >= 0.0f && std::min(t0, t1) <= 1.0f;
    }
    const float t = Cross(qp, s) / denom, u = Cross(qp, r) / denom;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}
} // namespace

bool CrossesZoneEdges(const SZona& zone, const CQvEVector2& start, const CQvEVector2& end)
{
    for (int32_t i = 0; i < 4; ++i)
    {
        const CQvEVector3& c0 = zone.m_avCorners[i];
        const CQvEVector3& c1 = zone.m_avCorners[(i + 1) % 4];
        if (SegmentsIntersect(CQvEVector2(c0.z, c0.x), CQvEVector2(c1.z, c1.x), start, end))
            return true;
    }
    return false;
}

// --- Lookups and membership

CQvSoccerTeam* CQvSoccerTeam::GetRivalTeam() const
{
    if (!g_pCamp)
        return nullptr;
    for (CQvSoccerTeam* team : g_pCamp->m_pTeams)
        if (team && team != this)
            return team;
    return nullptr;
}

CQvSoccerPlayer* CQvSoccerTeam::FindPlayerByJugador(const CQvnJugador* jugador) const
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (m_tPlayers.m_arrPlayers[i]->m_pJugador == jugador)
            return m_tPlayers.m_arrPlayers[i];
    return nullptr;
}

CQvSoccerPlayer* CQvSoccerTeam::FindPlayerBySetPieceAction(const SQueuedMessage* action) const
{
    Lock lock(*this);
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        int32_t kind = 0;
        bool shot = false;
        if (p->GetSetPieceAction(kind, shot) == action)
            return p;
    }
    return nullptr;
}

bool CQvSoccerTeam::HasSetPieceAction(const SQueuedMessage* action) const
{
    return FindPlayerBySetPieceAction(action) != nullptr;
}

bool CQvSoccerTeam::IsMedio(const CQvSoccerPlayer* player) const
{
    return player && InListSoccerTeamQueries(m_arrMedios, player->m_iDemarcacion);
}

bool CQvSoccerTeam::IsDelantero(const CQvSoccerPlayer* player) const
{
    return player && InListSoccerTeamQueries(m_arrDelanteros, player->m_iDemarcacion);
}

SPlayerList& CQvSoccerTeam::FilterByDemarcacion(SPlayerList& out, const SPlayerList& players, int32_t demarcacion) const
{
    SPlayerList result;
    for (int32_t i = 0; i < players.Size(); ++i)
        if (players.m_arrPlayers[i]->m_iDemarcacion == demarcacion)
            result.Add(players.m_arrPlayers[i]);
    out = result;
    return out;
}

int32_t CQvSoccerTeam::CountDemarcacion(const SPlayerList& players, int32_t demarcacion) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < players.Size(); ++i)
        n += players.m_arrPlayers[i]->m_iDemarcacion == demarcacion ? 1 : 0;
    return n;
}

bool CQvSoccerTeam::ListHasDemarcacion(const SPlayerList& players, int32_t demarcacion) const
{
    return CountDemarcacion(players, demarcacion) != 0;
}

bool CQvSoccerTeam::DemarcacionesDiffer(SPlayerList a, SPlayerList b) const
{
    const int32_t n = std::min(a.Size(), b.Size());
    for (int32_t i = 0; i < n; ++i)
        if (a.m_arrPlayers[i]->m_iDemarcacion != b.m_arrPlayers[i]->m_iDemarcacion)
            return true;
    return false;
}

bool CQvSoccerTeam::AllSetPiecePlaced(SPlayerList players) const
{
    for (int32_t i = 0; i < players.Size(); ++i)
        if (!players.m_arrPlayers[i]->m_bSetPiecePlaced)
            return false;
    return true;
}

bool CQvSoccerTeam::NoOtherPlayerInRun(const CQvSoccerPlayer* player) const
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (m_tPlayers.m_arrPlayers[i] != player && m_tPlayers.m_arrPlayers[i]->m_bInRun)
            return false;
    return true;
}

bool CQvSoccerTeam::IsSidePlayCardPlayerPending(const CQvSoccerPlayer* player) const
{
    const CQvSidePlayCard* card = GetActiveSidePlayCard();
    if (!card || !player)
        return false;
    return (player == card->GetLeftWingPlayer() && !card->IsLeftAdvanced()) ||
           (player == card->GetTargetPlayer() && !card->IsRightAdvanced());
}

CQvSidePlayCard* CQvSoccerTeam::GetActiveSidePlayCard() const
{
    if (!IsSimulatorCardActive(&m_mapCardsByKind, CARD_SIDE_PLAY))
        return nullptr;
    return dynamic_cast<CQvSidePlayCard*>(GetActiveSimulatorCard(&m_mapCardsByKind, CARD_SIDE_PLAY));
}

CQvPressCard* CQvSoccerTeam::GetActivePressCard() const
{
    if (!IsSimulatorCardActive(&m_mapCardsByKind, CARD_PRESS))
        return nullptr;
    return dynamic_cast<CQvPressCard*>(GetActiveSimulatorCard(&m_mapCardsByKind, CARD_PRESS));
}

// --- Area and zone tests

bool CQvSoccerTeam::IsInOwnHalf(const CQvEVector3& point) const
{
    return GetDefendedSide() == 0 ? point.z >= 0.0f : point.z <= 0.0f;
}

const SZona* CQvSoccerTeam::GetAreaZone(int32_t type) const
{
    if (!g_pCamp || type < 1 || type > 3)
        return nullptr;
    // Zones 2, 3, 4 are side 0's own, middle and rival thirds; 5, 6, 7 side 1's.
    return &g_pCamp->m_aZones[(GetDefendedSide() == 0 ? 1 : 4) + type];
}

int32_t CQvSoccerTeam::GetAreaOfPoint(const CQvEVector3& point) const
{
    const SZona* own = GetAreaZone(1);
    const SZona* middle = GetAreaZone(2);
    if (own && WithinBounds(*own, point))
        return 1;
    if (middle && middle->Contains(point))
        return 2;
    return 3;
}

bool CQvSoccerTeam::AnyRivalInArea(int32_t area) const
{
    const CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival)
        return false;
    for (int32_t i = 0; i < rival->m_tPlayers.Size(); ++i)
        if (GetAreaOfPoint(rival->m_tPlayers.m_arrPlayers[i]->m_tPosition) == area)
            return true;
    return false;
}

SPlayerList& CQvSoccerTeam::FilterInAreaZone(SPlayerList& out, const SPlayerList& players, int32_t type) const
{
    if (players.Size() == 0)
    {
        out = players;
        return out;
    }
    return FilterInZone(out, GetAreaZone(type), players);
}

SPlayerList& CQvSoccerTeam::FilterInZone(SPlayerList& out, const SZona* zone, const SPlayerList& players) const
{
    SPlayerList result;
    for (int32_t i = 0; zone && i < players.Size(); ++i)
        if (WithinBounds(*zone, players.m_arrPlayers[i]->m_tPosition))
            result.Add(players.m_arrPlayers[i]);
    out = result;
    return out;
}

void CQvSoccerTeam::SplitByZone(const SPlayerList& players, const SZona* zone, SPlayerList& inside,
                                SPlayerList& outside, bool usePredicted) const
{
    const SPlayerList source = players;
    inside.Clear();
    outside.Clear();
    if (!zone)
        return;
    for (int32_t i = 0; i < source.Size(); ++i)
    {
        CQvSoccerPlayer* p = source.m_arrPlayers[i];
        (WithinBounds(*zone, usePredicted ? p->GetPredictedPosition() : p->m_tPosition) ? inside : outside).Add(p);
    }
}

SPlayerList& CQvSoccerTeam::FilterInRivalHalf(SPlayerList& out, const SPlayerList& players) const
{
    const CQvSoccerTeam* rival = GetRivalTeam();
    SPlayerList result;
    for (int32_t i = 0; rival && i < players.Size(); ++i)
        if (rival->IsInOwnHalf(players.m_arrPlayers[i]->m_tPosition))
            result.Add(players.m_arrPlayers[i]);
    out = result;
    return out;
}

// --- Distance queries

CQvSoccerPlayer* CQvSoccerTeam::GetNearestInList(const SPlayerList& players, const CQvEVector3& point,
                                                 bool usePredicted) const
{
    // The first of the list ordered by distance; equal distances keep the list order.
    CQvSoccerPlayer* best = nullptr;
    float bestSq = FLT_MAX;
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        const float d = DistanceSqSoccerTeamQueries(usePredicted ? p->GetPredictedPosition() : p->m_tPosition, point);
        if (!best || d < bestSq)
        {
            best = p;
            bestSq = d;
        }
    }
    return best;
}

CQvEVector3 CQvSoccerTeam::GetNearestRivalGoalPoint(const CQvEVector3& point) const
{
    const CQvGoal* goal = AttackedGoal(this);
    if (!goal)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    CQvEVector3 candidates[3];
    int32_t n = 0;
    if (goal->m_pLeftPost)
        candidates[n++] = goal->m_pLeftPost->m_tSegment.a;
    if (goal->m_pRightPost)
        candidates[n++] = goal->m_pRightPost->m_tSegment.a;
    candidates[n++] = goal->GetPosition();
    CQvEVector3 best = candidates[n - 1];
    float bestSq = FLT_MAX;
    for (int32_t i = 0; i < n; ++i)
        if (const float d = DistanceSqSoccerTeamQueries(candidates[i], point); d < bestSq)
        {
            best = candidates[i];
            bestSq = d;
        }
    return best;
}

void CQvSoccerTeam::GetOwnCorners(CQvEVector3& first, CQvEVector3& second) const
{
    first = second = CQvEVector3(0.0f, 0.0f, 0.0f);
    if (!g_pCamp)
        return;
    const SZona& pitch = g_pCamp->m_aZones[CQvCamp::kWholePitchZone];
    const float u = GetDefendedSide() == 0 ? 1.0f : 0.0f;
    g_pCamp->GetRelativePoint(pitch, u, 0.0f, first);
    g_pCamp->GetRelativePoint(pitch, u, 1.0f, second);
}

CQvEVector3 CQvSoccerTeam::GetNearestOwnCorner(const CQvEVector3& point) const
{
    CQvEVector3 a, b;
    GetOwnCorners(a, b);
    return DistanceSqSoccerTeamQueries(a, point) < DistanceSqSoccerTeamQueries(b, point) ? a : b;
}

CQvEVector3 CQvSoccerTeam::GetFarthestOwnCorner(const CQvEVector3& point) const
{
    CQvEVector3 a, b;
    GetOwnCorners(a, b);
    return DistanceSqSoccerTeamQueries(b, point) > DistanceSqSoccerTeamQueries(a, point) ? b : a;
}

SPlayerList& CQvSoccerTeam::GetPlayersNearerRivalGoal(SPlayerList& out, const CQvEVector3& point) const
{
    SPlayerList result;
    const CQvGoal* goal = AttackedGoal(this);
    const float centreZ = goal ? goal->GetPosition().z : 0.0f;
    for (int32_t i = 0; goal && i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p->m_iDemarcacion != QVN_DEMARCACION_PORTERO &&
            std::fabs(point.z - centreZ) > std::fabs(p->m_tSetPiecePosition.z - centreZ))
            result.Add(p);
    }
    out = result;
    return out;
}

CQvSoccerPlayer* CQvSoccerTeam::GetNearestBySetPiecePosition(SPlayerList players, const CQvEVector3& point) const
{
    if (players.Size() == 0)
        return nullptr;
    for (int32_t i = 0; i < players.Size(); ++i)
        players.m_arrPlayers[i]->m_fSortKey =
            DistanceSqSoccerTeamQueries(point, players.m_arrPlayers[i]->m_tSetPiecePosition);
    SortPlayersBySortKey(players);
    return players.m_arrPlayers[0];
}

void CQvSoccerTeam::SplitByGoalDistance(const SPlayerList& players, const CQvEVector3& point, SPlayerList& nearer,
                                        SPlayerList& farther, bool usePredicted) const
{
    const SPlayerList source = players;
    nearer.Clear();
    farther.Clear();
    if (source.Size() == 0)
        return;
    const CQvSoccerPlayer* first = source.m_arrPlayers[0];
    const CQvGoal* goal = AttackedGoal(first->m_pTeam ? first->m_pTeam : this);
    if (!goal)
        return;
    const float reference = DistanceSqSoccerTeamQueries(point, goal->GetNearestGoalPoint(point));
    for (int32_t i = 0; i < source.Size(); ++i)
    {
        CQvSoccerPlayer* p = source.m_arrPlayers[i];
        const CQvEVector3 at = usePredicted ? p->GetPredictedPosition() : p->m_tPosition;
        const float d = DistanceSqSoccerTeamQueries(at, goal->GetNearestGoalPoint(at));
        if (d < reference)
            nearer.Add(p);
        else
        {
            p->m_fSortKey = d;
            farther.Add(p);
        }
    }
}

bool CQvSoccerTeam::IsWithinDistance(const CQvEVector3& a, float distance, const CQvEVector3& b)
{
    return DistanceSqSoccerTeamQueries(a, b) <= distance * distance;
}

void CQvSoccerTeam::GetPlayersAheadOf(const SPlayerList& players, const CQvEVector3& point, SPlayerList& predicted,
                                      SPlayerList& current, int32_t option) const
{
    predicted.Clear();
    current.Clear();
    // Without a goalkeeper (none placed yet) nobody is ahead.
    if (!m_pGoalkeeper)
        return;
    // Measured from the keeper, whose rival goal line is the team's.
    SPlayerList found;
    m_pGoalkeeper->GetPlayersAhead(found, players, point, true, false);
    current = found;
    m_pGoalkeeper->GetPlayersAheadPredicted(found, players, point, option != 0);
    predicted = found;
}

float CQvSoccerTeam::GetMaxSpeedInList(const SPlayerList* players)
{
    float best = kLowest;
    for (int32_t i = 0; players && i < players->Size(); ++i)
        best = std::max(best, players->m_arrPlayers[i]->GetMaxSpeed());
    return best;
}

namespace {
bool OnGrid(const CQvSoccerPlayer* p) { return p->m_uGridColumn <= 12 && p->m_uGridRow <= 11; }
} // namespace

SPlayerList& CQvSoccerTeam::FilterGridColumnsAhead(SPlayerList& out, const SPlayerList& players,
                                                   const CQvSoccerPlayer* player) const
{
    SPlayerList result;
    for (int32_t i = 0; player && OnGrid(player) && i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        if (p != player && p->m_uGridColumn > player->m_uGridColumn)
            result.Add(p);
    }
    out = result;
    return out;
}

CQvSoccerPlayer* CQvSoccerTeam::GetNearestByGridCell(const SPlayerList& players, const CQvSoccerPlayer* player) const
{
    if (!player)
        return nullptr;
    CQvSoccerPlayer* best = nullptr;
    int64_t bestSq = INT64_MAX;
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        const int64_t dc = static_cast<int64_t>(p->m_uGridColumn) - player->m_uGridColumn;
        const int64_t dr = static_cast<int64_t>(p->m_uGridRow) - player->m_uGridRow;
        if (dc * dc + dr * dr < bestSq)
        {
            best = p;
            bestSq = dc * dc + dr * dr;
        }
    }
    return best;
}

// --- Small computations

int32_t CQvSoccerTeam::GetMirroredLineupIndex(int32_t lineupIndex)
{
    if (lineupIndex > 10)
        return -1;
    return std::min(lineupIndex, 10 - lineupIndex);
}

int32_t CQvSoccerTeam::GetSidePlayRole(int32_t demarcacion)
{
    switch (demarcacion)
    {
    case QVN_DEMARCACION_LATERALDERECHO:
    case QVN_DEMARCACION_LATERALIZQUIERDO: return E_ROL_CARRILERO;
    case QVN_DEMARCACION_INTERIORDERECHO:
    case QVN_DEMARCACION_INTERIORIZQUIERDO: return E_ROL_ATACANTE;
    case QVN_DEMARCACION_PIVOTEDERECHO:
    case QVN_DEMARCACION_PIVOTEIZQUIERDO: return E_ROL_ORGANIZADOR;
    case QVN_DEMARCACION_EXTREMODERECHO:
    case QVN_DEMARCACION_EXTREMOIZQUIERDO: return E_ROL_ASISTENTE;
    case QVN_DEMARCACION_MEDIAPUNTADERECHO:
    case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO: return E_ROL_PASADOR;
    default: return E_ROL_LIBRE;
    }
}

int32_t CQvSoccerTeam::GetRunningLoad(int32_t demarcacion, int32_t role)
{
    auto pick = [role](int32_t when, int32_t yes, int32_t no) { return role == when ? yes : no; };
    switch (demarcacion)
    {
    case QVN_DEMARCACION_PORTERO: return role != 0 ? 4800 : 4600;
    case QVN_DEMARCACION_LATERALDERECHO:
    case QVN_DEMARCACION_LATERALIZQUIERDO: return pick(2, 11400, 10200);
    case QVN_DEMARCACION_LIBERO: return pick(4, 10100, 9400);
    case QVN_DEMARCACION_CENTRALIZQUIERDO:
    case QVN_DEMARCACION_CENTRALDERECHO: return pick(4, 9800, 9200);
    case QVN_DEMARCACION_INTERIORDERECHO:
    case QVN_DEMARCACION_INTERIORIZQUIERDO: return pick(6, 11400, 11100);
    case QVN_DEMARCACION_PIVOTEDERECHO:
    case QVN_DEMARCACION_PIVOTEIZQUIERDO: return pick(8, 11400, 11800);
    case QVN_DEMARCACION_DELANTEROCENTRO: return pick(11, 9100, 9400);
    case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR: return role == 12 ? 12000 : (role == 13 ? 11900 : 12100);
    case QVN_DEMARCACION_EXTREMODERECHO:
    case QVN_DEMARCACION_EXTREMOIZQUIERDO: return pick(15, 8400, 8100);
    case QVN_DEMARCACION_MEDIAPUNTACENTRO:
    case QVN_DEMARCACION_MEDIAPUNTADERECHO:
    case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO: return pick(17, 10800, 10500);
    case QVN_DEMARCACION_MEDIOCENTRODEFENSIVO: return pick(19, 11800, 11300);
    default: return 0;
    }
}

CQvEColor CQvSoccerTeam::GetDemarcacionColor(int32_t demarcacion) const
{
    constexpr float k = 1.0f / 255.0f;
    if (InListSoccerTeamQueries(m_arrDefensas, demarcacion))
        return CQvEColor(198 * k, 228 * k, 44 * k, 1.0f);
    if (InListSoccerTeamQueries(m_arrMedios, demarcacion))
        return CQvEColor(16 * k, 200 * k, 254 * k, 1.0f);
    if (InListSoccerTeamQueries(m_arrDelanteros, demarcacion))
        return CQvEColor(1.0f, 180 * k, 0.0f, 1.0f);
    return CQvEColor(252 * k, 1.0f, 0.0f, 1.0f);
}

// --- List and record helpers

SPlayerList& CQvSoccerTeam::GetPlayersOfDemarcacion(SPlayerList& out, int32_t demarcacion) const
{
    return FilterByDemarcacion(out, m_tPlayers, demarcacion);
}

SPlayerList& CQvSoccerTeam::FilterOutDemarcaciones(SPlayerList& out, SPlayerList players,
                                                   TQvEDArray<E_DEMARCACION> demarcaciones) const
{
    Lock lock(*this);
    SPlayerList result;
    for (int32_t i = 0; i < players.Size(); ++i)
        if (!InListSoccerTeamQueries(demarcaciones, players.m_arrPlayers[i]->m_iDemarcacion))
            result.Add(players.m_arrPlayers[i]);
    out = result;
    return out;
}

CQvSoccerPlayer* CQvSoccerTeam::PickRandomOtherPlayer(SPlayerList excluded) const
{
    SPlayerList left;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (!InPlayers(excluded, m_tPlayers.m_arrPlayers[i]))
            left.Add(m_tPlayers.m_arrPlayers[i]);
    if (left.Size() == 0)
        return nullptr;
    return left.m_arrPlayers[RandomNext() % static_cast<uint32_t>(left.Size())];
}

void CQvSoccerTeam::ShowClearPlate(CQvSoccerPlayer* kicker, const CQvKickDesc& kick)
{
    const char* key = kick.m_iKickKind == 20 ? "SIM_SIDEBANDCLEAR" : (kick.m_iKickKind == 19 ? "SIM_CLEAR" : nullptr);
    if (!key || !kicker || !g_pQvnSimMain || !g_pQvnSimMain->m_pScoreBoard)
        return;
    g_pQvnSimMain->m_pScoreBoard->ShowEventPlate(Translate(key), kicker->GetPosition(), 1.5f, 0.5f, 0.5f);
}

TQvEDArray<SSchemeCellMatch> CQvSoccerTeam::CollectSchemeCellMatches(int32_t demarcacion, int32_t x, int32_t y,
                                                                     int32_t extra,
                                                                     TQvEDArray<QVN_ESQUEMA>& exactSchemes) const
{
    TQvEDArray<SSchemeCellMatch> out;
    exactSchemes.SetCount(0);
    for (QVN_ESQUEMA scheme : m_arrSupportedEsquemas)
        for (int32_t i = 0; i < 11; ++i)
        {
            if (CQvnTactica::GetDemarcacionFromEsquema(scheme, i) != demarcacion)
                continue;
            SSchemeCellMatch match;
            FindNearestSchemeCell(match, scheme, demarcacion, x, y, extra);
            out.Append(match);
            if (match.m_bExact)
                exactSchemes.Append(scheme);
        }
    return out;
}

bool CQvSoccerTeam::HasExactMatch(TQvEDArray<SSchemeCellMatch> matches)
{
    for (const SSchemeCellMatch& m : matches)
        if (m.m_bExact)
            return true;
    return false;
}

bool CQvSoccerTeam::FirstExactMatchByPreference(TQvEDArray<SSchemeCellMatch> matches,
                                                TQvEDArray<QVN_ESQUEMA> preference, SSchemeCellMatch& out)
{
    for (QVN_ESQUEMA scheme : preference)
        for (const SSchemeCellMatch& m : matches)
        {
            out = m;
            if (m.m_bExact && m.m_iEsquema == scheme)
                return true;
        }
    return false;
}

bool CQvSoccerTeam::FindMatchByWantedCell(TQvEDArray<SSchemeCellMatch> matches, int32_t x, int32_t y,
                                          SSchemeCellMatch& out)
{
    for (const SSchemeCellMatch& m : matches)
    {
        out = m;
        if (m.m_tWantedCell.x == x && m.m_tWantedCell.y == y)
            return true;
    }
    return false;
}

bool CQvSoccerTeam::FirstMatchByPreference(TQvEDArray<SSchemeCellMatch> matches, TQvEDArray<QVN_ESQUEMA> preference,
                                           SSchemeCellMatch& out)
{
    for (QVN_ESQUEMA scheme : preference)
        for (const SSchemeCellMatch& m : matches)
        {
            out = m;
            if (m.m_iEsquema == scheme)
                return true;
        }
    return false;
}

TQvEDArray<SPlayerStatsSnapshot> CQvSoccerTeam::SnapshotPlayers() const
{
    TQvEDArray<SPlayerStatsSnapshot> out;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        const CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        SPlayerStatsSnapshot s;
        std::copy(std::begin(p->m_aiStats), std::end(p->m_aiStats), s.m_aiStats);
        s.m_iDemarcacion = p->m_iDemarcacion;
        s.m_tPosition = p->m_tPosition;
        s.m_iJugadorId = p->m_pJugador ? static_cast<int32_t>(p->m_pJugador->m_uId) : 0;
        out.Append(s);
    }
    return out;
}

bool CQvSoccerTeam::SnapshotHasJugador(TQvEDArray<SPlayerStatsSnapshot> snapshots, int32_t jugadorId)
{
    for (const SPlayerStatsSnapshot& s : snapshots)
        if (s.m_iJugadorId == jugadorId)
            return true;
    return false;
}

SPlayerList& CQvSoccerTeam::CollectRatedOfLevel(SPlayerList& out, const TRatedReceivers& map, int32_t level)
{
    SPlayerList result;
    const auto [first, last] = map.equal_range(level);
    for (auto it = first; it != last; ++it)
    {
        it->second.first->m_fSortKey = it->second.second;
        result.Add(it->second.first);
    }
    out = result;
    return out;
}
