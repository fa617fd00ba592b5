// What the 3-D match asks of the application: the world scale, the match's
// text font, the loading frames while it loads and the interface's quality
// switches when it ends.
#include "app/QvEConfig.h"
#include "app/QvendoApp.h"
#include "app/QvnConfig.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvCamera.h"
#include "render/QvED3DDevice.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/windows/QvnUIDialog.h"
#include "stadium/CameraFilter.h"
#include "stadium/MatchSceneEffects.h"
#include "ui/QvEUI.h"

// Called by long file operations while the match loads: a loading frame at
// most every 100 ms.
static void LoadingKeepAlive() { CQvnApplication::PumpLoadingView(); }

namespace {
constexpr DWORD kPixelShader3 = 0xFFFF0300u;
constexpr DWORD kCapsIndependentDepths = 0x40000;

class CQvnAppSim : public IQvnSimApp
{
public:
    float GetWorldScale() override
    {
        return g_pQvendoApp && g_pQvendoApp->m_pGameConfig ? g_pQvendoApp->m_pGameConfig->m_fWorldScale : 1.0f;
    }
    void SetMatchFont() override
    {
        if (!g_pQvendoApp)
            return;
        if (CQvEFont* font = g_pQvendoApp->GetFont("h1"))
            g_pQvendoApp->m_pDefaultFont = font;
        g_pQvendoApp->m_fFontScale = 0.3f;
    }
    // The interface's fonts by name: its own list, the application's, then the named faces ("h1" for the
    // shirt numbers).
    CQvEFont* GetFont(const char* name) override
    {
        if (g_pQvEUI)
            return g_pQvEUI->FindFont(name);
        return g_pQvendoApp ? g_pQvendoApp->GetFont(name) : nullptr;
    }
    void SetLoadingKeepAlive(bool installed) override
    {
        CQvEFileManager::SetOpenHook(installed ? std::function<void()>(&LoadingKeepAlive) : nullptr);
    }
    void EnsurePostRender() override
    {
        if (!g_pQvendoApp || !g_pQvendoApp->m_pGameConfig || !g_pQvendoApp->m_pGameConfig->m_bPostRender)
            return;
        if (DeviceCaps().PixelShaderVersion < kPixelShader3)
            return;
        qvfx::FirstOf<CCameraFilter>(CQvEScene::s_pCurrent, true);
    }
    void SaveConfig() override
    {
        if (g_pQvendoApp && g_pQvendoApp->m_pConfig)
            WriteConfigFile(*g_pQvendoApp->m_pConfig, g_pQvendoApp->m_sConfigPath.c_str());
    }
    void OpenLeaveDialog(const CQvEString& title, const CQvEString& text) override
    {
        // One question at a time: Escape pressed again while it is open only answers it.
        if (!g_pQvEUI || m_tLeaveDialog.Get())
            return;
        auto* dialog = new CQvnUIDialog(title, text, 1);
        dialog->AddEventHandler("ok", &OnLeaveConfirmed, nullptr);
        dialog->AddEventHandler("cancel", &OnLeaveCancelled, nullptr);
        m_tLeaveDialog = CQvEUIElementRef(dialog);
    }
    void CallScreenFunction(const char* screen, const char* function) override
    {
        auto* object = g_pQvnMain && screen ? dynamic_cast<CQvnUIScreen*>(g_pQvnMain->GetScreen(screen)) : nullptr;
        if (object && function)
            object->CallLua(function);
    }
    float GetApplicationTime() override { return g_pQvendoApp ? g_pQvendoApp->m_fTime : 0.0f; }
    void GetCommentsVolumes(float& volume, float& spanish, float& italian) override
    {
        IQvnSimApp::GetCommentsVolumes(volume, spanish, italian);
        if (const CQvnConfig* config = g_pQvendoApp ? g_pQvendoApp->m_pGameConfig : nullptr)
        {
            volume = config->m_fCommentsVolume;
            spanish = config->m_fCommentsVolumeES;
            italian = config->m_fCommentsVolumeIT;
        }
    }
    void SetClearColor(uint32_t argb) override
    {
        if (g_pQvendoApp)
            g_pQvendoApp->SetClearColor(argb);
    }
    int32_t GetCrowdQuality() override
    {
        return g_pQvendoApp && g_pQvendoApp->m_pGameConfig ? g_pQvendoApp->m_pGameConfig->m_iCrowdQuality : 2;
    }
    bool IsUIHighQuality() override
    {
        return g_pQvendoApp && g_pQvendoApp->m_pGameConfig && g_pQvendoApp->m_pGameConfig->m_bUIHighQuality;
    }
    bool IsHighQualityDrawingAllowed() override
    {
        const bool antialiasing = g_pQvendoApp && g_pQvendoApp->m_pConfig && g_pQvendoApp->m_pConfig->m_iAntialiasing;
        return IsUIHighQuality() && (DeviceCaps().PrimitiveMiscCaps & kCapsIndependentDepths) && !antialiasing;
    }

private:
    static plat::D3DCAPS9 DeviceCaps()
    {
        if (g_pQvendoApp && g_pQvendoApp->m_pDevice && g_pQvendoApp->m_pDevice->GetDevice())
            return g_pQvendoApp->m_pDevice->m_tCaps;
        return plat::D3DCAPS9{};
    }
    static void OnLeaveConfirmed(CQvEUIElement*, void*)
    {
        if (g_pQvMatchGameState)
            g_pQvMatchGameState->OnExitConfirmed();
    }
    static void OnLeaveCancelled(CQvEUIElement* dialog, void*)
    {
        if (g_pQvMatchGameState)
            g_pQvMatchGameState->OnExitCancelled(dialog);
    }

    CQvEUIElementRef m_tLeaveDialog;
};

CQvnAppSim g_tAppSim;
} // namespace

void QvnInstallAppSim()
{
    QvnSetSimApp(&g_tAppSim);
    if (g_pQvendoApp && g_pQvendoApp->m_pGameConfig)
        CQvCamera::s_iStoredMode = g_pQvendoApp->m_pGameConfig->m_iSimDefaultCamera;
}
