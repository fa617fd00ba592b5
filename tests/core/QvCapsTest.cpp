#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/QvCaps.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/win/SysInfo.h"
#include "support/TraceCapture.h"

using namespace plat;

namespace {

// An adapter list whose answers the test sets.
class CFakeDirect3D9 : public IDirect3D9
{
public:
    struct SAdapter
    {
        std::string name = "Fake adapter";
        LONG driverHigh = 0;
        DWORD driverLow = 0;
        DWORD devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
        DWORD maxAnisotropy = 16;
        bool identifierFails = false;
        std::set<D3DFORMAT> backBuffers = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5};
        std::set<D3DFORMAT> depths = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D32};
        std::vector<D3DDISPLAYMODE> modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
        // samples -> (quality for colour formats, accepted for depth formats)
        std::map<int32_t, std::pair<DWORD, bool>> multisample = {{2, {1, true}}, {4, {2, true}}};
    };
    std::vector<SAdapter> adapters = {SAdapter()};

    UINT GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
    HRESULT GetAdapterIdentifier(UINT a, DWORD, D3DADAPTER_IDENTIFIER9* id) override
    {
        if (a >= adapters.size() || adapters[a].identifierFails)
            return D3DERR_INVALIDCALL;
        *id = {};
        std::snprintf(id->Description, sizeof(id->Description), "%s", adapters[a].name.c_str());
        id->DriverVersionHighPart = adapters[a].driverHigh;
        id->DriverVersionLowPart = adapters[a].driverLow;
        return S_OK;
    }
    HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE, D3DCAPS9* caps) override
    {
        caps->DevCaps = adapters[a].devCaps;
        caps->MaxAnisotropy = adapters[a].maxAnisotropy;
        return S_OK;
    }
    HRESULT CheckDeviceType(UINT a, D3DDEVTYPE, D3DFORMAT, D3DFORMAT back, BOOL) override
    {
        return adapters[a].backBuffers.count(back) ? S_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE, D3DFORMAT f) override
    {
        const auto& set = (usage & D3DUSAGE_DEPTHSTENCIL) ? adapters[a].depths : adapters[a].backBuffers;
        return set.count(f) ? S_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override { return S_OK; }
    // Modes are listed in every display format.
    UINT GetAdapterModeCount(UINT a, D3DFORMAT) override { return static_cast<UINT>(adapters[a].modes.size()); }
    HRESULT EnumAdapterModes(UINT a, D3DFORMAT format, UINT i, D3DDISPLAYMODE* out) override
    {
        *out = adapters[a].modes[i];
        out->Format = format;
        return S_OK;
    }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* out) override
    {
        *out = {1024, 768, 60, D3DFMT_X8R8G8B8};
        return S_OK;
    }
    HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE, D3DFORMAT f, BOOL, int32_t samples, DWORD* quality) override
    {
        auto it = adapters[a].multisample.find(samples);
        if (it == adapters[a].multisample.end())
            return D3DERR_NOTAVAILABLE;
        const bool depth = f >= D3DFMT_D32 && f <= D3DFMT_D24FS8;
        if (depth && !it->second.second)
            return D3DERR_NOTAVAILABLE;
        if (quality)
            *quality = it->second.first;
        return S_OK;
    }
    ULONG Release() override { return 0; }
};

// Text a report function writes.
template <class F> std::string Report(F write)
{
    FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f)
        return std::string();
    write(f);
    std::string text;
    std::rewind(f);
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

CQvVideoModeList ListOf(std::initializer_list<std::tuple<int, int, int>> modes)
{
    CQvVideoModeList list;
    for (const auto& [w, h, r] : modes)
        list.AddMode(w, h, r);
    return list;
}

std::vector<int> Rates(const CQvVideoMode& mode)
{
    return std::vector<int>(mode.m_tRefreshRates.begin(), mode.m_tRefreshRates.end());
}

} // namespace

