// The program under a seeded storm of random input: from the README's run
// command (the program the sanitizers watch), a new game is made through
// the screens, then clicks, drags, wheel notches and keys fall anywhere on
// whatever the screens show for a number of the program's frames
// (QV_RANDOM_FRAMES, 20,000 by default). It must neither crash, nor hang, nor
// stop on a sanitizer's report; when the input quits the game, the program
// is started again and the storm goes on from its title.
#include <gtest/gtest.h>

#include "app/RandomInput.h"

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// Quitting is no fault; it only shortens the storm, which then starts again.
const std::set<std::string> kQuitting = {"btn_salir"};

// The title, its entrance ended.
bool OnTitle(CScreenDriver& driver)
{
    return driver.WaitForScreen("Scr_PantallaInicio", 240s) &&
           !driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked;
}

} // namespace

TEST(AppScreensRandomInputTest, ASeededStormOfInputOverTheScreensEndsWithoutACrashAHangOrAReport)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* wanted = std::getenv("QV_RANDOM_FRAMES");
    const unsigned frames = wanted ? static_cast<unsigned>(std::strtoul(wanted, nullptr, 10)) : 20000u;
    const char* seedText = std::getenv("QV_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 7u;
    // The sanitized program of this tree, whose reports are what the storm looks for; the short storm of every
    // run may take the optimised one (QV_RANDOM_OPTIMISED with QV_WINDOW_MATCH_PROGRAM), ten times quicker.
    const char* optimised = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    const bool quick = std::getenv("QV_RANDOM_OPTIMISED") && optimised && *optimised;
    CScreenDriver driver(display, quick ? optimised : "", seed);
    ASSERT_TRUE(driver.Prepare(960, 540));
    ASSERT_TRUE(driver.Start(3600)) << "the window did not open";
    ASSERT_TRUE(OnTitle(driver)) << "the title did not show";

    // A game to storm over: a club dragged into the first slot, a manager made, continue into the season.
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 60s).has_value());
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("perfil_nombre", 30s).has_value()) << "the profile manager";
    ASSERT_TRUE(driver.Click("perfil_nombre"));
    driver.Key(XK_r);
    ASSERT_TRUE(driver.Click("perfil_crear"));
    driver.WaitFor([](const SScreenReport& r) { return r.Find("NavContinue") && r.Find("NavContinue")->enabled; }, 60s);
    ASSERT_TRUE(driver.Click("NavContinue"));
    ASSERT_TRUE(driver.WaitFor([](const SScreenReport& r) { return r.screen != "Scr_NuevaPartida"; }, 240s).valid);

    SRandomRun total;
    unsigned round = 0;
    while (total.frames < frames)
    {
        const SRandomRun run = RandomInput(driver, frames - total.frames, seed + round++, kQuitting);
        total.frames += run.frames;
        total.actions += run.actions;
        total.screens.insert(run.screens.begin(), run.screens.end());
        ASSERT_FALSE(run.hung) << "no frame drawn for a minute on " << driver.Report().screen << " after "
                               << total.actions << " actions";
        if (run.ended < 0)
            continue;
        ASSERT_EQ(run.ended, 0) << "the program ended badly after " << total.actions << " actions, on "
                                << driver.Report().screen;
        // Quit through the screens (a dialog's yes, say): the storm goes on in a new run.
        ASSERT_TRUE(driver.Start(3600)) << "the window did not open again";
        ASSERT_TRUE(OnTitle(driver));
    }
    std::string seen;
    for (const std::string& screen : total.screens)
        seen += " " + screen;
    std::printf("random input: %u frames, %u actions, screens:%s\n", total.frames, total.actions, seen.c_str());
    EXPECT_GE(total.screens.size(), 3u) << "the storm reached few screens:" << seen;
    EXPECT_EQ(driver.Close(120s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
