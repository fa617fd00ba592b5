#pragma once
// Clocks in the shape the engine reads them: millisecond counters that wrap
// as unsigned 32-bit values, and a high-resolution counter with its rate.
#include "platform/win/WinTypes.h"

namespace plat {

// Milliseconds of a monotonic clock, wrapping at 2^32.
DWORD timeGetTime();
DWORD GetTickCount();
// Counter ticks and ticks per second; both always succeed here.
BOOL QueryPerformanceCounter(int64_t* counter);
BOOL QueryPerformanceFrequency(int64_t* frequency);

} // namespace plat
