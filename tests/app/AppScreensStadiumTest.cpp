// The stadium screen as a user meets it, from the README's run command on a
// private X server and only by the window's input: a new game, the day
// loop's first screen, the stadium screen in view, its build mode with its
// facilities folded by category, a stand hovered and its upgrade queued with
// a click, the works accepted. The
// pictures of the view and of the build mode are kept next to the test
// binary and checked against reviewed references within a tolerance, beside
// what they must show.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <cstdlib>
#include <fstream>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The share of pixels of the region whose green stands out: the pitch and the slots' grass.
double GreenShare(const SShot& shot, int x0, int y0, int x1, int y1)
{
    size_t green = 0, all = 0;
    for (int y = y0; y < y1 && y < shot.height; ++y)
        for (int x = x0; x < x1 && x < shot.width; ++x)
        {
            const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
            const int r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
            green += g > r + 8 && g > b + 8 ? 1 : 0;
            ++all;
        }
    return all ? double(green) / double(all) : 0.0;
}

// The first stand shown under the pointer: its hot-spot takes the stand's rectangle.
std::optional<SReportedElement> HoveredStand(const SScreenReport& r)
{
    for (int k = 0; k < 4; ++k)
        if (const std::optional<SReportedElement> spot = r.Find("stand_" + std::to_string(k)))
            if (spot->width > 0 && spot->height > 0)
                return spot;
    return std::nullopt;
}

} // namespace

TEST(AppScreensStadiumTest, AStandUpgradeIsQueuedAndAcceptedOnTheStadiumScreen)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    CScreenDriver driver(display, program ? program : "");
    ASSERT_TRUE(driver.Prepare(960, 540));
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    // A new game: the first club into the first slot, a new manager, continue into the day loop.
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 30s).has_value());
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value());
    ASSERT_TRUE(driver.Click("perfil_nombre"));
    for (const char* key : {"a", "n", "a"})
        driver.Key(XStringToKeysym(key));
    ASSERT_TRUE(driver.Click("perfil_crear"));
    driver.WaitFor([](const SScreenReport& r) { return r.Find("NavContinue") && r.Find("NavContinue")->enabled; }, 30s);
    ASSERT_TRUE(driver.Click("NavContinue"));
    // The day loop's screens left with their continue button up to the match-day hub.
    ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 300s)) << driver.Report().screen;
    // The hub's management menu (staff, board, finances, stadium, history) after the training menu's seven
    // screens, the squad's five and the competitions' four: the stadium is the twentieth switch button.
    ASSERT_TRUE(driver.WaitForElement("menu_gestion", 30s).has_value());
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    ASSERT_TRUE(driver.Click("swap_screen", 19));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Estadio", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("btnRemodelar", 30s).has_value());
    const SScreenReport view = driver.WaitFor([](const SScreenReport& r) { return r.Settled("Scr_Estadio"); }, 30s);
    EXPECT_TRUE(view.Find("scene").has_value());
    // The camera glides to the stand's view.
    std::this_thread::sleep_for(2s);
    const SShot inView = driver.Shot();
    SaveShot(inView, "app_stadium_view.png");
    EXPECT_GT(GreenShare(inView, 240, 200, 720, 420), 0.2) << "the pitch in the middle of the view";
    EXPECT_LT(OffReference(inView, "stadium_view.png"), 0.04);

    // Build mode: the panel with its facilities and buttons; the bars leave.
    ASSERT_TRUE(driver.Click("btnRemodelar"));
    ASSERT_TRUE(driver.WaitForElement("btnAccept", 30s).has_value());
    for (const char* name : {"build_panel", "btnCancel", "btnHelp", "categoria_parking", "categoria_deportivas",
                             "categoria_instalaciones"})
        EXPECT_TRUE(driver.Report().Find(name).has_value()) << name;
    EXPECT_FALSE(driver.Report().Find("fc_parking").has_value()) << "the facilities fold in their categories";
    std::this_thread::sleep_for(2s);

    // The build mode's camera over the slot groups, before any stand is hovered.
    const SShot building = driver.Shot();
    SaveShot(building, "app_stadium_build.png");
    EXPECT_GT(GreenShare(building, 340, 150, 620, 430), 0.2) << "the pitch and the slots' grass";
    EXPECT_LT(OffReference(building, "stadium_build.png"), 0.04);

    // A category's button unfolds its facilities; another's folds them again.
    ASSERT_TRUE(driver.Click("categoria_deportivas"));
    EXPECT_TRUE(driver.WaitForElement("fc_dep_piscina", 10s).has_value());
    EXPECT_FALSE(driver.Report().Find("fc_parking").has_value());
    driver.Settle(20);
    ASSERT_TRUE(driver.Click("categoria_parking"));
    EXPECT_TRUE(driver.WaitForElement("fc_parking", 10s).has_value());
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("fc_dep_piscina"); }, 10s)
                     .Find("fc_dep_piscina")
                     .has_value());
    driver.Settle(20);
    ASSERT_TRUE(driver.Click("categoria_parking"));
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("fc_parking"); }, 10s)
                     .Find("fc_parking")
                     .has_value());

    // A stand under the pointer: the pointer swept over the view until one is hovered.
    std::optional<SReportedElement> stand;
    int atX = 0, atY = 0;
    for (int y = 80; y < 440 && !stand; y += 60)
        for (int x = 60; x < 960 && !stand; x += 120)
        {
            driver.MoveTo(x, y);
            stand = HoveredStand(driver.Report());
            atX = x;
            atY = y;
        }
    ASSERT_TRUE(stand.has_value()) << "no stand came under the pointer";

    // Its upgrade queued with a click: the panel lists it.
    const std::string number = std::to_string(std::stoi(stand->name.substr(6)) + 1);
    driver.ClickAt(atX, atY);
    EXPECT_TRUE(driver.WaitForElement("queued_stand_" + number, 10s).has_value()) << stand->name;

    // Accepted: the view leaves build mode and the bars come back.
    ASSERT_TRUE(driver.Click("btnAccept"));
    EXPECT_TRUE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("btnAccept") && r.Find("btnRemodelar"); }, 30s)
            .Find("btnRemodelar"));

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
