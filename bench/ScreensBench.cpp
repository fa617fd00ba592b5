// The program as a user starts it, on a private X server: the time from its
// start to the title screen, and a change of screen (the title to the
// credits and back), measured on the program's own clock from its screen
// report (QV_SCREEN_REPORT); and the processor time of a whole season played
// through the screens. The program is the optimised build's
// (QV_BENCH_PROGRAM names another).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>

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
    double changeFrameMs = 0.0, settledMs = 0.0;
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
            // The frame that carries the change out builds the next screen: its length is the change's cost.
            const SScreenReport started = PollUntil(
                driver, [&](const SScreenReport& r) { return r.switching || r.screen == target; }, 30s, &before);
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
    driver.Close(60s);
}
BENCHMARK(BM_ScreenChange)->Unit(benchmark::kMillisecond)->Iterations(5);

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
