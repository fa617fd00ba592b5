#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <minizip/unzip.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/QvCaps.h"
#include "core/QvEAssert.h"
#include "core/QvEGlobals.h"
#include "core/QvELocks.h"
#include "core/QvELog.h"
#include "platform/crashdump/CrashDump.h"
#include "platform/win/Cursor.h"
#include "platform/win/Paths.h"
#include "platform/win/Sync.h"
#include "support/TraceCapture.h"

namespace {

// The crash reporter installs itself before main; in the test program a
// crash should reach the sanitizers alone, so it is taken out again. Tests
// that want a report install it in a child process of their own.
class NoCrashReporter : public ::testing::Environment
{
public:
    void SetUp() override { plat::SetUnhandledExceptionFilter(nullptr); }
};
const auto* const s_noCrashReporter = ::testing::AddGlobalTestEnvironment(new NoCrashReporter);

class CFakeApp : public IQvEReportApp
{
public:
    uint32_t mainThread = plat::GetCurrentThreadId();
    bool fullScreen = false;
    const CQvCaps* caps = nullptr;
    SQvEReportVideo video;
    uint32_t GetMainThreadId() const override { return mainThread; }
    bool IsFullScreen() const override { return fullScreen; }
    bool IsInBrowserFrame() const override { return false; }
    void GetClientSize(uint32_t& w, uint32_t& h) const override { w = 800, h = 600; }
    const char* GetConfigPath() const override { return "\\home\\qv\\config.txt"; }
    const char* GetComputerName() const override { return "MAQUINA"; }
    const CQvCaps* GetCaps() const override { return caps; }
    SQvEReportVideo GetVideo() const override { return video; }
};

struct SAssertSeen
{
    std::string expression, file, function;
    unsigned line = 0;
    int calls = 0;
};
SAssertSeen s_seen;
int s_answer = QVASSERT_CONTINUE;

int RecordAssert(const char* expression, const char* file, const char* function, unsigned line)
{
    s_seen = {expression, file, function, line, s_seen.calls + 1};
    return s_answer;
}

class AssertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_seen = SAssertSeen();
        QvSetAssertHandler(RecordAssert);
    }
    void TearDown() override
    {
        QvSetAssertHandler(nullptr);
        QvESetReportApp(nullptr);
    }
    CTraceCapture trace;
    CFakeApp app;
};

void FailingSite(int value) { QVASSERT(value < 3); }

TEST_F(AssertTest, MainThreadAssertAsksAndSiteStopsAfterContinueAlways)
{
    QvESetReportApp(&app);
    s_answer = QVASSERT_ALWAYS;
    FailingSite(1);
    EXPECT_EQ(s_seen.calls, 0);
    FailingSite(5);
    EXPECT_EQ(s_seen.calls, 1);
    EXPECT_EQ(s_seen.expression, "value < 3");
    EXPECT_EQ(s_seen.function, "FailingSite");
    EXPECT_NE(s_seen.file.find("AssertTest.cpp"), std::string::npos);
    std::string expected = "QVASSERT: " + s_seen.file + ":FailingSite:" + std::to_string(s_seen.line) + ": value < 3";
    EXPECT_TRUE(trace.Contains(expected));
    FailingSite(6);
    EXPECT_EQ(s_seen.calls, 1) << "the site was told to continue always";
}

TEST_F(AssertTest, AnswersAndThreads)
{
    struct Case
    {
        bool withApp, onWorker;
        int answer, result, asked;
    };
    const Case cases[] = {
        {true, false, QVASSERT_CONTINUE, 0, 1}, {true, false, QVASSERT_ALWAYS, 1, 1},
        {true, false, QVASSERT_DEBUG, 0, 1}, // no debugger attached: goes on
        {true, true, QVASSERT_ALWAYS, 0, 0}, // worker threads never ask
        {false, false, QVASSERT_ALWAYS, 0, 0},
    };
    for (const Case& c : cases)
    {
        QvESetReportApp(c.withApp ? &app : nullptr);
        s_answer = c.answer;
        s_seen = SAssertSeen();
        int result = -7;
        auto raise = [&] { result = QvAssertFailed("x != 0", "a.cpp", "F", 12); };
        if (c.onWorker)
            std::thread(raise).join();
        else
            raise();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(s_seen.calls, c.asked);
        EXPECT_EQ(trace.Lines().back(), "QVASSERT: a.cpp:F:12: x != 0");
    }
}

