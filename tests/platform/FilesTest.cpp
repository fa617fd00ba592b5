#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/win/Files.h"
#include "platform/win/Paths.h"
#include "support/FileFixtures.h"

namespace {

std::string ReadAll(const std::string& programName)
{
    plat::FileHandle h = plat::OpenFileForRead(programName.c_str());
    if (h == plat::INVALID_FILE_HANDLE)
        return "<missing>";
    std::string s(plat::GetFileSize(h), '\0');
    DWORD done = 0;
    plat::ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &done);
    plat::CloseFile(h);
    return s.substr(0, done);
}

std::vector<std::string> List(const std::string& pattern)
{
    std::vector<std::string> names;
    plat::FindData fd;
    plat::FindHandle h = plat::FindFirstFile(pattern.c_str(), &fd);
    if (!h)
        return names;
    do
        names.push_back(std::string(fd.name) + (fd.isDirectory ? "/" : ""));
    while (plat::FindNextFile(h, &fd));
    plat::FindClose(h);
    return names;
}

TEST(FilesTest, NamesMatchOnDiskWithoutRegardToCase)
{
    CTempFolder dir;
    dir.Write("Data/SubDir/MixedCase.Txt", "mixed");
    // "España.txt" on disk (UTF-8); the program spells it in Windows-1252.
    dir.Write("Data/Espa\xC3\xB1"
              "a.txt",
              "ene");

    EXPECT_EQ(ReadAll(dir.Program("DATA\\SUBDIR\\MIXEDCASE.TXT")), "mixed");
    EXPECT_EQ(ReadAll(dir.Program("data\\subdir\\mixedcase.txt")), "mixed");
    EXPECT_EQ(ReadAll(dir.Program("DATA\\ESPA\xD1"
                                  "A.TXT")),
              "ene");
    EXPECT_EQ(ReadAll(dir.Program("DATA\\SUBDIR\\OTHER.TXT")), "<missing>");
    // A folder is not a file.
    EXPECT_EQ(plat::OpenFileForRead(dir.Program("DATA\\SUBDIR").c_str()), plat::INVALID_FILE_HANDLE);
}

TEST(FilesTest, NewFilesAreFoundAfterTheListingWasCached)
{
    CTempFolder dir;
    dir.Write("Data/old.txt", "old");
    ASSERT_EQ(ReadAll(dir.Program("DATA\\OLD.TXT")), "old"); // lists "Data"
    EXPECT_EQ(ReadAll(dir.Program("DATA\\NEW.TXT")), "<missing>");

    // Created through the layer, under a folder spelled in other case.
    plat::FileHandle h = plat::CreateFileForWrite(dir.Program("DATA\\New.txt").c_str(), false);
    ASSERT_NE(h, plat::INVALID_FILE_HANDLE);
    DWORD done = 0;
    plat::WriteFile(h, "new", 3, &done);
    plat::CloseFile(h);
    EXPECT_TRUE(std::filesystem::exists(dir.Host("Data/New.txt")));
    EXPECT_EQ(ReadAll(dir.Program("DATA\\NEW.TXT")), "new");

    // Created behind the layer's back.
    dir.Write("Data/Outside.txt", "out");
    EXPECT_EQ(ReadAll(dir.Program("DATA\\OUTSIDE.TXT")), "out");

    // Rewriting an existing name keeps its disk spelling.
    h = plat::CreateFileForWrite(dir.Program("DATA\\OUTSIDE.TXT").c_str(), false);
    ASSERT_NE(h, plat::INVALID_FILE_HANDLE);
    plat::CloseFile(h);
    EXPECT_EQ(dir.Read("Data/Outside.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(dir.Host("Data/OUTSIDE.TXT")));
}

TEST(FilesTest, WildcardRules)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"readme", "*.*", false},
        {"a.b", "*.*", true},
        {"pack.qcm", "*.QCM", true},
        {"pack.qcmx", "*.qcm", false},
        {"x", "x.*", false},
        {"x.txt", "x.*", true},
        {"x.", "x.*", true},
        {"..", "*.*", true},
        {"a.b.c", "*.c", true},
        {"aXbXc", "*X*X*c", true},
        {"aXbc", "*X*X*c", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"abc", "a*c", true},
        {"abd", "a*c", false},
        {"DATA\\SUB\\Y.TXT", "DATA\\*.TXT", true},
        {"\xF1", "\xD1", true},
        {"", "*", true},
        {"a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchFileName(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    // Many stars against a long name that never matches: no backtracking blow-up.
    EXPECT_FALSE(plat::MatchFileName(std::string(200, 'a').c_str(),
                                     (std::string(30, '*') + std::string(30, 'a') + "*b").c_str()));
}

TEST(FilesTest, ListingIncludesDotFoldersInAFixedOrder)
{
    CTempFolder dir;
    dir.Write("b.txt", "");
    dir.Write("A.TXT", "");
    dir.Write("readme", "");
    dir.Write("Sub/c.txt", "");
    const std::vector<std::string> all = {"./", "../", "A.TXT", "b.txt", "readme", "Sub/"};
    EXPECT_EQ(List(dir.Program("*")), all);
    EXPECT_EQ(List(dir.Program("*.*")), (std::vector<std::string>{"./", "../", "A.TXT", "b.txt"}));
    EXPECT_EQ(List(dir.Program("*.txt")), (std::vector<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(List(dir.Program("SUB\\*")), (std::vector<std::string>{"./", "../", "c.txt"}));
    EXPECT_TRUE(List(dir.Program("MISSING\\*")).empty());
}

TEST(FilesTest, CurrentDirectoryInTheProgramsForm)
{
    CTempFolder dir;
    dir.Write("Work/x.txt", "x");
    char saved[4096];
    ASSERT_TRUE(plat::GetCurrentDirectory(sizeof saved, saved));

    ASSERT_TRUE(plat::SetCurrentDirectory(dir.Program("WORK").c_str()));
    char now[4096];
    ASSERT_TRUE(plat::GetCurrentDirectory(sizeof now, now));
    EXPECT_EQ(std::string(now), dir.Program("Work"));
    EXPECT_EQ(ReadAll("X.TXT"), "x");
    char tiny[4];
    EXPECT_FALSE(plat::GetCurrentDirectory(sizeof tiny, tiny));

    ASSERT_TRUE(plat::SetCurrentDirectory(saved));
}

TEST(FilesTest, DiskNamesComeBackInWindows1252)
{
    struct Case
    {
        const char* utf8;
        const char* cp1252;
        bool roundTrip;
    };
    const Case cases[] = {
        {"plain", "plain", true},
        {"Espa\xC3\xB1"
         "a",
         "Espa\xF1"
         "a",
         true},
        {"\xE2\x82\xAC"
         "uro",
         "\x80"
         "uro",
         true},                                           // euro sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94", true}, // quotes
        {"\xC2\x81", "\x81", true},                       // a byte the code page leaves undefined
        {"\xE4\xB8\xAD", "?", false},                     // no such letter in the code page
        {"\xF1x", "\xF1x", false},                        // not UTF-8: taken as the code page
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(plat::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        if (c.roundTrip)
        {
            EXPECT_EQ(plat::NativePath(c.cp1252), c.utf8);
        }
    }
}

} // namespace
