// The scene's collision queries of scene objects, and the draw group of a
// model's face that the ball tree's face detail reads.
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvETriangleEx.h"
#include "scene/QvE3DObject.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEObjectList.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvECollisionQuery.h"
#include "scene/trees/QvEGeometryTree.h"

CQvEMeshInterfaceEx<CQvEVector3> g_tCollisionMeshInterface;

bool GetFaceMaterial(const CQvEModel& model, uint32_t face, const CQvEModelResource::IndexGroup*& group)
{
    group = nullptr;
    const CQvEModelResource* res = model.GetResource();
    if (!res)
        return false;
    const int64_t first = int64_t(face) * 3;
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
    {
        const int64_t offset = first - int64_t(g.m_uFirstIndex);
        if (offset >= 0 && offset < int64_t(g.m_uIndexCount))
        {
            group = &g;
            return true;
        }
    }
    return false;
}

void CQvE3DObject::GetWorldFaceCorners(uint32_t face, CQvEVector3 corners[3])
{
    CQvETriangleEx triangle;
    BuildFaceTriangle(face, triangle, 0);
    const CQvEMatrix& world = GetWorldMatrix();
    for (int k = 0; k < 3; ++k)
    {
        corners[k] = triangle.GetVertex(k);
        corners[k].TransformCoord(world);
    }
}

namespace {

// The scene's one list of candidates.
TQvEDArray<CQvE3DObject*>& Candidates()
{
    static TQvEDArray<CQvE3DObject*> s_arrCandidates;
    return s_arrCandidates;
}

// Drops the candidates the test refuses; the last one takes a dropped
// one's place.
template <class TKeep> void KeepCandidates(TQvEDArray<CQvE3DObject*>& candidates, TKeep keep)
{
    for (uint32_t i = 0; i < candidates.count;)
    {
        if (keep(candidates[i]->m_iType))
            ++i;
        else
            candidates.RemoveAt(i, true);
    }
}

bool Hidden(const CQvE3DObject* object)
{
    return !object || (object->m_uObjectFlags & CQvE3DObject::OBJ_NO_SEGMENT_QUERIES);
}

// The object's ball tree when its model has one, else its box tree.
bool SegmentAgainstTree(CQvE3DObject* object, const SSegment3D& segment, CQvEHitInfo& hit)
{
    if (object->m_tModel.GetBallTree())
    {
        CQvEBallTree* balls = object->UpdateBallTree();
        return balls && balls->IntersectSegment(segment.a, segment.b, hit);
    }
    CQvEBoxTree* tree = object->UpdateBoxTree();
    return tree && tree->IntersectSegment(segment.a, segment.b, hit);
}

bool SphereAgainstTree(CQvE3DObject* object, const CQvESphere& sphere, CQvEHitInfo& hit)
{
    if (object->m_tModel.GetBallTree())
    {
        CQvEBallTree* balls = object->UpdateBallTree();
        if (!balls || !balls->QuerySphere(sphere, hit))
            return false;
        if (hit.m_uFlags & QV_HIT_FACE)
            balls->DetailSphere(sphere, hit);
        return true;
    }
    CQvEBoxTree* tree = object->UpdateBoxTree();
    return tree && tree->IntersectSphere(sphere.m_vCenter, sphere.m_fRadius, hit);
}

} // namespace

bool CQvEScene::ContainsObject(const CQvEGenericObject* object) const
{
    if (!object || object->m_iType < 0 || static_cast<uint32_t>(object->m_iType) >= m_arrTypeLists.count)
        return false;
    const CQvEObjectList* list = m_arrTypeLists[static_cast<uint32_t>(object->m_iType)];
    if (!list)
        return false;
    for (const CQvEGenericObject* entry : list->m_arrObjects)
        if (entry == object)
            return true;
    return false;
}

bool CQvEScene::QueryObjectsOnSegment(const SSegment3D& segment, const TQvEDArray<int32_t>& types, CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    TQvEDArray<CQvE3DObject*>& candidates = Candidates();
    candidates.SetCount(0);
    m_tContainer.GetObjectsInBox(candidates, segment.a, segment.b);
    KeepCandidates(candidates, [&](int32_t type) {
        for (int32_t listed : types)
            if (listed == type)
                return true;
        return false;
    });
    return TestObjectsAgainstSegment(candidates, segment, hit);
}

bool CQvEScene::QueryObjectsInSphere(const CQvESphere& sphere, int32_t type, CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    TQvEDArray<CQvE3DObject*>& candidates = Candidates();
    candidates.SetCount(0);
    m_tContainer.GetObjectsInSphere(candidates, sphere.m_vCenter, sphere.m_fRadius);
    KeepCandidates(candidates, [&](int32_t candidate) { return candidate == type; });
    return TestObjectsAgainstSphere(candidates, sphere, hit);
}

bool CQvEScene::TestObjectsAgainstSegment(const TQvEDArray<CQvE3DObject*>& objects, const SSegment3D& segment,
                                          CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    for (CQvE3DObject* object : objects)
        TestObjectTreeAgainstSegment(object, segment, hit);
    return (hit.m_uFlags & QV_HIT_FOUND) != 0;
}

bool CQvEScene::TestObjectTreeAgainstSegment(CQvE3DObject* object, const SSegment3D& segment, CQvEHitInfo& hit)
{
    if (!Hidden(object))
    {
        if (SegmentAgainstTree(object, segment, hit))
            hit.m_pObject = object;
        for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
            TestObjectTreeAgainstSegment(child, segment, hit);
    }
    return (hit.m_uFlags & QV_HIT_FOUND) != 0;
}

bool CQvEScene::TestObjectsAgainstSphere(const TQvEDArray<CQvE3DObject*>& objects, const CQvESphere& sphere,
                                         CQvEHitInfo& hit)
{
    if (!QvECollisionOnMainThread())
        return false;
    for (CQvE3DObject* object : objects)
        if (!Hidden(object) && SphereAgainstTree(object, sphere, hit))
            hit.m_pObject = object;
    return (hit.m_uFlags & QV_HIT_FOUND) != 0;
}
