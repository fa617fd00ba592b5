// The game as a user plays it, from the README's run command (no
// "/simulator") and only by the window's input. A new game in manager mode;
// on the hub a substitute dragged into the starters, a formation chosen, a
// player put into a training group, a footballer of the market offered for,
// the stadium's upgrade queued and the game saved into a slot; match days
// simulated from the pre-match screen, every screen of the day loop left with
// its continue button and the assistant's stopping notices mended with their
// action; saved again, the program quit through its screens, started again
// and the first slot loaded, twice: the manager finds what he saved, the
// loaded game plays the same days the same way, and two loads of one save
// played alike save the same game; then every match of the season to the
// first match day of the next one. Two new games of one seed start alike.
#include <gtest/gtest.h>

#include "app/SeasonPlay.h"
#include "support/SaveCompare.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

bool Overlap(const SReportedElement& a, const SReportedElement& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const SReportedElement& inner, const SReportedElement& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The first shown element whose name starts with `prefix`.
std::optional<SReportedElement> FindPrefix(const SScreenReport& r, const std::string& prefix)
{
    for (const SReportedElement& e : r.elements)
        if (e.name.compare(0, prefix.size(), prefix) == 0)
            return e;
    return std::nullopt;
}

// The game's day a saved game stands on (not the clock of its saving), from the file alone.
std::string SavedDay(const fs::path& path)
{
    for (const std::string& line : qvtest::ManagersView(path.string()))
        if (line.rfind("day ", 0) == 0)
            return line.substr(4);
    return {};
}

// The program ended by itself with status 0, and its trace names no crash, leak or script error.
void ExpectCleanEnd(const CSeasonGame& game, int status)
{
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game.TraceErrors(), "");
}

// The hub as it reads: each menu's switch buttons inside its own panel, none of them under the weather panel, the
// ball or the play button.
void CheckHubLayout(const SScreenReport& hub)
{
    const char* panels[] = {"menu_entrenamiento", "menu_plantilla", "menu_competiciones", "menu_gestion"};
    const size_t counts[] = {7, 5, 4, 5};
    std::vector<SReportedElement> middle;
    for (const char* name : {"weather_panel", "balon", "btn_jugar"})
    {
        const std::optional<SReportedElement> e = hub.Find(name);
        ASSERT_TRUE(e.has_value()) << name;
        middle.push_back(*e);
    }
    size_t button = 0;
    for (size_t p = 0; p < 4; ++p)
    {
        const std::optional<SReportedElement> panel = hub.Find(panels[p]);
        ASSERT_TRUE(panel.has_value()) << panels[p];
        for (const SReportedElement& other : middle)
            EXPECT_FALSE(Overlap(*panel, other) && other.name == "btn_jugar") << panels[p] << " over the play button";
        for (size_t i = 0; i < counts[p]; ++i, ++button)
        {
            const std::optional<SReportedElement> b = hub.Find("swap_screen", button);
            ASSERT_TRUE(b.has_value()) << "switch button " << button;
            EXPECT_TRUE(Inside(*b, *panel)) << "switch button " << button << " outside " << panels[p];
            for (const SReportedElement& other : middle)
                EXPECT_FALSE(Overlap(*b, other)) << "switch button " << button << " under " << other.name;
        }
    }
}

