// The transfer market and the preseason played through the program's window
// as the README's run command starts it: a game of the sample world saved in
// the run's user folder is loaded from a scripted button of the title, which
// opens the screen. The market shows its listed footballers and the card of
// the one pointed at; a row clicked opens the footballer's player window,
// from which an offer is written and sent; the loan list stands behind the
// filter. The preseason shows its five friendlies over the team map, opens
// the map's club browser for a slot, takes the club clicked there, and its
// continue goes on through the day loop to the first friendly's match day.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "../game/SeasonWorld.h"

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The title's button loads the saved game and opens the screen named in place of SCREEN.
const char* const kScripts = R"(
local title = UI.Screen("Scr_PantallaInicio")
function title:OnScreenEnter()
    local button = UIElement.New(Vector2.New(760, 480), 400, 120)
    button.name = "test_cargar"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function()
        if qvn.LoadPartida("slot1") then
            qvn.GoToScreen("SCREEN")
        end
    end
    qvn.GetScreen("Scr_PantallaInicio"):AddElement(button)
end
)";

// The shown elements whose names begin with the prefix.
size_t CountShown(const SScreenReport& report, const std::string& prefix)
{
    size_t n = 0;
    for (const SReportedElement& e : report.elements)
        n += e.name.rfind(prefix, 0) == 0;
    return n;
}

// The sample world's new game with Ana Gil at club 1001, three footballers of other clubs on the transfer
// list and two on the loan list, saved as "slot1" in the user folder of the home given.
bool SaveGame(const std::filesystem::path& home)
{
    ScopedEnv homeEnv("HOME", home.c_str());
    CSeasonWorld world;
    if (!world.NewGame(7))
        return false;
    std::vector<CQvnJugador*> others;
    for (const auto& [id, j] : world.Main().m_mapJugadores)
    {
        j->m_bTransferible = false;
        j->m_bCedible = false;
        if (j->m_iFicha != 0 && j->m_iRescision > 0 && j->m_iEquipo != CSeasonWorld::kClub && j->m_iEquipo != 0 &&
            j->m_iCedente == 0 && !j->m_bExtracomunitario)
            others.push_back(j);
    }
    // The cheapest clauses: the offer his director suggests stays within the club's cash.
    std::sort(others.begin(), others.end(), [](const CQvnJugador* a, const CQvnJugador* b) {
        return a->m_iRescision != b->m_iRescision ? a->m_iRescision < b->m_iRescision : a->m_uId < b->m_uId;
    });
    if (others.size() < 5)
        return false;
    for (size_t i = 0; i < 5; ++i)
    {
        if (i < 3)
            others[i]->m_bTransferible = true;
        else
            others[i]->m_bCedible = true;
    }
    const bool saved = world.Main().SavePartida("slot1", "Mercado");
    world.Main().RemoveAllUsers();
    return saved;
}

// One run of the program over the saved game, on its private display; the run's documents folder holds the
// program's files and the saved game.
class AppScreensMarketTest : public ::testing::Test
{
protected:
    // Starts the program and opens the screen from the title's button; false (with a failure) when that
    // failed, a skip when this machine has no X server for it.
    void Open(const char* screen)
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "no Xvfb on this machine";
        m_display.emplace(960, 540);
        if (!m_display->Ready())
            GTEST_SKIP() << "Xvfb did not start";
        m_driver.emplace(*m_display);
        ASSERT_TRUE(m_driver->Prepare(960, 540));
        const std::filesystem::path home = m_driver->Folder() / "home";
        std::filesystem::create_directories(home / "Documents");
        m_docs.emplace("XDG_DOCUMENTS_DIR", (home / "Documents").c_str());
        m_config.emplace("XDG_CONFIG_HOME", (home / ".config").c_str());
        ASSERT_TRUE(SaveGame(home));
        std::string scripts = kScripts;
        scripts.replace(scripts.find("SCREEN"), 6, screen);
        std::ofstream(m_driver->Folder() / "scripts" / "TestMarketButtons.lua") << scripts;
        ASSERT_TRUE(m_driver->Start()) << "the window did not open";
        ASSERT_TRUE(m_driver->WaitForScreen("Scr_PantallaInicio", 180s)) << "the first screen did not show";
        ASSERT_TRUE(m_driver->WaitForElement("test_cargar", 30s).has_value());
        ASSERT_TRUE(m_driver->Click("test_cargar"));
        ASSERT_TRUE(m_driver->WaitForScreen(screen, 120s)) << m_driver->Report().screen;
        m_bOpen = true;
    }
    // Closes the window; the run ended cleanly, without a crash or a script's error.
    void CloseCleanly()
    {
        EXPECT_EQ(m_driver->Close(60s), 0);
        const std::string trace = m_driver->Trace();
        for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR"})
            EXPECT_EQ(trace.find(error), std::string::npos) << error;
        m_sTrace = trace;
    }

    std::optional<CPrivateDisplay> m_display;
    std::optional<CScreenDriver> m_driver;
    std::optional<ScopedEnv> m_docs, m_config;
    bool m_bOpen = false;
    std::string m_sTrace;
};

