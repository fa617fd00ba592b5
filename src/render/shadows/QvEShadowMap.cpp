#include "render/shadows/QvEShadowMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/d3dx/D3DXTexture.h"
#include "render/QvE2DTools.h"
#include "render/QvEAppContext.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

using namespace plat;

namespace {

constexpr uint32_t kD24S8 = 75;
constexpr float kSnap = 30.0f;

// The sun lights the scene as the first directional light, without a shadow.
void HandSunToLights(const CQvEVector3& direction, const CQvEVector3& colour)
{
    CQvERenderManager* manager = CQvEScene::s_pCurrent ? CQvERenderManager::ForScene(CQvEScene::s_pCurrent) : nullptr;
    if (!manager)
        return;
    TQvEDArray<CQvERenderManager::Light>& lights = manager->m_arrLights;
    int32_t found = -1;
    for (uint32_t i = 0; i < lights.count && found < 0; ++i)
        if (lights[i].IsDirectional())
            found = int32_t(i);
    if (found < 0)
    {
        CQvERenderManager::Light sun;
        sun.m_vDirection = direction;
        lights.InsertAt(sun, 0);
        found = 0;
    }
    CQvERenderManager::Light& light = lights[uint32_t(found)];
    light.m_vDirection = direction;
    light.m_fColor[0] += colour.x;
    light.m_fColor[1] += colour.y;
    light.m_fColor[2] += colour.z;
}

// Opaque casters draw their depth with the map's shader; translucent ones draw with their own
// shaders under the translucent context, which shapes the depth they write.
void DrawShadowCaster(CQvEShadowMap& map, CQvE3DObject& caster, float alpha)
{
    const CQvEModel& model = caster.m_tModel;
    if (alpha >= 1.0f)
    {
        model.RenderObject(&caster, 1.0f, 7, &map.m_hShadowShader);
        return;
    }
    CQvED3DDevice* d = g_pQvED3DDevice;
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey |= map.m_uAlphaContext;
    const bool wasPinned = d && d->IsPinned(D3DRS_ZWRITEENABLE);
    const DWORD savedWrite = d ? d->GetRenderState(D3DRS_ZWRITEENABLE) : 0;
    if (d)
    {
        d->SetPinned(D3DRS_ZWRITEENABLE, false);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        d->SetPinned(D3DRS_ZWRITEENABLE, true);
    }
    model.RenderObject(&caster, alpha, 7, nullptr);
    if (d)
    {
        d->SetPinned(D3DRS_ZWRITEENABLE, false);
        d->SetRenderState(D3DRS_ZWRITEENABLE, savedWrite);
        d->SetPinned(D3DRS_ZWRITEENABLE, wasPinned);
    }
    g_uShaderContextKey = savedKey;
}

} // namespace

// Its corners are the points where three of the planes meet inside all of them,
// its edges the spans of corners that share two planes.
void CQvEShadowMap::ClipVolumeByBox(CQvEConvexoide2& volume, const CQvEBox& box)
{
    if (box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z || !volume.m_arrPlanes.count)
        return;
    std::vector<CQvEPlane> planes(volume.m_arrPlanes.begin(), volume.m_arrPlanes.end());
    for (int face = 0; face < 6; ++face)
        planes.push_back(box.GetFacePlane(face));
    const float size = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z, 1.0f});
    const float tolerance = size * 1e-4f;
    struct Corner
    {
        CQvEVector3 p;
        std::vector<size_t> on;
    };
    std::vector<Corner> corners;
    const size_t n = planes.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            for (size_t k = j + 1; k < n; ++k)
            {
                const CQvEVector3 a(planes[i].a, planes[i].b, planes[i].c);
                const CQvEVector3 b(planes[j].a, planes[j].b, planes[j].c);
                const CQvEVector3 c(planes[k].a, planes[k].b, planes[k].c);
                const CQvEVector3 bc = Cross(b, c);
                const float det = Dot(a, bc);
                if (std::fabs(det) < 1e-8f)
                    continue;
                const CQvEVector3 p =
                    (bc * -planes[i].d + Cross(c, a) * -planes[j].d + Cross(a, b) * -planes[k].d) * (1.0f / det);
                Corner corner{p, {}};
                bool inside = true;
                for (size_t m = 0; m < n && inside; ++m)
                {
                    const float distance = planes[m].Distance(p);
                    inside = distance <= tolerance;
                    if (std::fabs(distance) <= tolerance)
                        corner.on.push_back(m);
                }
                if (!inside)
                    continue;
                bool known = false;
                for (Corner& other : corners)
                {
                    const CQvEVector3 delta = other.p - p;
                    if (Dot(delta, delta) <= tolerance * tolerance)
                    {
                        known = true;
                        break;
                    }
                }
                if (!known)
                    corners.push_back(std::move(corner));
            }
    volume.m_arrPoints.SetCount(0);
    volume.m_arrEdges.SetCount(0);
    volume.m_arrPlanes.SetCount(0);
    if (corners.empty())
        return;
    for (const CQvEPlane& plane : planes)
        volume.m_arrPlanes.Append(plane);
    for (const Corner& corner : corners)
        volume.m_arrPoints.Append(corner.p);
    for (size_t i = 0; i < corners.size(); ++i)
        for (size_t j = i + 1; j < corners.size(); ++j)
        {
            size_t shared = 0;
            for (size_t a : corners[i].on)
                shared += std::count(corners[j].on.begin(), corners[j].on.end(), a);
            if (shared >= 2)
                volume.m_arrEdges.Append({corners[i].p, corners[j].p});
        }
}

