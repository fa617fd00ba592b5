#include "core/QvEString.h"

#include <cstring>

#include "core/QvECase.h"
#include "core/QvEFormat.h"

namespace {

char* AllocateText(uint32_t n)
{
    char* p = static_cast<char*>(std::malloc(n));
    if (!p)
        QvEArrayOutOfMemory(n);
    return p;
}

// Formatting first goes through a stack buffer of this size.
constexpr uint32_t kFormatChunk = 4096;

} // namespace

CQvEString::CQvEString(const char* text)
{
    if (!text)
    {
        data = s_EmptyBuffer;
        count = 1;
        capacity = 1;
        return;
    }
    const uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
    data = AllocateText(n);
    std::memcpy(data, text, n);
    count = n;
    capacity = n;
}

CQvEString::CQvEString(const CQvEString& src) : TQvEDArray<char>()
{
    data = AllocateText(src.count);
    std::memcpy(data, src.data, src.count);
    count = src.count;
    capacity = src.count;
}

CQvEString::CQvEString(const CQvEString& src, unsigned start, unsigned length)
{
    const uint32_t srcLength = src.Length();
    if (start > srcLength)
        start = srcLength;
    if (length > srcLength - start)
        length = srcLength - start;
    data = AllocateText(length + 1);
    std::memcpy(data, src.data + start, length);
    data[length] = '\0';
    count = length + 1;
    capacity = length + 1;
}

CQvEString::~CQvEString()
{
    if (data != s_EmptyBuffer)
        std::free(data);
    data = nullptr;
    count = 0;
    capacity = 0;
}

void CQvEString::Free()
{
    if (data != s_EmptyBuffer)
        std::free(data);
    data = s_EmptyBuffer;
    count = 1;
    capacity = 1;
}

CQvEString CQvEString::FromFormat(const char* format, ...)
{
    CQvEString s;
    va_list args;
    va_start(args, format);
    s.FormatV(format, args);
    va_end(args);
    return s;
}

void CQvEString::SetLength(uint32_t n, bool keep)
{
    if (n == 0)
        n = 1; // the NUL always has its byte
    if (capacity < n)
    {
        char* fresh = AllocateText(n);
        if (keep && data)
            std::memcpy(fresh, data, count < n ? count : n);
        if (data != s_EmptyBuffer)
            std::free(data);
        data = fresh;
        capacity = n;
    }
    count = n;
}

CQvEString& CQvEString::operator=(const CQvEString& src)
{
    if (this == &src)
        return *this;
    SetLength(src.count, false);
    if (data != s_EmptyBuffer)
        std::memcpy(data, src.data, src.count);
    return *this;
}

CQvEString& CQvEString::operator=(const char* text)
{
    if (!text)
    {
        SetLength(1, false);
        Terminate();
        return *this;
    }
    const uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
    if (Holds(text))
    {
        // Assigning a tail of our own text: it fits, so no buffer change.
        if (text != data)
            std::memmove(data, text, n);
        count = n;
        return *this;
    }
    SetLength(n, false);
    if (data != s_EmptyBuffer)
        std::memcpy(data, text, n);
    return *this;
}

void CQvEString::AssignSubstring(const char* text, unsigned start, unsigned length)
{
    if (Holds(text))
    {
        // Our own bytes: the result is no longer than the text, so it fits.
        std::memmove(data, text + start, length);
        count = length + 1;
        Terminate();
        return;
    }
    SetLength(length + 1, false);
    if (length)
        std::memcpy(data, text + start, length);
    Terminate();
}

void CQvEString::AssignUpper(const CQvEString& src)
{
    *this = src;
    if (data != s_EmptyBuffer)
        QvStrUpr(data);
}

void CQvEString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CQvEString::FormatV(const char* format, va_list args)
{
    // The arguments may point into this text, which emptying it first would
    // cut: the text is formatted aside, with the buffer growth of formatting
    // into an emptied string, and then taken over.
    CQvEString text;
    text.AppendFormatV(format, args);
    SetLength(text.capacity, false);
    std::memcpy(data, text.data, text.count);
    count = text.count;
}

