// Spatial queries of the scene: the container's cells first, then each
// object's world box.
#include "core/QvEProfiler.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEBoxTree.h"

namespace {

// Squared distance from the point to the box (0 inside).
float DistanceSqToBox(const CQvEVector3& p, const CQvEBox& box)
{
    const float* c = &p.x;
    const float* lo = &box.min.x;
    const float* hi = &box.max.x;
    float d2 = 0.0f;
    for (int a = 0; a < 3; ++a)
    {
        const float d = c[a] < lo[a] ? lo[a] - c[a] : (c[a] > hi[a] ? c[a] - hi[a] : 0.0f);
        d2 += d * d;
    }
    return d2;
}

// Keeps the entries from `first` on that pass the test; a rejected one is
// replaced by the last entry.
template <class Keep> void Filter(TQvEDArray<CQvE3DObject*>& out, uint32_t first, Keep keep)
{
    for (uint32_t i = first; i < out.count;)
    {
        if (keep(out[i]))
            ++i;
        else
            out.RemoveAt(i, true);
    }
}

bool InTypes(const CQvE3DObject* object, const TQvEDArray<int32_t>* types)
{
    if (!types)
        return true;
    for (int32_t type : *types)
        if (type == object->m_iType)
            return true;
    return false;
}

// The segment against the object's collision tree: the placed ball tree of
// a physique object whose model has one, else the placed box tree.
bool IntersectTrees(CQvE3DObject* object, const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit)
{
    if (object->GetPhysique() && object->m_tModel.GetBallTree())
    {
        CQvEBallTree* balls = object->UpdateBallTree();
        return balls && balls->IntersectSegment(start, end, hit);
    }
    CQvEBoxTree* tree = object->UpdateBoxTree();
    return tree && tree->IntersectSegment(start, end, hit);
}

// The end of the mouse ray, cut at the bottom of the world.
CQvEVector3 MouseRayEnd(const CQvEVector3& eye, const CQvEVector3& ray)
{
    CQvEVector3 end = eye + ray * 1000.0f;
    const CQvEPlane bottom = g_tSceneWorldBox.GetFacePlane(3);
    const float d0 = bottom.Distance(eye);
    const float d1 = bottom.Distance(end);
    if ((d0 < 0.0f && d1 > 0.0f) || (d0 > 0.0f && d1 < 0.0f))
        end = eye + (end - eye) * (d0 / (d0 - d1));
    return end;
}

} // namespace

void CQvEScene::GetObjectsInFrustum(TQvEDArray<CQvE3DObject*>& out, CQvEBox& outBox, const CQvEVector3& eye,
                                    const CQvEVector3& direction, const CQvEVector3& up, float farDistance,
                                    float tanHalfFovH, float tanHalfFovV, const CQvEBox* containerBox)
{
    (void)containerBox;
    CQvEProfileScope scope("CQvEScene::GetObjectsInFrustum");
    CQvEVector3 right;
    right.Cross(up, direction);
    CQvEConvexoide2 volume;
    volume.BuildFrustum(eye, direction, up, right, 0.0f, farDistance, tanHalfFovH, tanHalfFovV);
    outBox = CQvEBox::FromVolumePoints(volume);
    outBox.min -= CQvEVector3(0.1f, 0.1f, 0.1f);
    outBox.max += CQvEVector3(0.1f, 0.1f, 0.1f);
    const uint32_t first = out.count;
    GetObjectsInConvex(out, volume);
    // Special objects are drawn by their own pass.
    const bool hide = g_tSceneHooks.editorHideSwitch && g_tSceneHooks.editorHideSwitch();
    Filter(out, first, [&](CQvE3DObject* object) {
        int32_t index = -1;
        if (m_arrSpecialObjects.Find(object, index))
            return false;
        const CQvEObjectDesc* desc = object->GetTypeEntry();
        return !(hide && desc && (desc->m_uFlags & 0x10000));
    });
}

void CQvEScene::GetObjectsInConvex(TQvEDArray<CQvE3DObject*>& out, const CQvEConvexoide2& volume)
{
    const uint32_t first = out.count;
    m_tContainer.GetObjectsInConvex(out, volume);
    Filter(out, first, [&](CQvE3DObject* object) {
        object->EnsureWorldBounds();
        return volume.TouchesBox(object->m_tWorldBox);
    });
}

void CQvEScene::CollectObjectsOfTypeInBox(TQvEDArray<CQvE3DObject*>& list, const CQvEBox& box, int type)
{
    const uint32_t first = list.count;
    m_tContainer.GetObjectsOverlappingBox(list, box);
    for (uint32_t i = first; i < list.count;)
    {
        CQvE3DObject* object = list[i];
        bool keep = object && object->m_iType == type;
        if (keep)
        {
            object->EnsureWorldBounds();
            keep = object->m_tWorldBox.Intersects(box);
        }
        if (keep)
        {
            ++i;
            continue;
        }
        list[i] = list[list.count - 1];
        list.SetCount(list.count - 1);
    }
}

void CQvEScene::GetObjectsInSphere(TQvEDArray<CQvE3DObject*>& out, const CQvEVector3& centre, float radius)
{
    const uint32_t first = out.count;
    m_tContainer.GetObjectsInSphere(out, centre, radius);
    Filter(out, first, [&](CQvE3DObject* object) {
        object->EnsureWorldBounds();
        return DistanceSqToBox(centre, object->m_tWorldBox) < radius * radius;
    });
}

