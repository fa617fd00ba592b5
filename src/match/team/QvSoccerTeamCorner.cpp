// Corners: the attacking team on the attacking spots of the corner table of
// the defending half, or one player out to receive a short corner; the
// defending team on its zonal table, or on its defending spots with markers
// 1.25 m goal-side of the attackers.
#include <algorithm>
#include <cfloat>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSetPieceSupport.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvsetpiece;

namespace {
constexpr int32_t kShortCornerPoint[2] = {0, 1};

bool IsFromRight(int32_t kind) { return kind == E_TIPO_LANZAMIENTO_CORNERDER; }

// Spots whose attacker is marked by the spot's own defenders.
bool IsMarkedSpot(int32_t role) { return role == 0x100 || role == 0x8000 || role == 0x200; }

// Frees the team's own spots of the table and its players' placement.
void StartCorner(CQvSoccerTeam& team, TQvEDArray<CQvDeadBallPosition>& table, bool attacking)
{
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking == attacking)
        {
            spot.m_bTaken = false;
            spot.m_pPlayer = nullptr;
        }
    for (int32_t i = 0; i < team.m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = team.m_tPlayers.m_arrPlayers[i])
        {
            p->m_bSetPiecePlaced = p->m_bSetPieceMarked = false;
            p->m_pSetPieceMarkTarget = nullptr;
        }
}

CQvDeadBallPosition* FirstFree(TQvEDArray<CQvDeadBallPosition>& table, bool attacking)
{
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking == attacking && !spot.m_bTaken)
            return &spot;
    return nullptr;
}

CQvSoccerPlayer* OccupantOf(TQvEDArray<CQvDeadBallPosition>& table, int32_t role, bool attacking)
{
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking == attacking && spot.m_iRoleMask == role && spot.m_bTaken)
            return spot.m_pPlayer;
    return nullptr;
}

// The last spot of the role, or null.
CQvDeadBallPosition* LastOfRole(TQvEDArray<CQvDeadBallPosition>& table, int32_t role)
{
    CQvDeadBallPosition* last = nullptr;
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_iRoleMask == role)
            last = &spot;
    return last;
}

// At once on the spot, still, with his avoidance body.
void StandOn(CQvSoccerPlayer* player, const CQvEVector3& at)
{
    PlaceAt(player, at);
    player->Teleport(at);
    player->m_tPrevPosition = at;
    player->m_tSeek.m_bActive = false;
    player->m_tPursue.m_bActive = false;
}

CQvSoccerPlayer* SelectedOf(const CQvSoccerTeam& team)
{
    for (int32_t i = 0; i < team.m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = team.m_tPlayers.m_arrPlayers[i]; p && p->m_bSelected)
            return p;
    return nullptr;
}
} // namespace

CQvSoccerPlayer* CQvSoccerTeam::GetBestShootingCentreBack(const CQvSoccerPlayer* taker) const
{
    CQvSoccerPlayer* best = nullptr;
    for (int32_t d : {QVN_DEMARCACION_CENTRALIZQUIERDO, QVN_DEMARCACION_CENTRALDERECHO})
        for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (!p || p == taker || p->m_iDemarcacion != d || !p->m_pJugador ||
                !p->m_pJugador->GetFlagDemarcacionActual())
                continue;
            if (!best || p->m_fTiro > best->m_fTiro)
                best = p;
        }
    return best;
}

