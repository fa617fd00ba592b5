#pragma once
// Where a collision structure stands in the world: a world matrix with its
// inverse (computed on demand), the scale it was built with and flags that
// let readers take fast paths for identity matrices and unit scale. Built by
// the protocol: clear the flags, SetScale, then SetMatrixSnapped when the
// scale is unit, else SetMatrix.
#include <cstdint>

#include "core/QvEMath.h"

inline constexpr uint32_t QV_TRANSFORM_INVERSE_VALID = 0x2;
inline constexpr uint32_t QV_TRANSFORM_SCALE_SET = 0x10;
inline constexpr uint32_t QV_TRANSFORM_MATRIX_IDENTITY = 0x10000;
inline constexpr uint32_t QV_TRANSFORM_INVERSE_IDENTITY = 0x20000;
inline constexpr uint32_t QV_TRANSFORM_UNIT_SCALE = 0x40000;
inline constexpr uint32_t QV_TRANSFORM_UNIFORM_SCALE = 0x80000;
inline constexpr uint32_t QV_TRANSFORM_NO_TRANSLATION = 0x100000;
// Identity matrix with unit scale.
inline constexpr uint32_t QV_TRANSFORM_IDENTITY = 0x1F0010;

class CQvETransform
{
public:
    CQvEMatrix m_mMatrix;
    CQvEMatrix m_mInverse;
    CQvEVector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fMaxScale = 1.0f;
    uint32_t m_uFlags = 0;

    void SetIdentity();
    // True (and the unit and uniform bits) when the scale is within
    // 1.1920929e-5 of (1, 1, 1).
    bool SetScale(const CQvEVector3& scale);
    void SetMatrix(const CQvEMatrix& m);
    // A matrix within 1e-4 of the identity in every row becomes exactly the
    // identity; otherwise SetMatrix.
    bool SetMatrixSnapped(const CQvEMatrix& m);
    // The building protocol in one call.
    void Build(const CQvEMatrix& m, const CQvEVector3& scale);

    bool IsIdentity() const { return (m_uFlags & QV_TRANSFORM_IDENTITY) == QV_TRANSFORM_IDENTITY; }
    // Computes the inverse when its valid bit is clear.
    const CQvEMatrix& GetInverse();
};