TEST(QvCapsTest, ModesMergeRefreshRatesAndRejectSmallOrSlowModes)
{
    CQvVideoModeList list = ListOf({{1024, 768, 60},
                                    {1024, 768, 75},
                                    {1024, 768, 60},
                                    {640, 400, 60},
                                    {800, 600, 56},
                                    {800, 600, 59},
                                    {640, 480, 60}});
    ASSERT_EQ(list.m_tModes.count, 3u);
    EXPECT_EQ(list.m_tModes[0].m_iWidth, 1024);
    EXPECT_EQ(Rates(list.m_tModes[0]), (std::vector<int>{60, 75}));
    EXPECT_EQ(list.m_tModes[1].m_iWidth, 800);
    EXPECT_EQ(Rates(list.m_tModes[1]), (std::vector<int>{59}));
    EXPECT_EQ(list.m_tModes[2].m_iHeight, 480);

    struct Case
    {
        int w, h, r, found, refreshIndex;
    };
    const Case cases[] = {
        {1024, 768, 60, 0, 0},   {1024, 768, 75, 0, 1},    {1024, 768, -1, 0, -9},
        {1024, 768, 50, -1, -9}, {1024, 768, 85, -2, -9},  {639, 480, 60, -1, -9},
        {640, 479, 60, -1, -9},  {1280, 1024, 60, -2, -9}, {800, 600, 59, 1, 0},
    };
    for (const Case& c : cases)
    {
        int32_t refreshIndex = -9;
        EXPECT_EQ(list.FindMode(c.w, c.h, c.r, &refreshIndex), c.found) << c.w << "x" << c.h << "@" << c.r;
        EXPECT_EQ(refreshIndex, c.refreshIndex) << c.w << "x" << c.h << "@" << c.r;
        EXPECT_EQ(list.IsModeSupported(c.w, c.h, c.r), c.found >= 0);
    }

    CQvVideoModeList only1024 = ListOf({{1024, 768, 60}});
    EXPECT_FALSE(only1024.IsModeSupported(800, 600, -1));

    int32_t w = 0, h = 0, r = 0;
    EXPECT_TRUE(list.GetMode(0, 1, &w, &h, &r));
    EXPECT_EQ(std::make_tuple(w, h, r), std::make_tuple(1024, 768, 75));
    EXPECT_FALSE(list.GetMode(0, 2, &w, &h, &r));
    EXPECT_FALSE(list.GetMode(3, 0, &w, &h, &r));
    EXPECT_FALSE(list.GetMode(-1, 0, &w, &h, &r));
}

TEST(QvCapsTest, ModeRulesOfOneMode)
{
    CQvVideoMode mode;
    EXPECT_EQ(mode.FindRefresh(60), -1); // empty list
    EXPECT_FALSE(mode.AddRefresh(60));
    EXPECT_FALSE(mode.Init(640, 480, 58));
    EXPECT_FALSE(mode.Init(639, 480, 60));
    EXPECT_TRUE(mode.Init(640, 480, 59));
    EXPECT_EQ(mode.FindRefresh(58), -1);
    EXPECT_EQ(mode.FindRefresh(60), -2);
    EXPECT_TRUE(mode.AddRefresh(60));
    EXPECT_TRUE(mode.AddRefresh(60));
    EXPECT_EQ(Rates(mode), (std::vector<int>{59, 60}));

    // A copy of an unusable mode leaves the target as it was.
    CQvVideoMode target = mode;
    target = CQvVideoMode();
    EXPECT_EQ(target.m_iWidth, 640);
    EXPECT_EQ(Rates(target), (std::vector<int>{59, 60}));
}

