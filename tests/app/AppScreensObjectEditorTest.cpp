// The object editor as a user meets it: the program started as the README's
// run command starts it, F6 on the title opens the editor; its labels are
// read from the window, the directional light's type found by reading the
// type list as it is scrolled and chosen with the mouse, its property rows
// read, its yaw typed into the number popup of its row, the edit undone with
// LCONTROL+Z and redone with LCONTROL+Y, each value read from the popup.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"
#include "app/ScreenText.h"
#include "app/SeasonPlay.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

const char* Program()
{
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    return program && *program ? program : "";
}

// Whether the type list is open: the report lists its shown rows under the box's name.
bool ShowsTypeRows(const SScreenReport& r)
{
    return std::any_of(r.elements.begin(), r.elements.end(),
                       [](const SReportedElement& e) { return e.name.rfind("editor_tipos/", 0) == 0; });
}

// One key's press or release, held past a few of the program's frames.
void SendKey(CPrivateDisplay& display, CScreenDriver& driver, KeySym key, bool pressed, unsigned state)
{
    XSetInputFocus(display.m_pDisplay, driver.m_tWindow, RevertToParent, CurrentTime);
    XEvent e{};
    e.xkey.type = pressed ? KeyPress : KeyRelease;
    e.xkey.display = display.m_pDisplay;
    e.xkey.window = driver.m_tWindow;
    e.xkey.root = DefaultRootWindow(display.m_pDisplay);
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(display.m_pDisplay, key);
    e.xkey.state = state;
    XSendEvent(display.m_pDisplay, driver.m_tWindow, True, pressed ? KeyPressMask : KeyReleaseMask, &e);
    XFlush(display.m_pDisplay);
    driver.Settle();
}

// The left Control key held while the key is pressed and let go.
void WithControl(CPrivateDisplay& display, CScreenDriver& driver, KeySym key)
{
    SendKey(display, driver, XK_Control_L, true, 0);
    SendKey(display, driver, key, true, ControlMask);
    SendKey(display, driver, key, false, ControlMask);
    SendKey(display, driver, XK_Control_L, false, 0);
    driver.Settle(4);
}

// The pointer at the window's right edge, clear of the editor's panel.
SShot ShotClear(CScreenDriver& driver)
{
    driver.MoveTo(driver.Width() - 2, driver.Height() / 2);
    std::this_thread::sleep_for(300ms);
    driver.Settle(4);
    return driver.Shot();
}

testing::AssertionResult Reads(const SShot& shot, SBox box, const std::string& wanted)
{
    std::string read;
    if (ShowsText(shot, box, wanted, 1, &read))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "read '" << read << "' where '" << wanted << "' is shown";
}

// The yaw row's number popup opened by a click on its value button: the popup's number as the report gives it,
// checked against what the window shows there; the popup closed again by a second click.
std::string YawShown(CScreenDriver& driver, const char* when)
{
    if (!driver.Click("YAW"))
        return "(no yaw row)";
    const std::optional<SReportedElement> field = driver.WaitForElement("editor_numero", 10s);
    if (!field)
        return "(no popup)";
    const SShot shot = ShotClear(driver);
    SaveShot(shot, (std::string("app_object_editor_yaw_") + when + ".png").c_str());
    EXPECT_TRUE(Reads(shot, BoxOf(*field), field->caption)) << "the popup " << when;
    driver.Click("YAW");
    driver.WaitFor([](const SScreenReport& r) { return !r.Find("editor_numero"); }, 10s);
    return field->caption;
}

} // namespace

