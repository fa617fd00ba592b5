// The match day as a user meets it: the program started as the README's run
// command starts it (no "/simulator") and played through its window by the
// screens' test driver. From the title a new game for one manager; the day
// loop's screens left with their continue button up to his first match day;
// from the hub a match simulated to full time (the pre-match and full-time
// pictures against reviewed references) and back to the hub on the next
// match day; and, with the optimised program, a match watched in the 3-D
// match from the pre-match screen's watch button, through the half-time
// screen's watch button, to the full-time screen.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

void MatchDayType(CScreenDriver& driver, const char* text)
{
    for (const char* c = text; *c; ++c)
        driver.Key(XStringToKeysym(std::string(1, *c).c_str()));
}

// The mean of the three channels over a box of the picture (window pixels).
double MatchDayBrightness(const SShot& shot, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    size_t n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, shot.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, shot.width); ++x)
        {
            const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
            sum += (shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2]) / 3.0;
            ++n;
        }
    return n ? sum / double(n) : 0.0;
}

// The share of a box's pixels that are green above their red and blue (the formation diagrams' pitch).
double GreenShare(const SShot& shot, const SReportedElement& e)
{
    size_t green = 0, n = 0;
    for (int y = std::max(e.y, 0); y < std::min(e.y + e.height, shot.height); ++y)
        for (int x = std::max(e.x, 0); x < std::min(e.x + e.width, shot.width); ++x)
        {
            const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
            const int r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
            green += g > r + 12 && g > b + 12;
            ++n;
        }
    return n ? double(green) / double(n) : 0.0;
}

// How far a picture is from a reviewed reference of the same size: the mean difference of the channels over
// blocks of 16 by 16 pixels (small moves and the texts' anti-aliasing average out), 0 to 255.
double DistanceToReference(const SShot& shot, const char* name)
{
    const std::string path = std::string(QV_TEST_FIXTURES) + "/app/" + name;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data)
        return 255.0;
    if (w != shot.width || h != shot.height)
    {
        stbi_image_free(data);
        return 255.0;
    }
    double total = 0.0;
    size_t blocks = 0;
    for (int by = 0; by + 16 <= h; by += 16)
        for (int bx = 0; bx + 16 <= w; bx += 16)
        {
            double a[3] = {}, b[3] = {};
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x)
                {
                    const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
                    for (int c = 0; c < 3; ++c)
                    {
                        a[c] += shot.rgb[at + c];
                        b[c] += data[at + c];
                    }
                }
            for (int c = 0; c < 3; ++c)
                total += std::abs(a[c] - b[c]) / 256.0;
            blocks += 3;
        }
    stbi_image_free(data);
    return blocks ? total / double(blocks) : 255.0;
}

// The program on a private display, driven to the manager's first match day.
class AppScreensMatchDay
{
public:
    // `config`: lines added to the window's config.txt; `limitSeconds`: how long the program may run.
    AppScreensMatchDay(const std::string& program, int width, int height, const char* config, unsigned limitSeconds)
        : m_iWidth(width), m_iHeight(height), m_sConfig(config), m_uLimit(limitSeconds),
          // A display with room around a small window: the program finds no display mode under its own.
          m_tDisplay(width < 800 ? 800 : width, width < 800 ? 600 : height), m_tDriver(m_tDisplay, program)
    {
    }

    bool Ready() { return m_tDisplay.Ready(); }

