// The object editor's save as a user meets it: the program started as the
// README's run command starts it, F6 on the title opens the editor, one field
// of the sun changed in its row, "Guardar" asks with one OK box and saves; the
// rewritten scene.qet holds every object the shipped one held (its lights and
// its console among them) with the change, and after a restart the program
// reads it and writes the same objects and the change again. The sample level
// with a floor opens from the editor's scene browser (Ctrl+O) and is saved
// back with its objects and tiles, and read again by the next start; one of
// its tiles clicked in the 3-D view and raised is saved and read back. The
// tutorial level's tutorial starts from the toolbar's button, and the program
// closes cleanly while it runs.
#include <gtest/gtest.h>

#include "app/SeasonPlay.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The scene file's top-level objects by type in capitals, sorted (the writer goes type by type): a line that starts
// with a bare name, not a comment.
std::vector<std::string> TopLevelObjects(const std::string& text)
{
    std::vector<std::string> types;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))
            continue;
        // "name {" on one line counts as the name.
        const std::string type = line.substr(0, line.find_first_of(" {"));
        bool bare = true;
        for (const char c : type)
            bare = bare && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        // The reader takes a type's name in any case; the writer writes it in capitals.
        std::string upper;
        for (const char c : type)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (bare)
            types.push_back(upper);
    }
    std::sort(types.begin(), types.end());
    return types;
}

// The entry of a combo box chosen by a click on it: the box opened, its list turned by the wheel until the
// entry shows. False when it never showed.
bool Choose(CScreenDriver& driver, const std::string& combo, const std::string& entry)
{
    if (!driver.Click(combo))
        return false;
    const std::string rows = combo + "/";
    for (int i = 0; i < 80; ++i)
    {
        const SScreenReport r = driver.Report();
        if (r.Find(rows + entry))
            return driver.Click(rows + entry);
        const auto first = std::find_if(r.elements.begin(), r.elements.end(),
                                        [&](const SReportedElement& e) { return e.name.rfind(rows, 0) == 0; });
        if (first != r.elements.end())
            driver.Wheel(first->name, -4);
        driver.Settle(3);
    }
    return false;
}

// The light_dir block's "solar" value as the file holds it ("" when it holds none). The reader takes names in any
// case; the writer writes the type in capitals.
std::string SunSolar(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t block = upper.find("\nLIGHT_DIR");
    const size_t end = upper.find("\n}", block);
    const size_t at = upper.find("SOLAR ", block);
    if (block == std::string::npos || at == std::string::npos || at > end)
        return {};
    const size_t value = at + 6;
    return text.substr(value, text.find_first_of("\r\n", value) - value);
}

// "Guardar", the OK box, then the box that tells the outcome; false when one of them did not show.
bool Save(CScreenDriver& driver)
{
    if (!driver.Click("editor_guardar") || !driver.WaitForElement("ok", 30s))
        return false;
    driver.Click("ok");
    // The outcome's box has its own OK button.
    driver.Settle(10);
    return driver.WaitForElement("ok", 30s).has_value();
}

// F6, with `changeTheSun` the sun's "solar" turned on in its row (the type list, then the flag's strip), and
// the save; false when a step did not show.
bool SaveThroughTheEditor(CScreenDriver& driver, bool changeTheSun)
{
    driver.Key(XK_F6);
    if (!driver.WaitForElement("editor_guardar", 60s))
        return false;
    // The one sun is selected with its type; its rows are named after their fields.
    if (changeTheSun && (!Choose(driver, "editor_tipos", "LIGHT_DIR") || !driver.WaitForElement("SOLAR", 30s) ||
                         !Choose(driver, "SOLAR", "TRUE")))
        return false;
    return Save(driver);
}

// The numbers of the floor's tile grid, in the file's order.
std::vector<long> FloorTiles(const std::string& text)
{
    std::vector<long> tiles;
    // "tiles" itself, not "tiles_aux".
    const std::string field = "array2d<int> tiles";
    size_t at = text.find(field);
    while (at != std::string::npos && !std::isspace(static_cast<unsigned char>(text[at + field.size()])))
        at = text.find(field, at + 1);
    at = at == std::string::npos ? at : text.find("nrows", at);
    if (at == std::string::npos)
        return tiles;
    std::istringstream in(text.substr(text.find('\n', at)));
    long value = 0;
    while (in >> value)
        tiles.push_back(value);
    return tiles;
}

