#include "platform/win/SysInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define QV_HAS_CPUID 1
#endif

namespace plat {

namespace {

std::string ReadTextFile(const char* path)
{
    std::string text;
    FILE* f = std::fopen(path, "r");
    if (!f)
        return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

// The value after "key<blanks>:" on the first line that starts with key.
bool FindField(const char* text, const char* key, std::string* value)
{
    const size_t keyLen = std::strlen(key);
    for (const char* line = text; line && *line;)
    {
        const char* end = std::strchr(line, '\n');
        const size_t len = end ? static_cast<size_t>(end - line) : std::strlen(line);
        if (len > keyLen && std::strncmp(line, key, keyLen) == 0)
        {
            size_t i = keyLen;
            while (i < len && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i < len && line[i] == ':')
            {
                ++i;
                while (i < len && (line[i] == ' ' || line[i] == '\t'))
                    ++i;
                value->assign(line + i, len - i);
                return true;
            }
        }
        line = end ? end + 1 : nullptr;
    }
    return false;
}

CpuidFunction g_pCpuidSource = nullptr;

} // namespace

void SetCpuidSource(CpuidFunction source) { g_pCpuidSource = source; }

bool CpuidAvailable()
{
    if (g_pCpuidSource)
        return true;
#ifdef QV_HAS_CPUID
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

void Cpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4])
{
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    if (g_pCpuidSource)
    {
        g_pCpuidSource(leaf, subleaf, regs);
        return;
    }
#ifdef QV_HAS_CPUID
    __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
#else
    (void)leaf;
    (void)subleaf;
#endif
}

int32_t ParseCpuInfoMHz(const char* text)
{
    std::string value;
    if (!text || !FindField(text, "cpu MHz", &value))
        return 0;
    const double mhz = std::strtod(value.c_str(), nullptr);
    if (!(mhz > 0.0) || mhz > 2.0e9)
        return 0;
    return static_cast<int32_t>(mhz + 0.5);
}

std::string ParseCpuInfoVendor(const char* text)
{
    std::string value;
    if (text && (FindField(text, "vendor_id", &value) || FindField(text, "CPU implementer", &value)))
        return value;
    return std::string();
}

int32_t GetProcessorMHz()
{
    const int32_t mhz = ParseCpuInfoMHz(ReadTextFile("/proc/cpuinfo").c_str());
    if (mhz > 0)
        return mhz;
    // Processors whose cpuinfo has no clock line give their top frequency (kHz).
    const std::string khz = ReadTextFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    const long long v = std::strtoll(khz.c_str(), nullptr, 10);
    return v > 0 && v < 2000000000LL ? static_cast<int32_t>((v + 500) / 1000) : 0;
}

std::string GetCpuVendorFromSystem() { return ParseCpuInfoVendor(ReadTextFile("/proc/cpuinfo").c_str()); }

bool ParseMemInfo(const char* text, SMemoryStatus* status)
{
    std::string total, avail;
    if (!text || !status || !FindField(text, "MemTotal", &total))
        return false;
    if (!FindField(text, "MemAvailable", &avail) && !FindField(text, "MemFree", &avail))
        return false;
    // Values are in kB.
    status->totalPhys = std::strtoull(total.c_str(), nullptr, 10) * 1024u;
    status->availPhys = std::strtoull(avail.c_str(), nullptr, 10) * 1024u;
    return status->totalPhys != 0;
}

bool GlobalMemoryStatusEx(SMemoryStatus* status) { return ParseMemInfo(ReadTextFile("/proc/meminfo").c_str(), status); }

bool GetOsVersion(SOsVersion* version)
{
    struct utsname u;
    if (!version || uname(&u) != 0)
        return false;
    version->sysname = u.sysname;
    version->release = u.release;
    return true;
}

std::vector<SDisplayInfo> GetDisplays()
{
    std::vector<SDisplayInfo> displays;
    // Only bring the video layer up for the question when nobody else has.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return displays;
    // The drawing-only drivers stand for no screen at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool virtualDriver = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const int count = virtualDriver ? 0 : SDL_GetNumVideoDisplays();
    for (int d = 0; d < count; ++d)
    {
        SDisplayInfo info;
        const char* name = SDL_GetDisplayName(d);
        info.name = name ? name : "";
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(d, &m) == 0)
            info.desktop = {m.w, m.h, m.refresh_rate, static_cast<int32_t>(SDL_BITSPERPIXEL(m.format))};
        else
            info.desktop = {0, 0, 0, 0};
        const int modes = SDL_GetNumDisplayModes(d);
        for (int i = 0; i < modes; ++i)
            if (SDL_GetDisplayMode(d, i, &m) == 0)
                info.modes.push_back({m.w, m.h, m.refresh_rate, static_cast<int32_t>(SDL_BITSPERPIXEL(m.format))});
        displays.push_back(std::move(info));
    }
    if (!wasUp)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return displays;
}

} // namespace plat
