#pragma once
// Fatal faults and their dumps, shaped after what the crash reporter expects
// of the platform: an unhandled-exception filter that fatal signals reach,
// exception records with the platform's exception codes, and a dump writer.
// The dump is a text report (exception, thread, backtrace), not a memory image.
#include <cstdio>

#include "platform/win/WinTypes.h"

namespace plat {

inline constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002u;
inline constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003u;
inline constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004u;
inline constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005u;
inline constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006u;
inline constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du;
inline constexpr DWORD EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025u;
inline constexpr DWORD EXCEPTION_INVALID_DISPOSITION = 0xC0000026u;
inline constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008Cu;
inline constexpr DWORD EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008Du;
inline constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008Eu;
inline constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008Fu;
inline constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090u;
inline constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091u;
inline constexpr DWORD EXCEPTION_FLT_STACK_CHECK = 0xC0000092u;
inline constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093u;
inline constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u;
inline constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095u;
inline constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096u;
inline constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FDu;
// What an abort of the program (SIGABRT) is reported as.
inline constexpr DWORD EXCEPTION_FATAL_APP_EXIT = 0x40000015u;

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    void* ExceptionAddress;
    int Signal;     // the signal that carried the fault
    int SignalCode; // its si_code
    DWORD ThreadId; // the faulting thread (0: the thread that reads the record)
    // The faulting thread's stack, taken where it faulted.
    void* Frames[64];
    int FrameCount;
};

struct EXCEPTION_POINTERS
{
    EXCEPTION_RECORD* ExceptionRecord;
    void* ContextRecord; // the signal's machine context
};

// What the filter returns: the fault was reported (the process ends), or not.
inline constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;
inline constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;

using TopLevelExceptionFilter = LONG (*)(EXCEPTION_POINTERS* exception);

// Installs the filter for the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT). The filter does not run inside the signal handler, which may have
// interrupted its thread anywhere (inside a lock, inside the allocator): a
// watcher thread started here runs it while the faulting thread waits, with
// every lock wait of the watcher bounded (BoundLockWaits), so that a lock the
// faulting thread holds cannot stop the report. The handler itself only
// records the fault and its stack and talks to the watcher through a pipe.
// After the filter has run, the signal goes on to the handler that was there
// before (by default: the process ends). nullptr puts the previous handlers
// back. Returns the filter installed before.
TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter);

// The exception code a fatal signal stands for.
DWORD ExceptionCodeOfSignal(int signal, int signalCode);

// The dump of a fault: exception code, signal, thread id and a backtrace (the
// stack recorded with the fault, else the calling thread's), as text.
// dumpType is recorded only.
bool MiniDumpWriteDump(FILE* file, DWORD threadId, const EXCEPTION_POINTERS* exception, DWORD dumpType);

} // namespace plat
