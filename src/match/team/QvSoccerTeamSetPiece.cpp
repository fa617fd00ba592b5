// The match team's set-piece helpers: who takes a kick, keeping players out
// of the ball's radius and apart from one another, the spots of the
// designated player and the inaccuracy of a cross from the wrong wing.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "club/QvnJugador.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSetPieceSupport.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvsetpiece;

namespace {
// An empty slot of the club record counts as "Indefinida".
int32_t RecordDemarcacion(const CQvSoccerPlayer* player, int32_t slot)
{
    return player->m_pJugador ? player->m_pJugador->GetDemarcacion(slot) : QVN_DEMARCACION_INDEFINIDA;
}

// The corner table of the kind: the second for a corner from the right.
int32_t CornerTable(int32_t kind) { return kind == E_TIPO_LANZAMIENTO_CORNERDER ? 1 : 0; }

// The attacking spots of the table, taken ones only when asked.
std::vector<CQvDeadBallPosition*> AttackingSpots(TQvEDArray<CQvDeadBallPosition>& table, bool takenOnly)
{
    std::vector<CQvDeadBallPosition*> spots;
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking && (!takenOnly || spot.m_bTaken))
            spots.push_back(&spot);
    return spots;
}

void SortByDistance(std::vector<CQvDeadBallPosition*>& spots, const CQvEVector3& point)
{
    std::stable_sort(spots.begin(), spots.end(), [&point](const CQvDeadBallPosition* a, const CQvDeadBallPosition* b) {
        return DistanceSq(a->m_vPosition, point) < DistanceSq(b->m_vPosition, point);
    });
}

// The first point of the segment, 2 m apart, at least the distance from
// every occupied point; the zero vector when none is.
CQvEVector3 FindFreePointOnSegment(const CQvEVector3& from, const CQvEVector3& to,
                                   const std::vector<CQvEVector3>& occupied, float distance)
{
    const CQvEVector3 d = to - from;
    const float length = d.Length();
    if (length <= 0.0f)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 step = d / length * 2.0f;
    for (float walked = 2.0f; walked <= length; walked += 2.0f)
    {
        const CQvEVector3 p = from + step * (walked / 2.0f);
        const bool free = std::all_of(occupied.begin(), occupied.end(),
                                      [&](const CQvEVector3& o) { return DistanceSq(o, p) >= distance * distance; });
        if (free)
            return p;
    }
    return CQvEVector3(0.0f, 0.0f, 0.0f);
}

bool IsZero(const CQvEVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool SamePoint(const CQvEVector3& a, const CQvEVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
} // namespace

CQvSoccerPlayer* CQvSoccerTeam::PickPlayerByDemarcaciones(int32_t mode, TQvEDArray<E_DEMARCACION> a,
                                                          TQvEDArray<E_DEMARCACION> b, CQvSoccerPlayer* excluded)
{
    const TQvEDArray<E_DEMARCACION>* list = mode == 0 ? &a : (mode == 1 ? &b : nullptr);
    auto eligible = [excluded](const CQvSoccerPlayer* p) { return p && p != excluded; };
    for (int32_t i = 0; list && i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (eligible(p) && InList(*list, p->m_iDemarcacion))
            return p;
    }
    // Slot 0 of every record before slot 1 of any.
    for (int32_t slot = 0; list && slot < CQvnJugador::kNumDemarcaciones; ++slot)
        for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (eligible(p) && InList(*list, RecordDemarcacion(p, slot)))
                return p;
        }
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (eligible(p) && p->m_iDemarcacion != QVN_DEMARCACION_PORTERO)
            return p;
    }
    return nullptr;
}

CQvSoccerPlayer* CQvSoccerTeam::PickMostAdvanced(SPlayerList players, int32_t demarcacion) const
{
    SPlayerList of;
    FilterByDemarcacion(of, players, demarcacion);
    if (of.Size() < 2)
        return of.Size() == 1 ? of.m_arrPlayers[0] : nullptr;
    uint32_t best = 0;
    for (int32_t i = 0; i < of.Size(); ++i)
        best = std::max(best, of.m_arrPlayers[i]->m_uGridColumn);
    SPlayerList front;
    for (int32_t i = 0; i < of.Size(); ++i)
        if (of.m_arrPlayers[i]->m_uGridColumn == best)
            front.Add(of.m_arrPlayers[i]);
    return front.m_arrPlayers[RandomNext() % static_cast<uint32_t>(front.Size())];
}

