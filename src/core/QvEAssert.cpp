#include "core/QvEAssert.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/QvCaps.h"
#include "core/QvELog.h"
#include "core/QvETrace.h"
#include "core/files/QvEZipWrite.h"
#include "platform/crashdump/CrashDump.h"
#include "platform/win/Cursor.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paths.h"
#include "platform/win/Sync.h"
#include "platform/win/Time.h"

namespace {

std::atomic<IQvEReportApp*> s_pReportApp{nullptr};
std::atomic<QvAssertHandler> s_pfnAssertHandler{nullptr};

std::atomic<bool> s_bRunning{false};
std::atomic<bool> s_bMessage{false};

// Dump type: data segments and indirectly referenced memory.
constexpr DWORD kDumpType = 65;

// Presses of the assert dialog this soon after it opened are ignored.
constexpr uint32_t kAssertGuardMs = 500;

struct SExceptionName
{
    uint32_t code;
    const char* name;
};

const SExceptionName kExceptionNames[] = {
    {plat::EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {plat::EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {plat::EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {plat::EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {plat::EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {plat::EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {plat::EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {plat::EXCEPTION_INVALID_DISPOSITION, "EXCEPTION_INVALID_DISPOSITION"},
    {plat::EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {plat::EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {plat::EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {plat::EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {plat::EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {plat::EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {plat::EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {plat::EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {plat::EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {plat::EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {plat::EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {plat::EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
};

// Copies text into a fixed buffer, cut to fit.
void CopyText(char* out, size_t size, const char* text)
{
    size_t len = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, len);
    out[len] = '\0';
}

int32_t FileSize(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return size < 0 || size > 0x7FFFFFFF ? -1 : static_cast<int32_t>(size);
}

// The two lines of the information entry when the capability report cannot
// be written: processor, memory and system, then the configured adapter.
std::string ShortSystemInfo(const CQvCaps* caps, const SQvEReportVideo& video)
{
    const CQvGeneralCaps* general = caps ? &caps->m_tSystemCaps : nullptr;
    const CQvVideoAdapterCaps* adapter = nullptr;
    if (caps && video.adapter >= 0 && static_cast<uint32_t>(video.adapter) < caps->m_tVideoAdaptersCaps.count)
        adapter = &caps->m_tVideoAdaptersCaps[static_cast<uint32_t>(video.adapter)];

    char first[1024];
    std::snprintf(first, sizeof(first), "%s %d @%dMhz. %d Mb totales %d Mb disponibles %s\r\n%s\r\n",
                  general ? general->m_sVendor.c_str() : "", general ? general->m_iFamily : -1,
                  general ? general->m_iClock : -1, general ? general->m_iTotalMemory : -1,
                  general ? general->m_iAvailableMemory : -1, general && general->m_bSSE ? "SSE" : "No SSE",
                  general ? general->m_sOsName.c_str() : "");

    int32_t high = adapter ? adapter->m_iDriverVersionHigh : -1;
    int32_t low = adapter ? adapter->m_iDriverVersionLow : -1;
    uint32_t flags = adapter ? adapter->m_uVertexProcessing : 0;
    const char* processing = (flags & 0x40)   ? "HARDWARE_VERTEXPROCESSING"
                             : (flags & 0x20) ? "SOFTWARE_VERTEXPROCESSING"
                             : (flags & 0x80) ? "MIXED_VERTEXPROCESSING"
                                              : "UNKNOWN_VERTEXPROCESING";
    int anisotropy = video.anisotropySetting == 2 ? 2 : video.anisotropySetting == 3 ? 4 : 1;
    char second[1024];
    std::snprintf(second, sizeof(second),
                  "%s with %d Mb. Driver version: %d.%d.%d.%d.\n%dx%d@%dhz FSAA:%dx (quality: %d) "
                  "AF:x%d. FB format: %s. DS format:%s. %s. %s.\n",
                  adapter ? adapter->m_sName.c_str() : "", adapter ? adapter->m_iTotalMemory : 0, high & 0xFFFF,
                  (low >> 16) & 0xFFFF, (low & 0xFFFF) / 100, (low & 0xFFFF) % 100, video.width, video.height, 60,
                  video.multisampleType, video.multisampleQuality, anisotropy,
                  D3DFormatName(static_cast<uint32_t>(adapter ? adapter->m_tModes.m_iBackBufferFormat : -1)),
                  D3DFormatName(static_cast<uint32_t>(adapter ? adapter->m_tModes.m_iDepthStencilFormat : -1)),
                  processing, (flags & 0x10) ? "PURE_DEVICE" : "NOT PURE DEVICE");
    return std::string(first) + second;
}

} // namespace

TQvEDArray<CQvEMiniDumper::TraceDump> CQvEMiniDumper::s_TraceFiles;
char CQvEMiniDumper::s_szTempFolder[MAX_PATH];
char* CQvEMiniDumper::s_pszName = nullptr;
CQvEMiniDumper::ReportCallback CQvEMiniDumper::s_pfnCallback = nullptr;
char CQvEMiniDumper::s_szTransfer[2 * MAX_PATH];

void QvESetReportApp(IQvEReportApp* app) { s_pReportApp.store(app); }

IQvEReportApp* QvEGetReportApp() { return s_pReportApp.load(); }

QvAssertHandler QvSetAssertHandler(QvAssertHandler handler) { return s_pfnAssertHandler.exchange(handler); }

int QvAssertFailed(const char* expression, const char* file, const char* function, unsigned int line)
{
    if (!expression)
        expression = "";
    if (!file)
        file = "";
    if (!function)
        function = "";
    TracePrintf("QVASSERT: %s:%s:%d: %s", file, function, static_cast<int>(line), expression);

    IQvEReportApp* app = s_pReportApp.load();
    if (!app || plat::GetCurrentThreadId() != app->GetMainThreadId())
        return 0;

    plat::RECT savedClip;
    bool haveClip = plat::GetClipCursor(&savedClip);
    plat::ShowCursor(TRUE);
    int result;
    if (QvAssertHandler handler = s_pfnAssertHandler.load())
    {
        result = handler(expression, file, function, line);
    }
    else
    {
        // Presses that come too soon are ignored only when a person pressed:
        // an answer given without one (no display) ends the dialog at once.
        int pressed;
        do
        {
            uint32_t opened = plat::timeGetTime();
            bool byPerson = false;
            pressed = plat::AssertDialog(expression, file, function, line, &byPerson);
            if (!byPerson || pressed == 0 || plat::timeGetTime() - opened > kAssertGuardMs)
                break;
        } while (true);
        result = pressed == plat::IDC_ASSERT_ALWAYS     ? QVASSERT_ALWAYS
                 : pressed == plat::IDC_ASSERT_CONTINUE ? QVASSERT_CONTINUE
                                                        : QVASSERT_DEBUG;
    }
    plat::ShowCursor(FALSE);
    if (result == QVASSERT_DEBUG)
    {
        plat::DebugBreak();
        result = QVASSERT_CONTINUE;
    }
    // Only a confinement that fits the client area was the game's own.
    uint32_t clientWidth = 0, clientHeight = 0;
    app->GetClientSize(clientWidth, clientHeight);
    if (haveClip && savedClip.left >= 0 && savedClip.top >= 0 &&
        savedClip.right - savedClip.left <= static_cast<LONG>(clientWidth) &&
        savedClip.bottom - savedClip.top <= static_cast<LONG>(clientHeight))
        plat::ClipCursor(&savedClip);
    return result;
}

void QvTrap(const char* file, int line, const char* expression)
{
    const char* name = file ? file : "";
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    if (expression)
        TracePrintf("#!XTRAP: File:%s Line: %d Expr: %s", name, line, expression);
    else
        TracePrintf("#!XTRAP: File:%s Line: %d", name, line);
    std::abort();
}

const char* QvEExceptionName(uint32_t code)
{
    for (const SExceptionName& e : kExceptionNames)
        if (e.code == code)
            return e.name;
    return "Unknown exception";
}

void CQvEMiniDumper::Transfer(const char* command)
{
    // Reports stay on this machine: the command is only kept.
    std::snprintf(s_szTransfer, sizeof(s_szTransfer), "%s", command ? command : "");
}

void CQvEMiniDumper::Init(const char* name, ReportCallback callback)
{
    s_szTempFolder[0] = '\0';
    uint32_t len = plat::GetTempPath(MAX_PATH, s_szTempFolder);
    if (len > 0 && s_szTempFolder[len - 1] != '\\' && len + 1 < MAX_PATH)
    {
        s_szTempFolder[len] = '\\';
        s_szTempFolder[len + 1] = '\0';
    }
    Release();
    const char* kept = name ? name : "Application";
    s_pszName = static_cast<char*>(std::malloc(std::strlen(kept) + 1));
    if (s_pszName)
        std::strcpy(s_pszName, kept);
    s_pfnCallback = callback;
    plat::SetUnhandledExceptionFilter(TopLevelFilter);
}

void CQvEMiniDumper::Release()
{
    std::free(s_pszName);
    s_pszName = nullptr;
}

void CQvEMiniDumper::CloseTraceFiles()
{
    for (uint32_t i = 0; i < s_TraceFiles.count; ++i)
    {
        TraceDump& t = s_TraceFiles[i];
        if (t.file)
            std::fclose(t.file);
        t.file = nullptr;
        t.size = 0;
        t.name[0] = '\0';
    }
}

LONG CQvEMiniDumper::TopLevelFilter(plat::EXCEPTION_POINTERS* exception)
{
    LogPrintf("#!Llamada CQvEMiniDumper::TopLevelFilter\n");
    bool listed = false;
    for (uint32_t i = 0; i < s_TraceFiles.count; ++i)
        listed = listed || s_TraceFiles[i].window == 0;
    if (!listed)
    {
        TraceDump main;
        main.window = 0;
        s_TraceFiles.Append(main);
    }

    // One report per process: a second thread's crash does not start another.
    if (s_bRunning.exchange(true))
        return 0;

    const char* reportName = GetReportName();
    for (uint32_t i = 0; i < s_TraceFiles.count; ++i)
    {
        TraceDump& t = s_TraceFiles[i];
        TraceFlushWindow(t.window);
        TraceGetWindowFileName(t.window, t.name);
        CopyText(t.path, sizeof(t.path), (std::string(s_szTempFolder) + t.name).c_str());
    }

    const std::string archivePath = std::string(s_szTempFolder) + reportName + "_Dump.zip";
    const std::string dumpPath = std::string(s_szTempFolder) + reportName + ".dmp";
    const char* archive = archivePath.c_str();
    const char* dump = dumpPath.c_str();
    plat::DeletePrivateFile(archive);
    plat::DeletePrivateFile(dump);

    // Without a private temporary folder there is nowhere to write the report.
    if (s_szTempFolder[0] != '\0')
    {
        // A report asked for at a clean exit ("/WRITETRACE") is no error.
        if (exception)
            LogPrintf("#![Engine] Error en aplicación. Generando DUMP '%s'\n", dump);
        else
            LogPrintf("#*[Engine] Generando informe de salida '%s'\n", dump);
        FILE* dumpFile = plat::OpenPrivateFile(dump, "wb");
        if (!dumpFile)
        {
            LogPrintf("#![Engine] Error al crear fichero DUMP '%s' (error %d)\n", dump, errno);
        }
        else
        {
            bool written = true;
            if (exception)
            {
                // The report may run on another thread than the one that faulted.
                const plat::EXCEPTION_RECORD* record = exception->ExceptionRecord;
                const DWORD thread = record && record->ThreadId ? record->ThreadId : plat::GetCurrentThreadId();
                written = plat::MiniDumpWriteDump(dumpFile, thread, exception, kDumpType);
            }
            int error = errno;
            if (std::fclose(dumpFile) != 0)
                written = false;
            if (written)
            {
                LogPrintf("#![Engine] DUMP '%s' generado correctamente\n", dump);
            }
            else
            {
                LogPrintf("#![Engine] Error al grabar DUMP '%s' (error %d)\n", dump, error);
                plat::DeletePrivateFile(dump);
            }

            FILE* dumpIn = plat::OpenPrivateFile(dump, "rb");
            if (!dumpIn)
                LogPrintf("#!No se ha podido abrir el fichero del Dump '%s' para zipear\n", dump);
            int32_t largest = dumpIn ? FileSize(dumpIn) : 0;
            int32_t dumpSize = largest;

            for (uint32_t i = 0; i < s_TraceFiles.count; ++i)
            {
                TraceDump& t = s_TraceFiles[i];
                // A window that never wrote a file has nothing to pack.
                if (t.name[0] == '\0')
                    continue;
                for (int attempt = 0; attempt < 10 && !t.file; ++attempt)
                {
                    if (attempt > 0)
                        plat::Sleep(100);
                    t.file = plat::OpenPrivateFile(t.path, "rb");
                }
                if (!t.file)
                {
                    LogPrintf("#!No se ha podido abrir el fichero del QvTrace '%s' para "
                              "zipear.\nError:%s\n",
                              t.path, std::strerror(errno));
                    continue;
                }
                t.size = FileSize(t.file);
                if (t.size > largest)
                    largest = t.size;
            }
            std::vector<char> buffer(static_cast<size_t>(largest > 0 ? largest : 1));

            if (zipFile zip = OpenArchive(archive, APPEND_STATUS_CREATE))
            {
                if (dumpIn)
                {
                    std::string entry = std::string(reportName) + ".dmp";
                    if (OpenEntry(zip, entry.c_str(), "Fichero dump"))
                    {
                        WriteEntry(zip, dumpIn, dumpSize, buffer);
                        zipCloseFileInZip(zip);
                    }
                }
                for (uint32_t i = 0; i < s_TraceFiles.count; ++i)
                {
                    TraceDump& t = s_TraceFiles[i];
                    if (!t.file)
                        continue;
                    if (OpenEntry(zip, t.name, "Fichero QvTrace"))
                    {
                        WriteEntry(zip, t.file, t.size, buffer);
                        zipCloseFileInZip(zip);
                    }
                }
                zipClose(zip, nullptr);
            }
            if (dumpIn)
                std::fclose(dumpIn);
            CloseTraceFiles();
        }
    }

    if (exception && exception->ExceptionRecord)
        LogPrintf("#![Engine] %s\n", QvEExceptionName(exception->ExceptionRecord->ExceptionCode));

    if (s_pfnCallback)
        s_pfnCallback(archive, exception != nullptr);

    if (!s_bMessage.exchange(true))
    {
        IQvEReportApp* app = s_pReportApp.load();
        if (app && !app->IsFullScreen() && !app->IsInBrowserFrame() && exception)
            plat::MessageBox("Error grave en aplicación", reportName, plat::MB_ICONERROR);
    }
    return plat::EXCEPTION_EXECUTE_HANDLER;
}

namespace {
std::atomic<QvEStopSoundHook> s_pfnStopSound{nullptr};

// How long the report waits for the sound to stop before it goes on.
constexpr auto kStopSoundWait = std::chrono::seconds(2);

// Stopping the sound takes the music's lock and joins the music's thread: the
// crash may have come on that thread, or while a thread held that lock. It
// runs on a thread of its own, and the report waits for it only a while.
void StopSoundWithin(QvEStopSoundHook stop)
{
    struct SDone
    {
        std::mutex lock;
        std::condition_variable stopped;
        bool done = false;
    };
    auto done = std::make_shared<SDone>();
    try
    {
        std::thread([stop, done] {
            stop();
            std::lock_guard<std::mutex> guard(done->lock);
            done->done = true;
            done->stopped.notify_all();
        }).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the report goes on with the sound playing.
        return;
    }
    std::unique_lock<std::mutex> guard(done->lock);
    done->stopped.wait_for(guard, kStopSoundWait, [&done] { return done->done; });
}
} // namespace

void QvESetStopSoundHook(QvEStopSoundHook hook) { s_pfnStopSound.store(hook); }

void WriteSystemInfoReport(const char* archivePath, bool exception)
{
    if (QvEStopSoundHook stop = s_pfnStopSound.load())
        StopSoundWithin(stop);

    IQvEReportApp* app = s_pReportApp.load();
    if (zipFile zip = OpenArchive(archivePath, APPEND_STATUS_ADDINZIP))
    {
        const char* entry = app && app->GetConfigPath() && *app->GetConfigPath() ? app->GetConfigPath() : "Info";
        if (OpenEntry(zip, entry, "Info"))
        {
            const CQvCaps* caps = app ? app->GetCaps() : nullptr;
            // The capability report goes through a file of the private folder.
            char infoPath[MAX_PATH];
            std::snprintf(infoPath, sizeof(infoPath), "%s508Info.txt", CQvEMiniDumper::GetTempFolder());
            FILE* info = CQvEMiniDumper::GetTempFolder()[0] ? plat::OpenPrivateFile(infoPath, "wb") : nullptr;
            if (info)
            {
                std::fputs("***********   CAPS   ***********\n\n", info);
                if (caps)
                    caps->WriteReport(info);
                std::fclose(info);
                if (FILE* in = plat::OpenPrivateFile(infoPath, "rb"))
                {
                    int32_t size = FileSize(in);
                    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
                    WriteEntry(zip, in, size, buffer);
                    std::fclose(in);
                }
                plat::DeletePrivateFile(infoPath);
            }
            else
            {
                std::string lines = ShortSystemInfo(caps, app ? app->GetVideo() : SQvEReportVideo());
                zipWriteInFileInZip(zip, lines.data(), static_cast<unsigned>(lines.size()));
            }
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
    }

    std::time_t now = std::time(nullptr);
    std::tm utc;
    plat::gmtime_s(&utc, &now);
    const char* computer = app && app->GetComputerName() ? app->GetComputerName() : "";
    char transferName[MAX_PATH];
    int year = utc.tm_year % 100, month = utc.tm_mon + 1;
    if (exception)
        std::snprintf(transferName, sizeof(transferName), "%s_%02d%02d%02d%02d%02d%02d.zip", computer, year, month,
                      utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    else
        std::snprintf(transferName, sizeof(transferName), "Exit_%s_%02d%02d%02d%02d%02d%02d.zip", computer, year, month,
                      utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    char command[2 * MAX_PATH + 32];
    std::snprintf(command, sizeof(command), "/D:\"%s\" \"DumpsQvn\\%s\"", archivePath, transferName);
    CQvEMiniDumper::Transfer(command);
}
