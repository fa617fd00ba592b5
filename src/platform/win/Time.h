#pragma once
// Clocks in the shape the engine reads them: millisecond counters that wrap
// as unsigned 32-bit values, and a high-resolution counter with its rate.
#include <ctime>

#include "platform/win/WinTypes.h"

namespace plat {

// Milliseconds of a monotonic clock, wrapping at 2^32.
DWORD timeGetTime();
// Sleeps until timeGetTime() reads `target` or later (an absolute time on the
// monotonic clock, so a late wake-up is never added to the next wait).
void SleepUntil(DWORD target);
DWORD GetTickCount();
// Counter ticks and ticks per second; both always succeed here.
BOOL QueryPerformanceCounter(int64_t* counter);
BOOL QueryPerformanceFrequency(int64_t* frequency);

// The calendar time of `*time` in UTC or in the local time zone, as the C
// run time's gmtime_s and localtime_s: 0 on success, else an error number
// (the time cannot be represented) with *out left unchanged.
int gmtime_s(std::tm* out, const std::time_t* time);
int localtime_s(std::tm* out, const std::time_t* time);

} // namespace plat
