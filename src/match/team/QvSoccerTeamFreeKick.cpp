// Free kicks near the goal: the direct kick's wall, defending block and
// attackers; the indirect kick's box attackers and the defence with its
// one-man wall; the wide kick's defence with its two-man wall and its attack
// with runners, a reserved forward line and the second taker at the ball.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSetPieceSupport.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvsetpiece;

namespace {
constexpr float kWallDistance = 9.0f;
// The second set of dead-ball tables starts at table 6.
constexpr int32_t kFreeKickTables = 6;

const CQvGoal* AttackedGoalOf(const CQvSoccerTeam& team)
{
    if (team.m_pRivalGoal)
        return team.m_pRivalGoal;
    const CQvSoccerTeam* rival = team.GetRivalTeam();
    return rival ? rival->m_pOwnGoal : nullptr;
}

float SignOf(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

bool Flagged(const CQvSoccerPlayer* player)
{
    return player->m_pJugador && player->m_pJugador->GetFlagDemarcacionActual();
}

bool IsKeeper(const CQvSoccerTeam& team, const CQvSoccerPlayer* player)
{
    return player == team.m_pGoalkeeper || player->m_iDemarcacion == QVN_DEMARCACION_PORTERO;
}

CQvSoccerPlayer* KeeperOf(const CQvSoccerTeam& team)
{
    if (team.m_pGoalkeeper)
        return team.m_pGoalkeeper;
    for (int32_t i = 0; i < team.m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = team.m_tPlayers.m_arrPlayers[i]; p && p->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
            return p;
    return nullptr;
}

// Sorted by the row; when that leaves the demarcations in the same order,
// by the fallback list instead.
template <class Row>
void SortWithFallback(const CQvSoccerTeam& team, SPlayerList& players, const Row& row,
                      const TQvEDArray<int32_t>& fallback)
{
    const SPlayerList before = players;
    SortBy(players, row);
    if (!team.DemarcacionesDiffer(before, players))
        SortBy(players, fallback);
}

CQvSoccerPlayer* TakeFirst(SPlayerList& players)
{
    if (players.Size() == 0)
        return nullptr;
    CQvSoccerPlayer* first = players.m_arrPlayers[0];
    players.RemoveAt(0, false);
    return first;
}

void SetQuad(SZona& quad, const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, const CQvEVector3& d)
{
    quad.SetCorners(a, b, c, d);
    quad.m_vOrigin = a;
    quad.m_vLongEnd = b;
    quad.m_vShortEnd = c;
}

// Player k of n in the k-th strip of the quad along its first edge.
void SpreadOver(const SPlayerList& players, const SZona& quad)
{
    const float n = static_cast<float>(players.Size());
    for (int32_t k = 0; k < players.Size(); ++k)
    {
        const float lo = static_cast<float>(k) / n;
        const float hi = static_cast<float>(k + 1) / n - 0.5f / n;
        PlaceAt(players.m_arrPlayers[k], CQvCampSide::RandomPointInZone(quad, lo, 0.0f, hi, 1.0f));
    }
}

// His demarcation point for the ball, kept no nearer the goal line than the ball.
void PlaceBehindBall(CQvSoccerTeam& team, CQvSoccerPlayer* player, CQvSoccerPlayer* taker, const CQvEVector3& ball,
                     float goalLineZ)
{
    team.PlaceAtDemarcacionPoint(player, taker, ball);
    CQvEVector3 at = player->m_tSetPiecePosition;
    if (std::fabs(at.z - goalLineZ) < std::fabs(ball.z - goalLineZ))
        at.z = ball.z;
    PlaceAt(player, at);
}

const CQvEVector3& Nearer(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& point)
{
    return DistanceSq(b, point) < DistanceSq(a, point) ? b : a;
}

// The pitch manager's areas that size a wall near the goal at that end: the
// boxes at the edge of the area, the wide bands and the central band.
struct SWallAreas
{
    int32_t boxes[2];
    int32_t zones[3];
};
SWallAreas WallAreasOf(int32_t defendedSide)
{
    return defendedSide == 0 ? SWallAreas{{21, 22}, {2, 3, 4}} : SWallAreas{{19, 20}, {2, 3, 4}};
}

int32_t WallSize(const CQvSoccerTeam& team, const CQvEVector3& ball, const CQvEVector3& nearPost,
                 const CQvEVector3& farPost)
{
    if (!g_pCamp)
        return 0;
    const SWallAreas areas = WallAreasOf(team.GetDefendedSide());
    for (int32_t box : areas.boxes)
        if (g_pCamp->GetExtraZone(box).ContainsXZ(ball))
            return 2;
    if (g_pCamp->GetExtraZone(areas.zones[0]).ContainsXZ(ball) ||
        g_pCamp->GetExtraZone(areas.zones[1]).ContainsXZ(ball))
        return 3;
    if (!g_pCamp->GetExtraZone(areas.zones[2]).ContainsXZ(ball))
        return 0;
    // Straight out from the near post the wall grows by one.
    CQvEVector3 toBall = ball - nearPost, toFar = farPost - nearPost;
    toBall.y = toFar.y = 0.0f;
    const CQvEVector3 a = Unit(toBall), b = Unit(toFar);
    const float dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
    const float angle = std::acos(dot) * 57.2957763671875f;
    return angle >= 85.0f && angle <= 95.0f ? 5 : 4;
}
} // namespace

SPlayerList& CQvSoccerTeam::BuildDirectFreeKickWall(SPlayerList& wall, CQvSoccerPlayer* taker, const CQvEVector3& ball,
                                                    CQvEVector3& wallCentre)
{
    (void)taker;
    wall.Clear();
    const bool secondNear = GetNearPostChoice(ball) == 2;
    const CQvEVector3 nearPost = secondNear ? SecondPost(m_pOwnGoal) : FirstPost(m_pOwnGoal);
    const CQvEVector3 farPost = secondNear ? FirstPost(m_pOwnGoal) : SecondPost(m_pOwnGoal);
    const int32_t size = WallSize(*this, ball, nearPost, farPost);

    SPlayerList candidates;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && !IsKeeper(*this, p))
            candidates.Add(p);
    if (size == 2)
        SortWithFallback(*this, candidates, secondNear ? m_arrDemI : m_arrDemJ, SecondPriority());
    else
        SortBy(candidates, FirstPriority());

    CQvEVector3 along;
    ComputeWallPoint(wallCentre, ball, nearPost, kWallDistance, along);
    for (int32_t i = 0; i < size && i < candidates.Size(); ++i)
    {
        const float step = static_cast<float>(0.7 * static_cast<double>(i));
        PlaceAt(candidates.m_arrPlayers[i], wallCentre + along * step);
        wall.Add(candidates.m_arrPlayers[i]);
    }
    return wall;
}

SZona& CQvSoccerTeam::PlaceDefendersForDirectFreeKick(SZona& block, CQvSoccerPlayer* taker, const CQvEVector3& ball,
                                                      const SPlayerList& wall, const CQvEVector3& wallCentre,
                                                      CQvSoccerPlayer*& handed)
{
    (void)taker;
    handed = nullptr;
    const CQvGoal* attacked = AttackedGoalOf(*this);
    // +s leads away from the goal defended.
    const float s = SignOf(attacked ? attacked->GetPosition().z : -GetOwnGoalCentre().z);
    const bool secondNear = GetNearPostChoice(ball) == 2;
    const CQvEVector3 nearPost = secondNear ? SecondPost(m_pOwnGoal) : FirstPost(m_pOwnGoal);
    const CQvEVector3 farPost = secondNear ? FirstPost(m_pOwnGoal) : SecondPost(m_pOwnGoal);

    if (CQvSoccerPlayer* keeper = KeeperOf(*this))
    {
        CQvEVector3 at = farPost + Unit(nearPost - farPost) * 2.5f;
        at.z += s;
        PlaceAt(keeper, at);
    }

    SPlayerList free;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && !p->m_bSetPiecePlaced)
            free.Add(p);

