// Every screen as a player finds it, through the program's window: the program
// started as the README's run command starts it, a new game from the title,
// then from the match-day hub each button of its four menus, the buttons the
// screens give to the pages they open (advanced tactics, shirt numbers, the
// season's progress, the top scorers, the shields), the team editor, the day
// loop up to the match-day summary, and back at the title the profiles, the
// options, the credits and the saved games. Each screen is checked by its name
// and by an element it must show (the screen report), and its title read
// from the window's picture by OCR. On the squad and the market every header's
// click sorts the rows and puts the arrow on that header, its second click
// turns the order round, and the first rows' cells are read by OCR as the
// program says it shows them.
#include <gtest/gtest.h>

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
    return program && *program ? program : nullptr;
}

// An element whose name starts with the prefix, if one shows.
std::optional<SReportedElement> Starting(const SScreenReport& r, const std::string& prefix)
{
    for (const SReportedElement& e : r.elements)
        if (e.name.rfind(prefix, 0) == 0)
            return e;
    return std::nullopt;
}

// A table's row as the report shows it, with the named elements whose centre lies in it (its cells).
struct SRow
{
    SReportedElement row;
    std::vector<SReportedElement> cells;
    std::optional<SReportedElement> Cell(const std::string& name) const
    {
        for (const SReportedElement& c : cells)
            if (c.name == name)
                return c;
        return std::nullopt;
    }
};

// The rows whose name starts with the prefix, top to bottom.
std::vector<SRow> Rows(const SScreenReport& r, const std::string& prefix)
{
    std::vector<SRow> rows;
    for (const SReportedElement& e : r.elements)
        if (e.name.rfind(prefix, 0) == 0)
            rows.push_back(SRow{e, {}});
    std::stable_sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) { return a.row.y < b.row.y; });
    for (const SReportedElement& e : r.elements)
        for (SRow& row : rows)
            if (e.name.rfind(prefix, 0) != 0 && e.CentreY() >= row.row.y && e.CentreY() < row.row.y + row.row.height &&
                e.CentreX() >= row.row.x && e.CentreX() < row.row.x + row.row.width)
                row.cells.push_back(e);
    return rows;
}

// A caption's digits as a number ("1.250.000 €" is 1250000); -1 without any.
long long Number(const std::string& caption)
{
    long long n = -1;
    for (const char c : caption)
        if (c >= '0' && c <= '9')
            n = (n < 0 ? 0 : n * 10) + (c - '0');
    return n;
}

// A sortable column: its field (the header "cabecera_<field>", the row's cell "<field>") and whether it holds
// numbers.
struct SColumn
{
    const char* field;
    bool number;
};
struct STable
{
    const char* screen;
    const char* rows;
    std::vector<SColumn> columns;
};
const STable kSortedTables[] = {
    {"Scr_Plantilla",
     "plantilla_jugador_",
     {{"nombre", false},
      {"demarcacion", false},
      {"pais", false},
      {"edad", true},
      {"calidad", true},
      {"ficha", true},
      {"ofertas", true},
      {"estado", false}}},
    {"Scr_Mercado",
     "fila_mercado_",
     {{"nombre", false},
      {"demarcacion", false},
      {"edad", true},
      {"equipo", false},
      {"calidad", true},
      {"ficha", true},
      {"rescision", true},
      {"ofertas", true},
      {"semanas", true}}},
};

class CWalk
{
public:
    explicit CWalk(CSeasonGame& game) : m_rGame(game), m_rDriver(game.m_tDriver) {}

