// A manager's name and a save's name as a user types them, from the README's
// run command on a private X server: a new manager "José Luis O'Neil-Pérez"
// made in the new game's profile manager (accented letters typed as the
// keyboard gives them), his name on the hub's top bar, a save of the game
// whose name is typed past the field's 24 characters; then the program
// again: the profile manager lists the profile by its name, a second manager
// whose file would be the first one's is refused with a word under the field
// and the first file stays as it was, the load screen lists the save by the
// name as far as it was taken, and the game loaded shows the manager's name
// on the hub. Texts are read from the pictures by OCR.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"
#include "app/ScreenText.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The texts' own size: the canvas of the screens is 1920 x 1080.
constexpr int kWidth = 1920, kHeight = 1080;
// As typed (the test's quoted texts are Windows-1252, as the program's); the profile keeps its name in capitals.
const char kName[] = "José Luis O'Neil-Pérez";
const char kNameUpper[] = "JOSÉ LUIS O'NEIL-PÉREZ";
const char kNameOtherCase[] = "josé luis o'neil-pérez";
// 35 characters typed into the save's name, 24 taken.
const char kSaveTyped[] = "Mi partida con el equipo de siempre";
const char kSaveKept[] = "Mi partida con el equipo";

const std::set<std::string> kDayLoopScreens = {
    "Scr_EquiposEnCompeticiones", "Scr_Pretemporada",        "Scr_DiaPartido",     "Scr_Cortinilla",
    "Scr_ComienzoLiga",           "Scr_SorteoCompeticiones", "Scr_ResumenJornada", "Scr_PrevioPartido"};

// A Windows-1252 text of Latin-1 characters in UTF-8, as the disk spells names.
std::string Utf8(const std::string& text)
{
    std::string out;
    for (const unsigned char c : text)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A picture of the window with the pointer put in a corner where it covers no text.
SShot ShotClear(CScreenDriver& driver)
{
    driver.MoveTo(kWidth - 2, kHeight / 2);
    std::this_thread::sleep_for(500ms);
    return driver.Shot();
}

// Whether OCR reads the text in the box, within `edits` of it.
testing::AssertionResult Reads(const SShot& shot, SBox box, const std::string& wanted, size_t edits = 2,
                               bool block = false)
{
    SReadOptions options;
    options.m_bBlock = block;
    std::string read;
    if (ShowsText(shot, box, wanted, edits, &read, options))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "read \"" << read << "\" where \"" << wanted << "\" is shown";
}

// A character typed as the keyboard gives it: a key of the server's map, with Shift for a capital; a letter the
// map has no key for (é) gets a spare key of its own first, as an input method would.
class CKeyboard
{
public:
    CKeyboard(CPrivateDisplay& display, CScreenDriver& driver) : m_rDisplay(display), m_rDriver(driver) {}
    ~CKeyboard()
    {
        for (const KeyCode code : m_vBorrowed)
        {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(m_rDisplay.m_pDisplay, code, 1, &none, 1);
        }
        XSync(m_rDisplay.m_pDisplay, False);
    }
    CKeyboard(const CKeyboard&) = delete;
    CKeyboard& operator=(const CKeyboard&) = delete;

    // A text of Latin-1 characters (Windows-1252 bytes, which are their code points).
    void Type(const std::string& text)
    {
        for (const unsigned char c : text)
            Press(c);
    }

private:
    void Press(uint32_t cp)
    {
        // Latin-1 keysyms are their code points; the capitals of ASCII letters are the small letters' keys with
        // Shift.
        const bool capital = cp >= 'A' && cp <= 'Z';
        const KeySym sym = capital ? KeySym(cp - 'A' + 'a') : KeySym(cp);
        KeyCode code = XKeysymToKeycode(m_rDisplay.m_pDisplay, sym);
        unsigned state = capital ? ShiftMask : 0;
        if (code != 0 && sym > 0x7F)
            state = 0;
        if (code == 0)
            code = Borrow(sym);
        if (code == 0)
            return;
        XSetInputFocus(m_rDisplay.m_pDisplay, m_rDriver.m_tWindow, RevertToParent, CurrentTime);
        for (const int type : {KeyPress, KeyRelease})
        {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = m_rDisplay.m_pDisplay;
            e.xkey.window = m_rDriver.m_tWindow;
            e.xkey.root = DefaultRootWindow(m_rDisplay.m_pDisplay);
            e.xkey.time = CurrentTime;
            e.xkey.same_screen = True;
            e.xkey.keycode = code;
            e.xkey.state = state;
            XSendEvent(m_rDisplay.m_pDisplay, m_rDriver.m_tWindow, True,
                       type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
            XFlush(m_rDisplay.m_pDisplay);
            m_rDriver.Settle();
        }
    }
    // A key code the map leaves empty, given the symbol on both levels.
    KeyCode Borrow(KeySym sym)
    {
        Display* d = m_rDisplay.m_pDisplay;
        int low = 0, high = 0, per = 0;
        XDisplayKeycodes(d, &low, &high);
        KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &per);
        if (!map)
            return 0;
        KeyCode found = 0;
        for (int code = high; code >= low && !found; --code)
        {
            bool empty = true;
            for (int k = 0; k < per; ++k)
                empty = empty && map[(code - low) * per + k] == NoSymbol;
            if (empty && std::find(m_vBorrowed.begin(), m_vBorrowed.end(), code) == m_vBorrowed.end())
                found = KeyCode(code);
        }
        XFree(map);
        if (!found)
            return 0;
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(d, found, 2, both, 1);
        XSync(d, False);
        m_vBorrowed.push_back(found);
        // The program takes the new map from the server's notice before the key comes.
        m_rDriver.Settle(5);
        return found;
    }

    CPrivateDisplay& m_rDisplay;
    CScreenDriver& m_rDriver;
    std::vector<KeyCode> m_vBorrowed;
};

// The title settled, its menu open to clicks.
void ToTheTitle(CScreenDriver& driver)
{
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
}

// From the title: a new game, the first club dragged into the first slot, the profile manager open.
void ToTheProfileManager(CScreenDriver& driver)
{
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 60s).has_value());
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s).locked);
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value()) << "the profile manager";
}

