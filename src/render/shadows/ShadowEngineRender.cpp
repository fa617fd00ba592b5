// The shadow engine's drawing: silhouettes into the shared atlas, an
// optional blur, then the receivers' triangles inside each caster's light
// cone drawn once more with the atlas projected onto them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/QvEProfiler.h"
#include "platform/d3dx/D3DXMath.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEOldShader.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "render/shadows/ShadowEngine.h"
#include "scene/QvE3DObject.h"
#include "scene/QvERenderContext.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEBoxTreeScratch.h"
#include "scene/trees/QvEGeometryTree.h"

using namespace plat;

namespace {

constexpr D3DRENDERSTATETYPE kAmbient = D3DRENDERSTATETYPE(139);
constexpr D3DRENDERSTATETYPE kZWrite = D3DRENDERSTATETYPE(14);
constexpr D3DRENDERSTATETYPE kZEnable = D3DRENDERSTATETYPE(7);
constexpr D3DRENDERSTATETYPE kZFunc = D3DRENDERSTATETYPE(23);
constexpr D3DRENDERSTATETYPE kColourWrite = D3DRENDERSTATETYPE(168);
constexpr D3DRENDERSTATETYPE kStencilEnable = D3DRENDERSTATETYPE(52);
constexpr D3DRENDERSTATETYPE kStencilPass = D3DRENDERSTATETYPE(55);
constexpr D3DRENDERSTATETYPE kStencilFunc = D3DRENDERSTATETYPE(56);
constexpr D3DRENDERSTATETYPE kStencilRef = D3DRENDERSTATETYPE(57);
constexpr uint16_t kUsed = 0x8000;
constexpr uint32_t kMaxBatch = 10000;
constexpr float kEdgeTolerance = 0.00005f;
// Splits stop here even when an edge is still long (degenerate input).
constexpr int kMaxSplitDepth = 12;
constexpr float kPlaneReach = 64536.0f;

float DotShadowEngineRender(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

CQvEVector3 CrossShadowEngineRender(const CQvEVector3& a, const CQvEVector3& b)
{
    return CQvEVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

CQvEVector3 UnitShadowEngineRender(const CQvEVector3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : v;
}

CQvEVector3 Transform(const CQvEVector3& p, const CQvEMatrix& m)
{
    CQvEVector3 out = p;
    out.TransformCoord(m);
    return out;
}

// A triangle's plane faces the point.
bool Faces(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& point)
{
    return DotShadowEngineRender(CrossShadowEngineRender(p1 - p0, p2 - p1), point - p0) > 0.0f;
}

// Distance of an atlas coordinate beyond one rectangle edge (positive outside).
float BeyondEdge(const CQvEShadowVertex& v, const CQvEBox2& r, int edge)
{
    switch (edge)
    {
    case 0: return r.min.x - v.u;
    case 1: return v.u - r.max.x;
    case 2: return r.min.y - v.v;
    default: return v.v - r.max.y;
    }
}

} // namespace

void CShadowEngine::SizeAtlas()
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvED3DDevice* d = g_pQvED3DDevice;
    uint32_t w = pool.m_uWidth, h = pool.m_uHeight;
    const float back = d ? float(d->m_tPresentParams.BackBufferWidth) : float(w);
    const float backH = d ? float(d->m_tPresentParams.BackBufferHeight) : float(h);
    while (w > 1 && (w > 1024 || float(w) > 1.5f * back))
    {
        w /= 2;
        h = std::max(1u, h / 2);
    }
    if (w == 0 || h == 0)
        return;
    if (m_hAtlas.IsNull())
        pool.GetRenderTarget(m_hAtlas, w, h, 0, 0, 0);
    m_fAtlasWidth = float(w);
    m_fAtlasHeight = float(h);
    m_fBackToAtlas[0] = back / m_fAtlasWidth;
    m_fBackToAtlas[1] = backH / m_fAtlasHeight;
    m_fBackToAtlas[2] = 0.5f * (m_fBackToAtlas[0] + m_fBackToAtlas[1]);
}

void CShadowEngine::Init(int mode)
{
    m_iMode = mode;
    for (CQvEMatrix& m : m_mMatrices)
        m = CQvEMatrix();
    if ((m_uState & STATE_INITIALISED) || mode == 0)
        return;
    m_uState |= STATE_INITIALISED;
    m_aVertexFlags.SetCapacity(500, true);
    m_aShadowVertices.SetCapacity(500, true);
    m_aTriangles.SetCapacity(200, true);
    m_aFinal.SetCapacity(200, true);
    m_aCatching.SetCapacity(16, true);
    m_aWork[0].SetCapacity(100, true);
    m_aWork[1].SetCapacity(100, true);
    m_aFreeRects.SetCapacity(10, true);
    SizeAtlas();

    m_hShadow1.LoadFromFile("Shadow1", "Shadow1");
    if (CQvEShaderResource* res = m_hShadow1.GetResource())
        res->m_uFlags |= 1;
    CQvEOldShader white;
    white.m_uFlags = 0x11;
    CQvEOldShader::Texture* stage = white.m_arrTextures.AddNew();
    *stage = CQvEOldShader::Texture();
    stage->m_uColorOp = 2;
    stage->m_uColorArg1 = 2;
    stage->m_uAlphaOp = 3;
    m_hTexShadowWhite.Create("TexShadowWHITE", white, false);
    m_hShadow3.LoadFromFile("Shadow3", "Shadow3");
    if (CQvEShaderResource* res = m_hShadow3.GetResource())
        res->m_iContextMask = -1;
    CQvEOldShader scene;
    scene.m_fAlphaRef = 1.0f / 255.0f;
    scene.m_uSrcBlend = 9;
    scene.m_uDestBlend = 2;
    scene.m_uBlendOp = 1;
    scene.m_uAlphaFunc = 5;
    for (float& c : scene.m_vDiffuse)
        c = 0.5f;
    CQvEOldShader::Texture* sceneStage = scene.m_arrTextures.AddNew();
    *sceneStage = CQvEOldShader::Texture();
    const uint32_t values[9] = {4, 2, 0, 1, 3, 1, 2, 1, 0};
    sceneStage->m_uColorOp = values[0];
    sceneStage->m_uColorArg1 = values[1];
    sceneStage->m_uColorArg2 = values[2];
    sceneStage->m_uColorArg0 = values[3];
    sceneStage->m_uAlphaOp = values[4];
    sceneStage->m_uAlphaArg1 = values[5];
    sceneStage->m_uAlphaArg2 = values[6];
    sceneStage->m_uAlphaArg0 = values[7];
    sceneStage->m_uTexCoord = values[8];
    m_hSceneShadowWhite.Create("SceneShadowWHITE", scene, false);
    m_pReceiverShader = &m_hShadow3;
    m_hShowMe = CQvEShader::CreateTextureOnly("ShowMeShadowTexture", CQvETexture());
    m_hWireframe = CQvEShader::CreateTextureOnly("Wireframe", CQvETexture());
    m_tIndices.Create(2560, true);
    m_tVertices.Create(25600, true);
    SetEnabled(true);
}

void CShadowEngine::Done() { m_uState &= ~STATE_INITIALISED; }

void CShadowEngine::OnResetDevice()
{
    m_hAtlas.Release();
    SizeAtlas();
}

void CShadowEngine::Render()
{
    CQvEProfileScope scope("Shadows.Render");
    CQvEPushCamera* pass = g_pRenderContext ? g_pRenderContext->GetTopCamera() : nullptr;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if ((m_uState & 7) == 7 && m_iMode != 0 && pass && d && d->m_pDevice)
    {
        const uint32_t savedKey = g_uShaderContextKey;
        g_uShaderContextKey &= 0xFF000000u;
        std::memcpy(m_fParams[2], m_fParams[(m_uState & STATE_HIGH_QUALITY) ? 1 : 0], sizeof(m_fParams[2]));
        m_pReceiverShader = (m_uState & STATE_SINGLE_RECEIVER_PASS) ? &m_hShadow3 : &m_hSceneShadowWhite;
        const DWORD ambient = d->GetRenderState(kAmbient);
        const DWORD zWrite = d->GetRenderState(kZWrite);
        d->SetRenderState(kAmbient, 0);
        d->SetRenderState(kZWrite, 0);
        DWORD mip = 0;
        d->GetSamplerState(0, D3DSAMP_MIPFILTER, &mip);
        d->SetSamplerState(0, D3DSAMP_MIPFILTER, 0);
        if (CQvECamera* camera = g_pRenderContext->GetCamera())
        {
            camera->Update();
            m_mMatrices[0] = camera->m_mViewProj;
        }
        if (m_iMode >= 1 && m_iMode <= 3)
            RunPackingCycles(*pass);
        d->SetSamplerState(0, D3DSAMP_MIPFILTER, mip);
        d->SetRenderState(kZWrite, zWrite);
        d->SetRenderState(kAmbient, ambient);
        g_uShaderContextKey = savedKey;
    }
    ClearPassLists();
}

void CShadowEngine::RunPackingCycles(CQvEPushCamera& pass)
{
    TQvEDArray<CQvE3DObject*> waiting;
    for (CQvE3DObject* o : pass.m_arrObjects)
        if (o)
            waiting.Append(o);
    SortCasters(waiting);
    TQvEDArray<CQvEVector2> sizes;
    for (int cycle = 0; cycle < 30 && waiting.count > 0; ++cycle)
    {
        sizes.SetCount(0);
        for (CQvE3DObject* o : waiting)
        {
            CQvEShadowLinkPush& push = o->m_tShadowLink.GetPush();
            CQvEVector2* size = sizes.AddNew();
            CasterRectSize(m_fBackToAtlas[2], push.m_fProjectedSize, push.m_fSilhouetteRatio, m_fAtlasWidth,
                           m_fAtlasHeight, size->x, size->y);
        }
        PackCycle(waiting, sizes, m_aCatching);
        DrawBatch(pass);
    }
}

void CShadowEngine::SetLightCamera(const SQvELightFrame& frame, const SQvELightFit& fit)
{
    const float n = fit.nearDistance;
    m_tLightCamera.SetLookAt(frame.apex, frame.apex + frame.z, frame.y);
    m_tLightCamera.SetNearFar(n, 1000.0f);
    m_tLightCamera.SetFovAspect(2.0f * std::atan(0.5f * fit.width / n), 2.0f * std::atan(0.5f * fit.height / n));
    m_tLightCamera.SetAspect(fit.height > 0.0f ? fit.width / fit.height : 1.0f);
    m_tLightCamera.m_uCameraFlags |= CQvECamera::VIEW_DIRTY | CQvECamera::PROJECTION_DIRTY;
    m_tLightCamera.Update();
    m_mMatrices[2] = m_tLightCamera.m_mViewProj;
    if (CQvED3DDevice* d = g_pQvED3DDevice)
    {
        d->SetTransform(D3DTS_VIEW, m_tLightCamera.m_mView);
        d->SetTransform(D3DTS_PROJECTION, m_tLightCamera.m_mProjection);
    }
}

void CShadowEngine::AddLitFacePlanes(const CQvEVector3& apex, const CQvEVector3& centre, const CQvEOrientedBox& box,
                                     CQvEVector3 corners[8], SQvELightFit& fit)
{
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    CQvEVector3 toCorner[8];
    float weight[8] = {};
    for (int i = 0; i < 8; ++i)
        toCorner[i] = UnitShadowEngineRender(corners[i] - apex);
    for (const auto& f : kFaces)
    {
        const CQvEVector3 n = UnitShadowEngineRender(
            CrossShadowEngineRender(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]));
        const CQvEVector3 mean = (toCorner[f[0]] + toCorner[f[1]] + toCorner[f[2]] + toCorner[f[3]]) * 0.25f;
        const float t = DotShadowEngineRender(n, mean);
        for (int k : f)
            weight[k] += t > 0.0f ? (t + 1.0f) / 6.0f : (t - 1.0f) / 6.0f;
    }
    const float e = 2.0f * std::min(box.axis[0].extent, std::min(box.axis[1].extent, box.axis[2].extent));
    // Corners pushed away from the light, further where the faces around them face it.
    for (int i = 0; i < 8; ++i)
    {
        float push = e / 16.0f;
        const float v = (2.0f * e + DotShadowEngineRender(toCorner[i], centre - corners[i])) / 3.0f;
        if (v > 0.0f && weight[i] > 0.0f && v * weight[i] > push)
            push = v * weight[i];
        corners[i] = corners[i] + toCorner[i] * push;
    }
    for (const auto& f : kFaces)
    {
        const CQvEVector3& a = corners[f[0]];
        const CQvEVector3 q1 = a * 0.3334f + corners[f[1]] * 0.6666f;
        const CQvEVector3 q2 = a * 0.3334f + corners[f[3]] * 0.6666f;
        const CQvEVector3 n = UnitShadowEngineRender(CrossShadowEngineRender(corners[f[2]] - q1, q2 - q1));
        // Only faces looking towards the light cut the receivers.
        if (DotShadowEngineRender(n, corners[f[2]] - apex) < -0.01f)
            fit.clipPlanes.Append(CQvEPlane(n.x, n.y, n.z, -DotShadowEngineRender(n, q1)));
    }
}