class AppScreensMarketPreseasonTest : public AppScreensMarketTest
{
};

} // namespace

TEST_F(AppScreensMarketTest, AListedFootballerIsOfferedForFromHisRow)
{
    Open("Scr_Mercado");
    if (!m_bOpen)
        return;
    CScreenDriver& driver = *m_driver;
    // The market: the three listed footballers, the filter, the card hidden until a row is pointed at.
    ASSERT_TRUE(driver.WaitForElement("fila_mercado_2", 30s).has_value()) << "the market's rows";
    EXPECT_EQ(CountShown(driver.Report(), "fila_mercado_"), 3u);
    EXPECT_FALSE(driver.Report().Find("procard_name").has_value());
    const std::optional<SReportedElement> row = driver.WaitForElement("fila_mercado_1", 5s);
    ASSERT_TRUE(row.has_value());
    driver.MoveTo(row->CentreX(), row->CentreY());
    EXPECT_TRUE(driver.WaitForElement("procard_name", 20s).has_value()) << "the pointed footballer's card";
    const SShot market = driver.Shot();
    SaveShot(market, "app_screens_market.png");
    EXPECT_GT(market.lit, 0.05) << "the market's table and card";
    // A row clicked: the footballer's player window; no offers for him yet.
    ASSERT_TRUE(driver.Click("fila_mercado_0"));
    ASSERT_TRUE(WaitSteady(driver, "player_window", 20s).has_value()) << "the player window";
    const std::optional<SReportedElement> offers = driver.Report().Find("ver_ofertas_btn");
    ASSERT_TRUE(offers.has_value());
    EXPECT_FALSE(offers->enabled);
    // His offer window: the offer his director suggests, sent as it stands.
    ASSERT_TRUE(driver.Click("hacer_oferta"));
    const std::optional<SReportedElement> send = WaitSteady(driver, "oferta_enviar", 20s);
    ASSERT_TRUE(send.has_value()) << "the offer window";
    EXPECT_TRUE(send->enabled);
    const SShot offerShot = driver.Shot();
    SaveShot(offerShot, "app_screens_market_offer.png");
    ASSERT_TRUE(driver.Click("oferta_enviar"));
    // The window goes, the director confirms, and the card counts the offer on its offers button.
    const SScreenReport sent = driver.WaitFor(
        [](const SScreenReport& r) {
            const std::optional<SReportedElement> b = r.Find("ver_ofertas_btn");
            return !r.Find("oferta_win") && b && b->enabled;
        },
        20s);
    EXPECT_FALSE(sent.Find("oferta_win").has_value()) << "the offer window closes once sent";
    ASSERT_TRUE(sent.Find("ver_ofertas_btn").has_value());
    EXPECT_TRUE(sent.Find("ver_ofertas_btn")->enabled) << "the offer counted on the card";
    const SShot card = driver.Shot();
    SaveShot(card, "app_screens_market_player.png");
    // The director's word goes with its button, the card with its close button.
    ASSERT_TRUE(WaitSteady(driver, "sip_ok", 10s).has_value()) << "the director's confirmation";
    ASSERT_TRUE(driver.Click("sip_ok"));
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("sip_ok"); }, 10s).Find("sip_ok"));
    ASSERT_TRUE(WaitSteady(driver, "box_close", 10s).has_value());
    ASSERT_TRUE(driver.Click("box_close"));
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("player_window"); }, 20s)
                     .Find("player_window")
                     .has_value())
        << "the card closes";

    // The loan list behind the filter.
    ASSERT_TRUE(driver.Click("filtro_cedible"));
    const SScreenReport loans =
        driver.WaitFor([](const SScreenReport& r) { return CountShown(r, "fila_mercado_") == 2; }, 20s);
    EXPECT_EQ(CountShown(loans, "fila_mercado_"), 2u);

    CloseCleanly();
}

