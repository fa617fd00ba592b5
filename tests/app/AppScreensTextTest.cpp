// What a player reads, read from the window's pictures: the program started as
// the README's run command starts it, at 1280 x 720 and at 1024 x 768, played
// through its window; the title's captions and version, the new-game screen's
// managers' column, the name typed into the profile manager, the hub's menu
// titles and buttons and its weather panel's club, the line-up's line of
// proportions, its starters' positions and its tutorial, a save's name typed
// into its dialog, the pre-match shirt numbers and ratings, the full-time score
// and scorers are each read by tesseract (ScreenText.h) within an edit distance
// of one of what the program says it shows; what the screens' edges hold lies
// within the window.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"
#include "app/ScreenText.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The pointer (the program draws its own) out of the way of what is read, at the window's right edge.
void PointerAway(CScreenDriver& driver)
{
    driver.MoveTo(driver.Width() - 2, driver.Height() / 2);
    std::this_thread::sleep_for(300ms);
    driver.Settle(4);
}

// A click on an element once the pointer has rested over it for a few frames, the screen unlocked: the
// pointer was sent away for the reading before.
bool ClickRested(CScreenDriver& driver, const std::string& name)
{
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    const std::optional<SReportedElement> e = driver.Report().Find(name);
    if (!e)
        return false;
    driver.MoveTo(e->CentreX(), e->CentreY());
    std::this_thread::sleep_for(300ms);
    driver.Settle(4);
    return driver.Click(name);
}

// Reads each element's box and expects the text; the failures name what was read.
class CReadChecks
{
public:
    explicit CReadChecks(const SShot& shot) : m_rShot(shot) {}

    void Expect(const SReportedElement& e, const std::string& wanted, const SReadOptions& options = {}, int margin = 0)
    {
        std::string read;
        EXPECT_TRUE(ShowsText(m_rShot, BoxOf(e, margin), wanted, 1, &read, options))
            << e.name << ": '" << wanted << "' read as '" << read << "'";
    }

private:
    const SShot& m_rShot;
};