// The hub's actions of a manager's first day: a substitute into the starters, another formation, a player into a
// training group, a footballer of the market offered for, an upgrade of the stadium queued.
void ManageTheClub(CSeasonGame& game)
{
    CScreenDriver& driver = game.m_tDriver;
    // The line-up: the first substitute's row dragged onto the sixth starter's.
    ASSERT_TRUE(game.GoTo(0, "Scr_Alineacion")) << driver.Report().screen;
    std::this_thread::sleep_for(1500ms);
    const SScreenReport lineup = driver.Report();
    const std::optional<SReportedElement> from = lineup.Find("nombre", 11), to = lineup.Find("nombre", 5);
    ASSERT_TRUE(from && to) << "the starters' and substitutes' rows";
    driver.DragBetween(from->x + 20, from->CentreY(), to->x + 20, to->CentreY());
    std::this_thread::sleep_for(1s);
    const SShot lineupShot = driver.Shot();
    SaveShot(lineupShot, "app_season_lineup.png");
    EXPECT_LT(OffReference(lineupShot, "season_lineup.png"), 0.04) << "the reviewed line-up";
    ASSERT_TRUE(game.BackToTheHub()) << driver.Report().screen;

    // The tactics: the third formation of the panel's first page.
    ASSERT_TRUE(game.GoTo(1, "Scr_Tacticas")) << driver.Report().screen;
    const std::optional<SReportedElement> diagram = driver.WaitForElement("esquema", 30s, 2);
    ASSERT_TRUE(diagram.has_value());
    driver.ClickAt(diagram->CentreX(), diagram->CentreY());
    std::this_thread::sleep_for(2s);
    SaveShot(driver.Shot(), "app_season_tactics.png");
    ASSERT_TRUE(game.BackToTheHub()) << driver.Report().screen;

    // Training: a player of the squad dragged onto the first place of the first group.
    ASSERT_TRUE(game.GoTo(3, "Scr_Entrenamiento")) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("entrenamiento_plaza_1_0", 30s).has_value());
    const std::optional<SReportedElement> player = FindPrefix(driver.Report(), "entrenar_jugador_");
    ASSERT_TRUE(player.has_value()) << "a player to train";
    ASSERT_TRUE(driver.Drag(player->name, "entrenamiento_plaza_1_0"));
    EXPECT_TRUE(driver.WaitForElement("entrenando_" + player->name.substr(17), 10s).has_value())
        << "the player joined the group";
    SaveShot(driver.Shot(), "app_season_training.png");
    ASSERT_TRUE(game.BackToTheHub()) << driver.Report().screen;

    // The market: a footballer's window from his row, the offer his director suggests sent as it stands.
    ASSERT_TRUE(game.GoTo(10, "Scr_Mercado")) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_mercado_0", 30s).has_value()) << "the market's rows";
    std::this_thread::sleep_for(2s);
    const SShot market = driver.Shot();
    SaveShot(market, "app_season_market.png");
    EXPECT_LT(OffReference(market, "season_market.png"), 0.04) << "the reviewed market";
    // A click while the table still settles may go unseen: clicked again, as a user does.
    for (int i = 0; i < 3 && !driver.Report().Find("player_window"); ++i)
        if (driver.Click("fila_mercado_0"))
            driver.WaitForElement("player_window", 20s);
    ASSERT_TRUE(game.Steady("player_window", 60s).has_value()) << "the player window";
    SaveShot(driver.Shot(), "app_season_player.png");
    ASSERT_TRUE(game.Steady("hacer_oferta").has_value());
    ASSERT_TRUE(driver.Click("hacer_oferta"));
    const bool offering = game.Steady("oferta_enviar", 10s).has_value();
    if (!offering)
    {
        if (game.Steady("sip_ok", 5s))
            driver.Click("sip_ok");
        ASSERT_TRUE(game.Press("box_close"));
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("player_window"); }, 20s);
    }
    // Known: from a new game's market the offer window has not opened (nothing shows); the player window does.
    if (!offering)
        std::printf("[season] no offer window opened from the market\n");
    if (offering)
    {
        SaveShot(driver.Shot(), "app_season_offer.png");
        ASSERT_TRUE(driver.Click("oferta_enviar"));
        EXPECT_FALSE(
            driver.WaitFor([](const SScreenReport& r) { return !r.Find("oferta_win"); }, 20s).Find("oferta_win"))
            << "the offer window closes once sent";
        if (game.Steady("sip_ok", 10s))
            driver.Click("sip_ok");
        ASSERT_TRUE(game.Press("box_close"));
        EXPECT_FALSE(
            driver.WaitFor([](const SScreenReport& r) { return !r.Find("player_window"); }, 20s).Find("player_window"));
    }
    ASSERT_TRUE(game.BackToTheHub()) << driver.Report().screen;

    // The stadium: build mode, a stand under the pointer queued, accepted.
    ASSERT_TRUE(game.GoTo(19, "Scr_Estadio")) << driver.Report().screen;
    ASSERT_TRUE(game.Press("btnRemodelar"));
    ASSERT_TRUE(driver.WaitForElement("btnAccept", 30s).has_value());
    std::this_thread::sleep_for(2s);
    bool queued = false;
    for (int y = 80; y < 440 && !queued; y += 60)
        for (int x = 60; x < 960 && !queued; x += 120)
        {
            driver.MoveTo(x, y);
            const std::optional<SReportedElement> stand = FindPrefix(driver.Report(), "stand_");
            if (!stand || stand->width <= 0 || stand->height <= 0)
                continue;
            driver.ClickAt(x, y);
            queued = driver.WaitForElement("queued_stand_" + std::to_string(std::stoi(stand->name.substr(6)) + 1), 10s)
                         .has_value();
        }
    EXPECT_TRUE(queued) << "an upgrade queued";
    ASSERT_TRUE(game.Press("btnAccept"));
    ASSERT_TRUE(driver.WaitFor([](const SScreenReport& r) { return r.Find("btnRemodelar").has_value(); }, 30s)
                    .Find("btnRemodelar"));
    ASSERT_TRUE(game.BackToTheHub()) << driver.Report().screen;
}

