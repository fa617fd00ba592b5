#pragma once
// What the machine is: processor identification, clock, memory, operating
// system and displays, from the processor itself, /proc, uname and SDL2.
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace plat {

// The processor's identification instruction.
bool CpuidAvailable();
// regs: EAX, EBX, ECX, EDX of the leaf (and sub-leaf); zeros without CPUID.
void Cpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);
// Answers the two above from a table instead of the processor (null: the
// processor again), so that other processors can be described.
using CpuidFunction = void (*)(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);
void SetCpuidSource(CpuidFunction source);
// The processor's time-stamp counter; 0 where there is none. Inline: the
// profiler reads it twice per scope.
inline uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#else
    return 0;
#endif
}

// The processor's vendor text from /proc/cpuinfo, for processors without the
// identification instruction; empty when it names none.
std::string GetCpuVendorFromSystem();
// The clock of the first processor in MHz ("cpu MHz" of /proc/cpuinfo, in
// place of the registry's "~MHz" value); 0 when unknown.
int32_t GetProcessorMHz();
// Parsing of /proc/cpuinfo text, for the two above.
int32_t ParseCpuInfoMHz(const char* text);
std::string ParseCpuInfoVendor(const char* text);

struct SMemoryStatus
{
    uint64_t totalPhys;
    uint64_t availPhys;
};
// Physical memory from /proc/meminfo; false when it cannot be read.
bool GlobalMemoryStatusEx(SMemoryStatus* status);
// MemTotal and MemAvailable (MemFree on kernels without it), in bytes.
bool ParseMemInfo(const char* text, SMemoryStatus* status);

struct SOsVersion
{
    std::string sysname; // "Linux"
    std::string release; // kernel release
};
bool GetOsVersion(SOsVersion* version);

struct SDisplayMode
{
    int32_t width;
    int32_t height;
    int32_t refresh; // Hz, 0 when the display does not say
    int32_t bitsPerPixel;
};

struct SDisplayInfo
{
    std::string name;
    SDisplayMode desktop;
    std::vector<SDisplayMode> modes;
};
// The displays SDL2's video layer reports, in display order; empty when there
// is no display (headless).
std::vector<SDisplayInfo> GetDisplays();

} // namespace plat
