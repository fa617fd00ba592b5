// Small numeric helpers of the match players: the rating curve of a duel,
// kick-kind mapping, the angle record of a rival, and quaternion, plane and
// point steps in the Direct3D conventions (row vectors, q1 then q2).
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

// a and b clamped to [0.1, 2]; below 0.3 while b < a, from 0.3 up to 1.0 while b >= a.
float QualityCurve(float a, float b);
// The record's first value 2..6 becomes 0..4; anything else (or no record) -1.
int32_t MapKickKind(const int32_t* record);

// A player seen from another: who he is and the angle atan2(z, x) of the
// normalised ground vector towards him.
struct SPlayerAngle
{
    SPlayerAngle(const CQvSoccerPlayer* player, CQvSoccerPlayer* other);
    CQvSoccerPlayer* m_pPlayer = nullptr;
    float m_fAngle = 0.0f;
};

// v turned by the unit quaternion q: v + 2w (q x v) + 2 q x (q x v).
CQvEVector3 RotateByQuaternion(const CQvEQuaternion& q, const CQvEVector3& v);
// p moved onto the plane along its normal.
CQvEVector3 ProjectOnPlane(const CQvEPlane& plane, const CQvEVector3& p);
// The rotation that takes a to b: normalise(conjugate(a) then b).
CQvEQuaternion* QuaternionDelta(CQvEQuaternion* out, const CQvEQuaternion* a, const CQvEQuaternion* b);
// The rotation of q with the translation row set to position.
CQvEMatrix* MatrixFromQuaternion(CQvEMatrix* out, const CQvEQuaternion* q, const CQvEVector3& position);
// The point lands on the target when strictly nearer than the step; else it
// moves the step towards it.
void MovePointTowards(CQvEVector3& point, float maxStep, const CQvEVector3& target);
