#pragma once
// The lock of the match's shared records (a team's lists and estimates, a
// player's update and animation queue, the ball): re-entrant, as the engine's
// critical section, but taken some fifteen million times a match and nearly
// never contended, so a thread that holds it enters again on its own check,
// and under it is a word of three states (free, held, held with waiters): one
// atomic operation to lock and one to unlock, where the recursive pthread
// mutex under the engine's critical section adds its own bookkeeping and the
// wrapper its bounded waits (which only the crash report's thread uses, and
// it never takes these). A waiter sleeps on the word (std::atomic's wait).
#include <atomic>
#include <cstdint>

class CQvMatchLock
{
public:
    CQvMatchLock() = default;
    CQvMatchLock(const CQvMatchLock&) = delete;
    CQvMatchLock& operator=(const CQvMatchLock&) = delete;

    void Enter()
    {
        const uintptr_t self = Self();
        // Only this thread ever stores its own key: reading it back means it holds the lock.
        if (m_uOwner.load(std::memory_order_relaxed) == self)
        {
            ++m_uDepth;
            return;
        }
        uint32_t free = kFree;
        if (!m_uState.compare_exchange_strong(free, kHeld, std::memory_order_acquire))
        {
            // Marked as waited for before sleeping: the holder's Leave then wakes one.
            while (m_uState.exchange(kWaited, std::memory_order_acquire) != kFree)
                m_uState.wait(kWaited, std::memory_order_relaxed);
        }
        m_uOwner.store(self, std::memory_order_relaxed);
        m_uDepth = 1;
    }

    // By the thread that entered, once for each Enter.
    void Leave()
    {
        if (--m_uDepth != 0)
            return;
        m_uOwner.store(0, std::memory_order_relaxed);
        if (m_uState.exchange(kFree, std::memory_order_release) == kWaited)
            m_uState.notify_one();
    }

    // Whether the calling thread holds it.
    bool IsHeld() const { return m_uOwner.load(std::memory_order_relaxed) == Self(); }

private:
    // A key per thread that is never 0: the address of a thread-local byte.
    static uintptr_t Self()
    {
        static thread_local char anchor;
        return reinterpret_cast<uintptr_t>(&anchor);
    }

    static constexpr uint32_t kFree = 0, kHeld = 1, kWaited = 2;
    std::atomic<uint32_t> m_uState{kFree};
    std::atomic<uintptr_t> m_uOwner{0};
    uint32_t m_uDepth = 0;
};
