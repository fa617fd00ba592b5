// The options screen as a user meets it: from the README's run command the
// title's options button, the page built by its Lua half with every row the
// device can use, a click on a check box that applies at once and rewrites
// config.txt, the back key to the title, and the page entered again showing
// the stored value.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <fstream>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The pixel at the centre of the element.
const unsigned char* CentrePixel(const SShot& shot, const SReportedElement& e)
{
    const size_t at = (size_t(e.CentreY()) * size_t(shot.width) + size_t(e.CentreX())) * 3;
    return at + 2 < shot.rgb.size() ? &shot.rgb[at] : nullptr;
}

// A ticked check box is green at its box, an empty one dark.
bool LooksTicked(const SShot& shot, const SReportedElement& box)
{
    SReportedElement square = box;
    square.width = box.height;
    const unsigned char* p = CentrePixel(shot, square);
    return p && p[1] > 120 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
}

} // namespace

TEST(AppScreensOpcionesTest, TheTitleOpensTheOptionsWhoseChangesApplyAndAreSaved)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display);
    // A shadow quality of 0 counts as 1; the environment quality is stored as 3 or 4 at the first change.
    ASSERT_TRUE(driver.Prepare(960, 540,
                               "\tint video_shadow_quality 0\n\tint video_environment_quality 1\n"
                               "\tbool video_vsync no\n\tint audio_music_gain 40\n"));
    const fs::path config = driver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo" / "config.txt";
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_opciones"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Opciones", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("VOLVER", 30s).has_value());
    const SScreenReport page = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    // The OpenGL device has pixel shaders 3.0 and a full-screen gamma ramp: no row is removed.
    for (const char* name :
         {"RESOLUCION", "FULLSCREEN", "VSYNC", "GAMMA", "SOMBRAS", "PUBLICO", "ANTIALIASING", "SSAO", "POST_RENDER",
          "UI_HIGH_QUALITY", "TOOLTIPS", "WELCOME", "AUTOSAVE", "DISABLE_MOD", "MUSICA", "EFECTOS", "COMMENTS"})
        EXPECT_TRUE(page.Find(name).has_value()) << name;
    const std::optional<SReportedElement> back = page.Find("VOLVER");
    ASSERT_TRUE(back.has_value());
    // (172, -26) from the bottom-left corner, half size in this window.
    EXPECT_EQ(back->x, 86);
    EXPECT_EQ(back->y + back->height, 527);
    std::this_thread::sleep_for(500ms);
    const SShot before = driver.Shot();
    SaveShot(before, "app_options.png");
    const std::optional<SReportedElement> vsync = page.Find("VSYNC");
    ASSERT_TRUE(vsync.has_value());
    EXPECT_FALSE(LooksTicked(before, *vsync)) << "video_vsync no";
    // Entering stores nothing.
    EXPECT_EQ(ReadAll(config).find("video_environment_quality 3"), std::string::npos);

    // A click on the check box: applied and written at once, with the page's other values.
    ASSERT_TRUE(driver.Click("VSYNC"));
    driver.Settle(5);
    std::string text;
    for (int i = 0; i < 100 && text.find("video_vsync yes") == std::string::npos;
         ++i, std::this_thread::sleep_for(50ms))
        text = ReadAll(config);
    EXPECT_NE(text.find("video_vsync yes"), std::string::npos) << text;
    EXPECT_NE(text.find("video_environment_quality 3"), std::string::npos) << text;
    EXPECT_NE(text.find("video_shadow_quality 1"), std::string::npos) << text;
    EXPECT_NE(text.find("audio_music_gain 40"), std::string::npos) << text;
    EXPECT_NE(text.find("video_resolution { 960 540 }"), std::string::npos) << "the window keeps its size\n" << text;
    std::this_thread::sleep_for(500ms);
    const SShot after = driver.Shot();
    SaveShot(after, "app_options_after.png");
    EXPECT_TRUE(LooksTicked(after, *vsync));

    // Escape leaves the page for the title; entered again, the page shows the stored value.
    driver.Key(XK_Escape);
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 60s)) << driver.Report().screen;
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_opciones"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Opciones", 60s));
    ASSERT_TRUE(driver.WaitForElement("VSYNC", 30s).has_value());
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(LooksTicked(driver.Shot(), *driver.Report().Find("VSYNC")));
    // The back button goes back too.
    ASSERT_TRUE(driver.Click("VOLVER"));
    EXPECT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 60s)) << driver.Report().screen;

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
