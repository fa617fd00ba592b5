// The screens' chrome as a user meets it: the program started as the README's
// run command starts it and played through its window by the screens' test
// driver. From the title a scripted button opens the tactics screen, whose
// navigation bar offers its tabs (the screen's own selected), whose help
// button shows the help picture over the locked screen until a click takes
// it away, whose swap buttons change the tab, and whose back key leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "app/ScreenDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// A button on the title, built by the title's Lua half on its entry: a click pushes the tactics screen.
const char* const kTacticsButton = R"(
local title = UI.Screen("Scr_PantallaInicio")
function title:OnScreenEnter()
    local button = UIElement.New(Vector2.New(760, 480), 400, 120)
    button.name = "test_tactics"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function() qvn.PushScreen("Scr_Tacticas") end
    qvn.GetScreen("Scr_PantallaInicio"):AddElement(button)
end
)";

// The median brightness inside an element's box, its edges left out: the ground under its caption.
double GroundBrightness(const SShot& shot, const SReportedElement& e)
{
    std::vector<double> values;
    for (int y = e.y + 2; y < e.y + e.height - 2; ++y)
        for (int x = e.x + 2; x < e.x + e.width - 2; ++x)
            values.push_back(MeanBrightness(shot, x, y, x + 1, y + 1));
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

TEST(AppScreensChromeTest, TheNavigationBarLeadsBetweenTabsShowsTheHelpAndGoesBack)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display);
    ASSERT_TRUE(driver.Prepare(960, 540));
    std::ofstream(driver.Folder() / "scripts" / "TestTacticsButton.lua") << kTacticsButton;
    ASSERT_TRUE(driver.Start()) << "the window did not open";
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the first screen did not show";
    ASSERT_TRUE(driver.WaitForElement("test_tactics", 30s).has_value());
    ASSERT_TRUE(driver.Click("test_tactics"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Tacticas", 60s)) << driver.Report().screen;

    // The bar at the bottom right: the main-menu button, the seven tabs of the squad's work, the help button.
    ASSERT_TRUE(driver.WaitForElement("NavMenu", 30s).has_value());
    SScreenReport report = driver.Report();
    EXPECT_FALSE(report.Find("NavBack").has_value()) << "a main-menu screen shows no back button";
    EXPECT_FALSE(report.Find("NavContinue").has_value());
    const std::optional<SReportedElement> menu = report.Find("NavMenu");
    EXPECT_GT(menu->x + menu->width, 950);
    EXPECT_GT(menu->y + menu->height, 530);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(report.Find("NavSwap" + std::to_string(i)).has_value()) << i;
    ASSERT_TRUE(report.Find("NavHelp").has_value()) << "the tactics screen has a help picture";
    // Let the header and the screen settle, then look: the own tab dark red, a neighbour black.
    std::this_thread::sleep_for(2s);
    const SShot tabs = driver.Shot();
    SaveShot(tabs, "app_screens_chrome_tabs.png");
    const std::optional<SReportedElement> own = report.Find("NavSwap5"), other = report.Find("NavSwap3");
    ASSERT_TRUE(own && other);
    const size_t at = (size_t(own->CentreY()) * size_t(tabs.width) + size_t(own->x + 4)) * 3;
    ASSERT_LT(at + 2, tabs.rgb.size());
    EXPECT_GT(tabs.rgb[at], 100) << "the selected tab is red";
    EXPECT_LT(tabs.rgb[at + 1], 60);
    // What a person tells the tabs by: their ground, the colour most of a tab shows (a long caption may
    // reach its left side).
    const double ownGround = GroundBrightness(tabs, *own), otherGround = GroundBrightness(tabs, *other);
    EXPECT_LT(otherGround, 40.0) << "a black tab";
    EXPECT_GT(ownGround - otherGround, 20.0) << "the selected tab stands out from the others";
    // Each caption stays inside its tab (right-aligned, a long one cut with an ellipsis at this small window):
    // the column just inside the tab's left border shows its ground only.
    for (int i = 0; i < 7; ++i)
    {
        const std::optional<SReportedElement> tab = report.Find("NavSwap" + std::to_string(i));
        const double side = MeanBrightness(tabs, tab->x + 1, tab->y + 3, tab->x + 2, tab->y + tab->height - 3);
        EXPECT_LT(std::abs(side - GroundBrightness(tabs, *tab)), 6.0)
            << "the caption of tab " << i << " (" << tab->caption << ") runs out of its side";
    }
    // A part of the screen that the help picture veils (no call-out frames it).
    const double before = MeanBrightness(tabs, 600, 400, 900, 470);

    // The help picture: the screen locks, keys do nothing, a click takes the picture away.
    ASSERT_TRUE(driver.Click("NavHelp"));
    ASSERT_TRUE(driver.WaitForElement("HelpOverlay", 30s).has_value());
    EXPECT_TRUE(driver.Report().locked);
    std::this_thread::sleep_for(2s);
    const SShot help = driver.Shot();
    SaveShot(help, "app_screens_chrome_help.png");
    EXPECT_LT(MeanBrightness(help, 600, 400, 900, 470), before * 0.6) << "the picture's veil dims the screen";
    driver.Key(XK_Escape);
    EXPECT_EQ(driver.Report().screen, "Scr_Tacticas") << "keys are swallowed while the help shows";
    ASSERT_TRUE(driver.Click("HelpOverlay"));
    const SScreenReport gone =
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("HelpOverlay").has_value() && !r.locked; }, 30s);
    EXPECT_FALSE(gone.Find("HelpOverlay").has_value());
    EXPECT_FALSE(gone.locked);

    // A tab: the injuries screen, the bar following it.
    ASSERT_TRUE(driver.Click("NavSwap1"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_CuidadoLesiones", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("NavMenu", 30s).has_value());
    // Escape goes back to the screen the tactics were pushed from.
    driver.Key(XK_Escape);
    EXPECT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 60s)) << driver.Report().screen;

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
