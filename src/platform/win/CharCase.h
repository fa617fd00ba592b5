#pragma once
// The Windows-1252 case mapping that the system's text and file-name
// functions use (upper- and lower-case forms of every byte). The accented
// letters of the code page map too; no other byte changes.
#include <array>

namespace plat {

struct CaseTables1252
{
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr CaseTables1252 MakeCaseTables1252()
{
    CaseTables1252 t;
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

inline constexpr CaseTables1252 kCase1252 = MakeCaseTables1252();

inline unsigned char CharUpper1252(unsigned char c) { return kCase1252.upper[c]; }

inline unsigned char CharLower1252(unsigned char c) { return kCase1252.lower[c]; }

} // namespace plat
