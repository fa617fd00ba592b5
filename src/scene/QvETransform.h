// A world placement of a collision structure: the matrix with what readers
// want to know about it without recomputing (inverse on demand, scale,
// largest scale component) and flags for their fast paths.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"

class CQvETransform
{
public:
    // The inverse field holds the inverse of the matrix.
    static constexpr uint32_t HAS_INVERSE = 0x2;
    // A scale has been given.
    static constexpr uint32_t HAS_SCALE = 0x10;
    // The matrix is exactly the identity.
    static constexpr uint32_t IDENTITY = 0x10000;
    // The inverse field holds the identity.
    static constexpr uint32_t IDENTITY_INVERSE = 0x20000;
    static constexpr uint32_t UNIT_SCALE = 0x40000;
    static constexpr uint32_t UNIFORM_SCALE = 0x80000;
    static constexpr uint32_t NO_TRANSLATION = 0x100000;
    // Identity with unit scale: the readers' fastest path.
    static constexpr uint32_t IDENTITY_UNIT = 0x1F0010;

    void SetIdentity();
    // True when the scale counts as unit scale.
    bool SetScale(const CQvEVector3& scale);
    void SetMatrix(const CQvEMatrix& matrix);
    // A matrix whose rows lie within 1e-4 of the identity's becomes the exact
    // identity (true); any other is stored by SetMatrix (false).
    bool SetMatrixSnapped(const CQvEMatrix& matrix);
    // The placement of an object: flags cleared, scale given, and the matrix
    // snapped when the scale is unit.
    void Build(const CQvEMatrix& matrix, const CQvEVector3& scale);
    // The inverse, computed once and kept.
    const CQvEMatrix& GetInverse();

    CQvEMatrix m_mMatrix;
    CQvEMatrix m_mInverse;
    CQvEVector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fMaxScale = 1.0f;
    uint32_t m_uFlags = 0;
};
