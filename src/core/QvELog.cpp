#include "core/QvELog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/QvEGlobals.h"
#include "core/QvELocks.h"
#include "core/QvETrace.h"

namespace {

constexpr HRESULT kOutOfVideoMemory = static_cast<HRESULT>(0x8876017Cu);

std::atomic<bool> s_outOfVideoMemoryLogged{false};

char s_line[LOG_LINE_MAX + 1];

void HandOver(char* line, const char* format, va_list args)
{
    std::vsnprintf(line, LOG_LINE_MAX + 1, format, args);
    // One message is one line: line feeds go, the pieces join directly.
    char* out = line;
    for (const char* in = line; *in; ++in)
        if (*in != '\n')
            *out++ = *in;
    *out = '\0';
    TraceMainWindowAdd(line);
}

void LogResultV(HRESULT hr, const char* format, va_list args)
{
    char suffix[64];
    if (const char* name = QvEResultName(hr))
        std::snprintf(suffix, sizeof(suffix), "#!: '%s'.\n", name);
    else
        std::snprintf(suffix, sizeof(suffix), "#!: '0x%08X'.\n", static_cast<uint32_t>(hr));
    char joined[LOG_LINE_MAX + 1];
    size_t len = format ? std::strlen(format) : 0;
    if (len > 0 && format[len - 1] == '\n')
        --len;
    if (len > static_cast<size_t>(LOG_LINE_MAX))
        len = LOG_LINE_MAX;
    std::memcpy(joined, format ? format : "", len);
    size_t room = static_cast<size_t>(LOG_LINE_MAX) - len;
    size_t add = std::min(std::strlen(suffix), room);
    std::memcpy(joined + len, suffix, add);
    joined[len + add] = '\0';
    LogPrintfV(joined, args);
}

struct SFormatName
{
    uint32_t value;
    const char* name;
};

constexpr uint32_t FourCC(const char (&s)[5])
{
    return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

const SFormatName kFormatNames[] = {
    {20, "R8G8B8"},
    {21, "A8R8G8B8"},
    {22, "X8R8G8B8"},
    {23, "R5G6B5"},
    {24, "X1R5G5B5"},
    {25, "A1R5G5B5"},
    {26, "A4R4G4B4"},
    {27, "R3G3B2"},
    {28, "A8"},
    {29, "A8R3G3B2"},
    {30, "X4R4G4B4"},
    {40, "A8P8"},
    {41, "P8"},
    {50, "L8"},
    {51, "A8L8"},
    {52, "A4L4X"},
    {60, "V8U8"},
    {61, "L6V5U5"},
    {62, "X8L8V8U8"},
    {71, "D32"},
    {73, "D15S1"},
    {75, "D24S8"},
    {77, "D24X8"},
    {79, "D24X4S4"},
    {80, "D16"},
    {100, "VERTEXDATA"},
    {101, "INDEX16"},
    {102, "INDEX32"},
    {FourCC("DXT1"), "DXT1"},
    {FourCC("DXT2"), "DXT2"},
    {FourCC("DXT3"), "DXT3"},
    {FourCC("DXT4"), "DXT4"},
    {FourCC("DXT5"), "DXT5"},
    {FourCC("YUY2"), "YUY2"},
    {FourCC("UYVY"), "UYVY"},
};

struct SResultName
{
    uint32_t code;
    const char* name;
};

// The result codes the engine reports: COM, Direct3D, its extension library
// and DirectInput.
const SResultName kResultNames[] = {
    {0x00000000u, "S_OK"},
    {0x00000001u, "S_FALSE"},
    {0x80004001u, "E_NOTIMPL"},
    {0x80004002u, "E_NOINTERFACE"},
    {0x80004003u, "E_POINTER"},
    {0x80004004u, "E_ABORT"},
    {0x80004005u, "E_FAIL"},
    {0x8000FFFFu, "E_UNEXPECTED"},
    {0x80070005u, "E_ACCESSDENIED"},
    {0x80070006u, "E_HANDLE"},
    {0x8007000Eu, "E_OUTOFMEMORY"},
    {0x80070057u, "E_INVALIDARG"},
    {0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
    {0x8876021Cu, "D3DERR_WASSTILLDRAWING"},
    {0x88760818u, "D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760819u, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {0x8876081Au, "D3DERR_UNSUPPORTEDCOLORARG"},
    {0x8876081Bu, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {0x8876081Cu, "D3DERR_UNSUPPORTEDALPHAARG"},
    {0x8876081Du, "D3DERR_TOOMANYOPERATIONS"},
    {0x8876081Eu, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {0x8876081Fu, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {0x88760821u, "D3DERR_CONFLICTINGRENDERSTATE"},
    {0x88760822u, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {0x88760826u, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {0x88760827u, "D3DERR_DRIVERINTERNALERROR"},
    {0x88760866u, "D3DERR_NOTFOUND"},
    {0x88760867u, "D3DERR_MOREDATA"},
    {0x88760868u, "D3DERR_DEVICELOST"},
    {0x88760869u, "D3DERR_DEVICENOTRESET"},
    {0x8876086Au, "D3DERR_NOTAVAILABLE"},
    {0x8876086Bu, "D3DERR_INVALIDDEVICE"},
    {0x8876086Cu, "D3DERR_INVALIDCALL"},
    {0x8876086Du, "D3DERR_DRIVERINVALIDCALL"},
    {0x88760B54u, "D3DXERR_CANNOTMODIFYINDEXBUFFER"},
    {0x88760B55u, "D3DXERR_INVALIDMESH"},
    {0x88760B56u, "D3DXERR_CANNOTATTRSORT"},
    {0x88760B57u, "D3DXERR_SKINNINGNOTSUPPORTED"},
    {0x88760B58u, "D3DXERR_TOOMANYINFLUENCES"},
    {0x88760B59u, "D3DXERR_INVALIDDATA"},
    {0x88760B5Au, "D3DXERR_LOADEDMESHHASNODATA"},
    {0x88760B5Bu, "D3DXERR_DUPLICATENAMEDFRAGMENT"},
    {0x88760B5Cu, "D3DXERR_CANNOTREMOVELASTITEM"},
    {0x8007000Cu, "DIERR_NOTACQUIRED"},
    {0x80070015u, "DIERR_NOTINITIALIZED"},
    {0x8007001Eu, "DIERR_INPUTLOST"},
    {0x80040154u, "DIERR_DEVICENOTREG"},
    {0x80040209u, "DIERR_UNPLUGGED"},
    {0x80070002u, "DIERR_NOTFOUND"},
    {0x8007047Eu, "DIERR_OLDDIRECTINPUTVERSION"},
    {0x80070481u, "DIERR_BETADIRECTINPUTVERSION"},
    {0x800700AAu, "DIERR_ACQUIRED"},
};

} // namespace

void LogPrintfV(const char* format, va_list args)
{
    if (!format)
        return;
    // Before the global objects build the lock and after they delete it, the
    // line is written without it (and from a buffer of its own).
    CQvEReadWriteLock* lock = g_pLogLock;
    if (!lock)
    {
        char line[LOG_LINE_MAX + 1];
        HandOver(line, format, args);
        return;
    }
    lock->LockWrite();
    HandOver(s_line, format, args);
    lock->UnlockWrite();
}

void LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogPrintfV(format, args);
    va_end(args);
}

void LogResult(HRESULT hr, const char* format, ...)
{
    if (hr == kOutOfVideoMemory && s_outOfVideoMemoryLogged.exchange(true))
        return;
    va_list args;
    va_start(args, format);
    LogResultV(hr, format, args);
    va_end(args);
}

void LogResultAlways(HRESULT hr, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogResultV(hr, format, args);
    va_end(args);
}

const char* D3DFormatName(uint32_t format)
{
    for (const SFormatName& f : kFormatNames)
        if (f.value == format)
            return f.name;
    return "DESCONOCIDO";
}

const char* QvEResultName(HRESULT hr)
{
    for (const SResultName& r : kResultNames)
        if (r.code == static_cast<uint32_t>(hr))
            return r.name;
    return nullptr;
}
