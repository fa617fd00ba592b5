#include "core/QvCaps.h"

#include "core/QvELog.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/win/SysInfo.h"
#include "platform/win/Time.h"

#include <cstring>

namespace {

const char* BoolText(bool b) { return b ? "true" : "false"; }

int64_t MachineCounter()
{
    int64_t c = 0;
    plat::QueryPerformanceCounter(&c);
    return c;
}

int64_t MachineFrequency()
{
    int64_t f = 0;
    plat::QueryPerformanceFrequency(&f);
    return f;
}

const SQvClockSource kMachineClock = {MachineCounter, MachineFrequency, plat::ReadTimeStampCounter};
const SQvClockSource* g_pClockSource = &kMachineClock;

} // namespace

// ---------------------------------------------------------------------------
// CQvVideoMode

CQvVideoMode& CQvVideoMode::operator=(const CQvVideoMode& src)
{
    if (this != &src && src.IsUsable())
    {
        m_iWidth = src.m_iWidth;
        m_iHeight = src.m_iHeight;
        m_tRefreshRates = src.m_tRefreshRates;
    }
    return *this;
}

bool CQvVideoMode::IsUsable() const { return m_iWidth >= 640 && m_iHeight >= 480 && m_tRefreshRates.count > 0; }

bool CQvVideoMode::Init(int32_t width, int32_t height, int32_t refresh)
{
    if (width <= 639 || height <= 479 || refresh <= 58)
        return false;
    m_iWidth = width;
    m_iHeight = height;
    m_tRefreshRates.SetCount(0);
    m_tRefreshRates.Append(refresh);
    return true;
}

int32_t CQvVideoMode::FindRefresh(int32_t refresh) const
{
    if (m_tRefreshRates.count == 0 || refresh < 59)
        return -1;
    for (uint32_t i = 0; i < m_tRefreshRates.count; ++i)
        if (m_tRefreshRates[i] == refresh)
            return static_cast<int32_t>(i);
    return -2;
}

bool CQvVideoMode::AddRefresh(int32_t refresh)
{
    if (refresh < 59 || m_tRefreshRates.count == 0)
        return false;
    if (FindRefresh(refresh) < 0)
        m_tRefreshRates.Append(refresh);
    return true;
}

bool CQvVideoMode::WriteReport(FILE* file) const
{
    if (!file)
        return false;
    std::fprintf(file, "\t\t\t %d x %d @ ", m_iWidth, m_iHeight);
    for (uint32_t i = 0; i < m_tRefreshRates.count; ++i)
        std::fprintf(file, i + 1 < m_tRefreshRates.count ? "%d, " : "%d Hz\n", m_tRefreshRates[i]);
    return true;
}

// ---------------------------------------------------------------------------
// CQvVideoModeList

void CQvVideoModeList::Clear()
{
    m_iBackBufferFormat = -1;
    m_iDepthStencilFormat = -1;
    m_tModes.Free();
}

int32_t CQvVideoModeList::FindMode(int32_t width, int32_t height, int32_t refresh, int32_t* refreshIndex) const
{
    if (width < 640 || height < 480)
        return -1;
    for (uint32_t i = 0; i < m_tModes.count; ++i)
    {
        const CQvVideoMode& mode = m_tModes[i];
        if (mode.m_iWidth != width || mode.m_iHeight != height)
            continue;
        if (refresh == -1)
            return static_cast<int32_t>(i);
        if (refresh < 59)
            return -1;
        const int32_t r = mode.FindRefresh(refresh);
        if (r < 0)
            return r;
        if (refreshIndex)
            *refreshIndex = r;
        return static_cast<int32_t>(i);
    }
    return -2;
}

bool CQvVideoModeList::IsModeSupported(int32_t width, int32_t height, int32_t refresh) const
{
    return FindMode(width, height, refresh) >= 0;
}

bool CQvVideoModeList::AddMode(int32_t width, int32_t height, int32_t refresh)
{
    const int32_t index = FindMode(width, height, -1);
    if (index == -1)
        return false;
    if (index >= 0)
    {
        m_tModes[static_cast<uint32_t>(index)].AddRefresh(refresh);
        return true;
    }
    CQvVideoMode mode;
    if (!mode.Init(width, height, refresh))
        return false;
    m_tModes.Append(mode);
    return true;
}

