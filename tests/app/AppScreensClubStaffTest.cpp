// The club's staff screens as a user meets them: the program started as the
// README's run command starts it, on a private X server, and played only by
// the window's input. A saved game in which one player of the manager's club
// is injured is loaded through the title's load screen; a scripted button on
// the day loop's screen opens the training screen, where a player is dragged
// into a training group; the navigation bar's tab leads to the injuries
// screen, where the injured player is dragged onto a treatment place. Both
// screens are left and entered again through the tabs: the player still
// trains and the injured player is still treated, in the report and in the
// picture. Last, a click on his row of the squad screen opens his card.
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

// The day loop's screen (whichever it is) offers the training screen, as the match-day hub's menu will.
const char* const kTrainingButton = R"(
-- A white button on the screen (once) that opens the target screen.
local function AddButton(screen, name, y, target)
    if screen and not screen:GetChild(name) then
        local button = UIElement.New(Vector2.New(40, y), 200, 80)
        button.name = name
        local on = button:SetImageUnique("on")
        on.paint = 14
        on.color = Color.New(1, 1, 1, 1)
        button.OnClick = function() qvn.PushScreen(target) end
        screen:AddElement(button)
    end
end

local call = UI.CallScreen
local own = {Scr_PantallaInicio = true, Scr_LoadPartida = true, Scr_Entrenamiento = true,
             Scr_CuidadoLesiones = true, Scr_Cortinilla = true}
function UI.CallScreen(name, method, ...)
    local result = call(name, method, ...)
    if (method == "Init" or method == "OnScreenEnter") and not own[name] and qvn.GetCurrentUser() then
        AddButton(qvn.GetScreen(name), "test_training", 40, "Scr_Entrenamiento")
    end
    return result
end

-- The injuries screen, which calls no screen function of its scripts, offers the squad screen once its injured
-- table is built, as the sporting director's tabs will.
local tableCall = UI.TableCall
function UI.TableCall(kind, className)
    local fill = tableCall(kind, className)
    if kind ~= "TableFillTabla" or className ~= "CQvnUILesionadosDescriptor" then
        return fill
    end
    return function(...)
        if fill then
            fill(...)
        end
        AddButton(qvn.GetScreen("Scr_CuidadoLesiones"), "test_squad", 140, "Scr_Plantilla")
    end
end
)";

// The player ids the test plays with.
struct SSavedGame
{
    bool saved = false;
    std::vector<uint32_t> trainees;
    uint32_t injured = 0;
};

// A new game of the sample world with one manager at club 1001, one of his players injured for long, saved as
// "slot0" into the user folder of the program's copy.
SSavedGame SaveGameWithAnInjury(const fs::path& copy)
{
    SSavedGame out;
    out.saved = SaveSlot0Into(copy, "Lesionado", [&out](CQvnMain&, CQvnEquipo& club) {
        club.SetMaxTratamiento(12);
        for (uint32_t i : {5u, 6u, 8u, 9u})
            out.trainees.push_back(club.GetJugadorPorTitularidad(i)->m_uId);
        CQvnJugador* injured = club.GetJugadorPorTitularidad(7);
        injured->SetLesion(200.0f, QVN_LESION_ROTURA_FIBRILAR);
        out.injured = injured->m_uId;
        return true;
    });
    return out;
}

// The mean of a channel over the element's box, inset by a quarter of its size (window pixels).
double MeanChannel(const SShot& shot, const SReportedElement& e, int channel)
{
    double sum = 0.0;
    size_t n = 0;
    for (int y = e.y + e.height / 4; y < e.y + e.height * 3 / 4; ++y)
        for (int x = e.x + e.width / 4; x < e.x + e.width * 3 / 4; ++x)
        {
            const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3 + size_t(channel);
            if (at < shot.rgb.size())
            {
                sum += shot.rgb[at];
                ++n;
            }
        }
    return n ? sum / double(n) : 0.0;
}

const std::set<std::string> kDayLoopScreens = {
    "Scr_EquiposEnCompeticiones", "Scr_Pretemporada",   "Scr_DiaPartido",   "Scr_ComienzoLiga",
    "Scr_SorteoCompeticiones",    "Scr_ResumenJornada", "Scr_PrevioPartido"};

} // namespace

