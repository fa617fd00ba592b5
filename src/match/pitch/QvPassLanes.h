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
} // namespace qvlanes