    // A wall of three or more leaves a man between it and the near touchline.
    if (wall.Size() > 2 && free.Size() > 0)
    {
        CQvEVector3 at = wallCentre * 0.65f + TouchlineFoot(wallCentre) * 0.35f;
        at.z -= 1.5f * s;
        SortWithFallback(*this, free, secondNear ? m_arrDemI : m_arrDemJ, SecondPriority());
        PlaceAt(TakeFirst(free), at);
    }

    SortBy(free, FirstPriority());
    handed = TakeFirst(free);

    // The block behind the wall, reaching for the farther corner of the area.
    CQvEVector3 corner = wallCentre;
    if (m_pCampSide)
    {
        const CQvEVector3 a = m_pCampSide->GetPenaltyAreaCornerA(), b = m_pCampSide->GetPenaltyAreaCornerB();
        corner = DistanceSq(a, wallCentre) <= DistanceSq(b, wallCentre) ? b : a;
    }
    const CQvEVector3 lineStart(wallCentre.x, wallCentre.y, wallCentre.z - s);
    const CQvEVector3 lineEnd(corner.x, corner.y, wallCentre.z - s);
    const CQvEVector3 e = Unit(lineEnd - lineStart);
    const float d1 = 2.5f + 1.5f * Unit();
    const float d2 = 0.5f + 2.5f * Unit();
    const CQvEVector3 nearEnd = lineStart + e * d1, farEnd = lineEnd - e * d2;
    const CQvEVector3 up(0.0f, 0.0f, s);
    SZona behind;
    SetQuad(behind, nearEnd, farEnd, nearEnd + up, farEnd + up);
    SpreadOver(free, behind);
    const float reach = 3.0f + Unit();
    SetQuad(block, nearEnd + up, farEnd + up, nearEnd + up * reach, farEnd + up * reach);
    return block;
}

