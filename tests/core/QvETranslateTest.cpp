#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/QvETranslate.h"
#include "core/files/QvEUtilFileTXT.h"
#include "support/TraceCapture.h"

namespace {

class QvETranslateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvETranslateTable::Get().Clear();
        std::string pattern = (std::filesystem::temp_directory_path() / "qvtext-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
    }

    void TearDown() override
    {
        CQvETranslateTable::Get().Clear();
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }

    std::string Write(const char* name, const std::string& text)
    {
        std::string path = m_folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string m_folder;
};

} // namespace

TEST_F(QvETranslateTest, EntriesCommentsAndLineBreaks)
{
    ReadTranslateTable(Write("TranslateTable.esp", "/* header { } */\n"
                                                   "title \"Qvendo\"\n"
                                                   "// a comment line\n"
                                                   "REM another one\n"
                                                   "Two_Lines \"first\\nsecond\"\n"
                                                   "REAL \"one\r\ntwo\"\n"
                                                   "PAREN(\"inside\")\n"
                                                   "after_paren \"ok\"\n"
                                                   "EMPTY \"\"\n")
                           .c_str());
    EXPECT_STREQ(Translate("TITLE"), "Qvendo");
    EXPECT_STREQ(Translate("title"), "Qvendo");
    EXPECT_STREQ(Translate("two_lines"), "first\nsecond");
    EXPECT_STREQ(Translate("real"), "one\r\ntwo");
    EXPECT_STREQ(Translate("Paren"), "inside");
    EXPECT_STREQ(Translate("AFTER_PAREN"), "ok");
    EXPECT_TRUE(HasTranslation("empty"));
    EXPECT_STREQ(Translate("EMPTY"), "");
    EXPECT_FALSE(HasTranslation("MISSING"));
    EXPECT_STREQ(Translate("MISSING"), "");
    EXPECT_FALSE(HasTranslation("REM"));
    EXPECT_FALSE(HasTranslation("//"));
}

TEST_F(QvETranslateTest, FirstDefinitionWinsAcrossFiles)
{
    std::string a = Write("TranslateTable.a", "KEY \"from a\"\nKEY \"again in a\"\n");
    std::string b = Write("TranslateTable.b", "key \"from b\"\nONLY_B \"b\"\n");
    LoadTranslateTable(a.c_str());
    LoadTranslateTable(b.c_str());
    EXPECT_STREQ(Translate("Key"), "from a");
    EXPECT_STREQ(Translate("only_b"), "b");
    // A missing file adds nothing and says nothing.
    CTraceCapture trace;
    size_t before = trace.Lines().size();
    LoadTranslateTable((m_folder + "/none").c_str());
    EXPECT_EQ(trace.Lines().size(), before);
}

TEST_F(QvETranslateTest, MissingClosingQuoteIsReportedAndReadOn)
{
    CTraceCapture trace;
    ReadTranslateTable(Write("TranslateTable.bad", "GOOD \"yes\"\nBAD \"never closed\nNEXT \n").c_str());
    EXPECT_STREQ(Translate("GOOD"), "yes");
    EXPECT_TRUE(HasTranslation("BAD"));
    EXPECT_STREQ(Translate("BAD"), "");
    // What follows the key is read as further keys without texts.
    EXPECT_TRUE(HasTranslation("\"NEVER"));
    EXPECT_TRUE(HasTranslation("NEXT"));
    bool reported = false;
    for (const std::string& line : trace.Lines())
        reported = reported || line.find("#¡[Engine] En el fichero '") == 0;
    EXPECT_TRUE(reported);
}