TEST(QvCapsTest, NextModeWrapsOnlyWhenAsked)
{
    CQvVideoModeList list = ListOf({{640, 480, 60}, {800, 600, 60}, {1024, 768, 60}});
    struct Case
    {
        int from;
        bool wrap;
        bool ok;
        int to;
    };
    const Case cases[] = {{0, false, true, 1}, {2, true, true, 0},     {2, false, false, 2},
                          {3, true, false, 3}, {-1, false, false, -1}, {-1, true, false, -1}};
    for (const Case& c : cases)
    {
        int32_t mode = c.from, refresh = 5;
        EXPECT_EQ(list.NextMode(mode, refresh, c.wrap), c.ok) << c.from << " " << c.wrap;
        EXPECT_EQ(mode, c.to) << c.from << " " << c.wrap;
        if (c.ok)
        {
            EXPECT_EQ(refresh, 0);
        }
    }
}

TEST(QvCapsTest, AdapterListsAnisotropyAndMultisampleAsTheDeviceAllows)
{
    struct Case
    {
        DWORD maxAnisotropy;
        std::vector<int> levels;
    };
    const Case cases[] = {{16, {1, 2, 4, 8, 16}}, {12, {1, 2, 4, 8}}, {1, {1}}, {0, {}}};
    for (const Case& c : cases)
    {
        CFakeDirect3D9 d3d;
        d3d.adapters[0].maxAnisotropy = c.maxAnisotropy;
        // Type 6 passes for the back buffer but not for the depth buffer.
        d3d.adapters[0].multisample = {{2, {1, true}}, {4, {2, true}}, {6, {1, false}}};
        CQvVideoAdapterCaps caps;
        ASSERT_TRUE(caps.Set(&d3d, 0, D3DFMT_X8R8G8B8, false, true, false, true));
        EXPECT_EQ(std::vector<int>(caps.m_tAnisotropyLevels.begin(), caps.m_tAnisotropyLevels.end()), c.levels);
        EXPECT_EQ(caps.IsValid(), !c.levels.empty()) << c.maxAnisotropy;
        EXPECT_EQ(caps.IsAnisotropySupported(2), c.maxAnisotropy >= 2);

        ASSERT_EQ(caps.m_tMultisampleTypes.count, 3u);
        EXPECT_TRUE(caps.IsMultisampleSupported(0, 1));
        EXPECT_TRUE(caps.IsMultisampleSupported(4, -1));
        EXPECT_TRUE(caps.IsMultisampleSupported(4, 2));
        EXPECT_FALSE(caps.IsMultisampleSupported(4, 3));
        EXPECT_FALSE(caps.IsMultisampleSupported(6, -1));
        EXPECT_EQ(caps.FindMultisample(8, -1), -2);
        EXPECT_EQ(caps.FindMultisample(4, 1), 2);
    }
}

