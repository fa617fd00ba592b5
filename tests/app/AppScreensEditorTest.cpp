// The team editor as a user meets it: a new game's clubs, the editor pushed
// by a scripted button, a club chosen in the club table, its name typed,
// the export written to the editor folder, a hand-edited teams.xml imported
// back after its confirmation, a colour editor's pop-up opened and closed,
// the kit preview showing the player in the shown kit and following the kit
// selector, and the back key leaving.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

const char* const kEditorButton = R"(
local screen = UI.Screen("Scr_NuevaPartida")
local init = screen.Init
function screen:Init()
    if init then
        init(self)
    end
    local button = UIElement.New(Vector2.New(40, 980), 200, 60)
    button.name = "test_editor"
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function() qvn.PushScreen("Scr_Editor") end
    qvn.GetScreen("Scr_NuevaPartida"):AddElement(button)
end
)";

void TypeText(CScreenDriver& driver, const char* text)
{
    for (const char* c = text; *c; ++c)
        driver.Key(XStringToKeysym(std::string(1, *c).c_str()));
}

std::string WaitForFile(const fs::path& path, const std::string& holding)
{
    std::string text;
    for (int i = 0; i < 100; ++i, std::this_thread::sleep_for(50ms))
        if ((text = ReadAll(path)).find(holding) != std::string::npos)
            break;
    return text;
}

// The shot's colour at a window pixel.
const uint8_t* PixelAt(const SShot& shot, int x, int y) { return &shot.rgb[(size_t(y) * size_t(shot.width) + x) * 3]; }

// Whether a pixel is a lit shade of a saturated colour: the colour's strong channels strong in it, its weak ones weak.
bool ShadeOf(const uint8_t* pixel, const uint8_t* colour)
{
    const int top = std::max({colour[0], colour[1], colour[2]}), lit = std::max({pixel[0], pixel[1], pixel[2]});
    if (top < 60 || lit < 40)
        return false;
    for (int c = 0; c < 3; ++c)
        if ((colour[c] * 10 >= top * 6 && pixel[c] * 10 < lit * 6) || (colour[c] * 4 <= top && pixel[c] * 3 > lit))
            return false;
    return true;
}

// How many pixels of the element's box are shades of the colour.
int ShadesIn(const SShot& shot, const SReportedElement& box, const uint8_t* colour)
{
    int n = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, shot.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, shot.width); ++x)
            n += ShadeOf(PixelAt(shot, x, y), colour) ? 1 : 0;
    return n;
}

bool Saturated(const uint8_t* colour)
{
    const int top = std::max({colour[0], colour[1], colour[2]}), low = std::min({colour[0], colour[1], colour[2]});
    return top >= 60 && low * 4 <= top;
}

} // namespace

