#include "core/QvEThreadPool.h"

#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "platform/win/Files.h"

#include <algorithm>
#include <iterator>

bool g_bThreadPoolEnabled = true;

namespace {
int32_t g_iProcessors = 0;

// The pool's lock is held for a few map operations at a time: a thread that
// finds it taken spins a little before it sleeps, as a critical section with
// a spin count does, since sleeping and being woken cost far more.
void EnterSpinning(CQvECriticalSection& cs)
{
    for (int i = 0; i < 256; ++i)
    {
        if (plat::TryEnterCriticalSection(&cs.m_cs))
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
    cs.Enter();
}

struct CLockGuard
{
    explicit CLockGuard(CQvECriticalSection& cs) : m_rCs(cs) { EnterSpinning(cs); }
    ~CLockGuard() { m_rCs.Leave(); }
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;
    CQvECriticalSection& m_rCs;
};

void RunQueued(CQvEThreadPool::Thread*, uintptr_t user, uintptr_t)
{
    std::unique_ptr<std::function<void()>> job(reinterpret_cast<std::function<void()>*>(user));
    (*job)();
}
} // namespace

uint32_t CQvEThreadPool::WorkerCountFor(int32_t processors)
{
    const int32_t n = processors < 1 ? 1 : processors;
    return static_cast<uint32_t>(n > 2 ? n - 2 : n);
}

void CQvEThreadPool::SetProcessorCount(int32_t processors) { g_iProcessors = processors; }

int32_t CQvEThreadPool::GetProcessorCount()
{
    const int32_t online = static_cast<int32_t>(std::thread::hardware_concurrency());
    // The processor's own counts give its package's capacity, which on today's processors and virtual
    // machines is far above the processors this process runs on (hundreds of idle workers otherwise).
    if (g_iProcessors > 0)
        return online > 0 ? std::min(g_iProcessors, online) : g_iProcessors;
    return online;
}

CQvEThreadPool::CQvEThreadPool(int32_t workers) : m_iFixedWorkers(workers)
{
    m_hAllDone = plat::CreateEvent(true, true);
    m_tCaller.index = -1;
    m_tCaller.pool = this;
}

CQvEThreadPool::~CQvEThreadPool()
{
    plat::WaitForSingleObject(m_hAllDone, plat::INFINITE);
    if (m_pfnThreadEnd)
        for (auto& worker : m_arrThreads)
            m_pfnThreadEnd(&worker->userSlot);
    // Workers left blocked would wait on events freed below: end them first.
    EndWorkers();
    plat::CloseHandle(m_hAllDone);
}

void CQvEThreadPool::Start(uint32_t threads, bool lowPriority)
{
    Stop();
    m_iFixedWorkers = static_cast<int32_t>(threads);
    m_bLowPriority = lowPriority;
}

void CQvEThreadPool::Stop()
{
    WaitAllDone();
    EndWorkers();
}

void CQvEThreadPool::Queue(std::function<void()> job)
{
    auto* boxed = new std::function<void()>(std::move(job));
    Submit(&RunQueued, reinterpret_cast<uintptr_t>(boxed), 0);
}

int32_t CQvEThreadPool::Submit(JobFunction function, uintptr_t user, uintptr_t argument, bool wake)
{
    if (!g_bThreadPoolEnabled || m_iFixedWorkers == 0)
    {
        Thread scratch;
        scratch.pool = this;
        function(&scratch, user, argument);
        return m_iNextJob++;
    }
    if (m_arrThreads.empty())
        CreateWorkers();
    const int32_t number = m_iNextJob++;
    Thread* woken = nullptr;
    {
        CLockGuard guard(m_tLock);
        m_mapJobs.emplace_hint(m_mapJobs.end(), number, Job{function, user, argument, 0});
        // The event is set exactly while the map is empty.
        if (m_mapJobs.size() == 1)
            plat::ResetEvent(m_hAllDone);
        for (auto& worker : m_arrThreads)
        {
            if (wake && !worker->busy)
            {
                worker->busy = true;
                woken = worker.get();
                break;
            }
        }
    }
    // Woken after the lock is left, so that the worker does not wake only to wait for it.
    if (woken)
        plat::SetEvent(woken->wake);
    return number;
}

void CQvEThreadPool::WaitAllDone()
{
    // Jobs submitted without a wake-up would otherwise wait for ever.
    if (!m_arrThreads.empty())
        WakeForWaitingJobs();
    plat::WaitForSingleObject(m_hAllDone, plat::INFINITE);
}

void CQvEThreadPool::WakeForWaitingJobs()
{
    Thread* woken[64];
    size_t count = 0;
    {
        CLockGuard guard(m_tLock);
        size_t waiting = static_cast<size_t>(std::distance(m_mapJobs.lower_bound(m_iFirstUnstarted), m_mapJobs.end()));
        for (auto& worker : m_arrThreads)
        {
            if (waiting == 0 || count == std::size(woken))
                break;
            if (!worker->busy)
            {
                worker->busy = true;
                woken[count++] = worker.get();
                --waiting;
            }
        }
    }
    for (size_t i = 0; i < count; ++i)
        plat::SetEvent(woken[i]->wake);
}

void CQvEThreadPool::WorkUntilAllDone()
{
    if (!m_arrThreads.empty())
    {
        // Read after every job: the profiler's clock, cheaper than the system's.
        const uint64_t start = QvETimeStamp();
        const auto alone = static_cast<uint64_t>(static_cast<double>(m_iCallerAloneNs) * 1e-9 / g_dSecondsPerTick);
        // Without a time alone the workers start with the caller.
        bool helped = m_iCallerAloneNs <= 0;
        if (helped)
            WakeForWaitingJobs();
        Job job;
        int32_t number = 0;
        bool taken = false;
        {
            CLockGuard guard(m_tLock);
            taken = TakeJob(job, number);
        }
        while (taken)
        {
            job.function(&m_tCaller, job.user, job.argument);
            if (!helped && QvETimeStamp() - start >= alone)
            {
                WakeForWaitingJobs();
                helped = true;
            }
            CLockGuard guard(m_tLock);
            FinishJob(number);
            taken = TakeJob(job, number);
        }
    }
    WaitAllDone();
}

void CQvEThreadPool::CreateWorkers()
{
    const uint32_t count =
        m_iFixedWorkers > 0 ? static_cast<uint32_t>(m_iFixedWorkers) : WorkerCountFor(GetProcessorCount());
    LogPrintf("#*[CQvEThreadPool] Inicializando con %d hebras\n", static_cast<int>(count));
    uint64_t processMask = 0;
    const BOOL ok = plat::GetProcessAffinityMask(&processMask);
    LogPrintf("#*[CQvEThreadPool] GetProcessAffinityMask %s (%d) 0x%x\n", ok ? "OK" : "KO",
              static_cast<int>(plat::GetLastError()), static_cast<unsigned>(processMask));
    // The submitting (main) thread keeps the first processor; the workers take the rest.
    if (processMask & 1u)
        plat::SetCurrentThreadAffinityMask(1u);
    m_bStopping = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto worker = std::make_unique<Thread>();
        worker->index = static_cast<int32_t>(i);
        worker->wake = plat::CreateEvent(false, false);
        worker->pool = this;
        if (m_pfnThreadStart)
            m_pfnThreadStart(&worker->userSlot);
        Thread* record = worker.get();
        const uint64_t others = (processMask & 1u) ? (processMask & ~uint64_t{1}) : 0;
        const bool lowPriority = m_bLowPriority;
        record->handle = std::thread([record, others, lowPriority] {
            if (lowPriority)
                plat::SetCurrentThreadLowestPriority();
            if (others)
                plat::SetCurrentThreadAffinityMask(others);
            WorkerMain(record);
        });
        record->id = record->handle.get_id();
        m_arrThreads.push_back(std::move(worker));
    }
}