bool CShadowEngine::DrawSilhouette(CCatchingGeometry_WORLD& packed, SQvELightFit& fit)
{
    CQvE3DObject* caster = packed.caster;
    caster->EnsureWorldBounds();
    const CQvEVector3 centre = caster->m_tWorldBox.GetCenter();
    // A copy never taken yet stands for the sphere itself.
    const CQvESphere sphere = caster->GetBoundingSphereCopy().m_fRadius > 0.0f ? caster->GetBoundingSphereCopy()
                                                                               : caster->GetBoundingSphere();
    const CQvEVector3 s = sphere.m_vCenter;
    const CQvEVector3 apex = m_iMode == 1 ? s + CQvEVector3(0.0f, 20.0f, 0.0f) : s - caster->m_tShadowLink.m_vLight;
    packed.cone = ComputeLightFrame(apex, s);
    const SQvELightFrame& frame = packed.cone;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera && !caster->IsVisible())
    {
        // The shadow may still fall in view: the capsule's box along the light.
        const float r = sphere.m_fRadius;
        CQvEBox reach = CQvEBox::FromSegment(centre - frame.z * r, centre + frame.z * 200.0f);
        reach.min = reach.min - CQvEVector3(3 * r, 3 * r, 3 * r);
        reach.max = reach.max + CQvEVector3(3 * r, 3 * r, 3 * r);
        if (!camera->IsBoxInFrustum(reach))
            return false;
    }
    const CQvEOrientedBox& bounds = caster->m_tShadowLink.GetMergedBounds();
    CQvEVector3 corners[8];
    for (unsigned i = 0; i < 8; ++i)
        bounds.GetCorner(i, corners[i]);
    if (!FitLightFrame(frame, s, corners, fit))
        return false;
    const float below = caster->m_tShadowLink.GetReachBelow();
    if (below > 0.0f)
    {
        const CQvEPlane bottom(0.0f, -1.0f, 0.0f, caster->m_tWorldBox.min.y - below);
        fit.conePlanes.Append(bottom);
        fit.clipPlanes.Append(bottom);
    }
    const float behind = caster->m_tShadowLink.GetReachBehind();
    if (behind > 0.0f)
    {
        CQvEPlane far = fit.farFace;
        far.d -= behind;
        fit.conePlanes.Append(far);
        fit.clipPlanes.Append(far);
    }
    if (m_uState & STATE_SINGLE_RECEIVER_PASS)
        AddLitFacePlanes(frame.apex, centre, bounds, corners, fit);
    SetLightCamera(frame, fit);

    CQvED3DDevice* d = g_pQvED3DDevice;
    const CQvEBox2& r = packed.rect;
    const float rect[4] = {r.min.x, r.min.y, r.max.x, r.max.y};
    D3DVIEWPORT9 viewport = CQvED3DDevice::ViewportFromRect(m_tAtlasTexture, rect);
    d->SetViewport(viewport);
    const RECT clear = {LONG(viewport.X), LONG(viewport.Y), LONG(viewport.X + viewport.Width),
                        LONG(viewport.Y + viewport.Height)};
    d->CheckResult(d->m_pDevice->Clear(1, &clear, D3DCLEAR_TARGET, 0, 1.0f, 0), "CQvED3DDevice haciendo Clear");
    // The border stays clear for the blur and the bilinear look-ups.
    if (viewport.Width > 2 && viewport.Height > 2)
    {
        viewport.X += 1;
        viewport.Y += 1;
        viewport.Width -= 2;
        viewport.Height -= 2;
        d->SetViewport(viewport);
    }
    const float heightMax = caster->m_tWorldBox.min.y + 5.0f;
    const float heightFactor = 1.0f;
    QvEWriteShaderValue(m_hShadow1, "g_fHeightMax", &heightMax);
    QvEWriteShaderValue(m_hShadow1, "g_fHeightFactor", &heightFactor);
    CQvECamera* scene = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (g_pRenderContext)
        g_pRenderContext->SetCamera(&m_tLightCamera);
    m_uState |= STATE_DRAWING_CASTER;
    const float one = 1.0f;
    caster->GetWorldMatrix();
    caster->m_tModel.RenderObject(caster, 1.0f, 3, &m_hShadow1);
    if (caster->m_pFirstChild)
        caster->m_pFirstChild->SubmitRender(&one, nullptr, &m_hShadow1);
    m_uState &= ~STATE_DRAWING_CASTER;
    if (g_pRenderContext)
        g_pRenderContext->SetCamera(scene);
    if (scene)
    {
        // The scene camera hands its own transforms to the device again.
        scene->m_uCameraFlags |= CQvECamera::VIEW_DIRTY | CQvECamera::PROJECTION_DIRTY;
        scene->Update();
    }
    caster->m_tShadowLink.SetSilhouetteRatio(fit.width / (fit.height + 0.00001f));
    return true;
}

