#include "platform/crashdump/CrashDump.h"

#include "platform/win/Sync.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace plat {
namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// How long the report may wait, in all, for locks that other threads hold.
constexpr DWORD kReportLockBudgetMs = 1000;

std::atomic<TopLevelExceptionFilter> s_filter{nullptr};
struct sigaction s_previous[kSignalCount];
bool s_installed = false;

// Room to run the handler on when the fault is a stack overflow.
alignas(16) unsigned char s_altStack[256 * 1024];

// The watcher: a thread of this process waiting on a pipe for a fault to
// report. The handler fills the record, writes one byte to s_request and
// reads one from s_done when the report is made.
std::atomic<pid_t> s_watcherPid{0};
int s_request[2] = {-1, -1};
int s_done[2] = {-1, -1};
std::atomic<bool> s_faultTaken{false};
pthread_t s_watcher;
EXCEPTION_RECORD s_record;
EXCEPTION_POINTERS s_pointers;

void* WatchForFaults(void*)
{
    for (;;)
    {
        char byte = 0;
        ssize_t n = ::read(s_request[0], &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr; // the filter was taken out
        // From here on this thread never waits for good on a lock.
        BoundLockWaits(kReportLockBudgetMs);
        if (TopLevelExceptionFilter filter = s_filter.load())
            filter(&s_pointers);
        while (::write(s_done[1], &byte, 1) < 0 && errno == EINTR)
        {
        }
    }
}

// Starts the watcher of this process once (a forked child starts its own
// when it installs the filter).
void StartWatcher()
{
    if (s_watcherPid.load() == ::getpid())
        return;
    int request[2], done[2];
    if (::pipe2(request, O_CLOEXEC) != 0)
        return;
    if (::pipe2(done, O_CLOEXEC) != 0)
    {
        ::close(request[0]);
        ::close(request[1]);
        return;
    }
    s_request[0] = request[0];
    s_request[1] = request[1];
    s_done[0] = done[0];
    s_done[1] = done[1];
    s_faultTaken.store(false);
    // The first backtrace loads what it needs; later ones, in the handler, do not.
    void* warm[4];
    backtrace(warm, 4);
    if (pthread_create(&s_watcher, nullptr, WatchForFaults, nullptr) != 0)
    {
        for (int fd : {request[0], request[1], done[0], done[1]})
            ::close(fd);
        return;
    }
    s_watcherPid.store(::getpid());
}

// Ends this process's watcher (the filter was taken out): no thread is left
// behind, so that a process without a filter stays as it was.
void StopWatcher()
{
    if (s_watcherPid.load() != ::getpid())
        return;
    s_watcherPid.store(0);
    ::close(s_request[1]);
    pthread_join(s_watcher, nullptr);
    for (int fd : {s_request[0], s_done[0], s_done[1]})
        ::close(fd);
    s_request[0] = s_request[1] = s_done[0] = s_done[1] = -1;
}

// Hands the fault to the watcher and waits until the report is made.
// Async-signal-safe: atomics, backtrace (loaded beforehand), read and write.
void ReportThroughWatcher(int signal, siginfo_t* info, void* context)
{
    // The pipe holds the request until the watcher, once running, reads it.
    if (s_watcherPid.load() != ::getpid())
        return; // no watcher in this process: no report
    if (pthread_equal(pthread_self(), s_watcher))
        return; // the report itself faulted
    if (s_faultTaken.exchange(true))
    {
        // Another thread's fault is being reported; the process ends with it.
        for (;;)
            ::pause();
    }
    s_record.ExceptionCode = ExceptionCodeOfSignal(signal, info ? info->si_code : 0);
    s_record.ExceptionAddress = info ? info->si_addr : nullptr;
    s_record.Signal = signal;
    s_record.SignalCode = info ? info->si_code : 0;
    s_record.ThreadId = GetCurrentThreadId();
    s_record.FrameCount = backtrace(s_record.Frames, 64);
    s_pointers.ExceptionRecord = &s_record;
    s_pointers.ContextRecord = context;
    char byte = 1;
    while (::write(s_request[1], &byte, 1) < 0)
    {
        if (errno != EINTR)
            return;
    }
    for (;;)
    {
        ssize_t n = ::read(s_done[0], &byte, 1);
        if (n >= 0 || errno != EINTR)
            break;
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (s_filter.load())
        ReportThroughWatcher(signal, info, context);

    // Hand the signal on to whoever handled it before (by default the
    // process ends with it). A fault raised by the hardware comes back by
    // itself when the faulting instruction runs again; a sent one is sent again.
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &s_previous[i], nullptr);
    errno = savedErrno;
    if (!info || info->si_code <= 0 || signal == SIGABRT)
        raise(signal);
}

void WriteText(int fd, const char* text)
{
    size_t len = std::strlen(text);
    while (len > 0)
    {
        ssize_t n = ::write(fd, text, len);
        if (n <= 0)
            return;
        text += n;
        len -= static_cast<size_t>(n);
    }
}

} // namespace

DWORD ExceptionCodeOfSignal(int signal, int signalCode)
{
    switch (signal)
    {
    case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS: return signalCode == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                    : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (signalCode)
        {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGTRAP: return EXCEPTION_BREAKPOINT;
    case SIGABRT: return EXCEPTION_FATAL_APP_EXIT;
    default: return 0;
    }
}

TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter)
{
    TopLevelExceptionFilter before = s_filter.exchange(filter);
    if (filter)
        StartWatcher();
    else
        StopWatcher();
    if (filter && !s_installed)
    {
        stack_t alt{};
        alt.ss_sp = s_altStack;
        alt.ss_size = sizeof(s_altStack);
        sigaltstack(&alt, nullptr);
        struct sigaction action
        {
        };
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kSignals[i], &action, &s_previous[i]);
        s_installed = true;
    }
    else if (!filter && s_installed)
    {
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kSignals[i], &s_previous[i], nullptr);
        s_installed = false;
    }
    return before;
}

bool MiniDumpWriteDump(FILE* file, DWORD threadId, const EXCEPTION_POINTERS* exception, DWORD dumpType)
{
    if (!file)
        return false;
    std::fprintf(file, "Dump type: %u\nThread: %u\n", dumpType, threadId);
    if (exception && exception->ExceptionRecord)
    {
        const EXCEPTION_RECORD* r = exception->ExceptionRecord;
        std::fprintf(file, "Exception: 0x%08X at address %p (signal %d, code %d)\n", r->ExceptionCode,
                     r->ExceptionAddress, r->Signal, r->SignalCode);
    }
    std::fputs("Backtrace:\n", file);
    if (std::fflush(file) != 0)
        return false;
    void* frames[64];
    void* const* shown = frames;
    int count = 0;
    if (exception && exception->ExceptionRecord && exception->ExceptionRecord->FrameCount > 0)
    {
        shown = exception->ExceptionRecord->Frames;
        count = exception->ExceptionRecord->FrameCount;
    }
    else
    {
        count = backtrace(frames, 64);
    }
    backtrace_symbols_fd(shown, count, fileno(file));
    WriteText(fileno(file), "\n");
    return !std::ferror(file);
}

} // namespace plat