void CQvSoccerTeam::PushOutOfBallRadius(SPlayerList excluded, CQvEVector3 ball, float radius, bool keepModels)
{
    const CQvEVector3 own = GetOwnGoalCentre();
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p || excluded.Contains(p))
            continue;
        const CQvEVector3 s = p->m_tSetPiecePosition;
        if (DistanceSq(s, ball) >= radius * radius)
            continue;
        const float v = own.z > s.z ? 1.0f : -1.0f;
        // Along the pitch towards his own goal to the circle's edge, one more
        // metre; the circle around the ball on the ground.
        const float dx = s.x - ball.x, dz = s.z - ball.z;
        const float room = radius * radius - dx * dx;
        CQvEVector3 moved = s;
        const float t = room >= 0.0f ? -v * dz + std::sqrt(room) : -1.0f;
        if (t >= 0.0f && t <= 500.0f)
            moved.z = s.z + t * v + v;
        else
            moved.z = m_pCampSide && m_pCampSide->GetSide() != 0 ? s.z - radius : s.z + radius;
        moved = ClampToPitch(moved, 0.5f);
        p->m_tSetPiecePosition = moved;
        if (!keepModels)
        {
            p->Teleport(moved);
            p->m_tSeek.m_bActive = false;
            p->m_tPursue.m_bActive = false;
        }
    }
}

void CQvSoccerTeam::PlaceDesignatedOnBestSpot(int32_t kind, CQvSoccerPlayer* reference, CQvSoccerPlayer* taker,
                                              const CQvEVector3& point, bool takenOnly, CQvSoccerPlayer* designated)
{
    CQvSoccerTeam* rival = GetRivalTeam();
    if (!designated && g_pCamp)
        designated = g_pCamp->m_pDesignatedPlayer;
    if (!designated || !taker || !rival || !rival->m_pCampSide)
        return;
    TQvEDArray<CQvDeadBallPosition>& table = rival->m_pCampSide->GetTable(CornerTable(kind));
    std::vector<CQvDeadBallPosition*> spots = AttackingSpots(table, takenOnly);
    if (spots.empty())
        return;
    const CQvEVector3 from = taker->m_tSetPiecePosition;
    SortByDistance(spots, from);
    // Of the three nearest (or as many as there are), the one nearest the goal.
    spots.resize(std::min<size_t>(spots.size(), 3));
    SortByDistance(spots, GetNearestRivalGoalPoint(from));
    const CQvEVector3 chosen = spots.front()->m_vPosition;
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking && SamePoint(spot.m_vPosition, chosen))
            AssignDeadBallPosition(&spot, designated, reference, point);
}

void CQvSoccerTeam::PlaceDesignatedOnNearestSpot(int32_t kind, CQvSoccerPlayer* reference, bool takenOnly,
                                                 const CQvEVector3& point, CQvSoccerPlayer* designated)
{
    CQvSoccerTeam* rival = GetRivalTeam();
    if (!designated && g_pCamp)
        designated = g_pCamp->m_pDesignatedPlayer;
    if (!designated || !rival || !rival->m_pCampSide)
        return;
    TQvEDArray<CQvDeadBallPosition>& table = rival->m_pCampSide->GetTable(CornerTable(kind));
    std::vector<CQvDeadBallPosition*> spots = AttackingSpots(table, takenOnly);
    if (spots.empty())
        return;
    SortByDistance(spots, point);
    const CQvEVector3 chosen = spots.front()->m_vPosition;
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking && SamePoint(spot.m_vPosition, chosen))
            AssignDeadBallPosition(&spot, designated, reference, point);
}

void CQvSoccerTeam::ClaimBestSpotForDesignated(TQvEDArray<CQvDeadBallPosition*> spots, const CQvEVector3& from,
                                               CQvSoccerPlayer* reference, const CQvEVector3& ballPoint)
{
    CQvSoccerPlayer* designated = g_pCamp ? g_pCamp->m_pDesignatedPlayer : nullptr;
    if (!designated)
        return;
    const CQvEVector3 goal = GetNearestRivalGoalPoint(from);
    const CQvDeadBallPosition* best = nullptr;
    for (const CQvDeadBallPosition* spot : spots)
        if (spot && spot->m_bAttacking &&
            (!best || DistanceSq(spot->m_vPosition, goal) < DistanceSq(best->m_vPosition, goal)))
            best = spot;
    if (!best)
        return;
    const CQvEVector3 chosen = best->m_vPosition;
    for (CQvDeadBallPosition* spot : spots)
    {
        if (!spot || !spot->m_bAttacking || !SamePoint(spot->m_vPosition, chosen))
            continue;
        CQvSoccerPlayer* occupant = spot->m_bTaken ? spot->m_pPlayer : nullptr;
        if (occupant && occupant != designated)
        {
            occupant->m_bSetPiecePlaced = false;
            PlaceAtDemarcacionPoint(occupant, reference, ballPoint);
            PlaceOnAreaFront(occupant, 3.0f + 3.0f * Unit());
            occupant->m_bSetPiecePlaced = true;
        }
        TakeSpot(*spot, designated);
    }
}

