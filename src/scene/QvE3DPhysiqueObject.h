// A 3-D object with a skeleton: its bones place attached objects and trees.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Collision data an object owns: blockers, collisions and a pivot point.
struct CQvEPhysicsData
{
    // With flag 0x100 the pivot is mapped through the physique's bone matrix.
    static constexpr uint32_t PIVOT_ON_BONE = 0x100;
    // Pending: the blocker and collision arrays.
    CQvEVector3 m_vPivot;
    uint32_t m_uPivotFlags = 0;
};

// Pending: skeleton, bone update and skinning of physique objects.
class CQvE3DPhysiqueObject : public CQvE3DObject
{
public:
    CQvE3DPhysiqueObject() = default;
    CQvE3DPhysiqueObject(const CQvE3DPhysiqueObject& other) : CQvE3DObject(other) {}

    CQvE3DPhysiqueObject* GetPhysique() override { return this; }
    bool CastsShadow() override;
    bool ReceivesShadow() override;

    bool AreBonesDirty() const { return m_bBonesDirty; }
    void UpdateBones();
    void MarkBonesNeeded() { m_bBonesNeeded = true; }
    // The bone's matrix in model space, and times the object's world matrix.
    CQvEMatrix GetBoneModelMatrix(int32_t bone);
    CQvEMatrix GetBoneWorldMatrix(int32_t bone);

    bool m_bBonesDirty = false;
    bool m_bBonesNeeded = false;
};