// F6, Ctrl+O, the scene browser's "Levels" folder and the level `file` clicked; false when a step did not show.
bool OpenALevel(CScreenDriver& driver, const std::string& file)
{
    driver.Key(XK_F6);
    if (!driver.WaitForElement("editor_guardar", 60s))
        return false;
    driver.Chord(XK_Control_L, XK_o);
    return driver.WaitForElement("file_list/[Levels]", 30s) && driver.Click("file_list/[Levels]") &&
           driver.WaitForElement("file_list/" + file, 30s) && driver.Click("file_list/" + file);
}

// The sample level with a floor: the floor's rows show once it is read.
bool OpenTheSampleLevel(CScreenDriver& driver)
{
    // The single floor is selected with the level.
    return OpenALevel(driver, "Sample_Floor.qet") && driver.WaitForElement("TILES_HEIGHT", 60s).has_value() &&
           !driver.Report().Find("message_box");
}

// Not the black around the level (the floor lies dark: no light of the menus reaches it).
bool Lit(const SShot& shot, int x, int y)
{
    const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
    return shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2] > 12;
}

// A window point right of `left` where the floor shows (the rest of the view is black): of the points whose
// 9 x 9 neighbourhood shows the floor, the one nearest to the middle of the floor's picture.
std::optional<std::pair<int, int>> FloorPoint(const SShot& shot, int left)
{
    double sx = 0.0, sy = 0.0, n = 0.0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = std::max(left, 0); x < shot.width; ++x)
            if (Lit(shot, x, y))
                sx += x, sy += y, n += 1.0;
    if (n < 400.0)
        return std::nullopt;
    std::optional<std::pair<int, int>> best;
    double bestDistance = 0.0;
    for (int y = 4; y + 4 < shot.height; ++y)
        for (int x = std::max(left, 4); x + 4 < shot.width; ++x)
        {
            bool solid = true;
            for (int dy = -4; dy <= 4 && solid; ++dy)
                for (int dx = -4; dx <= 4 && solid; ++dx)
                    solid = Lit(shot, x + dx, y + dy);
            const double d = (x - sx / n) * (x - sx / n) + (y - sy / n) * (y - sy / n);
            if (solid && (!best || d < bestDistance))
                best = std::make_pair(x, y), bestDistance = d;
        }
    return best;
}

// The pixels within `radius` of a point that differ by more than 24 in a channel between two pictures.
int ChangedAround(const SShot& a, const SShot& b, int cx, int cy, int radius)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    int changed = 0;
    for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, a.height); ++y)
        for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, a.width); ++x)
        {
            const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])) > 24)
                {
                    ++changed;
                    break;
                }
        }
    return changed;
}

const char* Program()
{
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    return program && *program ? program : "";
}

} // namespace

TEST(AppScreensEditorSaveTest, TheEditorsSaveKeepsEveryObjectOfTheSceneAcrossARestart)
{
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "no Xvfb on this machine";
    CScreenDriver driver(display, Program());
    ASSERT_TRUE(driver.Prepare(960, 540));
    const fs::path scene = driver.Folder() / "scene.qet";
    const std::vector<std::string> shipped = TopLevelObjects(ReadAll(scene));
    ASSERT_GE(shipped.size(), 3u);
    for (const char* kept : {"LIGHT_AMBIENT", "LIGHT_DIR", "CONSOLE"})
        ASSERT_EQ(std::count(shipped.begin(), shipped.end(), kept), 1) << kept;

    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_EQ(SunSolar(ReadAll(scene)), "no");
    ASSERT_TRUE(SaveThroughTheEditor(driver, true)) << Shown(driver.Report());
    const std::string saved = ReadAll(scene);
    EXPECT_EQ(TopLevelObjects(saved), shipped) << saved.substr(0, 2000);
    EXPECT_EQ(SunSolar(saved), "yes") << "the change made in the sun's row:\n" << saved.substr(0, 600);
    EXPECT_EQ(driver.Close(120s), 0);

    // The file read back by the next start and saved again holds the same objects.
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_TRUE(SaveThroughTheEditor(driver, false)) << Shown(driver.Report());
    EXPECT_EQ(TopLevelObjects(ReadAll(scene)), shipped);
    EXPECT_EQ(SunSolar(ReadAll(scene)), "yes") << "the change read back";
    EXPECT_EQ(driver.Close(120s), 0);
}