namespace {

void ClearTarget(DWORD flags, D3DCOLOR colour)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (d && d->m_pDevice)
        d->CheckResult(d->m_pDevice->Clear(0, nullptr, flags, colour, 1.0f, 0), "CQvEShadowMap haciendo Clear");
}

} // namespace

int32_t CQvEShadowMap::s_iType = -1;

CQvEShadowMap::CQvEShadowMap()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (d && d->m_pDevice)
    {
        UINT size = 512, levels = 1;
        D3DFORMAT format = D3DFORMAT(m_eFormat);
        if (SUCCEEDED(D3DXCheckTextureRequirements(d->m_pDevice, &size, &size, &levels, D3DUSAGE_RENDERTARGET, &format,
                                                   D3DPOOL_DEFAULT)))
            m_eFormat = uint32_t(format);
    }
}

CQvEShadowMap::~CQvEShadowMap()
{
    m_hPreBlurShader.Release();
    m_iTarget.Release();
    m_tMap.Release();
}

int32_t CQvEShadowMap::SamplesForQuality(int32_t quality) { return quality >= 3 ? 4 : 2; }

float CQvEShadowMap::SnapExtent(float extent) { return (std::floor(extent / kSnap) + 1.0f) * kSnap; }

void CQvEShadowMap::ReInit()
{
    CQvE3DObject::ReInit();
    m_vSunColor = {0.0f, 0.0f, 0.0f};
    m_fSunIntensity = 1.0f;
    m_uKeyBit = 0;
    m_iActiveSamples = 0;
    LoadShaders();
    m_bScreenSpace = false;
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
    {
        int32_t index = -1;
        if (!scene->m_arrSpecialObjects.Find(this, index))
            scene->m_arrSpecialObjects.Append(this);
    }
    m_iSamples = SamplesForQuality(g_tPostEffectSettings.m_iShadowQuality);
}

void CQvEShadowMap::LoadShaders()
{
    m_hShadowShader.Load("Shadow_map");
    m_hPreBlurShader.Load("Shadow_map_pre_blur");
    m_pMatConstant = nullptr;
    if (CQvEShaderResource* res = m_hShadowShader.GetResource())
    {
        res->m_uFlags |= 1;
        if (CQvEPropertyStruct* constants = res->GetConstants())
            CQvEShader::FindConstant(*constants, "g_mat", &m_pMatConstant);
    }
    m_uAlphaContext = CQvEAppContext::GetMask("shadow_map_alpha");
}

bool CQvEShadowMap::IsCaster(bool hasGeometry, float opacity, uint32_t objectFlags, bool special)
{
    const bool shown = opacity != 0.0f && !(objectFlags & (0x400u | 0x1000u));
    return hasGeometry && (shown || (objectFlags & 0x800u)) && !special;
}

float CQvEShadowMap::CasterAlpha(float opacity, uint32_t objectFlags)
{
    return (objectFlags & 0x800u) ? 1.0f : opacity;
}

