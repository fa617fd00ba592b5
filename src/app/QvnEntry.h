// The process entry: the single-instance test, the application objects'
// factory and teardown, and the run-time's last-resort handlers.
#pragma once

#include "platform/win/WinTypes.h"

class CQvendoApp;

int WinMain(void* instance, void* previous, const char* commandLine, int show);
// The id of this user's running copy of the program `name` other than `skip`,
// or -1: the copy that holds the program's lock (its name in lower case
// without ".exe", then ".lock", in the lock folder). When no copy holds it,
// this process takes it and keeps it to its end.
int32_t FindRunningProcess(const char* name, DWORD skip);
CQvendoApp* CreateAppObjects(void* instance, const char* commandLine);
void DestroyAppObjects(CQvendoApp* app);
// The one line of a start that failed, on the error output, and where a
// display is the same words in a message box.
void ReportFailedStart(const char* reason);
[[noreturn]] void OnTerminate();
[[noreturn]] void OnUnexpected();