TEST(QvCapsTest, AdapterChoosesFormatsAndVertexProcessing)
{
    struct Case
    {
        const char* what;
        D3DFORMAT requested;
        bool stencil;
        std::set<D3DFORMAT> backBuffers;
        std::set<D3DFORMAT> depths;
        bool ok;
        D3DFORMAT back, depth;
    };
    const Case cases[] = {
        {"plain",
         D3DFMT_X8R8G8B8,
         false,
         {D3DFMT_X8R8G8B8},
         {D3DFMT_D32, D3DFMT_D16},
         true,
         D3DFMT_X8R8G8B8,
         D3DFMT_D32},
        {"alpha fallback", D3DFMT_X8R8G8B8, false, {D3DFMT_A8R8G8B8}, {D3DFMT_D16}, true, D3DFMT_A8R8G8B8, D3DFMT_D16},
        {"16-bit fallback",
         D3DFMT_R5G6B5,
         false,
         {D3DFMT_X8R8G8B8},
         {D3DFMT_D24X8},
         true,
         D3DFMT_X8R8G8B8,
         D3DFMT_D24X8},
        {"no back buffer", D3DFMT_X8R8G8B8, false, {D3DFMT_R5G6B5}, {D3DFMT_D16}, false, 0, 0},
        {"stencil order",
         D3DFMT_X8R8G8B8,
         true,
         {D3DFMT_X8R8G8B8},
         {D3DFMT_D15S1, D3DFMT_D24FS8},
         true,
         D3DFMT_X8R8G8B8,
         D3DFMT_D24FS8},
        {"no stencil format", D3DFMT_X8R8G8B8, true, {D3DFMT_X8R8G8B8}, {D3DFMT_D32, D3DFMT_D16}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        CFakeDirect3D9 d3d;
        d3d.adapters[0].backBuffers = c.backBuffers;
        d3d.adapters[0].depths = c.depths;
        CQvVideoAdapterCaps caps;
        EXPECT_EQ(caps.Set(&d3d, 0, c.requested, c.stencil, true, false, true), c.ok) << c.what;
        if (c.ok)
        {
            EXPECT_EQ(caps.m_tModes.m_iBackBufferFormat, c.back) << c.what;
            EXPECT_EQ(caps.m_tModes.m_iDepthStencilFormat, c.depth) << c.what;
        }
    }

    struct VpCase
    {
        bool software;
        DWORD devCaps;
        bool pure;
        uint32_t flags;
    };
    const VpCase vp[] = {
        {false, D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, true, 0x50},
        {false, D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, false, 0x40},
        {false, D3DDEVCAPS_HWTRANSFORMANDLIGHT, true, 0x40},
        {false, D3DDEVCAPS_PUREDEVICE, true, 0x20},
        {true, D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, true, 0x20},
    };
    for (const VpCase& c : vp)
    {
        CFakeDirect3D9 d3d;
        d3d.adapters[0].devCaps = c.devCaps;
        CQvVideoAdapterCaps caps;
        ASSERT_TRUE(caps.Set(&d3d, 0, D3DFMT_X8R8G8B8, false, true, c.software, c.pure));
        EXPECT_EQ(caps.m_uVertexProcessing, c.flags);
    }

    // No listable mode, a failing query or no format: not measured.
    CFakeDirect3D9 d3d;
    d3d.adapters[0].modes = {{640, 400, 60, D3DFMT_X8R8G8B8}, {800, 600, 56, D3DFMT_X8R8G8B8}};
    CQvVideoAdapterCaps caps;
    EXPECT_FALSE(caps.Set(&d3d, 0, D3DFMT_X8R8G8B8, false, true, false, true));
    d3d.adapters[0].identifierFails = true;
    EXPECT_FALSE(caps.Set(&d3d, 0, D3DFMT_X8R8G8B8, false, true, false, true));
    EXPECT_FALSE(caps.Set(&d3d, 0, -1, false, true, false, true));
    EXPECT_FALSE(caps.Set(nullptr, 0, D3DFMT_X8R8G8B8, false, true, false, true));
}

TEST(QvCapsTest, MeasureStopsAtTheFirstAdapterThatFails)
{
    CTraceCapture trace;
    CFakeDirect3D9 d3d;
    d3d.adapters.resize(3);
    d3d.adapters[1].name = "Second";
    d3d.adapters[2].identifierFails = true;
    CQvCaps caps;
    EXPECT_FALSE(caps.Measure(nullptr, D3DFMT_X8R8G8B8, false, true, false, true));
    EXPECT_FALSE(caps.Measure(&d3d, D3DFMT_X8R8G8B8, false, true, false, true));
    ASSERT_EQ(caps.m_tVideoAdaptersCaps.count, 2u);
    EXPECT_STREQ(caps.m_tVideoAdaptersCaps[1].m_sName.c_str(), "Second");
    EXPECT_EQ(caps.m_tVideoAdaptersCaps[1].m_iAdapter, 1);
    EXPECT_EQ(caps.m_tAudioAdaptersCaps.count, 0u);
    EXPECT_FALSE(caps.IsValid());
    EXPECT_TRUE(trace.Contains("#¡[CQvCaps] No hay m_tAudioAdaptersCaps"));
    EXPECT_TRUE(trace.Contains("#*[CQvVideoAdapterCaps::Set] Nuevo modo de video soportado: 1024 x 768 @ 60 hz."));

    // Caps never measured report every missing part.
    CQvCaps empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(trace.Contains("#*[CQvGeneralCaps]  -1 -1 -1 -1 -1 -1 -1 -1 -1"));
    EXPECT_TRUE(trace.Contains("#¡[CQvCaps] m_tSystemCaps inválidos"));
    EXPECT_TRUE(trace.Contains("#¡[CQvCaps] No hay m_tVideoAdaptersCaps"));
}

TEST(QvCapsTest, ReportText)
{
    CQvVideoAdapterCaps adapter;
    CFakeDirect3D9 d3d;
    d3d.adapters[0].name = "Tarjeta";
    d3d.adapters[0].driverHigh = 0x00090012;
    d3d.adapters[0].driverLow = 0x000D0FD4;
    d3d.adapters[0].maxAnisotropy = 4;
    d3d.adapters[0].modes = {
        {1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 75, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}};
    ASSERT_TRUE(adapter.Set(&d3d, 0, D3DFMT_X8R8G8B8, false, true, false, true));
    EXPECT_EQ(Report([&](FILE* f) { adapter.WriteReport(f); }),
              "\tAdapter Name: Tarjeta\n\tAdapter Id: 0\n\tDriver version: 18.13.40.52\n\tTotal Memory: 0 Mb\n"
              "\tAvailable Memory: 0 Mb\n"
              "\tDevice Type: HAL device (Hardware T&L: true. Pure Device: true)\n"
              "\t\tFrame buffer format: X8R8G8B8\n\t\tDepth/Stencil buffer format: D32\n\t\tVideo modes: 2\n"
              "\t\t\t 1024 x 768 @ 60, 75 Hz\n\t\t\t 800 x 600 @ 60 Hz\n"
              "\tMultisample types supported: 0x, 2x, 4x.\n"
              "\tAnisotropic samples supported: x1, x2, x4.\n");

    CQvGeneralCaps general;
    general.m_sVendor = "GenuineTest";
    general.m_iClock = 2400;
    general.m_iCores = 4;
    general.m_iLogicalPerCore = 2;
    general.m_iFamily = 6;
    general.m_iModel = 10;
    general.m_iStepping = 3;
    general.m_bSSE = general.m_bSSE2 = general.m_bCMOV = true;
    general.m_sOsName = "Linux 6.1";
    general.m_iTotalMemory = 8000;
    general.m_iAvailableMemory = 4000;
    const std::string cpu =
        "Cpu Info:\n  Vendor: GenuineTest\n  Clock: 2400 Mhz. Physical Cores/Logical Cores: 4/2. Family: 6. "
        "Model: 10. Stepping: 3.\n  CMovs: true. MMX: false. MMXExt: false. 3dNow: false. 3dNowExt: false. "
        "SSE: true. SSE2: true.\n\nSystem Info:\n  OS: Linux 6.1";
    const std::string memory = "  Total memory: 8000 Mb. Available memory: 4000 Mb.\n";
    general.m_iServicePack = 3;
    EXPECT_EQ(Report([&](FILE* f) { general.WriteReport(f); }), cpu + " Service Pack 3.\n" + memory);
    general.m_iServicePack = 0;
    EXPECT_EQ(Report([&](FILE* f) { general.WriteReport(f); }), cpu + "\n" + memory);

    CQvCaps caps;
    caps.m_tSystemCaps = general;
    caps.m_tVideoAdaptersCaps.Append(adapter);
    CQvAudioAdapterCaps audio;
    audio.m_sName = "Default Adapter";
    caps.m_tAudioAdaptersCaps.Append(audio);
    const std::string full = Report([&](FILE* f) { EXPECT_TRUE(caps.WriteReport(f)); });
    EXPECT_EQ(full.substr(0, cpu.size()), cpu);
    EXPECT_NE(full.find("\n\nVideo adapters:\n  Adapter #0 ...\n\tAdapter Name: Tarjeta\n"), std::string::npos);
    EXPECT_NE(full.find("x4.\n\nAudio adapters:\n  Adapter #0 ...\n\tAdapter Name: Default Adapter\n"),
              std::string::npos);
    EXPECT_FALSE(caps.WriteReport(nullptr));
    // Caps never measured have no adapter list: only the system part is written.
    CQvCaps unmeasured;
    unmeasured.m_tSystemCaps = general;
    EXPECT_EQ(Report([&](FILE* f) { EXPECT_FALSE(unmeasured.WriteReport(f)); }), cpu + "\n" + memory);
}

namespace {

struct SCpuidTable
{
    std::map<std::pair<uint32_t, uint32_t>, std::array<uint32_t, 4>> leaves;
};
SCpuidTable* g_pCpuid = nullptr;

void FakeCpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4])
{
    auto it = g_pCpuid->leaves.find({leaf, leaf == 4 ? subleaf : 0});
    for (int i = 0; i < 4; ++i)
        regs[i] = it == g_pCpuid->leaves.end() ? 0 : it->second[i];
}