int FreeCursorAndContinue(const char*, const char*, const char*, unsigned)
{
    plat::ClipCursor(nullptr);
    return QVASSERT_CONTINUE;
}

// The confinement of the cursor comes back after the dialog only when it was
// the game's own: within the client area (800 x 600 here).
TEST_F(AssertTest, CursorConfinementRestoredOnlyWithinClientArea)
{
    struct Case
    {
        plat::RECT clip;
        bool restored;
    };
    const Case cases[] = {
        {{10, 20, 810, 620}, true},
        {{0, 0, 800, 600}, true},
        {{0, 0, 801, 600}, false},
        {{-1, 0, 100, 100}, false},
    };
    QvESetReportApp(&app);
    QvSetAssertHandler(FreeCursorAndContinue);
    int shown = plat::ShowCursor(TRUE) - 1;
    plat::ShowCursor(FALSE);
    for (const Case& c : cases)
    {
        plat::ClipCursor(&c.clip);
        QvAssertFailed("x", "a.cpp", "F", 1);
        plat::RECT now;
        ASSERT_TRUE(plat::GetClipCursor(&now));
        bool same = now.left == c.clip.left && now.top == c.clip.top && now.right == c.clip.right &&
                    now.bottom == c.clip.bottom;
        EXPECT_EQ(same, c.restored) << c.clip.left << "," << c.clip.top << "," << c.clip.right;
    }
    plat::ClipCursor(nullptr);
    EXPECT_EQ(plat::ShowCursor(TRUE) - 1, shown) << "the dialog leaves the cursor as it found it";
    plat::ShowCursor(FALSE);
}

// Waits for a child at most `seconds`; one still running then is killed and
// reported as -1, so that a hang fails the test instead of stopping the run.
int WaitWithin(pid_t child, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// Without a display the answer comes at once from the policy, without a
// person: the assert returns it instead of asking again and again.
TEST(AssertDialogTest, WithoutADisplayTheAnswerEndsTheDialog)
{
    struct Case
    {
        const char* policy;
        int result;
    } cases[] = {{nullptr, QVASSERT_CONTINUE}, {"always", QVASSERT_ALWAYS}, {"debug", QVASSERT_CONTINUE}};
    for (const Case& c : cases)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 2);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            if (c.policy)
                setenv("QVENDO_ASSERT", c.policy, 1);
            else
                unsetenv("QVENDO_ASSERT");
            static CFakeApp app;
            QvESetReportApp(&app);
            QvSetAssertHandler(nullptr);
            _exit(QvAssertFailed("x != 0", "a.cpp", "F", 12) == c.result ? 0 : 3);
        }
        int status = WaitWithin(child, 20);
        ASSERT_NE(status, -1) << "the assert never returned (policy " << (c.policy ? c.policy : "none") << ")";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (c.policy ? c.policy : "none");
    }
}