void CQvSoccerTeam::PlaceAttackersForCorner(int32_t kind, CQvSoccerPlayer* taker)
{
    CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival || !rival->m_pCampSide || m_tPlayers.Size() == 0)
        return;
    TQvEDArray<CQvDeadBallPosition>& table = rival->m_pCampSide->GetTable(IsFromRight(kind) ? 1 : 0);
    StartCorner(*this, table, true);
    auto take = [](CQvDeadBallPosition& spot, CQvSoccerPlayer* p) {
        TakeSpot(spot, p);
        if (IsMarkedSpot(spot.m_iRoleMask))
            p->m_bSetPieceMarked = true;
    };

    // Each attacker on the spot of his demarcation; one whose spot a teammate
    // holds waits for the leftovers.
    SPlayerList leftover;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p || p == taker || !InList(m_arrDemG, p->m_iDemarcacion))
            continue;
        bool held = false;
        for (CQvDeadBallPosition& spot : table)
        {
            if (!spot.m_bAttacking || spot.m_iRoleMask != p->m_iDemarcacion || p->m_bSetPiecePlaced)
                continue;
            if (!spot.m_bTaken)
                take(spot, p);
            else
                held = true;
        }
        if (held && !p->m_bSetPiecePlaced)
            leftover.Add(p);
    }

    // The centre-back who shoots best goes up to a centre-back's spot.
    CQvSoccerPlayer* back = GetBestShootingCentreBack(taker);
    if (back && !back->m_bSetPiecePlaced)
        for (CQvDeadBallPosition& spot : table)
            if (spot.m_bAttacking && !spot.m_bTaken &&
                (spot.m_iRoleMask == QVN_DEMARCACION_CENTRALIZQUIERDO ||
                 spot.m_iRoleMask == QVN_DEMARCACION_CENTRALDERECHO))
            {
                take(spot, back);
                break;
            }

    // One player of each of these demarcations stays back.
    for (E_DEMARCACION d : m_arrDemH)
    {
        bool first = true;
        for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (!p || p == taker || p->m_bSetPiecePlaced || p->m_iDemarcacion != static_cast<int32_t>(d))
                continue;
            if (first)
            {
                PlaceForRestartNearArea(p, taker);
                p->m_bSetPiecePlaced = true;
                first = false;
            }
            else if (!leftover.Contains(p))
                leftover.Add(p);
        }
    }

    SortBy(leftover, FirstPriority());
    for (int32_t i = 0; i < leftover.Size(); ++i)
    {
        CQvSoccerPlayer* p = leftover.m_arrPlayers[i];
        if (p->m_bSetPiecePlaced)
            continue;
        if (CQvDeadBallPosition* spot = FirstFree(table, true))
            take(*spot, p);
    }
}

CQvSoccerPlayer* CQvSoccerTeam::PlaceShortCornerReceiver(int32_t kind, CQvSoccerPlayer* taker)
{
    CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival || !rival->m_pCampSide || m_tPlayers.Size() == 0)
        return nullptr;
    SPlayerList candidates = m_tPlayers;
    SortBy(candidates, IsFromRight(kind) ? m_arrDemK : m_arrDemL);
    SPlayerList left;
    left.Add(taker);
    if (CQvSoccerPlayer* user = SelectedOf(*this))
        left.Add(user);
    CQvSoccerPlayer* receiver = nullptr;
    for (int32_t i = 0; i < candidates.Size() && !receiver; ++i)
        if (candidates.m_arrPlayers[i] && !left.Contains(candidates.m_arrPlayers[i]))
            receiver = candidates.m_arrPlayers[i];
    if (!receiver)
        receiver = PickRandomOtherPlayer(left);
    if (!receiver)
        return nullptr;

    CQvCampSide* side = rival->m_pCampSide;
    for (CQvDeadBallPosition& spot : side->GetTable(IsFromRight(kind) ? 1 : 0))
        if (spot.m_bAttacking && spot.m_bTaken && spot.m_pPlayer == receiver &&
            spot.m_iRoleMask == receiver->m_iDemarcacion)
        {
            spot.m_bTaken = false;
            spot.m_pPlayer = nullptr;
        }
    PlaceAt(receiver, side->m_avCornerPoints[kShortCornerPoint[IsFromRight(kind) ? 0 : 1]]);
    return receiver;
}

