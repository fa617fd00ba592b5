// Segment and sphere queries of a placed ball tree: the traversals over the
// node spheres, then the face detail that finds which face of the model the
// hit leaf covers. The node spheres are refreshed in place and the detail
// uses one shared mesh interface: main thread only.
#include <cmath>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvETriangleEx.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/trees/QvECollisionQuery.h"
#include "scene/trees/QvEGeometryTree.h"

namespace {

float DotBallTreeQuery(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool NearestActive(const CQvEHitInfo& hit)
{
    return (hit.m_uFlags & (QV_HIT_NEAREST | QV_HIT_FOUND)) == (QV_HIT_NEAREST | QV_HIT_FOUND);
}

// With the material flag a face counts only when its draw group does not
// blend: the queries see through glass and nets.
bool FaceMaterialPasses(const CQvE3DObject* owner, uint32_t face)
{
    const CQvEModelResource::IndexGroup* group = nullptr;
    if (!owner || !GetFaceMaterial(owner->m_tModel, face, group))
        return true;
    return !g_tModelDrawHooks.groupBlends || !g_tModelDrawHooks.groupBlends(*group);
}

void TakeFace(uint32_t face, CQvEHitInfo& hit)
{
    if (!(hit.m_uFlags & QV_HIT_MATERIAL) || FaceMaterialPasses(g_tCollisionMeshInterface.m_pOwner, face))
        hit.m_iFace = static_cast<int32_t>(face);
}

// Each face of a leaf against the query into a record of its own (culling,
// nearest); the caller's record takes only the index of a face met.
template <class TTest> bool LeafFaces(const TQvEDArray<unsigned short>& faces, TTest test, CQvEHitInfo& hit)
{
    CQvEHitInfo local;
    local.Init();
    CQvETriangleEx triangle;
    for (unsigned short face : faces)
    {
        // A cached tree can name faces the model no longer has.
        if (face >= g_tCollisionMeshInterface.m_uTriangleCount)
            continue;
        g_tCollisionMeshInterface.GetTriangle(face, triangle);
        if (test(triangle, local))
            TakeFace(face, hit);
    }
    return (local.m_uFlags & QV_HIT_FOUND) != 0;
}

// The detail's first step: a tree without face lists names face 0.
bool DetailWanted(const CQvEBallTree& tree, CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    if (tree.m_arrNodeIds.count == 0)
    {
        hit.m_iFace = 0;
        return false;
    }
    return true;
}

} // namespace

bool CQvESphere::TouchesSegment(const SSegment3D& segment) const
{
    CQvEVector3 q;
    segment.ClosestPoint(m_vCenter, q);
    return m_fRadius * m_fRadius > (m_vCenter - q).LengthSq();
}

bool CQvESphere::Overlaps(const CQvESphere& other) const
{
    const float reach = m_fRadius + other.m_fRadius;
    return reach * reach >= (m_vCenter - other.m_vCenter).LengthSq();
}

bool CQvESphere::IntersectSegment(const SSegment3D& segment, CQvEHitInfo& hit) const
{
    const float reach = NearestActive(hit) ? segment.length - hit.m_fValue : segment.length;
    if (reach < 0.0f)
        return false;
    CQvEVector3 q;
    SSegment3D(segment.a, segment.a + segment.dir * reach).ClosestPoint(m_vCenter, q);
    const float radiusSq = m_fRadius * m_fRadius;
    if (!(radiusSq > (m_vCenter - q).LengthSq()))
        return false;
    // Where the line enters the sphere, or the start when it lies inside.
    const float along = DotBallTreeQuery(m_vCenter - segment.a, segment.dir);
    const CQvEVector3 foot = segment.a + segment.dir * along;
    const float inside = radiusSq - (m_vCenter - foot).LengthSq();
    float entry = along - std::sqrt(inside > 0.0f ? inside : 0.0f);
    if (entry < 0.0f)
        entry = 0.0f;
    const float value = segment.length - entry;
    if (!(value > 0.0f))
        return false;
    if (UpdateMaxFlagged(hit, value))
    {
        hit.m_vPoint = segment.a + segment.dir * entry;
        const CQvEVector3 normal = hit.m_vPoint - m_vCenter;
        hit.m_vPlane.x = normal.x;
        hit.m_vPlane.y = normal.y;
        hit.m_vPlane.z = normal.z;
        hit.m_uFlags &= ~(QV_HIT_UNIT_NORMAL | QV_HIT_PLANE);
    }
    return true;
}

bool CQvESphere::IntersectSphere(const CQvESphere& node, CQvEHitInfo& hit) const
{
    const float reach = m_fRadius + node.m_fRadius;
    float b = reach;
    if (NearestActive(hit))
    {
        b = reach - hit.m_fValue;
        if (b < 0.0f)
            return false;
    }
    const float distSq = (node.m_vCenter - m_vCenter).LengthSq();
    if (!(b * b > distSq))
        return false;
    const float dist = std::sqrt(distSq);
    const float depth = reach - dist;
    if (depth <= hit.m_fValue)
    {
        hit.m_uFlags &= ~QV_HIT_IMPROVED;
        return true;
    }
    hit.m_fValue = depth;
    // Facing the query sphere, whose deepest point in the node is the hit.
    const CQvEVector3 n = dist <= 1e-7f ? CQvEVector3(0.0f, 1.0f, 0.0f) : (m_vCenter - node.m_vCenter) / dist;
    hit.m_vPoint = m_vCenter - n * m_fRadius;
    hit.m_vPlane.x = n.x;
    hit.m_vPlane.y = n.y;
    hit.m_vPlane.z = n.z;
    hit.m_uFlags = (hit.m_uFlags & ~QV_HIT_PLANE) | QV_HIT_FOUND | QV_HIT_IMPROVED | QV_HIT_UNIT_NORMAL;
    return true;
}

bool CQvESphere::IntersectEdge(const SSegment3D& edge, CQvEHitInfo& hit) const
{
    return IntersectSphereEdge(m_vCenter, m_fRadius, edge, hit);
}

template <class TLeaf, class TInner> bool CQvEBallTree::Traverse(TLeaf leaf, TInner inner, CQvEHitInfo& hit)
{
    // Depth first, the first child's branch before the second's, on a stack
    // of its own (a damaged tree can be as deep as it has nodes). A nested
    // traversal uses the part above ours.
    static std::vector<int16_t> s_arrPending;
    const size_t base = s_arrPending.size();
    for (uint32_t r = m_arrRoots.count; r-- > 0;)
        s_arrPending.push_back(m_arrRoots[r]);
    bool found = false;
    while (s_arrPending.size() > base)
    {
        const int16_t index = s_arrPending.back();
        s_arrPending.pop_back();
        if (index < 0 || static_cast<uint32_t>(index) >= m_arrNodes.count)
            continue;
        const CQvEStampedSphereNode& node = Visit(index);
        if (node.IsLeaf())
        {
            // The last leaf in visiting order that reports contact names the node.
            if (leaf(node.m_tShape))
            {
                hit.m_iNode = index;
                found = true;
            }
            continue;
        }
        const int32_t child = node.m_iChild;
        if (!inner(node.m_tShape) || static_cast<uint32_t>(child) + 1 >= m_arrNodes.count)
            continue;
        s_arrPending.push_back(static_cast<int16_t>(child + 1));
        s_arrPending.push_back(static_cast<int16_t>(child));
    }
    return found;
}

bool CQvEBallTree::QuerySegment(const SSegment3D& segment, CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    return Traverse([&](const CQvESphere& node) { return node.IntersectSegment(segment, hit); },
                    [&](const CQvESphere& node) { return node.TouchesSegment(segment); }, hit);
}

bool CQvEBallTree::QuerySphere(const CQvESphere& sphere, CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    return Traverse([&](const CQvESphere& node) { return sphere.IntersectSphere(node, hit); },
                    [&](const CQvESphere& node) { return node.Overlaps(sphere); }, hit);
}

bool CQvEBallTree::Intersects(const CQvESphere& sphere)
{
    if (!QvECollisionOnMainThread())
        return false;
    // Depth first on a stack of its own, like Traverse, but done at the first overlapped leaf.
    static std::vector<int16_t> s_arrPending;
    const size_t base = s_arrPending.size();
    for (uint32_t r = m_arrRoots.count; r-- > 0;)
        s_arrPending.push_back(m_arrRoots[r]);
    bool found = false;
    while (!found && s_arrPending.size() > base)
    {
        const int16_t index = s_arrPending.back();
        s_arrPending.pop_back();
        if (index < 0 || static_cast<uint32_t>(index) >= m_arrNodes.count)
            continue;
        const CQvEStampedSphereNode& node = Visit(index);
        if (!node.m_tShape.Overlaps(sphere))
            continue;
        if (node.IsLeaf())
        {
            found = true;
            continue;
        }
        const int32_t child = node.m_iChild;
        if (static_cast<uint32_t>(child) + 1 >= m_arrNodes.count)
            continue;
        s_arrPending.push_back(static_cast<int16_t>(child + 1));
        s_arrPending.push_back(static_cast<int16_t>(child));
    }
    s_arrPending.resize(base);
    return found;
}

bool CQvEBallTree::IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit)
{
    const SSegment3D segment(start, end);
    if (!QuerySegment(segment, hit))
        return false;
    if (hit.m_uFlags & QV_HIT_FACE)
        DetailSegment(segment, hit);
    return true;
}

