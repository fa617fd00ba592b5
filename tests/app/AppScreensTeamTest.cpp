// The team's screens as a manager meets them: the program started as the
// README's run command starts it (no arguments) on a private X server, a new
// game started through the title and new-game screens, then, from the day
// loop's first screen, the line-up screen, where a substitute is dragged into
// the starting eleven, and the tactics screen, where another formation is
// chosen on the formation panel. Both stay with the club: the day loop's
// screen, entered again, reads them back from the game (the test's script
// names what it reads in elements the driver sees). The tactics screen's
// picture is kept next to the test binary and checked against a reviewed
// reference within a tolerance.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// On the match-day hub, after its own Lua Init (each time it is built): buttons to the line-up and the tactics,
// and the club's sixth starter, first substitute and formation read back from the game, as the names of three
// small elements ("probe_<what>_<value>").
const char* const kTeamButtons = R"(
local screen = UI.Screen("Scr_DiaPartido")
local hubInit = screen.Init
local function Button(name, x, target)
    local button = UIElement.New(Vector2.New(x, 40), 160, 80)
    button.name = name
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(1, 1, 1, 1)
    button.OnClick = function() qvn.PushScreen(target) end
    qvn.GetScreen("Scr_DiaPartido"):AddElement(button)
end
local function Probe(name, x)
    local probe = UIElement.New(Vector2.New(x, 140), 20, 20)
    probe.name = name
    qvn.GetScreen("Scr_DiaPartido"):AddElement(probe)
end
function screen:Init(...)
    if hubInit then hubInit(self, ...) end
    Button("test_lineup", 40, "Scr_Alineacion")
    Button("test_tactics", 240, "Scr_Tacticas")
    local club = qvn.GetCurrentEquipo()
    if club then
        Probe("probe_starter5_" .. club:GetJugadorPorTitularidad(5).id, 40)
        Probe("probe_sub0_" .. club:GetJugadorPorTitularidad(11).id, 80)
        Probe("probe_scheme_" .. club.tactica.esquema, 120)
    end
end
)";

// The value a probe of that kind names ("" when none shows).
std::string Probe(const SScreenReport& r, const std::string& what)
{
    const std::string prefix = "probe_" + what + "_";
    for (const SReportedElement& e : r.elements)
        if (e.name.rfind(prefix, 0) == 0)
            return e.name.substr(prefix.size());
    return "";
}

const std::set<std::string> kDayLoopScreensTeam = {
    "Scr_EquiposEnCompeticiones", "Scr_Pretemporada",        "Scr_DiaPartido",     "Scr_Cortinilla",
    "Scr_ComienzoLiga",           "Scr_SorteoCompeticiones", "Scr_ResumenJornada", "Scr_PrevioPartido"};

// The screen once the rows' name cells stand still (its entrance slides them in): two reports some frames apart
// that place them alike.
SScreenReport WhenRowsStandStill(CScreenDriver& driver)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    SScreenReport last = driver.Report();
    while (std::chrono::steady_clock::now() < deadline)
    {
        driver.Settle(5);
        SScreenReport now = driver.Report();
        bool still = !now.locked && now.Find("nombre", 11).has_value();
        for (size_t i = 0; still && i < 12; ++i)
        {
            const std::optional<SReportedElement> a = last.Find("nombre", i), b = now.Find("nombre", i);
            still = a && b && a->x == b->x && a->y == b->y;
        }
        if (still)
            return now;
        last = std::move(now);
    }
    return last;
}

// Back from a pushed screen with the back key (which a locked screen ignores), to the day loop's screen settled
// with its probes.
SScreenReport BackToTheSeason(CScreenDriver& driver)
{
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    driver.Key(XK_Escape);
    return driver.WaitFor(
        [](const SScreenReport& r) { return r.Settled("Scr_DiaPartido") && !Probe(r, "scheme").empty(); }, 60s);
}

} // namespace