bool CQvSoccerTeam::IsOppositeWingTaker(const CQvSoccerPlayer* player, int32_t kind) const
{
    if (!player || !player->m_pJugador || !g_pCamp || kind < E_TIPO_LANZAMIENTO_FALTAIZQ ||
        kind > E_TIPO_LANZAMIENTO_CORNERDER)
        return false;
    const int32_t first = player->m_pJugador->GetDemarcacion(0);
    auto listed = [first](const TQvEDArray<int32_t>& list) {
        return std::find(list.begin(), list.end(), first) != list.end();
    };
    const bool fromRight = kind == E_TIPO_LANZAMIENTO_FALTADER || kind == E_TIPO_LANZAMIENTO_CORNERDER;
    return fromRight ? listed(g_pCamp->m_arrLeftOrder) : listed(g_pCamp->m_arrRightOrder);
}

void CQvSoccerTeam::ApplySetPieceCrossError(const CQvSoccerPlayer* taker, CQvEVector3& target, int32_t kind) const
{
    if (!taker || kind < E_TIPO_LANZAMIENTO_FALTAIZQ || kind > E_TIPO_LANZAMIENTO_CORNERDER)
        return;
    const float pass = std::clamp(taker->m_fPase, 0.5f, 0.9f);
    const float error = 1.0f - (pass - 0.5f) / 0.4f;
    RandomNext();
    const float sign = (g_RandomState.load() & 1u) ? -1.0f : 1.0f;
    const CQvGoal* goal = m_pRivalGoal;
    if (!goal)
        if (const CQvSoccerTeam* rival = GetRivalTeam())
            goal = rival->m_pOwnGoal;
    const bool fromLeft = kind == E_TIPO_LANZAMIENTO_FALTAIZQ || kind == E_TIPO_LANZAMIENTO_CORNERIZQ;
    CQvEVector3 along = fromLeft ? FirstPost(goal) - SecondPost(goal) : SecondPost(goal) - FirstPost(goal);
    along.y = 0.0f;
    target = target + Unit(along) * (7.0f * error);
    target.z += 3.0f * error * sign;
    target = ClampToPitch(target, 1.0f);
}

void CQvSoccerTeam::SpreadRestartSpots(SPlayerList fixed, float distance)
{
    std::vector<CQvEVector3> occupied;
    for (int32_t i = 0; i < fixed.Size(); ++i)
        if (fixed.m_arrPlayers[i])
            occupied.push_back(fixed.m_arrPlayers[i]->m_tSetPiecePosition);
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p)
            continue;
        CQvEVector3 s = p->m_tSetPiecePosition;
        if (std::any_of(occupied.begin(), occupied.end(), [&s](const CQvEVector3& o) { return SamePoint(o, s); }))
            continue;
        const auto nearest =
            std::min_element(occupied.begin(), occupied.end(), [&s](const CQvEVector3& a, const CQvEVector3& b) {
                return DistanceSq(a, s) < DistanceSq(b, s);
            });
        if (nearest != occupied.end() && DistanceSq(*nearest, s) < distance * distance)
        {
            // Out towards the touchline, then the nearer own corner, then the own goal.
            const CQvEVector3 ends[3] = {TouchlineFoot(s), GetNearestOwnCorner(p->m_tPosition), GetOwnGoalCentre()};
            for (const CQvEVector3& end : ends)
            {
                const CQvEVector3 free = FindFreePointOnSegment(s, end, occupied, distance);
                if (!IsZero(free))
                {
                    s = free;
                    p->m_tSetPiecePosition = s;
                    break;
                }
            }
        }
        occupied.push_back(s);
    }
}

SPlayerList& CQvSoccerTeam::GetPlayersInDemarcaciones(SPlayerList& out, TQvEDArray<E_DEMARCACION> demarcaciones) const
{
    out.Clear();
    for (E_DEMARCACION d : demarcaciones)
        for (int32_t i = 1; i < m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (p && p->m_iDemarcacion == static_cast<int32_t>(d))
                out.Add(p);
        }
    return out;
}

void CQvSoccerTeam::GetPlayersBeyondBall(SPlayerList& out, const CQvEVector3& ball) const
{
    out.Clear();
    const CQvEVector3 own = GetOwnGoalCentre();
    const float goalZ = m_pRivalGoal ? m_pRivalGoal->GetPosition().z : -own.z;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        // Outfield players: the goalkeeper by his demarcation, not his squad role.
        if (p && p->m_iDemarcacion != 1 && std::fabs(goalZ - p->m_tSetPiecePosition.z) < std::fabs(goalZ - ball.z))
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