void CQvEShadowMap::CollectCasters(const CQvEBox& casterBox, TQvEDArray<CQvE3DObject*>& out)
{
    out.SetCount(0);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return;
    TQvEDArray<CQvE3DObject*> found;
    scene->GetObjectsInConvex(found, m_tLightVolume);
    TQvEDArray<CQvE3DObject*> all;
    for (uint32_t i = 0; i < found.count; ++i)
    {
        all.Append(found[i]);
        // Descendants through the first-child and next-sibling links, depth first.
        TQvEDArray<CQvE3DObject*> stack;
        if (found[i]->m_pFirstChild)
            stack.Append(found[i]->m_pFirstChild);
        while (stack.count)
        {
            CQvE3DObject* o = stack[stack.count - 1];
            stack.RemoveAt(stack.count - 1, false);
            if (o->m_pNextSibling)
                stack.Append(o->m_pNextSibling);
            if (o->m_pFirstChild)
                stack.Append(o->m_pFirstChild);
            const CQvEBox& b = o->m_tWorldBox;
            const bool overlaps = b.min.x <= casterBox.max.x && b.max.x >= casterBox.min.x &&
                                  b.min.y <= casterBox.max.y && b.max.y >= casterBox.min.y &&
                                  b.min.z <= casterBox.max.z && b.max.z >= casterBox.min.z;
            if (overlaps && m_tLightVolume.TouchesBox(b))
                all.Append(o);
        }
    }
    for (uint32_t i = 0; i < all.count; ++i)
    {
        CQvE3DObject* o = all[i];
        int32_t index = -1;
        const bool special = scene->m_arrSpecialObjects.Find(o, index);
        if (IsCaster(o->m_tModel.HasGeometry(), o->m_fOpacity, o->m_uObjectFlags, special))
            out.Append(o);
    }
}

void CQvEShadowMap::ExtendVolume(const CQvEConvexoide2& volume, const CQvEVector3& by, CQvEConvexoide2& out)
{
    out.m_arrPlanes.SetCount(0);
    out.m_arrEdges.SetCount(0);
    out.m_arrPoints.SetCount(0);
    // A plane facing along the vector moves out by its share of it; the others stay.
    for (uint32_t i = 0; i < volume.m_arrPlanes.count; ++i)
    {
        CQvEPlane p = volume.m_arrPlanes[i];
        const float along = p.a * by.x + p.b * by.y + p.c * by.z;
        if (along > 0.0f)
            p.d -= along;
        out.m_arrPlanes.Append(p);
    }
    for (uint32_t i = 0; i < volume.m_arrEdges.count; ++i)
    {
        const CQvEConvexoide2::Edge& e = volume.m_arrEdges[i];
        out.m_arrEdges.Append(e);
        out.m_arrEdges.Append({e.a + by, e.b + by});
    }
    for (uint32_t i = 0; i < volume.m_arrPoints.count; ++i)
        out.m_arrPoints.Append(volume.m_arrPoints[i]);
    for (uint32_t i = 0; i < volume.m_arrPoints.count; ++i)
    {
        const CQvEVector3 moved = volume.m_arrPoints[i] + by;
        out.m_arrPoints.Append(moved);
        out.m_arrEdges.Append({volume.m_arrPoints[i], moved});
    }
}

