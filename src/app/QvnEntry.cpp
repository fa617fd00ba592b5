#include "app/QvnEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/QvGUIManager.h"
#include "app/QvendoApp.h"
#include "app/Version.h"
#include "core/QvEAssert.h"
#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/QvETrace.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "platform/win/Paths.h"
#include "platform/window/Window.h"

namespace {

// Names equal without regard to case, the wanted name also without its ".exe".
bool SameProgram(const char* running, const char* wanted)
{
    if (QvStrICmp(running, wanted) == 0)
        return true;
    const size_t n = std::strlen(wanted);
    return n > 4 && QvStrICmp(wanted + n - 4, ".exe") == 0 && std::strlen(running) == n - 4 &&
           QvStrNICmp(running, wanted, n - 4) == 0;
}

} // namespace

int32_t FindRunningProcess(const char* name, DWORD skip)
{
    static DWORD ids[2048];
    DWORD count = 0;
    if (!plat::EnumProcesses(ids, 2048, &count))
        return -1;
    for (DWORD i = 0; i < count; ++i)
    {
        if (ids[i] == skip)
            continue;
        char base[MAX_PATH] = {};
        if (!plat::GetProcessBaseName(ids[i], base, MAX_PATH))
            continue;
        if (base[0] && SameProgram(base, name))
            return static_cast<int32_t>(ids[i]);
    }
    return -1;
}

CQvendoApp* CreateAppObjects(void* instance, const char* commandLine)
{
    g_pQvnMain = new (std::nothrow) CQvnMain;
    g_pQvnSimMain = new (std::nothrow) CQvnSimMain;
    CQvGUIManager::Create();
    auto* app = new (std::nothrow) CQvendoApp("Qvendo", instance, commandLine);
    if (app && !g_pQvendoApp)
        g_pQvendoApp = app;
    TraceMainWindowAdd(QV_VERSION_BANNER);
    return app;
}

void DestroyAppObjects(CQvendoApp*)
{
    if (g_pQvnMain)
    {
        delete g_pQvnMain;
        g_pQvnMain = nullptr;
    }
    if (g_pQvnSimMain)
    {
        delete g_pQvnSimMain;
        g_pQvnSimMain = nullptr;
    }
    CQvGUIManager::Destroy();
    if (CQvendoApp* app = g_pQvendoApp)
    {
        app->Destroy();
        delete app;
    }
}

void ReportFailedStart(const char* reason)
{
    std::fprintf(stderr, "qvendo: the game could not start: %s\n", plat::TextToUtf8(reason).c_str());
    std::fflush(stderr);
}

void OnTerminate()
{
    LogPrintf("#![App] Llamada la función Terminate\n");
    CQvEMiniDumper::TopLevelFilter(nullptr);
    std::_Exit(-1);
}

void OnUnexpected()
{
    LogPrintf("#![App] Llamada la función Unexpected\n");
    CQvEMiniDumper::TopLevelFilter(nullptr);
    std::_Exit(-1);
}

int WinMain(void* instance, void*, const char* commandLine, int)
{
    const DWORD self = plat::GetCurrentProcessId();
    if (FindRunningProcess("Qvendo.exe", self) != -1 || FindRunningProcess("Qvorta.exe", self) != -1)
    {
        std::fprintf(stderr, "qvendo: the game is already running; only one copy may run at a time\n");
        return -1;
    }
    CQvendoApp* app = CreateAppObjects(instance, commandLine);
    g_pApp = app;
    int exitCode = 0;
    if (app && SUCCEEDED(app->Create(instance, commandLine)))
    {
        exitCode = app->Run();
    }
    else
    {
        // A start that failed says why and fails.
        ReportFailedStart(app && !app->m_sStartError.IsEmpty() ? app->m_sStartError.c_str() : "out of memory");
        exitCode = 1;
    }
    DestroyAppObjects(app);
    return exitCode;
}