    // The screen settled and showing an element of that prefix; false with the reason in `m_sFailure`.
    bool Shows(const std::string& screen, const std::string& prefix)
    {
        if (!m_rGame.At(screen, 90s))
            return Fail("not on " + screen + " but on " + m_rDriver.Report().screen);
        const SScreenReport r =
            m_rDriver.WaitFor([&](const SScreenReport& now) { return Starting(now, prefix).has_value(); }, 30s);
        if (!Starting(r, prefix))
            return Fail(screen + " shows no " + prefix + ":" + Shown(r));
        return true;
    }
    // The screen's back: the navigation bar's button, or Escape where the screen has none.
    bool Back(const std::string& to)
    {
        for (int i = 0; i < 3 && !m_rDriver.Report().Settled(to); ++i)
        {
            m_rGame.Unlocked();
            // A continue screen opened from another has a back button of its own.
            if (!m_rDriver.Click("NavBack") && !m_rDriver.Click("progreso_volver"))
                m_rDriver.Key(XK_Escape);
            m_rDriver.WaitFor([&](const SScreenReport& r) { return r.Settled(to); }, 20s);
        }
        return m_rGame.At(to, 30s) || Fail("no way back to " + to + " from " + m_rDriver.Report().screen);
    }
    // A button of the current screen that opens the target, which shows an element of that prefix, then back.
    bool Opens(const std::string& from, const std::string& button, const std::string& target, const std::string& prefix)
    {
        if (!m_rGame.Press(button))
            return Fail(from + " has no " + button);
        return Shows(target, prefix) && Back(from);
    }
    // The last failure, for the check that met it.
    bool Fail(const std::string& why)
    {
        m_sFailure = why;
        return false;
    }

    // The table's rows once two reports some frames apart agree.
    std::vector<SRow> SteadyRows(const std::string& prefix)
    {
        auto column = [&](const std::vector<SRow>& rows) {
            std::vector<std::string> texts;
            for (const SRow& row : rows)
            {
                texts.push_back(row.row.name + " " + std::to_string(row.row.y));
                for (const SReportedElement& cell : row.cells)
                    texts.back() += "|" + cell.caption;
            }
            return texts;
        };
        std::vector<SRow> last = Rows(m_rDriver.Report(), prefix);
        for (int i = 0; i < 20; ++i)
        {
            m_rDriver.Settle(4);
            std::vector<SRow> now = Rows(m_rDriver.Report(), prefix);
            if (column(now) == column(last) && !now.empty())
                return now;
            last = now;
        }
        return last;
    }

    // Each sortable header of the table clicked twice: the arrow at that header, the column's values in one
    // order and then in the other (for numbers, falling one way and rising the other), and the first rows'
    // cells of the column read by OCR from the window as the report says they show. False with the reason.
    bool SortsByEachHeader(const STable& table)
    {
        for (const SColumn& column : table.columns)
        {
            const std::string header = std::string("cabecera_") + column.field;
            // The name's header goes round four orders: A to Z, the best first, Z to A, the worst first.
            const bool name = std::string(column.field) == "nombre";
            const int clicks = name ? 3 : 2;
            std::vector<std::string> orders[2];
            int directions[2] = {0, 0};
            for (int click = 0; click < clicks; ++click)
            {
                const std::string which = header + " clicked " + std::to_string(click + 1) + " times";
                if (!m_rGame.Press(header))
                    return Fail(std::string(table.screen) + " has no " + header);
                const std::vector<SRow> rows = SteadyRows(table.rows);
                const SScreenReport r = m_rDriver.Report();
                const std::optional<SReportedElement> head = r.Find(header), arrow = r.Find("sort_arrow");
                if (!head || !arrow || arrow->CentreX() < head->x + head->width - 4 ||
                    arrow->x > head->x + head->width + 4)
                    return Fail(which + ": the arrow is not at its right edge:" + Shown(r));
                if (name && click == 1)
                    continue;
                const int kept = click ? 1 : 0;
                std::vector<long long> numbers;
                for (const SRow& row : rows)
                {
                    const std::optional<SReportedElement> cell = row.Cell(column.field);
                    if (!cell)
                        return Fail(which + ": " + row.row.name + " has no cell " + column.field);
                    orders[kept].push_back(cell->caption);
                    numbers.push_back(Number(cell->caption));
                }
                if (rows.size() < 2)
                    return Fail(which + ": fewer than two rows");
                if (column.number)
                {
                    const bool falls = std::is_sorted(numbers.rbegin(), numbers.rend());
                    const bool rises = std::is_sorted(numbers.begin(), numbers.end());
                    if (!falls && !rises)
                        return Fail(which + ": the numbers are in no order: " + Joined(orders[kept]));
                    directions[kept] = falls && rises ? 0 : falls ? -1 : 1;
                }
                // Numbers and names: what tesseract reads well in a cell (a country's code sits by its flag).
                std::string failure;
                if ((column.number || name) && !ReadsFirstCells(rows, column.field, column.number, failure))
                    return Fail(which + ": " + failure);
            }
            std::vector<std::string> reversed(orders[0].rbegin(), orders[0].rend());
            if (orders[1] != reversed)
                return Fail(header + ": the last click did not turn the first one's order round: " + Joined(orders[0]) +
                            " then " + Joined(orders[1]));
            if (column.number && directions[0] == directions[1] && directions[0] != 0)
                return Fail(header + ": both clicks sorted the same way");
        }
        return true;
    }