void CQvSoccerTeam::PlaceAttackersForDirectFreeKick(const SZona& block, CQvSoccerPlayer* taker, CQvSoccerPlayer* second,
                                                    CQvSoccerPlayer* handed, const CQvEVector3& wallCentre,
                                                    const CQvEVector3& ball, bool offBall)
{
    auto isTaker = [&](const CQvSoccerPlayer* p) { return p == taker || p == second; };
    SPlayerList others;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && !isTaker(p))
            others.Add(p);

    // One man out level with the wall, towards the touchline.
    if (offBall && others.Size() > 0)
    {
        const bool firstNearer = DistanceSq(FirstPost(m_pOwnGoal), ball) < DistanceSq(SecondPost(m_pOwnGoal), ball);
        SortWithFallback(*this, others, firstNearer ? m_arrDemJ : m_arrDemI, FirstPriority());
        CQvEVector3 at = TouchlineFoot(wallCentre) * 0.75f + wallCentre * 0.25f;
        at.z += Unit() - 0.5f;
        PlaceAt(others.m_arrPlayers[0], at);
    }

    SPlayerList runners;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            p && !isTaker(p) && (InList(m_arrDemF, p->m_iDemarcacion) || Flagged(p)))
            runners.Add(p);
    SpreadOver(runners, block);

    // The defender the block left over stands off the ball, clear of the block.
    if (handed && handed->m_pTeam && handed->m_pTeam->m_pCampSide)
    {
        const CQvCampSide* side = handed->m_pTeam->m_pCampSide;
        CQvEVector3 at = (side->GetPenaltyAreaCornerA() + side->GetPenaltyAreaCornerB()) * 0.5f;
        const float goalZ = handed->m_pTeam->GetOwnGoalCentre().z;
        if (std::fabs(wallCentre.z - goalZ) > std::fabs(at.z - goalZ))
            at.z = ball.z;
        if (at.x >= block.m_vMin.x && at.x <= block.m_vMax.x && at.z >= block.m_vMin.z && at.z <= block.m_vMax.z)
            at.z = ball.z;
        if (DistanceSq(at, ball) < 81.0f)
            at = ball + Unit(ball - TouchlineFoot(ball)) * 9.5f;
        PlaceAt(handed, at);
    }

    const CQvGoal* attacked = AttackedGoalOf(*this);
    const float goalLineZ = attacked ? attacked->GetPosition().z : -GetOwnGoalCentre().z;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && !isTaker(p) && !p->m_bSetPiecePlaced)
            PlaceBehindBall(*this, p, taker, ball, goalLineZ);

    if (second)
        PlaceAt(second, ball + Unit(second->GetNearestOwnCorner() - ball) * (2.5f + 0.5f * Unit()));
}

