// The transfer market and the preseason played through the program's window
// as the README's run command starts it: a game of the sample world saved in
// the run's user folder is loaded from a scripted button of the title; the
// market shows its listed footballers, the card of the one pointed at, its
// loan list behind the filter and a row's player window; the preseason shows its five friendlies over
// the team map, opens the map's club browser for a slot, takes the club
// clicked there, and its continue goes on through the day loop to the first
// friendly's match day.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <filesystem>
#include <fstream>

#include "../game/SeasonWorld.h"

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The title's button loads the saved game and opens the market; the market gets a button to the preseason.
const char* const kScripts = R"(
local title = UI.Screen("Scr_PantallaInicio")
function title:OnScreenEnter()
    local button = UIElement.New(Vector2.New(760, 480), 400, 120)
    button.name = "test_mercado"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function()
        if qvn.LoadPartida("slot1") then
            qvn.GoToScreen("Scr_Mercado")
        end
    end
    qvn.GetScreen("Scr_PantallaInicio"):AddElement(button)
end
local market = UI.Screen("Scr_Mercado")
function market:Init()
    local button = UIElement.New(Vector2.New(1600, 960), 200, 60)
    button.name = "test_pretemporada"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function() qvn.GoToScreen("Scr_Pretemporada") end
    qvn.GetScreen("Scr_Mercado"):AddElement(button)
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
    uint32_t listed = 0;
    for (const auto& [id, j] : world.Main().m_mapJugadores)
    {
        j->m_bTransferible = false;
        j->m_bCedible = false;
    }
    for (const auto& [id, j] : world.Main().m_mapJugadores)
    {
        if (j->m_iFicha == 0 || j->m_iEquipo == CSeasonWorld::kClub || j->m_iEquipo == 0 || listed == 5)
            continue;
        if (listed < 3)
            j->m_bTransferible = true;
        else
            j->m_bCedible = true;
        ++listed;
    }
    const bool saved = world.Main().SavePartida("slot1", "Mercado");
    world.Main().RemoveAllUsers();
    return saved;
}

} // namespace

TEST(AppScreensMarketTest, TheMarketAndThePreseasonPlayFromTheirScreens)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display);
    ASSERT_TRUE(driver.Prepare(960, 540));
    const std::filesystem::path home = driver.Folder() / "home";
    std::filesystem::create_directories(home / "Documents");
    // The run's documents folder: the program's, and the saved game's.
    ScopedEnv docs("XDG_DOCUMENTS_DIR", (home / "Documents").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (home / ".config").c_str());
    ASSERT_TRUE(SaveGame(home));
    std::ofstream(driver.Folder() / "scripts" / "TestMarketButtons.lua") << kScripts;
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the first screen did not show";
    ASSERT_TRUE(driver.WaitForElement("test_mercado", 30s).has_value());
    ASSERT_TRUE(driver.Click("test_mercado"));

    // The market: the three listed footballers, the filter, the card hidden until a row is pointed at.
    ASSERT_TRUE(driver.WaitForScreen("Scr_Mercado", 120s)) << driver.Report().screen;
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
    // The loan list behind the filter.
    ASSERT_TRUE(driver.Click("filtro_cedible"));
    const SScreenReport loans =
        driver.WaitFor([](const SScreenReport& r) { return CountShown(r, "fila_mercado_") == 2; }, 20s);
    EXPECT_EQ(CountShown(loans, "fila_mercado_"), 2u);
    // A row clicked: the footballer's player window, from which the manager makes his offer.
    ASSERT_TRUE(driver.Click("fila_mercado_0"));
    EXPECT_TRUE(driver.WaitForElement("player_window", 20s).has_value()) << "the player window";
    const SShot card = driver.Shot();
    SaveShot(card, "app_screens_market_player.png");
    driver.Key(XK_Escape);

    // The preseason: five friendlies over the map's picture; the map's browser opens for the first slot.
    ASSERT_TRUE(driver.Click("test_pretemporada"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Pretemporada", 120s)) << driver.Report().screen;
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
    EXPECT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 240s)) << driver.Report().screen;

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    EXPECT_NE(trace.find("amistosos de [1001] confirmados"), std::string::npos);
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