    // The screen's element (its title) read by OCR as the program says it shows it.
    bool ReadsTitle(const std::string& screen, const std::string& element)
    {
        const std::optional<SReportedElement> title = m_rDriver.Report().Find(element);
        if (!title || title->caption.empty())
            return Fail(screen + " shows no words in " + element);
        PointerAway();
        // The title's box reaches over the two clubs' rings on either side; only the room between them is read.
        SBox box = BoxOf(*title);
        if (element == "titulo_pantalla")
        {
            const int inset = box.width * 20 / 280;
            box.x += inset;
            box.width -= 2 * inset;
        }
        std::string read;
        const SShot shot = m_rDriver.Shot();
        if (!ShowsText(shot, box, title->caption, 1, &read))
        {
            SaveShot(shot, ("walk_" + screen + ".png").c_str());
            return Fail(screen + "'s title '" + title->caption + "' read as '" + read + "' at " +
                        std::to_string(title->x) + "," + std::to_string(title->y) + " " + std::to_string(title->width) +
                        "x" + std::to_string(title->height));
        }
        return true;
    }

    std::string m_sFailure;

private:
    // The pointer (the program draws its own, and a row under it lights up) at the window's left edge.
    void PointerAway()
    {
        m_rDriver.MoveTo(1, m_rDriver.Height() - 2);
        m_rDriver.Settle(4);
    }
    // The first two rows' cells of the field read by OCR as their captions say; of a number only its digits
    // (small type's thousands dots are too small a mark for tesseract).
    bool ReadsFirstCells(const std::vector<SRow>& rows, const std::string& field, bool number, std::string& failure)
    {
        PointerAway();
        const SShot shot = m_rDriver.Shot();
        for (size_t i = 0; i < std::min<size_t>(2, rows.size()); ++i)
        {
            const std::optional<SReportedElement> cell = rows[i].Cell(field);
            std::string read;
            std::string wanted = cell ? cell->caption : std::string();
            if (number)
                wanted.erase(std::remove_if(wanted.begin(), wanted.end(), [](char c) { return c < '0' || c > '9'; }),
                             wanted.end());
            if (!wanted.empty() && !ShowsText(shot, BoxOf(*cell), wanted, 1, &read))
            {
                SaveShot(shot, ("walk_" + field + ".png").c_str());
                failure = "row " + std::to_string(i + 1) + "'s " + field + " '" + wanted + "' read as '" + read +
                          "' at " + std::to_string(cell->x) + "," + std::to_string(cell->y) + " " +
                          std::to_string(cell->width) + "x" + std::to_string(cell->height);
                return false;
            }
        }
        return true;
    }
    static std::string Joined(const std::vector<std::string>& texts)
    {
        std::string out;
        for (const std::string& t : texts)
            out += (out.empty() ? "" : ", ") + t;
        return out;
    }

