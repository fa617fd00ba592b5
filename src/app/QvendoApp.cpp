#include "app/QvendoApp.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "Lua/Lua/Lua.h"
#include "app/QvGUIManager.h"
#include "app/QvnConfig.h"
#include "app/QvnProperties.h"
#include "app/QvnScreenReport.h"
#include "app/QvnSimulatorMode.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "core/QvnScreenName.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEFilePaths.h"
#include "core/files/QvEUtilFileTXT.h"
#include "editor/QvEObjectEditor.h"
#include "game/QvnMain.h"
#include "match/QvMessageQueue.h"
#include "match/QvnSimMain.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/view/QvScoreBoard.h"
#include "platform/steam/SteamUserStats.h"
#include "platform/win/Paths.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvEGrafTest.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/anim/QvEAnim.h"
#include "scene/model/QvEModel.h"
#include "screens/QvnImageAtlas.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

CQvendoApp* g_pQvendoApp = nullptr;

namespace {

// The message queue of property bags that StartApp makes and EndApp deletes.
CQvMessageQueue<CQvProperties>* g_pPropertiesQueue = nullptr;

bool s_bInLoadingFrame = false;
float s_fBallAngle = 0.0f;

// "RRGGBB" as an opaque A8R8G8B8 colour; false when the text is not six hexadecimal digits.
bool ParseColour(const char* text, uint32_t* colour)
{
    if (!text || std::strlen(text) != 6)
        return false;
    uint32_t v = 0;
    for (int i = 0; i < 6; ++i)
    {
        const char c = text[i];
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        v = v << 4 | d;
    }
    *colour = 0xFF000000u | v;
    return true;
}

// The extension of a path, from its last '.'.
const char* Extension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '\\');
    return dot && (!slash || dot > slash) ? dot : "";
}

bool IsExtension(const char* path, const char* extension) { return QvStrICmp(Extension(path), extension) == 0; }

// A viewer object of the scene: a test object with its defaults and a model.
CQvEGrafTest* AddViewerObject(CQvEScene& scene, const char* model, const char* animation, const CQvEVector3& position)
{
    auto* object = static_cast<CQvEGrafTest*>(scene.CreateObject(CQvEGrafTest::s_iType));
    if (!object)
        return nullptr;
    if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(CQvEGrafTest::s_iType))
        desc->SetDefaults(object);
    object->m_Qom = model;
    object->m_Qva = animation;
    object->m_bShowAnimTime = true;
    object->m_vPosInitial = position;
    object->ReInit();
    return object;
}

void AddViewerLights(CQvEScene& scene)
{
    for (const char* name : {"LIGHT_DIR", "LIGHT_AMBIENT"})
    {
        const int type = FindObjectType(name);
        if (type < 0)
            continue;
        CQvEGenericObject* light = scene.CreateObject(type);
        if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type); light && desc)
            desc->Initialise(light);
    }
    scene.FrameMove(1.0f / 60.0f);
}

} // namespace

plat::D3DVIEWPORT9 BallViewport(int32_t backBufferWidth, int32_t backBufferHeight, const int32_t* element)
{
    const auto side = static_cast<int32_t>(static_cast<float>(backBufferWidth) * 0.05f);
    int32_t x = 0;
    int32_t y = backBufferHeight - side;
    if (element)
    {
        x = element[0];
        y = element[1] + element[2] - side;
    }
    plat::D3DVIEWPORT9 viewport{};
    viewport.X = static_cast<DWORD>(x < 0 ? 0 : x);
    viewport.Y = static_cast<DWORD>(y < 0 ? 0 : y);
    viewport.Width = static_cast<DWORD>(side);
    viewport.Height = static_cast<DWORD>(side);
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    return viewport;
}

void GetPictureTexRect(float w, float h, float virtualW, float virtualH, float layoutHeight, float* rect)
{
    const float d = h < 1200.0f ? (layoutHeight - virtualH) * 0.5f : 0.0f;
    rect[0] = (w - virtualW) / (2.0f * w);
    rect[1] = d / h;
    rect[2] = (w + virtualW) / (2.0f * w);
    rect[3] = (h - d) / h;
}

