#pragma once
// The engine's two safety nets: the assert (a trace line and, on the main
// thread, a dialog that lets the user debug, continue, or continue and ignore
// that assert from then on) and the crash reporter, which packs a dump, the
// trace files and a system-information entry into a zip archive in the
// temporary folder, after a crash and at every normal exit.
#include <cstdint>
#include <cstdio>

#include "core/QvEDArray.h"
#include "platform/win/WinTypes.h"

class CQvCaps;
namespace plat {
struct EXCEPTION_POINTERS;
}

// The video settings the system-information entry reports.
struct SQvEReportVideo
{
    int32_t adapter = -1; // index of the configured adapter in the capabilities
    int32_t width = -1;
    int32_t height = -1;
    int32_t multisampleType = -1;
    int32_t multisampleQuality = -1;
    int32_t anisotropySetting = -1; // the configuration's anisotropy value
};

// What the assert dialog and the crash reports ask of the application. The
// application registers itself (QvESetReportApp) while it exists.
class IQvEReportApp
{
public:
    virtual ~IQvEReportApp() = default;
    virtual uint32_t GetMainThreadId() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool IsInBrowserFrame() const = 0;
    virtual void GetClientSize(uint32_t& width, uint32_t& height) const = 0;
    virtual const char* GetConfigPath() const = 0;
    virtual const char* GetComputerName() const = 0;
    // The measured capabilities, or nullptr when none were measured.
    virtual const CQvCaps* GetCaps() const = 0;
    virtual SQvEReportVideo GetVideo() const = 0;
};

void QvESetReportApp(IQvEReportApp* app);
IQvEReportApp* QvEGetReportApp();

// Answers of the assert.
inline constexpr int QVASSERT_DEBUG = -1;
inline constexpr int QVASSERT_CONTINUE = 0;
inline constexpr int QVASSERT_ALWAYS = 1;

// Returns 1 when the user chose "Continuar &Siempre", otherwise 0.
int QvAssertFailed(const char* expression, const char* file, const char* function, unsigned int line);

// Who answers the assert dialog instead of the user (tests record asserts
// with it): returns QVASSERT_DEBUG, QVASSERT_CONTINUE or QVASSERT_ALWAYS.
// nullptr brings the dialog back. Returns the handler set before.
using QvAssertHandler = int (*)(const char* expression, const char* file, const char* function, unsigned int line);
QvAssertHandler QvSetAssertHandler(QvAssertHandler handler);

// The engine's assert: each site stops asking once told to continue always.
#define QVASSERT(expr)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        static bool s_bQvAssertIgnore = false;                                                                         \
        if (!(expr) && !s_bQvAssertIgnore &&                                                                           \
            QvAssertFailed(#expr, __FILE__, __func__, static_cast<unsigned int>(__LINE__)))                            \
            s_bQvAssertIgnore = true;                                                                                  \
    } while (0)

// The game layer's trap: writes "#!XTRAP: File:%s Line: %d Expr: %s" (without
// the expression when there is none) to the trace and ends the program
// through the crash reporter.
[[noreturn]] void QvTrap(const char* file, int line, const char* expression);
// Traps when the condition holds.
#define XTRAP(cond)                                                                                                    \
    do                                                                                                                 \
    {                                                                                                                  \
        if (cond)                                                                                                      \
            QvTrap(__FILE__, __LINE__, #cond);                                                                         \
    } while (0)
#define XTRAP_ALWAYS() QvTrap(__FILE__, __LINE__, nullptr)

class CQvEMiniDumper
{
public:
    struct TraceDump
    {
        int32_t window = 0;
        FILE* file = nullptr;
        int32_t size = -1;
        char path[MAX_PATH] = {};
        char name[MAX_PATH] = {};
    };

    using ReportCallback = void (*)(const char* archivePath, bool exception);

    // Records the temporary folder, the report name ("Application" when none)
    // and the callback, and installs the unhandled-exception filter.
    static void Init(const char* name, ReportCallback callback);
    // Frees the report name (the clean-up of the set-up at exit).
    static void Release();
    // Writes the report: 1 after a report, 0 when one was already made.
    static LONG TopLevelFilter(plat::EXCEPTION_POINTERS* exception);

    static const char* GetTempFolder() { return s_szTempFolder; }
    static const char* GetReportName() { return s_pszName ? s_pszName : "Application"; }
    // The transfer step: receives "/D:\"<archive>\" \"DumpsQvn\\<name>\"" and
    // sends nothing anywhere; the command is kept for inspection.
    static void Transfer(const char* command);
    static const char* GetLastTransfer() { return s_szTransfer; }

    // The trace windows whose files go into the archive.
    static TQvEDArray<TraceDump> s_TraceFiles;

private:
    static void CloseTraceFiles();

    static char s_szTempFolder[MAX_PATH];
    static char* s_pszName;
    static ReportCallback s_pfnCallback;
    static char s_szTransfer[2 * MAX_PATH];
};

// The report callback of the system: stops the sound (through the hook
// below), then the system-information entry of the archive and the hand-over
// to the transfer step.
void WriteSystemInfoReport(const char* archivePath, bool exception);

// The sound system installs its shut-down here when it starts, so that a
// report stops every sound first; null (the default) skips that step.
using QvEStopSoundHook = void (*)();
void QvESetStopSoundHook(QvEStopSoundHook hook);

// The "#![Engine] ..." name of an exception code; "Unknown exception" when
// the code is not one of the platform's.
const char* QvEExceptionName(uint32_t code);
