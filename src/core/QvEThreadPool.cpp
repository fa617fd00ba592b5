#include "core/QvEThreadPool.h"

#include "platform/win/Sync.h"

void CQvEThreadPool::Start(uint32_t threads, bool lowPriority)
{
    Stop();
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_bStopping = false;
    for (uint32_t i = 0; i < threads; ++i)
        m_arrThreads.emplace_back([this, lowPriority] { Work(lowPriority); });
}

void CQvEThreadPool::Stop()
{
    WaitIdle();
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_bStopping = true;
    }
    m_cvJob.notify_all();
    for (std::thread& t : m_arrThreads)
        t.join();
    m_arrThreads.clear();
}

void CQvEThreadPool::Queue(std::function<void()> job)
{
    {
        std::unique_lock<std::mutex> guard(m_Mutex);
        if (m_arrThreads.empty())
        {
            guard.unlock();
            job();
            return;
        }
        m_Jobs.push_back(std::move(job));
    }
    m_cvJob.notify_one();
}

void CQvEThreadPool::WaitIdle()
{
    std::unique_lock<std::mutex> guard(m_Mutex);
    m_cvIdle.wait(guard, [this] { return m_Jobs.empty() && m_uRunning == 0; });
}

void CQvEThreadPool::Work(bool lowPriority)
{
    if (lowPriority)
        plat::SetCurrentThreadLowestPriority();
    std::unique_lock<std::mutex> guard(m_Mutex);
    for (;;)
    {
        m_cvJob.wait(guard, [this] { return m_bStopping || !m_Jobs.empty(); });
        if (m_Jobs.empty())
            return;
        std::function<void()> job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        ++m_uRunning;
        guard.unlock();
        job();
        guard.lock();
        --m_uRunning;
        if (m_Jobs.empty() && m_uRunning == 0)
            m_cvIdle.notify_all();
    }
}
