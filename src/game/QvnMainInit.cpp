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
#include "core/QvnScreenName.h"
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
const char* const kScreenNames[] = {QvnScreenName::kDiaPartido,
                                    QvnScreenName::kPantallaInicio,
                                    QvnScreenName::kNuevaPartida,
                                    QvnScreenName::kPretemporada,
                                    QvnScreenName::kAlineacion,
                                    QvnScreenName::kTacticas,
                                    QvnScreenName::kAlineacionPartido,
                                    QvnScreenName::kTacticasPartido,
                                    QvnScreenName::kVerRivalPartido,
                                    QvnScreenName::kAlineacionPrevio,
                                    QvnScreenName::kTacticasPrevio,
                                    QvnScreenName::kVerRivalPrevio,
                                    QvnScreenName::kTacticasAvanzadas,
                                    QvnScreenName::kMitadPartido,
                                    QvnScreenName::kFinalPartido,
                                    QvnScreenName::kPrevioPartido,
                                    QvnScreenName::kComienzoLiga,
                                    QvnScreenName::kEquiposEnCompeticiones,
                                    QvnScreenName::kFinalCompeticion,
                                    QvnScreenName::kFinalTemporada,
                                    QvnScreenName::kPromocion,
                                    QvnScreenName::kSorteoCompeticiones,
                                    QvnScreenName::kCalendario,
                                    QvnScreenName::kResultados,
                                    QvnScreenName::kClasificacion,
                                    QvnScreenName::kFinanzas,
                                    QvnScreenName::kVerRival,
                                    QvnScreenName::kBusquedaJugadores,
                                    QvnScreenName::kMapaEquipos,
                                    QvnScreenName::kTiradores,
                                    QvnScreenName::kEstadisticas,
                                    QvnScreenName::kEntrenamiento,
                                    QvnScreenName::kEntrenamientoColectivo,
                                    QvnScreenName::kCuidadoLesiones,
                                    QvnScreenName::kJuntaDirectiva,
                                    QvnScreenName::kEstadio,
                                    QvnScreenName::kEmpleados,
                                    QvnScreenName::kHistorialManager,
                                    QvnScreenName::kGameOver,
                                    QvnScreenName::kMercado,
                                    QvnScreenName::kDireccionDeportiva,
                                    QvnScreenName::kPlantilla,
                                    QvnScreenName::kJuveniles,
                                    QvnScreenName::kGoleadores,
                                    QvnScreenName::kProgresoTemporadas,
                                    QvnScreenName::kDorsales,
                                    QvnScreenName::kOpciones,
                                    QvnScreenName::kEditor,
                                    QvnScreenName::kCortinilla,
                                    QvnScreenName::kCredits,
                                    QvnScreenName::kPenaltis,
                                    QvnScreenName::kOfertasManager,
                                    QvnScreenName::kResumenJornada,
                                    QvnScreenName::kPerfiles,
                                    QvnScreenName::kTest,
                                    QvnScreenName::kVisorEscudos,
                                    QvnScreenName::kLoadPartida,
                                    QvnScreenName::kSavePartida};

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
    GoToScreen(QvnScreenName::kPantallaInicio);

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
