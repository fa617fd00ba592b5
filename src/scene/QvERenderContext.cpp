#include "scene/QvERenderContext.h"

#include <cmath>

#include "scene/QvECamera.h"
#include "scene/QvESceneHooks.h"
#include "scene/QvEShadowEngine.h"

CQvERenderContext* g_pRenderContext = nullptr;

namespace {

// Nearest integer, a half rounding towards zero; held within the int range.
int32_t RoundToIntRenderContext(float x)
{
    if (!(x > -2147483520.0f))
        return INT32_MIN;
    if (!(x < 2147483520.0f))
        return INT32_MAX;
    const float t = std::trunc(x);
    int32_t i = static_cast<int32_t>(t);
    if (x - t > 0.5f)
        ++i;
    else if (x - t < -0.5f)
        --i;
    return i;
}

void GetViewportRectF(float* rect)
{
    float x = 0.0f, y = 0.0f, w = g_tAppView.m_fDisplayWidth, h = g_tAppView.m_fDisplayHeight;
    if (g_tSceneHooks.getViewport)
        g_tSceneHooks.getViewport(&x, &y, &w, &h);
    rect[0] = x;
    rect[1] = y;
    rect[2] = x + w;
    rect[3] = y + h;
}

} // namespace

CQvEScissor::CQvEScissor() : m_fRect{QV_FLOAT_MAX, QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX} {}

void CQvEScissor::InitFull()
{
    m_fRect[0] = -QV_FLOAT_MAX;
    m_fRect[1] = -QV_FLOAT_MAX;
    m_fRect[2] = QV_FLOAT_MAX;
    m_fRect[3] = QV_FLOAT_MAX;
    SetFrustumPlanes();
}

void CQvEScissor::SetFrustumPlanes()
{
    m_tVolume.m_arrPlanes.SetCount(0);
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    const CQvEPlane* planes = camera->GetFrustumPlanes();
    for (int i = 0; i < 6; ++i)
        m_tVolume.m_arrPlanes.Append(CQvEPlane(-planes[i].a, -planes[i].b, -planes[i].c, -planes[i].d));
}

bool CQvEScissor::CoversViewport() const
{
    float viewport[4];
    GetViewportRectF(viewport);
    return m_fRect[0] <= viewport[0] && m_fRect[2] >= viewport[2] && m_fRect[1] <= viewport[1] &&
           m_fRect[3] >= viewport[3];
}

void CQvEScissor::GetPixelRect(int32_t* rect) const
{
    for (int i = 0; i < 4; ++i)
        rect[i] = RoundToIntRenderContext(m_fRect[i]);
}

void CQvEScissor::Apply()
{
    int32_t rect[4] = {-1, 0, 0, 0};
    if (!CoversViewport())
        GetPixelRect(rect);
    if (g_pRenderContext)
        g_pRenderContext->SetScissorRect(rect, true);
}

CQvEPushCamera::CQvEPushCamera()
{
    m_arrObjects.SetCapacity(10, false);
    m_arrCatchers.SetCapacity(16, false);
    m_arrPlanes.SetCapacity(4, false);
}

void CQvEPushCamera::SetRestore(bool restore)
{
    m_bRestore = restore;
    if (restore)
        Capture();
}

void CQvEPushCamera::Capture()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    m_vEye = camera->GetWorldPosition();
    m_vDirection = camera->GetDirection();
    m_vUp = camera->GetUp();
    m_fFovH = camera->m_fFovH;
    m_fFovV = camera->m_fFovV;
    m_bHasOverride = (camera->m_uCameraFlags & CQvECamera::USE_OVERRIDE_VIEW) != 0;
    if (m_bHasOverride)
    {
        for (int i = 0; i < 4; ++i)
            m_fOverrideRect[i] = camera->m_fOverrideRect[i];
        m_mOverrideView = camera->m_mOverrideView;
    }
}

void CQvEPushCamera::Restore()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    camera->SetLookAt(m_vEye, m_vEye + m_vDirection, m_vUp);
    camera->SetFovAspect(m_fFovH, m_fFovV);
    camera->SetProjectionOverride(m_bHasOverride, m_fOverrideRect, m_mOverrideView);
    camera->Update();
}

