// The process entry: the single-instance test, the application objects'
// factory and teardown, and the run-time's last-resort handlers.
#pragma once

#include "platform/win/WinTypes.h"

class CQvendoApp;

int WinMain(void* instance, void* previous, const char* commandLine, int show);
// The id of a running process named `name` other than `skip`, or -1. A
// program named "X.exe" is also found as "X".
int32_t FindRunningProcess(const char* name, DWORD skip);
CQvendoApp* CreateAppObjects(void* instance, const char* commandLine);
void DestroyAppObjects(CQvendoApp* app);
// The one line of a start that failed, on the error output.
void ReportFailedStart(const char* reason);
[[noreturn]] void OnTerminate();
[[noreturn]] void OnUnexpected();
