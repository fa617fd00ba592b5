// A pool of worker threads that run queued jobs in order of arrival. With
// multithreading off (no threads), a queued job runs at once on the caller.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CQvEThreadPool
{
public:
    CQvEThreadPool() = default;
    ~CQvEThreadPool() { Stop(); }
    CQvEThreadPool(const CQvEThreadPool&) = delete;
    CQvEThreadPool& operator=(const CQvEThreadPool&) = delete;

    // threads 0 switches multithreading off. lowPriority: the workers yield
    // to everything else (nice level raised on this system).
    void Start(uint32_t threads, bool lowPriority);
    // Waits for the queued jobs, then ends the threads.
    void Stop();
    void Queue(std::function<void()> job);
    // Returns once no job is queued or running.
    void WaitIdle();
    uint32_t GetThreadCount() const { return static_cast<uint32_t>(m_arrThreads.size()); }

private:
    void Work(bool lowPriority);

    std::mutex m_Mutex;
    std::condition_variable m_cvJob;
    std::condition_variable m_cvIdle;
    std::deque<std::function<void()>> m_Jobs;
    std::vector<std::thread> m_arrThreads;
    uint32_t m_uRunning = 0;
    bool m_bStopping = false;
};