TEST_F(AppScreensMarketPreseasonTest, TheFriendliesArePlannedOverTheMapAndPlayed)
{
    Open("Scr_Pretemporada");
    if (!m_bOpen)
        return;
    CScreenDriver& driver = *m_driver;
    // The preseason: five friendlies over the map's picture; the map's browser opens for the first slot.
    ASSERT_TRUE(driver.WaitForElement("frame_team_4", 30s).has_value());
    EXPECT_TRUE(driver.Report().Find("mapa").has_value()) << "the map's picture";
    EXPECT_FALSE(driver.Report().Find("dropdown_countries").has_value()) << "its browser hidden";
    ASSERT_TRUE(driver.WaitForElement("cambiar_0", 10s).has_value());
    ASSERT_TRUE(driver.Click("cambiar_0"));
    ASSERT_TRUE(driver.WaitForElement("dropdown_countries", 30s).has_value()) << "the map's browser";
    const std::optional<SReportedElement> shield = driver.WaitForElement("team_shield_0", 10s);
    ASSERT_TRUE(shield.has_value());
    // The list slides out of the window to the right and leaves the browser to itself.
    const SScreenReport slid = driver.WaitFor(
        [](const SScreenReport& r) {
            const std::optional<SReportedElement> list = r.Find("frame_container");
            return !list || list->x >= 960;
        },
        20s);
    EXPECT_TRUE(!slid.Find("frame_container") || slid.Find("frame_container")->x >= 960);
    const SShot map = driver.Shot();
    SaveShot(map, "app_screens_preseason_map.png");
    EXPECT_GT(map.lit, 0.05);
    driver.ClickAt(shield->CentreX(), shield->CentreY());
    // The list again, the chosen club in the first slot.
    const SScreenReport back = driver.WaitFor(
        [](const SScreenReport& r) { return !r.Find("dropdown_countries") && r.Find("frame_team_0"); }, 30s);
    EXPECT_TRUE(back.Find("frame_team_0").has_value());
    EXPECT_FALSE(back.Find("dropdown_countries").has_value());

    // Continue: the plan goes into the calendar and the day loop reaches the first friendly.
    ASSERT_TRUE(driver.WaitForElement("NavContinue", 30s).has_value());
    ASSERT_TRUE(driver.Click("NavContinue"));
    // Seen once on a crowded machine: the press left the screen where it was for minutes. A user presses again;
    // the run says so, so that a lost press shows in the log.
    if (!driver.WaitForScreen("Scr_DiaPartido", 90s) && driver.Report().screen == "Scr_Pretemporada")
    {
        std::printf("the preseason's continue was pressed again\n");
        ASSERT_TRUE(driver.Click("NavContinue"));
    }
    EXPECT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 240s)) << driver.Report().screen;

    CloseCleanly();
    EXPECT_NE(m_sTrace.find("amistosos de [1001] confirmados"), std::string::npos);
}

