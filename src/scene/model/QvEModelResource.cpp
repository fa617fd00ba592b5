// Model resource lifetime and bounds.
#include "scene/model/QvEModelResource.h"

#include "scene/model/QvEModelDraw.h"

#include <algorithm>
#include <cmath>

#include "core/QvEArrayBit.h"
#include "scene/QvE3DObject.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/trees/QvEBoxTree.h"

CQvEModelResource::~CQvEModelResource()
{
    ReleaseStreams();
    delete m_pShadowModel;
    m_pShadowModel = nullptr;
}

void CQvEModelResource::Reset()
{
    ReleaseStreams();
    m_bSkeletonBuilt = false;
    m_iRefs = 0;
    m_sName.Clear();
    m_sKey.Clear();
    m_uNameHash = 0;
    m_uKeyHash = 0;
    m_uFlags = 0;
    m_tBox = CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 0));
    m_tSphere = CQvESphere();
    m_tMesh.Clear();
    m_arrGroups.SetCount(0);
    // Releasing a child may recycle it; the list is empty by then.
    const uint32_t children = m_arrChildren.count;
    m_arrChildren.count = 0;
    for (uint32_t i = 0; i < children; ++i)
        m_arrChildren.data[i].m_hModel.Clear();
    m_arrBones.SetCount(0);
    m_tTrees.DeleteBoxTree();
    m_tTrees.DeleteBallTree();
    m_mLocal = CQvEMatrix();
    m_iParentBone = -1;
    CQvEModel* shadow = m_pShadowModel;
    m_pShadowModel = nullptr;
    delete shadow;
    m_uBoneInfo = 0;
}

void CQvEModelResource::ComputeBounds()
{
    const CQvESubModel& mesh = m_tMesh;
    const uint32_t n = mesh.m_arrPositions.count;
    if (n == 0)
    {
        m_tBox = CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 0));
        m_tSphere = CQvESphere();
    }
    else
    {
        CQvEArrayBit used;
        used.ResizeCleared(n);
        for (uint32_t index : mesh.m_arrIndices)
            if (index < n)
                used.Set(index);
        m_tBox = CQvEBox();
        for (uint32_t i = 0; i < n; ++i)
            if (used.Get(i))
                m_tBox.AddPoint(mesh.m_arrPositions[i]);
        // Centre of all positions, radius to the farthest.
        CQvEVector3 centre(0, 0, 0);
        for (const CQvEVector3& p : mesh.m_arrPositions)
            centre += p;
        centre *= 1.0f / static_cast<float>(n);
        float radiusSq = 0.0f;
        for (const CQvEVector3& p : mesh.m_arrPositions)
        {
            const float d = (p - centre).LengthSq();
            if (d > radiusSq)
                radiusSq = d;
        }
        m_tSphere = CQvESphere(centre, std::sqrt(radiusSq));
    }
    for (CQvEModelChild& child : m_arrChildren)
        if (CQvEModelResource* res = child.m_hModel.GetResource(); res && res != this)
            res->ComputeBounds();
}

void CQvEModelResource::RemoveChild(uint32_t index, bool swapWithLast)
{
    if (index >= m_arrChildren.count)
        return;
    m_arrChildren[index].m_hModel.Clear();
    m_arrChildren.RemoveAt(index, swapWithLast);
    // The slot left behind still holds a reference.
    m_arrChildren.data[m_arrChildren.count].m_hModel.Clear();
}

