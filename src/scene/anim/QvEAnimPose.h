// Poses: per object of a hierarchy, the value records that animations write
// by sampling, that blending mixes and that Apply puts on the objects.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "scene/anim/QvEAnim.h"

class CQvE3DObject;
class CQvESkeleton;

// State bit of a value record: the last sampling or blending gave it no data.
inline constexpr uint16_t QVPOSE_NO_DATA = 0x1;

class CQvEAnimPoseValue
{
public:
    // Neutral value of the type; channel values start without data.
    void Init(uint16_t type, uint32_t id);
    bool HasData() const { return !(m_uState & QVPOSE_NO_DATA); }

    uint16_t m_uType = 0;
    uint16_t m_uState = 0;
    uint32_t m_uId = 0;
    CQvEAnimValue m_tValue;
};

class CQvEAnimPoseObject
{
public:
    // Fills the object for a scene object: own position and rotation, and one of each per bone.
    void Init(CQvE3DObject* object);
    CQvEAnimPoseValue* GetValue(uint32_t slot)
    {
        return slot < m_arrValues.count && m_arrValues.data[slot] >= 0 ? &m_arrRecords[uint32_t(m_arrValues.data[slot])]
                                                                       : nullptr;
    }
    // At least n slots; new ones are empty.
    void GrowSlots(uint32_t n);
    // Adds a record in an empty slot, growing the slots as needed.
    void AddValue(uint32_t slot, uint16_t type, uint32_t id);
    void ApplyValue(const CQvEAnimPoseValue& value);

    CQvEString m_sName;
    int32_t m_iNameId = -1;
    uint8_t m_bActive = 0;
    CQvE3DObject* m_pTarget = nullptr;
    // All value records of the object, one after the other.
    TQvEDArray<CQvEAnimPoseValue> m_arrRecords;
    // Per slot, the record's index in m_arrRecords; -1 when the slot has none.
    TQvEDArray<int32_t> m_arrValues;
};

class CQvEAnimPose : public TQvEDArray<CQvEAnimPoseObject>
{
public:
    CQvEAnimPose() = default;
    // An empty pose for the root that takes the source's objects and slots.
    CQvEAnimPose(const CQvEAnimPose& source, CQvE3DObject* root);

    void Build(CQvE3DObject* root);
    // Puts the values of the objects from the row on onto their targets.
    void Apply(uint32_t firstRow = 0);
    // Whether an object from the row on is active: Apply and a blend from the row on read none else.
    bool HasActiveObject(uint32_t firstRow) const;
    void Merge(const CQvEAnimPose& source);
    void AddAnim(const CQvEAnim& anim);
    void SetPosition(uint32_t row, int32_t channel, const CQvEVector3& value);
    void SetRotation(uint32_t row, int32_t channel, const CQvEQuaternion& value);
    CQvEAnimPoseObject* FindById(int32_t nameId);

    CQvE3DObject* m_pRoot = nullptr;

private:
    void SetValue(uint32_t row, uint32_t slot, const CQvEAnimValue& value);
};

// The skeleton that measures animations when they load, made once from the first biped model.
void SetupScratchSkeleton(const CQvESkeleton& skeleton);
uint32_t GetScratchBoneCount();