void CQvSoccerTeam::PlaceDefendersForCornerZonal(int32_t kind, CQvSoccerPlayer* taker, bool longCorner)
{
    if (!m_pCampSide || m_tPlayers.Size() == 0)
        return;
    (void)taker;
    const int32_t index = IsFromRight(kind) ? (longCorner ? 2 : 4) : (longCorner ? 3 : 5);
    TQvEDArray<CQvDeadBallPosition>& table = m_pCampSide->GetTable(index);
    StartCorner(*this, table, false);

    // Each spot to the first player of its demarcation (the role flag is not read here).
    for (CQvDeadBallPosition& spot : table)
        for (int32_t i = 0; i < m_tPlayers.Size() && !spot.m_bTaken; ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (p && !p->m_bSetPiecePlaced && p->m_iDemarcacion == spot.m_iRoleMask)
                TakeSpot(spot, p);
        }

    // The flank groups, each spot of a group to the group's first player without one.
    const TQvEDArray<E_DEMARCACION>* passes[2] = {IsFromRight(kind) ? &m_arrDemJ : &m_arrDemI,
                                                  IsFromRight(kind) ? &m_arrDemI : &m_arrDemJ};
    for (const TQvEDArray<E_DEMARCACION>* group : passes)
    {
        SPlayerList sorted = m_tPlayers;
        SortBy(sorted, *group);
        for (CQvDeadBallPosition& spot : table)
        {
            if (spot.m_bTaken || !InList(*group, spot.m_iRoleMask))
                continue;
            for (int32_t i = 0; i < sorted.Size(); ++i)
            {
                CQvSoccerPlayer* p = sorted.m_arrPlayers[i];
                if (p && !p->m_bSetPiecePlaced && InList(*group, p->m_iDemarcacion))
                {
                    TakeSpot(spot, p);
                    break;
                }
            }
        }
    }

    SPlayerList rest;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (m_tPlayers.m_arrPlayers[i] && !m_tPlayers.m_arrPlayers[i]->m_bSetPiecePlaced)
            rest.Add(m_tPlayers.m_arrPlayers[i]);
    SortBy(rest, SecondPriority());
    for (int32_t i = 0; i < rest.Size(); ++i)
        if (CQvDeadBallPosition* spot = FirstFree(table, false))
            TakeSpot(*spot, rest.m_arrPlayers[i]);
}

void CQvSoccerTeam::PlaceDefendersForCornerIndividual(int32_t kind, CQvSoccerPlayer* taker, CQvSoccerPlayer* receiver)
{
    if (!m_pCampSide || m_tPlayers.Size() == 0)
        return;
    TQvEDArray<CQvDeadBallPosition>& table = m_pCampSide->GetTable(IsFromRight(kind) ? 1 : 0);
    StartCorner(*this, table, false);

    SPlayerList leftover;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p)
            continue;
        if (InList(m_arrDemE, p->m_iDemarcacion))
        {
            for (CQvDeadBallPosition& spot : table)
                if (!spot.m_bAttacking && !spot.m_bTaken && spot.m_iRoleMask == p->m_iDemarcacion)
                    TakeSpot(spot, p);
            if (!p->m_bSetPiecePlaced)
                leftover.Add(p);
        }
        else if (p->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
        {
            PlaceForRestartNearArea(p, taker);
            p->m_bSetPiecePlaced = true;
        }
        else
            leftover.Add(p);
    }
    for (CQvDeadBallPosition& spot : table)
    {
        if (spot.m_bAttacking || spot.m_bTaken)
            continue;
        for (int32_t i = 0; i < leftover.Size(); ++i)
            if (!leftover.m_arrPlayers[i]->m_bSetPiecePlaced)
            {
                TakeSpot(spot, leftover.m_arrPlayers[i]);
                break;
            }
    }

    AssignCornerMarkers(m_fSetPieceMarkDistance, taker, receiver, kind);

    // The defenders on the spots of the centre-backs and the playmaker mark
    // the attackers on their partner spots.
    const bool right = IsFromRight(kind);
    const int32_t pairs[3][2] = {{QVN_DEMARCACION_CENTRALIZQUIERDO, right ? 0x8000 : 0x100},
                                 {QVN_DEMARCACION_CENTRALDERECHO, right ? 0x100 : 0x8000},
                                 {0x200, 0x200}};
    for (const auto& pair : pairs)
    {
        CQvSoccerPlayer* defender = OccupantOf(table, pair[0], false);
        CQvSoccerPlayer* attacker = OccupantOf(table, pair[1], true);
        if (defender && attacker)
            defender->m_pSetPieceMarkTarget = attacker;
    }

    // The centre-forward best at defending stands in the area when another one can.
    SPlayerList forwards;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && p != m_pGoalkeeper && p->m_iDemarcacion == QVN_DEMARCACION_DELANTEROCENTRO)
            forwards.Add(p);
    }
    if (forwards.Size() >= 2)
    {
        CQvSoccerPlayer* best = forwards.m_arrPlayers[0];
        for (int32_t i = 1; i < forwards.Size(); ++i)
            if (forwards.m_arrPlayers[i]->m_fDefensa > best->m_fDefensa)
                best = forwards.m_arrPlayers[i];
        const CQvCampSide::SGroundBox& box = m_pCampSide->m_tPenaltyBox;
        auto inside = [&box](const CQvSoccerPlayer* p) {
            return box.Contains(p->m_tSetPiecePosition.x, p->m_tSetPiecePosition.z);
        };
        CQvSoccerPlayer* swap = nullptr;
        for (int32_t i = 0; i < forwards.Size(); ++i)
            if (forwards.m_arrPlayers[i] != best && inside(forwards.m_arrPlayers[i]))
                swap = forwards.m_arrPlayers[i];
        if (!inside(best) && swap)
        {
            std::swap(best->m_tSetPiecePosition, swap->m_tSetPiecePosition);
            std::swap(best->m_tDemarcacionPoint, swap->m_tDemarcacionPoint);
            std::swap(best->m_pSetPieceMarkTarget, swap->m_pSetPieceMarkTarget);
        }
    }

    for (int32_t i = 0; i < leftover.Size(); ++i)
    {
        CQvSoccerPlayer* p = leftover.m_arrPlayers[i];
        if (p->m_bSetPiecePlaced)
            continue;
        PlaceForRestartNearArea(p, taker);
        p->m_bSetPiecePlaced = true;
    }
}

