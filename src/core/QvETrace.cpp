#include "core/QvETrace.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "core/QvELocks.h"
#include "platform/win/Paths.h"
#include "platform/win/Sync.h"
#include "platform/win/Time.h"

bool g_bTraceEnabled = true;
// A clean exit writes its report only when "/WRITETRACE" asks for it: otherwise every exit would leave a
// crash report behind.
bool g_bTraceExitReport = false;

namespace {

uint32_t TraceThreadId() { return plat::GetCurrentThreadId(); }

// Re-entrant reader/writer lock: a thread may nest read locks, nest write
// locks and take read locks inside its write lock. Once a writer claims the
// lock no new reader gets in. A thread holding only read locks releases them
// before it asks for the write lock.
class STraceLock
{
public:
    STraceLock() : m_hWriteFree(plat::CreateEvent(true, true)), m_hNoReaders(plat::CreateEvent(true, true)) {}

    ~STraceLock()
    {
        plat::CloseHandle(m_hWriteFree);
        plat::CloseHandle(m_hNoReaders);
    }

    STraceLock(const STraceLock&) = delete;
    STraceLock& operator=(const STraceLock&) = delete;

    void LockRead(int n = 1)
    {
        bool wasFree;
        {
            SCountsGuard guard(*this);
            Counts& c = m_counts[TraceThreadId()];
            wasFree = c.read == 0 && c.write == 0;
            c.read += n;
        }
        if (!wasFree)
            return;
        for (;;)
        {
            plat::WaitForSingleObject(m_hWriteFree, plat::INFINITE);
            AddReader();
            if (plat::WaitForSingleObject(m_hWriteFree, 0) == plat::WAIT_OBJECT_0)
                return;
            // A writer claimed the lock between the wait and the registration.
            RemoveReader();
        }
    }

    void UnlockRead(int n = 1)
    {
        bool last;
        {
            SCountsGuard guard(*this);
            Counts& c = m_counts[TraceThreadId()];
            last = c.read == n && c.write == 0;
            c.read -= n;
        }
        if (last)
            RemoveReader();
    }

    void LockWrite(int n = 1)
    {
        bool first;
        {
            SCountsGuard guard(*this);
            Counts& c = m_counts[TraceThreadId()];
            first = c.write == 0;
            c.write += n;
        }
        if (!first)
            return;
        m_csWriters.Enter();
        plat::WaitForSingleObject(m_hWriteFree, plat::INFINITE);
        plat::ResetEvent(m_hWriteFree);
        plat::WaitForSingleObject(m_hNoReaders, plat::INFINITE);
        m_csWriters.Leave();
    }

    void UnlockWrite(int n = 1)
    {
        int writes, reads;
        {
            SCountsGuard guard(*this);
            Counts& c = m_counts[TraceThreadId()];
            c.write -= n;
            writes = c.write;
            reads = c.read;
        }
        if (writes > 0)
            return;
        // Read locks taken inside the write lock stay held.
        if (reads > 0)
            AddReader();
        plat::SetEvent(m_hWriteFree);
    }

private:
    struct Counts
    {
        int read = 0;
        int write = 0;
    };

    struct SCountsGuard
    {
        explicit SCountsGuard(STraceLock& l) : lock(l) { lock.m_csCounts.Enter(); }
        ~SCountsGuard() { lock.m_csCounts.Leave(); }
        STraceLock& lock;
    };

    void AddReader()
    {
        m_csReaders.Enter();
        ++m_nReaders;
        plat::ResetEvent(m_hNoReaders);
        m_csReaders.Leave();
    }

    void RemoveReader()
    {
        m_csReaders.Enter();
        if (--m_nReaders <= 0)
            plat::SetEvent(m_hNoReaders);
        m_csReaders.Leave();
    }

