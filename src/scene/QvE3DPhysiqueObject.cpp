#include "scene/QvE3DPhysiqueObject.h"

#include <cstring>

#include "scene/QvEShadowEngine.h"

CQvE3DPhysiqueObject::CQvE3DPhysiqueObject(const CQvE3DPhysiqueObject& other)
    : CQvE3DObject(other), m_arrBones(other.m_arrBones), m_bBonesDirty(true), m_uBoneWrites(other.m_uBoneWrites + 1),
      m_uBoneMakes(other.m_uBoneMakes), m_arrLeft(other.m_arrLeft)
{
    // The copy's source is none: the other's writes the placements it was left into the copy.
    for (uint32_t i = 0; i < m_arrLeft.size(); ++i)
        if (m_arrLeft[i] && other.m_pBoneSource)
            other.m_pBoneSource->WriteLeftBone(*this, i);
    m_arrLeft.clear();
}

CQvE3DPhysiqueObject::~CQvE3DPhysiqueObject()
{
    if (m_pBoneSource)
        m_pBoneSource->ForgetBody(*this);
}

void CQvE3DPhysiqueObject::SetModel(CQvEModel model)
{
    const bool changed = model != m_tModel;
    CQvE3DObject::SetModel(model);
    if (!changed)
        return;
    const CQvESkeleton* skeleton = m_tModel.GetSkeleton();
    if (skeleton && skeleton->m_arrBones.count)
        SetSkeleton(*skeleton);
}

void CQvE3DPhysiqueObject::SetSkeleton(const CQvESkeleton& skeleton)
{
    m_arrBones.SetCount(0);
    m_arrLeft.clear();
    for (uint32_t i = 0; i < skeleton.m_arrBones.count; ++i)
    {
        const CQvESkeletonBone& src = skeleton.m_arrBones.data[i];
        CQvEBoneState bone;
        // A parent after its child would make the update order-dependent: such a bone hangs from the model.
        bone.m_iParent = src.m_iParent >= 0 && static_cast<uint32_t>(src.m_iParent) < i ? src.m_iParent : -1;
        bone.m_fLength = src.m_fLength;
        bone.m_vLocalPosition = src.m_vPosition;
        bone.m_qLocalRotation = src.m_qRotation;
        m_arrBones.Append(bone);
    }
    ++m_uBoneWrites;
    m_bBonesDirty = true;
}

void CQvE3DPhysiqueObject::SetBoneLocalPosition(uint32_t bone, const CQvEVector3& position)
{
    if (bone >= m_arrBones.count)
        return;
    m_arrBones[bone].m_vLocalPosition = position;
    if (bone < m_arrLeft.size())
        m_arrLeft[bone] &= static_cast<uint8_t>(~QVBONE_LEFT_POSITION);
    ++m_uBoneWrites;
    m_bBonesDirty = true;
    InvalidateTransform();
}

void CQvE3DPhysiqueObject::SetBoneLocalRotation(uint32_t bone, const CQvEQuaternion& rotation)
{
    if (bone >= m_arrBones.count)
        return;
    m_arrBones[bone].m_qLocalRotation = rotation;
    if (bone < m_arrLeft.size())
        m_arrLeft[bone] &= static_cast<uint8_t>(~QVBONE_LEFT_ROTATION);
    ++m_uBoneWrites;
    m_bBonesDirty = true;
}

const CQvEBoneState* CQvE3DPhysiqueObject::GetBone(uint32_t bone)
{
    if (bone >= m_arrBones.count)
        return nullptr;
    WriteLeftBone(bone);
    return &m_arrBones[bone];
}

void CQvE3DPhysiqueObject::LeaveBones(IQvEBoneSource* source, const uint8_t* placements)
{
    if (m_pBoneSource != source)
    {
        WriteLeftBones(true);
        m_pBoneSource = source;
    }
    if (m_arrLeft.size() < m_arrBones.count)
        m_arrLeft.resize(m_arrBones.count, 0);
    // The count read once: a byte written through left may be any object's, the count's too.
    uint8_t all = 0;
    uint8_t* left = m_arrLeft.data();
    for (uint32_t i = 0, n = m_arrBones.count; i < n; ++i)
    {
        left[i] |= placements[i];
        all |= placements[i];
    }
    // As the writes themselves would.
    if (!all)
        return;
    ++m_uBoneWrites;
    m_bBonesDirty = true;
    if (all & QVBONE_LEFT_POSITION)
        InvalidateTransform();
}

void CQvE3DPhysiqueObject::SetLeftBone(uint32_t bone, const CQvEVector3& position, const CQvEQuaternion& rotation)
{
    if (bone >= m_arrBones.count)
        return;
    CQvEBoneState& state = m_arrBones[bone];
    const uint8_t left = GetLeftPlacements(bone);
    if (left & QVBONE_LEFT_POSITION)
        state.m_vLocalPosition = position;
    if (left & QVBONE_LEFT_ROTATION)
        state.m_qLocalRotation = rotation;
    if (bone < m_arrLeft.size())
        m_arrLeft[bone] = 0;
}