void CQvSoccerTeam::AssignCornerMarkers(float distance, CQvSoccerPlayer* taker, CQvSoccerPlayer* receiver, int32_t kind)
{
    CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival || !m_pCampSide)
        return;
    const bool right = IsFromRight(kind);
    auto unplacedOutfield = [this](SPlayerList& out, bool (*keep)(const CQvSoccerTeam&, const CQvSoccerPlayer*)) {
        for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (p && !p->m_bSetPiecePlaced && p->m_iDemarcacion != QVN_DEMARCACION_PORTERO && keep(*this, p) &&
                !out.Contains(p))
                out.Add(p);
        }
    };

    // A short corner: one defender presses the taker, the next the receiver.
    if (receiver)
    {
        SPlayerList pressers;
        if (right)
            unplacedOutfield(pressers, [](const CQvSoccerTeam& t, const CQvSoccerPlayer* p) {
                return InList(t.m_arrDemJ, p->m_iDemarcacion);
            });
        else
            unplacedOutfield(pressers, [](const CQvSoccerTeam& t, const CQvSoccerPlayer* p) {
                return InList(t.m_arrDemI, p->m_iDemarcacion);
            });
        SortBy(pressers, right ? m_arrDemJ : m_arrDemI);
        if (pressers.Size() < 2)
            unplacedOutfield(pressers, [](const CQvSoccerTeam&, const CQvSoccerPlayer*) { return true; });
        TQvEDArray<CQvDeadBallPosition>& pressing = m_pCampSide->GetTable(right ? 4 : 5);
        const CQvDeadBallPosition* onTaker = LastOfRole(pressing, right ? 4 : 2);
        const CQvDeadBallPosition* onReceiver = LastOfRole(pressing, right ? 0x400 : 0x40);
        if (pressers.Size() > 0 && onTaker)
        {
            StandOn(pressers.m_arrPlayers[0], onTaker->m_vPosition);
            pressers.m_arrPlayers[0]->m_pSetPieceMarkTarget = taker;
        }
        if (pressers.Size() > 1 && onReceiver)
        {
            StandOn(pressers.m_arrPlayers[1], onReceiver->m_vPosition);
            pressers.m_arrPlayers[1]->m_pSetPieceMarkTarget = receiver;
        }
    }

    // Every free defender goal-side of an unmarked attacker, the most
    // defensive with the most dangerous.
    SPlayerList attackers, markers;
    for (int32_t i = 0; i < rival->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = rival->m_tPlayers.m_arrPlayers[i];
        if (p && p->m_bSetPiecePlaced && !p->m_bSetPieceMarked)
            attackers.Add(p);
    }
    unplacedOutfield(markers, [](const CQvSoccerTeam&, const CQvSoccerPlayer*) { return true; });
    SortBy(attackers, FirstPriority());
    SortBy(markers, SecondPriority());
    const float shift = GetDefendedSide() == 0 ? distance : -distance;
    for (int32_t i = 0; i < attackers.Size() && i < markers.Size(); ++i)
    {
        CQvEVector3 at = attackers.m_arrPlayers[i]->m_tSetPiecePosition;
        at.z += shift;
        PlaceAt(markers.m_arrPlayers[i], at);
        markers.m_arrPlayers[i]->m_pSetPieceMarkTarget = attackers.m_arrPlayers[i];
        attackers.m_arrPlayers[i]->m_bSetPieceMarked = true;
    }
}