void CShadowEngine::DrawBatch(CQvEPushCamera& pass)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    m_tAtlasTexture = m_hAtlas.Acquire();
    if (!m_tAtlasTexture.m_pResource)
    {
        m_aCatching.SetCount(0);
        return;
    }
    QvESetShaderTexture(*m_pReceiverShader, 0, m_tAtlasTexture);
    QvESetShaderTexture(m_hShowMe, 0, m_tAtlasTexture);
    const D3DVIEWPORT9 sceneViewport = d->m_tCurrentState.m_tViewport;
    std::vector<SQvELightFit> fits(m_aCatching.count);
    std::vector<bool> drawn(m_aCatching.count, false);
    {
        CQvERenderStateScope colourWrites(kColourWrite, 15);
        CQvERenderTargetScope target;
        target.Begin(m_tAtlasTexture, 0, 15, true);
        for (uint32_t i = 0; i < m_aCatching.count; ++i)
            drawn[i] = DrawSilhouette(m_aCatching[i], fits[i]);
        target.End();
    }
    if (m_uState & STATE_HIGH_QUALITY)
    {
        std::vector<CQvEBoxBlur> regions;
        for (uint32_t i = 0; i < m_aCatching.count; ++i)
        {
            const CCatchingGeometry_WORLD& g = m_aCatching[i];
            CQvEShadowLink& link = g.caster->m_tShadowLink;
            float radius = 1.0f;
            if (m_iMode != 2)
            {
                const float rw = (g.rect.max.x - g.rect.min.x) * (m_fAtlasWidth - 0.5f);
                const float rh = (g.rect.max.y - g.rect.min.y) * (m_fAtlasHeight - 0.5f);
                radius = 1.0f + 0.02f * std::min(rw, rh);
                const CQvEVector3 e = g.caster->m_tWorldBox.max - g.caster->m_tWorldBox.min;
                const float mean = (e.x + e.y + e.z) / 3.0f;
                const float s = mean > 0.0f ? 4.0f / mean : 1.0f;
                if (s < 1.0f && radius > 3.0f)
                    radius = std::max(3.0f, radius * s);
            }
            link.SetBlurRadius(radius * link.m_fBlurFactor);
            CQvEBoxBlur region;
            region.m_fLeft = g.rect.min.x;
            region.m_fTop = g.rect.min.y;
            region.m_fRight = g.rect.max.x;
            region.m_fBottom = g.rect.max.y;
            region.m_fRadius = link.GetPush().m_fBlurRadius;
            regions.push_back(region);
        }
        CQvERenderTargetHandle blurred;
        m_hAtlas.ReleaseOwnership();
        CQvEPostProcess::Get().BlurRegions(blurred, m_hAtlas, regions, m_uState & STATE_SINGLE_RECEIVER_PASS);
        if (!blurred.IsNull())
        {
            m_tAtlasTexture = blurred.GetTexture();
            m_hAtlas = blurred;
        }
    }
    QvESetShaderTexture(*m_pReceiverShader, 0, m_tAtlasTexture);
    d->SetViewport(sceneViewport);
    for (uint32_t i = 0; i < m_aCatching.count; ++i)
        if (drawn[i])
            ProjectCaster(m_aCatching[i], fits[i], pass);
        else
            m_aCatching[i].caster->m_tShadowLink.SetProjectedSize(0.0f);
    m_aCatching.SetCount(0);
    QvESetShaderTexture(m_hShadow3, 0, CQvETexture());
    QvESetShaderTexture(m_hSceneShadowWhite, 0, CQvETexture());
    m_tAtlasTexture = CQvETexture();
    m_hAtlas.ReleaseOwnership();
}