uint32_t Text4(const char* s)
{
    uint32_t v;
    std::memcpy(&v, s, 4);
    return v;
}

} // namespace

TEST(QvCapsTest, ProcessorIdentificationDecodesTheLeaves)
{
    // Leaf 0: vendor in EBX, EDX, ECX.
    const std::array<uint32_t, 4> leaf0 = {4, Text4("Genu"), Text4("ntel"), Text4("ineI")};
    const uint32_t edxAll = (1u << 15) | (1u << 23) | (1u << 25) | (1u << 26);
    struct Case
    {
        const char* what;
        std::map<std::pair<uint32_t, uint32_t>, std::array<uint32_t, 4>> leaves;
        int cores, logicalPerCore;
        bool mmxExt, threeDNow;
    };
    const Case cases[] = {
        {"cores from leaf 4, two threads each",
         {{{0, 0}, leaf0}, {{1, 0}, {0x06A3, 8u << 16, 0, edxAll | (1u << 28)}}, {{4, 0}, {3u << 26, 0, 0, 0}}},
         4,
         2,
         false,
         false},
        {"cores from the extended leaf",
         {{{0, 0}, {1, Text4("Auth"), Text4("enti"), Text4("cAMD")}},
          {{1, 0}, {0x0F12, 2u << 16, 0, edxAll | (1u << 28)}},
          {{0x80000000u, 0}, {0x80000008u, 0, 0, 0}},
          {{0x80000001u, 0}, {0, 0, 0, (1u << 31) | (1u << 22)}},
          {{0x80000008u, 0}, {0, 0, 1, 0}}},
         2,
         1,
         true,
         true},
        {"no hyper-threading bit",
         {{{0, 0}, leaf0}, {{1, 0}, {0x06A3, 8u << 16, 0, edxAll}}, {{4, 0}, {3u << 26, 0, 0, 0}}},
         4,
         1,
         false,
         false},
        {"more cores than logical processors",
         {{{0, 0}, leaf0}, {{1, 0}, {0x06A3, 1u << 16, 0, edxAll | (1u << 28)}}, {{4, 0}, {7u << 26, 0, 0, 0}}},
         8,
         1,
         false,
         false},
    };
    for (const Case& c : cases)
    {
        SCpuidTable table{c.leaves};
        g_pCpuid = &table;
        plat::SetCpuidSource(FakeCpuid);
        CQvGeneralCaps caps;
        caps.MeasureCpu();
        plat::SetCpuidSource(nullptr);
        EXPECT_EQ(caps.m_iCores, c.cores) << c.what;
        EXPECT_EQ(caps.m_iLogicalPerCore, c.logicalPerCore) << c.what;
        EXPECT_EQ(caps.m_bMMXExt, c.mmxExt) << c.what;
        EXPECT_EQ(caps.m_b3DNow, c.threeDNow) << c.what;
        EXPECT_TRUE(caps.m_bCMOV && caps.m_bMMX && caps.m_bSSE && caps.m_bSSE2) << c.what;
    }
    // Family, model, stepping and the vendor text of the first case.
    SCpuidTable table{cases[0].leaves};
    g_pCpuid = &table;
    plat::SetCpuidSource(FakeCpuid);
    CQvGeneralCaps caps;
    caps.MeasureCpu();
    plat::SetCpuidSource(nullptr);
    EXPECT_STREQ(caps.m_sVendor.c_str(), "GenuineIntel");
    EXPECT_EQ(std::make_tuple(caps.m_iFamily, caps.m_iModel, caps.m_iStepping), std::make_tuple(6, 10, 3));
}

