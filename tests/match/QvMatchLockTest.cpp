#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "match/QvMatchLock.h"

namespace {

// Nested entries by the holder pass; another thread waits until the last Leave, then gets in.
TEST(QvMatchLockThreadsTest, ReentrantForTheHolderAndClosedToOthersUntilTheLastLeave)
{
    CQvMatchLock lock;
    lock.Enter();
    lock.Enter();
    EXPECT_TRUE(lock.IsHeld());
    std::atomic<bool> in{false};
    bool heldThere = true;
    std::thread other([&] {
        heldThere = lock.IsHeld();
        lock.Enter();
        in = true;
        lock.Leave();
    });
    lock.Leave();
    // Still held once: the other thread must not be in, however long it is given.
    for (int i = 0; i < 200 && !in; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(in.load());
    EXPECT_TRUE(lock.IsHeld());
    lock.Leave();
    other.join();
    EXPECT_TRUE(in.load());
    EXPECT_FALSE(heldThere);
    EXPECT_FALSE(lock.IsHeld());
}

// Threads that add under the lock, nested a level as the match's callers nest it, lose no addition:
// without the exclusion the plain counter's read and write interleave.
TEST(QvMatchLockThreadsTest, NestedAdditionsFromManyThreadsAreAllKept)
{
    CQvMatchLock lock;
    long counter = 0;
    constexpr int kThreads = 4, kAdds = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kAdds; ++i)
            {
                lock.Enter();
                const long read = counter;
                lock.Enter();
                std::this_thread::yield();
                lock.Leave();
                counter = read + 1;
                lock.Leave();
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, long{kThreads} * kAdds);
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
