#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/win/Sync.h"
#include "platform/win/Time.h"

TEST(SyncPlatTest, ManualEventsStaySignalledAutoEventsPassOneWaiter)
{
    plat::HEVENT manual = plat::CreateEvent(true, false);
    EXPECT_EQ(plat::WaitForSingleObject(manual, 0), plat::WAIT_TIMEOUT);
    EXPECT_EQ(plat::WaitForSingleObject(manual, 5), plat::WAIT_TIMEOUT);
    plat::SetEvent(manual);
    EXPECT_EQ(plat::WaitForSingleObject(manual, 0), plat::WAIT_OBJECT_0);
    EXPECT_EQ(plat::WaitForSingleObject(manual, plat::INFINITE), plat::WAIT_OBJECT_0);
    plat::ResetEvent(manual);
    EXPECT_EQ(plat::WaitForSingleObject(manual, 0), plat::WAIT_TIMEOUT);

    plat::HEVENT autoReset = plat::CreateEvent(false, true);
    EXPECT_EQ(plat::WaitForSingleObject(autoReset, 0), plat::WAIT_OBJECT_0);
    EXPECT_EQ(plat::WaitForSingleObject(autoReset, 0), plat::WAIT_TIMEOUT);

    // Each SetEvent lets exactly one of the waiting threads through.
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            plat::WaitForSingleObject(autoReset, plat::INFINITE);
            ++passed;
        });
    for (int i = 0; i < 3; ++i)
    {
        plat::SetEvent(autoReset);
        while (passed != i + 1)
            std::this_thread::yield();
    }
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(plat::WaitForSingleObject(autoReset, 0), plat::WAIT_TIMEOUT);

    EXPECT_EQ(plat::WaitForSingleObject(nullptr, 0), plat::WAIT_FAILED);
    plat::CloseHandle(manual);
    plat::CloseHandle(autoReset);
}

TEST(SyncPlatTest, ThreadIdsAndClocks)
{
    const DWORD mine = plat::GetCurrentThreadId();
    EXPECT_EQ(plat::GetCurrentThreadId(), mine);
    DWORD other = mine;
    std::thread([&] { other = plat::GetCurrentThreadId(); }).join();
    EXPECT_NE(other, mine);

    int64_t f = 0, a = 0, b = 0;
    EXPECT_TRUE(plat::QueryPerformanceFrequency(&f));
    EXPECT_GT(f, 0);
    plat::QueryPerformanceCounter(&a);
    const DWORD t0 = plat::timeGetTime();
    plat::Sleep(2);
    plat::QueryPerformanceCounter(&b);
    EXPECT_GT(b, a);
    EXPECT_GE(plat::timeGetTime() - t0, 1u);
}

namespace {
// The nice value of the calling thread.
int ThreadNice()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// In a child process started five levels nicer: a worker that takes the lowest
// priority ends two levels below the process, never above it. Exits 0 when so.
[[noreturn]] void LowestPriorityInANicedProcess()
{
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const int niced = std::min(base + 5, 17);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(getpid()), niced) != 0)
        _exit(2);
    int worker = -100;
    std::thread([&] {
        plat::SetCurrentThreadLowestPriority();
        worker = ThreadNice();
    }).join();
    _exit(worker == niced + 2 && ThreadNice() == niced ? 0 : 1);
}
} // namespace

TEST(SyncPlatTest, TheLowestPriorityIsTwoLevelsBelowTheProcesssOwn)
{
    EXPECT_EXIT(LowestPriorityInANicedProcess(), ::testing::ExitedWithCode(0), "");
}
