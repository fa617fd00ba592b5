#include "core/QvEGlobals.h"

#include "audio/QvESoundManager.h"
#include "core/InputEngine.h"
#include "core/QvEAssert.h"
#include "core/QvEFileRam.h"
#include "core/QvELocks.h"
#include "core/QvEProfiler.h"
#include "core/QvEZip.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyBasic.h"

// The process-wide objects of the core, defined in one place so that they are
// built in this order before the entry function runs and cleaned up in the
// reverse order after it returns. Objects of other subsystems take their rows
// here as they are built:
//   3  the random state (core/QvECrc32)
//   4  the device wrapper,
//   7  the texture loader's worker pool, 8 the object-type table,
//   9  the scene-common object
//   12 the triangle scratch array

CQvEReadWriteLock* g_pLogLock = nullptr;
CQvEProfiler* g_pProfiler = nullptr;

namespace {

QvEGlobalsObserver s_pfnObserver = nullptr;
int s_built[QVE_GLOBAL_ROWS];
int s_builtCount = 0;

void Note(int row, bool built)
{
    if (built && s_builtCount < QVE_GLOBAL_ROWS)
        s_built[s_builtCount++] = row;
    if (s_pfnObserver)
        s_pfnObserver(row, built);
}

// Row 1: the crash reporter's set-up.
struct SCrashReporterSetUp
{
    SCrashReporterSetUp()
    {
        CQvEMiniDumper::Init("Qvn", WriteSystemInfoReport);
        Note(1, true);
    }
    ~SCrashReporterSetUp()
    {
        Note(1, false);
        CQvEMiniDumper::Release();
    }
} s_crashReporterSetUp;

// Row 2: the profiler.
struct SProfiler
{
    CQvEProfiler profiler;
    SProfiler()
    {
        g_pProfiler = &profiler;
        Note(2, true);
    }
    ~SProfiler()
    {
        Note(2, false);
        g_pProfiler = nullptr;
    }
} s_profiler;

} // namespace

// Row 5: the descriptors the program owns. They are deleted when the
// application is torn down; at exit only the arrays' storage goes.
TQvEDArray<CQvEProperty*> CQvEProperty::s_Owned;
TQvEDArray<CQvEProperty**> CQvEProperty::s_OwnedSlots;

namespace {

struct SOwnedDescriptors
{
    SOwnedDescriptors() { Note(5, true); }
    ~SOwnedDescriptors() { Note(5, false); }
} s_ownedDescriptors;

// Row 6: the "uint" descriptor, the oldest of the descriptor list.
struct SUintDescriptor
{
    CQvEPropertyInt property{"uint"};
    SUintDescriptor() { Note(6, true); }
    ~SUintDescriptor() { Note(6, false); }
} s_uintDescriptor;

// Row 10: the log lock. Lines logged after it is gone go unlocked.
struct SLogLock
{
    CQvEReadWriteLock lock;
    SLogLock()
    {
        g_pLogLock = &lock;
        Note(10, true);
    }
    ~SLogLock()
    {
        Note(10, false);
        g_pLogLock = nullptr;
    }
} s_logLock;

// Row 11: the sound manager has constant initial data; only its clean-up
// belongs here.
struct SSoundManagerCleanUp
{
    SSoundManagerCleanUp() { Note(11, true); }
    ~SSoundManagerCleanUp()
    {
        Note(11, false);
        if (g_pSoundManager)
            g_pSoundManager->Shutdown();
    }
} s_soundManagerCleanUp;

// Row 13: the package list.
struct SZipList
{
    CQvEZipList list;
    SZipList() { Note(13, true); }
    ~SZipList() { Note(13, false); }
} s_zipList;

// Row 14: the crash reporter's trace files (the array itself is built
// before anything runs; only its clean-up is ordered here).
struct STraceDumpsCleanUp
{
    STraceDumpsCleanUp() { Note(14, true); }
    ~STraceDumpsCleanUp()
    {
        Note(14, false);
        CQvEMiniDumper::s_TraceFiles.Free();
    }
} s_traceDumpsCleanUp;

// Row 15: the memory-file pool.
struct SMemoryFilePool
{
    SFileMemoryPool pool;
    SMemoryFilePool() { Note(15, true); }
    ~SMemoryFilePool() { Note(15, false); }
} s_memoryFilePool;

// Row 16: the input engine; its clean-up releases the devices.
struct SInputEngine
{
    CInputEngine engine;
    SInputEngine() { Note(16, true); }
    ~SInputEngine() { Note(16, false); }
} s_inputEngine;

} // namespace

CInputEngine* const g_pInputEngine = &s_inputEngine.engine;
CQvEPropertyInt* const g_pUintProperty = &s_uintDescriptor.property;
constinit CQvEZipList& g_tZipList = s_zipList.list;
constinit SFileMemoryPool& g_tFileMemoryPool = s_memoryFilePool.pool;

QvEGlobalsObserver QvESetGlobalsObserver(QvEGlobalsObserver observer)
{
    QvEGlobalsObserver before = s_pfnObserver;
    s_pfnObserver = observer;
    return before;
}

int QvEGlobalsBuilt(const int** rows)
{
    if (rows)
        *rows = s_built;
    return s_builtCount;
}