bool CQvEShadowMap::ComputeLightProjection(const TQvEDArray<CQvEVector3>& points, const CQvEVector3& sunDir,
                                           int32_t mapSize, CQvEMatrix& projection)
{
    projection = CQvEMatrix();
    if (!points.count)
        return false;
    // A sun along the x axis has no up vector from it: the z axis stands in.
    CQvEVector3 up = Cross(sunDir, CQvEVector3{1.0f, 0.0f, 0.0f});
    if (Dot(up, up) < 1e-12f)
        up = Cross(sunDir, CQvEVector3{0.0f, 0.0f, 1.0f});
    up = Normalized(up);
    const CQvEVector3 eye = points[0];
    const CQvEMatrix view = MatrixLookAtLH(eye, eye + sunDir, up);
    CQvEBox box;
    for (uint32_t i = 0; i < points.count; ++i)
    {
        const CQvEVector3& p = points[i];
        const CQvEVector3 v{p.x * view.m[0][0] + p.y * view.m[1][0] + p.z * view.m[2][0] + view.m[3][0],
                            p.x * view.m[0][1] + p.y * view.m[1][1] + p.z * view.m[2][1] + view.m[3][1],
                            p.x * view.m[0][2] + p.y * view.m[1][2] + p.z * view.m[2][2] + view.m[3][2]};
        box.AddPoint(v);
    }
    float* lo[3] = {&box.min.x, &box.min.y, &box.min.z};
    float* hi[3] = {&box.max.x, &box.max.y, &box.max.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = *hi[axis] - *lo[axis];
        const float grow = (SnapExtent(extent) - extent) * 0.5f;
        *lo[axis] -= grow;
        *hi[axis] += grow;
    }
    const float width = box.max.x - box.min.x, height = box.max.y - box.min.y, depth = box.max.z - box.min.z;
    const float texels = float(mapSize > 2 ? mapSize - 2 : 1);
    const float texelX = width / texels, texelY = height / texels;
    const float tx = std::trunc(-(box.min.x + box.max.x) * 0.5f / texelX) * texelX;
    const float ty = std::trunc(-(box.min.y + box.max.y) * 0.5f / texelY) * texelY;
    const float tz = -box.min.z;
    CQvEMatrix fit;
    fit.m[0][0] = 2.0f / width;
    fit.m[1][1] = 2.0f / height;
    fit.m[2][2] = 1.0f / depth;
    fit.m[3][0] = tx * fit.m[0][0];
    fit.m[3][1] = ty * fit.m[1][1];
    fit.m[3][2] = tz * fit.m[2][2];
    projection = view * fit;
    return true;
}

CQvEMatrix CQvEShadowMap::ToTextureMatrix(const CQvEMatrix& projection)
{
    CQvEMatrix toTexture;
    toTexture.m[0][0] = 0.5f;
    toTexture.m[1][1] = -0.5f;
    toTexture.m[3][0] = 0.5f;
    toTexture.m[3][1] = 0.5f;
    return projection * toTexture;
}

void CQvEShadowMap::FitAndRenderCasters(CQvEMatrix& out, const CQvEVector3& sunDir, float fadeDistance)
{
    (void)fadeDistance;
    ExtendVolume(m_tFrustum, sunDir * -QV_SHADOW_SUN_EXTENSION, m_tLightVolume);
    CQvEMatrix projection;
    if (!ComputeLightProjection(m_tLightVolume.m_arrPoints, sunDir, m_iMapSize, projection))
    {
        out = CQvEMatrix();
        return;
    }
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    CQvEMatrix saved;
    if (camera)
    {
        camera->Update();
        saved = camera->m_mViewProj;
        camera->m_mViewProj = projection;
    }
    out = ToTextureMatrix(projection);
    if (CQvEShaderResource* res = m_hShadowShader.GetResource())
        if (m_pMatConstant)
            CQvEShader::WriteConstant(res->m_tEffect.m_arrParams, *m_pMatConstant, &out);
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey &= 0x1FF7FFu;
    CollectCasters(CQvEBox::FromVolumePoints(m_tLightVolume), m_arrCasters);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    const uint32_t queued = batch ? batch->GetQueue().count : 0;
    for (uint32_t i = 0; i < m_arrCasters.count; ++i)
    {
        CQvE3DObject* caster = m_arrCasters[i];
        // The world box grows to every caster drawn, so the next frame's view volume keeps them.
        if (scene)
            scene->m_tWorldBox.Merge(caster->m_tWorldBox);
        DrawShadowCaster(*this, *caster, CasterAlpha(caster->m_fOpacity, caster->m_uObjectFlags));
    }
    if (batch && batch->GetQueue().count > queued)
        batch->BatchRender(queued, CQvEMatrix(), 3);
    if (camera)
        camera->m_mViewProj = saved;
    g_uShaderContextKey = savedKey;
}