void CShadowEngine::ProjectCaster(CCatchingGeometry_WORLD& packed, const SQvELightFit& fit, CQvEPushCamera& pass)
{
    CQvE3DObject* caster = packed.caster;
    const SQvELightFrame& frame = packed.cone;
    const float projected = caster->m_tShadowLink.GetPush().m_fProjectedSize;
    const float threshold = ((1.0f - projected) * 0.25f + 0.25f) * 0.5f *
                            ((packed.rect.max.x - packed.rect.min.x) + (packed.rect.max.y - packed.rect.min.y));
    m_tEmittedBounds = CQvEBox();
    CQvEBox all;
    CQvED3DDevice* d = g_pQvED3DDevice;
    const bool guard = (m_uState & STATE_STENCIL_GUARD) != 0;
    if (guard)
    {
        d->SetRenderState(kStencilEnable, 1);
        d->SetRenderState(kStencilFunc, 8);
        d->SetRenderState(kStencilRef, 3);
        d->SetRenderState(kStencilPass, 3);
    }
    // Planes the light axis crosses: one huge triangle each, wound towards the light.
    for (const CQvEPlane& plane : pass.m_arrPlanes)
    {
        const CQvEVector3 n(plane.a, plane.b, plane.c);
        const float along = DotShadowEngineRender(n, frame.z);
        if (along == 0.0f)
            continue;
        const float t = -plane.Distance(frame.apex) / along;
        if (!(t > 0.0f))
            continue;
        const CQvEVector3 hit = frame.apex + frame.z * t;
        const CQvEVector3 u = UnitShadowEngineRender(
            CrossShadowEngineRender(n, std::fabs(n.y) < 0.9f ? CQvEVector3(0, 1, 0) : CQvEVector3(1, 0, 0)));
        const CQvEVector3 v = CrossShadowEngineRender(n, u);
        CQvEVector3 tri[3] = {hit - u * kPlaneReach - v * kPlaneReach, hit + u * (3 * kPlaneReach) - v * kPlaneReach,
                              hit - u * kPlaneReach + v * (3 * kPlaneReach)};
        if (!Faces(tri[0], tri[1], tri[2], frame.apex))
            std::swap(tri[1], tri[2]);
        ClipReceiver(tri, 1, frame, fit, packed.rect);
        EmitReceivers(threshold);
        if (DrawReceivers())
            all.Merge(m_tEmittedBounds);
    }
    if (guard)
    {
        d->SetRenderState(kStencilFunc, 6);
        d->SetRenderState(kStencilPass, 1);
    }
    m_tCone.m_tFrame = frame;
    m_tCone.m_arrPlanes = fit.conePlanes;
    CQvE3DObject* top = caster;
    while (top->m_pParent)
        top = top->m_pParent;
    std::vector<CQvEVector3> soup;
    for (CQvEShadowCatcher* catcher : pass.m_arrCatchers)
    {
        CQvE3DObject* object = catcher ? catcher->m_pObject : nullptr;
        CQvE3DObject* root = object;
        while (root && root->m_pParent)
            root = root->m_pParent;
        const CQvEModelResource* res = object ? object->m_tModel.GetResource() : nullptr;
        if (!res || root == top)
            continue;
        CollectCatcher(object, fit, soup);
        if (soup.empty())
            continue;
        ClipReceiver(soup.data(), uint32_t(soup.size() / 3), frame, fit, packed.rect);
        EmitReceivers(threshold);
        if (DrawReceivers())
            all.Merge(m_tEmittedBounds);
    }
    if (guard)
        d->SetRenderState(kStencilEnable, 0);
    // Next cycle's size: half the diagonal of what was drawn, on screen.
    float size = 0.0f;
    if (all.min.x <= all.max.x)
    {
        const CQvEVector3 a = Transform(all.min, m_mMatrices[0]);
        const CQvEVector3 b = Transform(all.max, m_mMatrices[0]);
        const float dx = a.x - b.x, dy = a.y - b.y;
        size = std::min(1.0f, 0.75f * 0.5f * std::sqrt(dx * dx + dy * dy));
    }
    caster->m_tShadowLink.SetProjectedSize(size);
}

