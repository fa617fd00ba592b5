#include "core/QvECase.h"

#include <array>

namespace {

struct CaseTables
{
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr CaseTables MakeCaseTables()
{
    CaseTables t;
    for (int i = 0; i < 256; ++i)
    {
        t.upper[i] = static_cast<unsigned char>(i);
        t.lower[i] = static_cast<unsigned char>(i);
    }
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    // Windows-1252: Š Œ Ž Ÿ and the Latin-1 letters À..Þ except ×.
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            pair(c, c + 32);
    return t;
}

constexpr CaseTables kCase = MakeCaseTables();

} // namespace

unsigned char QvToUpper(unsigned char c)
{
    return kCase.upper[c];
}

unsigned char QvToLower(unsigned char c)
{
    return kCase.lower[c];
}

char* QvStrUpr(char* text)
{
    if (text)
        for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
            *p = kCase.upper[*p];
    return text;
}

char* QvStrLwr(char* text)
{
    if (text)
        for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
            *p = kCase.lower[*p];
    return text;
}

int QvStrNICmp(const char* a, const char* b, size_t count)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count; ++i)
    {
        const int ca = kCase.upper[pa[i]];
        const int cb = kCase.upper[pb[i]];
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

int QvStrICmp(const char* a, const char* b)
{
    return QvStrNICmp(a, b, static_cast<size_t>(-1));
}
