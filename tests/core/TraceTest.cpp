#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "core/QvETrace.h"
#include "support/TraceCapture.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

const char kHeader[] = "<html>\n<head>\n<title>Test Main Window QvTrace v3.1 HTML Output</title>\n"
                       "<meta name=\"organization\" content=\"Qvendo\">\n"
                       "<style type=\"text/css\">\nbody {font-family: serif;}\n"
                       ".b0 {background-color: black;}\n.b1 {background-color: blue;}\n"
                       ".b2 {background-color: red;}\n.b3 {background-color: green;}\n"
                       ".b4 {background-color: magenta;}\n.b5 {background-color: cyan;}\n"
                       ".b6 {background-color: yellow;}\n.b7 {background-color: white;}\n"
                       ".f0 {color: black;}\n.f1 {color: blue;}\n.f2 {color: red;}\n.f3 {color: green;}\n"
                       ".f4 {color: magenta;}\n.f5 {color: cyan;}\n.f6 {color: yellow;}\n.f7 {color: white;}\n"
                       "</style></head>\n<body>\n";

const char kBanner[] = "<span class=\"b1 f6\">\nQvTrace v3.1 - Test - Main Window</span><br />\n"
                       "<span class=\"b7 f7\">\n-</span><br />\n"
                       "<span class=\"b7 f7\">\n-</span><br />\n";

TEST(TraceTest, LinesOutsideInitAndShutdownAreLost)
{
    TraceAddLine("#!antes", 0);
    std::vector<std::string> lines;
    EXPECT_FALSE(TraceGetLines(0, lines));
    {
        CTraceCapture trace;
        TraceAddLine("#!durante", 0);
        EXPECT_TRUE(trace.Contains("#!durante"));
        EXPECT_FALSE(trace.Contains("#!antes"));
    }
    TraceAddLine("#!despues", 0);
    EXPECT_FALSE(TraceGetLines(0, lines));
}

TEST(TraceTest, HtmlFileHasHeaderSpansAndEscapedText)
{
    CTraceCapture trace;
    TracePrintf("#![Engine] a<b> & %s", "c");
    TracePrintf("#xy");
    TracePrintf("$solo en memoria");
    TracePrintf("%s", "");
    TracePrintf("\x08\x0C\x16pre");
    TracePrintf("#*dos\nlineas");
    std::vector<std::string> stored = trace.StoredLines();
    ASSERT_GE(stored.size(), 6u);
    EXPECT_EQ(stored[stored.size() - 5], "#xy");
    EXPECT_EQ(stored[stored.size() - 4], "$solo en memoria");
    EXPECT_EQ(stored[stored.size() - 2], "\x08\x0C\x16pre");

    char name[260];
    TraceGetWindowFileName(0, name);
    EXPECT_STREQ(name, "") << "no file before the first write";
    TraceFlushWindow(0);
    TraceGetWindowFileName(0, name);
    EXPECT_STREQ(name, "Test_Main Window.html");
    TraceShutdown();

    std::string expected = std::string(kHeader) + kBanner +
                           "<span class=\"b2 f7\">\n[Engine] a&lt;b&gt; &amp; c</span><br />\n"
                           "#xy<br />\n"
                           "<span class=\"b1 f6\">\npre</span><br />\n"
                           "<span class=\"b7 f3\">\ndos\nlineas</span><br />\n"
                           "</body></html>\n";
    EXPECT_EQ(ReadFile(trace.Folder() + "/Test_Main Window.html"), expected);
}

TEST(TraceTest, FullBufferWritesAndSizeLimitStartsTheFileAgain)
{
    // Four lines per thread before a write; every file past 1 byte is finished.
    CTraceCapture trace(4, 1);
    const std::string file = trace.Folder() + "/Test_Main Window.html";
    auto line = [](int i) { return "linea " + std::to_string(i); };

    TraceAddLine(line(1).c_str(), 0); // with the three set-up lines: 4 buffered
    EXPECT_EQ(ReadFile(file), "");
    TraceAddLine(line(2).c_str(), 0); // the fifth line writes the first four
    std::string first = ReadFile(file);
    EXPECT_EQ(first, std::string(kHeader) + kBanner + line(1) + "<br />\n");

    for (int i = 3; i <= 6; ++i) // the sixth finds the file past its limit
        TraceAddLine(line(i).c_str(), 0);
    std::string finished = ReadFile(file);
    EXPECT_EQ(finished, first + line(2) + "<br />\n" + line(3) + "<br />\n" + line(4) + "<br />\n" + line(5) +
                            "<br />\n</body></html>\n");

    for (int i = 7; i <= 10; ++i) // the tenth starts the file again
        TraceAddLine(line(i).c_str(), 0);
    EXPECT_EQ(ReadFile(file), std::string(kHeader) + line(6) + "<br />\n" + line(7) + "<br />\n" + line(8) +
                                  "<br />\n" + line(9) + "<br />\n");
    std::vector<std::string> inMemory = trace.Lines();
    EXPECT_EQ(inMemory, std::vector<std::string>{line(10)});
}