void CQvE3DPhysiqueObject::WriteLeftBones(bool forget)
{
    for (uint32_t i = 0; i < m_arrBones.count; ++i)
        WriteLeftBone(i);
    if (forget && m_pBoneSource)
    {
        m_pBoneSource->ForgetBody(*this);
        m_pBoneSource = nullptr;
    }
}

namespace {

constexpr uint64_t kNoParentMake = ~uint64_t{0};

} // namespace

void CQvE3DPhysiqueObject::MakeBone(uint32_t i)
{
    WriteLeftBone(i);
    CQvEBoneState& bone = m_arrBones[i];
    const uint32_t parent = static_cast<uint32_t>(bone.m_iParent);
    const bool hasParent = bone.m_iParent >= 0 && parent < m_arrBones.count;
    const uint64_t parentMake = hasParent ? m_arrBones[parent].m_uMake : kNoParentMake;
    bone.m_uMade = m_uBoneWrites;
    // Most bones of a posed body hold still between frames: the same bits in, the same matrix out.
    if (bone.m_uMake != 0 && bone.m_uMadeParent == parentMake &&
        std::memcmp(&bone.m_vMadePosition, &bone.m_vLocalPosition, sizeof(CQvEVector3)) == 0 &&
        std::memcmp(&bone.m_qMadeRotation, &bone.m_qLocalRotation, sizeof(CQvEQuaternion)) == 0)
        return;
    CQvEMatrix rotation;
    plat::D3DXMatrixRotationQuaternion(&rotation, &bone.m_qLocalRotation);
    rotation.m[3][0] = bone.m_vLocalPosition.x;
    rotation.m[3][1] = bone.m_vLocalPosition.y;
    rotation.m[3][2] = bone.m_vLocalPosition.z;
    bone.m_mModel = hasParent ? rotation * m_arrBones[parent].m_mModel : rotation;
    bone.m_vMadePosition = bone.m_vLocalPosition;
    bone.m_qMadeRotation = bone.m_qLocalRotation;
    bone.m_uMadeParent = parentMake;
    bone.m_uMake = ++m_uBoneMakes;
}

void CQvE3DPhysiqueObject::UpdateBones()
{
    // Parents come before their children, so one pass in order is enough.
    for (uint32_t i = 0; i < m_arrBones.count; ++i)
        MakeBone(i);
    m_bBonesDirty = false;
    ++m_uPoseStamp;
}

void CQvE3DPhysiqueObject::UpdateBonesWhenRead()
{
    m_bBonesDirty = false;
    ++m_uPoseStamp;
}

const CQvEMatrix& CQvE3DPhysiqueObject::MadeBone(uint32_t bone)
{
    if (m_arrBones[bone].m_uMade == m_uBoneWrites)
        return m_arrBones[bone].m_mModel;
    // The chain of parents not made since the last write, from the bone up, then made from the top
    // down; a parent that comes after its child is read as it stands, as the pass in order reads it.
    constexpr uint32_t kChain = 64;
    uint32_t chain[kChain];
    uint32_t n = 0;
    for (uint32_t i = bone;;)
    {
        if (n == kChain)
        {
            // A deeper chain than any body has: every bone up to this one, in order.
            for (uint32_t j = 0; j <= bone; ++j)
                if (m_arrBones[j].m_uMade != m_uBoneWrites)
                    MakeBone(j);
            return m_arrBones[bone].m_mModel;
        }
        chain[n++] = i;
        const int32_t parent = m_arrBones[i].m_iParent;
        if (parent < 0 || static_cast<uint32_t>(parent) >= i ||
            m_arrBones[static_cast<uint32_t>(parent)].m_uMade == m_uBoneWrites)
            break;
        i = static_cast<uint32_t>(parent);
    }
    while (n > 0)
        MakeBone(chain[--n]);
    return m_arrBones[bone].m_mModel;
}

CQvEMatrix CQvE3DPhysiqueObject::GetBoneModelMatrix(int32_t bone)
{
    if (m_bBonesDirty)
        UpdateBonesWhenRead();
    if (bone < 0 || static_cast<uint32_t>(bone) >= m_arrBones.count)
        return CQvEMatrix();
    return MadeBone(static_cast<uint32_t>(bone));
}

CQvEMatrix CQvE3DPhysiqueObject::GetBoneWorldMatrix(int32_t bone)
{
    if (m_bBonesDirty)
        UpdateBonesWhenRead();
    return GetBoneModelMatrix(bone) * GetWorldMatrix();
}

bool CQvE3DPhysiqueObject::CastsShadow()
{
    return (CQvEShadowEngine::GetGlobalState() & CQvEShadowEngine::STATE_PHYSIQUES_CAST) != 0;
}

bool CQvE3DPhysiqueObject::ReceivesShadow()
{
    return (CQvEShadowEngine::GetGlobalState() & CQvEShadowEngine::STATE_PHYSIQUES_RECEIVE) != 0;
}