SPlayerList& CQvSoccerTeam::PlaceDefendersForWideFreeKick(SPlayerList& wall, int32_t kind, CQvSoccerPlayer* taker)
{
    (void)taker;
    wall.Clear();
    if (!m_pCampSide)
        return wall;
    const int32_t table = kFreeKickTables + (kind == E_TIPO_LANZAMIENTO_FALTAIZQ ? 1 : 0);
    m_pCampSide->ReleaseDeadBallPositions(table, false, true);
    ClearSetPiecePlacement();

    SPlayerList sorted = m_tPlayers;
    SortBy(sorted, FirstPriority());
    SPlayerList others;
    for (int32_t i = 0; i < sorted.Size(); ++i)
        (i < 2 ? wall : others).Add(sorted.m_arrPlayers[i]);

    m_pCampSide->AssignDeadBallPositionsByRole(table, false, others.m_arrPlayers, others.Size());
    const bool fromLeft = kind == E_TIPO_LANZAMIENTO_FALTAIZQ;
    m_pCampSide->AssignDeadBallPositionsByGroup(table, false, others.m_arrPlayers, others.Size(),
                                                ToRoles(fromLeft ? m_arrDemI : m_arrDemJ));
    m_pCampSide->AssignDeadBallPositionsByGroup(table, false, others.m_arrPlayers, others.Size(),
                                                ToRoles(fromLeft ? m_arrDemJ : m_arrDemI));
    m_pCampSide->AssignRemainingDeadBallPositions(table, false, others.m_arrPlayers, others.Size());
    return wall;
}

bool CQvSoccerTeam::IsInCrossingZone(const CQvEVector3& ball)
{
    for (int32_t zone : {19, 20, 21, 22})
        if (g_pCamp && g_pCamp->GetExtraZone(zone).ContainsXZ(ball))
            return true;
    return false;
}

int32_t CQvSoccerTeam::GetIndirectKind(const CQvGoal* goal, const CQvEVector3& ball)
{
    return DistanceSq(FirstPost(goal), ball) < DistanceSq(SecondPost(goal), ball) ? E_TIPO_LANZAMIENTO_FALTADER
                                                                                  : E_TIPO_LANZAMIENTO_FALTAIZQ;
}

