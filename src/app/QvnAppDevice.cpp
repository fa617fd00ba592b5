// Device loss: releasing the default-pool resources, waiting for the
// device, resetting it and making everything again.
#include "app/QvnApplication.h"

#include <cstdio>
#include <cstdlib>

#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "platform/win/Dialogs.h"
#include "render/QvED3DDevice.h"
#include "render/QvEModelRender.h"
#include "render/QvEVertexBuffer.h"
#include "render/shadows/ShadowEngine.h"
#include "render/textures/QvETexture.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/QvEPostRenderEffectManager.h"
#include "scene/QvEScene.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"

namespace {

// Failed cooperative-level tests in the current recovery.
int32_t s_iRestoreAttempts = 0;
// Failed resets since the device was last recovered.
int32_t s_iFailedResets = 0;
// Since when the device has stayed lost while the program was active and in the foreground (0: not waiting).
DWORD s_uWaitingSince = 0;
bool s_bWaiting = false;

// A recovery gives up after this many failed resets, or after this long in
// the foreground without getting the device back.
constexpr int32_t kMaxFailedResets = 10;
constexpr DWORD kMaxForegroundWaitMs = 30000;

// Render states of the fixed-function pipeline, by their device numbers.
enum : DWORD
{
    RS_SHADEMODE = 9,
    RS_DITHERENABLE = 26,
    RS_FOGENABLE = 28,
    RS_SPECULARENABLE = 29,
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_LOCALVIEWER = 142,
    RS_NORMALIZENORMALS = 143,
    RS_VERTEXBLEND = 151,
    RS_INDEXEDVERTEXBLENDENABLE = 167,
};
constexpr DWORD kShadeGouraud = 2;
constexpr DWORD kFillSolid = 3;
constexpr DWORD kCmpLessEqual = 4;
constexpr DWORD kBlendSrcAlphaAppDevice = 5;
constexpr DWORD kBlendInvSrcAlphaAppDevice = 6;
// The device capability of clipping by itself.
constexpr DWORD kCapsClipTLVerts = 0x00000200;

HRESULT TestCooperativeLevel(CQvED3DDevice* device)
{
    plat::IDirect3DDevice9* d = device ? device->GetDevice() : nullptr;
    return d ? d->TestCooperativeLevel() : plat::D3DERR_DEVICELOST;
}

} // namespace

void CQvnApplication::OnLostDevice()
{
    if (m_bDeviceObjectsLost)
        return;
    m_bDeviceObjectsLost = true;
    LogPrintf("#*[App] OnLostDevice\n");
    if (m_pDevice)
        m_pDevice->OnLostDevice();
    CQvETexture::OnLostDevice();
    CQvEVertexBuffer::OnLostDeviceAll();
}

void CQvnApplication::OnResetDevice(bool drawLoadingView)
{
    LogPrintf("#*[App] OnResetDevice\n");
    m_bDeviceObjectsLost = false;
    for (CQvEFont* font : m_arrFonts)
        font->OnResetDevice();
    if (m_pDevice)
        m_pDevice->OnResetDevice();
    SetDefaultRenderStates();
    if (drawLoadingView)
        OnLoadingFrame(0.0f);
    auto lostAgain = [this]() {
        if (TestCooperativeLevel(m_pDevice) == plat::D3DERR_DEVICELOST)
        {
            if (m_pDevice)
                m_pDevice->m_bLost = true;
            return true;
        }
        return false;
    };
    if (lostAgain())
        return;
    CQvEVertexBuffer::OnResetDeviceAll();
    CQvETexture::RestoreAll();
    if (lostAgain())
        return;
    if (m_pShadowEngine)
        m_pShadowEngine->OnResetDevice();
    if (lostAgain())
        return;
    ReuploadModelGeometry();
    CQvEPostRenderEffectManager::Get().OnResetDevice();
    if (m_pScene)
        m_pScene->OnResetDevice();
    if (lostAgain())
        return;
    if (g_pQvEUI)
        g_pQvEUI->OnResetDevice();
}

void CQvnApplication::SetDefaultRenderStates()
{
    if (!m_pDevice || !m_pDevice->GetDevice())
        return;
    CQvED3DDevice& d = *m_pDevice;
    d.SetRenderState(RS_NORMALIZENORMALS, TRUE);
    d.SetRenderState(RS_VERTEXBLEND, 0);
    d.SetRenderState(RS_INDEXEDVERTEXBLENDENABLE, FALSE);
    d.SetRenderState(RS_SPECULARENABLE, FALSE);
    d.SetRenderState(plat::D3DRS_SCISSORTESTENABLE, FALSE);
    d.SetTransform(plat::D3DTS_WORLD, CQvEMatrix());
    const bool autoClip = (d.m_tCaps.PrimitiveMiscCaps & kCapsClipTLVerts) != 0;
    d.SetRenderState(RS_CLIPPING, autoClip ? FALSE : TRUE);
    LogPrintf("#*[App] CanDoAutomaticClipping: %s\n", autoClip ? "true" : "false");
    d.SetRenderState(plat::D3DRS_FILLMODE, kFillSolid);
    d.SetRenderState(RS_SHADEMODE, kShadeGouraud);
    d.SetRenderState(RS_DITHERENABLE, TRUE);
    d.SetRenderState(RS_SPECULARENABLE, TRUE);
    d.SetRenderState(RS_LOCALVIEWER, FALSE);
    d.SetRenderState(RS_NORMALIZENORMALS, TRUE);
    d.SetRenderState(plat::D3DRS_ZFUNC, kCmpLessEqual);
    d.SetRenderState(plat::D3DRS_ZENABLE, TRUE);
    d.SetRenderState(plat::D3DRS_ZWRITEENABLE, TRUE);
    d.SetRenderState(RS_FOGENABLE, FALSE);
    d.SetRenderState(RS_LIGHTING, TRUE);
    d.SetRenderState(plat::D3DRS_ALPHABLENDENABLE, FALSE);
    d.SetRenderState(plat::D3DRS_SRCBLEND, kBlendSrcAlphaAppDevice);
    d.SetRenderState(plat::D3DRS_DESTBLEND, kBlendInvSrcAlphaAppDevice);
    for (DWORD stage = 0; stage < 4; ++stage)
        d.GetDevice()->SetTexture(stage, nullptr);
}