CQvEString ReadFirstArgument(const char* commandLine)
{
    const char* p = commandLine ? commandLine : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    CQvEString argument;
    if (*p == '"')
    {
        const char* end = std::strchr(p + 1, '"');
        argument.AssignSubstring(p + 1, 0,
                                 end ? static_cast<unsigned>(end - p - 1) : static_cast<unsigned>(std::strlen(p + 1)));
        return argument;
    }
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && end - p < 127)
        ++end;
    CQvEString token;
    token.AssignSubstring(p, 0, static_cast<unsigned>(end - p));
    argument.AssignUpper(token);
    return argument;
}

bool ReadKitFile(const char* text, size_t length, TQvEDArray<SQvnKit>& kits)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(text, length))
        return false;
    pugi::xml_node node = doc.first_child();
    while (node && std::strcmp(node.name(), "equipo") != 0)
        node = node.first_child();
    static const char* const kTemplates[3] = {"player_home_shirt_template_file", "player_home_shorts_template_file",
                                              "player_home_socks_template_file"};
    static const char* const kColours[9] = {
        "player_home_shirt_col_a",  "player_home_shirt_col_b",  "player_home_shirt_col_c",
        "player_home_shorts_col_a", "player_home_shorts_col_b", "player_home_shorts_col_c",
        "player_home_socks_col_a",  "player_home_socks_col_b",  "player_home_socks_col_c"};
    for (; node; node = node.next_sibling("equipo"))
    {
        SQvnKit kit;
        for (int i = 0; i < 3; ++i)
            kit.m_aTemplates[i] = node.child(kTemplates[i]).text().get();
        if (kit.m_aTemplates[1].IsEmpty())
            kit.m_aTemplates[1] = kit.m_aTemplates[0];
        if (kit.m_aTemplates[2].IsEmpty())
            kit.m_aTemplates[2] = kit.m_aTemplates[1];
        for (int i = 0; i < 9; ++i)
        {
            // Shorts default to the shirt's colours, socks to the shorts'.
            kit.m_aColors[i] = i < 3 ? 0xFFC0C0C0u : kit.m_aColors[i - 3];
            ParseColour(node.child(kColours[i]).text().get(), &kit.m_aColors[i]);
        }
        kits.Append(kit);
    }
    return true;
}

CQvendoApp::CQvendoApp(const char* appName, void* instance, const char* commandLine)
    : CQvnApplication(appName, instance, commandLine)
{
}

CQvendoApp::~CQvendoApp()
{
    if (g_pQvendoApp == this)
        g_pQvendoApp = nullptr;
}

CQvEProperties* CQvendoApp::CreateProperties()
{
    delete m_pConfig;
    m_pGameConfig = new CQvnConfig;
    m_pConfig = m_pGameConfig;
    m_sConfigPath = BuildConfigPath();
    return new CQvnProperties;
}

void CQvendoApp::OnGameFrameMove(float step)
{
    if (m_bGameHook && g_pQvnMain)
    {
        g_pQvnMain->FrameMove(step);
        if (QvnSimulatorModeStep())
            m_bQuit = true;
    }
}

void CQvendoApp::ApplyScreenArea()
{
    if (!g_pQvnMain)
        return;
    UpdateScreenArea();
    if (g_pQvEUI && m_iWidth > 0 && m_iHeight > 0)
        g_pQvEUI->UpdateScale(static_cast<uint32_t>(m_iWidth), static_cast<uint32_t>(m_iHeight));
}

HRESULT CQvendoApp::Render()
{
    const HRESULT hr = CQvnApplication::Render();
    QvnWriteScreenReport();
    return hr;
}

