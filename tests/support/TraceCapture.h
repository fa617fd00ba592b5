#pragma once
// Starts the trace for one test, in a folder of its own, with a line limit so
// large that no line leaves memory, and reads the main window's lines back.
//
//     CTraceCapture trace;
//     LogPrintf("#![Files] Fichero '%s' no encontrado\n", "a.txt");
//     EXPECT_TRUE(trace.Contains("#![Files] Fichero 'a.txt' no encontrado"));
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/QvETrace.h"

class CTraceCapture
{
public:
    explicit CTraceCapture(int lineLimit = 1 << 20, int sizeLimit = 0x300000)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvtrace-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_folder = buf.data();
        // The program writes its paths with backslashes.
        std::string folder = m_folder + "/";
        std::replace(folder.begin(), folder.end(), '/', '\\');
        TraceInit("Test", folder.c_str(), lineLimit, sizeLimit, false);
    }

    ~CTraceCapture()
    {
        TraceShutdown();
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }

    CTraceCapture(const CTraceCapture&) = delete;
    CTraceCapture& operator=(const CTraceCapture&) = delete;

    // Lines in memory as they were logged (level marks in place of colour codes).
    std::vector<std::string> Lines(int window = 0) const
    {
        std::vector<std::string> stored;
        TraceGetLines(window, stored);
        for (std::string& line : stored)
            line = TraceLineAsLogged(line);
        return stored;
    }

    // Lines as the trace stores them (colour codes instead of level marks).
    std::vector<std::string> StoredLines(int window = 0) const
    {
        std::vector<std::string> stored;
        TraceGetLines(window, stored);
        return stored;
    }

    bool Contains(const std::string& line, int window = 0) const
    {
        std::vector<std::string> lines = Lines(window);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // How many lines hold `part`.
    size_t Count(const std::string& part, int window = 0) const
    {
        std::vector<std::string> lines = Lines(window);
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    // The folder the trace writes into (a host path, with slashes).
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};