TEST(AppScreensEditorTest, AClubIsRenamedExportedAndImportedThroughTheEditor)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display);
    ASSERT_TRUE(driver.Prepare(960, 540));
    std::ofstream(driver.Folder() / "scripts" / "TestEditorButton.lua") << kEditorButton;
    const fs::path editor = driver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo" / "Editor";
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s));
    ASSERT_TRUE(driver.WaitForElement("test_editor", 30s).has_value());
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s).locked);
    ASSERT_TRUE(driver.Click("test_editor"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Editor", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("editor_equipo_1", 30s).has_value()) << "the country's clubs";
    const SScreenReport page = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    for (const char* name : {"countryFilter", "editor_equipos", "editor_plantilla", "editor_nombre", "editor_estadio",
                             "editor_ciudad", "editor_escudo", "editor_equipacion", "editor_kits", "editor_restore",
                             "editor_import", "editor_export", "editor_escudo_color_1", "editor_equipacion_color_3"})
        EXPECT_TRUE(page.Find(name).has_value()) << name;
    std::this_thread::sleep_for(500ms);
    const SShot home = driver.Shot();
    SaveShot(home, "app_editor.png");

    // The kit preview: the player in the shown garment's first colour (the first kit colour editor's swatch), and
    // the keeper's kit once the selector shows it.
    const std::optional<SReportedElement> preview = page.Find("editor_kit_preview");
    const std::optional<SReportedElement> swatch = page.Find("editor_equipacion_color_1");
    ASSERT_TRUE(preview && swatch && home.width > 0);
    const uint8_t* shirt = PixelAt(home, swatch->CentreX(), swatch->CentreY());
    ASSERT_TRUE(Saturated(shirt)) << "the sample club's home shirt";
    EXPECT_GT(ShadesIn(home, *preview, shirt), 150) << "the home shirt on the player";
    ASSERT_TRUE(driver.Click("editor_kit_2"));
    const unsigned clicked = driver.Report().frame;
    driver.WaitFor([&](const SScreenReport& r) { return r.frame > clicked + 5; }, 30s);
    const SShot keeper = driver.Shot();
    SaveShot(keeper, "app_editor_keeper.png");
    int changed = 0;
    for (int y = preview->y; y < preview->y + preview->height; ++y)
        for (int x = preview->x; x < preview->x + preview->width; ++x)
            changed += std::memcmp(PixelAt(home, x, y), PixelAt(keeper, x, y), 3) != 0 ? 1 : 0;
    EXPECT_GT(changed, 150) << "the preview follows the kit selector";
    const uint8_t* keeperShirt = PixelAt(keeper, swatch->CentreX(), swatch->CentreY());
    if (Saturated(keeperShirt))
        EXPECT_GT(ShadesIn(keeper, *preview, keeperShirt), 150) << "the keeper's shirt on the player";

    // The second club of the list, renamed by typing: the name's end replaced (the input takes 13 characters).
    ASSERT_TRUE(driver.Click("editor_equipo_1"));
    ASSERT_TRUE(driver.Click("editor_nombre"));
    for (int i = 0; i < 4; ++i)
        driver.Key(XK_BackSpace);
    TypeText(driver, "zq");

    // Export: the three files, and the message.
    ASSERT_TRUE(driver.Click("editor_export"));
    ASSERT_TRUE(driver.WaitForElement("editor_message", 30s).has_value());
    const std::string teams = WaitForFile(editor / "teams.xml", "zq</name>");
    ASSERT_NE(teams.find("zq</name>"), std::string::npos) << "the typed name";
    EXPECT_TRUE(fs::exists(editor / "players.txt"));
    EXPECT_TRUE(fs::exists(editor / "shields" / "readme.txt"));
    ASSERT_TRUE(driver.Click("editor_ok"));
    ASSERT_FALSE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("editor_message"); }, 30s).Find("editor_message"));

    // The file edited by hand: the renamed club's city; imported after the confirmation.
    const std::string edited = std::regex_replace(
        teams, std::regex("(<name>[^<]*zq</name>\\s*<stadium>[^<]*</stadium>\\s*<city>)[^<]*(</city>)"), "$1Villa$2");
    ASSERT_TRUE(edited != teams) << "the renamed club's city";
    std::ofstream(editor / "teams.xml") << edited;
    ASSERT_TRUE(driver.Click("editor_import"));
    ASSERT_TRUE(driver.WaitForElement("editor_confirm", 30s).has_value());
    ASSERT_TRUE(driver.Click("editor_ok"));
    ASSERT_TRUE(
        driver
            .WaitFor([](const SScreenReport& r) { return r.Find("editor_message") && !r.Find("editor_confirm"); }, 30s)
            .Find("editor_message"))
        << "the import's message";
    ASSERT_TRUE(driver.Click("editor_ok"));
    ASSERT_TRUE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("editor_message") && r.Settled("Scr_Editor"); }, 60s)
            .Settled("Scr_Editor"));
    ASSERT_TRUE(driver.WaitForElement("editor_export", 30s).has_value());
    ASSERT_TRUE(driver.Click("editor_export"));
    ASSERT_TRUE(driver.WaitForElement("editor_message", 30s).has_value());
    EXPECT_NE(WaitForFile(editor / "teams.xml", "<city>Villa</city>").find("<city>Villa</city>"), std::string::npos);
    ASSERT_TRUE(driver.Click("editor_ok"));
    // The message's dialog holds the input until it has gone.
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("editor_message") && !r.locked; }, 60s)
                     .Find("editor_message")
                     .has_value());

    // A colour editor's pop-up: opened by its swatch, closed by a press elsewhere.
    ASSERT_TRUE(driver.Click("editor_escudo_color_1"));
    EXPECT_TRUE(driver.WaitForElement("color_popup", 30s).has_value());
    driver.ClickAt(480, 520);
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("color_popup"); }, 10s)
                     .Find("color_popup")
                     .has_value());

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