void CQvendoApp::DrawLoadingBall()
{
    // One directional light and its ambient colour; the scene sets its own again on its next frame.
    if (CQvERenderManager* manager = m_pScene ? CQvERenderManager::ForScene(m_pScene) : nullptr)
    {
        CQvERenderManager::Light light;
        light.m_uType = 3;
        CQvEVector3 direction(-0.5f, -1.0f, 1.0f);
        plat::D3DXVec3Normalize(&direction, &direction);
        light.m_vDirection = direction;
        light.m_fColor[0] = 0.8f;
        light.m_fColor[1] = 0.6f;
        light.m_fColor[2] = 0.9f;
        const float ambient[4] = {0.33f, 0.4f, 0.2f, 1.0f};
        std::memcpy(manager->m_fAmbient, ambient, sizeof(ambient));
        manager->m_arrLights.SetCount(0);
        manager->m_arrLights.Append(light);
        manager->SetLights(manager->m_arrLights);
    }
    CQvEMatrix world;
    plat::D3DXMatrixRotationY(&world, s_fBallAngle);
    {
        const CQvERenderStateScope noDepthTest(plat::D3DRS_ZENABLE, FALSE);
        CQvEModel ball = CQvEModel::Load("Soccer_Ball.qom", "");
        ball.Render(world, nullptr, 1.0f, 15, nullptr);
        CQvEReadWriteLock& lock = CQvEModel::GetLock();
        lock.LockWrite();
        ball = CQvEModel();
        lock.UnlockWrite();
    }
}

void CQvendoApp::OnLoadingFrame(float)
{
    if (s_bInLoadingFrame)
        return;
    CQvED3DDevice* device = m_pDevice && m_pDevice->GetDevice() ? m_pDevice : nullptr;
    if (!device)
        return;
    s_bInLoadingFrame = true;
    device->m_bInScene = true;
    device->GetDevice()->BeginScene();
    const char* screen = g_pQvnMain ? g_pQvnMain->GetCurrentScreenName().c_str() : "";
    if (g_pQvnMain && m_pScene && std::strcmp(screen, QvnScreenName::kSimulador) == 0)
    {
        // The ball turns by a fixed angle per drawn frame.
        s_fBallAngle += 0.25132743f;
        // The ball sits in the lower left corner of the "loading" element, by the whole pixels it was drawn at.
        const CQvEUIElement* loading = g_pQvEUI ? g_pQvEUI->FindElement("loading") : nullptr;
        const int32_t loadingRect[3] = {loading ? loading->m_aPixelRect[0] : 0, loading ? loading->m_aPixelRect[1] : 0,
                                        loading ? loading->m_aPixelRect[3] : 0};
        device->SetViewport(BallViewport(m_iBackBufferWidth, m_iBackBufferHeight, loading ? loadingRect : nullptr));
        if (m_pCamera)
        {
            const float fov = m_pCamera->m_fFovV, aspect = m_pCamera->m_fAspect;
            const float zNear = m_pCamera->m_fNear, zFar = m_pCamera->m_fFar;
            m_pCamera->SetLookAt(CQvEVector3(0.0f, 0.0f, -1.0f), CQvEVector3(0.0f, 0.0f, 0.0f),
                                 CQvEVector3(0.0f, 1.0f, 0.0f));
            m_pCamera->SetVerticalFov(0.2f);
            m_pCamera->SetAspect(1.0f);
            DrawLoadingBall();
            m_pCamera->SetNearFar(zNear, zFar);
            m_pCamera->SetVerticalFov(fov);
            m_pCamera->SetAspect(aspect);
        }
        plat::D3DVIEWPORT9 whole{};
        whole.Width = static_cast<DWORD>(m_iBackBufferWidth);
        whole.Height = static_cast<DWORD>(m_iBackBufferHeight);
        whole.MaxZ = 1.0f;
        device->SetViewport(whole);
    }
    else if (m_pScene)
    {
        device->Clear(0);
        CQvETexture texture;
        texture.Load("background_loading_screen", 0);
        texture.Request();
        // The window's visible part of the canvas, as the screens lay it out.
        ApplyScreenArea();
        const SQvELayoutRect& layout = g_tLayoutRect;
        const SQvnScreenMetrics saved = g_tScreenMetrics;
        const float layoutW = layout.m_fRight - layout.m_fLeft;
        const float layoutH = layout.m_fBottom - layout.m_fTop;
        if (layoutW > 0.0f && layoutH > 0.0f)
        {
            g_tScreenMetrics.m_fScaleX = static_cast<float>(m_iBackBufferWidth) / layoutW;
            g_tScreenMetrics.m_fScaleY = static_cast<float>(m_iBackBufferHeight) / layoutH;
            g_tScreenMetrics.m_fInvScaleX = 1.0f / g_tScreenMetrics.m_fScaleX;
            g_tScreenMetrics.m_fInvScaleY = 1.0f / g_tScreenMetrics.m_fScaleY;
        }
        float tex[4];
        GetPictureTexRect(g_tScreenMetrics.m_fVirtualWidth, g_tScreenMetrics.m_fVirtualHeight,
                          g_tScreenMetrics.m_fVirtualWidth, g_tScreenMetrics.m_fVirtualHeight, layoutH, tex);
        const float rect[4] = {(-layout.m_fLeft) * g_tScreenMetrics.m_fScaleX,
                               (-layout.m_fTop - 60.0f) * g_tScreenMetrics.m_fScaleY,
                               (-layout.m_fLeft + 1920.0f) * g_tScreenMetrics.m_fScaleX,
                               (-layout.m_fTop + 1140.0f) * g_tScreenMetrics.m_fScaleY};
        CQvEShader shader = CQvEShader::CreateFromTexture(texture);
        CQvE2DTools::DrawTexturedQuad(rect, tex, &shader, 0xFFFFFFFFu);
        g_tScreenMetrics = saved;
        texture.Release();
    }
    else
        device->Clear(0);
    device->m_bInScene = false;
    device->GetDevice()->EndScene();
    device->Present(nullptr, nullptr, nullptr);
    s_bInLoadingFrame = false;
}

