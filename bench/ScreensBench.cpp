// The program as a user starts it, on a private X server: the time from its
// start to the title screen, and a change of screen (the title to the
// credits and back), measured on the program's own clock from its screen
// report (QV_SCREEN_REPORT); the screens' frame rates; the watched 3-D match's
// play at each of its speeds; and the processor time of a whole season played
// through the screens. The program is the optimised build's
// (QV_BENCH_PROGRAM names another).
#include <benchmark/benchmark.h>
// Before X11's headers, whose "None" macro breaks the test library's (the screen driver brings both).
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/SeasonPlay.h"

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

std::string Program()
{
    const char* program = std::getenv("QV_BENCH_PROGRAM");
    return program ? program : std::string(QV_SOURCE_DIR) + "/build/release/qvendo";
}

bool HasXvfb(benchmark::State& state)
{
    if (access("/usr/bin/Xvfb", X_OK) == 0 && access(Program().c_str(), X_OK) == 0)
        return true;
    state.SkipWithError("needs Xvfb and the optimised program (build/release/qvendo or QV_BENCH_PROGRAM)");
    return false;
}

// The report polled closely, so that every frame of the change is seen.
SScreenReport PollUntil(CScreenDriver& driver, const std::function<bool(const SScreenReport&)>& holds,
                        std::chrono::milliseconds limit, SScreenReport* before = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    SScreenReport last = driver.Report();
    while (std::chrono::steady_clock::now() < end)
    {
        SScreenReport now = driver.Report();
        if (now.valid && holds(now))
            return now;
        if (now.valid && before)
            *before = now;
        last = now;
        std::this_thread::sleep_for(1ms);
    }
    return last;
}

void BM_StartToTitle(benchmark::State& state)
{
    if (!HasXvfb(state))
        return;
    CPrivateDisplay display(960, 540);
    for (auto _ : state)
    {
        CScreenDriver driver(display, Program());
        driver.Prepare(960, 540);
        const auto start = std::chrono::steady_clock::now();
        driver.Start();
        PollUntil(
            driver, [](const SScreenReport& r) { return r.screen == "Scr_PantallaInicio"; }, 120s);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        driver.Close(60s);
    }
}
BENCHMARK(BM_StartToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScreenChange(benchmark::State& state)
{
    if (!HasXvfb(state))
        return;
    CPrivateDisplay display(960, 540);
    CScreenDriver driver(display, Program());
    driver.Prepare(960, 540);
    driver.Start();
    driver.WaitForScreen("Scr_PantallaInicio", 120s);
    double changeFrameMs = 0.0, settledMs = 0.0, clickToChangeMs = 0.0;
    for (auto _ : state)
    {
        for (const char* target : {"Scr_Credits", "Scr_PantallaInicio"})
        {
            driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 30s);
            // The title's credits button; on the credits a click anywhere goes back.
            int x = driver.Width() / 2, y = driver.Height() / 2;
            if (std::string(target) == "Scr_Credits")
            {
                const std::optional<SReportedElement> e = driver.WaitForElement("btn_creditos", 30s);
                if (!e)
                {
                    state.SkipWithError("no credits button on the title");
                    return;
                }
                x = e->CentreX();
                y = e->CentreY();
            }
            driver.MoveTo(x, y);
            driver.Button(x, y, Button1, true);
            SScreenReport before;
            driver.Button(x, y, Button1, false, false);
            const auto released = std::chrono::steady_clock::now();
            // The frame that carries the change out builds the next screen: its length is the change's cost.
            const SScreenReport started = PollUntil(
                driver, [&](const SScreenReport& r) { return r.switching || r.screen == target; }, 30s, &before);
            // From the X click's release to the report of the frame that began the change.
            clickToChangeMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - released).count();
            const std::string name = target;
            const SScreenReport settled = PollUntil(
                driver, [&](const SScreenReport& r) { return r.Settled(name); }, 30s);
            if (before.valid && before.frame + 1 == started.frame)
                changeFrameMs += started.ms - before.ms;
            settledMs += settled.ms - before.ms;
        }
    }
    const double changes = 2.0 * static_cast<double>(state.iterations());
    state.counters["change_frame_ms"] = changeFrameMs / changes;
    state.counters["to_settled_ms"] = settledMs / changes;
    state.counters["click_to_change_ms"] = clickToChangeMs / changes;
    driver.Close(60s);
}
BENCHMARK(BM_ScreenChange)->Unit(benchmark::kMillisecond)->Iterations(5);

// The processor time the running program has used so far, in seconds (0 when it cannot be read).
double ProgramSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

struct SScreenFigures
{
    double framesPerSecond = 0.0, drawnPerSecond = 0.0, cpuPercent = 0.0;
};

