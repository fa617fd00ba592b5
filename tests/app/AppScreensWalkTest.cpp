// Every screen as a player finds it, through the program's window: the program
// started as the README's run command starts it, a new game from the title,
// then from the match-day hub each button of its four menus, the buttons the
// screens give to the pages they open (advanced tactics, shirt numbers, the
// season's progress, the top scorers, the shields), the team editor, the day
// loop up to the match-day summary, and back at the title the profiles, the
// options, the credits and the saved games. Each screen is checked by its name
// and by an element it must show (the screen report), and its title read
// from the window's picture by OCR; the history names the manager's club and
// the season now. On the squad and the market every header's
// click sorts the rows and puts the arrow on that header, its second click
// turns the order round, and the first rows' cells are read by OCR as the
// program says it shows them.
#include <gtest/gtest.h>

#include "app/ScreenText.h"
#include "app/SeasonPlay.h"
#include "app/TableSort.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

const char* Program()
{
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    return program && *program ? program : nullptr;
}

// An element whose name starts with the prefix, if one shows.
std::optional<SReportedElement> Starting(const SScreenReport& r, const std::string& prefix)
{
    for (const SReportedElement& e : r.elements)
        if (e.name.rfind(prefix, 0) == 0)
            return e;
    return std::nullopt;
}

// The season a new game starts in, as the sample world's global data gives it; 0 when it does not.
int StartingSeason()
{
    const std::string global = ReadAll(QV_SOURCE_DIR + "/game/data/global.xml");
    const std::string tag = "<temporada_inicial><year>";
    const size_t at = global.find(tag);
    return at == std::string::npos ? 0 : std::atoi(global.c_str() + at + tag.size());
}

const STable kSortedTables[] = {
    {"Scr_Plantilla",
     "plantilla_jugador_",
     {{"nombre", false},
      {"demarcacion", false},
      {"pais", false},
      {"edad", true},
      {"calidad", true},
      {"ficha", true},
      {"ofertas", true},
      {"estado", false}}},
    {"Scr_Mercado",
     "fila_mercado_",
     {{"nombre", false},
      {"demarcacion", false},
      {"edad", true},
      {"equipo", false},
      {"calidad", true},
      {"ficha", true},
      {"rescision", true},
      {"ofertas", true},
      {"semanas", true}}},
};

class CWalk
{
public:
    explicit CWalk(CSeasonGame& game) : m_rGame(game), m_rDriver(game.m_tDriver) {}

    // The screen settled and showing an element of that prefix; false with the reason in `m_sFailure`.
    bool Shows(const std::string& screen, const std::string& prefix)
    {
        if (!m_rGame.At(screen, 90s))
            return Fail("not on " + screen + " but on " + m_rDriver.Report().screen);
        const SScreenReport r =
            m_rDriver.WaitFor([&](const SScreenReport& now) { return Starting(now, prefix).has_value(); }, 30s);
        if (!Starting(r, prefix))
            return Fail(screen + " shows no " + prefix + ":" + Shown(r));
        return true;
    }
    // The screen's back: the navigation bar's button, or Escape where the screen has none.
    bool Back(const std::string& to)
    {
        for (int i = 0; i < 3 && !m_rDriver.Report().Settled(to); ++i)
        {
            m_rGame.Unlocked();
            // A continue screen opened from another has a back button of its own.
            if (!m_rDriver.Click("NavBack") && !m_rDriver.Click("progreso_volver"))
                m_rDriver.Key(XK_Escape);
            m_rDriver.WaitFor([&](const SScreenReport& r) { return r.Settled(to); }, 20s);
        }
        return m_rGame.At(to, 30s) || Fail("no way back to " + to + " from " + m_rDriver.Report().screen);
    }
    // A button of the current screen that opens the target, which shows an element of that prefix, then back.
    bool Opens(const std::string& from, const std::string& button, const std::string& target, const std::string& prefix)
    {
        if (!m_rGame.Press(button))
            return Fail(from + " has no " + button);
        return Shows(target, prefix) && Back(from);
    }
    // The last failure, for the check that met it.
    bool Fail(const std::string& why)
    {
        m_sFailure = why;
        return false;
    }

    // The screen's element (its title) read by OCR as the program says it shows it.
    bool ReadsTitle(const std::string& screen, const std::string& element)
    {
        const std::optional<SReportedElement> title = m_rDriver.Report().Find(element);
        if (!title || title->caption.empty())
            return Fail(screen + " shows no words in " + element);
        CTableSort(m_rDriver).PointerAway();
        // The title's box reaches over the two clubs' rings on either side; only the room between them is read.
        SBox box = BoxOf(*title);
        if (element == "titulo_pantalla")
        {
            const int inset = box.width * 20 / 280;
            box.x += inset;
            box.width -= 2 * inset;
        }
        std::string read;
        const SShot shot = m_rDriver.Shot();
        if (!ShowsText(shot, box, title->caption, 1, &read))
        {
            SaveShot(shot, ("walk_" + screen + ".png").c_str());
            return Fail(screen + "'s title '" + title->caption + "' read as '" + read + "' at " +
                        std::to_string(title->x) + "," + std::to_string(title->y) + " " + std::to_string(title->width) +
                        "x" + std::to_string(title->height));
        }
        return true;
    }

