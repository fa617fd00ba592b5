// Box-tree queries: a filter stage walks the tree and collects candidate
// faces into the thread's working set, an exact stage tests each candidate's
// prepared triangle.
//
// Hit-record flags of the queries: 1 back-face culling; 2 with a hit
// recorded, a segment ends at the recorded point; 4 record the face index;
// 8 drop faces of blended materials.
#include <algorithm>
#include <map>
#include <memory>

#include "core/QvELocks.h"
#include "core/QvEProfiler.h"
#include "core/math/QvEHitInfo.h"
#include "platform/win/Sync.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEBoxTreeScratch.h"

namespace {

// Filter flags of the collection.
constexpr uint32_t kFilterOutcodes = 1;
constexpr uint32_t kFilterNormals = 2;
constexpr uint32_t kFilterTransparent = 8;

void SetQueryCoord(CQvEVector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

bool BoxesOverlap(const CQvEBox& a, const CQvEBox& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

uint16_t BoxOutcode(const CQvEBox& box, const CQvEVector3& p)
{
    uint16_t code = 0;
    if (p.x < box.min.x)
        code |= 1;
    if (p.x > box.max.x)
        code |= 2;
    if (p.y < box.min.y)
        code |= 4;
    if (p.y > box.max.y)
        code |= 8;
    if (p.z < box.min.z)
        code |= 16;
    if (p.z > box.max.z)
        code |= 32;
    return code;
}

// Whether the running query's shape reaches a box.
// Bit i for each of the first 16 planes with the point on its outer side.
uint16_t ConvexOutcode(const CQvEConvexoide& volume, const CQvEVector3& p)
{
    uint16_t code = 0;
    const uint32_t planes = std::min<uint32_t>(volume.m_arrPlanes.count, 16);
    for (uint32_t i = 0; i < planes; ++i)
        if (volume.m_arrPlanes[i].Distance(p) > 0.0f)
            code = uint16_t(code | (1u << i));
    return code;
}

bool ShapeTouches(const CQvEBoxTreeScratch& s, const CQvEBox& box)
{
    switch (s.m_eShape)
    {
    case CQvEBoxTreeScratch::SHAPE_BOX: return BoxesOverlap(s.m_tQueryBox, box);
    case CQvEBoxTreeScratch::SHAPE_SEGMENT:
    {
        CQvEVector3 entry;
        float fraction = 0.0f;
        return box.IntersectSegment(s.m_tSegment.a, s.m_tSegment.b, entry, fraction);
    }
    case CQvEBoxTreeScratch::SHAPE_TRIANGLE: return box.OverlapsTriangle(s.m_tTriangle);
    case CQvEBoxTreeScratch::SHAPE_ORIENTED_BOX: return s.m_tOrientedBox.OverlapsBox(box);
    case CQvEBoxTreeScratch::SHAPE_CONVEX: return s.m_pConvex && s.m_pConvex->TouchesBox(box);
    default: return false;
    }
}

struct SScratchMap
{
    CQvEReadWriteLock lock;
    std::map<decltype(plat::GetCurrentThreadId()), std::unique_ptr<CQvEBoxTreeScratch>> sets;
};

SScratchMap& ScratchMap()
{
    static SScratchMap map;
    return map;
}

// The inverse of a tree's placement without writing to the tree, which
// other threads may be reading.
CQvEMatrix InverseOf(const CQvETransform& t)
{
    if (t.m_uFlags & CQvETransform::HAS_INVERSE)
        return t.m_mInverse;
    CQvETransform copy = t;
    return copy.GetInverse();
}

} // namespace

CQvEBoxTreeScratch& CQvEBoxTreeScratch::Get()
{
    // The map owns the working sets; a thread remembers its own after the
    // first look-up, so queries do not queue on the map's lock.
    thread_local CQvEBoxTreeScratch* mine = nullptr;
    if (mine)
        return *mine;
    mine = &Find();
    return *mine;
}

CQvEBoxTreeScratch& CQvEBoxTreeScratch::Find()
{
    SScratchMap& map = ScratchMap();
    const auto id = plat::GetCurrentThreadId();
    map.lock.LockRead();
    auto it = map.sets.find(id);
    CQvEBoxTreeScratch* found = it != map.sets.end() ? it->second.get() : nullptr;
    map.lock.UnlockRead();
    if (found)
        return *found;
    map.lock.LockWrite();
    std::unique_ptr<CQvEBoxTreeScratch>& slot = map.sets[id];
    if (!slot)
        slot = std::make_unique<CQvEBoxTreeScratch>();
    found = slot.get();
    map.lock.UnlockWrite();
    return *found;
}

bool TakeLocalHit(CQvEHitInfo& hit, const CQvEHitInfo& local, CQvETransform& transform)
{
    const float v = local.m_fValue * transform.m_fMaxScale;
    if (!(v > hit.m_fValue))
    {
        hit.m_uFlags &= ~QV_HIT_IMPROVED;
        return false;
    }
    hit.m_fValue = v;
    hit.m_uFlags |= QV_HIT_FOUND | QV_HIT_IMPROVED;
    plat::D3DXVec3TransformCoord(&hit.m_vPoint, &local.m_vPoint, &transform.m_mMatrix);
    CQvEVector3 n = local.GetPlaneNormal();
    n.TransformNormal(transform.m_mMatrix);
    plat::D3DXVec3Normalize(&n, &n);
    hit.m_vPlane.x = n.x;
    hit.m_vPlane.y = n.y;
    hit.m_vPlane.z = n.z;
    hit.m_uFlags = (hit.m_uFlags & ~QV_HIT_PLANE) | QV_HIT_UNIT_NORMAL;
    hit.m_iFace = local.m_iFace;
    hit.m_iNode = local.m_iNode;
    return true;
}

bool CQvEBoxTree::IntersectSphere(const CQvEVector3& centre, float radius, CQvEHitInfo& hit)
{
    const CQvEMatrix inverse = InverseOf(m_tTransform);
    CQvEBoxTreeScratch& s = CQvEBoxTreeScratch::Get();
    s.m_vSphereCentre = centre;
    s.m_vSphereCentre.TransformCoord(inverse);
    s.m_fSphereRadius = radius / m_tTransform.m_fMaxScale;
    const CQvEVector3 reach(s.m_fSphereRadius, s.m_fSphereRadius, s.m_fSphereRadius);
    s.m_tQueryBox = CQvEBox(s.m_vSphereCentre - reach, s.m_vSphereCentre + reach);
    s.m_eShape = CQvEBoxTreeScratch::SHAPE_BOX;

    CQvEHitInfo local;
    local.InitWithFlags(hit.m_uFlags);
    if (!CollectFaces(s, (hit.m_uFlags & QV_HIT_MATERIAL) | kFilterOutcodes))
        return false;
    return ExactStage(s, local) && TakeLocalHit(hit, local, m_tTransform);
}

bool CQvEBoxTree::IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit)
{
    const CQvEMatrix inverse = InverseOf(m_tTransform);
    CQvEBoxTreeScratch& s = CQvEBoxTreeScratch::Get();
    CQvEVector3 a = start;
    CQvEVector3 b = end;
    a.TransformCoord(inverse);
    b.TransformCoord(inverse);
    s.m_tSegment = SSegment3D(a, b);
    s.m_eShape = CQvEBoxTreeScratch::SHAPE_SEGMENT;

    CQvEHitInfo local;
    local.InitWithFlags(hit.m_uFlags);
    if (!CollectFaces(s, hit.m_uFlags & QV_HIT_MATERIAL))
        return false;
    return ExactStage(s, local) && TakeLocalHit(hit, local, m_tTransform);
}

bool CQvEBoxTree::IntersectTriangle(const CQvETriangleEx& triangle, CQvEHitInfo& hit)
{
    const CQvEMatrix inverse = InverseOf(m_tTransform);
    CQvEBoxTreeScratch& s = CQvEBoxTreeScratch::Get();
    CQvEVector3 v[3] = {triangle.GetVertex(0), triangle.GetVertex(1), triangle.GetVertex(2)};
    for (CQvEVector3& p : v)
        p.TransformCoord(inverse);
    s.m_tTriangle.Build(v[0], v[1], v[2], triangle.m_uFlags);
    s.m_eShape = CQvEBoxTreeScratch::SHAPE_TRIANGLE;

    CQvEHitInfo local;
    local.InitWithFlags(hit.m_uFlags);
    if (!CollectFaces(s, hit.m_uFlags & QV_HIT_MATERIAL))
        return false;
    return ExactStage(s, local) && TakeLocalHit(hit, local, m_tTransform);
}

bool CQvEBoxTree::IsIntersectingBox(const CQvEOrientedBox& box)
{
    CQvEBoxTreeScratch& s = CQvEBoxTreeScratch::Get();
    s.m_tOrientedBox = box;
    if ((m_tTransform.m_uFlags & CQvETransform::IDENTITY_UNIT) != CQvETransform::IDENTITY_UNIT)
    {
        const CQvEMatrix inverse = InverseOf(m_tTransform);
        for (CQvEOrientedBox::Axis& ax : s.m_tOrientedBox.axis)
        {
            CQvEVector3 v = ax.dir * ax.extent;
            v.TransformNormal(inverse);
            v.NormalizeKeepLength(ax.extent);
            ax.dir = v;
        }
        s.m_tOrientedBox.center.TransformCoord(inverse);
    }
    s.m_eShape = CQvEBoxTreeScratch::SHAPE_ORIENTED_BOX;
    if (!CollectFaces(s, 0))
        return false;
    CQvEProfileScope scope("BoxTree.IsIntersectingAgainstOutFaces");
    CQvETriangleEx tri;
    for (uint32_t face : *s.m_pCurrent)
    {
        GetTriangle(face, tri);
        if (s.m_tOrientedBox.OverlapsTriangle(tri))
            return true;
    }
    return false;
}

bool CQvEBoxTree::CollectFaces(CQvEBoxTreeScratch& s, uint32_t filterFlags)
{
    s.m_tMarks.ResizeCleared(m_uTriangleCount);
    s.m_pCurrent->count = 0;
    if (m_arrNodes.count && ShapeTouches(s, m_tBox))
    {
        CQvEProfileScope scope("BoxTree.Filter.Rec");
        s.m_arrStack.count = 0;
        Visit(s, 0, m_tBox);
    }
    if (filterFlags & kFilterNormals)
    {
        CQvEProfileScope scope("BoxTree.Filter.Normal");
        NormalFilter(s);
    }
    if (filterFlags & kFilterOutcodes)
    {
        CQvEProfileScope scope("BoxTree.Filter.Rec");
        OutcodeFilter(s);
    }
    if (filterFlags & kFilterTransparent)
    {
        CQvEProfileScope scope("BoxTree.Filter.Transparent");
        TransparentFilter(s);
    }
    return s.m_pCurrent->count != 0;
}

bool CQvEBoxTree::CollectInConvex(const CQvEConvexoide2& volume, uint32_t filterFlags)
{
    CQvEBoxTreeScratch& s = CQvEBoxTreeScratch::Get();
    s.m_eShape = CQvEBoxTreeScratch::SHAPE_CONVEX;
    s.m_pConvex = &volume;
    const bool found = CollectFaces(s, filterFlags);
    s.m_pConvex = nullptr;
    return found;
}

void CQvEBoxTree::Visit(CQvEBoxTreeScratch& s, uint32_t index, const CQvEBox& box)
{
    const CQvEBoxTreeNode& node = m_arrNodes[index];
    AddNodeFaces(s, node);
    if (node.IsLeaf())
        return;
    // Children's boxes live on the stack by index and are visited from
    // copies, so a growing stack never pulls a box from under a caller.
    const uint32_t at = s.m_arrStack.count;
    CQvEBoxPair* pair = s.m_arrStack.AddNew();
    pair->low = box;
    pair->high = box;
    SetQueryCoord(pair->low.max, node.m_sAxis, node.m_fCut);
    SetQueryCoord(pair->high.min, node.m_sAxis, node.m_fCut);
    const uint32_t child = static_cast<uint32_t>(node.m_iChild);
    const CQvEBox low = pair->low;
    if (ShapeTouches(s, low))
        Visit(s, child, low);
    const CQvEBox high = s.m_arrStack[at].high;
    if (ShapeTouches(s, high))
        Visit(s, child + 1, high);
    s.m_arrStack.count = at;
}

void CQvEBoxTree::AddNodeFaces(CQvEBoxTreeScratch& s, const CQvEBoxTreeNode& node)
{
    TQvEDArray<uint32_t>& list = *s.m_pCurrent;
    list.MakeRoom(node.m_arrFaces.count);
    for (uint32_t face : node.m_arrFaces)
    {
        if (m_pFaceFlags)
        {
            const uint32_t word = static_cast<uint32_t>(m_pFaceFlags[face]);
            if (!(word & QV_FACE_HITTABLE) || !(word & s.m_uFaceMask))
                continue;
        }
        if (s.m_tMarks.Get(face))
            continue;
        s.m_tMarks.Set(face);
        list.data[list.count++] = face;
    }
}

void CQvEBoxTree::OutcodeFilter(CQvEBoxTreeScratch& s)
{
    if (s.m_eShape != CQvEBoxTreeScratch::SHAPE_BOX && s.m_eShape != CQvEBoxTreeScratch::SHAPE_CONVEX)
        return;
    const bool convex = s.m_eShape == CQvEBoxTreeScratch::SHAPE_CONVEX;
    s.m_tMarks.ResizeCleared(m_uVertexCount);
    s.m_arrOutcodes.SetCount(m_uVertexCount, false);
    TQvEDArray<uint32_t>& list = *s.m_pCurrent;
    for (uint32_t i = 0; i < list.count;)
    {
        const uint32_t* idx = m_pIndices + 3 * size_t(list[i]);
        uint16_t common = 0xFFFF;
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t v = idx[k];
            if (!s.m_tMarks.Get(v))
            {
                s.m_tMarks.Set(v);
                s.m_arrOutcodes[v] =
                    convex ? ConvexOutcode(*s.m_pConvex, m_pVertices[v]) : BoxOutcode(s.m_tQueryBox, m_pVertices[v]);
            }
            common &= s.m_arrOutcodes[v];
        }
        if (common)
            list.RemoveAt(i, true); // the face swapped in is examined next
        else
            ++i;
    }
}