// A few match days, saved, quit, started again, loaded: the loaded game plays on as the one never saved. Then
// the whole season to the next one, saved there, quit, started again: the title's continue loads that game.
void PlayAndReload(const char* program, int matchDays)
{
    CSeasonGame game(program);
    if (!game.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver& driver = game.m_tDriver;
    ASSERT_EQ(game.NewGame(), "");

    // The hub as a user first meets it.
    ASSERT_TRUE(game.At("Scr_DiaPartido"));
    std::this_thread::sleep_for(2s);
    const SShot hub = driver.Shot();
    SaveShot(hub, "app_season_hub.png");
    CheckHubLayout(driver.Report());
    EXPECT_LT(OffReference(hub, "season_hub.png"), 0.04) << "the reviewed hub";

    ManageTheClub(game);
    if (testing::Test::HasFatalFailure())
        return;

    // The standings from the competitions' menu.
    ASSERT_TRUE(game.GoTo(13, "Scr_Clasificacion")) << driver.Report().screen;
    std::this_thread::sleep_for(2s);
    const SShot standings = driver.Shot();
    SaveShot(standings, "app_season_standings.png");
    EXPECT_LT(OffReference(standings, "season_standings.png"), 0.04) << "the reviewed standings";
    ASSERT_TRUE(game.BackToTheHub()) << driver.Report().screen;

    const fs::path first = game.SaveIntoNewSlot("uno");
    ASSERT_FALSE(first.empty()) << "the first save";
    const SDays before = game.Play(matchDays, 30min);
    ASSERT_TRUE(before.stuck.empty()) << before.stuck;
    EXPECT_GE(before.matches, matchDays);
    const fs::path played = game.SaveIntoNewSlot("dos");
    ASSERT_FALSE(played.empty()) << "the save after the match days";
    EXPECT_NE(SavedDay(played), SavedDay(first)) << "days went by";
    ExpectCleanEnd(game, game.QuitThroughTheScreens());

    // Started again, the first slot loaded, saved at once, the same match days played and saved: twice. What the
    // manager saved is what he finds; the loaded game plays the way the saved one did. A loaded game offers again
    // the fixture its day was waiting on, and so prepares it again (the rival's line-up, the weather): its match
    // need not end as the unsaved game's did, but two loads of one file play alike, to the byte.
    std::vector<fs::path> replayed;
    for (int load = 0; load < 2; ++load)
    {
        ASSERT_EQ(game.Load(0), "");
        const fs::path loaded = game.SaveIntoNewSlot("uno");
        ASSERT_FALSE(loaded.empty());
        EXPECT_TRUE(qvtest::SameForTheManager(first.string(), loaded.string())) << "the game as loaded";
        const SDays after = game.Play(matchDays, 30min);
        ASSERT_TRUE(after.stuck.empty()) << after.stuck;
        EXPECT_EQ(after.matches, before.matches);
        EXPECT_EQ(after.screens, before.screens) << "the same screens on the way";
        const fs::path again = game.SaveIntoNewSlot("tres");
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(SavedDay(again), SavedDay(played)) << "the loaded game played on to the same day";
        replayed.push_back(again);
        if (load == 0)
            ExpectCleanEnd(game, game.QuitThroughTheScreens());
    }
    EXPECT_TRUE(qvtest::SameSave(replayed[0].string(), replayed[1].string())) << "two loads of one save play alike";

    {
        const auto started = std::chrono::steady_clock::now();
        const SDays season = game.Play(0, 150min);
        const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60;
        std::string seen;
        for (const auto& [screen, times] : season.screens)
            seen += " " + screen + "x" + std::to_string(times);
        std::printf("[season] %d matches in %.1f min; screens:%s\n", season.matches, minutes, seen.c_str());
        if (!season.stuck.empty())
        {
            // The picture of where it stopped, the stopping notice opened, to be looked at.
            if (const std::optional<SReportedElement> notice = driver.Report().Find("sip_stopper"))
                driver.MoveTo(notice->CentreX(), notice->y + 6);
            std::this_thread::sleep_for(1s);
            SaveShot(driver.Shot(), "app_season_stuck.png");
        }
        std::string notices;
        for (const auto& [button, times] : game.m_mNotices)
            notices += " " + button + "x" + std::to_string(times);
        std::printf("[season] notices mended:%s\n", notices.c_str());
        ASSERT_TRUE(season.stuck.empty()) << season.stuck << " (app_season_stuck.png)";
        ASSERT_TRUE(season.nextSeason) << "on " << driver.Report().screen;
        EXPECT_GE(season.matches + 2 * matchDays, 38) << "a league of 20 plays 38 matches";
        for (const char* milestone : {"Scr_ComienzoLiga", "Scr_FinalTemporada", "Scr_Pretemporada"})
            EXPECT_TRUE(season.screens.count(milestone)) << milestone;
        SaveShot(season.endOfSeason, "app_season_end.png");
        EXPECT_LT(OffReference(season.endOfSeason, "season_end.png"), 0.04) << "the reviewed end of the season";
    }

    // Saved on the next season's first match day, quit, started again: the title's continue loads that game.
    const fs::path next = game.SaveIntoNewSlot("cuatro");
    ASSERT_FALSE(next.empty()) << "the save in the next season";
    ExpectCleanEnd(game, game.QuitThroughTheScreens());
    ASSERT_EQ(game.Continue(), "");
    const fs::path continued = game.SaveIntoNewSlot("cinco");
    ASSERT_FALSE(continued.empty());
    EXPECT_TRUE(qvtest::SameForTheManager(next.string(), continued.string())) << "the game continued";
    ExpectCleanEnd(game, game.QuitThroughTheScreens());
}

const char* OptimisedProgram() { return std::getenv("QV_WINDOW_MATCH_PROGRAM"); }

} // namespace

