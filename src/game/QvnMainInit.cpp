// Start-up of the game: the Lua state, the interface's start-up, the screen
// registry, the global data, the competitions, the assistant, the calendar
// and an empty new game; and the visible area of the interface.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstring>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua.h"
#include "audio/QvESoundManager.h"
#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/QvEString.h"
#include "core/QvEventManager.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnAssistantPort.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnMatchView.h"
#include "game/QvnMusic.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIScreenArea.h"

namespace {
// The screen registry's names, in creation order.
const char* const kScreenNames[] = {"Scr_DiaPartido",
                                    "Scr_PantallaInicio",
                                    "Scr_NuevaPartida",
                                    "Scr_Pretemporada",
                                    "Scr_Alineacion",
                                    "Scr_Tacticas",
                                    "Scr_AlineacionPartido",
                                    "Scr_TacticasPartido",
                                    "Scr_VerRivalPartido",
                                    "Scr_AlineacionPrevio",
                                    "Scr_TacticasPrevio",
                                    "Scr_VerRivalPrevio",
                                    "Scr_TacticasAvanzadas",
                                    "Scr_MitadPartido",
                                    "Scr_FinalPartido",
                                    "Scr_PrevioPartido",
                                    "Scr_ComienzoLiga",
                                    "Scr_EquiposEnCompeticiones",
                                    "Scr_FinalCompeticion",
                                    "Scr_FinalTemporada",
                                    "Scr_Promocion",
                                    "Scr_SorteoCompeticiones",
                                    "Scr_Calendario",
                                    "Scr_Resultados",
                                    "Scr_Clasificacion",
                                    "Scr_Finanzas",
                                    "Scr_VerRival",
                                    "Scr_BusquedaJugadores",
                                    "Scr_MapaEquipos",
                                    "Scr_Tiradores",
                                    "Scr_Estadisticas",
                                    "Scr_Entrenamiento",
                                    "Scr_EntrenamientoColectivo",
                                    "Scr_CuidadoLesiones",
                                    "Scr_JuntaDirectiva",
                                    "Scr_Estadio",
                                    "Scr_Empleados",
                                    "Scr_HistorialManager",
                                    "Scr_GameOver",
                                    "Scr_Mercado",
                                    "Scr_DireccionDeportiva",
                                    "Scr_Plantilla",
                                    "Scr_Juveniles",
                                    "Scr_Goleadores",
                                    "Scr_ProgresoTemporadas",
                                    "Scr_Dorsales",
                                    "Scr_Opciones",
                                    "Scr_Editor",
                                    "Scr_Cortinilla",
                                    "Scr_Credits",
                                    "Scr_Penaltis",
                                    "Scr_OfertasManager",
                                    "Scr_ResumenJornada",
                                    "Scr_Perfiles",
                                    "Scr_Test",
                                    "Scr_VisorEscudos",
                                    "Scr_LoadPartida",
                                    "Scr_SavePartida"};

uint32_t TickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

const char* const* QvnScreenNames(uint32_t& count)
{
    count = static_cast<uint32_t>(sizeof(kScreenNames) / sizeof(kScreenNames[0]));
    return kScreenNames;
}

namespace {
// The toolkit lays its elements out and maps them to the window on the same rectangle.
void ApplyToInterface(const SQvEUIScreenArea& a) { SetLayoutRect(a.fLeft, a.fTop, a.fRight, a.fBottom); }
} // namespace

void UpdateScreenArea()
{
    SQvEUIScreenArea& a = g_tQvEUIScreenArea;
    a.fRefWidth = 1920.0f;
    a.fRefHeight = 1080.0f;
    a.bSet = true;
    if (QvnGameOptions().bDisableTitleArea)
    {
        a.fLeft = 0.0f;
        a.fTop = 0.0f;
        a.fRight = 1920.0f;
        a.fBottom = 1080.0f;
        a.fInvWidth = 1.0f / 1920.0f;
        a.fInvHeight = 1.0f / 1080.0f;
        ApplyToInterface(a);
        return;
    }
    uint32_t width = 0, height = 0;
    QvnFrontEnd().GetWindowSize(width, height);
    // A window not yet sized shows the whole frame.
    const float w = width ? static_cast<float>(width) : 1920.0f;
    const float h = height ? static_cast<float>(height) : 1080.0f;
    const float x = w * 1080.0f / h;
    const float b = x < 1600.0f ? 1600.0f : (x > 1920.0f ? 1920.0f : x);
    const float d = h * b / w;
    const float f = d > 1200.0f ? 1200.0f : d;
    const float left = (1920.0f - b) / 2.0f;
    const float top = (1080.0f - f) / 2.0f;
    a.fLeft = left;
    a.fTop = top;
    a.fRight = 1920.0f - left;
    a.fBottom = 1080.0f - top;
    a.fInvWidth = 1.0f / (a.fRight - a.fLeft);
    a.fInvHeight = 1.0f / (a.fBottom - a.fTop);
    a.fOffsetX = -left;
    a.fOffsetY = -top;
    ApplyToInterface(a);
}

void QVN_LoadUISounds(const CQvEString& folder)
{
    CQvEProfileScope scope("QVN_LoadUISounds");
    TQvEDArray<CQvEString> files;
    if (CQvEFileManager::PushDirectory(folder.c_str()))
        CQvEFileManager::GetFilesFromWildcards(files, "*.ogg", QVFILE_LIST_FILES);
    CQvEFileManager::PopDirectory();
    for (const CQvEString& file : files)
    {
        // The sound's name is the file's without folder and extension.
        const char* start = file.c_str();
        for (const char* p = start; *p; ++p)
            if (*p == '\\' || *p == '/')
                start = p + 1;
        CQvEString name(start);
        if (const char* dot = std::strrchr(name.c_str(), '.'))
            name = CQvEString(name, 0, static_cast<uint32_t>(dot - name.c_str()));
        const CQvEString path = CQvEString::FromFormat("%s\\%s", folder.c_str(), start);
        if (g_pSoundManager)
            g_pSoundManager->AddSound(CQvEString::FromFormat("UI.%s", name.c_str()).c_str(), path.c_str());
    }
}

void CQvnMain::Initialize()
{
    CQvEProfileScope scope("QVN_Initialize");
    IQvnFrontEnd& fe = QvnFrontEnd();
    fe.SetMaxFrameRate(std::max(QvnGameOptions().iFrameRateLimit, 10));
    UpdateScreenArea();
    const bool fixed = QvnGameOptions().bFixedSeed;
    g_RandomState = fixed ? QvnGameOptions().uSeed : TickCount();

    if (!g_pLuaVM)
    {
        g_pLuaVM = new CQvnLua;
        g_pLuaVM->Init("scripts");
    }
    CLuaVM::RegisterExposedFunctions();
    LuaRunString(CQvEString::FromFormat("math.randomseed(%d)",
                                        static_cast<int32_t>(fixed ? QvnGameOptions().uSeed : TickCount()))
                     .c_str());

    QvnLoadMusic();
    PlayMusic(2, 4.0f, 0, true);
    QVN_LoadUISounds("sfx\\UI");
    std::setlocale(LC_CTYPE, "Spanish");
    // Atlases, widget looks, loading root and cross-fade icon, statistics
    // and the interface's quality switches.
    fe.StartUp();
    m_bSwitching = false;

    {
        CQvEProfileScope screens("ScreenMap Init");
        uint32_t count = 0;
        const char* const* names = QvnScreenNames(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            IQvnScreen* screen = fe.CreateScreen(names[i]);
            if (screen)
                screen->m_sScreenName = names[i];
            m_mapScreens[names[i]] = screen;
        }
    }
    m_bPartidoSuspendido = false;
    GoToScreen("Scr_PantallaInicio");

    LoadGlobalVars();
    if (g_pLuaVM)
        g_pLuaVM->LoadScripts("", false);
    EvalLuaExpression("_CONSOLE_CHECK_ = 0");
    m_tCompeticiones.CreateCompeticiones();
    QvnAssistantPort().Init();
    m_tCalendario.CreateCalendario(m_iTemporadaInicial);
    QvnReservePoolJugadores(0x3000);
    NuevaPartida();
    QvnMatchView().LoadPlayerPositioning();
    // The scene's one image-based anti-aliasing pass, with its creation hook.
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
        scene->EnsureObjectOfType("IMAGE_BASED_ANTIALIASING", true);
    QvnMatchView().CreateCommentary();

    if (auto* event = CQvEventManager::GetEvent<CQvProperties>("OnPairingSolved"))
        event->Subscribe(this, &CQvnMain::OnPairingSolved);
}
