#include "stadium/CameraFilter.h"

#include <algorithm>
#include <cmath>

#include "core/QvECrc32.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "scene/QvESceneHooks.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnParams.h"

using namespace plat;

int32_t CCameraFilter::s_iType = -1;

const char* const CCameraFilter::s_aConstantNames[kConstantCount] = {
    "g_fMotionBlurAlpha",  "g_fDOFAlpha",       "g_fDistMin",  "g_vCoordsResizeOld",
    "g_vCoordsClamp",      "g_matView2ProjOld", "g_vBallView", "g_fGrayScaleNearBall",
    "g_fGrayScaleFarBall", "g_fContrast",       "g_fVignette"};

namespace {

enum
{
    kMotionBlur,
    kDOF,
    kDistMin,
    kCoordsResize,
    kCoordsClamp,
    kView2Proj,
    kBallView,
    kGrayNear,
    kGrayFar,
    kContrast,
    kVignette
};

void Toward(float& value, float target) { value += (target - value) * 0.01f; }

void FullScreenQuad(CQvEShader& shader) { qvfx::DrawViewportQuad(shader, g_pQvED3DDevice->m_fScreenArea); }

} // namespace

CCameraFilter::CCameraFilter() : m_tSaved(std::make_unique<SQvERenderTargetState>()) {}

CCameraFilter::~CCameraFilter()
{
    m_hPostShader.Release();
    m_hDropsShader.Release();
    m_hDropsAddShader.Release();
    m_hSubtractShader.Release();
    m_tDrops.Release();
    m_iSceneTarget.Release();
}

void CCameraFilter::ReInit()
{
    CQvE3DObject::ReInit();
    m_hPostShader.Load("QVN_Post_Render");
    CQvEShaderResource* post = m_hPostShader.GetResource();
    CQvEPropertyStruct* constants = post ? post->GetConstants() : nullptr;
    for (int i = 0; i < kConstantCount; ++i)
    {
        CQvEPropertyInstance* field = nullptr;
        m_aHasConstant[i] = constants && CQvEShader::FindConstant(*constants, s_aConstantNames[i], &field);
    }
    CQvETexture lights;
    lights.Load("lights", 0);
    qvfx::SetShaderTexture(m_hPostShader, 2, lights);
    lights.Release();
    if (g_pQvED3DDevice)
        CQvEPostProcess::Get().GetScreenTarget(m_iSceneTarget, 0, 0, 0x4000);
    m_fIntensity = m_fDofAlpha = m_fGrayNear = m_fGrayFar = m_fContrast = m_fBallDir = 0.0f;
    m_tLocalBounds = CQvEBox(CQvEVector3(-1000.0f, -1000.0f, -1000.0f), CQvEVector3(1000.0f, 1000.0f, 1000.0f));
    m_bSequence = false;
    if (g_pQvED3DDevice && g_pQvED3DDevice->m_pDevice)
    {
        const D3DVIEWPORT9& v = g_pQvED3DDevice->m_tDefaultState.m_tViewport;
        m_tDrops.CreateRenderTarget("Camera_Drops", v.Width, v.Height, D3DFMT_A8R8G8B8, false);
        SQvERenderTargetState saved;
        g_pQvED3DDevice->GetRenderTargetState(saved);
        g_pQvED3DDevice->SetRenderTargetTexture(m_tDrops, 15);
        g_pQvED3DDevice->Clear(0);
        g_pQvED3DDevice->SetRenderTarget(saved.m_pColor, saved.m_pDepth, 15);
        g_pQvED3DDevice->SetViewport(saved.m_tViewport);
    }
    m_hDropsShader.Load("QVN_Camera_Drops");
    qvfx::SetShaderTexture(m_hDropsShader, 0, m_tDrops);
    m_hDropsAddShader.LoadFromFile("DA_Vertex_Additive", "Camera_Drops_Add");
    CQvETexture drops;
    drops.Load("water_drops", 0);
    qvfx::SetShaderTexture(m_hDropsAddShader, 0, drops);
    drops.Release();
    m_hSubtractShader.Load("Constant_Subtract");
    const float fade[4] = {0.005f, 0.0f, 0.0f, 0.0f};
    qvfx::WriteShaderConstant(m_hSubtractShader, "g_vDiffuse", fade);
}

void CCameraFilter::Done()
{
    ReleaseId();
    m_iSceneTarget.Release();
}

bool CCameraFilter::IsLoaded() const
{
    return CQvE3DObject::IsLoaded() && const_cast<CQvEShader&>(m_hPostShader).IsLoaded();
}