void CQvEConoide::ToModelSpace(const CQvEConoide& world, const CQvEMatrix& worldMatrix)
{
    CQvEMatrix inverse;
    plat::D3DXMatrixInverse(&inverse, nullptr, &worldMatrix);
    m_tFrame.apex = Transform(world.m_tFrame.apex, inverse);
    const CQvEVector3 axes[3] = {world.m_tFrame.x, world.m_tFrame.y, world.m_tFrame.z};
    CQvEVector3* out[3] = {&m_tFrame.x, &m_tFrame.y, &m_tFrame.z};
    for (int i = 0; i < 3; ++i)
    {
        CQvEVector3 a = axes[i];
        a.TransformNormal(inverse);
        *out[i] = UnitShadowEngineRender(a);
    }
    // A plane (row) goes back through the world matrix itself: n_model = W (n, d).
    m_arrPlanes.SetCount(0);
    for (const CQvEPlane& p : world.m_arrPlanes)
    {
        const float v[4] = {p.a, p.b, p.c, p.d};
        float r[4];
        for (int i = 0; i < 4; ++i)
            r[i] = worldMatrix.m[i][0] * v[0] + worldMatrix.m[i][1] * v[1] + worldMatrix.m[i][2] * v[2] +
                   worldMatrix.m[i][3] * v[3];
        const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        if (length > 0.0f)
            m_arrPlanes.Append(CQvEPlane(r[0] / length, r[1] / length, r[2] / length, r[3] / length));
    }
}