void CQvEString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CQvEString::AppendFormatV(const char* format, va_list args)
{
    const uint32_t start = count - 1;
    char stackBuffer[kFormatChunk];
    va_list attempt;
    va_copy(attempt, args);
    int n = QvVsnprintf(stackBuffer, kFormatChunk - 1, format, attempt);
    va_end(attempt);
    if (n >= 0)
    {
        SetLength(start + static_cast<uint32_t>(n) + 1, true);
        std::memcpy(data + start, stackBuffer, static_cast<size_t>(n));
        Terminate();
        return;
    }
    // Too long for the stack: format into a scratch string growing by a
    // chunk per attempt. Not into this string itself: an argument may point
    // into our text, which a growth would free and the output overwrite.
    CQvEString scratch;
    do
    {
        scratch.SetLength(qvarray_detail::SaturatingAdd(scratch.count, kFormatChunk), false);
        va_copy(attempt, args);
        n = QvVsnprintf(scratch.data, scratch.count - 1, format, attempt);
        va_end(attempt);
    } while (n < 0);
    // The string grows by the same chunks as the scratch did.
    SetLength(qvarray_detail::SaturatingAdd(start, scratch.count), true);
    std::memcpy(data + start, scratch.data, static_cast<size_t>(n));
    count = start + static_cast<uint32_t>(n) + 1;
    Terminate();
}

void CQvEString::Clear()
{
    SetLength(1, true);
    Terminate();
}

void CQvEString::AppendBytes(const char* bytes, uint32_t length)
{
    if (length == 0)
        return;
    if (Holds(bytes))
    {
        // Our own bytes would be freed by a growth; copy them out first.
        const CQvEString copy(*this, static_cast<unsigned>(bytes - data), length);
        AppendBytes(copy.data, length);
        return;
    }
    const uint32_t start = count - 1;
    SetLength(count + length, true);
    std::memcpy(data + start, bytes, length);
    Terminate();
}

