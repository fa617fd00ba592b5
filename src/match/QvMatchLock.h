#pragma once
// The lock of the match's shared records (a team's lists and estimates, a
// player's update and animation queue, the ball): re-entrant, as the engine's
// critical section, but taken some fifteen million times a match and nearly
// never contended, so a thread that holds it enters again on its own check,
// and the mutex under it is a plain one (one atomic operation to lock, one to
// unlock, where the recursive kind adds its own bookkeeping and the engine's
// wrapper its bounded waits, which only the crash report's thread uses and
// which never takes these).
#include <atomic>
#include <cstdint>
#include <mutex>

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
        m_tMutex.lock();
        m_uOwner.store(self, std::memory_order_relaxed);
        m_uDepth = 1;
    }

    // By the thread that entered, once for each Enter.
    void Leave()
    {
        if (--m_uDepth != 0)
            return;
        m_uOwner.store(0, std::memory_order_relaxed);
        m_tMutex.unlock();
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

    std::mutex m_tMutex;
    std::atomic<uintptr_t> m_uOwner{0};
    uint32_t m_uDepth = 0;
};
