// A 3-D object with a skeleton: its bones place attached objects and trees.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvESkeleton.h"

// Collision data an object owns: blockers, collisions and a pivot point.
struct CQvEPhysicsData
{
    // With flag 0x100 the pivot is mapped through the physique's bone matrix.
    static constexpr uint32_t PIVOT_ON_BONE = 0x100;
    // Nothing in the program reads blocker or collision arrays: only the pivot is kept.
    CQvEVector3 m_vPivot;
    uint32_t m_uPivotFlags = 0;
};

class CQvE3DPhysiqueObject;

// Bits of a bone's left placements: a placement a pose left to its source, written when first read.
inline constexpr uint8_t QVBONE_LEFT_POSITION = 0x1;
inline constexpr uint8_t QVBONE_LEFT_ROTATION = 0x2;

// Where the placements of a posed body's bones come from when the pose left them unwritten (a
// frame reads a few bones of a body, never all of them): asked for a bone's the first time it is read.
class IQvEBoneSource
{
public:
    // Writes the bone's placements (SetLeftBone) as the pose would have written them.
    virtual void WriteLeftBone(CQvE3DPhysiqueObject& body, uint32_t bone) const = 0;
    // The body goes: the source no longer names it.
    virtual void ForgetBody(const CQvE3DPhysiqueObject& body) = 0;

protected:
    ~IQvEBoneSource() = default;
};

// One bone of an object's skeleton: what poses write and the model-space matrix derived from it.
struct CQvEBoneState
{
    int32_t m_iParent = -1;
    float m_fLength = 1.0f;
    CQvEVector3 m_vLocalPosition{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qLocalRotation;
    CQvEMatrix m_mModel;
    // The count of the owner's bone writes when m_mModel was made; another count: not made since.
    uint32_t m_uMade = 0;
    // What m_mModel was made from: the placements, and the parent's matrix by the number of the make
    // that made it (kNoParentMake for none). A make from the same keeps the matrix it would make again.
    CQvEVector3 m_vMadePosition{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qMadeRotation;
    uint64_t m_uMadeParent = 0;
    // The owner's number of the make that made m_mModel; 0 before the first.
    uint64_t m_uMake = 0;
};

// An object whose model is skinned: its bones start in the model's rest placement and poses move them.
class CQvE3DPhysiqueObject : public CQvE3DObject
{
public:
    CQvE3DPhysiqueObject() = default;
    // The copy has every placement written: what the other left to its source is asked for now.
    CQvE3DPhysiqueObject(const CQvE3DPhysiqueObject& other);
    CQvE3DPhysiqueObject& operator=(const CQvE3DPhysiqueObject&) = delete;
    ~CQvE3DPhysiqueObject() override;

    CQvE3DPhysiqueObject* GetPhysique() override { return this; }
    // A new model with bones brings its skeleton.
    void SetModel(CQvEModel model) override;
    bool CastsShadow() override;
    bool ReceivesShadow() override;

    // Takes the bones of a skeleton in their rest placement.
    void SetSkeleton(const CQvESkeleton& skeleton);
    uint32_t GetBoneCount() const { return m_arrBones.count; }
    float GetBoneLength(uint32_t bone) const { return bone < m_arrBones.count ? m_arrBones[bone].m_fLength : 1.0f; }
    void SetBoneLocalPosition(uint32_t bone, const CQvEVector3& position);
    void SetBoneLocalRotation(uint32_t bone, const CQvEQuaternion& rotation);
    // The bone with its placements written (asked of the source when left to it); null past the bones.
    const CQvEBoneState* GetBone(uint32_t bone);

    // A pose leaves bones' placements to the source (per bone, QVBONE_LEFT_POSITION and _ROTATION in
    // the array): a write of each, made (SetLeftBone) when first read. A later write of a placement
    // replaces what was left; what another source was left is written first.
    void LeaveBones(IQvEBoneSource* source, const uint8_t* placements);
    // What the source gives for a bone it was left: only the placements still left are written.
    void SetLeftBone(uint32_t bone, const CQvEVector3& position, const CQvEQuaternion& rotation);
    // Asks the source now for every placement still left to it; with forget, the source is let go.
    void WriteLeftBones(bool forget);
    const IQvEBoneSource* GetBoneSource() const { return m_pBoneSource; }
    // The bone's placements (QVBONE_LEFT_*) still to be asked of the bone source.
    uint8_t GetLeftPlacements(uint32_t bone) const { return bone < m_arrLeft.size() ? m_arrLeft[bone] : 0; }

    bool AreBonesDirty() const { return m_bBonesDirty; }
    // Makes every bone's matrix from the local placements now.
    void UpdateBones();
    // The same for whoever asks next, but each bone's matrix is made when it is first read (the
    // match's headless frame reads a few bones a player, never all of them): the same matrices,
    // the same pose stamp and dirty flag as UpdateBones.
    void UpdateBonesWhenRead();
    // Grows each time the bones are brought up to date: what follows the pose
    // (a ball tree on the bones) tells by it that the pose moved.
    uint32_t GetPoseStamp() const { return m_uPoseStamp; }
    void MarkBonesNeeded() { m_bBonesNeeded = true; }
    // The bone's matrix in model space, and times the object's world matrix.
    CQvEMatrix GetBoneModelMatrix(int32_t bone);
    CQvEMatrix GetBoneWorldMatrix(int32_t bone);

    // The local placements are written through the setters above (which count the writes):
    // a matrix made before a write is made again when it is next read. A placement left to the
    // bone source (GetLeftPlacements) is read through GetBone.
    TQvEDArray<CQvEBoneState> m_arrBones;
    bool m_bBonesDirty = false;
    bool m_bBonesNeeded = false;
    uint32_t m_uPoseStamp = 0;

private:
    // The bone's matrix, made first (with its parents') when a write came after it.
    const CQvEMatrix& MadeBone(uint32_t bone);
    void MakeBone(uint32_t bone);

    void WriteLeftBone(uint32_t bone)
    {
        if (bone < m_arrLeft.size() && m_arrLeft[bone] && m_pBoneSource)
            m_pBoneSource->WriteLeftBone(*this, bone);
    }

    // Bone writes so far; starts past a new bone's m_uMade.
    uint32_t m_uBoneWrites = 1;
    // Bone matrices made so far (a copy goes on from the other's): each make's number is its own.
    uint64_t m_uBoneMakes = 0;
    // What the last pose left the placements to; null when none is left.
    IQvEBoneSource* m_pBoneSource = nullptr;
    // Per bone, the placements left to it (QVBONE_LEFT_*); apart from the bones, which a pose
    // would otherwise touch all of.
    std::vector<uint8_t> m_arrLeft;
};
