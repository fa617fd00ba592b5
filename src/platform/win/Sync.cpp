#include "platform/win/Sync.h"

#include <cerrno>
#include <ctime>
#include <new>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

static pthread_mutex_t* MutexOf(CRITICAL_SECTION* cs)
{
    return reinterpret_cast<pthread_mutex_t*>(cs->storage);
}

void InitializeCriticalSection(CRITICAL_SECTION* cs)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (cs->storage) pthread_mutex_t, &attr);
    pthread_mutexattr_destroy(&attr);
}

void DeleteCriticalSection(CRITICAL_SECTION* cs)
{
    pthread_mutex_destroy(MutexOf(cs));
}

void EnterCriticalSection(CRITICAL_SECTION* cs)
{
    pthread_mutex_lock(MutexOf(cs));
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs)
{
    return pthread_mutex_trylock(MutexOf(cs)) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(CRITICAL_SECTION* cs)
{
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
    pthread_mutex_lock(&e->mutex);
    e->signalled = true;
    if (e->manualReset)
        pthread_cond_broadcast(&e->cond);
    else
        pthread_cond_signal(&e->cond);
    pthread_mutex_unlock(&e->mutex);
    return TRUE;
}

BOOL ResetEvent(HEVENT e)
{
    if (!e)
        return FALSE;
    pthread_mutex_lock(&e->mutex);
    e->signalled = false;
    pthread_mutex_unlock(&e->mutex);
    return TRUE;
}

DWORD WaitForSingleObject(HEVENT e, DWORD milliseconds)
{
    if (!e)
        return WAIT_FAILED;
    timespec deadline{};
    if (milliseconds != INFINITE)
    {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += milliseconds / 1000;
        deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L)
        {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
    }
    pthread_mutex_lock(&e->mutex);
    DWORD result = WAIT_OBJECT_0;
    while (!e->signalled)
    {
        if (milliseconds == INFINITE)
        {
            pthread_cond_wait(&e->cond, &e->mutex);
        }
        else if (milliseconds == 0 ||
                 pthread_cond_timedwait(&e->cond, &e->mutex, &deadline) == ETIMEDOUT)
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
    timespec t{static_cast<time_t>(milliseconds / 1000),
               static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&t, &t) == -1 && errno == EINTR)
    {
    }
}

} // namespace plat
