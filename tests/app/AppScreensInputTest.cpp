// Input as a user gives it, answered as it comes, from the README's run command on a private X server: a burst of
// typing at the profile manager's name field and a quick click on its cancel button, the button held 20 ms, whose
// press and release fall between two reads of the mouse; the dialog closes within a few frames of the click,
// however much was typed before it. Then a burst of typing and the window's close: the program ends at once.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

} // namespace

TEST(AppScreensInputTest, AQuickClickAfterABurstOfTypingIsAnsweredAtOnce)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(1280, 720);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    CScreenDriver driver(display, program ? program : "");
    ASSERT_TRUE(driver.Prepare(1280, 720));
    ASSERT_TRUE(driver.Start()) << "the window did not open";
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 30s).has_value()) << "a club to choose";
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s).locked);

    const std::string burst(300, 'a');
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
        ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value()) << "the profile manager";
        const std::optional<SReportedElement> cancel = driver.WaitForElement("perfil_cerrar", 10s);
        ASSERT_TRUE(cancel.has_value());
        ASSERT_TRUE(driver.Click("perfil_nombre"));
        driver.TypeBurst(burst);
        driver.QuickClickAt(cancel->CentreX(), cancel->CentreY(), 20ms);
        // Counted from the click's release, not from the typing: a loaded machine may take some frames to
        // send the burst, while a program that took one message a turn would still be hundreds behind.
        const unsigned clicked = driver.Report().frame;
        const SScreenReport closed =
            driver.WaitFor([](const SScreenReport& r) { return !r.Find("ProfileManager"); }, 60s);
        ASSERT_FALSE(closed.Find("ProfileManager").has_value()) << "the click on cancel was lost";
        // One turn takes every message that waited, so the dialog goes within a few frames of the click; a
        // loaded machine may deliver the click a frame or two late, while a program that took one message a
        // turn would be some 300 frames behind.
        EXPECT_LE(closed.frame, clicked + 12) << "frames drawn between the click and the closed dialog";
    }

    // A burst of typing, then the window's close: answered in the next turn, not after the typing's messages.
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value());
    ASSERT_TRUE(driver.Click("perfil_nombre"));
    driver.TypeBurst(burst + burst);
    EXPECT_EQ(driver.Close(20s), 0);
}