    // The history's current row: the manager's club and the season now, in words and as the window shows them.
    bool ShowsCareer(const std::string& club, int season)
    {
        if (club.empty() || season <= 0)
            return Fail("no club or season to look for: '" + club + "' " + std::to_string(season));
        const SScreenReport r = m_rDriver.Report();
        const std::optional<SReportedElement> shown = r.Find("historial_club"), when = r.Find("historial_temporada");
        const std::string wanted = "Temporada " + std::to_string(season) + "/" + std::to_string(season + 1);
        if (!shown || shown->caption != club)
            return Fail("the history names '" + (shown ? shown->caption : std::string()) + "', not the manager's " +
                        club);
        if (!when || when->caption != wanted)
            return Fail("the history's season is '" + (when ? when->caption : std::string()) + "', not " + wanted);
        return ReadsTitle("Scr_HistorialManager", "historial_temporada");
    }

    std::string m_sFailure;

private:
    CSeasonGame& m_rGame;
    CScreenDriver& m_rDriver;
};

// The menus' switch buttons in their order, each with an element its screen must show (the screen's own
// element where its content has no name).
struct SHubScreen
{
    const char* screen;
    const char* shows;
    // The element whose words are read by OCR: the title over the page where the screen has one.
    const char* reads = "titulo_pantalla";
};
const SHubScreen kHubScreens[] = {
    {"Scr_Alineacion", "lineup_proportions"},
    {"Scr_Tacticas", "tactics_back_frame"},
    {"Scr_VerRival", "rival_pitch"},
    {"Scr_Entrenamiento", "entrenamiento_titulares"},
    {"Scr_EntrenamientoColectivo", "colectivo_titulo"},
    {"Scr_CuidadoLesiones", "lesionados_tabla"},
    {"Scr_Tiradores", "Scr_Tiradores"},
    {"Scr_Plantilla", "plantilla_jugador_"},
    {"Scr_Juveniles", "plantilla_titulo"},
    {"Scr_BusquedaJugadores", "tabla_busqueda"},
    {"Scr_Mercado", "tabla_mercado"},
    {"Scr_DireccionDeportiva", "Scr_DireccionDeportiva"},
    {"Scr_Estadisticas", "stats_main_filter"},
    {"Scr_Clasificacion", "fila_clasificacion_"},
    {"Scr_Calendario", "calendario_"},
    {"Scr_Resultados", "Scr_Resultados"},
    {"Scr_Empleados", "empleados_rol_"},
    {"Scr_JuntaDirectiva", "junta_"},
    {"Scr_Finanzas", "finanzas_resumen"},
    {"Scr_Estadio", "Scr_Estadio"},
    {"Scr_HistorialManager", "historial_club", "historial_club"},
};

// The pages a screen's own button opens.
struct SOpener
{
    const char* from;
    const char* button;
    const char* target;
    const char* shows;
};
const SOpener kOpeners[] = {
    {"Scr_Tacticas", "abrir_tacticas_avanzadas", "Scr_TacticasAvanzadas", "titular_1"},
    {"Scr_Plantilla", "abrir_dorsales", "Scr_Dorsales", "dorsal_1"},
    {"Scr_Estadisticas", "abrir_progreso", "Scr_ProgresoTemporadas", "temporada_1"},
    {"Scr_Clasificacion", "abrir_goleadores", "Scr_Goleadores", "goleador_"},
};

} // namespace