bool CQvVideoModeList::GetMode(int32_t mode, int32_t refresh, int32_t* width, int32_t* height, int32_t* rate) const
{
    if (mode < 0 || static_cast<uint32_t>(mode) >= m_tModes.count)
        return false;
    const CQvVideoMode& m = m_tModes[static_cast<uint32_t>(mode)];
    if (refresh < 0 || static_cast<uint32_t>(refresh) >= m.m_tRefreshRates.count)
        return false;
    if (width)
        *width = m.m_iWidth;
    if (height)
        *height = m.m_iHeight;
    if (rate)
        *rate = m.m_tRefreshRates[static_cast<uint32_t>(refresh)];
    return true;
}

bool CQvVideoModeList::NextMode(int32_t& mode, int32_t& refresh, bool wrap) const
{
    const int32_t n = static_cast<int32_t>(m_tModes.count);
    if (mode < 0 || mode >= n)
        return false;
    int32_t next = mode + 1;
    if (wrap)
        next %= n;
    else if (next == n)
        return false;
    mode = next;
    refresh = 0;
    return true;
}

bool CQvVideoModeList::WriteReport(FILE* file) const
{
    if (!file)
        return false;
    std::fprintf(file, "\t\tFrame buffer format: %s\n\t\tDepth/Stencil buffer format: %s\n\t\tVideo modes: %d\n",
                 D3DFormatName(static_cast<uint32_t>(m_iBackBufferFormat)),
                 D3DFormatName(static_cast<uint32_t>(m_iDepthStencilFormat)), static_cast<int>(m_tModes.count));
    for (const CQvVideoMode& mode : m_tModes)
        mode.WriteReport(file);
    return true;
}

// ---------------------------------------------------------------------------
// CQvVideoAdapterCaps

void CQvVideoAdapterCaps::Clear()
{
    m_iAdapter = 0;
    m_sName.Clear();
    m_iTotalMemory = -1;
    m_iAvailableMemory = -1;
    m_iDriverVersionHigh = 0;
    m_iDriverVersionLow = 0;
    m_iDeviceType = 4;
    m_uVertexProcessing = 0;
    m_tModes.Clear();
    m_tMultisampleTypes.Free();
    m_tAnisotropyLevels.Free();
}