SPlayerList& CQvSoccerTeam::PlaceAttackersForIndirectFreeKick(SPlayerList& boxAttackers, const CQvEVector3& ball,
                                                              CQvSoccerPlayer* taker, bool crossing)
{
    boxAttackers.Clear();
    CQvSoccerTeam* rival = GetRivalTeam();
    if (!rival || !rival->m_pCampSide)
        return boxAttackers;
    CQvCampSide* side = rival->m_pCampSide;

    // Up to four runners into the box, from the last of the line-up.
    SPlayerList box;
    for (int32_t i = m_tPlayers.Size() - 1; i >= 0 && box.Size() < 4; --i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && !IsKeeper(*this, p) && (InList(m_arrDemF, p->m_iDemarcacion) || Flagged(p)))
            box.Add(p);
    }
    boxAttackers = box;

    CQvSoccerPlayer* user = nullptr;
    for (int32_t i = 0; i < m_tPlayers.Size() && !user; ++i)
        if (m_tPlayers.m_arrPlayers[i] && m_tPlayers.m_arrPlayers[i]->m_bSelected)
            user = m_tPlayers.m_arrPlayers[i];
    SPlayerList others;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && !IsKeeper(*this, p) && p != user && p != taker && !box.Contains(p))
            others.Add(p);
    }

    const int32_t kind = GetIndirectKind(AttackedGoalOf(*this), ball);
    const bool firstPost = kind == E_TIPO_LANZAMIENTO_FALTADER;
    const float s = SignOf(GetOwnGoalCentre().z);
    SortWithFallback(*this, others, firstPost ? m_arrDemS : m_arrDemR, SecondPriority());
    const CQvEVector3 foot = TouchlineFoot(ball);
    const CQvEVector3 areaCorner = side->GetPenaltyAreaCornerA();

    // In front of the area: wide by the touchline, central, and at the goal-area corner.
    if (CQvSoccerPlayer* p = TakeFirst(others))
    {
        const CQvEVector3 corner = Nearer(side->GetPenaltyAreaCornerA(), side->GetPenaltyAreaCornerB(), ball);
        const float t = 0.3f + 0.1f * Unit();
        const float x = t * corner.x + (1.0f - t) * foot.x, y = t * corner.y + (1.0f - t) * foot.y;
        PlaceAt(p, CQvEVector3(x, y, areaCorner.z + s * Unit()));
    }
    if (others.Size() > 0)
    {
        SortWithFallback(*this, others, firstPost ? m_arrDemP : m_arrDemQ, SecondPriority());
        const CQvEVector3 goal = GetNearestRivalGoalPoint(ball);
        const CQvEVector3 off = RandomOffset(3.0f);
        PlaceAt(TakeFirst(others),
                CQvEVector3(goal.x + off.x, 0.0f, areaCorner.z + (crossing ? 4.5f : 6.5f) * s + off.z));
    }
    if (others.Size() > 0)
    {
        SortWithFallback(*this, others, firstPost ? m_arrDemQ : m_arrDemP, SecondPriority());
        const CQvEVector3 corner = Nearer(side->GetGoalAreaCornerA(), side->GetGoalAreaCornerB(), ball);
        const CQvEVector3 off = RandomOffset(2.0f);
        PlaceAt(TakeFirst(others),
                CQvEVector3(corner.x + off.x, 0.0f, areaCorner.z + (crossing ? 1.0f : 2.5f) * s + off.z));
    }

    // The targets in the box: the user's player takes the first when he plays.
    const TQvEDArray<CQvEVector3>& targets = side->m_arrWallLists[firstPost ? 0 : 1];
    auto target = [&targets](uint32_t i, CQvEVector3& out) {
        if (i >= targets.count)
            return false;
        out = targets[i];
        return true;
    };
    CQvEVector3 first;
    const bool hasFirst =
        crossing ? (first = firstPost ? side->m_vIndirectCrossFirstPostA : side->m_vIndirectCrossSecondPostA, true)
                 : target(0, first);
    if (hasFirst && user)
        PlaceAt(user, first);
    else if (hasFirst && box.Size() > 0)
    {
        SortBy(box, FirstPriority());
        PlaceAt(TakeFirst(box), first);
    }

    const CQvEVector3 e = Unit(foot - ball);
    const CQvEVector3 far = rival->m_pOwnGoal ? rival->m_pOwnGoal->GetFarthestGoalPoint(ball) : ball;
    const CQvEVector3 goalArea = side->GetGoalAreaCornerA();
    const CQvEVector3 off = RandomOffset(2.0f);
    // The next three targets: in a crossing zone beyond the far post, then
    // deeper, then the side's point; else the list's next three.
    const TQvEDArray<E_DEMARCACION>* rows[3] = {nullptr, firstPost ? &m_arrDemQ : &m_arrDemP,
                                                firstPost ? &m_arrDemM : &m_arrDemN};
    for (uint32_t step = 1; step <= 3 && box.Size() > 0; ++step)
    {
        if (rows[step - 1])
            SortWithFallback(*this, box, *rows[step - 1], SecondPriority());
        else
            SortBy(box, FirstPriority());
        CQvEVector3 at;
        bool has = true;
        if (!crossing)
            has = target(step, at);
        else if (step == 1)
        {
            const float k = 0.5f + 1.5f * Unit();
            at = CQvEVector3(far.x + off.x + k * e.x, k * e.y, goalArea.z + (3.0f + Unit()) * s + off.z + k * e.z);
        }
        else if (step == 2)
        {
            const float k = 2.0f * Unit();
            at = CQvEVector3(far.x + off.x - k * e.x, -k * e.y,
                             goalArea.z + (5.0f + 2.0f * Unit()) * s + off.z - k * e.z);
        }
        else
            at = firstPost ? side->m_vIndirectCrossFirstPostB : side->m_vIndirectCrossSecondPostB;
        CQvSoccerPlayer* p = TakeFirst(box);
        if (has)
            PlaceAt(p, at);
    }

    const float goalLineZ = rival->GetOwnGoalCentre().z;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && p != taker && !p->m_bSetPiecePlaced)
            PlaceBehindBall(*this, p, taker, ball, goalLineZ);
    return boxAttackers;
}