TEST(AppScreensTeamTest, ASubstituteDraggedInAndAFormationChosenStayWithTheClub)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    CScreenDriver driver(display, program ? program : "");
    // The assistant's tutorials slide in over the screens as the clicks dismiss them, by the clock: left out, so
    // that the pictures are the screens' own.
    ASSERT_TRUE(driver.Prepare(960, 540, "\tbool disable_welcome_msgs yes\n"));
    std::ofstream(driver.Folder() / "scripts" / "TestTeamButtons.lua") << kTeamButtons;
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    // A new game: the first club of the manager mode's list in the first slot, a new manager, continue into the season.
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 30s).has_value());
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s).locked);
    // The manager mode's lists are sorted (the challenge's are drawn): the same first club on every run.
    ASSERT_TRUE(driver.Click("manager_button"));
    driver.Settle(10);
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 30s).has_value());
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value());
    ASSERT_TRUE(driver.Click("perfil_nombre"));
    driver.Type("eva");
    ASSERT_TRUE(driver.Click("perfil_crear"));
    ASSERT_TRUE(
        driver
            .WaitFor([](const SScreenReport& r) { return r.Find("NavContinue") && r.Find("NavContinue")->enabled; },
                     30s)
            .Find("NavContinue"));
    ASSERT_TRUE(driver.Click("NavContinue"));
    // The day loop's screens left with their continue button up to the match-day hub.
    ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 300s)) << driver.Report().screen;
    const SScreenReport season =
        driver.WaitFor([](const SScreenReport& r) { return !Probe(r, "scheme").empty(); }, 30s);
    const std::string starter = Probe(season, "starter5"), substitute = Probe(season, "sub0"),
                      scheme = Probe(season, "scheme");
    ASSERT_FALSE(starter.empty());
    ASSERT_NE(starter, substitute);

    // The line-up: the first substitute's row dragged onto the sixth starter's.
    ASSERT_TRUE(driver.Click("test_lineup"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Alineacion", 60s)) << driver.Report().screen;
    const SScreenReport lineup = WhenRowsStandStill(driver);
    // The rows' name cells in the tables' order: the eleven starters, then the substitutes.
    const std::optional<SReportedElement> from = lineup.Find("nombre", 11), to = lineup.Find("nombre", 5);
    ASSERT_TRUE(from && to) << "the starters' and substitutes' rows";
    EXPECT_LT(to->y, from->y) << "the starters stand above the substitutes";
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(lineup.Find("rendimiento_progBar", size_t(i)).has_value()) << "the performance bar of row " << i;
    driver.DragBetween(from->x + 20, from->CentreY(), to->x + 20, to->CentreY());
    std::this_thread::sleep_for(1s);
    SaveShot(driver.Shot(), "app_team_lineup.png");
    const SScreenReport back = BackToTheSeason(driver);
    ASSERT_FALSE(Probe(back, "scheme").empty()) << "back on " << back.screen << (back.locked ? ", locked" : "");
    EXPECT_EQ(Probe(back, "starter5"), substitute) << "the substitute starts";
    EXPECT_EQ(Probe(back, "sub0"), starter) << "the starter sits on the bench";

    // The tactics: another formation of the panel's first page.
    ASSERT_TRUE(driver.Click("test_tactics"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Tacticas", 60s)) << driver.Report().screen;
    const SScreenReport tactics = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    for (const char* name : {"tactics_back_frame", "filter_styles", "button_off", "label_style_desc", "tactics_pitch",
                             "tactics_schemes", "tactics_table"})
        EXPECT_TRUE(tactics.Find(name).has_value()) << name;
    // The predefined diagrams are the panel's first "esquema" elements, in the schemes' order.
    const int chosen = scheme == "2" ? 3 : 2;
    const std::optional<SReportedElement> diagram = tactics.Find("esquema", size_t(chosen));
    ASSERT_TRUE(diagram.has_value());
    driver.ClickAt(diagram->CentreX(), diagram->CentreY());
    // Let the figurines move to their new places and the entrance settle.
    std::this_thread::sleep_for(2s);
    const SShot picture = driver.Shot();
    SaveShot(picture, "app_team_tactics.png");
    const std::optional<SReportedElement> pitch = driver.Report().Find("tactics_pitch");
    ASSERT_TRUE(pitch.has_value());
    EXPECT_GT(
        MeanBrightness(picture, pitch->x + 4, pitch->y + 4, pitch->x + pitch->width - 4, pitch->y + pitch->height - 4),
        20.0)
        << "the pitch shows";
    EXPECT_LT(OffReference(picture, "team_tactics.png"), 0.03);

    // The group's tabs on the bar: the set-piece takers (the first tab) with their six kinds of five slots and the
    // two squad tables, then the rival's scouting (the fifth): on the match day, the day's opponent.
    ASSERT_TRUE(driver.Click("NavSwap0"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Tiradores", 60s)) << driver.Report().screen;
    const SScreenReport takers = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    for (const char* name : {"tiradores_titulares", "tiradores_plantilla", "tiradores_seccion_0", "tiradores_seccion_5",
                             "tirador_0_0", "tirador_5_4"})
        EXPECT_TRUE(takers.Find(name).has_value()) << name;
    SaveShot(driver.Shot(), "app_team_takers.png");
    ASSERT_TRUE(driver.Click("NavSwap4"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_VerRival", 60s)) << driver.Report().screen;
    EXPECT_TRUE(driver.WaitFor([](const SScreenReport& r) { return !r.locked && r.Find("rival_table"); }, 30s)
                    .Find("rival_table"));
    SaveShot(driver.Shot(), "app_team_rival.png");
    const SScreenReport again = BackToTheSeason(driver);
    ASSERT_FALSE(Probe(again, "scheme").empty()) << "back on " << again.screen << (again.locked ? ", locked" : "");
    EXPECT_EQ(Probe(again, "scheme"), std::to_string(chosen)) << "the club plays the chosen formation";
    EXPECT_EQ(Probe(again, "starter5"), substitute);

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