// The hub's top bar: each club's manager over its name, the home club's at the left, the away club's at the right.
void ExpectTheNameOnTheHub(CScreenDriver& driver, const char* when)
{
    ASSERT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 60s)) << driver.Report().screen;
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    std::this_thread::sleep_for(500ms);
    const SShot hub = ShotClear(driver);
    SaveShot(hub, (std::string("app_screens_manager_name_hub_") + when + ".png").c_str());
    const testing::AssertionResult home = Reads(hub, SBox{0, 0, kWidth / 2, 32}, kName, 2, true);
    const testing::AssertionResult away = Reads(hub, SBox{kWidth / 2, 0, kWidth / 2, 32}, kName, 2, true);
    EXPECT_TRUE(home || away) << when << ": the hub's bar; at the left " << home.message() << "; at the right "
                              << away.message();
}

} // namespace

TEST(AppScreensManagerNameTest, AManagersNameKeepsItsAccentsAcrossARestartAndASaveNameStopsAtItsLimit)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    if (!CanReadText())
        GTEST_SKIP() << "no tesseract with its Spanish data on this machine";
    CPrivateDisplay display(kWidth, kHeight);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    CScreenDriver driver(display, program ? program : "");
    ASSERT_TRUE(driver.Prepare(kWidth, kHeight));
    ASSERT_TRUE(driver.Start()) << "the window did not open";
    const fs::path user = driver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    const fs::path profileFile = user / "Perfiles" / (Utf8(kNameUpper) + ".pro");
    {
        CKeyboard keyboard(display, driver);
        ToTheTitle(driver);
        ToTheProfileManager(driver);
        if (HasFatalFailure())
            return;

        // The name typed as it is written: the field shows it whole.
        ASSERT_TRUE(driver.Click("perfil_nombre"));
        keyboard.Type(kName);
        // A click on the window beside the field takes the keyboard from it: its caret no longer stands at the
        // text's end.
        const std::optional<SReportedElement> window = driver.Report().Find("ProfileManager");
        ASSERT_TRUE(window.has_value());
        driver.ClickAt(window->x + 12, window->y + window->height - 12);
        const SShot typed = ShotClear(driver);
        SaveShot(typed, "app_screens_manager_name_typed.png");
        const std::optional<SReportedElement> field = driver.Report().Find("perfil_nombre");
        ASSERT_TRUE(field.has_value());
        EXPECT_TRUE(Reads(typed, BoxOf(*field), kName)) << "the field";
        ASSERT_TRUE(driver.Click("perfil_crear"));
        ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("ProfileManager"); }, 30s)
                         .Find("ProfileManager"))
            << "the profile was not made";

        // On into the season up to the hub, where the bar shows the manager's name as he typed it.
        ASSERT_TRUE(driver.WaitForElement("NavContinue", 30s).has_value());
        driver.WaitFor([](const SScreenReport& r) { return r.Find("NavContinue") && r.Find("NavContinue")->enabled; },
                       10s);
        ASSERT_TRUE(driver.Click("NavContinue"));
        ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 600s)) << driver.Report().screen;
        ExpectTheNameOnTheHub(driver, "new");
        EXPECT_TRUE(fs::exists(profileFile)) << "the profile's file, in capitals with its accents";

        // A save named past the field's limit: the field stops at 24 characters, which is the name listed.
        ASSERT_TRUE(driver.WaitForElement("btn_guardar", 30s).has_value());
        ASSERT_TRUE(driver.Click("btn_guardar"));
        ASSERT_TRUE(driver.WaitForScreen("Scr_SavePartida", 60s)) << driver.Report().screen;
        ASSERT_TRUE(driver.WaitForElement("savegame_new", 30s).has_value());
        ASSERT_TRUE(driver.Click("savegame_new"));
        ASSERT_TRUE(driver.WaitForElement("savegame_name", 30s).has_value());
        keyboard.Type(kSaveTyped);
        const SShot naming = ShotClear(driver);
        SaveShot(naming, "app_screens_manager_name_save.png");
        const std::optional<SReportedElement> saveField = driver.Report().Find("savegame_name");
        ASSERT_TRUE(saveField.has_value());
        EXPECT_TRUE(Reads(naming, BoxOf(*saveField), kSaveKept, 1)) << "the field";
        driver.Key(XK_Return);
        EXPECT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 60s)) << driver.Report().screen;
        EXPECT_TRUE(fs::exists(user / "slot0.sav"));
    }
    EXPECT_EQ(driver.Close(60s), 0);
    std::string before;
    {
        std::ifstream in(profileFile, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(before.empty());

    // The program again. The profile manager lists the manager by his name; a second manager whose file would be
    // his is refused, and his file stays as it was.
    ASSERT_TRUE(driver.Start()) << "the window did not open again";
    {
        CKeyboard keyboard(display, driver);
        ToTheTitle(driver);
        ToTheProfileManager(driver);
        if (HasFatalFailure())
            return;
        const std::optional<SReportedElement> listed = driver.WaitForElement("perfil_1", 30s);
        ASSERT_TRUE(listed.has_value()) << "the profile listed";
        const SShot list = ShotClear(driver);
        SaveShot(list, "app_screens_manager_name_list.png");
        EXPECT_TRUE(Reads(list, BoxOf(*listed), kNameUpper)) << "the profiles' list";
        ASSERT_TRUE(driver.Click("perfil_nombre"));
        keyboard.Type(kNameOtherCase);
        ASSERT_TRUE(driver.Click("perfil_crear"));
        const std::optional<SReportedElement> warning = driver.WaitForElement("perfil_aviso", 30s);
        ASSERT_TRUE(warning.has_value()) << "no word on the refusal";
        EXPECT_TRUE(driver.Report().Find("ProfileManager").has_value()) << "the manager stays open";
        const SShot refused = ShotClear(driver);
        SaveShot(refused, "app_screens_manager_name_refused.png");
        EXPECT_TRUE(Reads(refused, BoxOf(*warning), "Ya hay un manager con ese nombre"));
        ASSERT_TRUE(driver.Click("perfil_cerrar"));
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("ProfileManager"); }, 30s);
    }
    {
        std::ifstream in(profileFile, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the first manager's file";
    }
    size_t profiles = 0;
    for (const auto& entry : fs::directory_iterator(user / "Perfiles"))
        profiles += entry.path().extension() == ".pro";
    EXPECT_EQ(profiles, 1u);

    // The load screen lists the save by what its field took; the game loaded shows the manager on the hub.
    ASSERT_TRUE(driver.Click("nueva_partida_back"));
    ToTheTitle(driver);
    ASSERT_TRUE(driver.Click("btn_cargar"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_LoadPartida", 60s)) << driver.Report().screen;
    const std::optional<SReportedElement> row = driver.WaitForElement("savegame_slot0", 30s);
    ASSERT_TRUE(row.has_value());
    const SShot load = ShotClear(driver);
    SaveShot(load, "app_screens_manager_name_load.png");
    // The save's name stands at the row's top left, over the club's name, left of the first separator (x 345);
    // the manager's name at the bottom, right-aligned at x 825.
    EXPECT_TRUE(Reads(load, SBox{row->x + 72, row->y, 265, row->height / 2 + 2}, kSaveKept, 1)) << "the row";
    EXPECT_TRUE(Reads(load, SBox{row->x + 590, row->y + row->height / 2 - 2, 240, row->height / 2 + 2}, kName))
        << "the row's manager";
    // The titles above, right-aligned: "Manager" over the manager's name (x 825), the game's mode over the
    // competition (x 1158), not "Manager" a second time.
    EXPECT_TRUE(Reads(load, SBox{row->x + 700, row->y + 4, 132, row->height / 2 - 2}, "Manager")) << "the title";
    EXPECT_TRUE(Reads(load, SBox{row->x + 960, row->y + 4, 202, row->height / 2 - 2}, "Modo desafío")) << "the mode";
    ASSERT_TRUE(driver.Click("savegame_slot0"));
    const SScreenReport loaded = driver.WaitFor(
        [](const SScreenReport& r) { return r.Settled(r.screen) && kDayLoopScreens.count(r.screen) > 0; }, 180s);
    ASSERT_TRUE(kDayLoopScreens.count(loaded.screen)) << loaded.screen;
    ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 300s)) << driver.Report().screen;
    ExpectTheNameOnTheHub(driver, "loaded");

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