    CQvECriticalSection m_csCounts;
    std::map<uint32_t, Counts> m_counts;
    plat::HEVENT m_hWriteFree;
    plat::HEVENT m_hNoReaders;
    CQvECriticalSection m_csReaders;
    int m_nReaders = 0;
    CQvECriticalSection m_csWriters;
};

// Holds a critical section for a scope.
class SSectionGuard
{
public:
    explicit SSectionGuard(CQvECriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~SSectionGuard() { m_cs.Leave(); }
    SSectionGuard(const SSectionGuard&) = delete;
    SSectionGuard& operator=(const SSectionGuard&) = delete;

private:
    CQvECriticalSection& m_cs;
};

struct SLine
{
    uint32_t time = 0;
    std::string text;
};

// Lines of one thread; emptying keeps the slots (and their text storage).
struct SLineArray
{
    std::vector<SLine> slots;
    size_t count = 0;

    SLine& Append()
    {
        if (count == slots.size())
            slots.emplace_back();
        return slots[count++];
    }
};

struct SThreadLines
{
    SLineArray a, b;
    SLineArray* front = &a;
    SLineArray* back = &b;
};

// A thread's lines are capped at this many times the line limit while the
// window's file cannot be written; the oldest are dropped beyond that.
constexpr size_t kUnwrittenLimitFactor = 16;

struct STraceSystem;

struct SWinTrace
{
    STraceSystem* manager = nullptr;
    int index = 0;
    std::string name;
    std::string fileName;
    std::map<uint32_t, std::unique_ptr<SThreadLines>> threads;
    int lineLimit = 128;
    int sizeLimit = 0x300000;
    int writes = 0;
    uint64_t bytes = 0;
    STraceLock lock;
    CQvECriticalSection fileSection;
    FILE* file = nullptr;

    SLine& LineSlot();
    bool Write(bool closing, bool close, bool flush);
    void TraceWriteHtml(bool closing);
    void SetUp(STraceSystem* owner, const char* winName, int idx, int sizeLim, int lineLim);
    void Destroy();
    std::string MakeFileName() const;
};

struct STraceSystem
{
    std::atomic<bool> initialised{false};
    std::string appName;
    std::string folder;
    int reserved = 20;
    int defaultSizeLimit = 0x300000;
    int defaultLineLimit = 128;
    bool timeStamp = false;
    std::vector<SWinTrace*> windows;
    STraceLock lock;

