#pragma once
// The engine's text: 8-bit bytes (Windows-1252) in a TQvEDArray<char> whose
// count includes the terminating NUL. Empty strings without a buffer of their
// own share one static empty buffer, so making and dropping them allocates
// nothing. A buffer is replaced, by one of exactly the size needed, only when
// the text no longer fits: buffers never shrink, and copies never share.
#include <cstdarg>
#include <cstdint>

#include "core/QvEDArray.h"

class CQvEString : public TQvEDArray<char>
{
public:
    CQvEString()
    {
        data = s_EmptyBuffer;
        count = 1;
        capacity = 1;
    }
    // A null text gives the empty string.
    CQvEString(const char* text);
    CQvEString(const CQvEString& src);
    // `length` bytes of `src` from `start` (both limited to the source).
    CQvEString(const CQvEString& src, unsigned start, unsigned length);
    ~CQvEString() override;

    static CQvEString FromFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    CQvEString& operator=(const CQvEString& src);
    CQvEString& operator=(const char* text);

    // The core step: count becomes n; a buffer of exactly n bytes replaces
    // the old one only when n exceeds the capacity, carrying min(count, n)
    // bytes over when `keep` is set. The caller writes the NUL.
    void SetLength(uint32_t n, bool keep);

    void AssignSubstring(const char* text, unsigned start, unsigned length);
    void AssignUpper(const CQvEString& src);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    // Empties the text; the buffer and its capacity stay.
    void Clear();

    CQvEString& operator+=(const char* text);
    CQvEString& operator+=(const CQvEString& text);
    void AppendSubstring(const char* text, unsigned start, unsigned length);
    void AppendFrom(const char* text, unsigned start);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args);

    // Removes the first n characters.
    void EraseLeft(unsigned n);
    // Drops leading and trailing characters found in `set`.
    void Trim(const char* set);
    // Replaces every occurrence, never re-scanning inserted text; true when
    // at least one was replaced.
    bool Replace(const char* pattern, const char* replacement);
    // Keeps what follows the last backslash.
    void StripPath();
    // Cuts at the last '.', unless a backslash follows it.
    void RemoveExtension();

    bool operator==(const CQvEString& other) const;
    bool operator!=(const CQvEString& other) const { return !(*this == other); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    // strcmp order: bytes unsigned, a prefix first.
    bool operator<(const CQvEString& other) const;

    bool StartsWith(const CQvEString& prefix) const;
    bool StartsWithNoCase(const CQvEString& prefix) const;
    bool BeginsWithNoCase(const char* prefix) const;
    // Without regard to case.
    bool EndsWith(const char* suffix) const;

    // Index at or after `start`, or -1.
    int FindChar(char c, int start = 0) const;
    int FindNoCase(const char* pattern, int start = 0) const;
    int CountOccurrences(const char* pattern) const;
    // Parts between separators; empty parts are kept unless `skipEmpty`.
    // Returns the number of parts in `out`.
    int Split(TQvEDArray<CQvEString>& out, char separator, bool skipEmpty) const;

    const char* c_str() const { return data; }
    uint32_t Length() const { return count - 1; }
    bool IsEmpty() const { return count <= 1; }

    // Releases the buffer unless it is the shared empty one, and leaves the
    // string empty on the shared buffer.
    void Free() override;

    static bool IsSharedEmpty(const char* buffer) { return buffer == s_EmptyBuffer; }

private:
    void AppendBytes(const char* bytes, uint32_t length);
    void Terminate()
    {
        if (data != s_EmptyBuffer)
            data[count - 1] = '\0';
    }

    static inline char s_EmptyBuffer[1] = {0};
};

CQvEString operator+(const CQvEString& left, const CQvEString& right);
CQvEString operator+(const CQvEString& left, const char* right);

// Element release for containers of strings.
void DestroyStringElement(CQvEString* element);
