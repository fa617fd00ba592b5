#include "platform/win/Sync.h"

#include "platform/win/Files.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

static pthread_mutex_t* MutexOf(CRITICAL_SECTION* cs) { return reinterpret_cast<pthread_mutex_t*>(cs->storage); }

namespace {

// Set by BoundLockWaits: the end of the thread's waiting budget.
thread_local bool t_bounded = false;
thread_local timespec t_deadline{};

timespec Deadline(DWORD milliseconds)
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += milliseconds / 1000;
    t.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L)
    {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The earlier of a wait's own deadline and the thread's budget.
timespec BoundedDeadline(const timespec& own, bool ownIsInfinite)
{
    if (!t_bounded || (!ownIsInfinite && Before(own, t_deadline)))
        return own;
    return t_deadline;
}

// Takes a mutex; a bounded thread gives up at the end of its budget and
// reports that it goes on without it.
bool LockMutex(pthread_mutex_t* m)
{
    if (!t_bounded)
        return pthread_mutex_lock(m) == 0;
    if (pthread_mutex_trylock(m) == 0)
        return true;
    // The budget's end on the clock the timed lock takes.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t left = (int64_t(t_deadline.tv_sec) - now.tv_sec) * 1000000000LL + (t_deadline.tv_nsec - now.tv_nsec);
    if (left <= 0)
        return false;
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    int64_t nsec = until.tv_nsec + left % 1000000000LL;
    until.tv_sec += static_cast<time_t>(left / 1000000000LL + nsec / 1000000000LL);
    until.tv_nsec = static_cast<long>(nsec % 1000000000LL);
    return pthread_mutex_timedlock(m, &until) == 0;
}

// Critical sections a bounded thread went on without: their Leave must not
// unlock (a few nest at most).
constexpr int kPassedMax = 32;
thread_local pthread_mutex_t* t_passed[kPassedMax];
thread_local int t_passedCount = 0;

} // namespace

void BoundLockWaits(DWORD budgetMs)
{
    t_deadline = Deadline(budgetMs);
    t_bounded = true;
}

void InitializeCriticalSection(CRITICAL_SECTION* cs)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (cs->storage) pthread_mutex_t, &attr);
    pthread_mutexattr_destroy(&attr);
}

void DeleteCriticalSection(CRITICAL_SECTION* cs) { pthread_mutex_destroy(MutexOf(cs)); }

void EnterCriticalSection(CRITICAL_SECTION* cs)
{
    if (!LockMutex(MutexOf(cs)) && t_passedCount < kPassedMax)
        t_passed[t_passedCount++] = MutexOf(cs);
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) { return pthread_mutex_trylock(MutexOf(cs)) == 0 ? TRUE : FALSE; }

void LeaveCriticalSection(CRITICAL_SECTION* cs)
{
    for (int i = t_passedCount; i-- > 0;)
        if (t_passed[i] == MutexOf(cs))
        {
            t_passed[i] = t_passed[--t_passedCount];
            return;
        }
    pthread_mutex_unlock(MutexOf(cs));
}

struct EventObject
{
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    bool manualReset;
    bool signalled;
};

HEVENT CreateEvent(bool manualReset, bool initialState)
{
    auto* e = new (std::nothrow) EventObject;
    if (!e)
        return nullptr;
    pthread_mutex_init(&e->mutex, nullptr);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&e->cond, &attr);
    pthread_condattr_destroy(&attr);
    e->manualReset = manualReset;
    e->signalled = initialState;
    return e;
}

BOOL SetEvent(HEVENT e)
{
    if (!e)
        return FALSE;
    const bool had = LockMutex(&e->mutex);
    e->signalled = true;
    if (e->manualReset)
        pthread_cond_broadcast(&e->cond);
    else
        pthread_cond_signal(&e->cond);
    if (had)
        pthread_mutex_unlock(&e->mutex);
    return TRUE;
}

BOOL ResetEvent(HEVENT e)
{
    if (!e)
        return FALSE;
    const bool had = LockMutex(&e->mutex);
    e->signalled = false;
    if (had)
        pthread_mutex_unlock(&e->mutex);
    return TRUE;
}