TEST(TraceTest, LinesOfSeveralThreadsAllReachTheFileInOrder)
{
    CTraceCapture trace(16);
    const int threads = 8, perThread = 300;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
            {
                TracePrintf("#*[T%d] %d", t, i);
                if (i % 97 == 0)
                    TraceFlushWindow(0);
            }
        });
    for (std::thread& th : pool)
        th.join();
    TraceShutdown();

    std::string html = ReadFile(trace.Folder() + "/Test_Main Window.html");
    EXPECT_EQ(Count(html, "<html>"), 1u);
    EXPECT_EQ(Count(html, "</body></html>\n"), 1u);
    std::vector<int> next(threads, 0);
    std::istringstream in(html);
    std::string row;
    int seen = 0;
    while (std::getline(in, row))
    {
        int t = -1, i = -1;
        if (std::sscanf(row.c_str(), "[T%d] %d</span><br />", &t, &i) != 2)
            continue;
        ASSERT_TRUE(t >= 0 && t < threads) << row;
        EXPECT_EQ(i, next[t]) << row;
        next[t] = i + 1;
        ++seen;
    }
    EXPECT_EQ(seen, threads * perThread);
}

TEST(TraceTest, WindowsAndOutOfRangeIndices)
{
    CTraceCapture trace;
    int second = TraceAddWindow(nullptr, 0, 0);
    EXPECT_EQ(second, 1);
    TraceAddLine("#?segunda", second);
    TraceAddLine("#?fuera", 57);
    TraceAddLine("#?negativa", -1);
    EXPECT_TRUE(trace.Contains("#?segunda", 1));
    EXPECT_TRUE(trace.Contains("#?fuera", 0));
    EXPECT_TRUE(trace.Contains("#?negativa", 0));
    EXPECT_FALSE(trace.Contains("#?segunda", 0));
    TraceFlushWindow(second);
    char name[260];
    TraceGetWindowFileName(second, name);
    EXPECT_STREQ(name, "Test_Unknown Window.html");
}

TEST(TraceTest, PrintfCutsAt2047AndKeepsLineFeeds)
{
    CTraceCapture trace;
    std::string longText(3000, 'y');
    TracePrintf("%s", longText.c_str());
    TracePrintf("a\nb");
    std::vector<std::string> lines = trace.StoredLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], std::string(2047, 'y'));
    EXPECT_EQ(lines.back(), "a\nb");
}

TEST(TraceTest, UnwritableFolderKeepsOnlyTheNewestLines)
{
    // A folder that does not exist: no file can be created.
    CTraceCapture trace(4);
    TraceInit("Test", "\\nonexistent-qvendo-folder\\sub\\", 4, 0x300000, false);
    for (int i = 0; i < 1000; ++i)
        TracePrintf("linea %d", i);
    std::vector<std::string> lines = trace.Lines();
    EXPECT_LE(lines.size(), 64u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "linea 999");
    EXPECT_EQ(lines.end()[-2], "linea 998");
}

TEST(TraceTest, SystemClockStartsWithItsLine)
{
    CTraceCapture trace;
    W7InitSystemClock();
    EXPECT_EQ(trace.StoredLines().back(), "\x0C\x17 W7InitSystemClock");
    double first = W7GetSystemTime();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(W7GetSystemTime(), first);
}

TEST(TraceTest, SwitchesOfTheCommandLine)
{
    struct Case
    {
        const char* commandLine;
        bool trace, exitReport;
    };
    const Case cases[] = {
        {"", true, false},
        {"/NOTRACE", false, false},
        {"/NOTRACE /TRACE", true, false},
        {"x/NOTRACEx", false, false},
        {"/notrace", true, false},
        {"/NOTRACE /WRITETRACE", true, true},
    };
    for (const Case& c : cases)
    {
        g_bTraceEnabled = true;
        g_bTraceExitReport = false;
        TraceReadSwitches(c.commandLine);
        EXPECT_EQ(g_bTraceEnabled, c.trace) << c.commandLine;
        EXPECT_EQ(g_bTraceExitReport, c.exitReport) << c.commandLine;
    }
}

} // namespace