CQvSoccerPlayer* CQvSoccerTeam::PlaceDefendersForIndirectFreeKick(const CQvEVector3& ball, CQvSoccerPlayer* taker,
                                                                  bool crossing)
{
    (void)taker;
    if (!m_pOwnGoal || !m_pCampSide)
        return nullptr;
    const CQvGoal* attacked = AttackedGoalOf(*this);
    const float s = SignOf(attacked ? attacked->GetPosition().z : -GetOwnGoalCentre().z);
    const CQvEVector3 nearest = m_pOwnGoal->GetNearestGoalPoint(ball);
    const CQvEVector3 farthest = m_pOwnGoal->GetFarthestGoalPoint(ball);
    if (CQvSoccerPlayer* keeper = KeeperOf(*this))
    {
        CQvEVector3 at = nearest + Unit(farthest - nearest) * 2.5f;
        at.z += 2.0f * s;
        PlaceAt(keeper, at);
    }

    SPlayerList free;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && !p->m_bSetPiecePlaced)
            free.Add(p);
    const bool firstPost = GetIndirectKind(m_pOwnGoal, ball) == E_TIPO_LANZAMIENTO_FALTADER;
    const CQvEVector3 areaCorner = m_pCampSide->GetPenaltyAreaCornerA();

    // A man wide, level with the area's front, towards the ball's touchline.
    if (free.Size() > 0)
    {
        const CQvSoccerTeam* rival = GetRivalTeam();
        const CQvEVector3 corner =
            rival && rival->m_pCampSide
                ? Nearer(rival->m_pCampSide->GetPenaltyAreaCornerA(), rival->m_pCampSide->GetPenaltyAreaCornerB(), ball)
                : areaCorner;
        const CQvEVector3 foot = TouchlineFoot(ball);
        const float t = 0.1f + 0.1f * Unit();
        const float x = t * foot.x + (1.0f - t) * corner.x, y = t * foot.y + (1.0f - t) * corner.y;
        const CQvEVector3 at(x, y, areaCorner.z - s * Unit());
        if (!SortBy(free, firstPost ? m_arrDemV : m_arrDemW))
            SortBy(free, SecondPriority());
        PlaceAt(TakeFirst(free), at);
    }

    CQvSoccerPlayer* wall = nullptr;
    if (free.Size() > 0)
    {
        CQvEVector3 at, along;
        ComputeWallPoint(at, ball, nearest, kWallDistance, along);
        SortBy(free, FirstPriority());
        wall = TakeFirst(free);
        PlaceAt(wall, at);
    }
    if (free.Size() > 0)
    {
        const CQvEVector3 off = RandomOffset(2.0f);
        const CQvEVector3 at(nearest.x + off.x, 0.0f, areaCorner.z + (crossing ? 2.0f : 4.0f) * s + off.z);
        SortWithFallback(*this, free, firstPost ? m_arrDemU : m_arrDemT, FirstPriority());
        PlaceAt(TakeFirst(free), at);
    }

    const int32_t table = kFreeKickTables + (firstPost ? (crossing ? 3 : 5) : (crossing ? 2 : 4));
    m_pCampSide->ReleaseDeadBallPositions(table, false, true);
    m_pCampSide->AssignDeadBallPositionsByRole(table, false, free.m_arrPlayers, free.Size());
    if (m_pCampSide->HasFreeDeadBallPosition(table, false))
    {
        m_pCampSide->AssignDeadBallPositionsByGroup(table, false, free.m_arrPlayers, free.Size(), ToRoles(m_arrDemI));
        m_pCampSide->AssignDeadBallPositionsByGroup(table, false, free.m_arrPlayers, free.Size(), ToRoles(m_arrDemJ));
        m_pCampSide->AssignDeadBallPositionsByGroup(table, false, free.m_arrPlayers, free.Size(), SecondPriority());
    }
    m_pCampSide->AssignRemainingDeadBallPositions(table, false, free.m_arrPlayers, free.Size());
    for (int32_t i = 0; i < free.Size(); ++i)
    {
        const CQvEVector3 off = RandomOffset(0.75f);
        free.m_arrPlayers[i]->m_tSetPiecePosition.x += off.x;
        free.m_arrPlayers[i]->m_tSetPiecePosition.z += off.z;
    }
    return wall;
}