void CQvnApplication::ReuploadModelGeometry() { QvEReuploadModelStreams(); }

void CQvnApplication::MinimizeApp()
{
    if (plat::IsIconic(m_hWnd))
        return;
    LogPrintf("#*[App] MinimizeApp\n");
    m_bDeviceObjectsLost = false;
    OnLostDevice();
    if (m_pDevice)
        m_pDevice->m_bLost = true;
    plat::MinimizeWindow(m_hWnd);
}

void CQvnApplication::GiveUpRecovery(const char* reason)
{
    LogPrintf("#![App] No se ha podido recuperar el Device (%s). Se cierra la aplicación.\n", reason);
    std::fprintf(stderr, "qvendo: the graphics device could not be recovered (%s); closing\n", reason);
    m_iExitCode = 1;
    m_bQuit = true;
    m_bRestoring = false;
    s_iRestoreAttempts = 0;
    s_iFailedResets = 0;
    s_bWaiting = false;
}

void CQvnApplication::RestoreFromDeviceLost()
{
    if (!m_bRestoring)
    {
        LogPrintf("#*[App] Entramos en CQvEApp::RestoreFromDeviceLost\n");
        m_bDeviceObjectsLost = false;
        OnLostDevice();
        m_bRestoring = true;
        s_iRestoreAttempts = 0;
    }
    // Every wait returns to the loop, so that window messages and quit requests are handled meanwhile.
    if (plat::GetForegroundWindow() != m_hWnd && !m_bInBrowserAtCreate)
    {
        s_bWaiting = false;
        SleepMs(30);
        return;
    }
    if (g_bAppActive && !s_bWaiting)
    {
        s_bWaiting = true;
        s_uWaitingSince = Now();
    }
    enum
    {
        Waiting,
        ResetNow,
        Recovered
    } outcome = Waiting;
    for (;;)
    {
        if (!g_bAppActive || m_bInBrowser)
            SleepMs(30);
        const HRESULT hr = TestCooperativeLevel(m_pDevice);
        if (FAILED(hr))
        {
            ++s_iRestoreAttempts;
            LogResult(hr, "#*[App] Error en el TestCooperativeLevel del Device. Count=%d", s_iRestoreAttempts);
        }
        if (hr == S_OK || hr == plat::D3DERR_DEVICENOTRESET)
        {
            outcome = ResetNow;
            break;
        }
        // Where a reset of a lost device succeeds, the device is back:
        // the recovery finishes instead of leaving its objects released.
        if (hr == plat::D3DERR_DEVICELOST && m_pDevice && SUCCEEDED(m_pDevice->Reset(nullptr)))
        {
            outcome = Recovered;
            break;
        }
        // Ten failed tests, lost or any other failure, start the
        // recovery over with the release step on the next idle turn.
        if (s_iRestoreAttempts > 10)
        {
            m_bDeviceObjectsLost = false;
            m_bRestoring = false;
            s_iRestoreAttempts = 0;
            break;
        }
        if (hr == plat::D3DERR_DEVICELOST)
            break;
    }
    if (outcome == Waiting)
    {
        // Still lost: the next idle turn waits again, unless the program has waited in the foreground too long.
        if (s_bWaiting && g_bAppActive && Now() - s_uWaitingSince > kMaxForegroundWaitMs)
            GiveUpRecovery("el Device sigue perdido");
        return;
    }
    if (outcome == ResetNow)
    {
        LogPrintf("#*[App] Iniciamos Reset del Device\n");
        const HRESULT result = m_pDevice ? m_pDevice->Reset(nullptr) : E_FAIL;
        if (FAILED(result))
        {
            // Released again; the reset is tried on the next idle turn, a bounded number of times.
            LogResult(result, "#*[App] Error en el Reset del Device");
            m_bDeviceObjectsLost = false;
            OnLostDevice();
            if (++s_iFailedResets >= kMaxFailedResets)
                GiveUpRecovery("el Reset falla");
            return;
        }
    }
    s_iFailedResets = 0;
    s_bWaiting = false;
    m_bDeviceObjectsLost = false;
    LogPrintf("#*[App] Device recuperado\n");
    OnResetDevice(false);
    m_bRestoring = false;
    LogPrintf("#*[App] Fin de CQvEApp::RestoreFromDeviceLost\n");
    const HRESULT after = TestCooperativeLevel(m_pDevice);
    if (after == plat::D3DERR_DEVICELOST)
    {
        LogResult(after, "#*[App] Se ha vuelto a producir un DeviceLost antes de salir del RestoreFromLostDevice");
        m_pDevice->m_bLost = true;
    }
}

void CQvnApplication::OnOutOfVideoMemory()
{
    LogPrintf("#![CQvEApp] Pete por falta de memoria de vídeo.\n");
    if (!plat::IsIconic(m_hWnd))
        MinimizeApp();
    plat::MessageBox(Translate("ERROR_OUTOFVIDMEM"), Translate("ERROR_OUTOFVIDMEM_TITLE"), plat::MB_ICONEXCLAMATION);
    std::_Exit(-1);
}