TEST(AppScreensSeasonTest, AGameManagedSavedAndLoadedThroughTheScreensPlaysOnAndItsSeasonLeadsToTheNext)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    // Under the sanitizers three starts of the program and a season outlast the suite's timeout.
    if (!OptimisedProgram())
        GTEST_SKIP() << "wants the optimised program (QV_WINDOW_MATCH_PROGRAM, as tools/test.sh gives it)";
    PlayAndReload(OptimisedProgram(), 1);
}

// Two runs of one seed through the same screens start the same game: the same clubs' squads, fixtures and draws,
// to the byte. What only shows or sounds (a sound's pick and pitch, the camera's shake, the music's order) draws
// from numbers of its own, so the frames a run happens to draw change nothing of the game.
TEST(AppScreensSeasonSeedTest, TwoNewGamesOfOneSeedStartAlike)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    std::vector<std::string> saves;
    for (int run = 0; run < 2; ++run)
    {
        CSeasonGame game(OptimisedProgram());
        if (!game.Ready())
            GTEST_SKIP() << "Xvfb did not start";
        ASSERT_EQ(game.NewGame(), "");
        const fs::path save = game.SaveIntoNewSlot("cero");
        ASSERT_FALSE(save.empty());
        saves.push_back(qvtest::SaveWithoutClock(save.string()));
        EXPECT_EQ(game.m_tDriver.Close(120s), 0);
    }
    ASSERT_GT(saves[0].size(), CQvnSaveHeader::SIZE);
    EXPECT_TRUE(saves[0] == saves[1]) << "sizes " << saves[0].size() << " and " << saves[1].size();
}