namespace {
int64_t g_iFakeCounter = 0;
int64_t FakeCounter() { return g_iFakeCounter += 250; }
int64_t FakeFrequency() { return 1000; }
uint64_t g_uFakeTsc = 1000000000u;
uint64_t FakeTsc()
{
    const uint64_t v = g_uFakeTsc;
    g_uFakeTsc += 2400000000u;
    return v;
}
const SQvClockSource kFakeClock = {FakeCounter, FakeFrequency, FakeTsc};
} // namespace

TEST(QvCapsTest, ClockMeasurementCountsTimeStampTicksOverOneCounterSecond)
{
    CQvGeneralCaps::SetClockSource(&kFakeClock);
    CQvGeneralCaps caps;
    EXPECT_EQ(caps.MeasureClock(), 2400);
    EXPECT_GT(g_iFakeCounter, 1000);
    CQvGeneralCaps::SetClockSource(nullptr);
}

TEST(QvCapsTest, SystemTextsParse)
{
    EXPECT_EQ(ParseCpuInfoMHz("processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu MHz\t\t: 2095.999\n"), 2096);
    EXPECT_EQ(ParseCpuInfoMHz("processor\t: 0\nBogoMIPS\t: 50.00\n"), 0);
    EXPECT_EQ(ParseCpuInfoMHz("cpu MHz\t\t: 0.000\n"), 0);
    EXPECT_EQ(ParseCpuInfoVendor("processor\t: 0\nvendor_id\t: GenuineIntel\n"), "GenuineIntel");
    EXPECT_EQ(ParseCpuInfoVendor("processor\t: 0\nCPU implementer\t: 0x41\n"), "0x41");

    SMemoryStatus m = {};
    ASSERT_TRUE(ParseMemInfo("MemTotal:       24682156 kB\nMemFree:        100 kB\nMemAvailable:   2048 kB\n", &m));
    EXPECT_EQ(m.totalPhys, 24682156ull * 1024);
    EXPECT_EQ(m.availPhys, 2048ull * 1024);
    ASSERT_TRUE(ParseMemInfo("MemTotal: 4096 kB\nMemFree: 1024 kB\n", &m));
    EXPECT_EQ(m.availPhys, 1024ull * 1024);
    EXPECT_FALSE(ParseMemInfo("MemFree: 1024 kB\n", &m));
    EXPECT_FALSE(ParseMemInfo("", &m));
}

TEST(QvCapsTest, ThisMachineIsValid)
{
    // Should this machine not tell its clock, the measurement must not take a second.
    CQvGeneralCaps::SetClockSource(&kFakeClock);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    CQvCaps caps;
    EXPECT_TRUE(caps.Measure(d3d, D3DFMT_X8R8G8B8, false, true, false, true));
    d3d->Release();
    CQvGeneralCaps::SetClockSource(nullptr);
    EXPECT_TRUE(caps.IsValid());
    ASSERT_GE(caps.m_tVideoAdaptersCaps.count, 1u);
    EXPECT_GT(caps.m_tVideoAdaptersCaps[0].m_tModes.m_tModes.count, 0u);
    EXPECT_TRUE(caps.WriteReport(stdout));
}