TEST(AssertTrapTest, WritesTheTrapLineAndEnds)
{
    CTraceCapture trace;
    XTRAP(1 > 2); // a condition that does not hold goes on
    EXPECT_FALSE(trace.Contains("#!XTRAP: File:AssertTest.cpp Line: " + std::to_string(__LINE__ - 1) + " Expr: 1 > 2"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The abort the trap ends in comes back here (the handler does no
        // more than jump), and what reached the trace is checked outside it.
        static sigjmp_buf s_aborted;
        signal(SIGABRT, [](int) { siglongjmp(s_aborted, 1); });
        static int s_trapLine = 0;
        if (sigsetjmp(s_aborted, 1) == 0)
        {
            s_trapLine = __LINE__ + 1;
            XTRAP(2 > 1);
            _exit(0);
        }
        const std::string expected =
            "#!XTRAP: File:AssertTest.cpp Line: " + std::to_string(s_trapLine) + " Expr: 2 > 1";
        std::vector<std::string> lines;
        TraceGetLines(0, lines);
        std::string last = lines.empty() ? "" : TraceLineAsLogged(lines.back());
        _exit(last == expected ? 42 : 43);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST(AssertCrashReportTest, ExceptionNames)
{
    EXPECT_STREQ(QvEExceptionName(0xC0000005u), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(QvEExceptionName(0xC00000FDu), "EXCEPTION_STACK_OVERFLOW");
    EXPECT_STREQ(QvEExceptionName(0x80000002u), "EXCEPTION_DATATYPE_MISALIGNMENT");
    EXPECT_STREQ(QvEExceptionName(0x40000015u), "Unknown exception");
    EXPECT_EQ(plat::ExceptionCodeOfSignal(SIGSEGV, SEGV_MAPERR), plat::EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(plat::ExceptionCodeOfSignal(SIGFPE, FPE_INTDIV), plat::EXCEPTION_INT_DIVIDE_BY_ZERO);
    EXPECT_EQ(plat::ExceptionCodeOfSignal(SIGBUS, BUS_ADRALN), plat::EXCEPTION_DATATYPE_MISALIGNMENT);
}

struct SEntry
{
    std::string comment;
    std::string content;
    int method = -1;
};

std::map<std::string, SEntry> ReadArchive(const std::string& path)
{
    std::map<std::string, SEntry> entries;
    unzFile zip = unzOpen(path.c_str());
    if (!zip)
        return entries;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip))
    {
        unz_file_info info;
        char name[512], comment[256];
        unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, comment, sizeof(comment));
        SEntry& e = entries[name];
        e.comment = comment;
        e.method = static_cast<int>(info.compression_method);
        std::string content(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        if (!content.empty())
            unzReadCurrentFile(zip, &content[0], static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(zip);
        e.content = content;
    }
    unzClose(zip);
    return entries;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs `body` in a child whose temporary folder and trace are the capture's
// folder, with the crash reporter set up as the program sets it up; the
// child's error output goes to "stderr.txt" there.
template <class Body> int InChild(const CTraceCapture& trace, Body body, int timeoutSeconds = 0)
{
    pid_t child = fork();
    if (child == 0)
    {
        std::string err = trace.Folder() + "/stderr.txt";
        int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        plat::SetTempPathOverride(trace.Folder().c_str());
        // After the report the fault goes to the default action, not to the
        // sanitizer's (slow) report.
        signal(SIGSEGV, SIG_DFL);
        CQvEMiniDumper::Init("Qvn", WriteSystemInfoReport);
        LogPrintf("#*[Test] antes del informe\n");
        body();
        _exit(0);
    }
    if (timeoutSeconds > 0)
        return WaitWithin(child, timeoutSeconds);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(AssertCrashReportTest, ExitReportHoldsEmptyDumpTraceAndInfo)
{
    CTraceCapture trace;
    int status = InChild(trace, [] {
        static CQvCaps caps;
        caps.m_tSystemCaps.m_sVendor = "FabricanteDePrueba";
        static CFakeApp app;
        app.caps = &caps;
        QvESetReportApp(&app);
        LONG first = CQvEMiniDumper::TopLevelFilter(nullptr);
        LONG second = CQvEMiniDumper::TopLevelFilter(nullptr);
        const char* transfer = CQvEMiniDumper::GetLastTransfer();
        bool exitName = std::strstr(transfer, "\"DumpsQvn\\Exit_MAQUINA_") != nullptr &&
                        std::strncmp(transfer, "/D:\"", 4) == 0 && std::strstr(transfer, "Qvn_Dump.zip\" ") != nullptr;
        _exit(first == 1 && second == 0 && exitName ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "one report, then none; the exit transfer name";

    std::map<std::string, SEntry> entries = ReadArchive(trace.Folder() + "/Qvn_Dump.zip");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries["Qvn.dmp"].comment, "Fichero dump");
    EXPECT_EQ(entries["Qvn.dmp"].content, "");
    const SEntry& html = entries["Test_Main Window.html"];
    EXPECT_EQ(html.comment, "Fichero QvTrace");
    EXPECT_EQ(html.method, Z_DEFLATED);
    EXPECT_NE(html.content.find("[Test] antes del informe"), std::string::npos);
    EXPECT_NE(html.content.find("Llamada CQvEMiniDumper::TopLevelFilter"), std::string::npos);
    const SEntry& info = entries["\\home\\qv\\config.txt"];
    EXPECT_EQ(info.comment, "Info");
    EXPECT_EQ(info.content.rfind("***********   CAPS   ***********\n\n", 0), 0u);
    EXPECT_NE(info.content.find("FabricanteDePrueba"), std::string::npos) << info.content;
    EXPECT_FALSE(std::ifstream(trace.Folder() + "/508Info.txt").good());
    EXPECT_EQ(ReadText(trace.Folder() + "/stderr.txt"), "") << "an exit report shows nothing";
}

TEST(AssertCrashReportTest, InfoFallsBackToTwoLinesWhenItsFileCannotBeMade)
{
    CTraceCapture trace;
    // A link where the information file goes: it is not followed.
    ASSERT_EQ(symlink("/dev/null", (trace.Folder() + "/508Info.txt").c_str()), 0);
    InChild(trace, [] {
        static CQvCaps caps;
        CQvGeneralCaps& g = caps.m_tSystemCaps;
        g.m_sVendor = "GenuineTest";
        g.m_iFamily = 6;
        g.m_iClock = 3000;
        g.m_iTotalMemory = 16000;
        g.m_iAvailableMemory = 8000;
        g.m_bSSE = true;
        g.m_sOsName = "Linux 6";
        CQvVideoAdapterCaps* a = caps.m_tVideoAdaptersCaps.AddNew();
        a->m_sName = "Adaptador";
        a->m_iTotalMemory = 512;
        a->m_iDriverVersionHigh = 0x00060014;
        a->m_iDriverVersionLow = 0x000A1A2B;
        a->m_uVertexProcessing = 0x50;
        a->m_tModes.m_iBackBufferFormat = 22;
        a->m_tModes.m_iDepthStencilFormat = 75;
        static CFakeApp app;
        app.caps = &caps;
        app.video.adapter = 0;
        app.video.width = 1024;
        app.video.height = 768;
        app.video.multisampleType = 4;
        app.video.multisampleQuality = 1;
        app.video.anisotropySetting = 3;
        QvESetReportApp(&app);
        CQvEMiniDumper::TopLevelFilter(nullptr);
    });
    std::map<std::string, SEntry> entries = ReadArchive(trace.Folder() + "/Qvn_Dump.zip");
    EXPECT_EQ(entries["\\home\\qv\\config.txt"].content,
              "GenuineTest 6 @3000Mhz. 16000 Mb totales 8000 Mb disponibles SSE\r\nLinux 6\r\n"
              "Adaptador with 512 Mb. Driver version: 20.10.66.99.\n"
              "1024x768@60hz FSAA:4x (quality: 1) AF:x4. FB format: X8R8G8B8. DS format:D24S8. "
              "HARDWARE_VERTEXPROCESSING. PURE_DEVICE.\n");
}

TEST(AssertCrashReportTest, FaultInChildLeavesArchiveWithDump)
{
    CTraceCapture trace;
    int status = InChild(trace, [] {
        static CFakeApp app;
        QvESetReportApp(&app);
        volatile int* bad = reinterpret_cast<volatile int*>(16);
        *bad = 1;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "the fault ends the child";

    std::map<std::string, SEntry> entries = ReadArchive(trace.Folder() + "/Qvn_Dump.zip");
    ASSERT_EQ(entries.count("Qvn.dmp"), 1u);
    const std::string& dump = entries["Qvn.dmp"].content;
    EXPECT_NE(dump.find("Exception: 0xC0000005"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Backtrace:"), std::string::npos);
    EXPECT_EQ(entries.count("Test_Main Window.html"), 1u);
    EXPECT_EQ(entries.count("\\home\\qv\\config.txt"), 1u);
    EXPECT_NE(ReadText(trace.Folder() + "/stderr.txt").find("Error grave en aplicaci\xC3\xB3n"), std::string::npos)
        << "a windowed application tells the user";
}

// A fault while the faulting thread holds the log lock: the report is made
// elsewhere, so it neither waits on that lock nor hangs the process.
TEST(AssertCrashReportTest, FaultWhileHoldingTheLogLockStillReports)
{
    CTraceCapture trace;
    int status = InChild(
        trace,
        [] {
            static CFakeApp app;
            app.fullScreen = true;
            QvESetReportApp(&app);
            ASSERT_NE(g_pLogLock, nullptr);
            g_pLogLock->LockWrite();
            volatile int* bad = reinterpret_cast<volatile int*>(16);
            *bad = 1;
        },
        60);
    ASSERT_NE(status, -1) << "the crash report hung";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "the fault ends the child";

    std::map<std::string, SEntry> entries = ReadArchive(trace.Folder() + "/Qvn_Dump.zip");
    ASSERT_EQ(entries.count("Qvn.dmp"), 1u);
    const std::string& dump = entries["Qvn.dmp"].content;
    EXPECT_NE(dump.find("Exception: 0xC0000005"), std::string::npos) << dump;
    // The faulting thread's stack (it runs down to main; the watcher's does not).
    EXPECT_NE(dump.find("(main+"), std::string::npos) << dump;
    ASSERT_EQ(entries.count("Test_Main Window.html"), 1u);
    const std::string& html = entries["Test_Main Window.html"].content;
    EXPECT_NE(html.find("[Test] antes del informe"), std::string::npos);
    EXPECT_NE(html.find("Llamada CQvEMiniDumper::TopLevelFilter"), std::string::npos);
    EXPECT_EQ(entries.count("\\home\\qv\\config.txt"), 1u);
}

TEST(AssertPathsTest, ReportFilesAreNotOpenedThroughLinks)
{
    CTraceCapture trace;
    std::string target = trace.Folder() + "/target.txt";
    std::string link = trace.Folder() + "/link.txt";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(plat::OpenPrivateFile(link.c_str(), "wb"), nullptr);
    EXPECT_FALSE(std::ifstream(target).good());
    EXPECT_EQ(plat::OpenPrivateFile(trace.Folder().c_str(), "rb"), nullptr) << "not a folder";
}

TEST(AssertPathsTest, TemporaryFolderIsPrivate)
{
    CTraceCapture trace;
    std::string cache = trace.Folder() + "/cache";
    ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((cache + "/qvendo").c_str(), 0755), 0); // left open by someone
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    plat::SetTempPathOverride(nullptr);
    char temp[260];
    uint32_t len = plat::GetTempPath(sizeof(temp), temp);
    unsetenv("XDG_CACHE_HOME");
    ASSERT_GT(len, 0u);
    std::string expected = cache + "/qvendo/";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(std::string(temp), expected);
    struct stat st;
    ASSERT_EQ(lstat((cache + "/qvendo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(plat::GetTempPath(4, temp), 0u) << "a buffer too small gets nothing";
}

} // namespace