void CQvEBoxTree::NormalFilter(CQvEBoxTreeScratch& s)
{
    TQvEDArray<uint32_t>& list = *s.m_pCurrent;
    CQvETriangleEx tri;
    for (uint32_t i = 0; i < list.count;)
    {
        GetTriangle(list[i], tri);
        const CQvEVector3& a = m_pVertices[m_pIndices[3 * size_t(list[i])]];
        const CQvEVector3 n = tri.GetNormal();
        const CQvEVector3 d = s.m_vReferencePoint - a;
        if (n.x * d.x + n.y * d.y + n.z * d.z < 0.0f)
            list.RemoveAt(i, true);
        else
            ++i;
    }
}

void CQvEBoxTree::TransparentFilter(CQvEBoxTreeScratch& s)
{
    if (!m_pOwner || !g_tModelDrawHooks.groupBlends)
        return;
    const CQvEModelResource* res = m_pOwner->m_tModel.GetResource();
    if (!res)
        return;
    // Faces of a group whose shader blends (glass, nets) let the queries through.
    TQvEDArray<uint32_t>& list = *s.m_pCurrent;
    for (uint32_t i = 0; i < list.count;)
    {
        const uint64_t first = uint64_t(list[i]) * 3;
        const CQvEModelResource::IndexGroup* group = nullptr;
        for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
            if (first >= g.m_uFirstIndex && first < uint64_t(g.m_uFirstIndex) + g.m_uIndexCount)
            {
                group = &g;
                break;
            }
        if (group && g_tModelDrawHooks.groupBlends(*group))
            list.RemoveAt(i, true);
        else
            ++i;
    }
}