    void Clear();
    int AddWindow(const char* name, int sizeLimit, int lineLimit);
};

// The manager lives for the whole process: shutting the trace down only
// empties it, so a line racing with the shutdown never reaches freed memory.
STraceSystem& Manager()
{
    static STraceSystem* s_manager = new STraceSystem;
    return *s_manager;
}

int ColorOfMark(unsigned char c)
{
    switch (c)
    {
    case '!': return 0x27;
    case '*': return 0x73;
    case '?': return 0x74;
    case 0xA1: return 0x72;
    case '>': return 0x17;
    default: return -1;
    }
}

const char* const kColorNames[8] = {"black", "blue", "red", "green", "magenta", "cyan", "yellow", "white"};

std::string SWinTrace::MakeFileName() const
{
    char buf[1024];
    if (manager->timeStamp)
    {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm local;
        plat::localtime_s(&local, &now);
        std::strftime(stamp, sizeof(stamp), "%Y%m%d.%H%M%S", &local);
        std::snprintf(buf, sizeof(buf), "%s%s_%s.%s.html", manager->folder.c_str(), manager->appName.c_str(),
                      name.c_str(), stamp);
    }
    else
    {
        std::snprintf(buf, sizeof(buf), "%s%s_%s.html", manager->folder.c_str(), manager->appName.c_str(),
                      name.c_str());
    }
    return buf;
}

SLine& SWinTrace::LineSlot()
{
    uint32_t tid = TraceThreadId();
    lock.LockRead();
    bool known = threads.count(tid) != 0;
    lock.UnlockRead();
    if (!known)
    {
        lock.LockWrite();
        threads.try_emplace(tid, std::make_unique<SThreadLines>());
        lock.LockRead();
        lock.UnlockWrite();
    }
    else
    {
        lock.LockRead();
    }
    SThreadLines* mine = threads.find(tid)->second.get();
    if (mine->front->count >= static_cast<size_t>(lineLimit))
    {
        lock.UnlockRead();
        {
            SSectionGuard guard(fileSection);
            if (bytes > static_cast<uint64_t>(sizeLimit))
                Write(true, true, false);
            else
                Write(false, false, true);
        }
        lock.LockRead();
        SLineArray* front = mine->front;
        size_t cap = kUnwrittenLimitFactor * static_cast<size_t>(lineLimit);
        if (front->count >= cap)
        {
            // The file could not be written: drop the oldest lines so that
            // memory stays bounded; their slots move to the end for reuse.
            size_t drop = static_cast<size_t>(lineLimit);
            std::rotate(front->slots.begin(), front->slots.begin() + drop, front->slots.begin() + front->count);
            front->count -= drop;
        }
    }
    SLine& slot = mine->front->Append();
    slot.time = plat::timeGetTime();
    slot.text.clear();
    return slot;
}

bool SWinTrace::Write(bool closing, bool close, bool flush)
{
    SSectionGuard guard(fileSection);
    if (!file)
    {
        if (writes == 0)
        {
            fileName = MakeFileName();
            file = plat::OpenPrivateFile(fileName.c_str(), "wb");
        }
        else
        {
            file = plat::OpenPrivateFile(fileName.c_str(), "ab");
        }
        if (!file)
            return false;
    }
    TraceWriteHtml(closing);
    if (close)
    {
        std::fclose(file);
        file = nullptr;
        writes = 0;
        bytes = 0;
    }
    else if (flush)
    {
        std::fflush(file);
    }
    return true;
}

void AppendEscaped(std::string& out, const char* text, size_t len)
{
    for (size_t i = 0; i < len; ++i)
    {
        char c = text[i];
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
}

void SWinTrace::TraceWriteHtml(bool closing)
{
    std::vector<SLineArray*> merge;
    lock.LockWrite();
    for (auto& entry : threads)
    {
        SThreadLines* t = entry.second.get();
        std::swap(t->front, t->back);
        merge.push_back(t->back);
    }
    lock.UnlockWrite();

    if (writes == 0)
    {
        std::fprintf(file, "<html>\n<head>\n<title>%s %s QvTrace v3.1 HTML Output</title>\n", manager->appName.c_str(),
                     name.c_str());
        std::fputs("<meta name=\"organization\" content=\"Qvendo\">\n", file);
        std::fprintf(file, "<style type=\"text/css\">\nbody {font-family: serif;}\n");
        for (int i = 0; i < 8; ++i)
            std::fprintf(file, ".b%d {background-color: %s;}\n", i, kColorNames[i]);
        for (int i = 0; i < 8; ++i)
            std::fprintf(file, ".f%d {color: %s;}\n", i, kColorNames[i]);
        std::fprintf(file, "</style></head>\n<body>\n");
    }

    std::vector<size_t> next(merge.size(), 0);
    auto leave = [&](size_t k) {
        merge[k]->count = 0;
        merge[k] = merge.back();
        next[k] = next.back();
        merge.pop_back();
        next.pop_back();
    };
    for (size_t k = merge.size(); k-- > 0;)
        if (merge[k]->count == 0)
            leave(k);

    std::string out;
    while (!merge.empty())
    {
        size_t best = 0;
        for (size_t k = 1; k < merge.size(); ++k)
            if (merge[k]->slots[next[k]].time < merge[best]->slots[next[best]].time)
                best = k;
        const std::string& text = merge[best]->slots[next[best]].text;
        if (!text.empty() && text[0] != '$')
        {
            const char* p = text.c_str();
            size_t len = text.size();
            if (len > 0 && p[0] == TRACE_BACKSPACE)
            {
                ++p;
                --len;
            }
            out.clear();
            bool span = len >= 2 && p[0] == TRACE_COLOR_CODE;
            if (span)
            {
                unsigned colour = static_cast<unsigned char>(p[1]);
                char open[64];
                std::snprintf(open, sizeof(open), "<span class=\"b%u f%u\">\n", colour >> 4, colour & 0x0F);
                out += open;
                p += 2;
                len -= 2;
            }
            AppendEscaped(out, p, len);
            if (span)
                out += "</span>";
            out += "<br />\n";
            std::fwrite(out.data(), 1, out.size(), file);
            bytes += out.size();
        }
        if (++next[best] >= merge[best]->count)
            leave(best);
    }

    if (closing)
        std::fputs("</body></html>\n", file);
    ++writes;
}

void SWinTrace::SetUp(STraceSystem* owner, const char* winName, int idx, int sizeLim, int lineLim)
{
    lock.LockWrite();
    manager = owner;
    name = winName;
    index = idx;
    sizeLimit = sizeLim;
    lineLimit = lineLim;
    writes = 0;
    auto& mine = threads[TraceThreadId()];
    if (!mine)
        mine = std::make_unique<SThreadLines>();
    mine->a.slots.reserve(static_cast<size_t>(lineLimit));
    mine->b.slots.reserve(static_cast<size_t>(lineLimit));
    lock.UnlockWrite();

    char banner[512];
    std::snprintf(banner, sizeof(banner), "%c%cQvTrace v3.1 - %s - %s", TRACE_COLOR_CODE, '\x16',
                  owner->appName.c_str(), name.c_str());
    const char separator[] = {TRACE_COLOR_CODE, '\x77', '-', '\0'};
    for (const char* text : {static_cast<const char*>(banner), separator, separator})
    {
        SLine& slot = LineSlot();
        slot.text = text;
        lock.UnlockRead();
    }
}

void SWinTrace::Destroy()
{
    lock.LockWrite();
    if (!name.empty())
    {
        SSectionGuard guard(fileSection);
        Write(true, true, false);
        if (file)
        {
            std::fclose(file);
            file = nullptr;
        }
    }
    threads.clear();
    fileName.clear();
    lock.UnlockWrite();
    delete this;
}

void STraceSystem::Clear()
{
    for (SWinTrace* w : windows)
        w->Destroy();
    windows.clear();
}

int STraceSystem::AddWindow(const char* name, int sizeLimit, int lineLimit)
{
    lock.LockWrite();
    SWinTrace* w = new SWinTrace;
    int idx = static_cast<int>(windows.size());
    windows.push_back(w);
    w->SetUp(this, name ? name : "Unknown Window", idx, sizeLimit ? sizeLimit : defaultSizeLimit,
             lineLimit ? lineLimit : defaultLineLimit);
    lock.UnlockWrite();
    return idx;
}

} // namespace

void TraceReadSwitches(const char* commandLine)
{
    if (!commandLine)
        commandLine = "";
    if (std::strstr(commandLine, "/TRACE"))
        g_bTraceEnabled = true;
    else if (std::strstr(commandLine, "/NOTRACE"))
        g_bTraceEnabled = false;
    if (std::strstr(commandLine, "/WRITETRACE"))
    {
        g_bTraceEnabled = true;
        g_bTraceExitReport = true;
    }
}

bool TraceInit(const char* appName, const char* outputFolder, int lineLimit, int sizeLimit, bool timeStampFileNames)
{
    if (!appName)
        return false;
    STraceSystem& m = Manager();
    m.lock.LockWrite();
    if (m.initialised.load())
        m.Clear();
    m.appName = appName;
    m.folder = outputFolder ? outputFolder : "";
    m.defaultLineLimit = lineLimit;
    m.defaultSizeLimit = sizeLimit;
    m.timeStamp = timeStampFileNames;
    m.initialised.store(true);
    m.windows.reserve(static_cast<size_t>(m.reserved));
    m.AddWindow("Main Window", 0, 0);
    m.lock.UnlockWrite();
    return true;
}

void TraceShutdown()
{
    STraceSystem& m = Manager();
    m.lock.LockWrite();
    m.Clear();
    m.initialised.store(false);
    m.appName.clear();
    m.folder.clear();
    m.lock.UnlockWrite();
}

int TraceAddWindow(const char* name, int sizeLimit, int lineLimit)
{
    return Manager().AddWindow(name, sizeLimit, lineLimit);
}

void TraceAddLine(const char* text, int window)
{
    STraceSystem& m = Manager();
    if (!m.initialised.load() || !text)
        return;
    m.lock.LockRead();
    if (!m.initialised.load() || m.windows.empty())
    {
        m.lock.UnlockRead();
        return;
    }
    int colour = -1;
    if (text[0] == '#' && text[1] != '\0')
        colour = ColorOfMark(static_cast<unsigned char>(text[1]));
    SWinTrace* w = (window >= 0 && static_cast<size_t>(window) < m.windows.size())
                       ? m.windows[static_cast<size_t>(window)]
                       : m.windows[0];
    SLine& slot = w->LineSlot();
    if (colour >= 0)
    {
        slot.text += TRACE_COLOR_CODE;
        slot.text += static_cast<char>(colour);
        slot.text += text + 2;
    }
    else
    {
        slot.text = text;
    }
    w->lock.UnlockRead();
    m.lock.UnlockRead();
}

void TraceMainWindowAdd(const char* text) { TraceAddLine(text, 0); }

void TracePrintf(const char* format, ...)
{
    char buf[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    TraceAddLine(buf, 0);
}

void TraceFlushWindow(int window)
{
    STraceSystem& m = Manager();
    m.lock.LockRead();
    if (window >= 0 && static_cast<size_t>(window) < m.windows.size())
        m.windows[static_cast<size_t>(window)]->Write(false, false, true);
    m.lock.UnlockRead();
}

void TraceGetWindowFileName(int window, char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    STraceSystem& m = Manager();
    m.lock.LockRead();
    if (window >= 0 && static_cast<size_t>(window) < m.windows.size())
    {
        SWinTrace* w = m.windows[static_cast<size_t>(window)];
        SSectionGuard guard(w->fileSection);
        const std::string& full = w->fileName;
        size_t slash = full.rfind('\\');
        std::string bare = slash == std::string::npos ? full : full.substr(slash + 1);
        std::snprintf(buffer, 260, "%s", bare.c_str());
    }
    m.lock.UnlockRead();
}

bool TraceGetLines(int window, std::vector<std::string>& lines)
{
    lines.clear();
    STraceSystem& m = Manager();
    m.lock.LockRead();
    if (!m.initialised.load() || m.windows.empty())
    {
        m.lock.UnlockRead();
        return false;
    }
    SWinTrace* w = (window >= 0 && static_cast<size_t>(window) < m.windows.size())
                       ? m.windows[static_cast<size_t>(window)]
                       : m.windows[0];
    std::vector<const SLine*> all;
    w->lock.LockWrite();
    for (auto& entry : w->threads)
    {
        const SLineArray* front = entry.second->front;
        for (size_t i = 0; i < front->count; ++i)
            all.push_back(&front->slots[i]);
    }
    std::stable_sort(all.begin(), all.end(), [](const SLine* a, const SLine* b) { return a->time < b->time; });
    for (const SLine* line : all)
        lines.push_back(line->text);
    w->lock.UnlockWrite();
    m.lock.UnlockRead();
    return true;
}

std::string TraceLineAsLogged(const std::string& stored)
{
    if (stored.size() >= 2 && stored[0] == TRACE_COLOR_CODE)
    {
        const char marks[] = {'!', '*', '?', '\xA1', '>'};
        for (char mark : marks)
            if (ColorOfMark(static_cast<unsigned char>(mark)) == static_cast<unsigned char>(stored[1]))
                return std::string("#") + mark + stored.substr(2);
    }
    return stored;
}

namespace {
bool s_clockHasCounter = false;
int64_t s_clockFrequency = 0;
int64_t s_clockStart = 0;
uint32_t s_clockStartMs = 0;
} // namespace

void W7InitSystemClock()
{
    TracePrintf("%c%c W7InitSystemClock", TRACE_COLOR_CODE, '\x17');
    if (plat::QueryPerformanceFrequency(&s_clockFrequency) && s_clockFrequency > 0)
    {
        s_clockHasCounter = true;
        plat::QueryPerformanceCounter(&s_clockStart);
    }
    else
    {
        s_clockHasCounter = false;
        TracePrintf("%c%cNo hay performance counter", TRACE_COLOR_CODE, '\x37');
        s_clockStartMs = plat::timeGetTime();
    }
}

double W7GetSystemTime()
{
    if (s_clockHasCounter)
    {
        int64_t now = 0;
        plat::QueryPerformanceCounter(&now);
        return static_cast<double>(now - s_clockStart) / static_cast<double>(s_clockFrequency);
    }
    return static_cast<double>(plat::timeGetTime() - s_clockStartMs) / 1000.0;
}
