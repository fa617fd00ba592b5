// The bones of a skinned model as the animation code sees them: each bone
// hangs from an earlier one (or from the model) and has a length by which
// animated positions, stored per unit of bone length, are scaled.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

// Bone information bit: the bones follow the standard biped order.
inline constexpr uint32_t QV_BONES_BIPED_ORDER = 1u << 17;

struct CQvESkeletonBone
{
    int32_t m_iParent = -1;
    float m_fLength = 1.0f;
    CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qRotation;
};

class CQvESkeleton
{
public:
    TQvEDArray<CQvESkeletonBone> m_arrBones;
    uint32_t m_uBoneInfo = 0;
    // Whether the model's mesh has vertex positions (a model that failed to load has none).
    bool m_bHasPositions = false;
};