CQvEString& CQvEString::operator+=(const char* text)
{
    if (text)
        AppendBytes(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

CQvEString& CQvEString::operator+=(const CQvEString& text)
{
    AppendBytes(text.data, text.count - 1);
    return *this;
}

void CQvEString::AppendSubstring(const char* text, unsigned start, unsigned length)
{
    AppendBytes(text + start, length);
}

void CQvEString::AppendFrom(const char* text, unsigned start)
{
    AppendBytes(text + start, static_cast<uint32_t>(std::strlen(text + start)));
}

CQvEString operator+(const CQvEString& left, const CQvEString& right)
{
    CQvEString result(left);
    result += right;
    return result;
}

CQvEString operator+(const CQvEString& left, const char* right)
{
    CQvEString result(left);
    result += right;
    return result;
}

void CQvEString::EraseLeft(unsigned n)
{
    const uint32_t length = Length();
    if (n > length)
        n = length;
    if (n == 0)
        return;
    std::memmove(data, data + n, length - n);
    SetLength(count - n, true);
    Terminate();
}

void CQvEString::Trim(const char* set)
{
    const uint32_t length = Length();
    const size_t setLength = set ? std::strlen(set) : 0;
    auto inSet = [set, setLength](char c) {
        return c != '\0' && setLength && std::memchr(set, c, setLength) != nullptr;
    };
    uint32_t first = 0;
    while (first < length && inSet(data[first]))
        ++first;
    // The backward scan stops at index 1; index 0 is the leading scan's.
    uint32_t end = length;
    while (end > 1 && inSet(data[end - 1]))
        --end;
    const uint32_t kept = first < end ? end - first : 0;
    if (kept == length)
        return;
    if (kept)
        std::memmove(data, data + first, kept);
    SetLength(kept + 1, true);
    Terminate();
}

bool CQvEString::Replace(const char* pattern, const char* replacement)
{
    // An empty pattern would match forever without advancing.
    if (!pattern || !*pattern)
        return false;
    // Both texts may point into this string, which the first replacement
    // cuts and may move: work from copies.
    const CQvEString what(pattern);
    const CQvEString with(replacement);
    const uint32_t patternLength = what.Length();
    bool replaced = false;
    uint32_t scan = 0;
    for (;;)
    {
        const char* hit = std::strstr(data + scan, what.data);
        if (!hit)
            break;
        const auto at = static_cast<uint32_t>(hit - data);
        const char* tailStart = data + at + patternLength;
        CQvEString tail;
        if (*tailStart)
            tail = tailStart;
        count = at + 1;
        Terminate();
        *this += with;
        *this += tail;
        scan = at + with.Length();
        replaced = true;
    }
    return replaced;
}

void CQvEString::StripPath()
{
    const char* slash = std::strrchr(data, '\\');
    if (slash)
        EraseLeft(static_cast<unsigned>(slash - data) + 1);
}

void CQvEString::RemoveExtension()
{
    const char* dot = std::strrchr(data, '.');
    if (!dot || std::strchr(dot, '\\'))
        return;
    SetLength(static_cast<uint32_t>(dot - data) + 1, true);
    Terminate();
}

bool CQvEString::operator==(const CQvEString& other) const
{
    return count == other.count && std::memcmp(data, other.data, count) == 0;
}

bool CQvEString::operator==(const char* text) const { return std::strcmp(data, text ? text : "") == 0; }

bool CQvEString::operator<(const CQvEString& other) const { return std::strcmp(data, other.data) < 0; }

bool CQvEString::StartsWith(const CQvEString& prefix) const
{
    return prefix.Length() <= Length() && std::memcmp(data, prefix.data, prefix.Length()) == 0;
}

bool CQvEString::StartsWithNoCase(const CQvEString& prefix) const
{
    return prefix.Length() <= Length() && QvStrNICmp(data, prefix.data, prefix.Length()) == 0;
}

bool CQvEString::BeginsWithNoCase(const char* prefix) const
{
    const size_t n = std::strlen(prefix);
    return n <= Length() && QvStrNICmp(data, prefix, n) == 0;
}

bool CQvEString::EndsWith(const char* suffix) const
{
    const size_t n = std::strlen(suffix);
    return n <= Length() && QvStrNICmp(data + Length() - n, suffix, n) == 0;
}

int CQvEString::FindChar(char c, int start) const
{
    const uint32_t length = Length();
    if (start < 0 || static_cast<uint32_t>(start) >= length)
        return -1;
    const void* hit = std::memchr(data + start, c, length - static_cast<uint32_t>(start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - data) : -1;
}

int CQvEString::FindNoCase(const char* pattern, int start) const
{
    if (start < 0 || static_cast<uint32_t>(start) > Length())
        return -1;
    CQvEString text(*this);
    CQvEString lowered(pattern);
    QvStrLwr(text.data);
    QvStrLwr(lowered.data);
    const char* hit = std::strstr(text.data + start, lowered.data);
    return hit ? static_cast<int>(hit - text.data) : -1;
}

int CQvEString::CountOccurrences(const char* pattern) const
{
    if (!pattern || !*pattern)
        return 0;
    const size_t patternLength = std::strlen(pattern);
    int found = 0;
    for (const char* p = std::strstr(data, pattern); p; p = std::strstr(p + patternLength, pattern))
        ++found;
    return found;
}

int CQvEString::Split(TQvEDArray<CQvEString>& out, char separator, bool skipEmpty) const
{
    out.count = 0;
    const uint32_t length = Length();
    uint32_t partStart = 0;
    for (uint32_t i = 0; i <= length; ++i)
    {
        if (i < length && data[i] != separator)
            continue;
        const uint32_t partLength = i - partStart;
        if (partLength || !skipEmpty)
        {
            out.Grow();
            out.data[out.count++].AssignSubstring(data, partStart, partLength);
        }
        partStart = i + 1;
    }
    return static_cast<int>(out.count);
}

void DestroyStringElement(CQvEString* element) { element->Free(); }
