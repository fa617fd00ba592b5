// The program as a user starts it, on a private X server: the time from its
// start to the title screen, and a change of screen (the title to the
// credits and back), measured on the program's own clock from its screen
// report (QV_SCREEN_REPORT). The program is the optimised build's
// (QV_BENCH_PROGRAM names another).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/ScreenDriver.h"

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
        PollUntil(driver, [](const SScreenReport& r) { return r.screen == "Scr_PantallaInicio"; }, 120s);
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
            const SScreenReport settled =
                PollUntil(driver, [&](const SScreenReport& r) { return r.Settled(name); }, 30s);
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

} // namespace