    // The title, a new game with one manager at the first club offered, and the day loop's screens left with
    // their continue button until the hub shows.
    void StartToTheHub()
    {
        ASSERT_TRUE(m_tDriver.Prepare(m_iWidth, m_iHeight, m_sConfig.c_str()));
        ASSERT_TRUE(m_tDriver.Start(m_uLimit)) << "the window did not open";
        ASSERT_TRUE(m_tDriver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
        ASSERT_TRUE(m_tDriver.WaitForElement("btn_nueva_partida", 60s).has_value());
        // The title's buttons fade in before the screen takes clicks.
        ASSERT_FALSE(m_tDriver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
        ASSERT_TRUE(m_tDriver.Click("btn_nueva_partida"));
        ASSERT_TRUE(m_tDriver.WaitForScreen("Scr_NuevaPartida", 180s)) << m_tDriver.Report().screen;
        ASSERT_TRUE(m_tDriver.WaitForElement("fila_equipo_0", 60s).has_value());
        ASSERT_FALSE(m_tDriver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s).locked);
        ASSERT_TRUE(m_tDriver.Drag("fila_equipo_0", "TablaSlot1"));
        // The profile manager asks who manages the club: a new manager is made.
        ASSERT_TRUE(m_tDriver.WaitForElement("ProfileManager", 30s).has_value()) << "the profile manager";
        ASSERT_TRUE(m_tDriver.Click("perfil_nombre"));
        MatchDayType(m_tDriver, "ana");
        ASSERT_TRUE(m_tDriver.Click("perfil_crear"));
        const SScreenReport slot = m_tDriver.WaitFor(
            [](const SScreenReport& r) { return !r.Find("ProfileManager") && r.Find("NavContinue"); }, 30s);
        ASSERT_FALSE(slot.Find("ProfileManager").has_value()) << "the profile was not taken";
        ContinueUntil("Scr_DiaPartido", 600s);
    }

    // Each screen the day loop shows is left with its continue button until `screen` is current.
    void ContinueUntil(const std::string& screen, std::chrono::seconds limit)
    {
        if (!m_tDriver.ContinueUntil(screen, limit))
            FAIL() << "never reached " << screen << "; on " << m_tDriver.Report().screen;
    }

    // A click on a screen's button once it is shown and the screen settled.
    void Press(const std::string& screen, const char* button)
    {
        ASSERT_TRUE(m_tDriver.WaitForScreen(screen, 120s)) << "on " << m_tDriver.Report().screen;
        ASSERT_TRUE(m_tDriver.WaitForElement(button, 30s).has_value()) << button;
        m_tDriver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
        ASSERT_TRUE(m_tDriver.Click(button)) << button;
    }

    void End()
    {
        EXPECT_EQ(m_tDriver.Close(60s), 0);
        const std::string trace = m_tDriver.Trace();
        for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR"})
            EXPECT_EQ(trace.find(error), std::string::npos) << error;
    }

    int m_iWidth, m_iHeight;
    std::string m_sConfig;
    unsigned m_uLimit;
    CPrivateDisplay m_tDisplay;
    CScreenDriver m_tDriver;
};

} // namespace