// The program at one window size, driven from the title to the full-time screen.
void ReadThePlayersTexts(int width, int height, const std::string& shots)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    if (!CanReadText())
        GTEST_SKIP() << "no tesseract with Spanish data (tools/setup.sh installs them)";
    CPrivateDisplay display(width, height);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const char* program = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    CScreenDriver driver(display, program ? program : "");
    ASSERT_TRUE(driver.Prepare(width, height));
    ASSERT_TRUE(driver.Start()) << "the window did not open";

    // The title's six captions.
    ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 180s)) << "the title did not show";
    const SScreenReport title = driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s);
    ASSERT_FALSE(title.locked);
    std::this_thread::sleep_for(500ms);
    {
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_title.png").c_str());
        CReadChecks read(shot);
        for (const auto& [name, caption] : {std::pair{"btn_nueva_partida", "Nueva partida"},
                                            {"btn_cargar", "Cargar partida"},
                                            {"btn_perfiles", "Perfiles"},
                                            {"btn_opciones", "Opciones"},
                                            {"btn_creditos", "Créditos"},
                                            {"btn_salir", "Salir"}})
        {
            const std::optional<SReportedElement> e = title.Find(name);
            ASSERT_TRUE(e.has_value()) << name;
            EXPECT_EQ(e->caption, caption) << name;
            read.Expect(*e, caption);
        }
        // The version in the window's bottom right corner. Its word is read: at 1024 x 768 its small figures'
        // dots run into the 4's and the 1's feet.
        const std::optional<SReportedElement> version = title.Find("version");
        ASSERT_TRUE(version.has_value());
        EXPECT_LE(version->x + version->width, width);
        EXPECT_LE(version->y + version->height, height);
        SReadOptions within;
        within.m_bBlock = true;
        read.Expect(*version, "Versión", within);
    }

    // A new game.
    ASSERT_TRUE(ClickRested(driver, "btn_nueva_partida"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_NuevaPartida", 180s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("fila_equipo_0", 60s).has_value());
    ASSERT_FALSE(driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s).locked);

    // The managers' column: its mode buttons, its title and the slots' names read, every part of it and of
    // the club columns within the window (a 4:3 window shows less of the canvas's sides).
    {
        std::this_thread::sleep_for(500ms);
        PointerAway(driver);
        const SScreenReport r = driver.Report();
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_new_game.png").c_str());
        CReadChecks read(shot);
        for (const auto& [name, caption] : {std::pair{"desafio_button", "Desafío"},
                                            {"manager_button", "Manager"},
                                            {"nueva_partida_jugadores", "Managers"}})
        {
            const std::optional<SReportedElement> e = r.Find(name);
            ASSERT_TRUE(e.has_value()) << name;
            read.Expect(*e, caption);
        }
        SReadOptions block;
        block.m_bBlock = true;
        int slots = 0;
        for (const SReportedElement& e : r.elements)
        {
            // A slot's name in its top line, over what it holds.
            if (e.name.rfind("TablaSlot", 0) == 0)
                read.Expect(e, "Jugador " + std::to_string(++slots), block);
            const bool column = e.name == "desafio_button" || e.name == "manager_button" ||
                                e.name == "nueva_partida_jugadores" || e.name.rfind("TablaSlot", 0) == 0 ||
                                e.name.rfind("TablaEquipos", 0) == 0 || e.name.rfind("fila_equipo_", 0) == 0 ||
                                e.name == "label_name" || e.name == "objective_filter" ||
                                e.name == "nueva_partida_back";
            if (column)
            {
                EXPECT_GE(e.x, 0) << e.name;
                EXPECT_LE(e.x + e.width, width) << e.name;
            }
        }
        EXPECT_EQ(slots, 4) << "the sample world's four managers' slots";
    }

    // Manager mode's league filter: its last division stands within the filter's box.
    ASSERT_TRUE(ClickRested(driver, "manager_button"));
    {
        const SScreenReport r =
            driver.WaitFor([](const SScreenReport& now) { return now.Find("league_filter").has_value(); }, 10s);
        const std::optional<SReportedElement> filter = r.Find("league_filter");
        ASSERT_TRUE(filter.has_value()) << "the league filter";
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_league_filter.png").c_str());
        SReadOptions block;
        block.m_bBlock = true;
        CReadChecks(shot).Expect(*filter, "Tercera", block);
    }
    // With the third division chosen its groups show, every one within the filter's box.
    ASSERT_TRUE(ClickRested(driver, "league_division_3"));
    {
        const SScreenReport r =
            driver.WaitFor([](const SScreenReport& now) { return now.Find("league_group_1").has_value(); }, 10s);
        const std::optional<SReportedElement> filter = r.Find("league_filter");
        ASSERT_TRUE(filter.has_value());
        int groups = 0;
        for (const SReportedElement& e : r.elements)
        {
            const bool group = e.name.rfind("league_group_", 0) == 0;
            if (group || e.name.rfind("league_division_", 0) == 0)
            {
                groups += group ? 1 : 0;
                EXPECT_GE(e.x, filter->x) << e.name;
                EXPECT_LE(e.x + e.width, filter->x + filter->width) << e.name;
                EXPECT_LE(e.x + e.width, width) << e.name;
            }
        }
        EXPECT_GT(groups, 0) << "the third division's groups";
        SaveShot(driver.Shot(), (shots + "_league_groups.png").c_str());
    }
    ASSERT_TRUE(ClickRested(driver, "desafio_button"));
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);

    // The name typed into the profile manager shows in its field as it is typed.
    ASSERT_TRUE(driver.Drag("fila_equipo_0", "TablaSlot1"));
    ASSERT_TRUE(driver.WaitForElement("ProfileManager", 30s).has_value()) << "the profile manager";
    ASSERT_TRUE(driver.Click("perfil_nombre"));
    driver.Type("marta");
    {
        const SScreenReport r = driver.WaitFor(
            [](const SScreenReport& now) {
                return now.Find("perfil_nombre") && !now.Find("perfil_nombre")->caption.empty();
            },
            10s);
        const std::optional<SReportedElement> field = r.Find("perfil_nombre");
        ASSERT_TRUE(field.has_value());
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_profile.png").c_str());
        CReadChecks(shot).Expect(*field, field->caption);
    }
    ASSERT_TRUE(driver.Click("perfil_crear"));
    ASSERT_TRUE(
        driver.WaitFor([](const SScreenReport& r) { return !r.Find("ProfileManager") && r.Find("NavContinue"); }, 30s)
            .Find("NavContinue"));
    ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 600s)) << driver.Report().screen;

    // The hub: its four menus' titles above them, every button of the menus, save, options and quit.
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    std::this_thread::sleep_for(1s);
    {
        const SScreenReport hub = driver.Report();
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_hub.png").c_str());
        CReadChecks read(shot);
        SReadOptions block;
        block.m_bBlock = true;
        for (const auto& [menu, caption] : {std::pair{"menu_competiciones", "Competiciones"},
                                            {"menu_gestion", "Gestión"},
                                            {"menu_entrenamiento", "Entrenamiento"},
                                            {"menu_plantilla", "Plantilla"}})
        {
            const std::optional<SReportedElement> e = hub.Find(menu);
            ASSERT_TRUE(e.has_value()) << menu;
            // The title stands on the menu's top edge.
            SReportedElement above = *e;
            above.height = height / 16;
            above.y = e->y - above.height;
            read.Expect(above, caption, block);
        }
        int buttons = 0;
        for (const SReportedElement& e : hub.elements)
            if (e.name == "swap_screen")
            {
                ++buttons;
                read.Expect(e, e.caption);
            }
        EXPECT_EQ(buttons, 21) << "the menus' buttons";
        for (const auto& [name, caption] :
             {std::pair{"btn_guardar", "Guardar partida"}, {"btn_opciones", "Opciones"}, {"btn_salir", "Salir"}})
        {
            const std::optional<SReportedElement> e = hub.Find(name);
            ASSERT_TRUE(e.has_value()) << name;
            read.Expect(*e, caption);
        }
        // The weather panel's club name, read within the panel and above the stadium's name under it: its
        // letters stand inside the panel's edge.
        const std::optional<SReportedElement> panel = hub.Find("weather_panel"), club = hub.Find("weather_club"),
                                              stadium = hub.Find("weather_stadium");
        ASSERT_TRUE(panel && club && stadium);
        SReportedElement inside = *club;
        inside.y = std::max(club->y, panel->y);
        inside.height = std::min(club->y + club->height, stadium->y) - inside.y;
        read.Expect(inside, club->caption);
    }

    // The line-up, the hub's first switch: the line of how the eleven divide clear of the header, the
    // tutorial's text readable over the screen's panels under it.
    ASSERT_TRUE(ClickRested(driver, "swap_screen"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_Alineacion", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("tutorial_texto", 30s).has_value()) << "the tutorial of a first visit";
    // The tutorial slides in from the right.
    std::this_thread::sleep_for(2s);
    {
        PointerAway(driver);
        const SScreenReport r = driver.Report();
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_lineup.png").c_str());
        CReadChecks read(shot);
        SReadOptions block;
        block.m_bBlock = true;
        const std::optional<SReportedElement> proportions = r.Find("lineup_proportions"),
                                              tutorial = r.Find("tutorial_texto");
        ASSERT_TRUE(proportions && tutorial);
        read.Expect(*proportions, proportions->caption);
        read.Expect(*tutorial, tutorial->caption, block);
        // Each starter's position read in its box, which ends before its row's arrow ("Mediocentro
        // organizador" is shortened: its shown part is read, whatever tesseract makes of the dots).
        std::vector<SReportedElement> names, arrows, stars;
        for (const SReportedElement& e : r.elements)
        {
            if (e.name == "marcador_nombre")
                names.push_back(e);
            else if (e.name == "marcador_flap")
                arrows.push_back(e);
            else if (e.name.rfind("alineacion\\estrella", 0) == 0)
                stars.push_back(e);
        }
        ASSERT_EQ(names.size(), 11u);
        ASSERT_EQ(arrows.size(), 11u);
        for (const SReportedElement& name : names)
        {
            std::string shown = name.caption;
            if (shown.size() > 3 && shown.compare(shown.size() - 3, 3, "...") == 0)
                shown.resize(shown.size() - 3);
            read.Expect(name, shown, block);
            for (const SReportedElement& arrow : arrows)
                if (arrow.y < name.y + name.height && name.y < arrow.y + arrow.height)
                    EXPECT_LT(name.x + name.width, arrow.x) << name.caption;
        }
        // The tutorial's panel and the staff frame's row of stars in the bottom left within the window.
        const std::optional<SReportedElement> panel = r.Find("tutorial");
        ASSERT_TRUE(panel.has_value());
        EXPECT_GE(panel->x, 0);
        EXPECT_LE(panel->x + panel->width, width);
        EXPECT_LE(panel->y + panel->height, height);
        EXPECT_EQ(stars.size(), 5u) << "the technical staff's rating";
        for (const SReportedElement& star : stars)
        {
            EXPECT_GE(star.x, 0);
            EXPECT_LE(star.y + star.height, height) << "a star at y " << star.y;
        }
    }
    for (int i = 0; i < 4 && !driver.Report().Settled("Scr_DiaPartido"); ++i)
    {
        driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
        driver.Click("NavMenu");
        driver.WaitFor([](const SScreenReport& r) { return r.Settled("Scr_DiaPartido"); }, 20s);
    }
    ASSERT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 60s)) << driver.Report().screen;

    // A save: the name typed into the save's dialog shows there, and the slot is written.
    ASSERT_TRUE(ClickRested(driver, "btn_guardar"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_SavePartida", 60s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("savegame_new", 30s).has_value());
    ASSERT_TRUE(ClickRested(driver, "savegame_new"));
    ASSERT_TRUE(driver.WaitForElement("savegame_dialog", 30s).has_value());
    driver.Type("copa");
    {
        const SScreenReport r = driver.WaitFor(
            [](const SScreenReport& now) {
                return now.Find("savegame_name") && now.Find("savegame_name")->caption == "copa";
            },
            10s);
        const std::optional<SReportedElement> field = r.Find("savegame_name");
        ASSERT_TRUE(field.has_value()) << "the dialog's name field";
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_save.png").c_str());
        CReadChecks(shot).Expect(*field, "copa");
    }
    driver.Key(XK_Return);
    ASSERT_TRUE(driver.WaitForScreen("Scr_DiaPartido", 60s)) << driver.Report().screen;
    EXPECT_TRUE(fs::exists(driver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo" / "slot0.sav"));

    // The pre-match screen: every shirt's number and its performance badge.
    driver.WaitFor([](const SScreenReport& r) { return !r.locked && r.Find("btn_jugar"); }, 30s);
    ASSERT_TRUE(ClickRested(driver, "btn_jugar"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_PrevioPartido", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("btn_resultado_fin", 30s).has_value());
    std::this_thread::sleep_for(3s);
    {
        const SScreenReport pre = driver.Report();
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_prematch.png").c_str());
        CReadChecks read(shot);
        SReadOptions white;
        white.m_bWhiteInk = true;
        int shirts = 0;
        for (size_t i = 0; i < pre.elements.size(); ++i)
        {
            if (pre.elements[i].name != "shields\\ShirtsPreviewBackgroundAA")
                continue;
            ++shirts;
            // The shirt's badge and its digits follow it in the report; the digits' names give the number.
            SReportedElement number{};
            std::string digits;
            for (size_t j = i + 1; j < pre.elements.size() && pre.elements[j].name.rfind("shields\\", 0) != 0; ++j)
            {
                const SReportedElement& part = pre.elements[j];
                // The badge's white digits on its dark fill, read within its light border.
                if (part.name == "partido\\shirt_media")
                    read.Expect(part, part.caption, white, -1);
                if (part.name.rfind("ficha\\ShirtsPreview_NumberA", 0) == 0)
                {
                    digits += part.name.back();
                    number = digits.size() == 1 ? part : number;
                    number.width = part.x + part.width - number.x;
                }
            }
            ASSERT_FALSE(digits.empty()) << "a shirt without its number";
            // The number's digits stand on their dark plates.
            SReadOptions shirt = white;
            shirt.m_iPageMode = digits.size() == 1 ? 10 : 0;
            read.Expect(number, digits, shirt);
        }
        EXPECT_EQ(shirts, 22);
    }

    // The whole match simulated: the score and every scorer's line on the full-time screen.
    ASSERT_TRUE(ClickRested(driver, "btn_resultado_fin"));
    ASSERT_TRUE(driver.WaitForScreen("Scr_FinalPartido", 120s)) << driver.Report().screen;
    ASSERT_TRUE(driver.WaitForElement("marcador", 30s).has_value());
    std::this_thread::sleep_for(3s);
    {
        const SScreenReport end = driver.Report();
        PointerAway(driver);
        const SShot shot = driver.Shot();
        SaveShot(shot, (shots + "_fulltime.png").c_str());
        CReadChecks read(shot);
        const std::optional<SReportedElement> score = end.Find("marcador");
        ASSERT_TRUE(score.has_value());
        read.Expect(*score, score->caption);
        // A scorer's goals on his line, each with its minute.
        int minutes = 0;
        for (const SReportedElement& e : end.elements)
            if (e.name == "goleador_local" || e.name == "goleador_visitante")
            {
                minutes += int(std::count(e.caption.begin(), e.caption.end(), '\''));
                read.Expect(e, e.caption);
            }
        int goals = 0;
        for (const char c : score->caption)
            goals += c >= '0' && c <= '9' ? c - '0' : 0;
        EXPECT_EQ(minutes, goals) << score->caption;
    }

    EXPECT_EQ(driver.Close(60s), 0);
    const std::string trace = driver.Trace();
    for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Lua> ERROR", "Imagen no encontrada"})
    {
        const size_t at = trace.find(error);
        EXPECT_EQ(at, std::string::npos) << trace.substr(at == std::string::npos ? 0 : at, 160);
    }
}

} // namespace

TEST(AppScreensTextTest, ThePlayersTextsReadAt1280x720) { ReadThePlayersTexts(1280, 720, "app_text_1280"); }

TEST(AppScreensTextTest, ThePlayersTextsReadAt1024x768) { ReadThePlayersTexts(1024, 768, "app_text_1024"); }