void CQvEThreadPool::EndWorkers()
{
    if (m_arrThreads.empty())
        return;
    {
        CLockGuard guard(m_tLock);
        m_bStopping = true;
    }
    for (auto& worker : m_arrThreads)
        plat::SetEvent(worker->wake);
    for (auto& worker : m_arrThreads)
    {
        if (worker->handle.joinable())
            worker->handle.join();
        plat::CloseHandle(worker->wake);
    }
    m_arrThreads.clear();
    m_bStopping = false;
}

bool CQvEThreadPool::TakeJob(Job& job, int32_t& number)
{
    // The first job not started: those before it were all taken, in order.
    const auto it = m_mapJobs.lower_bound(m_iFirstUnstarted);
    if (it == m_mapJobs.end())
        return false;
    it->second.started = 1;
    job = it->second;
    number = it->first;
    m_iFirstUnstarted = number + 1;
    return true;
}

void CQvEThreadPool::FinishJob(int32_t number)
{
    m_mapJobs.erase(number);
    if (m_mapJobs.empty())
        plat::SetEvent(m_hAllDone);
}

void CQvEThreadPool::WorkerMain(Thread* worker)
{
    CQvEThreadPool* pool = worker->pool;
    for (;;)
    {
        plat::WaitForSingleObject(worker->wake, plat::INFINITE);
        Job job;
        int32_t number = 0;
        bool finishing = false;
        for (;;)
        {
            {
                // One hold of the lock ends the last job and takes the next.
                CLockGuard guard(pool->m_tLock);
                if (finishing)
                    pool->FinishJob(number);
                if (pool->m_bStopping)
                    return;
                if (!pool->TakeJob(job, number))
                {
                    worker->busy = false;
                    break;
                }
                worker->busy = true;
            }
            job.function(worker, job.user, job.argument);
            finishing = true;
        }
    }
}