TEST(AppScreensMatchDayTest, AMatchSimulatedFromTheHubReachesFullTimeAndTheNextMatchDay)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    // The optimised program when one is given: the day loop's first days are quicker.
    const char* given = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    AppScreensMatchDay game(given ? given : "", 960, 540, "", 900);
    if (!game.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver& driver = game.m_tDriver;
    game.StartToTheHub();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(driver.Report().Find("menu_competiciones").has_value()) << "the hub's menus";

    // The pre-match screen: both formations on their pitches, the three ways to play.
    game.Press("Scr_DiaPartido", "btn_jugar");
    ASSERT_TRUE(driver.WaitForScreen("Scr_PrevioPartido", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("btn_resultado_fin", 30s).has_value());
    std::this_thread::sleep_for(3s);
    const SShot preMatch = driver.Shot();
    SaveShot(preMatch, "app_screens_matchday_prematch.png");
    const SScreenReport pre = driver.Report();
    for (const char* diagram : {"esquema_local", "esquema_visitante"})
    {
        const std::optional<SReportedElement> e = pre.Find(diagram);
        ASSERT_TRUE(e.has_value()) << diagram;
        EXPECT_GT(GreenShare(preMatch, *e), 0.2) << diagram << ": the pitch";
    }
    for (const char* button : {"btn_resultado_fin", "btn_resultado_1", "btn_ver"})
        EXPECT_TRUE(pre.Find(button).has_value()) << button;
    EXPECT_LT(DistanceToReference(preMatch, "matchday_prematch.png"), 18.0) << "the reviewed pre-match picture";

    // The whole match simulated: the full-time screen with the match's marks.
    ASSERT_TRUE(driver.Click("btn_resultado_fin"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_FinalPartido", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("marcador", 30s).has_value()) << "the score";
    std::this_thread::sleep_for(3s);
    const SShot fullTime = driver.Shot();
    SaveShot(fullTime, "app_screens_matchday_fulltime.png");
    EXPECT_FALSE(driver.Report().Find("penalties").has_value()) << "a simulated shoot-out is played already";
    const std::optional<SReportedElement> home = driver.Report().Find("esquema_local");
    ASSERT_TRUE(home.has_value());
    EXPECT_GT(GreenShare(fullTime, *home), 0.2);
    EXPECT_LT(DistanceToReference(fullTime, "matchday_fulltime.png"), 18.0) << "the reviewed full-time picture";

    // Going on: the day loop to the next match day, the hub again, which keeps the game played so far.
    const fs::path saves = driver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    EXPECT_FALSE(fs::exists(saves / "autosave.sav")) << "saved before the manager came back";
    game.ContinueUntil("Scr_DiaPartido", 600s);
    EXPECT_TRUE(driver.Report().Find("btn_jugar").has_value());
    EXPECT_TRUE(fs::exists(saves / "autosave.sav")) << "the autosave after the match";
    game.End();
}

TEST(AppScreensMatchDayWatchTest, AMatchWatchedFromThePreMatchAndHalfTimeButtonsReachesFullTime)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    // The optimised program: the sanitized one plays the match several times slower than real time.
    const char* given = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    if (!given || !*given)
        GTEST_SKIP() << "QV_WINDOW_MATCH_PROGRAM names no optimised program";
    // The match's window as the other whole-match window test has it: small, from the broadcast gantry, for
    // Mesa's software renderer.
    AppScreensMatchDay game(given, 640, 360, "\tint sim_default_camera 0\n", 1500);
    if (!game.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver& driver = game.m_tDriver;
    game.StartToTheHub();
    if (HasFatalFailure())
        return;
    game.Press("Scr_DiaPartido", "btn_jugar");
    game.Press("Scr_PrevioPartido", "btn_ver");
    ASSERT_TRUE(driver.WaitForScreen("Scr_Simulador", 120s)) << driver.Report().screen;
    // Each period in the 3-D match at its highest speed; at each break the half-time screen's watch button.
    int halfTimes = 0;
    const auto end = std::chrono::steady_clock::now() + 12min;
    std::string screen;
    while (std::chrono::steady_clock::now() < end)
    {
        const SScreenReport r = driver.Report();
        if (r.screen != screen)
        {
            std::printf("[watch] %s\n", r.screen.c_str());
            std::fflush(stdout);
        }
        screen = r.screen;
        if (r.Settled("Scr_FinalPartido"))
            break;
        if (r.Settled("Scr_MitadPartido") && !r.locked && r.Find("btn_ver"))
        {
            ++halfTimes;
            driver.Click("btn_ver");
            driver.WaitFor([](const SScreenReport& now) { return now.screen != "Scr_MitadPartido"; }, 60s);
            continue;
        }
        if (r.screen == "Scr_Simulador" && !r.Find("loading"))
            driver.Key(XK_KP_Add);
        // A screen pushed over the match (the substitutions after an injury): the manager goes back to it.
        else if (r.pending == "-" && !r.switching && !r.locked && r.screen != "Scr_MitadPartido" &&
                 r.screen != "Scr_Simulador" && r.screen != "Scr_Cortinilla")
            for (const char* back : {"NavMenu", "NavBack"})
                if (driver.Click(back))
                    break;
        std::this_thread::sleep_for(500ms);
    }
    if (screen != "Scr_FinalPartido")
    {
        const SScreenReport last = driver.Report();
        std::string shown;
        for (const SReportedElement& e : last.elements)
            shown += " " + e.name + (e.enabled ? "" : "(off)");
        SaveShot(driver.Shot(), "app_screens_matchday_stuck.png");
        FAIL() << "the match did not reach full time: on " << screen << (last.locked ? " (locked)" : "") << " after "
               << halfTimes << " half-time presses; shown:" << shown;
    }
    EXPECT_GE(halfTimes, 1) << "through the half-time screen";
    ASSERT_TRUE(driver.WaitForElement("marcador", 30s).has_value());
    const SShot fullTime = driver.Shot();
    SaveShot(fullTime, "app_screens_matchday_watched.png");
    game.End();
}
