#pragma once
// The trace library: named trace windows whose lines are kept in memory per
// thread, coloured by their level mark and written as HTML files.
#include <cstdint>
#include <string>
#include <vector>

// Colour code of a stored line: this byte followed by one colour byte
// (background index in the high nibble, text index in the low nibble).
inline constexpr char TRACE_COLOR_CODE = '\x0C';
// Optional first byte of a stored line, skipped when the line is written.
inline constexpr char TRACE_BACKSPACE = '\x08';

// Process-wide switches read from the command line by the application.
extern bool g_bTraceEnabled;
extern bool g_bTraceExitReport;

// Applies "/TRACE", "/NOTRACE" and "/WRITETRACE" (case-sensitive, anywhere in
// the command line) to the two switches above.
void TraceReadSwitches(const char* commandLine);

bool TraceInit(const char* appName, const char* outputFolder, int lineLimit, int sizeLimit, bool timeStampFileNames);
void TraceShutdown();
int TraceAddWindow(const char* name, int sizeLimit, int lineLimit);
void TraceAddLine(const char* text, int window);
void TraceMainWindowAdd(const char* text);
void TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceFlushWindow(int window);
// Copies the window's file name without its folder into buffer (260 bytes).
void TraceGetWindowFileName(int window, char* buffer);

// Seconds clock of the sound library.
void W7InitSystemClock();
double W7GetSystemTime();

// The lines of a window still held in memory (not yet written to its file),
// oldest first, as stored: a level mark is replaced by its colour code.
// Returns false when the trace is not initialised.
bool TraceGetLines(int window, std::vector<std::string>& lines);
// A stored line turned back into the form it was logged in (colour codes of
// the level marks become the marks again).
std::string TraceLineAsLogged(const std::string& stored);