template <class TLeafFaces> void CQvEBallTree::DetailNode(TLeafFaces leafFaces, CQvEHitInfo& hit)
{
    // The owner's model faces, as its current pose places them in model space.
    if (m_pOwner)
    {
        m_pOwner->FeedMeshInterface(g_tCollisionMeshInterface);
    }
    else
    {
        g_tCollisionMeshInterface.Reset();
        g_tCollisionMeshInterface.SetFaces(nullptr, 0);
    }
    const int32_t k = hit.m_iNode;
    if (k < 0 || static_cast<uint32_t>(k) >= m_arrNodes.count)
        return;
    if (leafFaces(k))
        return;
    // Else the faces near the hit, within the leaf's own radius.
    const CQvEStampedSphereNode& node = Visit(static_cast<int16_t>(k));
    CQvEVector3 centre = hit.m_vPoint;
    centre.TransformCoord(m_tAppliedTransform.GetInverse());
    if (LeafSphereFaces(CQvESphere(centre, node.m_tShape.m_fRadius * (1.0f / m_tAppliedTransform.m_fMaxScale)), k, hit))
        return;
    const TQvEDArray<unsigned short>* faces =
        static_cast<uint32_t>(k) < m_arrNodeIds.count ? &m_arrNodeIds[static_cast<uint32_t>(k)] : nullptr;
    hit.m_iFace = faces && faces->count ? (*faces)[0] : 0;
}