// The sample level with its floor, opened from the editor's scene browser as its keys say, and saved back: the
// rewritten level holds its objects and every tile; the next start opens it again.
TEST(AppScreensEditorSaveTest, ALevelWithAFloorOpensFromTheEditorsBrowserAndIsSavedBackWhole)
{
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "no Xvfb on this machine";
    CScreenDriver driver(display, Program());
    ASSERT_TRUE(driver.Prepare(960, 540));
    const fs::path level = driver.Folder() / "Levels" / "Sample_Floor.qet";
    const std::string shipped = ReadAll(level);
    const std::vector<long> tiles = FloorTiles(shipped);
    ASSERT_EQ(tiles.size(), 24u * 24u) << "ncols and nrows are read past";

    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_TRUE(OpenTheSampleLevel(driver)) << Shown(driver.Report());
    ASSERT_TRUE(Save(driver)) << Shown(driver.Report());
    const std::string saved = ReadAll(level);
    EXPECT_NE(saved, shipped) << "written by the editor";
    EXPECT_EQ(TopLevelObjects(saved), TopLevelObjects(shipped)) << saved.substr(0, 1500);
    // Each tile's height and wall style as the file gave them (the floor adds the bits it derives, and the
    // quicksand's edges their textures).
    const std::vector<long> written = FloorTiles(saved);
    ASSERT_EQ(written.size(), tiles.size());
    int differ = 0;
    std::string which;
    for (size_t i = 0; i < tiles.size(); ++i)
        if ((written[i] & 0x7FF) != (tiles[i] & 0x7FF))
        {
            ++differ;
            which += " " + std::to_string(i) + ":" + std::to_string(tiles[i]) + "->" + std::to_string(written[i]);
        }
    EXPECT_EQ(differ, 0) << which;
    EXPECT_EQ(driver.Close(120s), 0);

    // Read back by the next start and saved again: the same objects and tiles.
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_TRUE(OpenTheSampleLevel(driver)) << Shown(driver.Report());
    ASSERT_TRUE(Save(driver)) << Shown(driver.Report());
    EXPECT_EQ(TopLevelObjects(ReadAll(level)), TopLevelObjects(shipped));
    EXPECT_EQ(FloorTiles(ReadAll(level)), written);
    EXPECT_EQ(driver.Close(120s), 0);
}

// The tutorial as a user finds it: the tutorial level opened from the browser, the panel's "Herramientas", the
// toolbar's tutorial button and the box that names the tutorial; its first step waits for "next". Closing the
// window while it runs ends the program cleanly.
TEST(AppScreensEditorSaveTest, TheTutorialStartsFromTheToolbarAndTheProgramClosesWhileItRuns)
{
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "no Xvfb on this machine";
    CScreenDriver driver(display, Program());
    ASSERT_TRUE(driver.Prepare(960, 540));
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_TRUE(OpenALevel(driver, "Sample_Tutorial.qet")) << Shown(driver.Report());
    ASSERT_TRUE(driver.WaitForElement("editor_herramientas", 60s) && driver.Click("editor_herramientas"))
        << Shown(driver.Report());
    // The tool buttons grow into their places over a few frames.
    ASSERT_TRUE(driver.WaitForElement("tutorial", 30s)) << Shown(driver.Report());
    driver.Settle(30);
    ASSERT_TRUE(driver.Click("tutorial")) << Shown(driver.Report());
    ASSERT_TRUE(driver.WaitForElement("ok", 30s)) << Shown(driver.Report());
    driver.Click("ok");
    ASSERT_TRUE(driver.WaitForElement("next", 60s)) << "the first step waits for next:\n" << Shown(driver.Report());
    driver.Settle(10);
    ASSERT_TRUE(driver.Click("next"));
    // The second step waits on the floor's tiles: no button.
    EXPECT_TRUE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("next"); }, 30s).Find("next") ==
                std::nullopt)
        << Shown(driver.Report());
    EXPECT_EQ(driver.Close(120s), 0);
}