DWORD WaitForSingleObject(HEVENT e, DWORD milliseconds)
{
    if (!e)
        return WAIT_FAILED;
    timespec deadline{};
    if (milliseconds != INFINITE)
        deadline = Deadline(milliseconds);
    if (t_bounded)
    {
        // Waits of a bounded thread end with its budget, and what it waited
        // for then counts as come: a caller that polls (a zero wait in a
        // loop) must not spin for ever on a lock a stopped thread holds.
        deadline = BoundedDeadline(deadline, milliseconds == INFINITE);
        if (!LockMutex(&e->mutex))
            return WAIT_OBJECT_0;
        while (!e->signalled && pthread_cond_timedwait(&e->cond, &e->mutex, &deadline) != ETIMEDOUT)
        {
        }
        const bool came = e->signalled;
        if (came && !e->manualReset)
            e->signalled = false;
        pthread_mutex_unlock(&e->mutex);
        if (!came && milliseconds != INFINITE && Before(deadline, t_deadline))
            return WAIT_TIMEOUT;
        return WAIT_OBJECT_0;
    }
    pthread_mutex_lock(&e->mutex);
    DWORD result = WAIT_OBJECT_0;
    while (!e->signalled)
    {
        if (milliseconds == INFINITE)
        {
            pthread_cond_wait(&e->cond, &e->mutex);
        }
        else if (milliseconds == 0 || pthread_cond_timedwait(&e->cond, &e->mutex, &deadline) == ETIMEDOUT)
        {
            if (!e->signalled)
                result = WAIT_TIMEOUT;
            break;
        }
    }
    if (result == WAIT_OBJECT_0 && !e->manualReset)
        e->signalled = false;
    pthread_mutex_unlock(&e->mutex);
    return result;
}

BOOL CloseHandle(HEVENT e)
{
    if (!e)
        return FALSE;
    pthread_cond_destroy(&e->cond);
    pthread_mutex_destroy(&e->mutex);
    delete e;
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

void Sleep(DWORD milliseconds)
{
    timespec t{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&t, &t) == -1 && errno == EINTR)
    {
    }
}

void SetCurrentThreadLowestPriority()
{
    // Linux keeps a nice value per thread; failure leaves the thread as it was. The lowest priority is two
    // levels below the process's own (its main thread's), not idle: at the idle end other programs' threads
    // starve the workers that the main thread waits for. Relative, so that in a process started niced the
    // workers still stay below the main thread.
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (base == -1 && errno != 0)
        return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), std::min(base + 2, 19));
}

namespace {
DWORD g_uExecutionState = ES_CONTINUOUS;
} // namespace

BOOL GetProcessAffinityMask(uint64_t* processMask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (!processMask || sched_getaffinity(0, sizeof(set), &set) != 0)
    {
        SetLastError(processMask ? errno : EINVAL);
        return FALSE;
    }
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        if (CPU_ISSET(i, &set))
            mask |= uint64_t{1} << i;
    *processMask = mask;
    return TRUE;
}

BOOL SetCurrentThreadAffinityMask(uint64_t mask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < 64; ++i)
        if (mask & (uint64_t{1} << i))
            CPU_SET(i, &set);
    if (mask == 0 || sched_setaffinity(static_cast<pid_t>(syscall(SYS_gettid)), sizeof(set), &set) != 0)
    {
        SetLastError(mask == 0 ? EINVAL : errno);
        return FALSE;
    }
    return TRUE;
}

DWORD SetThreadExecutionState(DWORD flags)
{
    if (flags & ES_AWAYMODE_REQUIRED)
    {
        SetLastError(EINVAL);
        return 0;
    }
    // A continuous request stays until the next one; with a window, the
    // desktop's screen saver and sleep follow it.
    const DWORD previous = g_uExecutionState;
    if (flags & ES_CONTINUOUS)
        g_uExecutionState = flags;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        if (g_uExecutionState & (ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED))
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    return previous;
}

} // namespace plat