// A new game made through the screens as a user makes it, on the optimised program when
// QV_WINDOW_MATCH_PROGRAM names one (the sanitized one of this tree otherwise).
class AppScreensMarketNewGameTest : public ::testing::Test
{
protected:
    void NewGame()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "no Xvfb on this machine";
        m_display.emplace(960, 540);
        if (!m_display->Ready())
            GTEST_SKIP() << "Xvfb did not start";
        const char* optimised = std::getenv("QV_WINDOW_MATCH_PROGRAM");
        m_driver.emplace(*m_display, optimised && *optimised ? optimised : "");
        CScreenDriver& driver = *m_driver;
        ASSERT_TRUE(driver.Prepare(960, 540));
        ASSERT_TRUE(driver.Start(3600)) << "the window did not open";
        ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 240s)) << "the title did not show";
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s);
        ASSERT_TRUE(driver.Click("btn_nueva_partida"));
        ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
        ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 60s).has_value());
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
        // Manager mode, as the README's run makes it; its lists come sorted once the switch has settled.
        ASSERT_TRUE(driver.Click("manager_button"));
        driver.Settle(10);
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 30s).has_value());
        ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
        ASSERT_TRUE(driver.WaitForElement("perfil_nombre", 30s).has_value()) << "the profile manager";
        ASSERT_TRUE(driver.Click("perfil_nombre"));
        driver.Type("eva");
        ASSERT_TRUE(driver.Click("perfil_crear"));
        ASSERT_TRUE(driver
                        .WaitFor(
                            [](const SScreenReport& r) {
                                return !r.Find("ProfileManager") && r.Find("NavContinue") &&
                                       r.Find("NavContinue")->enabled;
                            },
                            60s)
                        .Find("NavContinue"));
        ASSERT_TRUE(driver.Click("NavContinue"));
        ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 600s)) << "on " << driver.Report().screen;
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    }

    std::optional<CPrivateDisplay> m_display;
    std::optional<CScreenDriver> m_driver;
};

TEST_F(AppScreensMarketNewGameTest, TheHubsQuitQuestionAnswersEscapeAndTheMarketsOfferButtonOpensTheOfferWindow)
{
    NewGame();
    if (testing::Test::HasFatalFailure() || IsSkipped())
        return;
    CScreenDriver& driver = *m_driver;

    std::this_thread::sleep_for(1s);
    SaveShot(driver.Shot(), "app_screens_market_new_game_hub.png");
    // Escape on the hub asks whether to quit; the next Escape closes the question, and the hub stays.
    driver.Key(XK_Escape);
    ASSERT_TRUE(WaitSteady(driver, "dialog_cancel", 20s).has_value()) << "the quit confirmation";
    driver.Key(XK_Escape);
    const SScreenReport kept = driver.WaitFor([](const SScreenReport& r) { return !r.Find("dialog_ok"); }, 20s);
    EXPECT_FALSE(kept.Find("dialog_ok").has_value()) << "Escape closes the dialog";
    driver.Settle(30);
    EXPECT_TRUE(driver.Report().Settled("Scr_DiaPartido"))
        << "and leaves the screen where it was, not " << driver.Report().screen << " " << driver.Report().pending;
    // The quit button asks too; its Cancel closes the question.
    ASSERT_TRUE(driver.Click("btn_salir"));
    ASSERT_TRUE(WaitSteady(driver, "dialog_cancel", 20s).has_value()) << "the quit confirmation";
    ASSERT_TRUE(driver.Click("dialog_cancel"));
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("dialog_ok"); }, 20s).Find("dialog_ok"));

    // The market from its menu button, a listed footballer's window from his row, its offer button.
    ASSERT_TRUE(driver.Click("swap_screen", 10));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Mercado", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_mercado_0", 60s).has_value()) << "the market's rows";
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    ASSERT_TRUE(driver.Click("fila_mercado_0"));
    ASSERT_TRUE(WaitSteady(driver, "player_window", 30s).has_value()) << "the player window";
    ASSERT_TRUE(WaitSteady(driver, "hacer_oferta", 10s).has_value()) << "its offer button";
    ASSERT_TRUE(driver.Click("hacer_oferta"));
    const std::optional<SReportedElement> send = WaitSteady(driver, "oferta_enviar", 30s);
    SaveShot(driver.Shot(), "app_screens_market_new_game_offer.png");
    ASSERT_TRUE(send.has_value()) << "the offer window";
    EXPECT_TRUE(driver.Report().Find("oferta_win").has_value());

    EXPECT_EQ(driver.Close(120s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
