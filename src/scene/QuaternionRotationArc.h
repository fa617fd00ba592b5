#pragma once
#include "core/QvEMath.h"

// The shortest-arc rotation that turns the direction `from` onto `to`.
// Opposite directions turn half a circle about an axis square to `from`;
// a zero-length input gives the identity.
void QuaternionRotationArc(CQvEQuaternion& out, const CQvEVector3& from, const CQvEVector3& to);
