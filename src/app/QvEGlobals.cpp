#include "core/QvEGlobals.h"

#include <new>

#include "audio/QvESoundManager.h"
#include "core/InputEngine.h"
#include "core/QvEAssert.h"
#include "core/QvELocks.h"
#include "core/QvEProfiler.h"
#include "core/files/QvEFileRam.h"
#include "core/files/QvEZip.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyBasic.h"

// The process-wide objects of the lower layers, built in one place in this
// order before the entry function runs and cleaned up in the reverse order
// after it returns (each layer defines its own; the objects with a fixed
// address are built in place in the slots their layers define). Objects of
// other subsystems take their rows here as they are built:
//   3  the random state (core/QvECrc32)
//   4  the device wrapper,
//   7  the texture loader's worker pool, 8 the object-type table,
//   9  the scene-common object
//   12 the triangle scratch array

namespace {

void Note(int row, bool built) { QvEGlobalsNote(row, built); }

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

// Row 5: the descriptors the program owns (reflection/QvEProperty.cpp).
struct SOwnedDescriptors
{
    SOwnedDescriptors() { Note(5, true); }
    ~SOwnedDescriptors() { Note(5, false); }
} s_ownedDescriptors;

// Row 6: the "uint" descriptor, the oldest of the descriptor list.
struct SUintDescriptor
{
    SUintDescriptor()
    {
        new (&g_tUintPropertySlot.object) CQvEPropertyInt("uint");
        Note(6, true);
    }
    ~SUintDescriptor()
    {
        Note(6, false);
        g_tUintPropertySlot.object.~CQvEPropertyInt();
    }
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
    SZipList()
    {
        new (&g_tZipListSlot.object) CQvEZipList;
        Note(13, true);
    }
    ~SZipList()
    {
        Note(13, false);
        g_tZipList.~CQvEZipList();
    }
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
    SMemoryFilePool()
    {
        new (&g_tFileMemoryPoolSlot.object) SFileMemoryPool;
        Note(15, true);
    }
    ~SMemoryFilePool()
    {
        Note(15, false);
        g_tFileMemoryPool.~SFileMemoryPool();
    }
} s_memoryFilePool;

// Row 16: the input engine; its clean-up releases the devices.
struct SInputEngine
{
    SInputEngine()
    {
        new (&g_tInputEngineSlot.object) CInputEngine;
        Note(16, true);
    }
    ~SInputEngine()
    {
        Note(16, false);
        g_pInputEngine->~CInputEngine();
    }
} s_inputEngine;

} // namespace
