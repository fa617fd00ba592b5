#pragma once
// What the machine can do, measured once at start-up: the processor, the
// memory, the operating system, and per graphics adapter the formats,
// display modes, multisample types and anisotropy levels the game can use.
// The configuration is validated against it and crash reports include its
// text report.
#include <cstdint>
#include <cstdio>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

namespace plat {
class IDirect3D9;
}

struct SMultisampleType
{
    int32_t m_iType;    // sample count, 0 for none
    int32_t m_iQuality; // quality levels
};

// One display size with the refresh rates found for it.
class CQvVideoMode
{
public:
    int32_t m_iWidth = -1;
    int32_t m_iHeight = -1;
    TQvEDArray<int> m_tRefreshRates;

    CQvVideoMode() = default;
    CQvVideoMode(const CQvVideoMode& src) { *this = src; }
    // Copies only a valid mode; otherwise this one keeps what it holds.
    CQvVideoMode& operator=(const CQvVideoMode& src);

    // At least 640 x 480 with at least one refresh rate.
    bool IsUsable() const;
    // False unless width > 639, height > 479 and refresh > 58; the refresh
    // list becomes exactly that rate.
    bool Init(int32_t width, int32_t height, int32_t refresh);
    // Index of the rate; -1 for an empty list or a rate below 59, -2 absent.
    int32_t FindRefresh(int32_t refresh) const;
    // False for a rate below 59 or an empty list; true when present or added.
    bool AddRefresh(int32_t refresh);
    bool WriteReport(FILE* file) const;
};

class CQvVideoModeList
{
public:
    int32_t m_iBackBufferFormat = -1;
    int32_t m_iDepthStencilFormat = -1;
    TQvEDArray<CQvVideoMode> m_tModes;

    void Clear();
    // Index of the mode of that size (and refresh, unless -1): -1 for a size
    // below 640 x 480 or a refresh below 59, -2 when not listed. The refresh's
    // index goes to refreshIndex when given.
    int32_t FindMode(int32_t width, int32_t height, int32_t refresh, int32_t* refreshIndex = nullptr) const;
    bool IsModeSupported(int32_t width, int32_t height, int32_t refresh) const;
    bool AddMode(int32_t width, int32_t height, int32_t refresh);
    bool GetMode(int32_t mode, int32_t refresh, int32_t* width, int32_t* height, int32_t* rate) const;
    // Steps to the next mode (wrapping when asked) and its first refresh.
    bool NextMode(int32_t& mode, int32_t& refresh, bool wrap) const;
    bool WriteReport(FILE* file) const;
};

class CQvVideoAdapterCaps
{
public:
    int32_t m_iAdapter = 0;
    CQvEString m_sName;
    int32_t m_iTotalMemory = -1;     // MB
    int32_t m_iAvailableMemory = -1; // MB
    int32_t m_iDriverVersionHigh = 0;
    int32_t m_iDriverVersionLow = 0;
    int32_t m_iDeviceType = 4;        // 1 hardware, 4 null reference
    uint32_t m_uVertexProcessing = 0; // device-creation flags
    CQvVideoModeList m_tModes;
    TQvEDArray<SMultisampleType> m_tMultisampleTypes;
    TQvEDArray<int> m_tAnisotropyLevels;

    // Measures one adapter for the requested back-buffer format.
    bool Set(plat::IDirect3D9* d3d, int32_t adapter, int32_t backBufferFormat, bool stencil, bool windowed,
             bool softwareVertexProcessing, bool pureDevice);
    bool IsValid() const;
    void Clear();
    bool WriteReport(FILE* file) const;

    // Index of the type, or -2; a quality of -1 accepts any entry of the type.
    int32_t FindMultisample(int32_t type, int32_t quality) const;
    bool IsMultisampleSupported(int32_t type, int32_t quality) const;
    int32_t FindAnisotropy(int32_t level) const;
    bool IsAnisotropySupported(int32_t level) const;
};

class CQvAudioAdapterCaps
{
public:
    CQvEString m_sName;
};

// The clock sources of the processor-clock measurement.
struct SQvClockSource
{
    int64_t (*counter)();
    int64_t (*frequency)();
    uint64_t (*timeStamp)();
};

class CQvGeneralCaps
{
public:
    CQvEString m_sVendor;
    int32_t m_iFamily = -1;
    int32_t m_iModel = -1;
    int32_t m_iStepping = -1;
    bool m_bCMOV = false;
    bool m_bMMX = false;
    bool m_bMMXExt = false;
    bool m_b3DNow = false;
    bool m_b3DNowExt = false;
    bool m_bSSE = false;
    bool m_bSSE2 = false;
    int32_t m_iCores = -1;
    int32_t m_iLogicalPerCore = -1;
    int32_t m_iClock = -1;           // MHz
    int32_t m_iTotalMemory = -1;     // MB
    int32_t m_iAvailableMemory = -1; // MB
    int32_t m_iOsCode = 0;
    int32_t m_iServicePack = -1;
    CQvEString m_sOsName;

    void MeasureCpu();
    // Time-stamp ticks over one performance-counter second, in MHz.
    int32_t MeasureClock();
    void MeasureMemory();
    void MeasureOs();
    bool IsValid() const;
    void Clear();
    bool WriteReport(FILE* file) const;

    // Replaces the clocks MeasureClock reads (null: the machine's own).
    static void SetClockSource(const SQvClockSource* source);
};

class CQvCaps
{
public:
    CQvGeneralCaps m_tSystemCaps;
    TQvEDArray<CQvVideoAdapterCaps> m_tVideoAdaptersCaps;
    TQvEDArray<CQvAudioAdapterCaps> m_tAudioAdaptersCaps;

    bool Measure(plat::IDirect3D9* d3d, int32_t backBufferFormat, bool stencil, bool windowed,
                 bool softwareVertexProcessing, bool pureDevice);
    bool IsValid() const;
    // The diagnostics text; false without a file or without an adapter list.
    bool WriteReport(FILE* file) const;
};