TEST(AppScreensObjectEditorTest, APropertyIsEditedUndoneAndRedoneThroughTheWindow)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    if (!CanReadText())
        GTEST_SKIP() << "no tesseract with Spanish data (tools/setup.sh installs them)";
    CPrivateDisplay display(1280, 720);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display, Program());
    ASSERT_TRUE(driver.Prepare(1280, 720));
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s));
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s);

    // F6: the editor's panel with its labels.
    driver.Key(XK_F6);
    ASSERT_TRUE(driver.WaitForElement("editor_guardar", 60s)) << Shown(driver.Report());
    {
        const SShot shot = ShotClear(driver);
        SaveShot(shot, "app_object_editor_open.png");
        const SScreenReport r = driver.Report();
        for (const auto& [name, caption] : {std::pair{"editor_ayuda", "AYUDA"},
                                            {"editor_tipos_titulo", "TIPOS:"},
                                            {"editor_objetos_titulo", "OBJETOS:"},
                                            {"editor_guardar", "Guardar"}})
        {
            const std::optional<SReportedElement> e = r.Find(name);
            ASSERT_TRUE(e.has_value()) << name;
            EXPECT_EQ(e->caption, caption) << name;
            EXPECT_TRUE(Reads(shot, BoxOf(*e), caption)) << name;
        }
    }

    // The type list opened with a click, its shown rows read as the wheel scrolls it, the directional light's type
    // clicked where it is read: the scene's one light of that type is selected.
    ASSERT_TRUE(driver.Click("editor_tipos"));
    bool chosen = false;
    std::vector<std::string> seen;
    for (int page = 0; page < 16 && !chosen; ++page)
    {
        const SScreenReport r = driver.WaitFor([](const SScreenReport& now) { return ShowsTypeRows(now); }, 10s);
        ASSERT_TRUE(ShowsTypeRows(r)) << "the type list did not open";
        const SShot shot = ShotClear(driver);
        if (page == 0)
            SaveShot(shot, "app_object_editor_types.png");
        std::optional<SReportedElement> last;
        for (const SReportedElement& row : r.elements)
        {
            if (chosen || row.name.rfind("editor_tipos/", 0) != 0)
                continue;
            last = row;
            const std::string text = WithoutSpaces(ReadText(shot, BoxOf(row)));
            seen.push_back(text);
            if (EditDistance(text, "LIGHT_DIR") <= 1)
            {
                driver.ClickAt(row.CentreX(), row.CentreY());
                chosen = true;
            }
        }
        if (!chosen && last)
        {
            driver.Wheel(last->name, -8);
            driver.Settle(4);
        }
    }
    ASSERT_TRUE(chosen) << "no row read as LIGHT_DIR; read: " << testing::PrintToString(seen);
    const SScreenReport selected = driver.WaitFor(
        [](const SScreenReport& r) { return r.Find("editor_tipos") && r.Find("editor_tipos")->caption == "LIGHT_DIR"; },
        10s);
    ASSERT_TRUE(selected.Find("YAW").has_value()) << Shown(selected);

    // The light's rows, each label read where its row stands, left of its control.
    {
        const SShot shot = ShotClear(driver);
        SaveShot(shot, "app_object_editor_rows.png");
        const SScreenReport r = driver.Report();
        std::vector<std::string> labels;
        for (size_t i = 0; i < r.elements.size(); ++i)
        {
            const SReportedElement& row = r.elements[i];
            if (row.name != "editor_fila" || i + 1 >= r.elements.size())
                continue;
            labels.push_back(row.caption);
            // The label stands 25 of the row's 320 units in (after the fold button), before the row's control,
            // which follows the row in the report.
            const SReportedElement& control = r.elements[i + 1];
            const int left = row.x + row.width * 25 / 320;
            const SBox label{left, row.y, control.x - left, row.height};
            EXPECT_TRUE(Reads(shot, label, row.caption)) << "the row " << row.caption;
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"YAW", "PITCH", "COLOR", "R", "G", "B", "A", "SOLAR", "TURN"}));
    }

    // The yaw typed into its row's popup and taken with Enter.
    const std::string before = YawShown(driver, "before");
    ASSERT_FALSE(before.empty());
    ASSERT_NE(before[0], '(') << before;
    const std::string typed = before == "30.00" ? "40" : "30";
    const std::string after = typed + ".00";
    ASSERT_TRUE(driver.Click("YAW"));
    ASSERT_TRUE(driver.WaitForElement("editor_numero", 10s));
    ASSERT_TRUE(driver.Click("editor_numero"));
    driver.Type(typed.c_str());
    driver.Key(XK_Return);
    driver.Settle(6);
    // The popup, open or opened again, holds the new number.
    if (driver.Report().Find("editor_numero"))
    {
        driver.Click("YAW");
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("editor_numero"); }, 10s);
    }
    EXPECT_EQ(YawShown(driver, "edited"), after);

    // LCONTROL+Z takes the edit back, LCONTROL+Y makes it again.
    WithControl(display, driver, XK_z);
    EXPECT_EQ(YawShown(driver, "undone"), before);
    WithControl(display, driver, XK_y);
    EXPECT_EQ(YawShown(driver, "redone"), after);

    EXPECT_EQ(driver.Close(120s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR", "Imagen no encontrada"})
    {
        const size_t at = trace.find(error);
        EXPECT_EQ(at, std::string::npos) << trace.substr(at == std::string::npos ? 0 : at, 160);
    }
}