bool CQvVideoAdapterCaps::Set(plat::IDirect3D9* d3d, int32_t adapter, int32_t backBufferFormat, bool stencil,
                              bool windowed, bool softwareVertexProcessing, bool pureDevice)
{
    using namespace plat;
    if (!d3d || backBufferFormat == -1 || adapter < 0)
        return false;
    if (IsValid())
        Clear();
    m_iTotalMemory = 0;
    m_iAvailableMemory = 0;

    const UINT a = static_cast<UINT>(adapter);
    D3DADAPTER_IDENTIFIER9 id = {};
    D3DCAPS9 caps = {};
    if (FAILED(d3d->GetAdapterIdentifier(a, 0, &id)) || FAILED(d3d->GetDeviceCaps(a, D3DDEVTYPE_HAL, &caps)))
        return false;
    id.Description[sizeof(id.Description) - 1] = 0;

    if (softwareVertexProcessing || !(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        m_uVertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    else if ((caps.DevCaps & D3DDEVCAPS_PUREDEVICE) && pureDevice)
        m_uVertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    else
        m_uVertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;

    const D3DFORMAT display = backBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    D3DFORMAT back = backBufferFormat;
    const BOOL win = windowed ? TRUE : FALSE;
    if (FAILED(d3d->CheckDeviceType(a, D3DDEVTYPE_HAL, display, back, win)))
    {
        back = backBufferFormat == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (FAILED(d3d->CheckDeviceType(a, D3DDEVTYPE_HAL, display, back, win)))
            return false;
    }
    if (FAILED(d3d->CheckDeviceFormat(a, D3DDEVTYPE_HAL, display, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, back)))
        return false;

    static const D3DFORMAT kWithStencil[] = {D3DFMT_D24S8, D3DFMT_D24FS8, D3DFMT_D24X4S4, D3DFMT_D15S1};
    static const D3DFORMAT kWithoutStencil[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16};
    const D3DFORMAT* candidates = stencil ? kWithStencil : kWithoutStencil;
    const int candidateCount = stencil ? 4 : 3;
    D3DFORMAT depth = -1;
    for (int i = 0; i < candidateCount && depth == -1; ++i)
    {
        if (SUCCEEDED(d3d->CheckDeviceFormat(a, D3DDEVTYPE_HAL, display, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                             candidates[i])) &&
            SUCCEEDED(d3d->CheckDepthStencilMatch(a, D3DDEVTYPE_HAL, display, back, candidates[i])))
            depth = candidates[i];
    }
    if (depth == -1)
        return false;
    m_tModes.m_iBackBufferFormat = back;
    m_tModes.m_iDepthStencilFormat = depth;

    const UINT modeCount = d3d->GetAdapterModeCount(a, display);
    for (UINT i = 0; i < modeCount; ++i)
    {
        D3DDISPLAYMODE mode = {};
        if (FAILED(d3d->EnumAdapterModes(a, display, i, &mode)) || mode.Format != display)
            continue;
        if (mode.Width > 0x7FFFFFFFu || mode.Height > 0x7FFFFFFFu || mode.RefreshRate > 0x7FFFFFFFu)
            continue;
        const int32_t w = static_cast<int32_t>(mode.Width);
        const int32_t h = static_cast<int32_t>(mode.Height);
        const int32_t r = static_cast<int32_t>(mode.RefreshRate);
        if (m_tModes.AddMode(w, h, r))
            LogPrintf("#*[CQvVideoAdapterCaps::Set] Nuevo modo de video soportado: %d x %d @ %d hz.\n", w, h, r);
    }
    if (m_tModes.m_tModes.count == 0)
        return false;

    for (uint64_t level = 1; level <= caps.MaxAnisotropy; level *= 2)
        m_tAnisotropyLevels.Append(static_cast<int>(level));

    m_tMultisampleTypes.Append(SMultisampleType{0, 1});
    static const int32_t kSampleCounts[] = {2, 4, 6, 8, 16};
    for (int32_t samples : kSampleCounts)
    {
        DWORD quality = 0;
        if (SUCCEEDED(d3d->CheckDeviceMultiSampleType(a, D3DDEVTYPE_HAL, back, win, samples, &quality)) &&
            SUCCEEDED(d3d->CheckDeviceMultiSampleType(a, D3DDEVTYPE_HAL, depth, win, samples, nullptr)))
            m_tMultisampleTypes.Append(SMultisampleType{samples, static_cast<int32_t>(quality)});
    }

    m_iAdapter = adapter;
    m_iDeviceType = D3DDEVTYPE_HAL;
    m_sName = id.Description;
    m_iDriverVersionHigh = id.DriverVersionHighPart;
    m_iDriverVersionLow = static_cast<int32_t>(id.DriverVersionLowPart);
    return true;
}

bool CQvVideoAdapterCaps::IsValid() const
{
    const bool formats = m_tModes.m_iBackBufferFormat != -1 && m_tModes.m_iDepthStencilFormat != -1;
    LogPrintf("#*[CQvVideoAdapterCaps] %s %d %s %d %d %d %d\n", m_sName.c_str(), m_iDeviceType,
              BoolText(formats && m_tModes.m_tModes.count > 0), static_cast<int>(m_tMultisampleTypes.count),
              static_cast<int>(m_tAnisotropyLevels.count), m_iTotalMemory, m_iAvailableMemory);
    return !m_sName.IsEmpty() && m_iDeviceType != 4 && formats && m_tModes.m_tModes.count > 0 &&
           m_tMultisampleTypes.count > 0 && m_tAnisotropyLevels.count > 0 && m_iTotalMemory >= 0 &&
           m_iAvailableMemory >= 0;
}

int32_t CQvVideoAdapterCaps::FindMultisample(int32_t type, int32_t quality) const
{
    for (uint32_t i = 0; i < m_tMultisampleTypes.count; ++i)
    {
        if (m_tMultisampleTypes[i].m_iType != type)
            continue;
        if (quality == -1 || m_tMultisampleTypes[i].m_iQuality >= quality)
            return static_cast<int32_t>(i);
        return -2;
    }
    return -2;
}

bool CQvVideoAdapterCaps::IsMultisampleSupported(int32_t type, int32_t quality) const
{
    return FindMultisample(type, quality) >= 0;
}

int32_t CQvVideoAdapterCaps::FindAnisotropy(int32_t level) const
{
    for (uint32_t i = 0; i < m_tAnisotropyLevels.count; ++i)
        if (m_tAnisotropyLevels[i] == level)
            return static_cast<int32_t>(i);
    return -2;
}

bool CQvVideoAdapterCaps::IsAnisotropySupported(int32_t level) const { return FindAnisotropy(level) >= 0; }

bool CQvVideoAdapterCaps::WriteReport(FILE* file) const
{
    if (!file)
        return false;
    const uint32_t high = static_cast<uint32_t>(m_iDriverVersionHigh);
    const uint32_t low = static_cast<uint32_t>(m_iDriverVersionLow);
    const int build = static_cast<int>(low & 0xFFFF);
    std::fprintf(file,
                 "\tAdapter Name: %s\n\tAdapter Id: %d\n\tDriver version: %d.%d.%d.%d\n\tTotal Memory: %d Mb\n"
                 "\tAvailable Memory: %d Mb\n",
                 m_sName.c_str(), m_iAdapter, static_cast<int>(high & 0xFFFF), static_cast<int>(low >> 16), build / 100,
                 build % 100, m_iTotalMemory, m_iAvailableMemory);
    const char* type = m_iDeviceType == 1   ? "HAL"
                       : m_iDeviceType == 2 ? "Ref"
                       : m_iDeviceType == 3 ? "Software"
                                            : "NULL Ref";
    std::fprintf(file, "\tDevice Type: %s device (Hardware T&L: %s. Pure Device: %s)\n", type,
                 BoolText(m_uVertexProcessing & 0x40), BoolText(m_uVertexProcessing & 0x10));
    m_tModes.WriteReport(file);
    std::fputs("\tMultisample types supported: ", file);
    for (uint32_t i = 0; i < m_tMultisampleTypes.count; ++i)
        std::fprintf(file, i + 1 < m_tMultisampleTypes.count ? "%dx, " : "%dx.\n", m_tMultisampleTypes[i].m_iType);
    std::fputs("\tAnisotropic samples supported: ", file);
    for (uint32_t i = 0; i < m_tAnisotropyLevels.count; ++i)
        std::fprintf(file, i + 1 < m_tAnisotropyLevels.count ? "x%d, " : "x%d.\n", m_tAnisotropyLevels[i]);
    return true;
}

// ---------------------------------------------------------------------------
// CQvGeneralCaps

void CQvGeneralCaps::SetClockSource(const SQvClockSource* source) { g_pClockSource = source ? source : &kMachineClock; }

void CQvGeneralCaps::Clear()
{
    m_sVendor.Clear();
    m_iFamily = m_iModel = m_iStepping = -1;
    m_bCMOV = m_bMMX = m_bMMXExt = m_b3DNow = m_b3DNowExt = m_bSSE = m_bSSE2 = false;
    m_iCores = m_iLogicalPerCore = m_iClock = -1;
    m_iTotalMemory = m_iAvailableMemory = -1;
    m_iOsCode = 0;
    m_iServicePack = -1;
}

void CQvGeneralCaps::MeasureCpu()
{
    if (!plat::CpuidAvailable())
    {
        // Without the identification instruction the system still names
        // the vendor.
        m_sVendor = plat::GetCpuVendorFromSystem().c_str();
        m_iFamily = m_iModel = m_iStepping = 0;
        m_bCMOV = m_bMMX = m_bMMXExt = m_b3DNow = m_b3DNowExt = m_bSSE = m_bSSE2 = false;
        m_iCores = 1;
        m_iLogicalPerCore = 1;
    }
    else
    {
        uint32_t r[4];
        plat::Cpuid(0, 0, r);
        const uint32_t maxStandard = r[0];
        char vendor[13];
        std::memcpy(vendor + 0, &r[1], 4);
        std::memcpy(vendor + 4, &r[3], 4);
        std::memcpy(vendor + 8, &r[2], 4);
        vendor[12] = 0;
        m_sVendor = vendor;

        plat::Cpuid(1, 0, r);
        m_iStepping = static_cast<int32_t>(r[0] & 0xF);
        m_iModel = static_cast<int32_t>((r[0] >> 4) & 0xF);
        m_iFamily = static_cast<int32_t>((r[0] >> 8) & 0xF);
        m_bCMOV = (r[3] >> 15) & 1;
        m_bMMX = (r[3] >> 23) & 1;
        m_bSSE = (r[3] >> 25) & 1;
        m_bSSE2 = (r[3] >> 26) & 1;
        const bool hyperThreading = (r[3] >> 28) & 1;
        const int32_t logical = static_cast<int32_t>((r[1] >> 16) & 0xFF);

        int32_t cores = 1;
        if (maxStandard >= 4)
        {
            plat::Cpuid(4, 0, r);
            cores = static_cast<int32_t>((r[0] >> 26) & 0x3F) + 1;
        }
        plat::Cpuid(0x80000000u, 0, r);
        const uint32_t maxExtended = r[0];
        if (maxExtended >= 0x80000001u)
        {
            plat::Cpuid(0x80000001u, 0, r);
            m_b3DNow = (r[3] >> 31) & 1;
            m_b3DNowExt = (r[3] >> 30) & 1;
            m_bMMXExt = (r[3] >> 22) & 1;
        }
        if (cores <= 1 && maxExtended >= 0x80000008u)
        {
            plat::Cpuid(0x80000008u, 0, r);
            cores = static_cast<int32_t>(r[2] & 0xFF) + 1;
        }
        if (cores < 1)
            cores = 1;
        m_iCores = cores;
        m_iLogicalPerCore = hyperThreading && logical >= 1 ? logical / cores : 1;
        // A package that reports more cores than logical processors (virtual
        // machines do) still has one per core.
        if (m_iLogicalPerCore < 1)
            m_iLogicalPerCore = 1;
    }

    const int32_t mhz = plat::GetProcessorMHz();
    m_iClock = mhz > 0 ? mhz : MeasureClock();
}

int32_t CQvGeneralCaps::MeasureClock()
{
    const SQvClockSource& clock = *g_pClockSource;
    const int64_t frequency = clock.frequency();
    const int64_t start = clock.counter();
    const uint64_t tsc0 = clock.timeStamp();
    while (clock.counter() <= start + frequency)
    {
    }
    const uint64_t tsc1 = clock.timeStamp();
    const uint64_t mhz = (tsc1 - tsc0) / 1000000u;
    return mhz > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(mhz);
}

void CQvGeneralCaps::MeasureMemory()
{
    plat::SMemoryStatus status;
    if (!plat::GlobalMemoryStatusEx(&status))
        return;
    const uint64_t total = status.totalPhys >> 20;
    const uint64_t avail = status.availPhys >> 20;
    m_iTotalMemory = total > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(total);
    m_iAvailableMemory = avail > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(avail);
}

void CQvGeneralCaps::MeasureOs()
{
    plat::SOsVersion version;
    if (!plat::GetOsVersion(&version))
        return;
    // No service packs here; the name is the system's own.
    m_iServicePack = 0;
    m_sOsName.Format("%s %s", version.sysname.c_str(), version.release.c_str());
}

bool CQvGeneralCaps::IsValid() const
{
    LogPrintf("#*[CQvGeneralCaps] %s %d %d %d %d %d %d %d %d %d\n", m_sVendor.c_str(), m_iFamily, m_iModel, m_iStepping,
              m_iClock, m_iCores, m_iLogicalPerCore, m_iTotalMemory, m_iAvailableMemory, m_iServicePack);
    return !m_sVendor.IsEmpty() && m_iFamily >= 0 && m_iModel >= 0 && m_iStepping >= 0 && m_iClock > 0 &&
           m_iCores > 0 && m_iLogicalPerCore > 0 && m_iTotalMemory > 0 && m_iAvailableMemory > 0 && m_iServicePack >= 0;
}

bool CQvGeneralCaps::WriteReport(FILE* file) const
{
    if (!file)
        return false;
    std::fprintf(file,
                 "Cpu Info:\n  Vendor: %s\n  Clock: %d Mhz. Physical Cores/Logical Cores: %d/%d. Family: %d. "
                 "Model: %d. Stepping: %d.\n",
                 m_sVendor.c_str(), m_iClock, m_iCores, m_iLogicalPerCore, m_iFamily, m_iModel, m_iStepping);
    std::fprintf(file, "  CMovs: %s. MMX: %s. MMXExt: %s. 3dNow: %s. 3dNowExt: %s. SSE: %s. SSE2: %s.\n",
                 BoolText(m_bCMOV), BoolText(m_bMMX), BoolText(m_bMMXExt), BoolText(m_b3DNow), BoolText(m_b3DNowExt),
                 BoolText(m_bSSE), BoolText(m_bSSE2));
    std::fprintf(file, "\nSystem Info:\n  OS: %s", m_sOsName.c_str());
    if (m_iServicePack != 0)
        std::fprintf(file, " Service Pack %d.\n", m_iServicePack);
    else
        std::fputs("\n", file);
    std::fprintf(file, "  Total memory: %d Mb. Available memory: %d Mb.\n", m_iTotalMemory, m_iAvailableMemory);
    return true;
}

// ---------------------------------------------------------------------------
// CQvCaps

bool CQvCaps::Measure(plat::IDirect3D9* d3d, int32_t backBufferFormat, bool stencil, bool windowed,
                      bool softwareVertexProcessing, bool pureDevice)
{
    if (!d3d)
        return false;
    if (IsValid())
    {
        m_tSystemCaps.Clear();
        m_tVideoAdaptersCaps.Free();
        m_tAudioAdaptersCaps.Free();
    }
    m_tSystemCaps.MeasureCpu();
    m_tSystemCaps.MeasureMemory();
    m_tSystemCaps.MeasureOs();

    CQvVideoAdapterCaps working;
    const UINT adapters = d3d->GetAdapterCount();
    for (UINT a = 0; a < adapters && a <= 0x7FFFFFFFu; ++a)
    {
        if (!working.Set(d3d, static_cast<int32_t>(a), backBufferFormat, stencil, windowed, softwareVertexProcessing,
                         pureDevice))
            return false;
        m_tVideoAdaptersCaps.Append(working);
    }

    CQvAudioAdapterCaps audio;
    audio.m_sName = "Default Adapter";
    m_tAudioAdaptersCaps.Append(audio);
    return true;
}

bool CQvCaps::IsValid() const
{
    const bool system = m_tSystemCaps.IsValid();
    if (!system)
        LogPrintf("#¡[CQvCaps] m_tSystemCaps inválidos\n");
    if (m_tVideoAdaptersCaps.count == 0)
        LogPrintf("#¡[CQvCaps] No hay m_tVideoAdaptersCaps\n");
    if (m_tAudioAdaptersCaps.count == 0)
        LogPrintf("#¡[CQvCaps] No hay m_tAudioAdaptersCaps\n");
    return system && m_tVideoAdaptersCaps.count > 0 && m_tAudioAdaptersCaps.count > 0;
}

bool CQvCaps::WriteReport(FILE* file) const
{
    if (!file)
        return false;
    m_tSystemCaps.WriteReport(file);
    // Caps that were never measured have no adapter list to report.
    if (!m_tVideoAdaptersCaps.data)
        return false;
    std::fputs("\nVideo adapters:\n", file);
    for (uint32_t i = 0; i < m_tVideoAdaptersCaps.count; ++i)
    {
        std::fprintf(file, "  Adapter #%d ...\n", static_cast<int>(i));
        m_tVideoAdaptersCaps[i].WriteReport(file);
    }
    std::fputs("\nAudio adapters:\n", file);
    for (uint32_t i = 0; i < m_tAudioAdaptersCaps.count; ++i)
        std::fprintf(file, "  Adapter #%d ...\n\tAdapter Name: %s\n", static_cast<int>(i),
                     m_tAudioAdaptersCaps[i].m_sName.c_str());
    return true;
}
