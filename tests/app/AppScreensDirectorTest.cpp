// The sporting director's two screens played through the program's window as
// the README's run command starts it: a game of the sample world saved in the
// run's user folder is loaded from a scripted button of the title. The player
// search shows the finished search's results and the card of the one pointed
// at; a result dragged into the tracking table is tracked and dragged out of
// every table is not; both tables sort by each of their column headers, up
// and down, with the arrow on the clicked one and the first cells read by OCR;
// the search is cancelled through its dialog and a new
// one started from a criterion chosen in its dropdown. The offers screen
// lists the club's entries; a finished analysis is cancelled without asking,
// a row's history opens, and the big offer button takes the manager to the
// team map.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"
#include "app/TableSort.h"

#include <filesystem>
#include <fstream>

#include "../game/SeasonWorld.h"
#include "club/offers/QvnOferta.h"
#include "club/staff/QvnDirectorDeportivo.h"

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The title's button loads the saved game and opens the player search.
const char* const kDirectorScripts = R"(
local title = UI.Screen("Scr_PantallaInicio")
function title:OnScreenEnter()
    local button = UIElement.New(Vector2.New(760, 480), 400, 120)
    button.name = "test_busqueda"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function()
        if qvn.LoadPartida("slot1") then
            qvn.GoToScreen("Scr_BusquedaJugadores")
        end
    end
    qvn.GetScreen("Scr_PantallaInicio"):AddElement(button)
end
)";

size_t CountShownRows(const SScreenReport& report, const std::string& prefix)
{
    size_t n = 0;
    for (const SReportedElement& e : report.elements)
        n += e.name.rfind(prefix, 0) == 0 && e.name.size() > prefix.size() &&
             std::isdigit(static_cast<unsigned char>(e.name[prefix.size()]));
    return n;
}

// The sample world's new game with Ana Gil at club 1001: a director of quality 0.5 whose first search has
// finished with four footballers of other clubs, and three entries of the club (a finished analysis, an offer
// the selling club is studying, an analysis under way); saved as "slot1" in the user folder of the home given.
bool SaveDirectorGame(const std::filesystem::path& home)
{
    ScopedEnv homeEnv("HOME", home.c_str());
    CSeasonWorld world;
    if (!world.NewGame(7))
        return false;
    CQvnUser* user = world.Main().m_vecUsers.front();
    auto* director = dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(user->GetEmpleado(E_DIRECTOR_DEPORTIVO));
    if (!director)
        return false;
    director->Datos().calidad = 0.5f;
    CQvnBusquedaJugadores& search = director->m_aBusquedas[0];
    search.m_iEdadMin = 20;
    search.m_iEdadMax = 22;
    search.m_iEstado = CQvnBusquedaJugadores::E_TERMINADA;
    search.m_uTotal = 12;
    std::vector<CQvnJugador*> others;
    for (const auto& [id, j] : world.Main().m_mapJugadores)
        if (j->m_iEquipo != CSeasonWorld::kClub && j->m_iEquipo != 0 && j->m_iFicha > 0 && others.size() < 7)
            others.push_back(j);
    if (others.size() < 7)
        return false;
    for (uint32_t i = 0; i < 4; ++i)
        search.m_arrEncontrados.Append(others[i]);
    const std::pair<int32_t, bool> entries[] = {
        {CQvnOferta::STATE_ANA_MAS_INFO, true},
        {CQvnOferta::STATE_EVAL_EQUIPO, false},
        {CQvnOferta::STATE_ANA_CONVERSANDO, true},
    };
    for (uint32_t i = 0; i < 3; ++i)
    {
        auto* o = new CQvnOferta;
        o->m_uEquipo = static_cast<uint32_t>(CSeasonWorld::kClub);
        o->m_bAnalisis = entries[i].second;
        o->m_iWeeks = 2;
        others[4 + i]->AddOferta(o, false);
        o->m_iState = entries[i].first;
    }
    const bool saved = world.Main().SavePartida("slot1", "Director");
    world.Main().RemoveAllUsers();
    return saved;
}

// The screen is current, settled and takes input (its entrance over).
bool Ready(CScreenDriver& driver, const std::string& name, std::chrono::seconds limit)
{
    if (!driver.WaitForScreen(name, limit))
        return false;
    return !driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked;
}

} // namespace