void CQvEBallTree::DetailSegment(const SSegment3D& segment, CQvEHitInfo& hit)
{
    if (!DetailWanted(*this, hit))
        return;
    const CQvEMatrix& inverse = m_tAppliedTransform.GetInverse();
    CQvEVector3 a = segment.a;
    CQvEVector3 b = segment.b;
    a.TransformCoord(inverse);
    b.TransformCoord(inverse);
    const SSegment3D local(a, b);
    DetailNode([&](int32_t k) { return LeafSegmentFaces(local, k, hit); }, hit);
}

void CQvEBallTree::DetailSphere(const CQvESphere& sphere, CQvEHitInfo& hit)
{
    if (!DetailWanted(*this, hit))
        return;
    CQvEVector3 centre = sphere.m_vCenter;
    centre.TransformCoord(m_tAppliedTransform.GetInverse());
    const CQvESphere local(centre, sphere.m_fRadius * (1.0f / m_tAppliedTransform.m_fMaxScale));
    DetailNode([&](int32_t k) { return LeafSphereFaces(local, k, hit); }, hit);
}

bool CQvEBallTree::LeafSegmentFaces(const SSegment3D& segment, int32_t node, CQvEHitInfo& hit)
{
    if (node < 0 || static_cast<uint32_t>(node) >= m_arrNodeIds.count)
        return false;
    return LeafFaces(
        m_arrNodeIds[static_cast<uint32_t>(node)],
        [&](const CQvETriangleEx& t, CQvEHitInfo& local) { return t.IntersectSegment(segment.a, segment.b, local); },
        hit);
}

bool CQvEBallTree::LeafSphereFaces(const CQvESphere& sphere, int32_t node, CQvEHitInfo& hit)
{
    if (node < 0 || static_cast<uint32_t>(node) >= m_arrNodeIds.count)
        return false;
    return LeafFaces(
        m_arrNodeIds[static_cast<uint32_t>(node)],
        [&](const CQvETriangleEx& t, CQvEHitInfo& local) {
            return t.IntersectSphere(sphere.m_vCenter, sphere.m_fRadius, local);
        },
        hit);
}
