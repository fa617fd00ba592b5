#include "core/QvECase.h"

#include <cstring>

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

bool KeyLess64(const char* a, const char* b)
{
    for (int i = 0; i < 64; ++i)
    {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y;
    }
    return false;
}

void MakeUpperKey64(char (&buffer)[65], const char* name)
{
    std::memset(buffer, 0, sizeof buffer);
    if (!name)
        return;
    const size_t length = std::strlen(name);
    std::memcpy(buffer, name + (length > 64 ? length - 64 : 0), length > 64 ? 64 : length);
    QvStrUpr(buffer);
}
