// The match day as a user meets it: the program started as the README's run
// command starts it (no "/simulator") and played through its window by the
// screens' test driver. From the title a new game for one manager; the day
// loop's screens left with their continue button up to his first match day;
// from the hub a match simulated to full time (the pre-match and full-time
// pictures against reviewed references) and back to the hub on the next
// match day; and, with the optimised program, a match watched in the 3-D
// match from the pre-match screen's watch button, through the half-time
// screen's watch button, to the full-time screen, its ratings and saved
// record set beside those of the same fixture simulated.
#include <gtest/gtest.h>

#include "app/ScreenDriver.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "game/QvnSaveHeader.h"
#include "gamedata/QvnJObject.h"
#include "support/SaveCompare.h"

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

void MatchDayType(CScreenDriver& driver, const char* text)
{
    for (const char* c = text; *c; ++c)
        driver.Key(XStringToKeysym(std::string(1, *c).c_str()));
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

    // A click on a screen's button once it is shown and the screen settled and unlocked (a slow machine draws its
    // entrance for longer), which leaves the screen. A press that did not is said and made again, as a user does.
    void Press(const std::string& screen, const char* button)
    {
        ASSERT_TRUE(m_tDriver.WaitForScreen(screen, 120s)) << "on " << m_tDriver.Report().screen;
        ASSERT_TRUE(m_tDriver.WaitForElement(button, 30s).has_value()) << button;
        ASSERT_FALSE(m_tDriver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 120s).locked)
            << screen << " stays locked";
        for (int press = 0; press < 2; ++press)
        {
            ASSERT_TRUE(m_tDriver.Click(button)) << button;
            const SScreenReport r = m_tDriver.WaitFor(
                [&](const SScreenReport& now) { return now.screen != screen || now.pending != "-" || now.switching; },
                60s);
            if (r.screen != screen || r.pending != "-" || r.switching)
                return;
            std::printf("[press] %s on %s did nothing (locked %d); shown:%s\n", button, screen.c_str(), int(r.locked),
                        Shown(r).c_str());
            std::fflush(stdout);
        }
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

namespace {

// One footballer of the manager's club as the autosave after his first match holds him: his rating (the season's
// total, after its only rated match) and his counters of the match.
struct SSavedFootballer
{
    uint32_t id = 0;
    bool rated = false;
    int rating = 0;
    int starts = 0, played = 0, goals = 0;
};

// The manager's first match as the autosave after it holds it: the record, the manager's side and both squads (the
// opponent's footballers by id only: a computer club may have played before, its counters are not this match's).
struct SSavedMatch
{
    // The manager's fixtures begun, as "competition:state" texts (one, played, after his first match).
    std::string played;
    bool found = false;
    uint32_t id = 0, clubs[2] = {0, 0};
    int own = 0;
    std::string competition;
    int goals[2] = {0, 0};
    std::vector<uint32_t> scorers[2];
    std::vector<SSavedFootballer> squads[2];

    const std::vector<SSavedFootballer>& Own() const { return squads[own]; }
    int Rated() const
    {
        return int(std::count_if(Own().begin(), Own().end(), [](auto& f) { return f.rated; }));
    }
    int Count(int SSavedFootballer::*field) const
    {
        return int(std::count_if(Own().begin(), Own().end(), [&](auto& f) { return f.*field > 0; }));
    }
    int Sum(int SSavedFootballer::*field) const
    {
        int n = 0;
        for (const SSavedFootballer& f : Own())
            n += f.*field;
        return n;
    }
    std::vector<int> Ratings() const
    {
        std::vector<int> out;
        for (const SSavedFootballer& f : Own())
            if (f.rated)
                out.push_back(f.rating);
        return out;
    }
    const SSavedFootballer* Find(int side, uint32_t id) const
    {
        for (const SSavedFootballer& f : squads[side])
            if (f.id == id)
                return &f;
        return nullptr;
    }
};

CQvnJObject* SavedChild(CQvnJObject* node, const char* key)
{
    return node && node->HasChild(key) ? node->GetChild(key) : nullptr;
}
int SavedInt(CQvnJObject* node, const char* key)
{
    CQvnJObject* c = SavedChild(node, key);
    return c ? c->GetInt() : 0;
}
// A field of a script table as the saved game keeps it: a first child that describes it, then each key and its
// value in turn.
CQvnJObject* ScriptField(CQvnJObject* table, const char* key)
{
    for (uint32_t i = 1; table && i + 1 < table->GetNumChildren(); i += 2)
        if (std::strcmp(table->GetChildAt(i)->ToString().c_str(), key) == 0)
            return table->GetChildAt(i + 1);
    return nullptr;
}
int ScriptNumber(CQvnJObject* value) { return value ? int(std::lround(std::atof(value->ToString().c_str()))) : 0; }

// A footballer of a saved squad: his rating of the season and his counters of the match's competition.
SSavedFootballer ReadFootballer(CQvnJObject* j, const std::string& competition)
{
    SSavedFootballer f;
    f.id = j->GetChild("id")->GetUInt();
    CQvnJObject* points = SavedChild(j, "puntuacion");
    f.rated = SavedInt(points, "evaluaciones") > 0;
    for (const char* kind : {"liga_local", "copa_local", "copa_local2", "liga_europea", "copa_europea", "amistosa"})
        f.rating += SavedInt(points, ("puntuacion_" + std::string(kind)).c_str());
    CQvnJObject* stats = SavedChild(j, "stats");
    CQvnJObject* table = stats && stats->GetNumChildren() > 1 ? stats->GetChildAt(1) : nullptr;
    CQvnJObject* own = ScriptField(ScriptField(table, "Competicion"), competition.c_str());
    f.starts = ScriptNumber(ScriptField(own, "VecesTitular"));
    f.played = ScriptNumber(ScriptField(own, "VecesParticipado"));
    f.goals = ScriptNumber(ScriptField(table, "Goles"));
    return f;
}

SSavedMatch ReadManagersMatch(const fs::path& path)
{
    SSavedMatch m;
    qvtest::ReadSavedGame(path.string(), [&m](const CQvnSaveHeader& header,
                                              std::vector<std::unique_ptr<CQvnJObject>>& dumps) {
        CQvnJObject* fixtures = dumps.empty() ? nullptr : SavedChild(dumps[0].get(), "partidos");
        int count = 0;
        for (uint32_t i = 0; fixtures && i < fixtures->GetNumChildren(); ++i)
        {
            CQvnJObject* f = fixtures->GetChildAt(i);
            const uint32_t home = SavedChild(f, "eq1") ? f->GetChild("eq1")->GetUInt() : 0;
            const uint32_t away = SavedChild(f, "eq2") ? f->GetChild("eq2")->GetUInt() : 0;
            if ((home != header.teamId && away != header.teamId) || SavedInt(f, "estado") == 0)
                continue;
            const std::string key = SavedChild(f, "competicion") ? f->GetChild("competicion")->ToString().c_str() : "";
            m.played += " " + key + ":" + std::to_string(SavedInt(f, "estado"));
            if (SavedInt(f, "estado") != 5 || ++count > 1)
                continue;
            m.id = f->GetChild("id")->GetUInt();
            m.clubs[0] = home;
            m.clubs[1] = away;
            m.own = home == header.teamId ? 0 : 1;
            m.competition = key;
            for (const char* period :
                 {"primera_parte", "segunda_parte", "prorroga_primera_parte", "prorroga_segunda_parte"})
            {
                CQvnJObject* p = SavedChild(f, period);
                m.goals[0] += SavedInt(p, "goles_local");
                m.goals[1] += SavedInt(p, "goles_visitante");
                for (int side = 0; p && side < 2; ++side)
                    if (CQvnJObject* list = SavedChild(p, side == 0 ? "goleadores_locales" : "goleadores_visitante"))
                        for (uint32_t g = 0; g < list->GetNumChildren(); ++g)
                            m.scorers[side].push_back(list->GetChildAt(g)->GetChild("jugador")->GetUInt());
            }
        }
        m.found = count == 1;
        for (auto& dump : dumps)
        {
            CQvnJObject* clubs = m.found ? SavedChild(dump.get(), "equipos") : nullptr;
            for (int side = 0; clubs && side < 2; ++side)
            {
                CQvnJObject* squad = SavedChild(clubs->FindChild(m.clubs[side]), "jugadores");
                for (uint32_t i = 0; squad && i < squad->GetNumChildren(); ++i)
                    m.squads[side].push_back(ReadFootballer(squad->GetChildAt(i), m.competition));
            }
        }
    });
    return m;
}

// A squad as the saved game holds it, one footballer a line, for a failure's message.
std::string Listed(const std::vector<SSavedFootballer>& squad)
{
    std::string out;
    for (const SSavedFootballer& f : squad)
        out += "\n  " + std::to_string(f.id) + (f.rated ? " " + std::to_string(f.rating) : std::string(" -")) + " " +
               std::to_string(f.starts) + " " + std::to_string(f.played) + " " + std::to_string(f.goals);
    return out;
}

// What the saved record of a manager's first match must hold, watched or simulated: his eleven started it, 11 to
// 14 of his footballers took part, 8 to 14 were rated (20 minutes or more) with ratings that differ from one to
// another, and each goal of the record is a goal of a footballer of the scoring side.
void ExpectAPlayedMatch(const SSavedMatch& m, const char* how)
{
    ASSERT_TRUE(m.found) << how << ": the manager's one played match in the autosave; begun:" << m.played;
    EXPECT_EQ(m.Sum(&SSavedFootballer::starts), 11) << how << ": the starts";
    EXPECT_GE(m.Count(&SSavedFootballer::played), 11) << how << ": who took part";
    EXPECT_LE(m.Count(&SSavedFootballer::played), 14) << how << ": who took part";
    EXPECT_GE(m.Rated(), 8) << how << ": rated footballers";
    EXPECT_LE(m.Rated(), 14) << how << ": rated footballers";
    const std::vector<int> ratings = m.Ratings();
    EXPECT_GE(std::set<int>(ratings.begin(), ratings.end()).size(), 2u)
        << how << ": every footballer rated alike in " << m.competition << " " << m.goals[0] << "-" << m.goals[1]
        << " (the manager's side " << m.own << "); his squad (id rating starts played goals):" << Listed(m.Own());
    for (int v : ratings)
    {
        EXPECT_GE(v, 0) << how;
        EXPECT_LE(v, 10) << how;
    }
    EXPECT_EQ(m.Sum(&SSavedFootballer::goals), m.goals[m.own]) << how << ": the scorers' goals";
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_EQ(int(m.scorers[side].size()), m.goals[side]) << how << ", side " << side;
        for (uint32_t scorer : m.scorers[side])
        {
            const SSavedFootballer* f = m.Find(side, scorer);
            EXPECT_TRUE(f && (side != m.own || f->goals > 0)) << how << ": scorer " << scorer << ", side " << side;
        }
    }
}

// The ratings the full-time screen's formations show: the badges named after their pictures ("partido\N").
std::vector<int> RatingsShown(const SScreenReport& r)
{
    std::vector<int> out;
    for (const SReportedElement& e : r.elements)
        if (e.name.rfind("partido\\", 0) == 0 && e.name.size() > 8 &&
            std::isdigit(static_cast<unsigned char>(e.name[8])))
            out.push_back(std::atoi(e.name.c_str() + 8));
    return out;
}

void ExpectVariedRatingsShown(const std::vector<int>& shown, const char* how)
{
    EXPECT_EQ(shown.size(), 22u) << how << ": a rating on each starter's shirt";
    EXPECT_GE(std::set<int>(shown.begin(), shown.end()).size(), 2u) << how << ": every player rated alike";
    for (int v : shown)
    {
        EXPECT_GE(v, 0) << how;
        EXPECT_LE(v, 10) << how;
    }
}

// The match's window as the other whole-match window test has it: small, from the broadcast gantry, for Mesa's
// software renderer.
constexpr int kWatchWidth = 640, kWatchHeight = 360;
const char kWatchConfig[] = "\tint sim_default_camera 0\n";

// From the full-time screen on to the next match day, and the autosave the day loop wrote after the match, copied
// as `name` into the run's folder (its own: runs side by side never read each other's; kept when the test fails).
fs::path ToTheNextMatchDay(AppScreensMatchDay& game, const char* name)
{
    game.ContinueUntil("Scr_DiaPartido", 600s);
    const fs::path saves = game.m_tDriver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    const fs::path kept = game.m_tDriver.Folder() / name;
    std::error_code ec;
    fs::copy_file(saves / "autosave.sav", kept, fs::copy_options::overwrite_existing, ec);
    return ec ? fs::path() : kept;
}

// The line-up screen's rows once they stand still, the starters' first (the eleven), then the substitutes': each
// row's name cell, where a row is picked up, and for the eleven whether the bar of how each performs in his place
// is empty (a player injured performs nothing).
struct SLineUpRows
{
    std::vector<SReportedElement> name;
    std::vector<bool> empty;
};
SLineUpRows ReadLineUp(CScreenDriver& driver)
{
    SLineUpRows rows;
    if (!WaitSteady(driver, "nombre", 30s))
        return rows;
    driver.Settle(5);
    const SScreenReport r = driver.Report();
    for (size_t i = 0; r.Find("nombre", i); ++i)
        rows.name.push_back(*r.Find("nombre", i));
    for (size_t i = 0; i < 11; ++i)
    {
        const std::optional<SReportedElement> fill = r.Find("rendimiento_fill", i);
        rows.empty.push_back(!fill || fill->width < 1);
    }
    return rows;
}

// A break whose watch button the game refused, as the manager meets it: the assistant's dialog says why (a starter
// injured whom he may still replace, or no goalkeeper); he closes it and opens the line-up from the bar's third tab,
// where he brings a substitute on for each starter whose bar is empty (the next one when the game refuses one who
// cannot play either) and, when told again, puts an outfield starter in goal; then back to the break. What he did,
// for the failure's message; empty when a step did not come about.
std::string MakeTheChangesTheBreakAsks(CScreenDriver& driver, bool keeper)
{
    if (!WaitSteady(driver, "sip_ok", 20s) || !driver.Click("sip_ok"))
        return "";
    driver.WaitFor([](const SScreenReport& r) { return !r.Find("sip_ok"); }, 10s);
    if (!driver.Click("NavSwap2") || !driver.WaitForScreen("Scr_AlineacionPartido", 60s))
        return "";
    std::string done = "line-up:";
    SLineUpRows rows = ReadLineUp(driver);
    if (rows.name.size() < 12)
        return "";
    const auto drag = [&](size_t from, size_t to) {
        const SReportedElement &a = rows.name[from], &b = rows.name[to];
        driver.DragBetween(a.x + 10, a.CentreY(), b.x + 10, b.CentreY());
        done += " " + std::to_string(from) + ">" + std::to_string(to);
        rows = ReadLineUp(driver);
    };
    if (keeper)
        drag(10, 0);
    for (size_t i = 0; i < 11 && rows.name.size() >= 12; ++i)
        for (size_t j = 11; rows.empty[i] && j < rows.name.size(); ++j)
            drag(j, i);
    SaveShot(driver.Shot(), "app_screens_matchday_break_lineup.png");
    // The back key, which a locked screen ignores.
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
    driver.Key(XK_Escape);
    if (!driver.WaitForScreen("Scr_MitadPartido", 60s))
        return "";
    return done;
}

} // namespace

