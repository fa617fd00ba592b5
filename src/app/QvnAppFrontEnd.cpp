// What the game core asks of the application: the window's size, the frame
// limiter, the options of the configuration, the screens and the frame
// around them, and the 3-D match.
#include <algorithm>
#include <thread>

#include "Lua/Lua/LuaParams.h"
#include "ai/trees/QvTreeBuilders.h"
#include "app/QvendoApp.h"
#include "app/QvnConfig.h"
#include "audio/QvESoundManager.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMatchView.h"
#include "game/QvnScreenLink.h"
#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "platform/d3d/Device.h"
#include "scene/QvEScene.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnScreenTable.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/windows/QvnUIDialog.h"
#include "stadium/QvnPlayerPositioning.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIImageLookup.h"

namespace {
class CQvnAppFrontEnd : public IQvnFrontEnd
{
public:
    void SetMaxFrameRate(int32_t fps) override
    {
        if (g_pQvendoApp)
            g_pQvendoApp->m_iMaxFps = fps;
    }
    void GetWindowSize(uint32_t& width, uint32_t& height) override
    {
        width = g_pQvendoApp ? static_cast<uint32_t>(g_pQvendoApp->m_iWidth) : 1920u;
        height = g_pQvendoApp ? static_cast<uint32_t>(g_pQvendoApp->m_iHeight) : 1080u;
    }
    IQvnScreen* CreateScreen(const char* name) override { return QvnCreateScreen(name); }
    void StartUp() override
    {
        QvnLoadImageAtlases();
        QvnUI::InitDefaultStyles();
        QvnStartUpScreens();
    }
    void ShutDown() override { QvnShutDownScreens(); }
    void LoadUISound(const CQvEString& name, const CQvEString& path) override
    {
        if (g_pSoundManager)
            g_pSoundManager->AddSound(name.c_str(), path.c_str());
    }
    void LoadModImages(const CQvEString& folder) override { CQvnImageAtlas::GetInstance().Init(folder.c_str(), true); }
    void LoadCustomShields(const CQvEString& prefix) override { ::LoadCustomShields(prefix); }
    void ShowMessageDialog(const CQvEString& title, const CQvEString& text) override
    {
        if (g_pQvEUI)
            new CQvnUIDialog(title, text, 0);
    }
    void SetCursor(int32_t type) override { QvnUI::SetCursor(type); }
    void Quit() override
    {
        if (g_pApp)
            g_pApp->m_bQuit = true;
    }
    void ReloadTextTables() override
    {
        if (g_pApp)
            g_pApp->LoadTextTables();
    }
    // The logical processors, and 2 for a graphics card (0 for a software rasteriser): four processors and
    // a card play the title's video.
    uint32_t GetSystemCapacity() const override
    {
        if (!g_pQvendoApp)
            return 0;
        const uint32_t processors = std::min(std::thread::hardware_concurrency(), 64u);
        return processors * (plat::IsSoftwareRenderer() ? 0u : 2u);
    }
    CQvEString GetCommandLine() const override { return g_pApp ? g_pApp->m_sCommandLine : CQvEString(); }
    void PresentFrames(int32_t count) override
    {
        for (int32_t i = 0; i < count && g_pQvendoApp; ++i)
            if (g_pQvendoApp->Render() == 0)
                g_pQvendoApp->PresentFrame();
    }
    void SetShowOverlay(bool on) override
    {
        QvnGameOptions().bShowOverlay = on;
        if (!g_pQvendoApp || !g_pQvendoApp->m_pGameConfig)
            return;
        g_pQvendoApp->m_pGameConfig->m_bShowOverlay = on;
        WriteConfigFile(*g_pQvendoApp->m_pConfig, g_pQvendoApp->m_sConfigPath.c_str());
    }
};

class CQvnAppMatchView : public IQvnMatchView
{
public:
    // The scripts' loading picture, shown at once: the match's loading takes a while before its next frame.
    void ShowMatchLoading() override
    {
        CLuaParams call = LuaGetGlobal("CreateLoadScreen");
        if (call.m_pL)
        {
            const int top = call.m_iTop - 1;
            if (lua_isfunction(call.m_pL, -1))
                call.Call();
            lua_settop(call.m_pL, top);
        }
        QvnFrontEnd().PresentFrames(6);
    }
    void StartMatch() override
    {
        QvInstallBehaviourTrees();
        if (g_pQvnSimMain)
            g_pQvnSimMain->Initialize();
    }
    void FinishMatch() override
    {
        if (g_pQvnSimMain)
            g_pQvnSimMain->Shutdown();
    }
    void UpdateMatch(float seconds) override
    {
        if (g_pQvnSimMain)
            g_pQvnSimMain->Update(seconds);
    }
    void UpdateCommentary(float seconds) override
    {
        if (g_pCommentaryManager)
            g_pCommentaryManager->Update(seconds);
    }
    void CreateCommentary() override { CQvCommentaryManager::Create(); }
    void DestroyCommentary() override { CQvCommentaryManager::Destroy(); }
    void LoadPlayerPositioning() override
    {
        CQvEScene* scene = CQvEScene::s_pCurrent;
        CQvEGenericObject* object = scene ? scene->EnsureObjectOfType("PLAYER_POSITIONING", true) : nullptr;
        if (auto* positioning = dynamic_cast<CQvnPlayerPositioning*>(object))
            positioning->LoadFromFile();
    }
};

CQvnAppFrontEnd g_tAppFrontEnd;
CQvnAppMatchView g_tAppMatchView;
} // namespace

void QvnInstallAppFrontEnd(const CQvnConfig* config)
{
    if (config)
    {
        SQvnGameOptions& o = QvnGameOptions();
        o.bUIHighQuality = config->m_bUIHighQuality;
        o.bAntiAliasing = config->m_bAntiAliasing;
        o.bDisableTitleArea = config->m_bDisableTitleArea;
        o.bDisableWelcomeMsgs = config->m_bDisableWelcomeMsgs;
        o.bEnableExtraDraws = config->m_bEnableExtraDraws;
        o.bEnableExtraPrizes = config->m_bEnableExtraPrizes;
        o.bAutosave = config->m_bAutosave;
        o.bDisableMod = config->m_bDisableMod;
        o.bEnableConsole = config->m_bEnableConsole;
        o.bDisableTooltips = config->m_bDisableTooltips;
        o.iDifficulty = config->m_iDifficulty;
        o.bForceMainMenuVideo = config->m_bForceMainMenuVideo;
        o.bShowOverlay = config->m_bShowOverlay;
        o.iFrameRateLimit = config->m_iFrameRateLimit;
        o.iVideoAntialiasing = config->m_iAntialiasing;
        o.iVideoShadowQuality = config->m_iShadowQuality;
    }
    QvnSetFrontEnd(&g_tAppFrontEnd);
    QvnSetMatchView(&g_tAppMatchView);
    QvnInstallAppOptions();
    g_pfnQvEUIFindImage = &QvnFindUIImage;
}
