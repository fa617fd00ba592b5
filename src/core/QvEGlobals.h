#pragma once
// The process-wide objects of the core, built before the entry function runs
// and torn down after it returns, in one fixed order. Each layer defines its
// own (core/QvEGlobals.cpp); the application fills them in that order
// (app/QvEGlobals.cpp), since rows of higher layers take their place among
// them.
// Each pointer below is null before its object is built and after it is
// gone, so code that runs that early or that late can tell.

class CQvEReadWriteLock;
class CQvEProfiler;

// The log's lock.
extern CQvEReadWriteLock* g_pLogLock;
// The profiler of the main thread.
extern CQvEProfiler* g_pProfiler;

// The storage of a process-wide object whose address is known from the start:
// its row builds the object in place and destroys it again.
template <class T> union TQvEGlobalSlot
{
    constexpr TQvEGlobalSlot() : none() {}
    ~TQvEGlobalSlot() {}
    char none;
    T object;
};

// Rows of the global objects are numbered by their place in the building
// order. An observer sees each row built and cleaned up (tests watch the
// exit order with it).
inline constexpr int QVE_GLOBAL_ROWS = 16;
using QvEGlobalsObserver = void (*)(int row, bool built);
QvEGlobalsObserver QvESetGlobalsObserver(QvEGlobalsObserver observer);
// The rows built so far, in building order.
int QvEGlobalsBuilt(const int** rows);
// A row was built or cleaned up (the row's builder tells).
void QvEGlobalsNote(int row, bool built);
