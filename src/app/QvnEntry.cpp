#include "app/QvnEntry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "app/QvGUIManager.h"
#include "app/QvendoApp.h"
#include "app/Version.h"
#include "core/QvEAssert.h"
#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/QvETrace.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "platform/win/Dialogs.h"
#include "platform/win/InstanceLock.h"
#include "platform/win/Paths.h"
#include "platform/window/Window.h"

namespace {

// The lock file of a program named "X.exe" or "X", in either case: "x.lock".
std::string LockFileName(const char* name)
{
    std::string base = name;
    if (base.size() > 4 && QvStrICmp(base.c_str() + base.size() - 4, ".exe") == 0)
        base.resize(base.size() - 4);
    for (char& c : base)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return base + ".lock";
}

// What a person who started the game sees of a start that failed: the line on
// the error output and, wherever a display is, the same words in a box.
void SayWhyItEnded(const std::string& line)
{
    std::fprintf(stderr, "qvendo: %s\n", line.c_str());
    std::fflush(stderr);
    std::string sentence = line;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    plat::MessageBox(sentence.c_str(), "Qvendo", plat::MB_ICONERROR, plat::EMessageBoxWhere::AnyDisplay);
}

} // namespace

int32_t FindRunningProcess(const char* name, DWORD skip)
{
    const std::string folder = plat::InstanceLockFolder();
    if (folder.empty())
        return -1;
    DWORD holder = 0;
    if (plat::TakeInstanceLock(folder + LockFileName(name), &holder) != plat::EInstanceLock::HeldElsewhere ||
        holder == skip)
        return -1;
    return static_cast<int32_t>(holder);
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

void ReportFailedStart(const char* reason) { SayWhyItEnded("the game could not start: " + plat::TextToUtf8(reason)); }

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
    // Each name's lock is taken in this order by every copy, so of two starts at one moment one runs.
    const DWORD self = plat::GetCurrentProcessId();
    int32_t holder = FindRunningProcess("Qvendo.exe", self);
    if (holder == -1)
        holder = FindRunningProcess("Qvorta.exe", self);
    if (holder != -1)
    {
        SayWhyItEnded(holder > 0 ? "the game is already running (process " + std::to_string(holder) +
                                       "); only one copy may run at a time"
                                 : std::string("the game is already running; only one copy may run at a time"));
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
        // A start that failed says why, once its window is gone, and fails.
        const std::string reason = app && !app->m_sStartError.IsEmpty() ? app->m_sStartError.c_str() : "out of memory";
        DestroyAppObjects(app);
        ReportFailedStart(reason.c_str());
        return 1;
    }
    DestroyAppObjects(app);
    return exitCode;
}
