// Spatial queries of the scene: the container's cells first, then each
// object's world box.
#include "core/QvEConvexoide.h"
#include "core/QvEProfiler.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"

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
template <class Keep>
void Filter(TQvEDArray<CQvE3DObject*>& out, uint32_t first, Keep keep)
{
    for (uint32_t i = first; i < out.count;)
    {
        if (keep(out[i]))
            ++i;
        else
            out.RemoveAt(i, true);
    }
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