// The program on its current screen for `seconds`: its turns (frames) and drawn frames a second and its share of a
// core; with `moving`, the pointer sweeps the window fifty times a second meanwhile.
SScreenFigures Measure(CScreenDriver& driver, double seconds, bool moving)
{
    const SScreenReport before = driver.Report();
    const double cpuBefore = ProgramSeconds(driver.Pid());
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    for (int step = 0; std::chrono::steady_clock::now() < end; ++step)
    {
        if (moving)
        {
            const int w = driver.Width(), h = driver.Height();
            const int x = w / 8 + (step * 7) % (w * 3 / 4), y = h / 4 + (step * 3) % (h / 2);
            XWarpPointer(driver.XDisplay(), None, driver.m_tWindow, 0, 0, 0, 0, x, y);
            XFlush(driver.XDisplay());
        }
        std::this_thread::sleep_for(20ms);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const SScreenReport after = driver.Report();
    SScreenFigures f;
    f.framesPerSecond = double(after.frame - before.frame) / wall;
    f.drawnPerSecond = double(after.drawn - before.drawn) / wall;
    f.cpuPercent = 100.0 * (ProgramSeconds(driver.Pid()) - cpuBefore) / wall;
    return f;
}

void Count(benchmark::State& state, const std::string& name, const SScreenFigures& idle, const SScreenFigures& moving)
{
    state.counters[name + "_idle_cpu_pct"] = idle.cpuPercent;
    state.counters[name + "_idle_drawn_per_s"] = idle.drawnPerSecond;
    state.counters[name + "_moving_drawn_per_s"] = moving.drawnPerSecond;
    state.counters[name + "_moving_cpu_pct"] = moving.cpuPercent;
}

// The title idle, as the game shows it after its start (the loop over a real screen, 1280 by 720): frames a second,
// frames drawn and the program's share of a core.
void BM_IdleLoopWindow(benchmark::State& state)
{
    if (!HasXvfb(state))
        return;
    CPrivateDisplay display(1280, 720);
    CScreenDriver driver(display, Program());
    driver.Prepare(1280, 720);
    driver.Start();
    driver.WaitForScreen("Scr_PantallaInicio", 120s);
    driver.WaitFor([](const SScreenReport& r) { return !r.locked; }, 60s);
    std::this_thread::sleep_for(2s);
    SScreenFigures idle;
    for (auto _ : state)
        idle = Measure(driver, 10.0, false);
    state.counters["frames_per_s"] = idle.framesPerSecond;
    state.counters["drawn_per_s"] = idle.drawnPerSecond;
    state.counters["cpu_percent_of_a_core"] = idle.cpuPercent;
    driver.Close(60s);
}
BENCHMARK(BM_IdleLoopWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The title, the new-game screen, the match day's hub and the standings (a table screen) at 1280 by 720, each idle
// and while the pointer moves: frames drawn a second and the program's share of a core.
void BM_ScreensFrameRate(benchmark::State& state)
{
    if (!HasXvfb(state))
        return;
    for (auto _ : state)
    {
        CSeasonGame game(Program().c_str(), 1280, 720);
        if (!game.Ready())
        {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        CScreenDriver& driver = game.m_tDriver;
        const std::string failed = game.NewGame();
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            return;
        }
        auto measure = [&](const std::string& name) {
            std::this_thread::sleep_for(3s);
            const SScreenFigures idle = Measure(driver, 8.0, false);
            const SScreenFigures moving = Measure(driver, 8.0, true);
            Count(state, name, idle, moving);
        };
        game.At("Scr_DiaPartido");
        measure("hub");
        // The hub's menus' screens: the line-up, the squad, the standings, the finances.
        const std::pair<size_t, const char*> menus[] = {
            {0, "lineup"}, {4, "squad"}, {13, "standings"}, {16, "finances"}};
        for (const auto& [button, name] : menus)
        {
            // The screen the switch button leads to, whatever its name, once its change has settled.
            if (!game.At("Scr_DiaPartido") || !game.Press("swap_screen", button))
                continue;
            const SScreenReport there = driver.WaitFor(
                [](const SScreenReport& r) { return r.valid && r.screen != "Scr_DiaPartido" && r.Settled(r.screen); },
                60s);
            if (there.screen == "Scr_DiaPartido")
                continue;
            game.Unlocked();
            measure(name);
            game.BackToTheHub();
        }
        driver.Close(60s);
    }
}
BENCHMARK(BM_ScreensFrameRate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// In the match, once its clock runs.
bool InPlay(const SScreenReport& r)
{
    return r.valid && r.screen == "Scr_Simulador" && !r.Find("loading") && r.play > 1.0 && r.period >= 0;
}

// The match's picture: more than a tenth of it lit, and grass in it (never the black of an undrawn window).
bool ShowsPitch(const SShot& shot)
{
    if (shot.width <= 0 || shot.lit < 0.1)
        return false;
    size_t grass = 0;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
    {
        const int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
        grass += g > 60 && g > r + 15 && g > b + 15;
    }
    return grass * 20 > size_t(shot.width) * size_t(shot.height);
}

// The watched match as a user meets it: "/simulator" plays the manager's match in the window (1280 by 720, the aerial
// view); at speed 1, 2 or 4 (the match's own key) the seconds of play on the match clock per wall second, how well
// the loop's fixed step keeps up with the wall clock (1 when it does), the frames drawn and the program's share of a
// core. Speed 4 over what is left of the first half after the kick-off; the others over a minute.
void BM_WatchedMatch(benchmark::State& state)
{
    if (!HasXvfb(state))
        return;
    const unsigned speed = unsigned(state.range(0));
    // A half is 300 s of play.
    const double window = speed == 4 ? 90.0 : 60.0;
    for (auto _ : state)
    {
        CPrivateDisplay display(1280, 720);
        if (!display.Ready())
        {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        CScreenDriver driver(display, Program());
        driver.Prepare(1280, 720);
        if (!driver.Start(900, "/simulator"))
        {
            state.SkipWithError("no window");
            return;
        }
        SScreenReport r = driver.WaitFor(InPlay, 300s);
        if (!InPlay(r))
        {
            state.SkipWithError("the match did not start");
            return;
        }
        for (int press = 0; r.speed < speed && press < 20; ++press)
        {
            driver.Key(XK_KP_Add);
            r = driver.Report();
        }
        if (r.speed != speed)
        {
            state.SkipWithError("the match's speed key did not take");
            return;
        }
        // A few seconds for the frame to settle at the new speed.
        std::this_thread::sleep_for(3s);
        const SScreenReport before = driver.Report();
        const double cpuBefore = ProgramSeconds(driver.Pid());
        const auto start = std::chrono::steady_clock::now();
        SScreenReport after = before;
        int shots = 0, pitch = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(window))
        {
            std::this_thread::sleep_for(5s);
            const SScreenReport now = driver.Report();
            // Up to the end of the period (the next one starts again at speed 1).
            if (!now.valid || now.period != before.period || now.speed != speed || now.play < after.play)
                break;
            after = now;
            const SShot shot = TakeShot(display.m_pDisplay, driver.m_tWindow);
            ++shots;
            pitch += ShowsPitch(shot) ? 1 : 0;
        }
        const double wall = (after.ms - before.ms) / 1000.0;
        const double cpu = ProgramSeconds(driver.Pid()) - cpuBefore;
        const double cpuWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        driver.Close(60s);
        if (wall < 10.0)
        {
            state.SkipWithError("the period ended too soon to measure");
            return;
        }
        if (pitch * 2 < shots)
        {
            state.SkipWithError("the window did not show the pitch");
            return;
        }
        state.SetIterationTime(wall);
        state.counters["play_per_s"] = (after.play - before.play) / wall;
        state.counters["steps_kept"] = (after.clock - before.clock) / wall;
        state.counters["drawn_per_s"] = double(after.drawn - before.drawn) / wall;
        state.counters["turns_per_s"] = double(after.frame - before.frame) / wall;
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / cpuWall;
        state.counters["seconds_measured"] = wall;
    }
}
BENCHMARK(BM_WatchedMatch)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);


// The processor time of the program's runs that have ended (the test's other children, Xvfb, still run).
double ChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A new game from the title, then every match of the season simulated from the pre-match screen through the
// milestone screens to the first match day of the next season, as the season's test plays it: the program's
// processor time over the whole run (the new game's share included) and the season's wall time.
void BM_SeasonThroughTheScreens(benchmark::State& state)
{
    if (!HasXvfb(state))
        return;
    for (auto _ : state)
    {
        CSeasonGame game(Program().c_str());
        if (!game.Ready())
        {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        const double before = ChildrenSeconds();
        const std::string failed = game.NewGame();
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        const SDays season = game.Play(0, 150min);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        game.m_tDriver.Close(120s);
        if (!season.stuck.empty() || !season.nextSeason)
        {
            state.SkipWithError(("the season stopped: " + season.stuck).c_str());
            return;
        }
        state.counters["cpu_s"] = ChildrenSeconds() - before;
        state.counters["season_wall_s"] = wall;
        state.counters["matches"] = season.matches;
    }
}
BENCHMARK(BM_SeasonThroughTheScreens)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
