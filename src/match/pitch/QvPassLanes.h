// The pass-lane model the receiver and target choices share: a short segment
// across the pass line at every rival, longer when he faces the passer.
#pragma once

#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

namespace qvlanes {
// Half the blocking segment's length of a blocker at `at` facing `facing`
// (a unit ground vector) for a pass from the origin.
float BlockingHalfLength(const CQvEVector3& at, const CQvEVector3& facing, const CQvEVector3& origin);
// Whether the blocker at `at` (facing `facing`) cuts the ground pass from the
// origin to the target; on a cut, crossingKey (when given) receives the
// squared distance from the nearer end of his segment to the crossing point.
bool IsLaneCut(const CQvEVector3& origin, const CQvEVector3& target, const CQvEVector3& at, const CQvEVector3& facing,
               float* crossingKey = nullptr);

// A pass line on the pitch's plane, for testing many blockers against it.
struct SLane
{
    CQvEVector2 m_tOrigin;
    CQvEVector2 m_tTarget;
    // Unit, square to the line.
    CQvEVector2 m_tAcross;
};
SLane MakeLane(const CQvEVector3& origin, const CQvEVector3& target);
// IsLaneCut for a blocker whose place on the plane (Vector3ToPitch2) and half
// length (BlockingHalfLength, for the lane's origin) are given.
bool IsLaneCutBy(const SLane& lane, const CQvEVector2& at, float halfLength, float* crossingKey = nullptr);
} // namespace qvlanes
