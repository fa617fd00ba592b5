#include "core/QvELocks.h"

CQvEReadWriteLock::CQvEReadWriteLock()
    : m_hWriteFree(plat::CreateEvent(true, true)), m_hNoReaders(plat::CreateEvent(true, true)), m_nReaders(0)
{
    plat::InitializeCriticalSection(&m_csWriters);
    plat::InitializeCriticalSection(&m_csReaderCount);
}

CQvEReadWriteLock::~CQvEReadWriteLock()
{
    plat::DeleteCriticalSection(&m_csWriters);
    plat::DeleteCriticalSection(&m_csReaderCount);
    plat::CloseHandle(m_hWriteFree);
    plat::CloseHandle(m_hNoReaders);
}

void CQvEReadWriteLock::LockWrite()
{
    plat::EnterCriticalSection(&m_csWriters);
    plat::WaitForSingleObject(m_hWriteFree, plat::INFINITE);
    // From here on new readers wait, and readers that registered a moment
    // too early back off.
    plat::ResetEvent(m_hWriteFree);
    plat::WaitForSingleObject(m_hNoReaders, plat::INFINITE);
    plat::LeaveCriticalSection(&m_csWriters);
}

void CQvEReadWriteLock::UnlockWrite() { plat::SetEvent(m_hWriteFree); }

void CQvEReadWriteLock::LockRead()
{
    for (;;)
    {
        plat::WaitForSingleObject(m_hWriteFree, plat::INFINITE);
        AddReader();
        if (plat::WaitForSingleObject(m_hWriteFree, 0) == plat::WAIT_OBJECT_0)
            return;
        // A writer claimed the lock between the wait and the registration.
        RemoveReader();
    }
}

void CQvEReadWriteLock::AddReader()
{
    plat::EnterCriticalSection(&m_csReaderCount);
    ++m_nReaders;
    plat::ResetEvent(m_hNoReaders);
    plat::LeaveCriticalSection(&m_csReaderCount);
}

void CQvEReadWriteLock::RemoveReader()
{
    plat::EnterCriticalSection(&m_csReaderCount);
    if (--m_nReaders <= 0)
        plat::SetEvent(m_hNoReaders);
    plat::LeaveCriticalSection(&m_csReaderCount);
}