TEST(AppScreensWalkTest, EveryScreenOpensFromItsPlaceAndTheSquadSortsByItsHeaders)
{
    CSeasonGame game(Program());
    if (!game.Ready())
        GTEST_SKIP() << "no Xvfb on this machine";
    const std::string started = game.NewGame();
    ASSERT_EQ(started, "") << Shown(game.m_tDriver.Report());
    CScreenDriver& driver = game.m_tDriver;
    CWalk walk(game);

    for (size_t i = 0; i < std::size(kHubScreens); ++i)
    {
        const SHubScreen& hub = kHubScreens[i];
        // A click on a menu still sliding in can take the button beside it: back to the hub, and again.
        bool reached = game.GoTo(i, hub.screen);
        if (!reached && game.BackToTheHub())
            reached = game.GoTo(i, hub.screen);
        ASSERT_TRUE(reached) << hub.screen << " from the hub's button " << i << ", on " << driver.Report().screen;
        EXPECT_TRUE(walk.Shows(hub.screen, hub.shows)) << walk.m_sFailure;
        EXPECT_TRUE(walk.ReadsTitle(hub.screen, hub.reads)) << walk.m_sFailure;
        if (std::string(hub.screen) == "Scr_HistorialManager")
        {
            EXPECT_TRUE(walk.ShowsCareer(game.m_sClub, StartingSeason())) << walk.m_sFailure;
        }
        for (const STable& table : kSortedTables)
            if (std::string(table.screen) == hub.screen)
            {
                CTableSort sort(driver);
                EXPECT_TRUE(sort.SortsByEachHeader(table)) << sort.m_sFailure;
            }
        for (const SOpener& opener : kOpeners)
        {
            if (std::string(opener.from) == hub.screen)
            {
                EXPECT_TRUE(walk.Opens(opener.from, opener.button, opener.target, opener.shows)) << walk.m_sFailure;
            }
        }
        ASSERT_TRUE(game.BackToTheHub()) << "from " << hub.screen << ", on " << driver.Report().screen;
    }

    // The team editor from the hub, the shields from the editor.
    // Back from a screen, as a player comes to it (the button once sat below the screen's edge then).
    ASSERT_TRUE(game.At("Scr_DiaPartido"));
    ASSERT_TRUE(game.Press("btn_editor"));
    EXPECT_TRUE(walk.Shows("Scr_Editor", "countryFilter")) << walk.m_sFailure;
    EXPECT_TRUE(walk.Opens("Scr_Editor", "abrir_visor_escudos", "Scr_VisorEscudos", "visor_escudo_1"))
        << walk.m_sFailure;
    ASSERT_TRUE(walk.Back("Scr_DiaPartido")) << walk.m_sFailure;

    // The day loop up to a league round's summary: its results and the table after it.
    bool summary = false;
    const auto until = std::chrono::steady_clock::now() + 15min;
    while (!summary && std::chrono::steady_clock::now() < until && driver.Ended() < 0)
    {
        const SScreenReport r = driver.WaitFor(
            [](const SScreenReport& now) { return now.valid && !now.locked && now.pending == "-" && !now.switching; },
            120s);
        if (r.screen == "Scr_ResumenJornada")
        {
            summary = true;
            EXPECT_TRUE(walk.Shows("Scr_ResumenJornada", "resumen_resultado_1")) << walk.m_sFailure;
            EXPECT_TRUE(walk.Shows("Scr_ResumenJornada", "resumen_fila_1")) << walk.m_sFailure;
            break;
        }
        if (game.MendNotice(r))
            continue;
        if (r.Find("dialog_ok"))
            driver.Click("dialog_ok");
        else if (r.Find("sip_ok"))
            driver.Click("sip_ok");
        else if (r.screen == "Scr_DiaPartido")
            driver.Click("btn_jugar");
        else if (r.screen == "Scr_PrevioPartido" && r.Find("btn_resultado_fin"))
            driver.Click("btn_resultado_fin");
        else if (r.Find("NavContinue") && r.Find("NavContinue")->enabled)
            driver.Click("NavContinue");
        else
            driver.Key(XK_space);
        driver.Settle(6);
    }
    EXPECT_TRUE(summary) << "no match-day summary, on " << driver.Report().screen;
    ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 600s)) << driver.Report().screen;

    // Back at the title: the profiles (the one this game made among them), the options, the credits, the games.
    // On a loaded machine one click in some thousands was seen to bring no dialog: the button is pressed again
    // once, as a user would, before the walk gives up.
    bool asked = false;
    for (int attempt = 0; attempt < 2 && !asked; ++attempt)
        asked = game.At("Scr_DiaPartido") && game.Press("btn_salir") && game.Press("dialog_ok", 0, 30s);
    ASSERT_TRUE(asked) << driver.Report().screen;
    ASSERT_TRUE(game.At("Scr_PantallaInicio", 120s)) << driver.Report().screen;
    const SOpener title[] = {
        {"Scr_PantallaInicio", "btn_perfiles", "Scr_Perfiles", "perfil_1"},
        {"Scr_PantallaInicio", "btn_opciones", "Scr_Opciones", "Scr_Opciones"},
        {"Scr_PantallaInicio", "btn_creditos", "Scr_Credits", "Scr_Credits"},
        {"Scr_PantallaInicio", "btn_cargar", "Scr_LoadPartida", "Scr_LoadPartida"},
    };
    for (const SOpener& opener : title)
        EXPECT_TRUE(walk.Opens(opener.from, opener.button, opener.target, opener.shows)) << walk.m_sFailure;
    EXPECT_EQ(driver.Close(120s), 0);
}