bool CQvEBoxTree::ExactStage(CQvEBoxTreeScratch& s, CQvEHitInfo& local)
{
    CQvEProfileScope outer("BoxTree.OutFaces");
    bool found = false;
    int32_t last = -1;
    {
        CQvEProfileScope inner((local.m_uFlags & QV_HIT_CULLING) ? "BoxTree.OutFaces.Culling"
                                                                 : "BoxTree.OutFaces.NoCulling");
        CQvETriangleEx tri;
        const bool culling = (local.m_uFlags & QV_HIT_CULLING) != 0;
        for (uint32_t face : *s.m_pCurrent)
        {
            GetTriangle(face, tri);
            bool touched = false;
            switch (s.m_eShape)
            {
            case CQvEBoxTreeScratch::SHAPE_BOX:
                touched = culling ? tri.IntersectSphere(s.m_vSphereCentre, s.m_fSphereRadius, local)
                                  : tri.IntersectSphereNoCulling(s.m_vSphereCentre, s.m_fSphereRadius, local);
                break;
            case CQvEBoxTreeScratch::SHAPE_SEGMENT:
                touched = culling ? tri.IntersectSegment(s.m_tSegment.a, s.m_tSegment.b, local)
                                  : tri.IntersectSegmentTwoSided(s.m_tSegment.a, s.m_tSegment.b, local);
                break;
            case CQvEBoxTreeScratch::SHAPE_TRIANGLE:
                touched = IntersectTriangleTriangle(tri, s.m_tTriangle, local, 1e-6f, 0);
                break;
            default: break;
            }
            if (touched)
            {
                found = true;
                if ((local.m_uFlags & (QV_HIT_FACE | QV_HIT_IMPROVED)) == (QV_HIT_FACE | QV_HIT_IMPROVED))
                    last = static_cast<int32_t>(face);
            }
        }
    }
    CQvEProfileScope post("BoxTree.OutFaces.PostIntersection");
    if (last != -1 && (local.m_uFlags & QV_HIT_FACE))
        local.m_iFace = last;
    return found && (local.m_uFlags & QV_HIT_FOUND);
}
