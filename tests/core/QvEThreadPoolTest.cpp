// The worker pool: worker counts, job numbers, running every job of a frame
// before the all-done wait returns, and a teardown that leaves no thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <atomic>
#include <dirent.h>
#include <unistd.h>

#include "core/QvEThreadPool.h"

namespace {
int ThreadsOfThisProcess()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        while (dirent* e = readdir(dir))
            count += e->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

void Count(CQvEThreadPool::Thread*, uintptr_t user, uintptr_t argument)
{
    reinterpret_cast<std::atomic<int64_t>*>(user)->fetch_add(static_cast<int64_t>(argument));
}

struct CPoolSwitch
{
    explicit CPoolSwitch(bool on) : m_bSaved(g_bThreadPoolEnabled) { g_bThreadPoolEnabled = on; }
    ~CPoolSwitch() { g_bThreadPoolEnabled = m_bSaved; }
    bool m_bSaved;
};
} // namespace

TEST(QvEThreadPoolTest, WorkersLeaveTwoProcessorsWhenThereAreMoreThanTwo)
{
    const std::pair<int32_t, uint32_t> cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {8, 6}};
    for (auto [processors, workers] : cases)
        EXPECT_EQ(CQvEThreadPool::WorkerCountFor(processors), workers) << processors;
}

// A processor that reports a package of 64 cores of 4 threads on a machine of fewer processors.
TEST(QvEThreadPoolTest, TheProcessorsCountedNeverExceedThoseOnline)
{
    const int32_t online = static_cast<int32_t>(std::thread::hardware_concurrency());
    CQvEThreadPool::SetProcessorCount(256);
    EXPECT_EQ(CQvEThreadPool::GetProcessorCount(), online > 0 ? std::min(256, online) : 256);
    CQvEThreadPool::SetProcessorCount(1);
    EXPECT_EQ(CQvEThreadPool::GetProcessorCount(), 1);
    CQvEThreadPool::SetProcessorCount(0);
}

TEST(QvEThreadPoolTest, SwitchedOffItRunsEachJobAtOnceAndStillNumbersThem)
{
    CPoolSwitch off(false);
    CQvEThreadPool pool;
    std::atomic<int64_t> sum{0};
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(pool.Submit(&Count, reinterpret_cast<uintptr_t>(&sum), 10), i);
        EXPECT_EQ(sum.load(), 10 * i);
    }
    EXPECT_EQ(pool.GetThreadCount(), 0u);
    pool.WaitAllDone(); // nothing pending: returns at once
}

TEST(QvEThreadPoolTest, EveryJobOfAFrameIsDoneWhenTheWaitReturns)
{
    CPoolSwitch on(true);
    CQvEThreadPool pool;
    pool.Start(3, false);
    std::atomic<int64_t> sum{0};
    // As a match frame: 22 tree jobs and 22 animation jobs, then the wait.
    for (int frame = 0; frame < 300; ++frame)
    {
        for (int job = 0; job < 44; ++job)
            pool.Submit(&Count, reinterpret_cast<uintptr_t>(&sum), 1);
        // Every other frame the caller runs the jobs no worker has started.
        if (frame % 2)
            pool.WorkUntilAllDone();
        else
            pool.WaitAllDone();
        ASSERT_EQ(sum.load(), 44 * (frame + 1)) << frame;
    }
    EXPECT_EQ(pool.GetThreadCount(), 3u);
    EXPECT_EQ(pool.GetNextJobNumber(), 300 * 44 + 1);
}