void CQvEScene::NotifySoundInSphere(const CQvEVector3& position, float radius, float value)
{
    SQvESoundNotice notice{position, radius, value};
    if (g_tSceneHooks.sendToObjectsInSphere)
        g_tSceneHooks.sendToObjectsInSphere(position, radius, 9, -1, &notice);
}

CQvEVector3 CQvEScene::GetMouseRayDirection()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return CQvEVector3(0.0f, 0.0f, 1.0f);
    float x = g_tAppView.m_fDisplayWidth * 0.5f, y = g_tAppView.m_fDisplayHeight * 0.5f;
    if (g_tSceneHooks.uiMousePosition)
        g_tSceneHooks.uiMousePosition(&x, &y);
    return camera->UnprojectScreenPoint(x, y);
}

bool CQvEScene::IntersectSegmentIn(const CQvEVector3& start, const CQvEVector3& end, const TQvEDArray<int32_t>* types,
                                   CQvEHitInfo& hit, bool useOverride)
{
    TQvEDArray<CQvE3DObject*> objects;
    m_tContainer.GetObjectsInBox(objects, start, end);
    hit.Reset();
    for (CQvE3DObject* object : objects)
    {
        if ((object->m_uObjectFlags & CQvE3DObject::OBJ_NO_SEGMENT_QUERIES) || !InTypes(object, types))
            continue;
        bool improved;
        if (useOverride)
        {
            improved = object->IntersectSegment(start, end, hit);
        }
        else
        {
            object->EnsureWorldBounds();
            CQvEVector3 point;
            float fraction;
            if (!object->m_tWorldBox.IntersectSegment(start, end, point, fraction))
                continue;
            improved = IntersectTrees(object, start, end, hit);
        }
        if (improved)
            hit.m_pObject = object;
    }
    return (hit.m_uFlags & QV_HIT_FOUND) != 0;
}

bool CQvEScene::IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit, bool useOverride)
{
    return IntersectSegmentIn(start, end, nullptr, hit, useOverride);
}

bool CQvEScene::IntersectSegmentTypes(const CQvEVector3& start, const CQvEVector3& end,
                                      const TQvEDArray<int32_t>& types, CQvEHitInfo& hit, bool useOverride)
{
    return IntersectSegmentIn(start, end, &types, hit, useOverride);
}

bool CQvEScene::IntersectTypesAlongSegment(const CQvEVector3& start, const CQvEVector3& end,
                                           const TQvEDArray<int32_t>& types, CQvEHitInfo& hit)
{
    TQvEDArray<CQvE3DObject*> objects;
    m_tContainer.GetObjectsInBox(objects, start, end);
    Filter(objects, 0, [&](CQvE3DObject* object) { return InTypes(object, &types); });
    return IntersectObjectList(start, end, objects, hit);
}

bool CQvEScene::IntersectObjectList(const CQvEVector3& start, const CQvEVector3& end,
                                    const TQvEDArray<CQvE3DObject*>& objects, CQvEHitInfo& hit)
{
    for (CQvE3DObject* object : objects)
    {
        if (object->m_uObjectFlags & CQvE3DObject::OBJ_NO_SEGMENT_QUERIES)
            continue;
        if (IntersectTrees(object, start, end, hit))
            hit.m_pObject = object;
    }
    return (hit.m_uFlags & QV_HIT_FOUND) != 0;
}

bool CQvEScene::IntersectObjectListRecursive(const CQvEVector3& start, const CQvEVector3& end,
                                             const TQvEDArray<CQvE3DObject*>& objects, CQvEHitInfo& hit)
{
    return TestObjectsAgainstSegment(objects, SSegment3D(start, end), hit);
}

CQvEVector3 CQvEScene::PickPoint()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3 eye = camera->GetWorldPosition();
    const CQvEVector3 ray = GetMouseRayDirection();
    const CQvEVector3 end = MouseRayEnd(eye, ray);
    TQvEDArray<CQvE3DObject*> objects;
    m_tContainer.GetObjectsInBox(objects, eye, end);
    CQvEHitInfo hit;
    hit.Init();
    if (IntersectObjectList(eye, end, objects, hit))
        return hit.m_vPoint;
    return eye + ray * 10.0f;
}

bool CQvEScene::PickObject(CQvEHitInfo& hit)
{
    hit.Init();
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return false;
    const CQvEVector3 eye = camera->GetWorldPosition();
    return RayCast(SSegment3D(eye, MouseRayEnd(eye, GetMouseRayDirection())), hit);
}

bool CQvEScene::RayCast(const SSegment3D& segment, CQvEHitInfo& hit)
{
    TQvEDArray<CQvE3DObject*> objects;
    m_tContainer.GetObjectsInBox(objects, segment.a, segment.b);
    return IntersectObjectListRecursive(segment.a, segment.b, objects, hit);
}

CQvE3DObject* CQvEScene::GetObjectUnderMouse()
{
    CQvEHitInfo hit;
    hit.InitWithFlags(QV_HIT_CULLING | QV_HIT_NEAREST);
    if (!PickObject(hit))
        return nullptr;
    return static_cast<CQvE3DObject*>(hit.m_pObject);
}
