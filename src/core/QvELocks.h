#pragma once
// The engine's two locks: a plain (re-entrant) critical section, and a
// reader-writer lock in which a writer that has claimed the lock keeps every
// new reader out, so a stream of readers cannot starve it.
#include "platform/win/Sync.h"

class CQvECriticalSection
{
public:
    CQvECriticalSection() { plat::InitializeCriticalSection(&m_cs); }
    ~CQvECriticalSection() { plat::DeleteCriticalSection(&m_cs); }
    CQvECriticalSection(const CQvECriticalSection&) = delete;
    CQvECriticalSection& operator=(const CQvECriticalSection&) = delete;

    void Enter() { plat::EnterCriticalSection(&m_cs); }
    void Leave() { plat::LeaveCriticalSection(&m_cs); }

    plat::CRITICAL_SECTION m_cs;
};

// Neither side is re-entrant: a thread holding the write lock asks for no
// lock again, and a thread does not nest read locks.
class CQvEReadWriteLock
{
public:
    CQvEReadWriteLock();
    ~CQvEReadWriteLock();
    CQvEReadWriteLock(const CQvEReadWriteLock&) = delete;
    CQvEReadWriteLock& operator=(const CQvEReadWriteLock&) = delete;

    void LockWrite();
    void UnlockWrite();
    void LockRead();
    void UnlockRead() { RemoveReader(); }

    void AddReader();
    void RemoveReader();

    // Signalled while no writer holds or claims the lock.
    plat::HEVENT m_hWriteFree;
    // Signalled while the reader count is 0 or below.
    plat::HEVENT m_hNoReaders;
    int32_t m_nReaders;
    plat::CRITICAL_SECTION m_csWriters;
    plat::CRITICAL_SECTION m_csReaderCount;
};