void CQvendoApp::StartApp(CQvnApplication*)
{
    CQvEProfileScope scope("StartApp");
    LogPrintf("#*[StartApp] Línea de comandos: %s\n", m_sCommandLine.c_str());
    const CQvEString argument = ReadFirstArgument(m_sCommandLine.c_str());
    if (!argument.IsEmpty())
    {
        CQvEProfileScope cmdLine("CmdLine");
        if (CQvEFileManager::Exists(argument.c_str()) && StartViewer(argument.c_str()))
            return;
    }
    CQvEventManager::Init();
    QvnInstallAppFrontEnd(m_pGameConfig);
    QvnReadTestSettings();
    QvnInstallAppSim();
    QvnInstallMatchSceneHooks();
    // The statistics and achievements live in the user folder; without one they are kept for this run only.
    {
        const CQvEString folder = g_pQvnMain ? g_pQvnMain->GetUserFolder(true) : CQvEString();
        plat::SteamAPI_Init(folder.IsEmpty() ? std::string() : plat::NativePath((folder + "stats.txt").c_str()));
    }
    if (g_pQvnMain)
        g_pQvnMain->Initialize();
    ApplyScreenArea();
    if (QvnSimulatorSwitch(m_sCommandLine.c_str()))
        QvnStartSimulatorMode();
    CQvGUIManager::OnStart();
    // The delayed messages of property-bag events; it becomes the process-wide queue when there is none yet.
    g_pPropertiesQueue = new CQvMessageQueue<CQvProperties>;
}