void CCameraFilter::UpdateLook(bool sequence, float presetGray, float presetContrast)
{
    if (sequence)
    {
        if (!m_bSequence)
        {
            qvfx::CEffectRandomScope stream;
            m_fTargetGrayNear = RandomRange(-0.16f, 0.25f);
            m_fTargetGrayFar = 1.0f - (1.0f - m_fTargetGrayNear) * 0.66f;
            m_fTargetContrast = RandomRange(0.0f, 1.0f);
            m_fTargetBallDir = (RandomNext() & 1) ? 1.0f : 0.0f;
        }
        Toward(m_fIntensity, 1.0f);
        Toward(m_fDofAlpha, 1.0f);
        Toward(m_fGrayNear, m_fTargetGrayNear);
        Toward(m_fGrayFar, m_fTargetGrayFar);
        Toward(m_fContrast, m_fTargetContrast);
        Toward(m_fBallDir, m_fTargetBallDir);
    }
    else
    {
        m_fIntensity = std::max(m_fIntensity - 0.025f, 0.7f);
        m_fDofAlpha = std::max(m_fDofAlpha - 0.025f, 0.0f);
        Toward(m_fGrayNear, presetGray);
        Toward(m_fGrayFar, std::min(presetGray + 0.33f, 1.0f));
        Toward(m_fContrast, presetContrast);
        Toward(m_fBallDir, 0.0f);
    }
    m_bSequence = sequence;
}

float CCameraFilter::Vignette(float forwardY) { return std::max(0.0f, -1.0f - 2.0f * forwardY); }

int32_t CCameraFilter::DropCount(float u, float dropsAmount, float rainFactor)
{
    return int32_t(u * dropsAmount * rainFactor);
}

bool CCameraFilter::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    bool slowMotion = false;
    if (!qvfx::MatchCamera(nullptr, &slowMotion) || (qvfx::MatchPaused() && !qvfx::InObjectEditor()))
        return false;
    const CQvnParams* params = qvfx::FirstOf<CQvnParams>(CQvEScene::s_pCurrent, false);
    const CQvnParams::LightParams* light = params ? params->GetCurrent() : nullptr;
    UpdateLook(slowMotion, light ? light->m_fGrayScale : 0.0f, light ? light->m_fContrast : 0.0f);
    return false;
}

bool CCameraFilter::Active() const
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    return m_fIntensity > 0.0f && CQvEScene::s_pCurrent && d && d->m_pDevice &&
           d->GetRenderState(D3DRS_FILLMODE) != D3DFILL_WIREFRAME && !m_iSceneTarget.IsNull();
}

void CCameraFilter::Render() { m_bRedirected = Active() && qvfx::BeginCapture(m_iSceneTarget, *m_tSaved); }