void CShadowEngine::CollectCatcher(CQvE3DObject* object, const SQvELightFit& fit, std::vector<CQvEVector3>& soup)
{
    const CQvEMatrix& world = object->GetWorldMatrix();
    const CQvEModelResource* res = object->m_tModel.GetResource();
    const CQvEVector3& apex = m_tCone.m_tFrame.apex;
    soup.clear();
    if (CQvEBoxTree* tree = object->m_tModel.GetBoxTree())
    {
        CQvEConoide local;
        local.ToModelSpace(m_tCone, world);
        CQvEBoxTreeScratch& scratch = CQvEBoxTreeScratch::Get();
        scratch.m_vReferencePoint = local.m_tFrame.apex;
        scratch.m_uFaceMask = 256;
        const bool any = tree->CollectInConvex(local, 3);
        scratch.m_uFaceMask = QV_BOXTREE_FACE_MASK;
        if (!any)
            return;
        const CQvEVector3 lift(0.0f, 0.05f, 0.0f);
        for (uint32_t face : *scratch.m_pCurrent)
        {
            if (uint64_t(face) * 3 + 3 > tree->m_uIndexCount)
                continue;
            const uint32_t* idx = tree->m_pIndices + 3 * size_t(face);
            if (idx[0] >= tree->m_uVertexCount || idx[1] >= tree->m_uVertexCount || idx[2] >= tree->m_uVertexCount)
                continue;
            for (int k = 0; k < 3; ++k)
                soup.push_back(Transform(tree->m_pVertices[idx[k]], world) + lift);
        }
        return;
    }
    if (!res)
        return;
    const CQvESubModel& mesh = res->m_tMesh;
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
    {
        for (uint32_t i = 0; i + 3 <= g.m_uIndexCount; i += 3)
        {
            const uint64_t at = uint64_t(g.m_uFirstIndex) + i;
            if (at + 3 > mesh.m_arrIndices.count)
                break;
            CQvEVector3 p[3];
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k)
            {
                const uint32_t index = mesh.m_arrIndices[uint32_t(at) + k] + g.m_uBaseVertex;
                inside = index < mesh.m_arrPositions.count;
                if (inside)
                    p[k] = Transform(mesh.m_arrPositions[index], world);
            }
            if (!inside || !Faces(p[0], p[1], p[2], apex))
                continue;
            bool culled = false;
            for (const CQvEPlane& plane : fit.conePlanes)
                culled = culled ||
                         (plane.Distance(p[0]) > 0.0f && plane.Distance(p[1]) > 0.0f && plane.Distance(p[2]) > 0.0f);
            if (!culled)
                soup.insert(soup.end(), p, p + 3);
        }
    }
}

