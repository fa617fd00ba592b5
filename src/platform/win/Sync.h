#pragma once
// Critical sections, events, thread ids and sleeping in the shape the engine
// calls them. Critical sections are recursive, as on the original platform.
#include "platform/win/WinTypes.h"

namespace plat {

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// Opaque storage for a recursive mutex; initialised by
// InitializeCriticalSection, unusable before it and after
// DeleteCriticalSection.
struct CRITICAL_SECTION
{
    alignas(16) unsigned char storage[64];
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);

// Events: manual reset (stays signalled until reset, wakes every waiter) or
// automatic reset (one waiter passes and the event is reset).
struct EventObject;
using HEVENT = EventObject*;

HEVENT CreateEvent(bool manualReset, bool initialState);
BOOL SetEvent(HEVENT event);
BOOL ResetEvent(HEVENT event);
// WAIT_OBJECT_0 when signalled, WAIT_TIMEOUT after `milliseconds`
// (INFINITE waits without limit; 0 only tests), WAIT_FAILED for a null event.
DWORD WaitForSingleObject(HEVENT event, DWORD milliseconds);
BOOL CloseHandle(HEVENT event);

// For a thread that must never wait without limit on a lock that a stopped
// thread may hold (the crash reporter's, while the faulting thread stands
// still inside its lock): from now on all its waits for critical sections
// and events share one budget of `budgetMs`; once it is spent, they only
// try, and a lock or event that cannot be had counts as had.
void BoundLockWaits(DWORD budgetMs);

// The calling thread's id, unique among the live threads of the process.
DWORD GetCurrentThreadId();
void Sleep(DWORD milliseconds);
// The calling thread yields to every other (lowest scheduling priority).
void SetCurrentThreadLowestPriority();

// The processors the process may run on, one bit each (bit 0 the first);
// false when the system does not say.
BOOL GetProcessAffinityMask(uint64_t* processMask);
// Keeps the calling thread on the processors of `mask`; false when refused.
BOOL SetCurrentThreadAffinityMask(uint64_t mask);

// Power requests: whether the system and display may sleep. Away mode does
// not exist here, so a request for it fails and the caller asks again
// without it. Returns the previous state, or 0 when refused.
inline constexpr DWORD ES_SYSTEM_REQUIRED = 0x00000001u;
inline constexpr DWORD ES_DISPLAY_REQUIRED = 0x00000002u;
inline constexpr DWORD ES_AWAYMODE_REQUIRED = 0x00000040u;
inline constexpr DWORD ES_CONTINUOUS = 0x80000000u;
DWORD SetThreadExecutionState(DWORD flags);

} // namespace plat
