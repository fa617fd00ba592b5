// The ball alone: a frame's update of a ball in flight (its step, its
// out-of-play check and its path upkeep) and a full path prediction.
#include <benchmark/benchmark.h>

#include "match/ball/QvBall.h"

namespace {

// A ball launched from the centre spot, toward the side 0 goal.
void Launch(CQvBall& ball)
{
    ball.ResetFlight();
    ball.m_tFlight.outPosition = CQvEVector3(0.0f, ball.m_fRadius, 0.0f);
    ball.m_tFlight.position = ball.m_tFlight.outPosition;
    ball.m_tFlight.SetVelocity(CQvEVector3(3.0f, 8.0f, 18.0f));
}

void BM_BallUpdate(benchmark::State& state)
{
    CQvBall ball;
    ball.Reset();
    Launch(ball);
    int frames = 0;
    for (auto _ : state)
    {
        ball.Update(1.0f / 60.0f);
        // A new kick every five seconds of play, so the path keeps moving.
        if (++frames == 300)
        {
            frames = 0;
            Launch(ball);
        }
    }
    benchmark::DoNotOptimize(ball.GetPosition());
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BallUpdate);

void BM_BallPredictPath(benchmark::State& state)
{
    CQvBall ball;
    ball.Reset();
    Launch(ball);
    for (auto _ : state)
    {
        ball.PredictPath();
        benchmark::DoNotOptimize(ball.m_arrPath.count);
    }
    state.counters["predictions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["points"] = static_cast<double>(ball.m_arrPath.count);
}
BENCHMARK(BM_BallPredictPath);

} // namespace
