#include "scene/QvEGeometryTree.h"

#include <algorithm>
#include <cmath>

#include "core/QvEAssert.h"
#include "core/QvEGeometry.h"
#include "core/QvEGlobals.h"
#include "core/QvEHitInfo.h"
#include "core/QvEProfiler.h"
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

bool CQvEBallTree::LoadOrBuild(const char*, const char*, bool)
{
    // Pending: the ball-tree cache reader and the builder from the model's meshes.
    return false;
}

namespace {
float DotProduct(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A leaf sphere against the segment: contact when the segment passes
// strictly within the radius; the value is the segment's length beyond the
// entry point. With the nearest flag the segment ends at the stored hit.
bool SphereSegmentHit(const CQvESphere& sphere, const SSegment3D& segment, CQvEHitInfo& hit)
{
    const bool nearest = (hit.m_uFlags & (QV_HIT_NEAREST | QV_HIT_FOUND)) == (QV_HIT_NEAREST | QV_HIT_FOUND);
    const float reach = nearest ? segment.length - hit.m_fValue : segment.length;
    if (reach < 0.0f)
        return false;
    const SSegment3D cut(segment.a, segment.a + segment.dir * reach);
    CQvEVector3 q;
    cut.ClosestPoint(sphere.m_vCenter, q);
    const float radiusSq = sphere.m_fRadius * sphere.m_fRadius;
    if (!(radiusSq > (sphere.m_vCenter - q).LengthSq()))
        return false;
    // Entry along the line, or the start when it lies inside.
    const float along = DotProduct(sphere.m_vCenter - segment.a, segment.dir);
    const CQvEVector3 foot = segment.a + segment.dir * along;
    const float half = std::sqrt(std::max(0.0f, radiusSq - (sphere.m_vCenter - foot).LengthSq()));
    const float entry = std::max(0.0f, along - half);
    const float value = segment.length - entry;
    if (!(value > 0.0f))
        return false;
    if (UpdateMaxFlagged(hit, value))
    {
        hit.m_vPoint = segment.a + segment.dir * entry;
        const CQvEVector3 normal = hit.m_vPoint - sphere.m_vCenter;
        hit.m_vPlane = CQvEVector4(normal.x, normal.y, normal.z, 0.0f);
        hit.m_uFlags &= ~(QV_HIT_UNIT_NORMAL | QV_HIT_PLANE);
    }
    return true;
}

// Every branch whose sphere the segment passes through is visited; a leaf
// that reports contact becomes the record's node.
bool VisitSegment(CQvEBallTree& tree, int16_t index, const SSegment3D& segment, CQvEHitInfo& hit)
{
    const CQvEStampedSphereNode& node = tree.Visit(index);
    if (node.IsLeaf())
    {
        if (!SphereSegmentHit(node.m_tShape, segment, hit))
            return false;
        hit.m_iNode = index;
        return true;
    }
    CQvEVector3 q;
    segment.ClosestPoint(node.m_tShape.m_vCenter, q);
    if (!(node.m_tShape.m_fRadius * node.m_tShape.m_fRadius > (node.m_tShape.m_vCenter - q).LengthSq()))
        return false;
    const int16_t first = node.m_iChild;
    const bool a = VisitSegment(tree, first, segment, hit);
    const bool b = VisitSegment(tree, static_cast<int16_t>(first + 1), segment, hit);
    return a || b;
}
} // namespace

bool CQvEBallTree::IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit)
{
    // Visits refresh node spheres in place: the main thread's work only.
    const bool mainThread = !g_pProfiler || g_pProfiler->IsMainThread();
    QVASSERT(mainThread);
    if (!mainThread)
        return false;
    const SSegment3D segment(start, end);
    bool found = false;
    for (uint32_t i = 0; i < m_arrRoots.count; ++i)
        found = VisitSegment(*this, m_arrRoots[i], segment, hit) || found;
    // Face detail: a tree without face lists names face 0.
    if (found && (hit.m_uFlags & QV_HIT_FACE) && m_arrNodeIds.count == 0)
        hit.m_iFace = 0;
    return found;
}
