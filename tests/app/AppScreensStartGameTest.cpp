// A game started as a user starts one, from the README's run command (no
// arguments) on a private X server, through the real screens and only by
// the window's input: the title's menu once its entrance has ended, the new
// game, a club dragged into the first slot, a new manager profile made in
// the profile manager, continue into the season's day loop up to the match
// day, a save from the hub through the save screen; then the program
// started again, whose title offers to continue, and the game loaded
// through the load screen plays on. The title
// and new-game pictures are kept next to the test binary and checked against
// reviewed references within a tolerance, beside what they must show.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The brightness of a pixel of the picture.
int Brightness(const SShot& shot, int x, int y)
{
    const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
    return at + 2 < shot.rgb.size() ? shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2] : 0;
}

const std::set<std::string> kDayLoopScreens = {
    "Scr_EquiposEnCompeticiones", "Scr_Pretemporada",        "Scr_DiaPartido",     "Scr_Cortinilla",
    "Scr_ComienzoLiga",           "Scr_SorteoCompeticiones", "Scr_ResumenJornada", "Scr_PrevioPartido"};

} // namespace

TEST(AppScreensStartGameTest, ANewGameIsStartedSavedAndLoadedThroughTheScreens)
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

    // The title: its menu fades in, the screen locked until the entrance ends; no saved game, no continue.
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    const SScreenReport open = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s);
    ASSERT_FALSE(open.locked) << "the title's entrance never ended";
    EXPECT_FALSE(open.Find("btn_continuar").has_value());
    const std::optional<SReportedElement> newGame = open.Find("btn_nueva_partida");
    ASSERT_TRUE(newGame.has_value());
    // 180, 450 of the 1920 x 1080 canvas: half of it in this window.
    EXPECT_EQ(newGame->x, 90);
    EXPECT_EQ(newGame->y, 225);
    std::this_thread::sleep_for(500ms);
    const SShot title = driver.Shot();
    SaveShot(title, "app_start_title.png");
    EXPECT_TRUE(title.ShowsLoadingPicture()) << "the title's still background";
    // The caption's last letters in the button's last 16 pixels.
    int brightest = 0;
    for (int x = newGame->x + newGame->width - 16; x < newGame->x + newGame->width - 2; ++x)
        for (int y = newGame->CentreY() - 3; y <= newGame->CentreY() + 3; ++y)
            brightest = std::max(brightest, Brightness(title, x, y));
    EXPECT_GT(brightest, 3 * 150) << "the button's white text at its right";
    EXPECT_LT(OffReference(title, "start_title.png"), 0.02);

    // The new game: the club columns and the player slots, challenge mode first.
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 30s).has_value()) << "a club to choose";
    const SScreenReport game = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    for (const char* name :
         {"desafio_button", "manager_button", "objective_filter", "TablaSlot1", "TablaSlot4", "nueva_partida_back"})
        EXPECT_TRUE(game.Find(name).has_value()) << name;
    EXPECT_FALSE(game.Find("TablaSlot5").has_value()) << "the sample world has four managers' slots";
    std::this_thread::sleep_for(1s);
    const SShot choose = driver.Shot();
    SaveShot(choose, "app_start_new_game.png");
    EXPECT_LT(OffReference(choose, "start_new_game.png"), 0.03);

    // A club dragged into the first slot: the profile manager asks who manages it; a new manager is made.
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value()) << "the profile manager";
    ASSERT_TRUE(driver.Click("perfil_nombre"));
    driver.Type("ana");
    ASSERT_TRUE(driver.Click("perfil_crear"));
    ASSERT_TRUE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("ProfileManager") && r.Find("club_slot_0"); }, 30s)
            .Find("club_slot_0"))
        << "the club stands in the slot";

    // The navigation bar's continue: the managers are made and the season's day loop shows its first screen.
    const std::optional<SReportedElement> next = driver.WaitForElement("NavContinue", 30s);
    ASSERT_TRUE(next.has_value()) << "the continue button shows once a slot has a club";
    driver.WaitFor([](const SScreenReport& r) { return r.Find("NavContinue") && r.Find("NavContinue")->enabled; }, 10s);
    ASSERT_TRUE(driver.Click("NavContinue"));
    const SScreenReport season = driver.WaitFor(
        [](const SScreenReport& r) { return r.Settled(r.screen) && kDayLoopScreens.count(r.screen) > 0; }, 180s);
    ASSERT_TRUE(kDayLoopScreens.count(season.screen)) << season.screen;

    // The day loop's screens left with their continue button up to the match day, whose hub saves the game
    // through the save screen: the first free slot, the name offered, the hub again afterwards.
    const auto end = std::chrono::steady_clock::now() + 600s;
    while (!driver.Report().Settled("Scr_DiaPartido") && std::chrono::steady_clock::now() < end)
    {
        const SScreenReport r = driver.WaitFor(
            [](const SScreenReport& now) {
                return now.Settled("Scr_DiaPartido") ||
                       (now.Find("NavContinue") && !now.locked && now.pending == "-" && !now.switching);
            },
            60s);
        if (!r.Settled("Scr_DiaPartido") && r.Find("NavContinue"))
        {
            driver.Click("NavContinue");
            driver.Settle(10);
        }
    }
    ASSERT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("btn_guardar", 30s).has_value());
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    ASSERT_TRUE(driver.Click("btn_guardar"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_SavePartida", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("savegame_new", 30s).has_value());
    ASSERT_TRUE(driver.Click("savegame_new"));
    ASSERT_TRUE(driver.WaitForElement("savegame_dialog", 30s).has_value());
    driver.Key(XK_Return);
    EXPECT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 60s)) << driver.Report().screen;
    const fs::path saves = driver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    EXPECT_TRUE(fs::exists(saves / "slot0.sav"));
    EXPECT_EQ(driver.Close(60s), 0);

    // The program again: the title offers to continue, and the load screen loads the saved game.
    ASSERT_TRUE(driver.Start()) << "the window did not open again";
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    EXPECT_TRUE(driver.Report().Find("btn_continuar").has_value());
    ASSERT_TRUE(driver.Click("btn_cargar"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_LoadPartida", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("savegame_slot0", 30s).has_value());
    ASSERT_TRUE(driver.Click("savegame_slot0"));
    const SScreenReport loaded = driver.WaitFor(
        [](const SScreenReport& r) { return r.Settled(r.screen) && kDayLoopScreens.count(r.screen) > 0; }, 180s);
    EXPECT_TRUE(kDayLoopScreens.count(loaded.screen)) << loaded.screen;

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
