#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvEString.h"

namespace {

std::string Str(const CQvEString& s) { return std::string(s.c_str(), s.Length()); }

std::vector<std::string> Parts(const TQvEDArray<CQvEString>& a)
{
    std::vector<std::string> v;
    for (const CQvEString& s : a)
        v.push_back(Str(s));
    return v;
}

} // namespace

TEST(QvEStringTest, EmptyStringsShareOneBufferAndCopiesGetTheirOwn)
{
    CQvEString a;
    CQvEString b(static_cast<const char*>(nullptr));
    EXPECT_EQ(a.count, 1u);
    EXPECT_EQ(a.capacity, 1u);
    EXPECT_EQ(a.Length(), 0u);
    EXPECT_EQ(a.data, b.data);
    EXPECT_TRUE(CQvEString::IsSharedEmpty(a.data));

    CQvEString copy(a);
    EXPECT_FALSE(CQvEString::IsSharedEmpty(copy.data));
    EXPECT_EQ(copy.count, 1u);
    EXPECT_EQ(copy.capacity, 1u);
    EXPECT_EQ(copy.data[0], '\0');
}

TEST(QvEStringTest, AssignmentGrowsToExactSizeAndNeverShrinks)
{
    CQvEString s;
    s = "";
    EXPECT_TRUE(CQvEString::IsSharedEmpty(s.data));
    s = "abc";
    EXPECT_EQ(s.capacity, 4u);
    EXPECT_EQ(s.count, 4u);
    EXPECT_EQ(s, "abc");

    s = "x";
    EXPECT_EQ(s.capacity, 4u);
    EXPECT_EQ(s.count, 2u);
    s = static_cast<const char*>(nullptr);
    EXPECT_FALSE(CQvEString::IsSharedEmpty(s.data)); // a private buffer stays
    EXPECT_EQ(s.count, 1u);

    CQvEString big;
    big.SetLength(100, false);
    big.data[99] = '\0';
    big.Clear();
    EXPECT_EQ(big.count, 1u);
    EXPECT_EQ(big.capacity, 100u);
    EXPECT_EQ(big, "");

    CQvEString src("hello");
    big = src;
    EXPECT_EQ(big.capacity, 100u);
    EXPECT_EQ(big, src);
    big = big;
    EXPECT_EQ(big, "hello");
}

TEST(QvEStringTest, FormatUsesTheStackUpTo4095CharactersThenGrowsByChunks)
{
    struct Case
    {
        size_t length;
        uint32_t capacity; // exact size, or the first 4 KB step of the growing path
    };
    for (const Case& c :
         {Case{0, 1}, Case{10, 11}, Case{4095, 4096}, Case{4096, 4097}, Case{4097, 8193}, Case{10000, 12289}})
    {
        const std::string text(c.length, 'q');
        CQvEString s;
        s.Format("%s", text.c_str());
        EXPECT_EQ(Str(s), text) << c.length;
        EXPECT_EQ(s.count, c.length + 1) << c.length;
        EXPECT_EQ(s.capacity, c.capacity) << c.length;
        EXPECT_EQ(CQvEString::FromFormat("%s", text.c_str()), s);
    }
}

TEST(QvEStringTest, AppendFormatKeepsTheTextBeforeItAcrossABufferChange)
{
    const std::string tail(5000, 'z');
    CQvEString s("abc");
    s.AppendFormat("%s", tail.c_str());
    EXPECT_EQ(Str(s), "abc" + tail);

    CQvEString n("n=");
    n.AppendFormat("%d/%s", 42, "x");
    EXPECT_EQ(n, "n=42/x");
    n.Format("%05.1f", 2.25);
    EXPECT_EQ(n, "002.2");
}