void CShadowEngine::EmitReceivers(float threshold)
{
    m_aFinal.SetCount(0);
    const uint32_t count = m_aTriangles.count;
    for (uint32_t i = 0; i + 3 <= count; i += 3)
        EmitTriangle(m_aTriangles[i], m_aTriangles[i + 1], m_aTriangles[i + 2], threshold, 0);
}

uint32_t CShadowEngine::MidVertex(uint32_t a, uint32_t b, float t)
{
    CQvEShadowVertex v;
    const CQvEShadowVertex& va = m_aShadowVertices[a];
    const CQvEShadowVertex& vb = m_aShadowVertices[b];
    v.position = va.position + (vb.position - va.position) * t;
    v.cone = va.cone + (vb.cone - va.cone) * t;
    uint16_t code = 0;
    PlaceInAtlas(v, code);
    m_aShadowVertices.Append(v);
    m_aVertexFlags.Append(code);
    return m_aShadowVertices.count - 1;
}

void CShadowEngine::EmitTriangle(uint32_t a, uint32_t b, uint32_t c, float threshold, int depth)
{
    const uint32_t idx[3] = {a, b, c};
    if (m_aVertexFlags[a] & m_aVertexFlags[b] & m_aVertexFlags[c] & 0xF)
        return;
    bool longEdge[3] = {false, false, false};
    int longCount = 0;
    if (depth < kMaxSplitDepth)
    {
        for (int e = 0; e < 3; ++e)
        {
            const CQvEShadowVertex& p = m_aShadowVertices[idx[e]];
            const CQvEShadowVertex& q = m_aShadowVertices[idx[(e + 1) % 3]];
            const float atlas = std::fabs(p.u - q.u) + std::fabs(p.v - q.v);
            const float depthStep = std::fabs(p.cone.z - q.cone.z) / (std::min(p.cone.z, q.cone.z) + 0.7f);
            longEdge[e] = atlas > threshold || depthStep > 0.1666f;
            longCount += longEdge[e] ? 1 : 0;
        }
    }
    if (longCount == 0)
    {
        if ((m_aVertexFlags[a] | m_aVertexFlags[b] | m_aVertexFlags[c]) & 0xF)
            CutToAtlas(a, b, c);
        else
        {
            for (uint32_t i : idx)
            {
                m_aFinal.Append(i);
                m_aVertexFlags[i] |= kUsed;
            }
        }
        return;
    }
    // Midpoints of the long edges; the pieces keep the triangle's winding.
    uint32_t mid[3] = {0, 0, 0};
    for (int e = 0; e < 3; ++e)
        if (longEdge[e])
            mid[e] = MidVertex(idx[e], idx[(e + 1) % 3], 0.5f);
    if (longCount == 3)
    {
        EmitTriangle(idx[0], mid[0], mid[2], threshold, depth + 1);
        EmitTriangle(mid[0], idx[1], mid[1], threshold, depth + 1);
        EmitTriangle(mid[2], mid[1], idx[2], threshold, depth + 1);
        EmitTriangle(mid[0], mid[1], mid[2], threshold, depth + 1);
        return;
    }
    if (longCount == 1)
    {
        const int e = longEdge[0] ? 0 : longEdge[1] ? 1 : 2;
        const uint32_t p = idx[e], q = idx[(e + 1) % 3], r = idx[(e + 2) % 3];
        EmitTriangle(p, mid[e], r, threshold, depth + 1);
        EmitTriangle(mid[e], q, r, threshold, depth + 1);
        return;
    }
    // Two long edges: a triangle at their shared corner and a quad.
    const int shortEdge = !longEdge[0] ? 0 : !longEdge[1] ? 1 : 2;
    const uint32_t p = idx[shortEdge], q = idx[(shortEdge + 1) % 3], r = idx[(shortEdge + 2) % 3];
    const uint32_t mq = mid[(shortEdge + 1) % 3], mr = mid[(shortEdge + 2) % 3];
    EmitTriangle(mq, r, mr, threshold, depth + 1);
    EmitTriangle(p, q, mq, threshold, depth + 1);
    EmitTriangle(p, mq, mr, threshold, depth + 1);
}

