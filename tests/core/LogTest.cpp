#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/QvELog.h"
#include "support/TraceCapture.h"

namespace {

// The last line of the main window, as stored.
std::string LastStored(const CTraceCapture& trace)
{
    std::vector<std::string> lines = trace.StoredLines();
    return lines.empty() ? std::string() : lines.back();
}

TEST(LogTest, MessagesBecomeOneColouredLine)
{
    struct Case
    {
        const char* message;
        std::string stored;
    };
    const Case cases[] = {
        {"#![Engine] Error al crear\n", "\x0C\x27[Engine] Error al crear"},
        {"#*[App] uno\ndos\n\ntres\n", "\x0C\x73[App] unodostres"},
        {"#?WARN: dato", "\x0C\x74WARN: dato"},
        {"#¡[Zip] no se puede abrir\n", "\x0C\x72[Zip] no se puede abrir"},
        {"#>Qvendo 1.0 v2.4.1.51", "\x0C\x17Qvendo 1.0 v2.4.1.51"},
        {"#x no es marca", "#x no es marca"},
        {"sin marca\r\n", "sin marca\r"},
    };
    CTraceCapture trace;
    for (const Case& c : cases)
    {
        LogPrintf("%s", c.message);
        EXPECT_EQ(LastStored(trace), c.stored) << c.message;
    }
    // The inverted exclamation mark is the single byte 0xA1.
    EXPECT_EQ(std::string("#¡"), std::string("#\xA1"));
    EXPECT_TRUE(trace.Contains("#¡[Zip] no se puede abrir"));
}

TEST(LogTest, LongMessageIsCutAt4095Characters)
{
    CTraceCapture trace;
    std::string longText(5000, 'x');
    LogPrintf("#*%s\n", longText.c_str());
    std::string line = LastStored(trace);
    // The mark's two characters became the colour code's two bytes.
    EXPECT_EQ(line.size(), 4095u);
    EXPECT_EQ(line.substr(0, 2), "\x0C\x73");
}

TEST(LogTest, ResultAppendsTheCodeName)
{
    struct Case
    {
        HRESULT hr;
        const char* format;
        std::string logged;
    };
    const Case cases[] = {
        {static_cast<HRESULT>(0x88760868u), "#!Error al Present en Idle\n",
         "#!Error al Present en Idle#!: 'D3DERR_DEVICELOST'."},
        {static_cast<HRESULT>(0x88760868u), "#!Error al Present en Idle",
         "#!Error al Present en Idle#!: 'D3DERR_DEVICELOST'."},
        {E_FAIL, "#!Error %d en '%s'\n", "#!Error 7 en 'x.dds'#!: 'E_FAIL'."},
        {static_cast<HRESULT>(0x8007001Eu), "#?[QVINPUT] teclado", "#?[QVINPUT] teclado#!: 'DIERR_INPUTLOST'."},
        {static_cast<HRESULT>(0x80001234u), "#!x", "#!x#!: '0x80001234'."},
    };
    CTraceCapture trace;
    for (const Case& c : cases)
    {
        if (std::string(c.format).find('%') != std::string::npos)
            LogResult(c.hr, c.format, 7, "x.dds");
        else
            LogResult(c.hr, c.format, 0);
        EXPECT_EQ(TraceLineAsLogged(LastStored(trace)), c.logged) << c.format;
    }
}

TEST(LogTest, OutOfVideoMemoryIsLoggedOnceUnlessAlways)
{
    const HRESULT oom = static_cast<HRESULT>(0x8876017Cu);
    CTraceCapture trace;
    size_t before = trace.Lines().size();
    LogResult(oom, "#!Textura\n");
    LogResult(oom, "#!Textura\n");
    EXPECT_EQ(trace.Lines().size(), before + 1);
    LogResultAlways(oom, "#!Error al InitDeviceObjects\n");
    LogResultAlways(oom, "#!Error al InitDeviceObjects\n");
    EXPECT_EQ(trace.Lines().size(), before + 3);
    EXPECT_TRUE(trace.Contains("#!Error al InitDeviceObjects#!: 'D3DERR_OUTOFVIDEOMEMORY'."));
}

TEST(LogTest, FormatNames)
{
    struct Case
    {
        uint32_t format;
        const char* name;
    };
    const Case cases[] = {
        {21, "A8R8G8B8"},      {75, "D24S8"},         {102, "INDEX32"},    {52, "A4L4X"},      {0x31545844u, "DXT1"},
        {0x35545844u, "DXT5"}, {0x59565955u, "UYVY"}, {70, "DESCONOCIDO"}, {0, "DESCONOCIDO"}, {83, "DESCONOCIDO"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(D3DFormatName(c.format), c.name) << c.format;
}

TEST(LogTest, LinesFromSeveralThreadsStayWhole)
{
    CTraceCapture trace;
    const int threads = 6, perThread = 200;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                LogPrintf("#*[T%d] linea %d\n", t, i);
        });
    for (std::thread& th : pool)
        th.join();
    std::vector<std::string> lines = trace.Lines();
    std::vector<int> next(threads, 0);
    int seen = 0;
    for (const std::string& line : lines)
    {
        int t = -1, i = -1;
        if (std::sscanf(line.c_str(), "#*[T%d] linea %d", &t, &i) != 2)
            continue;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threads);
        EXPECT_EQ(line, "#*[T" + std::to_string(t) + "] linea " + std::to_string(i));
        EXPECT_EQ(i, next[t]) << "lines of one thread keep their order";
        next[t] = i + 1;
        ++seen;
    }
    EXPECT_EQ(seen, threads * perThread);
}

} // namespace
