#pragma once
// The engine log: the printf-style entry through which the engine and the
// game report what happens, from any thread. Every message becomes one line
// of the trace's main window.
//
// A message starts with its level mark: "#*" information, "#?" warning,
// "#!" error, "#¡" severe but recoverable, "#>" milestone; most put a module
// tag in brackets right behind it ("#![Engine] ...").
#include <cstdarg>
#include <cstdint>

#include "platform/win/WinTypes.h"

// Longest line the log keeps (longer messages are cut).
inline constexpr int LOG_LINE_MAX = 4095;

void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogPrintfV(const char* format, va_list args);

// The caller's message followed by "#!: '<name of the result code>'.".
// LogResult logs an out-of-video-memory result only the first time.
void LogResult(HRESULT hr, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogResultAlways(HRESULT hr, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Name of a Direct3D surface format for log lines; "DESCONOCIDO" when unknown.
const char* D3DFormatName(uint32_t format);

// Symbolic name of a result code ("D3DERR_DEVICELOST", "E_FAIL", ...), or
// nullptr for a code the table does not hold.
const char* QvEResultName(HRESULT hr);
