#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files/QvEUtilFileTXT.h"
#include "support/TraceCapture.h"

namespace {

CQvEUtilFileTXT Text(const char* text) { return CQvEUtilFileTXT(text, static_cast<int>(std::strlen(text))); }

std::vector<std::string> Tokens(const char* text, bool keepCase = false, bool skipSeparators = true)
{
    CQvEUtilFileTXT file(text, static_cast<int>(std::strlen(text)));
    std::vector<std::string> out;
    char token[128];
    while (file.ReadToken(token, sizeof(token), keepCase, skipSeparators))
        out.push_back(token);
    return out;
}

using Words = std::vector<std::string>;

} // namespace

TEST(QvEUtilFileTXTTest, TokensFollowTheSeparatorBreakAndCommentRules)
{
    struct Case
    {
        const char* text;
        Words tokens;
    };
    const Case cases[] = {
        {"word(1,2);", {"WORD", "1", "2"}},
        {"{a}", {"{", "A", "}"}},
        {"w}; next", {"W", "};", "NEXT"}},
        {"w};next", {"W", "};NEXT"}},
        {"{abc def}", {"{", "ABC", "DEF", "}"}},
        {"// whole line\nA", {"A"}},
        {"//one\n//two\n  B", {"B"}},
        {"A REM the rest of the line\nB", {"A", "B"}},
        {"A rem, lower case too\nB", {"A", "B"}},
        {"A /* { } */ B /*x*/C", {"A", "B", "C"}},
        {"B/*glued*/", {"B/*GLUED*/"}},
        {"A /* never closed", {"A"}},
        {"  \t\r\n  ", {}},
        {"", {}},
        {"\"quoted\" x", {"\"QUOTED\"", "X"}},
        {"s\xED", {"S\xCD"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;

    EXPECT_EQ(Tokens("Mixed Case", true), (Words{"Mixed", "Case"}));
    // With spaces only skipped, the breaks at the start of a word stay in it.
    EXPECT_EQ(Tokens("(a) b", false, false), (Words{"(A)", "B"}));
    // A word after a line break is read once (the cursor follows the word).
    EXPECT_EQ(Tokens("A\nB", false, false), (Words{"A", "B"}));
}

TEST(QvEUtilFileTXTTest, NumbersSkipToTheNextNumberCharacter)
{
    CQvEUtilFileTXT f = Text("x = 12.5 7 .5 9 1e5 2 -3e-2 -");
    EXPECT_EQ(f.GetInteger(), 12); // ".5" goes with it
    EXPECT_EQ(f.GetInteger(), 7);
    EXPECT_EQ(f.GetInteger(), 0); // a fraction without leading digit
    EXPECT_EQ(f.GetInteger(), 9);
    EXPECT_FLOAT_EQ(f.GetNumber(), 100000.0f);
    EXPECT_FLOAT_EQ(f.GetNumber(), 2.0f); // the exponent was taken with its number
    EXPECT_FLOAT_EQ(f.GetNumber(), -0.03f);
    {
        CTraceCapture trace;
        EXPECT_EQ(f.GetNumber(), 0.0f);
        EXPECT_TRUE(
            trace.Contains("#![Engine] Se ha llamado a CQvEUtilFileTXT::GetNumber sin haber un número a coger."));
    }
    EXPECT_TRUE(f.AtEnd());

    CQvEUtilFileTXT words = Text("no digits here");
    EXPECT_EQ(words.GetInteger(), 0);
    EXPECT_TRUE(words.AtEnd());

    CQvEUtilFileTXT u = Text("-1 4294967295 0x1f");
    EXPECT_EQ(u.GetUnsigned(), 4294967295u);
    EXPECT_EQ(u.GetUnsigned(), 4294967295u);
    EXPECT_EQ(u.GetNumber(), 0.0f); // no hexadecimal form
}

TEST(QvEUtilFileTXTTest, BoolWords)
{
    struct Case
    {
        const char* word;
        bool value;
        bool logged;
    };
    const Case cases[] = {
        {"yes", true, false},    {"SI", true, false}, {"s\xED", true, false}, {"on", true, false},
        {"True", true, false},   {"1", true, false},  {"no", false, false},   {"Off", false, false},
        {"FALSE", false, false}, {"0", false, false}, {"2", false, true},     {"yess", false, true},
    };
    CTraceCapture trace;
    for (const Case& c : cases)
    {
        size_t before = trace.Lines().size();
        CQvEUtilFileTXT f = Text(c.word);
        EXPECT_EQ(f.GetBool(), c.value) << c.word;
        EXPECT_EQ(trace.Lines().size() - before, c.logged ? 1u : 0u) << c.word;
    }
    EXPECT_TRUE(trace.Contains("#!ERROR: Se esperaba un YES-NO y se ha encontrado 2"));
}

TEST(QvEUtilFileTXTTest, QuotedStrings)
{
    CQvEString s;
    CQvEUtilFileTXT f = Text("  skipped \"hello world\" \"\"(\"x\")");
    EXPECT_TRUE(f.GetQuotedString(s));
    EXPECT_STREQ(s.c_str(), "hello world");
    EXPECT_TRUE(f.GetQuotedString(s));
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_TRUE(f.GetQuotedString(s));
    EXPECT_STREQ(s.c_str(), "x");
    EXPECT_FALSE(f.GetQuotedString(s));

    CTraceCapture trace;
    CQvEUtilFileTXT open("first\nsecond \"never closed", 26, "t.txt");
    EXPECT_FALSE(open.GetQuotedString(s));
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_TRUE(trace.Contains("#¡[Engine] En el fichero 't.txt':2 falta la comilla de cierre."));
    // The cursor stays in front of the text, so it is read as words.
    CQvEString token;
    EXPECT_TRUE(open.GetToken(token));
    EXPECT_STREQ(token.c_str(), "FIRST");
}

TEST(QvEUtilFileTXTTest, Colors)
{
    float r, g, b, a;
    CQvEUtilFileTXT unit = Text("0.5 0 1 0.25");
    unit.GetColor(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(g, 0.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    CQvEUtilFileTXT bytes = Text("255, 0, 51, 1");
    bytes.GetColor(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.0f);
    EXPECT_NEAR(b, 0.2f, 1e-6f);
    EXPECT_NEAR(a, 1.0f / 255.0f, 1e-6f);
    CQvEUtilFileTXT clamped = Text("-1 300 2 0");
    clamped.GetColor(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(g, 1.0f);
}

TEST(QvEUtilFileTXTTest, BlocksUngetAcceptAndExpect)
{
    CQvEString scratch;
    CQvEUtilFileTXT block = Text("x { a { \"}\" } b } after");
    block.SkipBlock(false);
    // Braces inside quotes count for the character skip.
    CQvEString token;
    block.GetToken(token);
    EXPECT_STREQ(token.c_str(), "B");

    CQvEUtilFileTXT tokens = Text("{ a /* } */ { b } } after");
    tokens.SkipTokenBlock(scratch);
    tokens.GetToken(token);
    EXPECT_STREQ(token.c_str(), "AFTER");

    CQvEUtilFileTXT single = Text("word next");
    single.SkipTokenBlock(scratch);
    single.GetToken(token);
    EXPECT_STREQ(token.c_str(), "NEXT");

    CQvEUtilFileTXT unget = Text("alpha beta;{");
    unget.GetToken(token);
    unget.GetToken(token);
    unget.UngetToken();
    unget.GetToken(token);
    EXPECT_STREQ(token.c_str(), "BETA");
    unget.GetToken(token);
    EXPECT_STREQ(token.c_str(), "{");
    unget.UngetToken();
    unget.GetToken(token);
    EXPECT_STREQ(token.c_str(), "{");

    CQvEUtilFileTXT accept = Text("  \n = 1");
    EXPECT_FALSE(accept.Accept(':'));
    EXPECT_TRUE(accept.Accept('='));
    EXPECT_EQ(accept.GetInteger(), 1);

    CTraceCapture trace;
    size_t before = trace.Lines().size();
    CQvEUtilFileTXT expect("{\n\nfoo", 6, "obj.qobj");
    expect.Expect("{");
    expect.Expect("bar");
    EXPECT_EQ(trace.Lines().size() - before, 1u);
    EXPECT_TRUE(trace.Contains("#![Engine] En el fichero 'obj.qobj':2 se esperaba 'bar' y se ha encontrado 'FOO'"));
    EXPECT_EQ(expect.GetLineNumber(), 3);
}

TEST(QvEUtilFileTXTTest, LineReaders)
{
    CQvEString line;
    CQvEUtilFileTXT raw = Text("first line\n// comment\n   second // tail  \nlast without feed");
    ASSERT_TRUE(raw.GetRawLine(line));
    EXPECT_STREQ(line.c_str(), "first line\n");
    ASSERT_TRUE(raw.GetTrimmedLine(line));
    EXPECT_STREQ(line.c_str(), "second");
    ASSERT_TRUE(raw.GetRawLine(line));
    EXPECT_STREQ(line.c_str(), "last without feed");
    EXPECT_FALSE(raw.GetRawLine(line));

    CQvEUtilFileTXT trimmed = Text("caf\xE9\t \r\n");
    ASSERT_TRUE(trimmed.GetTrimmedLine(line));
    EXPECT_STREQ(line.c_str(), "caf\xE9");

    // Only blanks are trimmed: a form feed stays with its line.
    const char text[] = "one  \n\n   \n// only a comment\ntwo // c\nthree\f";
    CQvEUtilFileTXT lines(text, static_cast<int>(sizeof(text) - 1));
    std::vector<std::string> got;
    char* p = nullptr;
    while (lines.GetLine(&p))
        got.push_back(p);
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three\f"}));

    CQvEUtilFileTXT next = Text("a b\n\n  // c\n  d");
    CQvEString token;
    next.GetToken(token);
    EXPECT_TRUE(next.NextLine());
    next.GetToken(token);
    EXPECT_STREQ(token.c_str(), "D");
    EXPECT_FALSE(next.NextLine());
}

TEST(QvEUtilFileTXTTest, EmptyAndMemoryTokenizers)
{
    CQvEUtilFileTXT missing("no\\such\\file.txt");
    EXPECT_TRUE(missing.IsEmpty());
    CQvEString s;
    EXPECT_FALSE(missing.GetToken(s));
    EXPECT_EQ(missing.GetInteger(), 0);
    EXPECT_FALSE(missing.GetQuotedString(s));
    EXPECT_FALSE(missing.GetRawLine(s));
    EXPECT_EQ(missing.GetChar(), 0);

    // The block's last character is read like any other (no terminator given).
    const char block[] = {'a', 'b', 'c'};
    CQvEUtilFileTXT mem(block, 3);
    EXPECT_TRUE(mem.GetToken(s));
    EXPECT_STREQ(s.c_str(), "ABC");
    CQvEUtilFileTXT digit("7", 1);
    EXPECT_EQ(digit.GetInteger(), 7);
}
