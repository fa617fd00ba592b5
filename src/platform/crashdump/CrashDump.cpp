#include "platform/crashdump/CrashDump.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace plat {
namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

std::atomic<TopLevelExceptionFilter> s_filter{nullptr};
struct sigaction s_previous[kSignalCount];
bool s_installed = false;

// Room to run the filter on when the fault is a stack overflow.
alignas(16) unsigned char s_altStack[256 * 1024];

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    EXCEPTION_RECORD record{};
    record.ExceptionCode = ExceptionCodeOfSignal(signal, info ? info->si_code : 0);
    record.ExceptionAddress = info ? info->si_addr : nullptr;
    record.Signal = signal;
    record.SignalCode = info ? info->si_code : 0;
    EXCEPTION_POINTERS pointers{&record, context};
    if (TopLevelExceptionFilter filter = s_filter.load())
        filter(&pointers);

    // Hand the signal on to whoever handled it before (by default the
    // process ends with it). A fault raised by the hardware comes back by
    // itself when the faulting instruction runs again; a sent one is sent again.
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &s_previous[i], nullptr);
    if (!info || info->si_code <= 0 || signal == SIGABRT)
        raise(signal);
}

void WriteText(int fd, const char* text)
{
    size_t len = std::strlen(text);
    while (len > 0) {
        ssize_t n = ::write(fd, text, len);
        if (n <= 0)
            return;
        text += n;
        len -= static_cast<size_t>(n);
    }
}

}  // namespace

DWORD ExceptionCodeOfSignal(int signal, int signalCode)
{
    switch (signal) {
    case SIGSEGV:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT
                                        : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                     : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGTRAP:
        return EXCEPTION_BREAKPOINT;
    case SIGABRT:
        return EXCEPTION_FATAL_APP_EXIT;
    default:
        return 0;
    }
}

TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter)
{
    TopLevelExceptionFilter before = s_filter.exchange(filter);
    if (filter && !s_installed) {
        stack_t alt{};
        alt.ss_sp = s_altStack;
        alt.ss_size = sizeof(s_altStack);
        sigaltstack(&alt, nullptr);
        struct sigaction action{};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kSignals[i], &action, &s_previous[i]);
        s_installed = true;
    } else if (!filter && s_installed) {
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kSignals[i], &s_previous[i], nullptr);
        s_installed = false;
    }
    return before;
}

bool MiniDumpWriteDump(FILE* file, DWORD threadId, const EXCEPTION_POINTERS* exception,
                       DWORD dumpType)
{
    if (!file)
        return false;
    std::fprintf(file, "Dump type: %u\nThread: %u\n", dumpType, threadId);
    if (exception && exception->ExceptionRecord) {
        const EXCEPTION_RECORD* r = exception->ExceptionRecord;
        std::fprintf(file, "Exception: 0x%08X at address %p (signal %d, code %d)\n",
                     r->ExceptionCode, r->ExceptionAddress, r->Signal, r->SignalCode);
    }
    std::fputs("Backtrace:\n", file);
    if (std::fflush(file) != 0)
        return false;
    void* frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fileno(file));
    WriteText(fileno(file), "\n");
    return !std::ferror(file);
}

}  // namespace plat