TEST(AppScreensDirectorTest, ThePlayerSearchAndTheOffersPlayFromTheirScreens)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    // The target's window: the tables' small type is read by OCR.
    CPrivateDisplay display(1280, 720);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display);
    ASSERT_TRUE(driver.Prepare(1280, 720));
    const std::filesystem::path home = driver.Folder() / "home";
    std::filesystem::create_directories(home / "Documents");
    ScopedEnv docs("XDG_DOCUMENTS_DIR", (home / "Documents").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (home / ".config").c_str());
    ASSERT_TRUE(SaveDirectorGame(home));
    std::ofstream(driver.Folder() / "scripts" / "TestDirectorButtons.lua") << kDirectorScripts;
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    ASSERT_TRUE(Ready(driver, "Scr_PantallaInicio", 180s)) << "the first screen did not show";
    ASSERT_TRUE(driver.WaitForElement("test_busqueda", 30s).has_value());
    ASSERT_TRUE(driver.Click("test_busqueda"));

    // The search: its four results, three usable tabs of five, the card hidden until a row is pointed at.
    ASSERT_TRUE(Ready(driver, "Scr_BusquedaJugadores", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_busqueda_3", 30s).has_value()) << "the results' rows";
    SScreenReport r = driver.Report();
    EXPECT_EQ(CountShownRows(r, "fila_busqueda_"), 4u);
    EXPECT_EQ(CountShownRows(r, "fila_tracking_"), 0u);
    for (int i = 0; i < 5; ++i)
    {
        const std::optional<SReportedElement> tab = r.Find("busqueda_tab_" + std::to_string(i));
        ASSERT_TRUE(tab.has_value()) << i;
        EXPECT_EQ(tab->enabled, i < 3) << i;
    }
    EXPECT_TRUE(r.Find("busqueda_info_jugadores").has_value()) << "a finished search's information";
    // The pointer off the tables: no card.
    driver.MoveTo(4, 4);
    r = driver.WaitFor([](const SScreenReport& s) { return !s.Find("procard_name"); }, 20s);
    EXPECT_FALSE(r.Find("procard_name").has_value());
    const std::optional<SReportedElement> row = r.Find("fila_busqueda_1");
    ASSERT_TRUE(row.has_value());
    driver.MoveTo(row->x + row->width * 3 / 4, row->CentreY());
    EXPECT_TRUE(driver.WaitForElement("procard_name", 20s).has_value()) << "the pointed footballer's card";
    const SShot results = driver.Shot();
    SaveShot(results, "app_screens_search.png");
    EXPECT_GT(results.lit, 0.05) << "the search's tables, panel and card";

    // A result dragged onto the tracking table is tracked; dragged out of every table, no longer.
    ASSERT_TRUE(driver.Drag("fila_busqueda_1", "tabla_tracking"));
    ASSERT_TRUE(driver.WaitForElement("fila_tracking_0", 20s).has_value()) << "the tracked row";
    EXPECT_EQ(CountShownRows(driver.Report(), "fila_tracking_"), 1u);
    EXPECT_EQ(CountShownRows(driver.Report(), "fila_busqueda_"), 4u) << "the result stays a result";
    ASSERT_TRUE(driver.Drag("fila_tracking_0", "busqueda_panel"));
    r = driver.WaitFor([](const SScreenReport& s) { return CountShownRows(s, "fila_tracking_") == 0; }, 20s);
    EXPECT_EQ(CountShownRows(r, "fila_tracking_"), 0u) << "dragged out of the tables";

    // Three results tracked, then each table sorted by each of its headers, both ways, the arrow on the header.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(driver.Drag("fila_busqueda_" + std::to_string(i), "tabla_tracking")) << i;
        r = driver.WaitFor([&](const SScreenReport& s) { return CountShownRows(s, "fila_tracking_") == i + 1u; }, 20s);
        ASSERT_EQ(CountShownRows(r, "fila_tracking_"), i + 1u) << "result " << i << " tracked";
    }
    const std::vector<SColumn> columns = {{"nombre", false},  {"demarcacion", false}, {"edad", true},
                                          {"equipo", false},  {"calidad", true},      {"ficha", true},
                                          {"rescision", true}};
    for (const STable& table : {STable{"Scr_BusquedaJugadores", "fila_busqueda_", columns, "tabla_busqueda"},
                                STable{"Scr_BusquedaJugadores", "fila_tracking_", columns, "tabla_tracking"}})
    {
        CTableSort sort(driver);
        EXPECT_TRUE(sort.SortsByEachHeader(table)) << sort.m_sFailure;
    }

    // Cancel asks first; OK empties the slot and the criteria open again, the button off until one is chosen.
    ASSERT_TRUE(driver.Click("busqueda_boton"));
    ASSERT_TRUE(driver.WaitForElement("busqueda_cancelar_ok", 20s).has_value()) << "the cancel dialog";
    ASSERT_TRUE(driver.Click("busqueda_cancelar_ok"));
    r = driver.WaitFor([](const SScreenReport& s) { return s.Find("busqueda_estado_linea").has_value(); }, 20s);
    ASSERT_TRUE(r.Find("busqueda_estado_linea").has_value()) << "the idle search's line" << [&] {
        std::string names;
        for (const SReportedElement& e : r.elements)
            names += e.name + " ";
        return names;
    }();
    r = driver.WaitFor([](const SScreenReport& s) { return !s.Find("busqueda_cancelar"); }, 20s);
    EXPECT_FALSE(r.Find("busqueda_cancelar").has_value()) << "the dialog closed";
    EXPECT_EQ(CountShownRows(r, "fila_busqueda_"), 0u);
    EXPECT_FALSE(r.Find("busqueda_info_jugadores").has_value());
    ASSERT_TRUE(r.Find("busqueda_boton").has_value());
    EXPECT_FALSE(r.Find("busqueda_boton")->enabled) << "no criterion chosen yet";
    // The age list unfolded and its third option clicked.
    const std::optional<SReportedElement> age = r.Find("busqueda_criterio_0");
    ASSERT_TRUE(age.has_value());
    ASSERT_TRUE(age->enabled);
    driver.ClickAt(age->CentreX(), age->CentreY());
    driver.Settle(20);
    const double scale = age->width / 300.0;
    driver.ClickAt(age->CentreX(), age->y + static_cast<int>((47.0 + 32.0 * 2) * scale));
    r = driver.WaitFor(
        [](const SScreenReport& s) { return s.Find("busqueda_boton") && s.Find("busqueda_boton")->enabled; }, 20s);
    ASSERT_TRUE(r.Find("busqueda_boton") && r.Find("busqueda_boton")->enabled) << "a criterion and his division";
    ASSERT_TRUE(driver.Click("busqueda_boton"));
    r = driver.WaitFor([](const SScreenReport& s) { return s.Find("busqueda_info_jugadores").has_value(); }, 20s);
    EXPECT_TRUE(r.Find("busqueda_info_jugadores").has_value()) << "the search under way";
    EXPECT_FALSE(r.Find("busqueda_criterio_0")->enabled) << "its criteria locked";

    // The offers: three entries and the free row; the finished analysis goes at a click.
    // The navigation bar's first swap button of the director's group.
    ASSERT_TRUE(driver.Click("NavSwap0"));
    ASSERT_TRUE(Ready(driver, "Scr_DireccionDeportiva", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_oferta_libre", 30s).has_value());
    r = driver.Report();
    EXPECT_EQ(CountShownRows(r, "fila_oferta_"), 3u);
    EXPECT_TRUE(r.Find("btn_big_oferta").has_value());
    EXPECT_TRUE(r.Find("btn_big_analisis").has_value()) << "two analyses of five";
    const SShot offers = driver.Shot();
    SaveShot(offers, "app_screens_director.png");
    EXPECT_GT(offers.lit, 0.05) << "the offer rows";
    ASSERT_TRUE(driver.Click("oferta_cancelar_0"));
    r = driver.WaitFor([](const SScreenReport& s) { return CountShownRows(s, "fila_oferta_") == 2; }, 20s);
    EXPECT_EQ(CountShownRows(r, "fila_oferta_"), 2u) << "removed without a dialog";
    // A row's history.
    ASSERT_TRUE(driver.Click("oferta_estado_0"));
    EXPECT_TRUE(driver.WaitForElement("eventos_oferta", 20s).has_value()) << "the events window";
    SaveShot(driver.Shot(), "app_screens_director_events.png");
    ASSERT_TRUE(driver.Click("box_close"));
    r = driver.WaitFor([](const SScreenReport& s) { return !s.Find("eventos_oferta"); }, 20s);
    EXPECT_FALSE(r.Find("eventos_oferta").has_value()) << "its close button closes the events window";
    // The big offer button: the team map.
    ASSERT_TRUE(driver.Click("btn_big_oferta")) << r.screen << [&] {
        std::string names;
        for (const SReportedElement& e : r.elements)
            names += e.name + " ";
        return names;
    }();
    EXPECT_TRUE(driver.WaitForScreen("Scr_MapaEquipos", 120s)) << driver.Report().screen;

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