TEST(QvEStringTest, PathEdits)
{
    struct Case
    {
        const char* in;
        const char* noExtension;
        const char* stripped;
    };
    const Case cases[] = {
        {"data\\ball.qom", "data\\ball", "ball.qom"},
        {"data.old\\ball", "data.old\\ball", "ball"},
        {"ball", "ball", "ball"},
        {"a\\b\\c.txt", "a\\b\\c", "c.txt"},
        {"c.txt", "c", "c.txt"},
        {"dir\\", "dir\\", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        CQvEString a(c.in);
        a.RemoveExtension();
        EXPECT_EQ(a, c.noExtension) << c.in;
        CQvEString b(c.in);
        b.StripPath();
        EXPECT_EQ(b, c.stripped) << c.in;
    }
}

TEST(QvEStringTest, TrimDropsSetCharactersAtBothEnds)
{
    struct Case
    {
        const char* in;
        const char* set;
        const char* out;
    };
    const Case cases[] = {
        {"  ab  ", " ", "ab"},
        {" ", " ", ""},
        {"    ", " ", ""},
        {"ab", " ", "ab"},
        {"a ", " ", "a"},
        {" a", " ", "a"},
        {"\t x \r\n", " \t\r\n", "x"},
        {"  ab  ", "", "  ab  "},
        {"xyaxy", "xy", "a"},
        {"", " ", ""},
    };
    for (const Case& c : cases)
    {
        CQvEString s(c.in);
        const uint32_t capacity = s.capacity;
        s.Trim(c.set);
        EXPECT_EQ(s, c.out) << '"' << c.in << "\" with \"" << c.set << '"';
        EXPECT_EQ(s.capacity, capacity);
    }
}

TEST(QvEStringTest, ReplaceNeverRescansInsertedText)
{
    struct Case
    {
        const char* in;
        const char* pattern;
        const char* with;
        const char* out;
        bool replaced;
    };
    const Case cases[] = {
        {"aXa", "a", "aa", "aaXaa", true}, {"aXa", "z", "y", "aXa", false}, {"%s-%s", "%s", "", "-", true},
        {"abab", "ab", "b", "bb", true},   {"aaa", "aa", "x", "xa", true},  {"abc", "", "x", "abc", false},
    };
    for (const Case& c : cases)
    {
        CQvEString s(c.in);
        EXPECT_EQ(s.Replace(c.pattern, c.with), c.replaced) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(QvEStringTest, SplitKeepsOrDropsEmptyParts)
{
    struct Case
    {
        const char* in;
        bool skip;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a,,b,", false, {"a", "", "b", ""}},
        {"a,,b,", true, {"a", "b"}},
        {"", false, {""}},
        {"", true, {}},
        {",x", false, {"", "x"}},
        {"one", true, {"one"}},
    };
    TQvEDArray<CQvEString> out;
    out.Append(CQvEString("stale"));
    for (const Case& c : cases)
    {
        const int n = CQvEString(c.in).Split(out, ',', c.skip);
        EXPECT_EQ(n, static_cast<int>(c.parts.size())) << c.in;
        EXPECT_EQ(Parts(out), c.parts) << c.in;
    }
}

TEST(QvEStringTest, ComparisonsAndPrefixes)
{
    EXPECT_TRUE(CQvEString("B") < CQvEString("a"));
    EXPECT_TRUE(CQvEString("ab") < CQvEString("abc"));
    EXPECT_FALSE(CQvEString("abc") < CQvEString("ab"));
    EXPECT_TRUE(CQvEString("z") < CQvEString("\xE9"));
    EXPECT_FALSE(CQvEString("abc") == CQvEString("abd"));
    EXPECT_TRUE(CQvEString("abc") != "ab");

    // An embedded zero is seen by the count comparison only.
    CQvEString zero("ab");
    zero.data[1] = '\0';
    EXPECT_FALSE(zero == CQvEString("a"));
    EXPECT_TRUE(zero == "a");

    EXPECT_TRUE(CQvEString("FILE.TXT").EndsWith(".txt"));
    EXPECT_FALSE(CQvEString("xt").EndsWith(".txt"));
    EXPECT_TRUE(CQvEString("abc").EndsWith(""));
    EXPECT_FALSE(CQvEString("Abc").StartsWith(CQvEString("a")));
    EXPECT_TRUE(CQvEString("Abc").StartsWithNoCase(CQvEString("a")));
    EXPECT_TRUE(CQvEString("Abc").StartsWith(CQvEString("")));
    EXPECT_FALSE(CQvEString("ab").StartsWith(CQvEString("abc")));
    EXPECT_TRUE(CQvEString("MODS\\x").BeginsWithNoCase("mods\\"));
    EXPECT_FALSE(CQvEString("MOD").BeginsWithNoCase("mods"));
    EXPECT_TRUE(CQvEString("S\xCD").BeginsWithNoCase("s\xED"));
}

TEST(QvEStringTest, Searches)
{
    const CQvEString s("Data\\Ball.qom.QOM");
    EXPECT_EQ(s.FindChar('.'), 9);
    EXPECT_EQ(s.FindChar('.', 10), 13);
    EXPECT_EQ(s.FindChar('#'), -1);
    EXPECT_EQ(s.FindChar('D', 100), -1);
    EXPECT_EQ(s.FindNoCase("qom"), 10);
    EXPECT_EQ(s.FindNoCase("QOM", 11), 14);
    EXPECT_EQ(s.FindNoCase("xyz"), -1);
    EXPECT_EQ(CQvEString("aaaa").CountOccurrences("aa"), 2);
    EXPECT_EQ(CQvEString("abc").CountOccurrences("d"), 0);

    TQvEDArray<CQvEString> names;
    names.Append(CQvEString("a"));
    names.Append(CQvEString("B"));
    int32_t index = 7;
    EXPECT_TRUE(names.Find(CQvEString("B"), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(names.Find(CQvEString("b"), index));
    EXPECT_EQ(index, -1);
}

TEST(QvEStringTest, EditsAndSubstrings)
{
    CQvEString s("abcdef");
    s.EraseLeft(2);
    EXPECT_EQ(s, "cdef");
    EXPECT_EQ(s.capacity, 7u);
    s.EraseLeft(10);
    EXPECT_EQ(s, "");

    EXPECT_EQ(CQvEString(CQvEString("abcdef"), 1, 3), "bcd");
    EXPECT_EQ(CQvEString(CQvEString("abc"), 2, 9), "c");
    EXPECT_EQ(CQvEString(CQvEString("abc"), 5, 1), "");

    CQvEString t;
    t.AssignSubstring("hello world", 6, 5);
    EXPECT_EQ(t, "world");
    t.AppendSubstring("0123", 1, 2);
    EXPECT_EQ(t, "world12");
    t.AppendFrom("xyz", 1);
    EXPECT_EQ(t, "world12yz");
    EXPECT_EQ(CQvEString("a") + "b" + CQvEString("c"), "abc");

    CQvEString u;
    u.AssignUpper(CQvEString("camión ñandú"));
    EXPECT_EQ(u, "CAMIÓN ÑANDÚ");
}

TEST(QvEStringTest, OwnTextAsArgumentSurvivesABufferChange)
{
    CQvEString s("abc");
    s += s;
    EXPECT_EQ(s, "abcabc");
    s += s.c_str() + 3;
    EXPECT_EQ(s, "abcabcabc");
    s = s.c_str() + 6;
    EXPECT_EQ(s, "abc");
    s.AssignSubstring(s.c_str(), 1, 2);
    EXPECT_EQ(s, "bc");
    CQvEString r("xax");
    EXPECT_TRUE(r.Replace("a", r.c_str()));
    EXPECT_EQ(r, "xxaxx");

    // A pattern taken from the string itself, whose first replacement grows it.
    CQvEString p("ab-ab-ab");
    EXPECT_TRUE(p.Replace(p.c_str() + 6, "0123456789"));
    EXPECT_EQ(p, "0123456789-0123456789-0123456789");

    // Formatting past the stack buffer with the string's own text as argument,
    // both when the buffer grows and when it already has room.
    const std::string big(3000, 'q');
    for (bool roomy : {false, true})
    {
        CQvEString f(big.c_str());
        if (roomy)
        {
            f.AppendFormat("%s", std::string(9000, 'r').c_str());
            f.AssignSubstring(big.c_str(), 0, 3000);
        }
        f.AppendFormat("%s|%s", f.c_str(), f.c_str());
        EXPECT_EQ(Str(f), big + big + "|" + big) << roomy;
    }
    // Replacing the text by a format of itself.
    for (const std::string& text : {std::string("abc"), big})
    {
        CQvEString f(text.c_str());
        f.Format("%s-%s", f.c_str(), f.c_str());
        EXPECT_EQ(Str(f), text + "-" + text) << text.size();
    }
}

TEST(QvEStringTest, FreeingAStringElementLeavesItEmpty)
{
    CQvEString s("text");
    DestroyStringElement(&s);
    EXPECT_TRUE(CQvEString::IsSharedEmpty(s.data));
    EXPECT_EQ(s.count, 1u);
    CQvEString e;
    DestroyStringElement(&e); // the shared buffer is never freed
    EXPECT_EQ(e, "");
}