void CQvEModelResource::IndexGroup::ComputeVertexRange(const CQvESubModel& mesh)
{
    uint32_t lo = 0xFFFFFFFFu, hi = 0;
    const uint32_t end = m_uFirstIndex + m_uIndexCount;
    for (uint32_t i = m_uFirstIndex; i < end && i < mesh.m_arrIndices.count; ++i)
    {
        const uint32_t v = mesh.m_arrIndices[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    if (lo > hi)
        return;
    m_uBaseVertex = lo;
    m_uVertexCount = hi - lo + 1;
}

void CQvEModelResource::Copy(const CQvEModelResource& source)
{
    if (&source == this)
        return;
    m_uFlags = source.m_uFlags | QV_MODEL_NO_FILE | QV_MODEL_COPIED | QV_MODEL_DYNAMIC_STREAMS | QV_MODEL_STREAMS_STALE;
    m_bSkeletonBuilt = false;
    const CQvESubModel& from = source.m_tMesh;
    m_tMesh.m_arrPositions = from.m_arrPositions;
    m_tMesh.m_arrNormals = from.m_arrNormals;
    m_tMesh.m_arrTangents = from.m_arrTangents;
    m_tMesh.m_arrColors = from.m_arrColors;
    m_tMesh.m_arrUV0 = from.m_arrUV0;
    m_tMesh.m_arrUV1 = from.m_arrUV1;
    m_tMesh.m_arrUV2 = from.m_arrUV2;
    m_tMesh.m_arrSkin = from.m_arrSkin;
    m_tMesh.m_arrIndices = from.m_arrIndices;
    // The stale flag above has the next draw fill the device streams.
    m_arrGroups = source.m_arrGroups;
    m_tBox = source.m_tBox;
    m_tSphere = source.m_tSphere;
    // Surplus old children are released; the array copy adds references.
    for (uint32_t i = source.m_arrChildren.count; i < m_arrChildren.count; ++i)
        m_arrChildren.data[i].m_hModel.Clear();
    m_arrChildren = source.m_arrChildren;
    m_mLocal = source.m_mLocal;
    m_iParentBone = source.m_iParentBone;
    m_uBoneInfo = source.m_uBoneInfo;
    m_arrBones = source.m_arrBones;
    CopyTrees(source);
    if (source.m_pShadowModel)
    {
        if (!m_pShadowModel)
            m_pShadowModel = new CQvEModel();
        *m_pShadowModel = *source.m_pShadowModel;
    }
    else
    {
        CQvEModel* shadow = m_pShadowModel;
        m_pShadowModel = nullptr;
        delete shadow;
    }
}

namespace {

// An assigned tree shares its source's arrays, and the source may go first: the
// copy moves onto this resource's copies of the mesh, or onto a copy of its own of
// a mesh that the source tree owns.
void DetachCopiedTree(CQvEBoxTree& tree, const CQvEBoxTree& from, const CQvESubModel& fromMesh, CQvESubModel& mesh)
{
    uint32_t indexCount = from.m_uIndexCount;
    if (from.m_pVertices == fromMesh.m_arrPositions.data && from.m_pIndices == fromMesh.m_arrIndices.data)
    {
        tree.SetVertices(mesh.m_arrPositions.data, from.m_uVertexCount);
        tree.SetIndices(mesh.m_arrIndices.data, &indexCount);
        return;
    }
    if (!(from.m_uMeshFlags & QV_MESH_OWNS_ALL))
        return;
    CQvEVector3* vertices = new CQvEVector3[from.m_uVertexCount ? from.m_uVertexCount : 1];
    std::copy(from.m_pVertices, from.m_pVertices + from.m_uVertexCount, vertices);
    uint32_t* indices = new uint32_t[indexCount ? indexCount : 1];
    std::copy(from.m_pIndices, from.m_pIndices + indexCount, indices);
    tree.SetVertices(vertices, from.m_uVertexCount);
    tree.SetIndices(indices, &indexCount);
    tree.m_uMeshFlags = from.m_uMeshFlags;
}

} // namespace

void CQvEModelResource::CopyTrees(const CQvEModelResource& source)
{
    if (source.m_tTrees.m_pBoxTree)
    {
        if (!m_tTrees.m_pBoxTree)
            m_tTrees.m_pBoxTree = new CQvEBoxTree();
        *m_tTrees.m_pBoxTree = *source.m_tTrees.m_pBoxTree;
        DetachCopiedTree(*m_tTrees.m_pBoxTree, *source.m_tTrees.m_pBoxTree, source.m_tMesh, m_tMesh);
    }
    else
    {
        m_tTrees.DeleteBoxTree();
    }
    m_uFlags = (m_uFlags & ~QV_MODEL_TREES_DIRTY) | (source.m_uFlags & QV_MODEL_TREES_DIRTY);
    m_tTrees.DeleteBallTree();
    if (source.m_tTrees.m_pBallTree)
    {
        m_tTrees.m_pBallTree = new CQvEBallTree();
        m_tTrees.m_pBallTree->CopyFrom(*source.m_tTrees.m_pBallTree);
    }
}

void CQvEVertexBone::SkinPoint(CQvE3DObject* object, const CQvEVector3& p, CQvEVector3& out) const
{
    out = CQvEVector3(0, 0, 0);
    CQvE3DPhysiqueObject* physique = object ? object->GetPhysique() : nullptr;
    const CQvEModelResource* res = object ? object->m_tModel.GetResource() : nullptr;
    if (!physique || !res)
        return;
    for (int i = 0; i < 4; ++i)
    {
        const long bone = std::lround(m_fRegister[i] / 3.0f);
        if (bone < 0 || static_cast<uint32_t>(bone) >= res->m_arrBones.count)
            continue;
        const CQvEMatrix m = res->m_arrBones[bone].m_mBind * physique->GetBoneModelMatrix(static_cast<int32_t>(bone));
        CQvEVector3 moved = p;
        moved.TransformCoord(m);
        out += moved * m_fWeight[i];
    }
}

void CQvEModelResource::ReleaseStreams()
{
    if (m_pStreams && g_tModelDrawHooks.releaseStreams)
        g_tModelDrawHooks.releaseStreams(*this);
    m_pStreams = nullptr;
}

const CQvESkeleton& CQvEModelResource::BuildSkeleton()
{
    if (m_bSkeletonBuilt && m_tSkeleton.m_arrBones.count == m_arrBones.count)
    {
        m_tSkeleton.m_bHasPositions = m_tMesh.m_arrPositions.count > 0;
        return m_tSkeleton;
    }
    m_tSkeleton.m_arrBones.SetCount(0);
    for (const CQvEModelBone& bone : m_arrBones)
    {
        CQvESkeletonBone out;
        out.m_iParent = bone.m_iParent;
        out.m_fLength = bone.m_fLength;
        out.m_vPosition = bone.m_vPosition;
        out.m_qRotation = bone.m_qRotation;
        m_tSkeleton.m_arrBones.Append(out);
    }
    m_tSkeleton.m_uBoneInfo = m_uBoneInfo;
    m_tSkeleton.m_bHasPositions = m_tMesh.m_arrPositions.count > 0;
    m_bSkeletonBuilt = true;
    return m_tSkeleton;
}
