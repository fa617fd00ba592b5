#pragma once
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

// A polyline of 3-D points. Its two queries live with the other geometry
// queries (QvEGeometry.cpp).
class CQvEVector3Array : public TQvEDArray<CQvEVector3>
{
public:
    using TQvEDArray<CQvEVector3>::TQvEDArray;

    // Nearest point to p; index (of the nearest segment) and param (the
    // unclamped projection of p on it) are written when given. No points:
    // false. One point: out is p itself, index and param left alone.
    bool ClosestPoint(const CQvEVector3& p, CQvEVector3& out, uint32_t* index = nullptr, float* param = nullptr) const;
    // Whether this polyline follows the other vertex by vertex within the
    // squared tolerance, skipping vertices of either that lie on the chord of
    // their neighbours. One orientation only.
    bool FollowsWithin(const CQvEVector3Array& other, float toleranceSq) const;
};