void CQvEPushCamera::RestoreIfSaved()
{
    if (m_bRestore)
        Restore();
}

CQvERenderContext::CQvERenderContext()
{
    m_arrPushedCameras.SetCapacity(6, false);
    m_arrScissors.SetCapacity(10, false);
    m_arrScissorStack.SetCapacity(10, false);
    g_pRenderContext = this;
}

CQvERenderContext::~CQvERenderContext()
{
    CQvECamera* camera = m_pCamera;
    m_pCamera = nullptr;
    delete camera;
    if (g_pRenderContext == this)
        g_pRenderContext = nullptr;
}

void CQvERenderContext::BeginFrameScissor()
{
    m_arrScissors.SetCount(0);
    m_arrScissorStack.SetCount(0);
    CQvEScissor* scissor = m_arrScissors.AddNew();
    m_arrScissorStack.Append(m_arrScissors.count - 1);
    scissor->InitFull();
    scissor->Apply();
}

void CQvERenderContext::PopScissor()
{
    if (m_arrScissorStack.count == 0)
        return;
    m_arrScissorStack.SetCount(m_arrScissorStack.count - 1);
    if (CQvEScissor* scissor = GetScissor())
        scissor->Apply();
}

CQvEScissor* CQvERenderContext::GetScissor()
{
    if (m_arrScissorStack.count == 0)
        return nullptr;
    const uint32_t index = m_arrScissorStack[m_arrScissorStack.count - 1];
    return index < m_arrScissors.count ? &m_arrScissors[index] : nullptr;
}

bool CQvERenderContext::SetScissorRect(const int32_t* rect, bool force)
{
    if (!g_tSceneHooks.hasScissorTest || !g_tSceneHooks.hasScissorTest())
        return false;
    if (!force && rect[0] == m_iScissorRect[0] && rect[1] == m_iScissorRect[1] && rect[2] == m_iScissorRect[2] &&
        rect[3] == m_iScissorRect[3])
        return false;
    for (int i = 0; i < 4; ++i)
    {
        m_iPreviousScissorRect[i] = m_iScissorRect[i];
        m_iScissorRect[i] = rect[i];
    }
    if (g_tSceneHooks.setScissor)
        g_tSceneHooks.setScissor(rect[0] == -1 ? nullptr : rect);
    return true;
}

void CQvERenderContext::BeginFrameCamera()
{
    m_uFrameStamp += 32;
    m_uCurrentStamp = m_uFrameStamp;
    PushCamera(false);
    if (CQvEShadowEngine* engine = CQvEShadowEngine::s_pGlobal)
    {
        if (--engine->m_iPassCounter == 0)
            engine->m_uState |= CQvEShadowEngine::STATE_IN_PASS;
    }
}

void CQvERenderContext::PushCamera(bool restore)
{
    if (CQvEPushCamera* top = GetTopCamera())
    {
        top->SetRestore(restore);
        RunShadowHook();
    }
    ++m_uCurrentStamp;
    // Entries keep what their last use left; they are constructed with the storage.
    m_arrPushedCameras.AddNew();
}

void CQvERenderContext::PopCamera()
{
    if (m_arrPushedCameras.count == 0)
        return;
    RunShadowHook();
    --m_uCurrentStamp;
    m_arrPushedCameras.SetCount(m_arrPushedCameras.count - 1);
    if (CQvEPushCamera* top = GetTopCamera())
    {
        top->RestoreIfSaved();
    }
    else if (CQvEShadowEngine* engine = CQvEShadowEngine::s_pGlobal)
    {
        ++engine->m_iPassCounter;
        engine->m_uState &= ~CQvEShadowEngine::STATE_IN_PASS;
    }
}

void CQvERenderContext::RunShadowHook()
{
    CQvEShadowEngine* engine = CQvEShadowEngine::s_pGlobal;
    if (engine && (engine->m_uState & 7) == 7)
        engine->Render();
}

CQvEPushCamera* CQvERenderContext::GetTopCamera()
{
    return m_arrPushedCameras.count ? &m_arrPushedCameras[m_arrPushedCameras.count - 1] : nullptr;
}
