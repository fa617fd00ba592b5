// A pool of worker threads that run submitted jobs, oldest first. Workers are
// made by the first submission; while the pool is switched off (or made with
// no threads) a job runs at once on the submitting thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "core/QvELocks.h"
#include "platform/win/Sync.h"

// Off: every pool runs its jobs on the submitting thread.
extern bool g_bThreadPoolEnabled;

class CQvEThreadPool
{
public:
    struct Thread;
    // Job values are pointer-sized, so a job can carry an object's address.
    using JobFunction = void (*)(Thread* worker, uintptr_t user, uintptr_t argument);
    using ThreadHook = void (*)(uintptr_t* userSlot);

    struct Job
    {
        JobFunction function = nullptr;
        uintptr_t user = 0;
        uintptr_t argument = 0;
        int32_t started = 0;
    };

    struct Thread
    {
        std::thread handle;
        std::thread::id id;
        int32_t index = 0;
        plat::HEVENT wake = nullptr;
        bool busy = false;
        uintptr_t userSlot = 0;
        CQvEThreadPool* pool = nullptr;
    };

    // workers: a fixed count (0 runs every job on the caller); -1 follows
    // the processor rule.
    explicit CQvEThreadPool(int32_t workers = -1);
    ~CQvEThreadPool();
    CQvEThreadPool(const CQvEThreadPool&) = delete;
    CQvEThreadPool& operator=(const CQvEThreadPool&) = delete;

    // Returns the job's number (1, 2, ...). wake false: no worker is woken
    // for the job now; the caller's WorkUntilAllDone runs it, waking workers
    // only when the jobs prove long (WaitAllDone wakes them for it otherwise).
    int32_t Submit(JobFunction function, uintptr_t user, uintptr_t argument, bool wake = true);
    // Returns once every submitted job has finished (at once when none is left).
    void WaitAllDone();
    // The same, but the calling (submitting) thread first takes the jobs no
    // worker has started yet, oldest first, rather than sleeping while they
    // wait for a worker to wake. For jobs that may run on any thread. Once
    // the caller has spent kCallerAloneNs on them with jobs still waiting, it
    // wakes idle workers for those: a worker's wake-up and return to sleep
    // cost more processor time than a frame's short jobs.
    void WorkUntilAllDone();
    static constexpr int64_t kCallerAloneNs = 500000;
    // Another time alone for WorkUntilAllDone; 0 wakes the workers at once,
    // to work beside the caller (tests that their share changes nothing).
    void SetCallerAloneNs(int64_t ns) { m_iCallerAloneNs = ns; }

    // A fixed number of workers instead of the processor rule; 0 runs every
    // job on the caller. Ends the current workers first.
    void Start(uint32_t threads, bool lowPriority);
    // Waits for the jobs, then ends and joins the workers.
    void Stop();
    void Queue(std::function<void()> job);
    void WaitIdle() { WaitAllDone(); }

    uint32_t GetThreadCount() const { return static_cast<uint32_t>(m_arrThreads.size()); }
    int32_t GetNextJobNumber() const { return m_iNextJob; }

    ThreadHook m_pfnThreadStart = nullptr;
    ThreadHook m_pfnThreadEnd = nullptr;

    // The workers of a pool on a machine of `processors` logical processors:
    // two are left to the main thread and the system when there are more than two.
    static uint32_t WorkerCountFor(int32_t processors);
    // Cores times logical processors per core, as measured at start-up; the
    // machine's own count until then.
    static void SetProcessorCount(int32_t processors);
    static int32_t GetProcessorCount();

private:
    static void WorkerMain(Thread* worker);
    void CreateWorkers();
    void EndWorkers();
    // Takes the oldest job not started yet; false when there is none.
    bool TakeJob(Job& job, int32_t& number);
    // After a job's function: removes it, and sets the all-done event when
    // the map is left empty.
    void FinishJob(int32_t number);
    // Wakes an idle worker for each job not started yet.
    void WakeForWaitingJobs();

    int32_t m_iNextJob = 1;
    // Jobs are taken in number order: every job below this one has started.
    int32_t m_iFirstUnstarted = 1;
    std::map<int32_t, Job> m_mapJobs;
    CQvECriticalSection m_tLock;
    std::vector<std::unique_ptr<Thread>> m_arrThreads;
    // The record given to the jobs the submitting thread runs itself.
    Thread m_tCaller;
    plat::HEVENT m_hAllDone = nullptr;
    int32_t m_iFixedWorkers = -1; // -1: by the processor rule
    bool m_bLowPriority = true;
    int64_t m_iCallerAloneNs = kCallerAloneNs;
    bool m_bStopping = false;
};
