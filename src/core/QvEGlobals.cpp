#include "core/QvEGlobals.h"

#include "core/InputEngine.h"
#include "core/files/QvEFileRam.h"
#include "core/files/QvEZip.h"

// The core's process-wide objects; the application builds them in their rows
// (app/QvEGlobals.cpp).
CQvEReadWriteLock* g_pLogLock = nullptr;
CQvEProfiler* g_pProfiler = nullptr;

constinit TQvEGlobalSlot<CQvEZipList> g_tZipListSlot;
constinit TQvEGlobalSlot<SFileMemoryPool> g_tFileMemoryPoolSlot;
constinit TQvEGlobalSlot<CInputEngine> g_tInputEngineSlot;

constinit CQvEZipList& g_tZipList = g_tZipListSlot.object;
constinit SFileMemoryPool& g_tFileMemoryPool = g_tFileMemoryPoolSlot.object;
CInputEngine* const g_pInputEngine = &g_tInputEngineSlot.object;

namespace {

QvEGlobalsObserver s_pfnObserver = nullptr;
int s_built[QVE_GLOBAL_ROWS];
int s_builtCount = 0;

} // namespace

void QvEGlobalsNote(int row, bool built)
{
    if (built && s_builtCount < QVE_GLOBAL_ROWS)
        s_built[s_builtCount++] = row;
    if (s_pfnObserver)
        s_pfnObserver(row, built);
}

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