    CSeasonGame& m_rGame;
    CScreenDriver& m_rDriver;
};

// The menus' switch buttons in their order, each with an element its screen must show (the screen's own
// element where its content has no name).
struct SHubScreen
{
    const char* screen;
    const char* shows;
    // The element whose words are read by OCR: the title over the page where the screen has one.
    const char* reads = "titulo_pantalla";
};
const SHubScreen kHubScreens[] = {
    {"Scr_Alineacion", "lineup_proportions"},
    {"Scr_Tacticas", "tactics_back_frame"},
    {"Scr_VerRival", "rival_pitch"},
    {"Scr_Entrenamiento", "entrenamiento_titulares"},
    {"Scr_EntrenamientoColectivo", "colectivo_titulo"},
    {"Scr_CuidadoLesiones", "lesionados_tabla"},
    {"Scr_Tiradores", "Scr_Tiradores"},
    {"Scr_Plantilla", "plantilla_jugador_"},
    {"Scr_Juveniles", "plantilla_titulo"},
    {"Scr_BusquedaJugadores", "tabla_busqueda"},
    {"Scr_Mercado", "tabla_mercado"},
    {"Scr_DireccionDeportiva", "Scr_DireccionDeportiva"},
    {"Scr_Estadisticas", "stats_main_filter"},
    {"Scr_Clasificacion", "fila_clasificacion_"},
    {"Scr_Calendario", "calendario_"},
    {"Scr_Resultados", "Scr_Resultados"},
    {"Scr_Empleados", "empleados_rol_"},
    {"Scr_JuntaDirectiva", "junta_"},
    {"Scr_Finanzas", "finanzas_resumen"},
    {"Scr_Estadio", "Scr_Estadio"},
    {"Scr_HistorialManager", "historial_club", "historial_club"},
};

// The pages a screen's own button opens.
struct SOpener
{
    const char* from;
    const char* button;
    const char* target;
    const char* shows;
};
const SOpener kOpeners[] = {
    {"Scr_Tacticas", "abrir_tacticas_avanzadas", "Scr_TacticasAvanzadas", "titular_1"},
    {"Scr_Plantilla", "abrir_dorsales", "Scr_Dorsales", "dorsal_1"},
    {"Scr_Estadisticas", "abrir_progreso", "Scr_ProgresoTemporadas", "temporada_1"},
    {"Scr_Clasificacion", "abrir_goleadores", "Scr_Goleadores", "goleador_"},
};

} // namespace

