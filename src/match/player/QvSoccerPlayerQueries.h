// The free half of the match player's queries (lists filtered or sorted by
// position, the forward cone, block and rebound points, zones built around a
// point, the rays of the shot-lane search) and the small pieces of pitch
// knowledge the player's query files share.
#pragma once

#include <bit>
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/pitch/QvZona.h"
#include "match/player/QvSoccerPlayer.h"

class CQvCamp;
class CQvGoal;
class CQvSoccerTeam;

// The listed players within r of the centre (their predicted positions when asked).
int32_t FilterPlayersInRadius(SPlayerList& out, SPlayerList list, float r, const CQvEVector3& centre, bool predicted);
// greater: the players with z below the reference; otherwise those above it.
int32_t FilterPlayersByZ(SPlayerList& out, SPlayerList list, float z, bool greater);
int32_t FilterPlayersBelowZ(SPlayerList& out, SPlayerList list, float z);
// Ascending squared distance to the point, equal keys in list order; keys
// (when given) receive the squared distances in the sorted order.
void SortPlayersByDistance(SPlayerList& list, const CQvEVector3& point, bool predicted, float* keys = nullptr);
// His teammates, less himself and the goalkeeper, in the half his team defends.
int32_t CountTeammatesInOwnHalf(const CQvSoccerPlayer* player);
// No outfield rival of the team within 60 degrees of its attack axis seen from the point.
bool IsForwardConeClear(const CQvEVector3& point, const CQvSoccerTeam* team);
// Where the line through the player along x meets the vertical plane through
// the other and the player's own goal centre; false (out untouched) when parallel.
bool GetGoalLineBlockPoint(const CQvSoccerPlayer* player, const CQvSoccerPlayer* other, CQvEVector3& out);
// A point on the front line of his goalkeeper's goal area for a rebound.
CQvEVector3& GetReboundPoint(CQvEVector3& out, const CQvSoccerPlayer* player);
// A rectangle of w along x and h along z about the centre, with its frame.
void MakeRectangleZone(SZona& zone, const CQvEVector3& centre, float w, float h);

// Removes every entry of a draw list (entries that begin with their object,
// m_pObject) whose object is the given one; the rest keep their order.
template <class Entry> void RemoveFromDrawList(TQvEDArray<Entry>& list, const void* object)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (static_cast<const void*>(list[i].m_pObject) != object)
            list[kept++] = list[i];
    list.SetCount(kept);
}

// One ray of the shot-lane search.
struct CQvRayCastingHelper
{
    CQvEVector3 m_tDirection{0.0f, 0.0f, 0.0f};
    // Where the ray enters its nearest blocker, and how far from the origin (-1 while nothing was hit).
    CQvEVector3 m_tNearestHit{0.0f, 0.0f, 0.0f};
    float m_fNearestHitDist = -1.0f;
    uint32_t m_uHitCount = 0;
    uint8_t m_uFlagA = 0;
    uint8_t m_uFlagB = 0;
};

// The ray a shot-lane search heads along: the middle of the longest run of
// least-blocked rays when some are free (equal runs: the first), else the
// ray whose blocker is hit farthest away (ray 0 when none is). free is set
// when the chosen ray is free.
int32_t ChooseShotLaneRay(const CQvRayCastingHelper* rays, int32_t count, bool& free);

namespace qvplayer {
// The match's pitch manager; null outside a match.
CQvCamp* Camp();
// The other of the pitch's two teams; null without one.
CQvSoccerTeam* RivalOf(const CQvSoccerTeam* team);
// The goal the team defends and the goal it attacks.
const CQvGoal* OwnGoal(const CQvSoccerTeam* team);
const CQvGoal* RivalGoal(const CQvSoccerTeam* team);
CQvEVector3 OwnGoalCentre(const CQvSoccerTeam* team);
CQvEVector3 RivalGoalCentre(const CQvSoccerTeam* team);
// The side (0 the positive-z end) whose goal the team defends.
int32_t SideOf(const CQvSoccerTeam* team);
// Whether the player fills the team's goalkeeper slot (compared by agent id).
bool IsKeeperSlot(const CQvSoccerTeam* team, const CQvSoccerPlayer* player);
inline bool IsGoalkeeperByDemarcacion(const CQvSoccerPlayer* player) { return player->m_iDemarcacion == 1; }
// 1 the side's initiation zone, 2 its creation zone, 3 elsewhere; bounds count.
int32_t AreaCode(const CQvCamp* camp, int32_t side, const CQvEVector3& point);
// The feet of a ground point on the two touchlines.
void TouchlineFeet(const CQvEVector3& point, CQvEVector3& a, CQvEVector3& b);
CQvEVector3 ClampToPitch(const CQvEVector3& point, float margin);

inline float Dot3(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float DistSq(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).LengthSq(); }
inline float DistSq2D(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
// The float whose bits are those of v shifted right by one plus 0x1FC00000.
inline float ApproxSqrt(float v)
{
    return std::bit_cast<float>(static_cast<uint32_t>((std::bit_cast<int32_t>(v) >> 1) + 0x1FC00000));
}
// v normalised; a length of at most 1e-7 multiplies by 1e7 instead.
inline CQvEVector3 Normalised(const CQvEVector3& v)
{
    const float length = v.Length();
    return length <= 1e-7f ? v * 1e7f : v / length;
}
// Degrees between two unit vectors, from acos of their dot product.
float AngleDegrees(const CQvEVector3& a, const CQvEVector3& b);
// Whether a rehearsed play of either match team runs.
bool IsAnyRehearsedPlayRunning();
// Whether the team has a tactic card of the kind in play.
bool IsTeamCardActive(const CQvSoccerTeam* team, int32_t kind);
// A commentary line by its code, on the main thread.
void SayComment(const char* code);
// The player's position, or his predicted one.
inline CQvEVector3 PositionOf(const CQvSoccerPlayer* p, bool predicted)
{
    return predicted ? p->GetPredictedPosition() : p->m_tPosition;
}
const SPlayerList* PlayersOf(const CQvSoccerTeam* team);
// Where the player will be in t seconds at his current pace along his facing,
// as the team's UpdatePredictedPositions puts it, without writing him.
CQvEVector3 PredictedPosition(const CQvSoccerPlayer* p, float t);
} // namespace qvplayer