bool CQvSoccerTeam::CollectWideFreeKickRunners(SPlayerList& runners, SPlayerList excluded)
{
    static const E_DEMARCACION kRunners[] = {QVN_DEMARCACION_DELANTEROCENTRO,   QVN_DEMARCACION_EXTREMODERECHO,
                                             QVN_DEMARCACION_EXTREMOIZQUIERDO,  QVN_DEMARCACION_MEDIAPUNTACENTRO,
                                             QVN_DEMARCACION_MEDIAPUNTADERECHO, QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO};
    static const int32_t kDefenders[] = {QVN_DEMARCACION_LATERALDERECHO, QVN_DEMARCACION_LATERALIZQUIERDO,
                                         QVN_DEMARCACION_CENTRALDERECHO, QVN_DEMARCACION_CENTRALIZQUIERDO,
                                         QVN_DEMARCACION_LIBERO};
    static const int32_t kSupport[] = {QVN_DEMARCACION_PIVOTEDERECHO,
                                       QVN_DEMARCACION_PIVOTEIZQUIERDO,
                                       QVN_DEMARCACION_MEDIOCENTROORGANIZADOR,
                                       QVN_DEMARCACION_MEDIOCENTRODEFENSIVO,
                                       QVN_DEMARCACION_INTERIORDERECHO,
                                       QVN_DEMARCACION_INTERIORIZQUIERDO,
                                       QVN_DEMARCACION_LATERALDERECHO,
                                       QVN_DEMARCACION_LATERALIZQUIERDO,
                                       QVN_DEMARCACION_CENTRALDERECHO,
                                       QVN_DEMARCACION_CENTRALIZQUIERDO,
                                       QVN_DEMARCACION_LIBERO};
    auto among = [](const auto& list, int32_t d) {
        return std::find(std::begin(list), std::end(list), d) != std::end(list);
    };
    TQvEDArray<E_DEMARCACION> order;
    for (E_DEMARCACION d : kRunners)
        order.Append(d);
    GetPlayersInDemarcaciones(runners, order);
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && Flagged(p) && !excluded.Contains(p) && among(kDefenders, p->m_iDemarcacion))
            runners.Add(p);
    }
    if (runners.Size() >= 4)
        return false;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && !excluded.Contains(p) && among(kSupport, p->m_iDemarcacion))
            runners.Add(p);
    }
    return true;
}

