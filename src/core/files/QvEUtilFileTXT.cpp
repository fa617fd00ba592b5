#include "core/files/QvEUtilFileTXT.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"

namespace {

const char kSeparators[] = " \t\n\r()[],;";
const char kBreaks[] = "[](),;{}";
const char kNumberChars[] = "+-.1234567890";

bool IsIn(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The white space that a "%s" scan passes over.
bool IsScanSpace(char c) { return IsBlank(c) || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char* AllocText(uint32_t bytes) { return static_cast<char*>(::operator new(bytes, std::align_val_t(16))); }

void FreeText(char* p)
{
    if (p)
        ::operator delete(p, std::align_val_t(16));
}

} // namespace

CQvEUtilFileTXT::CQvEUtilFileTXT(const char* fileName) : m_Name(fileName)
{
    if (!fileName || !CQvEFileManager::Exists(fileName))
        return;
    CQvEFile* file = CQvEFileManager::Open(fileName, 1, true, false);
    if (!file)
        return;
    uint32_t n = file->Size();
    m_pBuffer = AllocText(n + 1);
    uint32_t read = file->Read(m_pBuffer, n);
    if (read > n)
        read = n;
    m_pBuffer[read] = 0;
    file->Close();
    m_uSize = n + 1;
    // Bytes that could not be read count as the end of the text.
    for (uint32_t i = read; i < n; ++i)
        m_pBuffer[i] = 0;
    m_pCursor = m_pBuffer;
}

CQvEUtilFileTXT::CQvEUtilFileTXT(const void* data, int length, const char* name) : m_Name(name)
{
    if (length < 0)
        length = 0;
    uint32_t n = static_cast<uint32_t>(length);
    m_pBuffer = AllocText(n + 16);
    if (n)
        std::memcpy(m_pBuffer, data, n);
    if (name)
    {
        uint32_t capacity = n + 16 - 1;
        n = QvEScrambleBuffer(m_pBuffer, n, capacity);
        if (n > capacity)
            n = capacity;
    }
    m_pBuffer[n] = 0;
    m_uSize = n + 1;
    m_pCursor = m_pBuffer;
}

CQvEUtilFileTXT::~CQvEUtilFileTXT() { FreeText(m_pBuffer); }

bool CQvEUtilFileTXT::AtEnd() const
{
    return m_pCursor == nullptr || m_pBuffer == nullptr || *m_pCursor == 0 || m_pCursor >= TextEnd();
}

int CQvEUtilFileTXT::GetOffset() const
{
    if (!m_pBuffer || !m_pCursor)
        return -1;
    return static_cast<int>(m_pCursor - m_pBuffer);
}

void CQvEUtilFileTXT::SetOffset(int offset)
{
    if (!m_pBuffer)
        return;
    if (offset < 0 || static_cast<uint32_t>(offset) >= m_uSize)
        m_pCursor = offset < 0 ? nullptr : const_cast<char*>(TextEnd());
    else
        m_pCursor = m_pBuffer + offset;
}

int CQvEUtilFileTXT::SkipSeparators(bool spacesOnly)
{
    if (AtEnd())
        return 0;
    char* start = m_pCursor;
    const char* end = TextEnd();
    for (;;)
    {
        char* c = m_pCursor;
        if (spacesOnly)
        {
            while (c < end && *c == ' ')
                ++c;
        }
        else
        {
            while (c < end && IsIn(*c, kSeparators))
                ++c;
        }
        m_pCursor = c;
        if (c + 1 < end && c[0] == '/' && c[1] == '*')
        {
            const char* close = nullptr;
            for (const char* p = c + 2; p + 1 < end; ++p)
            {
                if (p[0] == '*' && p[1] == '/')
                {
                    close = p;
                    break;
                }
            }
            m_pCursor = close ? const_cast<char*>(close) + 2 : const_cast<char*>(end);
            spacesOnly = false;
            continue;
        }
        break;
    }
    return static_cast<int>(m_pCursor - start);
}

bool CQvEUtilFileTXT::ReadToken(char* buffer, int bufferSize, bool keepCase, bool skipSeparators)
{
    if (!buffer || bufferSize <= 0)
        return false;
    if (bufferSize > 1024)
        bufferSize = 1024;
    for (;;)
    {
        buffer[0] = 0;
        SkipSeparators(!skipSeparators);
        if (AtEnd())
            return false;
        const char* end = TextEnd();
        char* start = m_pCursor;
        while (start < end && *start && IsScanSpace(*start))
            ++start;
        int n = 0;
        while (n < bufferSize - 1 && start + n < end && start[n] && !IsScanSpace(start[n]))
            ++n;
        if (n == 0)
        {
            buffer[0] = 0;
            return false;
        }
        if (start[0] == '{')
        {
            n = 1;
        }
        else if (!IsIn(start[0], kBreaks))
        {
            for (int i = 1; i < n; ++i)
            {
                if (IsIn(start[i], kBreaks))
                {
                    n = i;
                    break;
                }
            }
        }
        std::memcpy(buffer, start, n);
        buffer[n] = 0;
        if (!keepCase)
            QvStrUpr(buffer);
        // The token starts where the scan found it, which is past any blank
        // that a spaces-only skip left in front of it.
        m_pCursor = start + n;
        if ((buffer[0] == '/' && buffer[1] == '/') || std::strcmp(buffer, "REM") == 0)
        {
            if (!NextLine())
            {
                buffer[0] = 0;
                return false;
            }
            skipSeparators = true;
            continue;
        }
        return true;
    }
}

bool CQvEUtilFileTXT::GetToken(CQvEString& token, bool keepCase, bool skipSeparators)
{
    char buffer[128];
    bool ok = ReadToken(buffer, sizeof(buffer), keepCase, skipSeparators);
    token = buffer;
    return ok;
}

void CQvEUtilFileTXT::Expect(const char* word)
{
    char token[128];
    ReadToken(token, sizeof(token), false, true);
    if (QvStrICmp(token, word) != 0)
        LogPrintf("#![Engine] En el fichero '%s':%d se esperaba '%s' y se ha encontrado '%s'\n", m_Name.c_str(),
                  GetLineNumber() - 1, word, token);
}

void CQvEUtilFileTXT::UngetToken()
{
    if (!m_pBuffer)
        return;
    char* c = m_pCursor ? m_pCursor : const_cast<char*>(TextEnd());
    if (c <= m_pBuffer)
        return;
    --c;
    while (c > m_pBuffer && IsBlank(*c))
        --c;
    if (!IsIn(*c, kBreaks))
    {
        while (c > m_pBuffer && !IsBlank(c[-1]) && !IsIn(c[-1], kBreaks))
            --c;
    }
    m_pCursor = c;
}

// kind 0: float ("%f"), 1: signed ("%d"), 2: unsigned ("%u"). Scans as the
// Windows run time does: no hexadecimal, infinity or NaN forms, integers wrap.
template <class T> T CQvEUtilFileTXT::ScanNumber(int kind, bool* ok)
{
    *ok = false;
    if (AtEnd())
        return T(0);
    const char* end = TextEnd();
    char* p = m_pCursor;
    while (p < end && *p && !IsIn(*p, kNumberChars))
        ++p;
    if (p >= end || *p == 0)
    {
        m_pCursor = nullptr;
        return T(0);
    }
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-')
    {
        negative = *q == '-';
        ++q;
    }
    T value = T(0);
    const char* scanned = p;
    if (kind == 0)
    {
        const char* m = q;
        int digits = 0;
        while (m < end && IsDigit(*m))
        {
            ++m;
            ++digits;
        }
        if (m < end && *m == '.')
        {
            ++m;
            while (m < end && IsDigit(*m))
            {
                ++m;
                ++digits;
            }
        }
        if (digits > 0)
        {
            if (m < end && (*m == 'e' || *m == 'E'))
            {
                const char* e = m + 1;
                if (e < end && (*e == '+' || *e == '-'))
                    ++e;
                if (e < end && IsDigit(*e))
                {
                    while (e < end && IsDigit(*e))
                        ++e;
                    m = e;
                }
            }
            char text[512];
            size_t len = static_cast<size_t>(m - p);
            if (len >= sizeof(text))
                len = sizeof(text) - 1;
            std::memcpy(text, p, len);
            text[len] = 0;
            value = static_cast<T>(static_cast<float>(std::strtod(text, nullptr)));
            scanned = m;
            *ok = true;
        }
    }
    else
    {
        uint32_t acc = 0;
        const char* m = q;
        while (m < end && IsDigit(*m))
        {
            acc = acc * 10u + static_cast<uint32_t>(*m - '0');
            ++m;
        }
        if (m > q)
        {
            if (negative)
                acc = 0u - acc;
            value = static_cast<T>(acc);
            scanned = m;
            *ok = true;
        }
    }
    // Past what the scan took (an exponent included), then past the rest of
    // the run of number characters.
    const char* next = scanned > p ? scanned : p;
    while (next < end && IsIn(*next, kNumberChars))
        ++next;
    m_pCursor = const_cast<char*>(next);
    return value;
}

float CQvEUtilFileTXT::GetNumber()
{
    if (AtEnd())
        return 0.0f;
    bool ok = false;
    float v = ScanNumber<float>(0, &ok);
    // No number character at all leaves the cursor at none, without a message.
    if (!ok && m_pCursor != nullptr)
        LogPrintf("#![Engine] Se ha llamado a CQvEUtilFileTXT::GetNumber sin haber un número a coger.\n");
    return ok ? v : 0.0f;
}

int32_t CQvEUtilFileTXT::GetInteger()
{
    bool ok = false;
    uint32_t v = ScanNumber<uint32_t>(1, &ok);
    return ok ? static_cast<int32_t>(v) : 0;
}

uint32_t CQvEUtilFileTXT::GetUnsigned()
{
    bool ok = false;
    uint32_t v = ScanNumber<uint32_t>(2, &ok);
    return ok ? v : 0u;
}

bool CQvEUtilFileTXT::GetBool()
{
    char token[1024];
    ReadToken(token, sizeof(token), false, true);
    static const char* const kTrue[] = {"YES", "SI", "S\xCD", "ON", "TRUE", "1"};
    static const char* const kFalse[] = {"NO", "OFF", "FALSE", "0"};
    for (const char* w : kTrue)
        if (std::strcmp(token, w) == 0)
            return true;
    for (const char* w : kFalse)
        if (std::strcmp(token, w) == 0)
            return false;
    LogPrintf("#!ERROR: Se esperaba un YES-NO y se ha encontrado %s\n", token);
    return false;
}

bool CQvEUtilFileTXT::GetQuotedString(CQvEString& text)
{
    text = "";
    SkipSeparators(false);
    if (AtEnd())
        return false;
    const char* end = TextEnd();
    const char* open = static_cast<const char*>(std::memchr(m_pCursor, '"', static_cast<size_t>(end - m_pCursor)));
    if (!open)
        return false;
    const char* close = static_cast<const char*>(std::memchr(open + 1, '"', static_cast<size_t>(end - open - 1)));
    if (!close)
    {
        int line = 1;
        for (const char* p = m_pBuffer; p < open; ++p)
            if (*p == '\n')
                ++line;
        LogPrintf("#\xA1[Engine] En el fichero '%s':%d falta la comilla de cierre.\n", m_Name.c_str(), line);
        return false;
    }
    text.AssignSubstring(open + 1, 0, static_cast<unsigned>(close - open - 1));
    m_pCursor = const_cast<char*>(close) + 1;
    return true;
}

void CQvEUtilFileTXT::GetColor(float& r, float& g, float& b, float& a)
{
    float c[4];
    for (float& v : c)
        v = GetNumber();
    if (c[0] > 1.0f || c[1] > 1.0f || c[2] > 1.0f || c[3] > 1.0f)
        for (float& v : c)
            v *= 0.003921569f;
    for (float& v : c)
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    r = c[0];
    g = c[1];
    b = c[2];
    a = c[3];
}

bool CQvEUtilFileTXT::Accept(char c)
{
    if (AtEnd())
        return false;
    const char* end = TextEnd();
    while (m_pCursor < end && IsBlank(*m_pCursor))
        ++m_pCursor;
    if (m_pCursor < end && *m_pCursor == c && c != 0)
    {
        ++m_pCursor;
        return true;
    }
    return false;
}

char CQvEUtilFileTXT::PeekChar()
{
    if (AtEnd())
        return 0;
    const char* end = TextEnd();
    while (m_pCursor < end && IsBlank(*m_pCursor))
        ++m_pCursor;
    return AtEnd() ? 0 : *m_pCursor;
}

char CQvEUtilFileTXT::GetChar()
{
    if (AtEnd())
        return 0;
    return *m_pCursor++;
}

void CQvEUtilFileTXT::SkipBlock(bool alreadyInside)
{
    if (!alreadyInside)
    {
        for (;;)
        {
            if (AtEnd())
                return;
            if (GetChar() == '{')
                break;
        }
    }
    int depth = 1;
    for (;;)
    {
        if (AtEnd())
            return;
        char c = GetChar();
        if (c == '{')
        {
            ++depth;
        }
        else if (c == '}')
        {
            if (depth == 1)
                return;
            --depth;
        }
    }
}

void CQvEUtilFileTXT::SkipTokenBlock(CQvEString& scratch)
{
    GetToken(scratch);
    if (!(scratch == "{"))
        return;
    int depth = 1;
    while (GetToken(scratch))
    {
        if (scratch == "{")
        {
            ++depth;
        }
        else if (scratch == "}")
        {
            if (--depth == 0)
                return;
        }
    }
}

bool CQvEUtilFileTXT::NextLine()
{
    for (;;)
    {
        if (AtEnd())
            return false;
        const char* end = TextEnd();
        const char* lf = static_cast<const char*>(std::memchr(m_pCursor, '\n', static_cast<size_t>(end - m_pCursor)));
        if (!lf)
        {
            m_pCursor = nullptr;
            return false;
        }
        m_pCursor = const_cast<char*>(lf) + 1;
        SkipSeparators(false);
        if (!AtEnd() && m_pCursor[0] == '/' && m_pCursor[1] == '/')
            continue;
        return true;
    }
}

bool CQvEUtilFileTXT::GetRawLine(CQvEString& line)
{
    for (;;)
    {
        line = "";
        if (AtEnd())
            return false;
        const char* end = TextEnd();
        const char* start = m_pCursor;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
        // A last line without a line feed is a line all the same.
        const char* stop = lf ? lf + 1 : end;
        size_t len = 0;
        while (start + len < stop && start[len])
            ++len;
        line.AssignSubstring(start, 0, static_cast<unsigned>(len));
        m_pCursor = const_cast<char*>(stop);
        SkipSeparators(true);
        if (start[0] == '/' && start[1] == '/')
            continue;
        return true;
    }
}

bool CQvEUtilFileTXT::GetTrimmedLine(CQvEString& line)
{
    if (!GetRawLine(line))
        return false;
    const char* s = line.c_str();
    const char* comment = std::strstr(s, "//");
    size_t len = comment ? static_cast<size_t>(comment - s) : std::strlen(s);
    while (len > 0 && static_cast<unsigned char>(s[len - 1]) < static_cast<unsigned char>('!'))
        --len;
    CQvEString copy(line);
    line.AssignSubstring(copy.c_str(), 0, static_cast<unsigned>(len));
    return true;
}

bool CQvEUtilFileTXT::GetLine(char** out)
{
    for (;;)
    {
        if (AtEnd())
            return false;
        char* end = const_cast<char*>(TextEnd());
        char* start = m_pCursor;
        char* stop = start;
        while (stop < end && *stop && *stop != '\n' && !(stop[0] == '/' && stop[1] == '/'))
            ++stop;
        char* lf = static_cast<char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
        char* next = lf ? lf + 1 : end;
        char* last = stop;
        while (last > start && IsBlank(last[-1]))
            --last;
        m_pCursor = next;
        if (last == start)
            continue;
        *last = 0;
        *out = start;
        return true;
    }
}

int CQvEUtilFileTXT::GetLineNumber() const
{
    if (!m_pBuffer)
        return 1;
    const char* stop = m_pCursor ? m_pCursor : TextEnd();
    int line = 1;
    for (const char* p = m_pBuffer; p < stop; ++p)
        if (*p == '\n')
            ++line;
    return line;
}