TEST(AppScreensWalkTest, EveryScreenOpensFromItsPlaceAndTheSquadSortsByItsHeaders)
{
    CSeasonGame game(Program());
    if (!game.Ready())
        GTEST_SKIP() << "no Xvfb on this machine";
    const std::string started = game.NewGame();
    ASSERT_EQ(started, "") << Shown(game.m_tDriver.Report());
    CScreenDriver& driver = game.m_tDriver;
    CWalk walk(game);

    for (size_t i = 0; i < std::size(kHubScreens); ++i)
    {
        const SHubScreen& hub = kHubScreens[i];
        // A click on a menu still sliding in can take the button beside it: back to the hub, and again.
        bool reached = game.GoTo(i, hub.screen);
        if (!reached && game.BackToTheHub())
            reached = game.GoTo(i, hub.screen);
        ASSERT_TRUE(reached) << hub.screen << " from the hub's button " << i << ", on " << driver.Report().screen;
        EXPECT_TRUE(walk.Shows(hub.screen, hub.shows)) << walk.m_sFailure;
        EXPECT_TRUE(walk.ReadsTitle(hub.screen, hub.reads)) << walk.m_sFailure;
        for (const STable& table : kSortedTables)
            if (std::string(table.screen) == hub.screen)
            {
                EXPECT_TRUE(walk.SortsByEachHeader(table)) << walk.m_sFailure;
            }
        for (const SOpener& opener : kOpeners)
        {
            if (std::string(opener.from) == hub.screen)
            {
                EXPECT_TRUE(walk.Opens(opener.from, opener.button, opener.target, opener.shows)) << walk.m_sFailure;
            }
        }
        ASSERT_TRUE(game.BackToTheHub()) << "from " << hub.screen << ", on " << driver.Report().screen;
    }

    // The team editor from the hub, the shields from the editor.
    // Back from a screen, as a player comes to it (the button once sat below the screen's edge then).
    ASSERT_TRUE(game.At("Scr_DiaPartido"));
    ASSERT_TRUE(game.Press("btn_editor"));
    EXPECT_TRUE(walk.Shows("Scr_Editor", "countryFilter")) << walk.m_sFailure;
    EXPECT_TRUE(walk.Opens("Scr_Editor", "abrir_visor_escudos", "Scr_VisorEscudos", "visor_escudo_1"))
        << walk.m_sFailure;
    ASSERT_TRUE(walk.Back("Scr_DiaPartido")) << walk.m_sFailure;

    // The day loop up to a league round's summary: its results and the table after it.
    bool summary = false;
    const auto until = std::chrono::steady_clock::now() + 15min;
    while (!summary && std::chrono::steady_clock::now() < until && driver.Ended() < 0)
    {
        const SScreenReport r = driver.WaitFor(
            [](const SScreenReport& now) { return now.valid && !now.locked && now.pending == "-" && !now.switching; },
            120s);
        if (r.screen == "Scr_ResumenJornada")
        {
            summary = true;
            EXPECT_TRUE(walk.Shows("Scr_ResumenJornada", "resumen_resultado_1")) << walk.m_sFailure;
            EXPECT_TRUE(walk.Shows("Scr_ResumenJornada", "resumen_fila_1")) << walk.m_sFailure;
            break;
        }
        if (game.MendNotice(r))
            continue;
        if (r.Find("dialog_ok"))
            driver.Click("dialog_ok");
        else if (r.Find("sip_ok"))
            driver.Click("sip_ok");
        else if (r.screen == "Scr_DiaPartido")
            driver.Click("btn_jugar");
        else if (r.screen == "Scr_PrevioPartido" && r.Find("btn_resultado_fin"))
            driver.Click("btn_resultado_fin");
        else if (r.Find("NavContinue") && r.Find("NavContinue")->enabled)
            driver.Click("NavContinue");
        else
            driver.Key(XK_space);
        driver.Settle(6);
    }
    EXPECT_TRUE(summary) << "no match-day summary, on " << driver.Report().screen;
    ASSERT_TRUE(driver.ContinueUntil("Scr_DiaPartido", 600s)) << driver.Report().screen;

    // Back at the title: the profiles (the one this game made among them), the options, the credits, the games.
    ASSERT_TRUE(game.Press("btn_salir") && game.Press("dialog_ok", 0, 30s));
    ASSERT_TRUE(game.At("Scr_PantallaInicio", 120s)) << driver.Report().screen;
    const SOpener title[] = {
        {"Scr_PantallaInicio", "btn_perfiles", "Scr_Perfiles", "perfil_1"},
        {"Scr_PantallaInicio", "btn_opciones", "Scr_Opciones", "Scr_Opciones"},
        {"Scr_PantallaInicio", "btn_creditos", "Scr_Credits", "Scr_Credits"},
        {"Scr_PantallaInicio", "btn_cargar", "Scr_LoadPartida", "Scr_LoadPartida"},
    };
    for (const SOpener& opener : title)
        EXPECT_TRUE(walk.Opens(opener.from, opener.button, opener.target, opener.shows)) << walk.m_sFailure;
    EXPECT_EQ(driver.Close(120s), 0);
}