void CShadowEngine::CutToAtlas(uint32_t a, uint32_t b, uint32_t c)
{
    TQvEDArray<uint32_t>* in = &m_aWork[0];
    TQvEDArray<uint32_t>* out = &m_aWork[1];
    in->SetCount(0);
    for (uint32_t i : {a, b, c})
        in->Append(i);
    for (int edge = 0; edge < 4 && in->count > 0; ++edge)
    {
        out->SetCount(0);
        for (uint32_t t = 0; t + 3 <= in->count; t += 3)
        {
            const uint32_t v[3] = {(*in)[t], (*in)[t + 1], (*in)[t + 2]};
            float dist[3];
            int outside = 0;
            for (int k = 0; k < 3; ++k)
            {
                dist[k] = BeyondEdge(m_aShadowVertices[v[k]], m_tRect, edge);
                outside += dist[k] >= 0.0f ? 1 : 0;
            }
            auto keep = [&]() {
                for (uint32_t k : v)
                    out->Append(k);
            };
            if (outside == 3)
                continue;
            if (outside == 0)
            {
                keep();
                continue;
            }
            if (outside == 2)
            {
                const int i = dist[0] < 0.0f ? 0 : dist[1] < 0.0f ? 1 : 2;
                const int o1 = (i + 1) % 3, o2 = (i + 2) % 3;
                if (dist[o1] < kEdgeTolerance && dist[o2] < kEdgeTolerance)
                {
                    keep();
                    continue;
                }
                if (dist[i] > -kEdgeTolerance)
                    continue;
                const uint32_t p = MidVertex(v[i], v[o1], dist[i] / (dist[i] - dist[o1]));
                const uint32_t q = MidVertex(v[i], v[o2], dist[i] / (dist[i] - dist[o2]));
                for (uint32_t k : {v[i], p, q})
                    out->Append(k);
                continue;
            }
            const int o = dist[0] >= 0.0f ? 0 : dist[1] >= 0.0f ? 1 : 2;
            const int n1 = (o + 1) % 3, n2 = (o + 2) % 3;
            if (dist[o] < kEdgeTolerance)
            {
                keep();
                continue;
            }
            const uint32_t p = MidVertex(v[o], v[n1], dist[o] / (dist[o] - dist[n1]));
            const uint32_t q = MidVertex(v[o], v[n2], dist[o] / (dist[o] - dist[n2]));
            for (uint32_t k : {p, v[n1], v[n2], p, v[n2], q})
                out->Append(k);
        }
        std::swap(in, out);
    }
    for (uint32_t i : *in)
    {
        m_aFinal.Append(i);
        m_aVertexFlags[i] |= kUsed;
    }
}

bool CShadowEngine::DrawReceivers()
{
    m_tEmittedBounds = CQvEBox();
    CQvED3DDevice* d = g_pQvED3DDevice;
    const uint32_t indices = m_aFinal.count;
    if (!d || indices == 0 || indices > kMaxBatch || m_aShadowVertices.count > kMaxBatch)
        return false;
    TQvEDArray<uint32_t> remap;
    remap.SetCount(m_aShadowVertices.count);
    uint32_t used = 0;
    for (uint32_t i = 0; i < m_aShadowVertices.count; ++i)
    {
        remap[i] = used;
        if (m_aVertexFlags[i] & kUsed)
        {
            ++used;
            m_tEmittedBounds.AddPoint(m_aShadowVertices[i].position);
        }
    }
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera && !camera->IsBoxInFrustum(m_tEmittedBounds))
    {
        m_tEmittedBounds = CQvEBox();
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(m_tVertices.Lock(used * 20));
    if (!bytes)
    {
        m_tEmittedBounds = CQvEBox();
        return false;
    }
    for (uint32_t i = 0; i < m_aShadowVertices.count; ++i)
    {
        if (!(m_aVertexFlags[i] & kUsed))
            continue;
        const CQvEShadowVertex& v = m_aShadowVertices[i];
        const float f[5] = {v.position.x, v.position.y, v.position.z, v.u, v.v};
        std::memcpy(bytes, f, sizeof(f));
        bytes += sizeof(f);
    }
    m_tVertices.Unlock();
    uint32_t* out = m_tIndices.Lock(indices);
    if (!out)
    {
        m_tEmittedBounds = CQvEBox();
        return false;
    }
    for (uint32_t i = 0; i < indices; ++i)
        out[i] = remap[m_aFinal[i]];
    m_tIndices.Unlock();
    g_mWorld = CQvEMatrix();
    d->SetTransform(D3DTS_WORLD, CQvEMatrix());
    d->SetRenderState(kZEnable, 1);
    d->SetRenderState(kZFunc, 4);
    const int draws = (m_uState & STATE_SINGLE_RECEIVER_PASS) ? 1 : 2;
    for (int i = 0; i < draws; ++i)
        m_tVertices.DrawIndexed(QV_FVF_SHADOW_RECEIVER, m_tIndices, indices / 3, m_pReceiverShader);
    return true;
}
