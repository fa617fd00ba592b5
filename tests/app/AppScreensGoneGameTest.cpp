// Pop-up windows left open over a game that goes: the program started as the
// README's run command starts it, on a private X server, played only by the
// window's input. A saved game is loaded through the title's load screen; a
// scripted button of the day loop's screen opens a screen whose pop-up
// window is opened and left open; another scripted button leads to the hub,
// whose quit leads to the title. The window stays there, and the title's
// continue loads the saved game again, which frees every footballer and club
// of the first game. A click on the window must read nothing of the freed
// game (the sanitizers watch the program); the window closes and the game
// goes on.
#include "game/SeasonWorld.h"

#include <gtest/gtest.h>

#include "app/SavedGameCopy.h"
#include "app/ScreenDriver.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

const char* const kScripts = R"(
local function AddButton(screen, name, y, click)
    if screen and not screen:GetChild(name) then
        local button = UIElement.New(Vector2.New(40, y), 200, 80)
        button.name = name
        local on = button:SetImageUnique("on")
        on.paint = 14
        on.color = Color.New(1, 1, 1, 1)
        button.OnClick = click
        screen:AddElement(button)
    end
end

local call = UI.CallScreen
local own = {Scr_PantallaInicio = true, Scr_LoadPartida = true, Scr_Cortinilla = true}
local leads = {Scr_Juveniles = true, Scr_Alineacion = true}
function UI.CallScreen(name, method, ...)
    local result = call(name, method, ...)
    if (method == "Init" or method == "OnScreenEnter") and qvn.GetCurrentUser() then
        if leads[name] then
            -- Back to the hub, whose quit leads to the title.
            AddButton(qvn.GetScreen(name), "test_hub", 40, function() qvn.GoToScreen("Scr_DiaPartido") end)
        elseif not own[name] then
            AddButton(qvn.GetScreen(name), "test_youth", 40, function() qvn.PushScreen("Scr_Juveniles") end)
            AddButton(qvn.GetScreen(name), "test_lineup", 140, function() qvn.PushScreen("Scr_Alineacion") end)
        end
    end
    return result
end
)";

// A new game of the sample world with one manager at club 1001 and a youth footballer in his club, saved as
// "slot0" into the user folder of the program's copy; the youth's id, 0 when the game was not saved.
uint32_t SaveGameWithAYouth(const fs::path& copy)
{
    uint32_t youth = 0;
    const bool saved = SaveSlot0Into(copy, "Juvenil", [&youth](CQvnMain&, CQvnEquipo& club) {
        if (club.m_arrJuveniles.count == 0)
        {
            // The last of the line-up order goes down to the youth team.
            CQvnJugador* down = club.GetJugadorPorTitularidad(club.m_arrJugadores.count - 1);
            if (!down)
                return false;
            down->SetEquipo(club.m_iId, true, nullptr, true);
        }
        if (club.m_arrJuveniles.count == 0 || !club.m_arrJuveniles[0])
            return false;
        youth = club.m_arrJuveniles[0]->m_uId;
        return true;
    });
    return saved ? youth : 0;
}

// The element's place once it rests (the card slides in).
std::optional<SReportedElement> Resting(CScreenDriver& driver, const std::string& name)
{
    std::optional<SReportedElement> at = driver.WaitForElement(name, 30s);
    // Three still looks in a row: on a slow machine a window's slide can stall for one frame.
    for (int i = 0, still = 0; i < 80 && at && still < 3; ++i)
    {
        std::this_thread::sleep_for(250ms);
        const std::optional<SReportedElement> now = driver.Report().Find(name);
        still = now && now->x == at->x && now->y == at->y ? still + 1 : 0;
        at = now;
    }
    return at;
}

// The program started on the saved game, loaded through the title's load screen; false when it did not get there.
bool StartOnTheSavedGame(CScreenDriver& driver)
{
    std::ofstream(driver.Folder() / "scripts" / "TestGoneGame.lua") << kScripts;
    if (!driver.Start() || !driver.WaitForScreen("Scr_PantallaInicio", 180s) ||
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked || !driver.Click("btn_cargar") ||
        !driver.WaitForScreen("Scr_LoadPartida", 60s) || !driver.WaitForElement("savegame_slot0", 30s) ||
        !driver.Click("savegame_slot0"))
        return false;
    return driver
        .WaitFor([](const SScreenReport& r) { return r.Settled(r.screen) && !r.locked && r.Find("test_youth"); }, 180s)
        .Find("test_youth")
        .has_value();
}

bool Settle(CScreenDriver& driver, const char* screen, std::chrono::seconds limit = 60s)
{
    return driver.WaitFor([screen](const SScreenReport& r) { return r.Settled(screen) && !r.locked; }, limit)
        .Settled(screen);
}

// From a screen with the scripted way to the hub: the hub's quit, its question, the title.
bool QuitToTheTitle(CScreenDriver& driver)
{
    return driver.Click("test_hub") && Settle(driver, "Scr_DiaPartido") && driver.WaitForElement("btn_salir", 30s) &&
           driver.Click("btn_salir") && driver.WaitForElement("dialog_ok", 30s) && driver.Click("dialog_ok") &&
           Settle(driver, "Scr_PantallaInicio", 120s);
}

// The title's continue loads the last saved game (the load screen's rows may lie under the window left open).
bool ContinueTheSavedGame(CScreenDriver& driver)
{
    return driver.Click("btn_continuar") &&
           driver
               .WaitFor([](const SScreenReport& r) { return r.Settled(r.screen) && !r.locked && r.Find("test_youth"); },
                        180s)
               .Find("test_youth")
               .has_value();
}

void ExpectACleanEnd(CScreenDriver& driver)
{
    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}

} // namespace