void CCameraFilter::RenderExtra()
{
    // Only a frame that was captured is composed, whatever changed since.
    if (!m_bRedirected)
        return;
    m_bRedirected = false;
    CQvED3DDevice* d = g_pQvED3DDevice;
    CQvECamera* camera = qvfx::CurrentCamera();
    if (!d || !camera)
        return;
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = 0;

    // Camera and ball.
    const CQvEVector3 eye = camera->GetWorldPosition();
    const CQvEVector3 forward = camera->GetDirection();
    CQvEVector3 ball(0.0f, 0.0f, 0.0f);
    if (CQvE3DObject* matchBall = qvfx::MatchBall())
        ball = matchBall->GetWorldPosition();
    CQvEVector3 toBall = ball - eye;
    const float toBallLength = toBall.Length();
    if (toBallLength > 0.0f)
        toBall = toBall / toBallLength;
    CQvEVector3 shift = toBall * m_fBallDir;
    shift.TransformNormal(camera->m_mView);
    CQvEMatrix moved = camera->m_mView;
    moved.m[3][0] -= shift.x;
    moved.m[3][1] -= shift.y;
    moved.m[3][2] -= shift.z;
    CQvEMatrix inverse;
    D3DXMatrixInverse(&inverse, nullptr, &moved);
    const CQvEMatrix w = inverse * camera->m_mPreviousView;
    const CQvEMatrix view2ProjOld = w * camera->m_mProjection;
    const CQvEVector3 p = eye + forward;
    CQvEVector3 pw = p;
    pw.TransformCoord(w);
    const CQvEVector3 dp = pw - p;
    const float motion = std::min(1.0f, 10.0f * qvfx::FastSqrt(dp.x * dp.x + dp.y * dp.y + dp.z * dp.z)) * m_fIntensity;

    // The blurred copy.
    CQvERenderTargetHandle blurred;
    CQvEPostProcess::Get().BlurRect(blurred, m_iSceneTarget, d->m_fScreenArea, 4.0f);

    // Focus: the ball on the ground, or ahead of an intro or free camera.
    const bool introPlaying = qvfx::IntroPlaying();
    int32_t mode = 0;
    const bool freeCamera = qvfx::MatchCamera(&mode) && mode == 3;
    CQvEVector3 focus = (!introPlaying && !freeCamera) ? CQvEVector3(ball.x, 0.0f, ball.z) : eye + forward * 45.0f;
    focus.TransformCoord(camera->m_mView);

    d->SetRenderTarget(m_tSaved->m_pColor, m_tSaved->m_pDepth, 7);
    d->SetViewport(m_tSaved->m_tViewport);
    CQvETexture scene = m_iSceneTarget.GetTexture();
    scene.ResolveMultisample();

    const float* area = d->m_fScreenArea;
    const float zero = 0.0f;
    // Components the pass leaves undefined are written as zeros.
    const float resize[4] = {(area[2] - area[0]) * 0.5f, -(area[3] - area[1]) * 0.5f, 0.0f, 0.0f};
    const float clampTo[4] = {area[2], area[3], 0.0f, 0.0f};
    const float ballView[4] = {focus.x, focus.y, focus.z, 0.0f};
    const float vignette = Vignette(forward.y);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fMotionBlurAlpha", &motion);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fDOFAlpha", &m_fDofAlpha);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fDistMin", &zero);
    qvfx::WriteShaderConstant(m_hPostShader, "g_vCoordsResizeOld", resize);
    qvfx::WriteShaderConstant(m_hPostShader, "g_vCoordsClamp", clampTo);
    qvfx::WriteShaderConstant(m_hPostShader, "g_matView2ProjOld", &view2ProjOld);
    qvfx::WriteShaderConstant(m_hPostShader, "g_vBallView", ballView);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fGrayScaleNearBall", &m_fGrayNear);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fGrayScaleFarBall", &m_fGrayFar);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fContrast", &m_fContrast);
    qvfx::WriteShaderConstant(m_hPostShader, "g_fVignette", &vignette);
    qvfx::SetShaderTexture(m_hPostShader, 0, scene);
    qvfx::SetShaderTexture(m_hPostShader, 1, blurred.GetTexture());
    FullScreenQuad(m_hPostShader);

    // Lens drops.
    const CQvnParams* params = qvfx::FirstOf<CQvnParams>(CQvEScene::s_pCurrent, false);
    const CQvnParams::LightParams* light = params ? params->GetCurrent() : nullptr;
    const bool editor = qvfx::InObjectEditor();
    const float rainFactor = editor ? 1.0f : (params ? params->m_fRainFactor : 0.0f);
    const bool editorShows = introPlaying || freeCamera || qvfx::ReplayPlaying();
    if (light && light->m_fDropsAmount * rainFactor > 0.0f && (!editor || editorShows))
    {
        const bool uiActive = g_tSceneHooks.uiHasOpenWindow && g_tSceneHooks.uiHasOpenWindow();
        DrawDrops(*params, rainFactor, editor || (!qvfx::MatchPaused() && !uiActive));
        qvfx::SetShaderTexture(m_hDropsShader, 1, scene);
        qvfx::WriteShaderConstant(m_hDropsShader, "g_fRefraction", &light->m_fDropsRefraction);
        FullScreenQuad(m_hDropsShader);
    }
    blurred.Release();
    g_uShaderContextKey = savedKey;
}

void CCameraFilter::DrawDrops(const CQvnParams& params, float rainFactor, bool newDrops)
{
    const CQvnParams::LightParams* light = params.GetCurrent();
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!newDrops || !light || m_tDrops.IsEmpty())
        return;
    SQvERenderTargetState saved;
    d->GetRenderTargetState(saved);
    d->SetRenderTargetTexture(m_tDrops, 15);
    const CQvETextureResource* res = m_tDrops.m_pResource;
    const float width = res ? float(res->m_uWidth) : 0.0f;
    const float height = res ? float(res->m_uHeight) : 0.0f;
    FullScreenQuad(m_hSubtractShader);
    qvfx::CEffectRandomScope stream;
    const int32_t n = DropCount(RandomScaled(1.0f, 0.0f), light->m_fDropsAmount, rainFactor);
    for (int32_t i = 0; i < n; ++i)
    {
        const float cx = float(RandomNext() & 3) * 0.25f;
        const float cy = float(RandomNext() & 3) * 0.25f;
        const float s = RandomRange(light->m_fDropsSizeMin, light->m_fDropsSizeMax);
        const float u1 = qvfx::Uniform();
        const float u2 = qvfx::Uniform();
        const float x = width * u2, y = height * u1, r = s * height;
        const float rect[4] = {x - r, y - r, x + r, y + r};
        const float uv[4] = {cx, cy, cx + 0.25f, cy + 0.25f};
        CQvE2DTools::DrawTexturedQuad(rect, uv, &m_hDropsAddShader, 0xFFFFFFFF);
    }
    d->SetRenderTarget(saved.m_pColor, saved.m_pDepth, 15);
    d->SetViewport(saved.m_tViewport);
}