TEST(AppScreensMatchDayWatchTest,
     AMatchWatchedFromThePreMatchAndHalfTimeButtonsIsRatedAndRecordedAsTheSameFixtureSimulated)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    // The optimised program: the sanitized one plays the match several times slower than real time.
    const char* given = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    if (!given || !*given)
        GTEST_SKIP() << "QV_WINDOW_MATCH_PROGRAM names no optimised program";

    // The same new game (the runs are seeded) with its first match simulated from the pre-match screen.
    SSavedMatch simulated;
    {
        AppScreensMatchDay game(given, kWatchWidth, kWatchHeight, kWatchConfig, 900);
        if (!game.Ready())
            GTEST_SKIP() << "Xvfb did not start";
        game.StartToTheHub();
        if (HasFatalFailure())
            return;
        game.Press("Scr_DiaPartido", "btn_jugar");
        game.Press("Scr_PrevioPartido", "btn_resultado_fin");
        ASSERT_TRUE(game.m_tDriver.WaitForScreen("Scr_FinalPartido", 120s)) << game.m_tDriver.Report().screen;
        ASSERT_TRUE(game.m_tDriver.WaitForElement("marcador", 30s).has_value());
        ExpectVariedRatingsShown(RatingsShown(game.m_tDriver.Report()), "simulated");
        const fs::path save = ToTheNextMatchDay(game, "app_screens_matchday_simulated.sav");
        game.End();
        ASSERT_FALSE(save.empty()) << "no autosave after the simulated match";
        simulated = ReadManagersMatch(save);
        ExpectAPlayedMatch(simulated, "simulated");
    }

    AppScreensMatchDay game(given, kWatchWidth, kWatchHeight, kWatchConfig, 1500);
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
    // What the manager did where a break refused to go on, and how often the break he is at did.
    std::string changes;
    int refusals = 0;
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
        if (r.screen == "Scr_Simulador")
            refusals = 0;
        if (r.Settled("Scr_FinalPartido"))
            break;
        if (r.Settled("Scr_MitadPartido") && !r.locked && r.Find("btn_ver"))
        {
            ++halfTimes;
            driver.Click("btn_ver");
            const SScreenReport after = driver.WaitFor(
                [](const SScreenReport& now) { return now.screen != "Scr_MitadPartido" || now.Find("sip_ok"); }, 60s);
            // Refused: the manager is told why and makes the changes first.
            if (after.screen == "Scr_MitadPartido" && after.Find("sip_ok"))
            {
                SaveShot(driver.Shot(), "app_screens_matchday_break_refused.png");
                const std::string done = MakeTheChangesTheBreakAsks(driver, ++refusals > 1);
                std::printf("[watch] the break refused; %s\n", done.empty() ? "no change made" : done.c_str());
                changes += (changes.empty() ? "" : "; ") + (done.empty() ? std::string("no change made") : done);
            }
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
        SaveShot(driver.Shot(), "app_screens_matchday_stuck.png");
        FAIL() << "the match did not reach full time: on " << screen << (last.locked ? " (locked)" : "") << " after "
               << halfTimes << " half-time presses (refused: " << (changes.empty() ? "never" : changes)
               << "); shown:" << Shown(last);
    }
    EXPECT_GE(halfTimes, 1) << "through the half-time screen";
    ASSERT_TRUE(driver.WaitForElement("marcador", 30s).has_value());
    const SShot fullTime = driver.Shot();
    SaveShot(fullTime, "app_screens_matchday_watched.png");
    ExpectVariedRatingsShown(RatingsShown(driver.Report()), "watched");

    // The record saved after the watched match holds what the simulated one holds, in kind.
    const fs::path save = ToTheNextMatchDay(game, "app_screens_matchday_watched.sav");
    game.End();
    ASSERT_FALSE(save.empty()) << "no autosave after the watched match";
    const SSavedMatch watched = ReadManagersMatch(save);
    ExpectAPlayedMatch(watched, "watched");
    EXPECT_EQ(watched.id, simulated.id) << "the same fixture";
    EXPECT_EQ(watched.competition, simulated.competition);
    EXPECT_LE(std::abs(watched.Rated() - simulated.Rated()), 3) << "rated footballers";
    EXPECT_LE(std::abs(watched.Count(&SSavedFootballer::played) - simulated.Count(&SSavedFootballer::played)), 3)
        << "footballers who took part";
}