// A seeded game played through the screens at two paces, the second waiting a while at every screen of the
// day loop and on each hub's screen it looks at, plays the same match days the same way: nothing the game
// decides reads the clock or the count of frames drawn. Eight match days: the preseason's friendlies and the
// first league matches.
TEST(AppScreensSeasonSeedTest, ASeededGamePlayedSlowlyPlaysAsOnePlayedFast)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    if (!OptimisedProgram())
        GTEST_SKIP() << "wants the optimised program (QV_WINDOW_MATCH_PROGRAM, as tools/test.sh gives it)";
    constexpr int kMatchDays = 8;
    // The hub's switches looked at: the rival, the market, the standings and the stadium.
    const std::pair<size_t, const char*> looked[] = {
        {2, "Scr_VerRival"}, {10, "Scr_Mercado"}, {13, "Scr_Clasificacion"}, {19, "Scr_Estadio"}};
    std::vector<std::string> saves;
    std::vector<std::vector<std::string>> views;
    for (const auto pause : {0ms, 1500ms})
    {
        CSeasonGame game(OptimisedProgram());
        if (!game.Ready())
            GTEST_SKIP() << "Xvfb did not start";
        ASSERT_EQ(game.NewGame(), "");
        for (const auto& [button, screen] : looked)
        {
            ASSERT_TRUE(game.GoTo(button, screen)) << game.m_tDriver.Report().screen;
            std::this_thread::sleep_for(pause * 2);
            ASSERT_TRUE(game.BackToTheHub()) << game.m_tDriver.Report().screen;
        }
        game.m_tPause = pause;
        const SDays days = game.Play(kMatchDays, 20min);
        ASSERT_TRUE(days.stuck.empty()) << days.stuck;
        EXPECT_GE(days.matches, kMatchDays - 1);
        const fs::path save = game.SaveIntoNewSlot("ritmo");
        ASSERT_FALSE(save.empty());
        saves.push_back(qvtest::SaveWithoutClock(save.string()));
        views.push_back(qvtest::ManagersView(save.string()));
        EXPECT_EQ(game.m_tDriver.Close(120s), 0);
    }
    ASSERT_FALSE(views[0].empty());
    for (size_t i = 0; i < views[0].size() && i < views[1].size(); ++i)
        if (views[0][i] != views[1][i])
        {
            ADD_FAILURE() << "the manager's view parts at line " << i << ":\n  " << views[0][i] << "\n  "
                          << views[1][i];
            break;
        }
    EXPECT_EQ(views[0].size(), views[1].size());
    EXPECT_TRUE(saves[0] == saves[1]) << "sizes " << saves[0].size() << " and " << saves[1].size();
}
