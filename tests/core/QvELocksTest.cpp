#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/QvELocks.h"

namespace {

// Whether a thread sleeps in the kernel (blocked on a wait), from /proc.
bool IsBlocked(DWORD tid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%u/stat", tid);
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char line[512] = {};
    const bool ok = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* close = ok ? std::strrchr(line, ')') : nullptr;
    return close && close[1] == ' ' && close[2] == 'S';
}

struct Log
{
    std::mutex m;
    std::vector<std::string> events;
    void Add(const std::string& e)
    {
        std::lock_guard<std::mutex> g(m);
        events.push_back(e);
    }
};

} // namespace

TEST(QvELocksCriticalSectionTest, IsReentrantAndExcludesOtherThreads)
{
    CQvECriticalSection cs;
    cs.Enter();
    cs.Enter();
    bool otherGotIn = true;
    std::thread([&] {
        otherGotIn = plat::TryEnterCriticalSection(&cs.m_cs);
        if (otherGotIn)
            cs.Leave();
    }).join();
    EXPECT_FALSE(otherGotIn);
    cs.Leave();
    cs.Leave();
    std::thread([&] {
        otherGotIn = plat::TryEnterCriticalSection(&cs.m_cs);
        if (otherGotIn)
            cs.Leave();
    }).join();
    EXPECT_TRUE(otherGotIn);
}

TEST(QvELocksReadWriteLockTest, ReadersShareAndNestedUseOnOneThreadLeavesItFree)
{
    CQvEReadWriteLock lock;
    lock.LockRead();
    bool otherReader = false;
    std::thread([&] {
        lock.LockRead();
        otherReader = true;
        lock.UnlockRead();
    }).join();
    EXPECT_TRUE(otherReader);
    lock.UnlockRead();

    lock.LockRead();
    lock.LockRead();
    lock.UnlockRead();
    lock.UnlockRead();
    EXPECT_EQ(lock.m_nReaders, 0);
    EXPECT_EQ(plat::WaitForSingleObject(lock.m_hNoReaders, 0), plat::WAIT_OBJECT_0);
    lock.LockWrite(); // would hang if the lock were not free
    lock.UnlockWrite();
}

TEST(QvELocksReadWriteLockTest, AWaitingWriterKeepsNewReadersOut)
{
    CQvEReadWriteLock lock;
    Log log;
    lock.LockRead(); // the reader already inside

    std::thread writer([&] {
        lock.LockWrite();
        log.Add("writer in");
        log.Add("writer out");
        lock.UnlockWrite();
    });
    // The writer has claimed the lock once the write-free event is reset.
    while (plat::WaitForSingleObject(lock.m_hWriteFree, 0) == plat::WAIT_OBJECT_0)
        std::this_thread::yield();

    std::atomic<DWORD> readerTid{0};
    std::thread reader([&] {
        readerTid = plat::GetCurrentThreadId();
        lock.LockRead();
        log.Add("late reader in");
        lock.UnlockRead();
    });
    // Let the late reader reach its wait (or, were it let in, record it).
    for (;;)
    {
        {
            std::lock_guard<std::mutex> g(log.m);
            if (!log.events.empty())
                break;
        }
        if (readerTid != 0 && IsBlocked(readerTid))
            break;
        std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> g(log.m);
        EXPECT_TRUE(log.events.empty()) << "a reader got in past a waiting writer";
    }
    log.Add("first reader out");
    lock.UnlockRead();
    writer.join();
    reader.join();
    EXPECT_EQ(log.events, (std::vector<std::string>{"first reader out", "writer in", "writer out", "late reader in"}));
}

TEST(QvELocksReadWriteLockTest, WritersAndReadersNeverHoldItTogether)
{
    CQvEReadWriteLock lock;
    std::atomic<int> readers{0}, writers{0}, violations{0};
    std::atomic<bool> go{false};
    auto reader = [&] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 300; ++i)
        {
            lock.LockRead();
            ++readers;
            if (writers != 0)
                ++violations;
            --readers;
            lock.UnlockRead();
        }
    };
    auto writer = [&] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 150; ++i)
        {
            lock.LockWrite();
            if (++writers != 1 || readers != 0)
                ++violations;
            --writers;
            lock.UnlockWrite();
        }
    };
    lock.LockWrite(); // everyone queues up behind a held write lock
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back(reader);
    for (int i = 0; i < 2; ++i)
        threads.emplace_back(writer);
    go = true;
    lock.UnlockWrite();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(violations, 0);
    EXPECT_EQ(lock.m_nReaders, 0);
}