TEST(AppScreensClubStaffTest, APlayerInATrainingGroupAndAnInjuredOneInTreatmentStayThere)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display(960, 540);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    CScreenDriver driver(display, program ? program : "");
    ASSERT_TRUE(driver.Prepare(960, 540));
    const SSavedGame game = SaveGameWithAnInjury(driver.Folder());
    ASSERT_TRUE(game.saved) << "the saved game was not made";
    std::ofstream(driver.Folder() / "scripts" / "TestTrainingButton.lua") << kTrainingButton;
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    // The title's load screen loads the game; the day loop shows its screen.
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s).locked);
    ASSERT_TRUE(driver.Click("btn_cargar"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_LoadPartida", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("savegame_slot0", 30s).has_value());
    ASSERT_TRUE(driver.Click("savegame_slot0"));
    const SScreenReport season = driver.WaitFor(
        [](const SScreenReport& r) {
            return r.Settled(r.screen) && kDayLoopScreens.count(r.screen) > 0 && r.Find("test_training");
        },
        180s);
    ASSERT_TRUE(season.Find("test_training").has_value()) << season.screen;

    // The training screen: a player of the squad dragged onto the first place of the passing group (group 1).
    const auto settled = [&driver](const char* screen) {
        return driver.WaitFor([screen](const SScreenReport& r) { return r.Settled(screen) && !r.locked; }, 60s)
            .Settled(screen);
    };
    ASSERT_TRUE(driver.Click("test_training"));
    ASSERT_TRUE(settled("Scr_Entrenamiento")) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("entrenamiento_plaza_1_0", 30s).has_value());
    std::string trainee;
    for (uint32_t id : game.trainees)
    {
        const std::string row = "entrenar_jugador_" + std::to_string(id);
        if (!driver.WaitForElement(row, 10s) || !driver.Drag(row, "entrenamiento_plaza_1_0"))
            continue;
        if (driver.WaitForElement("entrenando_" + std::to_string(id), 10s))
        {
            trainee = std::to_string(id);
            break;
        }
    }
    ASSERT_FALSE(trainee.empty()) << "no player joined the group";
    std::this_thread::sleep_for(1s);
    const SShot training = driver.Shot();
    SaveShot(training, "app_club_staff_training.png");
    const SScreenReport trainingReport = driver.Report();
    const std::optional<SReportedElement> taken = trainingReport.Find("entrenamiento_plaza_1_0");
    const std::optional<SReportedElement> free = trainingReport.Find("entrenamiento_plaza_1_1");
    ASSERT_TRUE(taken && free);
    EXPECT_GT(MeanChannel(training, *taken, 2), MeanChannel(training, *free, 2) + 15.0)
        << "a taken place is drawn in its blue";

    // The tab of the injuries screen: the injured player dragged onto the first treatment place.
    ASSERT_TRUE(driver.Click("NavSwap1"));
    ASSERT_TRUE(settled("Scr_CuidadoLesiones")) << driver.Report().screen;
    const std::string injured = std::to_string(game.injured);
    ASSERT_TRUE(driver.WaitForElement("lesionado_" + injured, 30s).has_value()) << "the injured player's row";
    ASSERT_TRUE(driver.WaitForElement("tratamiento_plaza_0", 30s).has_value());
    ASSERT_TRUE(driver.Drag("lesionado_" + injured, "tratamiento_plaza_0"));
    ASSERT_TRUE(driver.WaitForElement("tratado_" + injured, 30s).has_value()) << "the player is treated";
    EXPECT_TRUE(driver.Report().Find("tratamiento_plaza_11").has_value()) << "a manager's club treats twelve";
    std::this_thread::sleep_for(1s);
    const SShot treatment = driver.Shot();
    SaveShot(treatment, "app_club_staff_treatment.png");
    const SScreenReport treatmentReport = driver.Report();
    const std::optional<SReportedElement> treated = treatmentReport.Find("tratamiento_plaza_0");
    const std::optional<SReportedElement> empty = treatmentReport.Find("tratamiento_plaza_1");
    ASSERT_TRUE(treated && empty);
    EXPECT_GT(MeanChannel(treatment, *treated, 2), MeanChannel(treatment, *empty, 2) + 15.0)
        << "a treated place is drawn in its colour";

    // Left and entered again: both stay where they were put.
    ASSERT_TRUE(driver.Click("NavSwap3"));
    ASSERT_TRUE(settled("Scr_Entrenamiento")) << driver.Report().screen;
    EXPECT_TRUE(driver.WaitForElement("entrenando_" + trainee, 30s).has_value()) << "the player still trains";
    ASSERT_TRUE(driver.Click("NavSwap1"));
    ASSERT_TRUE(settled("Scr_CuidadoLesiones")) << driver.Report().screen;
    EXPECT_TRUE(driver.WaitForElement("tratado_" + injured, 30s).has_value()) << "the player is still treated";

    // The squad screen: a click on the injured player's row opens his card, and only his card.
    ASSERT_TRUE(driver.WaitForElement("test_squad", 30s).has_value());
    ASSERT_TRUE(driver.Click("test_squad"));
    ASSERT_TRUE(settled("Scr_Plantilla")) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("plantilla_jugador_" + injured, 30s).has_value()) << "his row";
    ASSERT_FALSE(driver.Report().Find("player_window").has_value());
    ASSERT_TRUE(driver.Click("plantilla_jugador_" + injured));
    EXPECT_TRUE(driver.WaitForElement("player_window", 30s).has_value()) << "the player's card";
    // The card comes in from the right: the picture once it rests.
    std::optional<SReportedElement> card = driver.Report().Find("player_window");
    for (int i = 0; i < 60 && card; ++i)
    {
        std::this_thread::sleep_for(500ms);
        const std::optional<SReportedElement> now = driver.Report().Find("player_window");
        const bool still = now && now->x == card->x;
        card = now;
        if (still)
            break;
    }
    EXPECT_TRUE(card.has_value()) << "the card stays open";
    SaveShot(driver.Shot(), "app_club_staff_squad.png");
    EXPECT_FALSE(driver.Report().Find("ver_ofertas_win").has_value()) << "his offers open only from their cell";

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
}
