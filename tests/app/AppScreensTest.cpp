// The program started as the README's run command starts it (no arguments)
// on a private X server and played through its window by the screens' test
// driver: the first screen the game core asks for shows on its background in
// place of black frames, a click on a scripted button reaches the credits,
// which scroll over their own background and leave at Escape and at a click,
// and the program ends cleanly when its window is closed.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <fstream>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// A test button on the title, built by the title's Lua half on its entry: a click pushes the credits.
const char* const kTitleButton = R"(
local title = UI.Screen("Scr_PantallaInicio")
function title:OnScreenEnter()
    local button = UIElement.New(Vector2.New(760, 480), 400, 120)
    button.name = "test_credits"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function() qvn.PushScreen("Scr_Credits") end
    qvn.GetScreen("Scr_PantallaInicio"):AddElement(button)
end
)";

TEST(AppScreensTest, TheRunCommandShowsTheFirstScreenAndTheDriverPlaysIt)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display);
    ASSERT_TRUE(driver.Prepare(960, 540));
    std::ofstream(driver.Folder() / "scripts" / "TestTitleButton.lua") << kTitleButton;
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    // The first screen, found by its name; the title's stand-in is the screen base over the title's background.
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the first screen did not show";
    const std::optional<SReportedElement> title = driver.WaitForElement("test_credits", 30s);
    ASSERT_TRUE(title.has_value());
    const std::optional<SReportedElement> screen = driver.Report().Find("Scr_PantallaInicio");
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->width, 960);
    EXPECT_EQ(screen->height, 540);
    // The button stands at (760, 480) of the 1920 x 1080 canvas: half of it in this window.
    EXPECT_EQ(title->x, 380);
    EXPECT_EQ(title->y, 240);
    const SShot first = driver.Shot();
    SaveShot(first, "app_screens_title.png");
    EXPECT_TRUE(first.ShowsLoadingPicture())
        << "not the title's background; green " << first.green << ", navy " << first.navy;
    // The white button where the program says it stands.
    const size_t centre = (size_t(title->CentreY()) * size_t(first.width) + size_t(title->CentreX())) * 3;
    ASSERT_LT(centre + 2, first.rgb.size());
    EXPECT_GT(first.rgb[centre] + first.rgb[centre + 1] + first.rgb[centre + 2], 3 * 240) << "the test button";

    // A click at the button's centre: the credits, on their background, their names scrolling up.
    ASSERT_TRUE(driver.Click("test_credits"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Credits", 60s)) << driver.Report().screen;
    std::this_thread::sleep_for(4s);
    const SShot credits = driver.Shot();
    SaveShot(credits, "app_screens_credits.png");
    EXPECT_FALSE(credits.ShowsLoadingPicture());
    EXPECT_GT(credits.lit, 0.002) << "the credits' names";
    // Escape goes back; so does a click, on the next visit.
    driver.Key(XK_Escape);
    EXPECT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("test_credits", 30s).has_value());
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    ASSERT_TRUE(driver.Click("test_credits"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Credits", 60s)) << driver.Report().screen;
    driver.ClickAt(480, 270);
    EXPECT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 60s)) << driver.Report().screen;

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}

} // namespace
