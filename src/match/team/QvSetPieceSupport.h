// Small pieces shared by the team's set-piece placements: draws of the
// engine generator, the placement of a player on a point or a dead-ball spot,
// the posts of a goal and the sorts by demarcation lists.
#pragma once

#include <cstdint>

#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"

namespace qvsetpiece {

// Uniform in [0, 1] from the low 15 bits of the next draw.
inline float Unit() { return static_cast<float>(RandomNext() & 0x7FFFu) / 32767.0f; }

// A random offset within the half-width: the three components drawn together
// again until the vector fits.
inline CQvEVector3 RandomOffset(float halfWidth)
{
    for (;;)
    {
        const float x = (Unit() - 0.5f) * 2.0f * halfWidth;
        const float y = (Unit() - 0.5f) * 2.0f * halfWidth;
        const float z = (Unit() - 0.5f) * 2.0f * halfWidth;
        if (x * x + y * y + z * z <= halfWidth * halfWidth)
            return CQvEVector3(x, y, z);
    }
}

// Normalised; a vector of length at most 1e-7 is scaled by 1e7 instead.
inline CQvEVector3 Unit(const CQvEVector3& v)
{
    const float length = v.Length();
    return length <= 1e-7f ? v * 1e7f : v / length;
}

// The player's restart destination; both placement fields take the point.
inline void PlaceAt(CQvSoccerPlayer* player, const CQvEVector3& point)
{
    if (!player)
        return;
    player->m_tSetPiecePosition = point;
    player->m_tDemarcacionPoint = point;
    player->m_bSetPiecePlaced = true;
}

// The spot given to the player, recorded on the spot.
inline void TakeSpot(CQvDeadBallPosition& spot, CQvSoccerPlayer* player)
{
    PlaceAt(player, spot.m_vPosition);
    spot.m_bTaken = true;
    spot.m_pPlayer = player;
}

inline bool InList(const TQvEDArray<E_DEMARCACION>& list, int32_t demarcacion)
{
    for (E_DEMARCACION d : list)
        if (static_cast<int32_t>(d) == demarcacion)
            return true;
    return false;
}

inline TQvEDArray<int32_t> ToRoles(const TQvEDArray<E_DEMARCACION>& list)
{
    TQvEDArray<int32_t> roles;
    for (E_DEMARCACION d : list)
        roles.Append(static_cast<int32_t>(d));
    return roles;
}

// The pitch manager's sort by a demarcation list: whether any listed player's
// demarcation is in it. Nothing moves without a pitch.
inline bool SortBy(SPlayerList& players, const TQvEDArray<int32_t>& list)
{
    return g_pCamp ? g_pCamp->OrderByDemarcation(players, list) : false;
}
inline bool SortBy(SPlayerList& players, const TQvEDArray<E_DEMARCACION>& list)
{
    return SortBy(players, ToRoles(list));
}

// The first priority list puts the forwards first, the second the defenders.
inline TQvEDArray<int32_t> FirstPriority() { return g_pCamp ? g_pCamp->m_arrAttackOrder : TQvEDArray<int32_t>(); }
inline TQvEDArray<int32_t> SecondPriority() { return g_pCamp ? g_pCamp->m_arrDefenceOrder : TQvEDArray<int32_t>(); }

inline CQvEVector3 FirstPost(const CQvGoal* goal)
{
    if (!goal)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    return goal->m_pLeftPost ? goal->m_pLeftPost->m_tSegment.a : goal->GetPosition();
}
inline CQvEVector3 SecondPost(const CQvGoal* goal)
{
    if (!goal)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    return goal->m_pRightPost ? goal->m_pRightPost->m_tSegment.a : goal->GetPosition();
}

inline float DistanceSq(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).LengthSq(); }

// The foot of the point on the nearer touchline.
inline CQvEVector3 TouchlineFoot(const CQvEVector3& point)
{
    CQvEVector3 foot = point;
    if (g_pCamp)
        g_pCamp->GetNearestTouchlinePoint(foot, point);
    return foot;
}

inline CQvEVector3 ClampToPitch(const CQvEVector3& point, float margin)
{
    return g_pCamp ? g_pCamp->ClampToPitch(point, margin) : point;
}

} // namespace qvsetpiece