void CQvSoccerTeam::PlaceAttackersForWideFreeKick(int32_t kind, CQvEVector3 ball, CQvSoccerPlayer* taker,
                                                  CQvSoccerPlayer* second)
{
    CQvSoccerTeam* rival = taker && taker->m_pTeam ? taker->m_pTeam->GetRivalTeam() : GetRivalTeam();
    if (!rival || !rival->m_pCampSide)
        return;
    CQvCampSide* side = rival->m_pCampSide;
    const int32_t index = kFreeKickTables + (kind == E_TIPO_LANZAMIENTO_FALTAIZQ ? 1 : 0);
    TQvEDArray<CQvDeadBallPosition>& table = side->GetTable(index);
    side->ReleaseDeadBallPositions(index, true, false);
    ClearSetPiecePlacement();

    SPlayerList takers;
    takers.Add(taker);
    takers.Add(second);
    SPlayerList runners;
    const bool support = CollectWideFreeKickRunners(runners, takers);

    // The forward line of the table.
    static const int32_t kForwardSpots[] = {0x100, 0x800, 0x2000, 0x8000, 0x10000};
    TQvEDArray<CQvDeadBallPosition*> forward;
    for (CQvDeadBallPosition& spot : table)
        if (spot.m_bAttacking &&
            std::find(std::begin(kForwardSpots), std::end(kForwardSpots), spot.m_iRoleMask) != std::end(kForwardSpots))
            forward.Append(&spot);

    side->AssignDeadBallPositionsByRole(index, true, runners.m_arrPlayers, runners.Size());
    if (CQvCampSide::HasFreeDeadBallPositionInList(forward, true))
    {
        for (const TQvEDArray<E_DEMARCACION>* group : {&m_arrDemM, &m_arrDemN, &m_arrDemO})
            side->AssignDeadBallPositionsByGroup(index, true, runners.m_arrPlayers, runners.Size(), ToRoles(*group));
        if (support)
            side->AssignDeadBallPositionsByGroup(index, true, runners.m_arrPlayers, runners.Size(), FirstPriority());
    }
    // Runners without a spot wait at the front of the area.
    for (int32_t i = 0; !support && i < runners.Size(); ++i)
    {
        CQvSoccerPlayer* p = runners.m_arrPlayers[i];
        if (!p || p->m_bSetPiecePlaced)
            continue;
        PlaceAtDemarcacionPoint(p, taker, ball);
        PlaceOnAreaFront(p, 3.0f + 3.0f * Unit());
        p->m_bSetPiecePlaced = true;
    }

    // The forward line is kept for the runners: the midfield groups take the rest.
    for (CQvDeadBallPosition* spot : forward)
        spot->m_bTaken = true;
    SPlayerList midfield;
    const TQvEDArray<int32_t> first = FirstPriority();
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p && !p->m_bSetPiecePlaced && !takers.Contains(p) &&
            std::find(first.begin(), first.end(), p->m_iDemarcacion) != first.end())
            midfield.Add(p);
    }
    SortBy(midfield, m_arrDemP);
    side->AssignDeadBallPositionsByGroup(index, true, midfield.m_arrPlayers, midfield.Size(), ToRoles(m_arrDemP));
    SortBy(midfield, m_arrDemQ);
    side->AssignDeadBallPositionsByGroup(index, true, midfield.m_arrPlayers, midfield.Size(), ToRoles(m_arrDemQ));
    SortBy(midfield, first);
    side->AssignDeadBallPositionsByGroup(index, true, midfield.m_arrPlayers, midfield.Size(), first);
    for (CQvDeadBallPosition* spot : forward)
        if (!spot->m_pPlayer)
            spot->m_bTaken = false;

    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p || p->m_bSetPiecePlaced || takers.Contains(p))
            continue;
        PlaceAtDemarcacionPoint(p, taker, ball);
        PlaceOnAreaFront(p, 3.0f + 3.0f * Unit());
        p->m_bSetPiecePlaced = true;
    }

    // The second taker beside the ball, inside the pitch.
    if (second)
    {
        const CQvEVector3 beyond = ball + Unit(ball) * 2.5f;
        const CQvEVector3 clamped = ClampToPitch(beyond, 0.0f);
        CQvEVector3 at = beyond;
        if (clamped.x != beyond.x || clamped.y != beyond.y || clamped.z != beyond.z)
        {
            const CQvCampSide* own = second->m_pTeam ? second->m_pTeam->m_pCampSide : nullptr;
            const float step = 4.0f + 0.5f * Unit();
            at = ClampToPitch(CQvEVector3(ball.x, ball.y, own && own->GetSide() != 0 ? ball.z - step : ball.z + step),
                              0.0f);
        }
        PlaceAt(second, at);
    }

    CQvSoccerPlayer* designated = g_pCamp ? g_pCamp->m_pDesignatedPlayer : nullptr;
    if (designated && taker && designated->m_pTeam == taker->m_pTeam)
        ClaimBestSpotForDesignated(forward, ball, taker, ball);
}
