#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/QvECase.h"
#include "core/QvEFormat.h"

TEST(QvEFormatTest, ReportsTextThatDoesNotFit)
{
    struct Case
    {
        const char* text;
        int result;
        const char* written; // the first bytes of the buffer
        bool terminated;
    };
    const Case cases[] = {
        {"abc", 3, "abc", true},          {"abcd", 4, "abcd", true}, {"abcde", 5, "abcde", false},
        {"abcdefgh", -1, "abcde", false}, {"", 0, "", true},
    };
    for (const Case& c : cases)
    {
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(QvSnprintf(buffer, 5, "%s", c.text), c.result) << c.text;
        const size_t n = std::strlen(c.written);
        EXPECT_EQ(std::string(buffer, n), c.written) << c.text;
        EXPECT_EQ(buffer[n], c.terminated ? '\0' : '#') << c.text;
        EXPECT_EQ(buffer[5], '#') << c.text; // never past the limit
    }
}

TEST(QvEFormatCaseTest, Windows1252LettersMapBothWays)
{
    struct Case
    {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"abc xyz 09", "ABC XYZ 09"},
        {"\xE1\xE9\xED\xF3\xFA\xF1\xFC\xE7", "\xC1\xC9\xCD\xD3\xDA\xD1\xDC\xC7"},
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
        {"\xF7\xD7\xDF\xB5", "\xF7\xD7\xDF\xB5"}, // division, times, sharp s, micro stay
    };
    for (const Case& c : cases)
    {
        char up[32], low[32];
        std::strcpy(up, c.lower);
        std::strcpy(low, c.upper);
        EXPECT_STREQ(QvStrUpr(up), c.upper);
        EXPECT_STREQ(QvStrLwr(low), c.lower);
    }
    EXPECT_EQ(QvStrICmp("Camión", "CAMIÓN"), 0);
    EXPECT_LT(QvStrICmp("abc", "ABD"), 0);
    EXPECT_GT(QvStrICmp("abc", "AB"), 0);
    EXPECT_GT(QvStrICmp("\xE9", "z"), 0);
    EXPECT_EQ(QvStrNICmp("MODS\\a", "mods\\b", 5), 0);
}
