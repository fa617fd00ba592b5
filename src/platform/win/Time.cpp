#include "platform/win/Time.h"

#include <cerrno>
#include <ctime>

namespace plat {

static int64_t MonotonicNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

DWORD timeGetTime() { return static_cast<DWORD>(static_cast<uint64_t>(MonotonicNanoseconds() / 1000000LL)); }

DWORD GetTickCount() { return timeGetTime(); }

void SleepUntil(DWORD target)
{
    // The wrapping millisecond clock: a target more than half its range behind is in the past.
    const int64_t now = MonotonicNanoseconds();
    const int32_t ahead = static_cast<int32_t>(target - static_cast<DWORD>(static_cast<uint64_t>(now / 1000000LL)));
    if (ahead <= 0)
        return;
    // The millisecond the target names begins at the next whole millisecond boundary after now + ahead - 1.
    const int64_t wake = (now / 1000000LL + ahead) * 1000000LL;
    timespec t{static_cast<time_t>(wake / 1000000000LL), static_cast<long>(wake % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR)
    {
    }
}

BOOL QueryPerformanceCounter(int64_t* counter)
{
    if (!counter)
        return FALSE;
    *counter = MonotonicNanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(int64_t* frequency)
{
    if (!frequency)
        return FALSE;
    *frequency = 1000000000LL;
    return TRUE;
}

int gmtime_s(std::tm* out, const std::time_t* time)
{
    std::tm result;
    if (!out || !time || !::gmtime_r(time, &result))
        return EINVAL;
    *out = result;
    return 0;
}

int localtime_s(std::tm* out, const std::time_t* time)
{
    std::tm result;
    if (!out || !time || !::localtime_r(time, &result))
        return EINVAL;
    *out = result;
    return 0;
}

} // namespace plat