bool CQvendoApp::StartViewer(const char* path)
{
    CQvEScene* scene = m_pScene;
    if (!scene)
        return false;
    CQvEVector3 eye(5.0f, 3.0f, 0.0f);
    CQvEString model;
    CQvEString animation;
    if (IsExtension(path, ".qom"))
    {
        // The file layer takes either separator, so the name starts after the last of both.
        const char* back = std::strrchr(path, '\\');
        const char* slash = std::strrchr(path, '/');
        const char* base = back && (!slash || back > slash) ? back : slash;
        model = base ? base + 1 : path;
    }
    else if (IsExtension(path, ".qva"))
    {
        // The eye moves along half the travel of the animation's first bone.
        CQvEAnim anim;
        anim.Set(path);
        const CQvEVector3 half =
            (anim.GetBonePosition(0, -1, anim.GetDuration()) - anim.GetBonePosition(0, -1, 0.0f)) * 0.5f;
        eye = CQvEVector3(half.x + 5.0f, half.y + 3.0f, half.z);
        anim.Release();
        model = "Jugador.qom";
        animation = path;
    }
    else if (IsExtension(path, ".qvn"))
    {
        CQvEFile* file = CQvEFileManager::Open(path, QVFILE_READ, false);
        if (!file)
            return false;
        // A kit file is a few kilobytes; anything past the cap is not one.
        constexpr uint32_t kMaxKitFile = 16u << 20;
        const uint32_t size = file->Size();
        std::vector<char> bytes(size <= kMaxKitFile ? size : 0);
        const bool read = size <= kMaxKitFile && file->Read(bytes.data(), size) == size;
        CQvEFileManager::CloseFile(file);
        TQvEDArray<SQvnKit> kits;
        if (!read || !ReadKitFile(bytes.data(), bytes.size(), kits))
            return false;
        FixViewerScreen();
        CQvEVector3 position(0.0f, 0.0f, 0.0f);
        for (const SQvnKit& kit : kits)
        {
            const char* templates[3] = {kit.m_aTemplates[0].c_str(), kit.m_aTemplates[1].c_str(),
                                        kit.m_aTemplates[2].c_str()};
            // Skin and head 0, no hair, shirt number 1, not a goalkeeper, no boots colour of his own.
            CQvEModel dressed = CQvSoccerPlayer::BuildPlayerModel(templates, kit.m_aColors, 0, 0, 0, 1, false,
                                                                  0xFFFFFFFFu, "Jugador.qom");
            const char* model = dressed.IsEmpty() ? "Jugador.qom" : dressed.GetFileName();
            LogPrintf("#*[StartApp] Visor 3D: equipación en '%s'.\n", model);
            AddViewerObject(*scene, model, "", position);
            dressed.Clear();
            position.z += 2.0f;
            eye.z += 1.0f;
        }
        AddViewerLights(*scene);
        FinishViewer(eye);
        return true;
    }
    else
        return false;
    if (model.IsEmpty())
        return false;
    FixViewerScreen();
    AddViewerObject(*scene, model.c_str(), animation.c_str(), CQvEVector3(0.0f, 0.0f, 0.0f));
    AddViewerLights(*scene);
    if (!animation.IsEmpty())
        AddViewerObject(*scene, "Campo.qom", "", CQvEVector3(0.0f, 0.0f, 0.0f));
    FinishViewer(eye);
    return true;
}

void CQvendoApp::FixViewerScreen()
{
    g_tScreenMetrics.m_fBaseWidth = g_tScreenMetrics.m_fVirtualWidth = 1920.0f;
    g_tScreenMetrics.m_fBaseHeight = g_tScreenMetrics.m_fVirtualHeight = 1080.0f;
    g_tScreenMetrics.m_bFixedVirtualSize = true;
    SetLayoutRect(0.0f, 0.0f, 1920.0f, 1080.0f);
}

void CQvendoApp::FinishViewer(const CQvEVector3& eye)
{
    SetSceneView(eye, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    LogPrintf("#*[StartApp] Visor 3D: %d objetos de prueba.\n",
              m_pScene && m_pScene->GetObjects(CQvEGrafTest::s_iType)
                  ? static_cast<int>(m_pScene->GetObjects(CQvEGrafTest::s_iType)->count)
                  : 0);
    new CQvEObjectEditor;
}

void CQvendoApp::EndApp(CQvnApplication*)
{
    // A window closed mid-match: the match is left first, while the events, the interface and the scene it
    // holds on to are still there.
    if (g_pQvnSimMain)
    {
        g_pQvnSimMain->Shutdown();
        // Its scoreboard's windows belong to the interface, which goes before the match controller.
        delete g_pQvnSimMain->m_pScoreBoard;
        g_pQvnSimMain->m_pScoreBoard = nullptr;
    }
    if (g_pQvnMain)
    {
        delete g_pQvnMain;
        g_pQvnMain = nullptr;
    }
    DestroyLuaHost();
    plat::SteamAPI_Shutdown();
    QvnDeleteDefaultEmpleados();
    delete g_pPropertiesQueue;
    g_pPropertiesQueue = nullptr;
    CQvGUIManager::Release();
    ClearImageAtlases();
    CQvEventManager::Shutdown();
    delete CQvEObjectEditor::s_pCurrent;
    QvnAnim::RequestClearAll();
    QvnAnim::RunSequencers(1.0f / 60.0f);
}