TEST(AppScreensGoneGameTest, TheShirtNumbersOfAFootballerWhoseGameWentChangeNothingAndTheGameGoesOn)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display, "");
    ASSERT_TRUE(driver.Prepare(960, 540));
    const uint32_t youth = SaveGameWithAYouth(driver.Folder());
    ASSERT_NE(youth, 0u) << "the saved game was not made";
    ASSERT_TRUE(StartOnTheSavedGame(driver)) << driver.Report().screen;

    // The youth screen, the youth's card and its shirt numbers.
    ASSERT_TRUE(driver.Click("test_youth"));
    ASSERT_TRUE(Settle(driver, "Scr_Juveniles")) << driver.Report().screen;
    const std::string row = "plantilla_jugador_" + std::to_string(youth);
    ASSERT_TRUE(driver.WaitForElement(row, 30s).has_value()) << "the youth's row";
    ASSERT_TRUE(driver.Click(row));
    ASSERT_TRUE(Resting(driver, "player_window").has_value()) << "the youth's card";
    // A click the busy program lost is made again, as a user would, once the first had time to open it.
    bool numbers = false;
    for (int attempt = 0; attempt < 3 && !numbers; ++attempt)
    {
        ASSERT_TRUE(Resting(driver, "dorsal_btn").has_value()) << "the card's shirt-number button";
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
        ASSERT_TRUE(driver.Click("dorsal_btn")) << "the card's shirt-number button";
        numbers = driver.WaitForElement("dorsal_38", 30s).has_value();
    }
    ASSERT_TRUE(numbers && Resting(driver, "dorsal_38").has_value()) << "the shirt-number window";

    // Quit to the title under both windows.
    ASSERT_TRUE(QuitToTheTitle(driver)) << driver.Report().screen;
    // The card covers the title's buttons: it is closed, the shirt numbers stay.
    ASSERT_TRUE(driver.Report().Find("dorsal_38").has_value()) << "the shirt numbers stay over the title";
    ASSERT_TRUE(driver.Click("box_close"));
    ASSERT_FALSE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("player_window"); }, 30s).Find("player_window"))
        << "the card closes";
    // The game loaded again: the footballer the shirt numbers were opened for is freed.
    ASSERT_TRUE(ContinueTheSavedGame(driver)) << driver.Report().screen;

    // A free number of the old window: nothing of the gone game is read or changed, and the window goes.
    ASSERT_TRUE(driver.Report().Find("dorsal_38").has_value()) << "the shirt numbers stay over the loaded game";
    ASSERT_TRUE(driver.Click("dorsal_38"));
    EXPECT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.Find("dorsal_38"); }, 30s).Find("dorsal_38"))
        << "the shirt numbers close";
    ASSERT_LT(driver.Ended(), 0) << "the program ended after the click";

    // The game goes on: the youth screen of the loaded game opens again and lists the youth.
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    driver.Click("test_youth");
    EXPECT_TRUE(
        driver.WaitFor([](const SScreenReport& r) { return r.Settled("Scr_Juveniles"); }, 60s).Settled("Scr_Juveniles"))
        << driver.Report().screen;
    EXPECT_TRUE(driver.WaitForElement(row, 30s).has_value()) << "the loaded game's youth";

    ExpectACleanEnd(driver);
}

TEST(AppScreensGoneGameTest, TheDemarcationWindowOfAClubWhoseGameWentChangesNothingAndTheGameGoesOn)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    CScreenDriver driver(display, "");
    ASSERT_TRUE(driver.Prepare(960, 540));
    ASSERT_NE(SaveGameWithAYouth(driver.Folder()), 0u) << "the saved game was not made";
    ASSERT_TRUE(StartOnTheSavedGame(driver)) << driver.Report().screen;

    // The line-up screen: the first starter's marker opens the demarcation window, the best players for his place.
    ASSERT_TRUE(driver.Click("test_lineup"));
    ASSERT_TRUE(Settle(driver, "Scr_Alineacion")) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("back_btn", 30s).has_value()) << "the starters' markers";
    ASSERT_TRUE(driver.Click("back_btn"));
    ASSERT_TRUE(Resting(driver, "demarcacion_win").has_value()) << "the demarcation window";

    ASSERT_TRUE(QuitToTheTitle(driver)) << driver.Report().screen;
    ASSERT_TRUE(driver.Report().Find("demarcacion_win").has_value()) << "the window stays over the title";
    ASSERT_TRUE(ContinueTheSavedGame(driver)) << driver.Report().screen;

    // The old window's list scrolled and a row of it clicked: nothing of the gone game is read or changed, and
    // the window goes.
    const std::optional<SReportedElement> window = driver.Report().Find("demarcacion_win");
    ASSERT_TRUE(window.has_value()) << "the window stays over the loaded game";
    const int x = window->x + window->width / 2, y = window->y + window->height / 2;
    driver.MoveTo(x, y);
    for (unsigned wheel : {Button5, Button5, Button5, Button4})
    {
        driver.Button(x, y, wheel, true);
        driver.Button(x, y, wheel, false);
        std::this_thread::sleep_for(200ms);
    }
    driver.ClickAt(x, y);
    EXPECT_FALSE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("demarcacion_win"); }, 30s).Find("demarcacion_win"))
        << "the window closes";
    ASSERT_LT(driver.Ended(), 0) << "the program ended after the click";

    // The game goes on: the loaded game's line-up screen opens.
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    driver.Click("test_lineup");
    EXPECT_TRUE(Settle(driver, "Scr_Alineacion")) << driver.Report().screen;
    EXPECT_TRUE(driver.WaitForElement("back_btn", 30s).has_value()) << "the loaded game's line-up";
    ExpectACleanEnd(driver);
}
