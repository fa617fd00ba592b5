#pragma once
#include <gtest/gtest.h>

#include "core/math/QvEMath.h"

// Component-wise comparison of a vector with a tolerance.
inline void ExpectVec(const CQvEVector3& v, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}
