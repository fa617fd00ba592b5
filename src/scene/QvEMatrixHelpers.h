// Matrix and quaternion helpers of the scene, in the extension library's
// conventions (row vectors, left-handed).
#pragma once

#include "core/math/QvEMath.h"

// The normalised rotation of the matrix's upper 3 x 3 part.
CQvEQuaternion QuaternionFromMatrix(const CQvEMatrix& m);
CQvEQuaternion QuaternionConjugate(const CQvEQuaternion& q);
// The rotation of the quaternion with the translation t.
CQvEMatrix MatrixFromRotationTranslation(const CQvEQuaternion& q, const CQvEVector3& t);
// Left-handed view from the eye towards the target.
CQvEMatrix MatrixLookAtLH(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up);
// Left-handed perspective: vertical field of view, width / height, clip distances.
CQvEMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
CQvEVector3 Normalized(const CQvEVector3& v);
float Dot(const CQvEVector3& a, const CQvEVector3& b);
CQvEVector3 Cross(const CQvEVector3& a, const CQvEVector3& b);
