#include "scene/trees/QvEGeometryTree.h"

#include <cmath>

#include "scene/QvE3DPhysiqueObject.h"

template class CQvEGeometryTree<CQvEGeometryNode<CQvESphere>, CQvESphere>;
template class CQvEGeometryTree<CQvEStampedSphereNode, CQvESphere>;
template class CQvEGeometryTreeEx<CQvEStampedSphereNode, CQvESphere>;

void CQvESphere::Merge(const CQvESphere& b)
{
    CQvEVector3 direction = b.m_vCenter - m_vCenter;
    float d = 0.0f;
    direction.NormalizeKeepLength(d);
    if (m_fRadius >= d + b.m_fRadius)
        return;
    if (b.m_fRadius >= d + m_fRadius)
    {
        *this = b;
        return;
    }
    const float r = (d + m_fRadius + b.m_fRadius) * 0.5f;
    m_vCenter += direction * (r - m_fRadius);
    m_fRadius = r;
}

float CQvESphere::Distance(const CQvESphere& c) const { return (c.m_vCenter - m_vCenter).Length() - m_fRadius; }

const CQvEBox* CQvEBallTree::GetWorldBox()
{
    if (!m_pOwner)
        return nullptr;
    m_pOwner->EnsureWorldBounds();
    return &m_pOwner->m_tWorldBox;
}

const CQvESphere* CQvEBallTree::GetWorldSphere() { return m_pOwner ? &m_pOwner->GetBoundingSphere() : nullptr; }

void CQvEBallTree::SetOwner(CQvE3DObject* owner)
{
    if (owner == m_pOwner)
        return;
    m_pOwner = owner;
    Invalidate();
}

void CQvEBallTree::FollowFirstBone(const CQvEVector3& scale)
{
    CQvE3DPhysiqueObject* physique = m_pOwner ? m_pOwner->GetPhysique() : nullptr;
    m_tTransform.Build(physique ? physique->GetBoneWorldMatrix(0) : CQvEMatrix(), scale);
}

void CQvEBallTree::SetTransform(const CQvETransform& transform)
{
    if (!(m_uFlags & FOLLOW_FIRST_BONE))
    {
        CQvESphereTreeEx::SetTransform(transform);
        return;
    }
    FollowFirstBone(transform.m_vScale);
    Commit();
}

int CQvEBallTree::Invalidate()
{
    ++m_iStamp;
    ++m_iLocalStamp;
    if (m_uFlags & FOLLOW_FIRST_BONE)
    {
        CQvEVector3 scale(1.0f, 1.0f, 1.0f);
        if (m_pOwner && !QvIsInvalid(m_pOwner->m_vScale.x))
            scale = m_pOwner->m_vScale;
        FollowFirstBone(scale);
        Commit();
    }
    return 1;
}

void CQvEBallTree::RefreshLocal(int16_t& index)
{
    const uint32_t i = static_cast<uint16_t>(index);
    if (!(m_uFlags & FOLLOW_BONES) || i >= m_arrBoneSpheres.count || i >= m_arrLocalSpheres.count)
        return;
    CQvE3DPhysiqueObject* physique = m_pOwner ? m_pOwner->GetPhysique() : nullptr;
    if (!physique)
        return;
    if (physique->AreBonesDirty())
        physique->UpdateBones();
    const CQvESpherePhysique& bone = m_arrBoneSpheres[i];
    CQvEVector3 centre = bone.m_tSphere.m_vCenter;
    centre.TransformCoord(physique->GetBoneModelMatrix(bone.m_iBone));
    m_arrLocalSpheres[i].m_vCenter = centre;
    m_arrLocalSpheres[i].m_fRadius = bone.m_tSphere.m_fRadius;
}

void CQvEBallTree::CopyFrom(const CQvEBallTree& other)
{
    CQvESphereTreeEx::CopyFrom(static_cast<const CQvESphereTreeEx&>(other));
    m_iVersion = other.m_iVersion;
    m_uFlags = other.m_uFlags;
    m_arrBoneSpheres = other.m_arrBoneSpheres;
    m_arrNodeIds = other.m_arrNodeIds;
}