// A tile of the sample level edited as a user edits it: the title steps aside for the 3-D view while the editor
// is open, the level opens seen from above; a click on a tile selects it with the brush, its height typed into
// its row raises it; saved, the level holds that one tile changed, and the next start reads it back. F6 closes
// the editor and the title is back as it was and takes a click.
TEST(AppScreensEditorSaveTest, ATileClickedThroughTheWindowIsEditedSavedAndReadBack)
{
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "no Xvfb on this machine";
    CScreenDriver driver(display, Program());
    ASSERT_TRUE(driver.Prepare(960, 540));
    const fs::path level = driver.Folder() / "Levels" / "Sample_Floor.qet";
    const std::vector<long> shipped = FloorTiles(ReadAll(level));
    ASSERT_EQ(shipped.size(), 24u * 24u);

    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    const std::optional<SReportedElement> credits = driver.Report().Find("btn_creditos");
    ASSERT_TRUE(credits);
    ASSERT_TRUE(OpenTheSampleLevel(driver)) << Shown(driver.Report());
    // The title's buttons no longer show: nothing of the screen lies over the level.
    EXPECT_FALSE(driver.Report().Find("btn_creditos")) << Shown(driver.Report());
    EXPECT_FALSE(driver.Report().Find("Scr_PantallaInicio")) << Shown(driver.Report());

    const std::optional<SReportedElement> panel = driver.Report().Find("object_editor");
    ASSERT_TRUE(panel);
    // The level is seen from above its middle, which stands at the middle of the window: there the floor lights
    // up under the pointer (the floor lies dark: no light of the menus reaches it).
    const std::pair<int, int> middle(driver.Width() / 2, driver.Height() / 2);
    driver.MoveTo(middle.first, middle.second);
    driver.Settle(10);
    const SShot above = driver.Shot();
    const std::optional<std::pair<int, int>> tile = FloorPoint(above, panel->x + panel->width + 10);
    ASSERT_TRUE(tile) << "no floor in the 3-D view";
    EXPECT_LT(std::abs(tile->first - middle.first) + std::abs(tile->second - middle.second), 150);

    driver.ClickAt(tile->first, tile->second);
    // The panel's rows are made again for the selection.
    driver.Settle(20);
    ASSERT_TRUE(driver.WaitForElement("TILES_HEIGHT", 30s)) << Shown(driver.Report());
    driver.MoveTo(driver.Width() - 20, driver.Height() - 20);
    driver.Settle(10);
    const SShot selected = driver.Shot();
    // The height's value opens a number field over itself; a click there lets the user type the height.
    ASSERT_TRUE(driver.Click("TILES_HEIGHT"));
    driver.Settle(5);
    ASSERT_TRUE(driver.Click("TILES_HEIGHT"));
    driver.Type("3");
    driver.Key(XK_Return);
    driver.MoveTo(driver.Width() - 20, driver.Height() - 20);
    driver.Settle(20);
    const SShot raised = driver.Shot();
    SaveShot(raised, "editor_floor_raised.png");
    EXPECT_GT(ChangedAround(selected, raised, tile->first, tile->second, 40), 20)
        << "the raised tile shows in the view";
    ASSERT_TRUE(Save(driver)) << Shown(driver.Report());

    // One tile changed: its height code is that of 3 units, (3 + 64) * 2; every other tile's height and wall
    // style are as shipped.
    const std::vector<long> written = FloorTiles(ReadAll(level));
    ASSERT_EQ(written.size(), shipped.size());
    std::vector<size_t> raisedTiles;
    std::string others;
    for (size_t i = 0; i < shipped.size(); ++i)
        if ((written[i] & 0xFF) != (shipped[i] & 0xFF))
            raisedTiles.push_back(i);
        else if ((written[i] & 0x7FF) != (shipped[i] & 0x7FF))
            others += " " + std::to_string(i);
    ASSERT_EQ(raisedTiles.size(), 1u);
    EXPECT_EQ(written[raisedTiles[0]] & 0xFF, 134) << "tile " << raisedTiles[0];
    EXPECT_EQ(others, "") << "tiles whose wall style changed";

    // F6 closes the editor: the title is back where it was and takes a click.
    ASSERT_TRUE(driver.Click("ok"));
    driver.Key(XK_F6);
    EXPECT_TRUE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("object_editor"); }, 30s).Find("object_editor") ==
        std::nullopt);
    const std::optional<SReportedElement> back = driver.WaitForElement("btn_creditos", 30s);
    ASSERT_TRUE(back) << Shown(driver.Report());
    EXPECT_EQ(back->x, credits->x);
    EXPECT_EQ(back->y, credits->y);
    ASSERT_TRUE(driver.Click("btn_creditos"));
    EXPECT_TRUE(driver.WaitForScreen("Scr_Credits", 60s)) << Shown(driver.Report());
    EXPECT_EQ(driver.Close(120s), 0);

    // The next start reads the raised tile: saved again, the level holds the same tiles.
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    ASSERT_TRUE(OpenTheSampleLevel(driver)) << Shown(driver.Report());
    ASSERT_TRUE(Save(driver)) << Shown(driver.Report());
    // What the tiles hold (height, wall style, texture, quicksand, light); the floor derives the rest again
    // from them when it reads them.
    const std::vector<long> again = FloorTiles(ReadAll(level));
    ASSERT_EQ(again.size(), written.size());
    const long held = 0x7FFF | 1L << 28 | 1L << 30;
    std::string differ;
    for (size_t i = 0; i < again.size(); ++i)
        if ((again[i] & held) != (written[i] & held))
            differ += " " + std::to_string(i) + ":" + std::to_string(written[i]) + "->" + std::to_string(again[i]);
    EXPECT_EQ(differ, "");
    EXPECT_EQ(again[raisedTiles[0]] & 0xFF, 134);
    EXPECT_EQ(driver.Close(120s), 0);
}
