#include "core/QvECase.h"

#include "platform/win/CharCase.h"

namespace {

constexpr const plat::CaseTables1252& kCase = plat::kCase1252;

} // namespace

unsigned char QvToUpper(unsigned char c) { return kCase.upper[c]; }

unsigned char QvToLower(unsigned char c) { return kCase.lower[c]; }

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

int QvStrICmp(const char* a, const char* b) { return QvStrNICmp(a, b, static_cast<size_t>(-1)); }