void CQvEShadowMap::MakeMap()
{
    // The scene reader makes its map object with the type's defaults only, after the shaders were read:
    // without this the casters would have no shader and the map would stay empty.
    if (!m_hShadowShader.GetResource())
        LoadShaders();
    CQvEPostProcess::Get().GetRenderTarget(m_iTarget, uint32_t(m_iMapSize), uint32_t(m_iMapSize), m_eFormat, kD24S8, 0);
    m_tMap = m_iTarget.Acquire();
    CQvERenderTargetScope scope;
    scope.Begin(m_tMap, 0, 7, false);
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = 0;
    ClearTarget(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF);
    m_tFrustum.m_arrPlanes.SetCount(0);
    m_tFrustum.m_arrEdges.SetCount(0);
    m_tFrustum.m_arrPoints.SetCount(0);
    m_fFadeDistance = 0.0f;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera)
    {
        const CQvEVector3 eye = camera->GetWorldPosition();
        m_tFrustum.BuildFrustum(eye, camera->GetDirection(), camera->GetUp(), camera->GetRight(), 0.0f,
                                QV_SHADOW_VIEW_DISTANCE, camera->m_fTanHalfFovH, camera->m_fTanHalfFovV);
        if (CQvEScene* scene = CQvEScene::s_pCurrent)
            ClipVolumeByBox(m_tFrustum, scene->m_tWorldBox);
        for (uint32_t i = 0; i < m_tFrustum.m_arrPoints.count; ++i)
        {
            const CQvEVector3 d = m_tFrustum.m_arrPoints[i] - eye;
            m_fFadeDistance = std::max(m_fFadeDistance, std::sqrt(Dot(d, d)));
        }
    }
    if (g_pQvED3DDevice)
        g_pQvED3DDevice->SetViewport({1, 1, DWORD(m_iMapSize - 2), DWORD(m_iMapSize - 2), 0.0f, 1.0f});
    FitAndRenderCasters(m_mShadowMap, m_vSunDir, m_fFadeDistance);
    g_uShaderContextKey = savedKey;
    scope.End();
    m_iTarget.ReleaseOwnership();
}

void CQvEShadowMap::Render()
{
    m_iActiveSamples = 0;
    m_uKeyBit = 0;
    g_uShaderContextKey &= ~QV_KEY_SUN_SHADOW;
    if (m_vSunColor.x == 0.0f && m_vSunColor.y == 0.0f && m_vSunColor.z == 0.0f)
        return;
    if (!QvEDeviceHasPixelShader3() || m_bScreenSpace || !m_bEnabled)
    {
        HandSunToLights(m_vSunDir, m_vSunColor);
        return;
    }
    m_uKeyBit = QV_KEY_SUN_SHADOW;
    m_iActiveSamples = m_iSamples;
    g_uShaderContextKey |= QV_KEY_SUN_SHADOW;
    MakeMap();
}

void CQvEShadowMap::RenderExtra()
{
    if (!m_bScreenSpace || !QvEDeviceHasPixelShader3() || !m_bEnabled)
        return;
    CQvED3DDevice* d = g_pQvED3DDevice;
    MakeMap();
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = 0;
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle screen;
    pool.GetScreenTarget(screen, 0, 0, 0);
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera)
        camera->UpdateProjectionFactors();
    CQvETexture target = screen.Acquire();
    CQvERenderTargetScope scope;
    scope.Begin(target, 0, 15, true);
    const uint32_t tw = target.m_pResource ? target.m_pResource->m_uWidth : 0;
    const uint32_t th = target.m_pResource ? target.m_pResource->m_uHeight : 0;
    const float* area = d->m_fScreenArea;
    pool.DrawRect(tw, th, area, 0xFFFFFFFF, &m_hPreBlurShader);
    CQvERenderTargetHandle blurred = screen;
    if (QV_SHADOW_SCREEN_BLUR > 0.0f)
        pool.BlurRect(blurred, screen, area, QV_SHADOW_SCREEN_BLUR);
    scope.End();
    {
        CQvERenderStateScope colourWrites(D3DRS_COLORWRITEENABLE, 7);
        const int32_t rect[4] = {int32_t(d->m_tCurrentState.m_tViewport.X), int32_t(d->m_tCurrentState.m_tViewport.Y),
                                 int32_t(d->m_tCurrentState.m_tViewport.Width),
                                 int32_t(d->m_tCurrentState.m_tViewport.Height)};
        CQvEShader shader = CQvEShader::CreateFromTextureT(blurred.GetTexture(), 5, 6, 1);
        CQvE2DTools::DrawRect(pool.m_tBlitBuffer, rect, area, 0xFFFFFFFF);
        pool.m_tBlitBuffer.DrawPrimitive(QV_FVF_BLIT, D3DPT_TRIANGLESTRIP, 2, &shader);
    }
    screen.Release();
    blurred.Release();
    g_uShaderContextKey = savedKey;
}