namespace {
// Two jobs of which the first waits (at most seconds) for the second: with a
// single worker, the second can only run on the thread that waits for both.
struct SPair
{
    std::atomic<bool> secondRan{false};
    std::atomic<bool> firstGaveUp{false};
    std::thread::id ranOn[2];
};

void PairJob(CQvEThreadPool::Thread*, uintptr_t user, uintptr_t which)
{
    auto* pair = reinterpret_cast<SPair*>(user);
    pair->ranOn[which] = std::this_thread::get_id();
    if (which == 1)
    {
        pair->secondRan = true;
        return;
    }
    for (int i = 0; i < 5000 && !pair->secondRan; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pair->firstGaveUp = !pair->secondRan;
}
} // namespace

TEST(QvEThreadPoolTest, TheWaitingThreadTakesTheJobsNoWorkerHasStarted)
{
    CPoolSwitch on(true);
    CQvEThreadPool pool;
    pool.Start(1, false);
    for (int round = 0; round < 20; ++round)
    {
        SPair pair;
        pool.Submit(&PairJob, reinterpret_cast<uintptr_t>(&pair), 0);
        pool.Submit(&PairJob, reinterpret_cast<uintptr_t>(&pair), 1);
        pool.WorkUntilAllDone();
        ASSERT_FALSE(pair.firstGaveUp) << round;
        ASSERT_TRUE(pair.secondRan) << round;
        // One ran on the caller, the other on the worker, whichever took the first.
        EXPECT_NE(pair.ranOn[0], pair.ranOn[1]) << round;
        EXPECT_TRUE(pair.ranOn[0] == std::this_thread::get_id() || pair.ranOn[1] == std::this_thread::get_id())
            << round;
    }
}

namespace {
struct SRanOn
{
    std::atomic<int32_t> onCaller{0};
    std::atomic<int32_t> onWorker{0};
    std::thread::id caller;
    int32_t sleepMs = 0;
};

void NoteThread(CQvEThreadPool::Thread*, uintptr_t user, uintptr_t)
{
    auto* ran = reinterpret_cast<SRanOn*>(user);
    if (ran->sleepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(ran->sleepMs));
    (std::this_thread::get_id() == ran->caller ? ran->onCaller : ran->onWorker).fetch_add(1);
}
} // namespace

// Jobs submitted without a wake-up: short ones stay on the caller, long ones
// call the workers in, and a plain wait still sees every job done.
TEST(QvEThreadPoolTest, JobsSubmittedWithoutAWakeUpWakeWorkersOnlyWhenTheyProveLong)
{
    CPoolSwitch on(true);
    CQvEThreadPool pool;
    pool.Start(3, false);
    SRanOn quick;
    quick.caller = std::this_thread::get_id();
    constexpr int kFrames = 50;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (int job = 0; job < 44; ++job)
            pool.Submit(&NoteThread, reinterpret_cast<uintptr_t>(&quick), 0, false);
        pool.WorkUntilAllDone();
        ASSERT_EQ(quick.onCaller + quick.onWorker, 44 * (frame + 1));
    }
    // Only a caller held off its processor for the whole threshold hands jobs over.
    EXPECT_GT(quick.onCaller.load(), 44 * kFrames * 9 / 10);

    SRanOn slow;
    slow.caller = std::this_thread::get_id();
    slow.sleepMs = 3;
    for (int job = 0; job < 12; ++job)
        pool.Submit(&NoteThread, reinterpret_cast<uintptr_t>(&slow), 0, false);
    pool.WorkUntilAllDone();
    EXPECT_EQ(slow.onCaller + slow.onWorker, 12);
    EXPECT_GT(slow.onWorker.load(), 0);
    EXPECT_LT(slow.onCaller.load(), 12);

    SRanOn waited;
    waited.caller = std::this_thread::get_id();
    for (int job = 0; job < 8; ++job)
        pool.Submit(&NoteThread, reinterpret_cast<uintptr_t>(&waited), 0, false);
    pool.WaitAllDone();
    EXPECT_EQ(waited.onWorker.load(), 8);
}

TEST(QvEThreadPoolTest, QueuedCallsRunAndTheDestructorEndsTheWorkers)
{
    // In a fresh copy of the program (started anew, not merely forked: a fork
    // of a process with threads may start none), so that only the pool's
    // threads come and go.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            g_bThreadPoolEnabled = true;
            const int before = ThreadsOfThisProcess();
            std::atomic<int> done{0};
            {
                CQvEThreadPool pool;
                for (int i = 0; i < 100; ++i)
                    pool.Queue([&done] { ++done; });
                pool.WaitIdle();
                if (done.load() != 100 || ThreadsOfThisProcess() <= before)
                    _exit(2);
            }
            _exit(ThreadsOfThisProcess() == before ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
