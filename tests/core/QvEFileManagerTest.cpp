#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

std::vector<std::string> ToVector(const TQvEDArray<CQvEString>& list)
{
    std::vector<std::string> v;
    for (const CQvEString& s : list)
        v.emplace_back(s.c_str());
    return v;
}

size_t CountLines(const CTraceCapture& trace, const std::string& line)
{
    size_t n = 0;
    for (const std::string& l : trace.Lines())
        n += l == line;
    return n;
}

TEST(QvEFileManagerTest, DiskAndPackagePrecedenceByLookupOrder)
{
    CPackageFixture fx;
    fx.Dir().Write("Data/both.txt", "disk");
    fx.Dir().Write("Data/diskonly.txt", "disk");
    ASSERT_TRUE(fx.AddPackage("PKG", {{"data/both.txt", "pkg"}, {"data/pkgonly.txt", "pkg"}}));

    struct Case
    {
        int32_t order;
        const char* both;
        const char* diskOnly;
        const char* pkgOnly;
    };
    const Case cases[] = {
        {QVZIP_DISK_ONLY, "disk", "disk", "<null>"}, {QVZIP_PACKAGES_FIRST, "pkg", "disk", "pkg"},
        {QVZIP_DISK_FIRST, "disk", "disk", "pkg"},   {QVZIP_PACKAGES_ONLY, "pkg", "<null>", "pkg"},
        {7, "<null>", "<null>", "<null>"},
    };
    for (const Case& c : cases)
    {
        GetThreadZipFileFuncs()->m_iLookupOrder = c.order;
        EXPECT_EQ(fx.ReadWhole("DATA\\BOTH.TXT", false), c.both) << c.order;
        EXPECT_EQ(fx.ReadWhole("DATA\\DISKONLY.TXT", false), c.diskOnly) << c.order;
        EXPECT_EQ(fx.ReadWhole("data/pkgonly.txt", false), c.pkgOnly) << c.order;
        if (c.order <= QVZIP_PACKAGES_ONLY)
        {
            EXPECT_EQ(CQvEFileManager::Exists("DATA\\DISKONLY.TXT"), std::string(c.diskOnly) != "<null>") << c.order;
            EXPECT_EQ(CQvEFileManager::Exists("DATA\\PKGONLY.TXT"), std::string(c.pkgOnly) != "<null>") << c.order;
        }
    }
    EXPECT_EQ(CQvEFileManager::GetOpenFileCount(), 0u);
}

TEST(QvEFileManagerTest, MixedCaseDiskFileFoundByUpperCaseBackslashName)
{
    CPackageFixture fx(QVZIP_DISK_ONLY);
    fx.Dir().Write("Textures/Menu/Ball.Dds", "dds");
    EXPECT_EQ(fx.ReadWhole("TEXTURES\\MENU\\BALL.DDS"), "dds");
    EXPECT_EQ(fx.ReadWhole(fx.Dir().Program("TEXTURES\\MENU\\BALL.DDS")), "dds");
    EXPECT_TRUE(CQvEFileManager::Exists("textures\\menu\\ball.dds"));
    EXPECT_FALSE(CQvEFileManager::Exists("TEXTURES\\MENU"));
}

TEST(QvEFileManagerTest, OnlyTheLastPlaceLookedAtReportsAMissingFile)
{
    CPackageFixture fx;
    ASSERT_TRUE(fx.AddPackage("PKG", {{"x.txt", "x"}}));
    const std::string missing = "#¡[Zip] Imposible abrir: 'DATA\\NONE.TXT'";

    CTraceCapture trace;
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_DISK_FIRST;
    EXPECT_EQ(fx.ReadWhole("DATA\\NONE.TXT"), "<null>");
    EXPECT_EQ(LoggedLines(trace), std::vector<std::string>{missing});

    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_PACKAGES_FIRST;
    EXPECT_EQ(fx.ReadWhole("DATA\\NONE.TXT"), "<null>");
    EXPECT_EQ(LoggedLines(trace).size(), 1u);
}

TEST(QvEFileManagerTest, WritingNeverGoesIntoPackages)
{
    CPackageFixture fx;
    ASSERT_TRUE(fx.AddPackage("PKG", {{"out.txt", "pkg"}}));
    const std::string refused = "#![Zip] Se ha intentado abrir el fichero 'OUT.TXT' desde ZIP sin ser para lectura";

    struct Case
    {
        int32_t order;
        bool opens;
        size_t messages;
    };
    const Case cases[] = {
        {QVZIP_DISK_ONLY, true, 0},
        {QVZIP_PACKAGES_FIRST, true, 1},
        {QVZIP_DISK_FIRST, true, 0},
        {QVZIP_PACKAGES_ONLY, false, 1},
    };
    for (const Case& c : cases)
    {
        CTraceCapture trace;
        GetThreadZipFileFuncs()->m_iLookupOrder = c.order;
        CQvEFile* f = CQvEFileManager::Open("OUT.TXT", QVFILE_WRITE, true, false);
        EXPECT_EQ(f != nullptr, c.opens) << c.order;
        if (f)
        {
            EXPECT_EQ(f->Write("disk", 4), 4u);
            f->Close();
            EXPECT_EQ(fx.Dir().Read("OUT.TXT"), "disk");
        }
        EXPECT_EQ(CountLines(trace, refused), c.messages) << c.order;
    }
}

TEST(QvEFileManagerTest, WriteInMemoryReachesTheDiskAtClose)
{
    CPackageFixture fx(QVZIP_DISK_ONLY);
    CQvEFile* f = CQvEFileManager::Open("Save.dat", QVFILE_WRITE, true, true);
    ASSERT_NE(f, nullptr);
    f->Write("abc", 3);
    f->Write("de", 2);
    EXPECT_FALSE(std::filesystem::exists(fx.Dir().Host("Save.dat")));
    f->Close();
    EXPECT_EQ(fx.Dir().Read("Save.dat"), "abcde");
}

TEST(QvEFileManagerTest, WildcardListingsMergePackagesAndDisk)
{
    CPackageFixture fx;
    fx.Dir().Write("Data/disk.txt", "");
    std::filesystem::create_directories(fx.Dir().Host("Data/Folder"));
    ASSERT_TRUE(fx.AddPackage("PKG", {{"data/a.txt", "a"},
                                      {"data/sub/y.txt", "y"},
                                      {"data/sub/deeper/z.txt", "z"},
                                      {"data/other/w.bin", "w"},
                                      {"data/noext", "n"}}));
    struct Case
    {
        const char* pattern;
        uint32_t flags;
        std::vector<std::string> names;
        bool diskFound; // the result tells whether the disk search found anything
    };
    const Case cases[] = {
        {"DATA\\*.TXT", 3, {"A.TXT", "SUB", "disk.txt"}, true},
        // "*.*" takes names holding a dot, in packages and on disk alike.
        {"data\\*.*", 3, {"A.TXT", "OTHER", "SUB", ".", "..", "disk.txt"}, true},
        {"DATA\\*.*", 1, {"A.TXT", "disk.txt"}, true},
        {"DATA\\*.*", 2, {"OTHER", "SUB", ".", ".."}, true},
        {"DATA\\*", 3, {"A.TXT", "NOEXT", "OTHER", "SUB", ".", "..", "disk.txt", "Folder"}, true},
        {"DATA\\SUB\\*.TXT", 3, {"DEEPER", "Y.TXT"}, false},
    };
    for (const Case& c : cases)
    {
        TQvEDArray<CQvEString> list;
        list.Append(CQvEString("stale"));
        EXPECT_EQ(CQvEFileManager::GetFilesFromWildcards(list, c.pattern, c.flags), c.diskFound) << c.pattern;
        EXPECT_EQ(ToVector(list), c.names) << c.pattern << " flags " << c.flags;
    }

    // Flag 4 appends.
    TQvEDArray<CQvEString> list;
    list.Append(CQvEString("kept"));
    CQvEFileManager::GetFilesFromWildcards(list, "DATA\\A.*", 1 | 4);
    EXPECT_EQ(ToVector(list), (std::vector<std::string>{"kept", "A.TXT"}));
}

TEST(QvEFileManagerTest, ListingPackagesOnlyWithoutPackagesIsReported)
{
    CPackageFixture fx(QVZIP_PACKAGES_ONLY);
    CTraceCapture trace;
    TQvEDArray<CQvEString> list;
    EXPECT_FALSE(CQvEFileManager::GetFilesFromWildcards(list, "*.lua", 1));
    EXPECT_TRUE(trace.Contains("#¡[Zip] Imposible GetFilesFromWildcards EN ZIP: *.lua"));
}

TEST(QvEFileManagerTest, FileTimes)
{
    CPackageFixture fx;
    fx.Dir().Write("old.txt", "");
    fx.Dir().Write("new.txt", "");
    const auto now = std::filesystem::last_write_time(fx.Dir().Host("new.txt"));
    std::filesystem::last_write_time(fx.Dir().Host("old.txt"), now - std::chrono::hours(1));

    struct Case
    {
        const char* first;
        const char* second;
        int32_t compare;
        bool older;
    };
    const Case cases[] = {
        {"OLD.TXT", "NEW.TXT", -1, true},  {"NEW.TXT", "OLD.TXT", 1, false},   {"NEW.TXT", "NONE.TXT", 1, false},
        {"NONE.TXT", "NEW.TXT", -1, true}, {"NONE.TXT", "NADA.TXT", 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CompareFileTimes(c.first, c.second), c.compare) << c.first << " " << c.second;
        EXPECT_EQ(CQvEFileManager::IsFileOlder(c.first, c.second), c.older) << c.first << " " << c.second;
    }

    // Two package entries, or packages only: never older.
    ASSERT_TRUE(fx.AddPackage("PKG", {{"old.txt", "o"}, {"new.txt", "n"}}));
    EXPECT_FALSE(CQvEFileManager::IsFileOlder("OLD.TXT", "NEW.TXT"));
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_DISK_ONLY;
    EXPECT_TRUE(CQvEFileManager::IsFileOlder("OLD.TXT", "NEW.TXT"));
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_PACKAGES_ONLY;
    EXPECT_FALSE(CQvEFileManager::IsFileOlder("NONE.TXT", "NEW.TXT"));
}

TEST(QvEFileManagerTest, DirectoriesOnDiskAndInsidePackages)
{
    CPackageFixture fx;
    fx.Dir().Write("Real/r.txt", "real");
    ASSERT_TRUE(fx.AddPackage("PKG", {{"virt/a.txt", "virtual"}, {"virt/b.txt", "b"}}));
    const std::string root = fx.Dir().Program();

    // A folder that exists only in the packages.
    ASSERT_TRUE(CQvEFileManager::SetDirectory("virt", true));
    EXPECT_TRUE(CQvEFileManager::IsVirtualDirectory());
    EXPECT_EQ(fx.ReadWhole("A.TXT"), "virtual");
    TQvEDArray<CQvEString> list;
    EXPECT_TRUE(CQvEFileManager::GetFilesFromWildcards(list, "*.TXT", 1));
    EXPECT_EQ(ToVector(list), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    char buf[MAX_PATH];
    ASSERT_TRUE(CQvEFileManager::GetCurrentDirectory(sizeof buf, buf));
    EXPECT_EQ(std::string(buf), "virt");

    // A folder found nowhere changes nothing.
    EXPECT_FALSE(CQvEFileManager::SetDirectory("nowhere", true));
    EXPECT_TRUE(CQvEFileManager::IsVirtualDirectory());
    ASSERT_TRUE(CQvEFileManager::GetCurrentDirectory(sizeof buf, buf));
    EXPECT_EQ(std::string(buf), "virt");
    EXPECT_TRUE(CQvEFileManager::SetDirectory("VIRT", true)); // the same folder, in other case

    // Pushing a disk folder and popping back.
    CQvEFileManager::PushDirectory((root + "\\REAL").c_str());
    EXPECT_FALSE(CQvEFileManager::IsVirtualDirectory());
    EXPECT_EQ(fx.ReadWhole("R.TXT"), "real");
    CQvEFileManager::PopDirectory();
    EXPECT_TRUE(CQvEFileManager::IsVirtualDirectory());
    ASSERT_TRUE(CQvEFileManager::GetCurrentDirectory(sizeof buf, buf));
    EXPECT_EQ(std::string(buf), "virt");
    CQvEFileManager::PopDirectory(); // an empty stack is left alone

    // Disk only: a folder inside the packages cannot be entered.
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_DISK_ONLY;
    EXPECT_FALSE(CQvEFileManager::SetDirectory("other", true));

    // Packages only: the package folder behind the program folder.
    g_tZipList.m_sProgramFolder = "C:\\Game";
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_PACKAGES_ONLY;
    ASSERT_TRUE(CQvEFileManager::GetCurrentDirectory(sizeof buf, buf));
    EXPECT_EQ(std::string(buf), "C:\\Game\\VIRT\\");
}

TEST(QvEFileManagerTest, NormalizePathRemovesDotSteps)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a\\b\\..\\d", "a\\d"},        {"a\\..\\c", "c"}, {"a\\.\\b", "a\\b"}, {"a\\b\\c\\..\\..\\e", "a\\e"},
        {"data\\x.txt", "data\\x.txt"},
    };
    for (const Case& c : cases)
    {
        CQvEString s(c.in);
        NormalizePath(s);
        EXPECT_EQ(std::string(s.c_str()), c.out) << c.in;
    }
}

TEST(QvEFileManagerTest, SafeRelativePaths)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"MODS\\Liga\\", true}, {"data/x.txt", true},    {"a..b", true},    {"", true},
        {"..\\x", false},       {"a\\..\\..\\x", false}, {"a/../x", false}, {"\\etc", false},
        {"/etc", false},        {"C:\\x", false},        {"a\\..", false},  {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeRelativePath(c.name), c.safe) << (c.name ? c.name : "(null)");
}

TEST(QvEFileManagerTest, OpenHookRunsForReadsOnTheMainThread)
{
    CPackageFixture fx(QVZIP_DISK_ONLY);
    fx.Dir().Write("a.txt", "a");
    CQvEFileManager manager; // the application's: made on this thread
    int calls = 0;
    CQvEFileManager::SetOpenHook([&] { ++calls; });
    EXPECT_EQ(fx.ReadWhole("A.TXT"), "a");
    EXPECT_EQ(fx.ReadWhole("NONE.TXT"), "<null>");
    CQvEFile* w = CQvEFileManager::Open("b.txt", QVFILE_WRITE);
    ASSERT_NE(w, nullptr);
    w->Close();
    std::thread([&] { fx.ReadWhole("A.TXT"); }).join();
    EXPECT_EQ(calls, 2);
    CQvEFileManager::SetOpenHook(nullptr);
}

TEST(QvEFileManagerTest, DiskFilesReadAndWriteAsTheyGo)
{
    CPackageFixture fx(QVZIP_DISK_ONLY);
    CQvEFile* f = OpenDiskFile("Disk.bin", QVFILE_READ | QVFILE_WRITE, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Write("0123456789", 10), 10u);
    EXPECT_EQ(f->Size(), 10u);
    EXPECT_TRUE(f->Eof());
    EXPECT_EQ(f->Seek(-4, QVFILE_SEEK_END), 6u);
    char buf[8] = {};
    EXPECT_EQ(f->Read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(f->Seek(-20, QVFILE_SEEK_CUR), QVFILE_SEEK_FAILED);
    EXPECT_NE(CQvEFileManager::GetLastError(), 0u);
    EXPECT_EQ(f->Tell(), 10u);
    f->Close();

    // Reading alone needs the file; writing creates or truncates it.
    EXPECT_EQ(OpenDiskFile("None.bin", QVFILE_READ, true), nullptr);
    f = OpenDiskFile("DISK.BIN", QVFILE_WRITE, false);
    ASSERT_NE(f, nullptr);
    f->Close();
    EXPECT_EQ(fx.Dir().Read("Disk.bin"), "");
}

TEST(QvEFileManagerTest, SoundLibraryCallbacks)
{
    CPackageFixture fx(QVZIP_DISK_ONLY);
    fx.Dir().Write("music.ogg", "0123456789");
    void* f = FileCallbackOpen("MUSIC.OGG");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(FileCallbackRead(buf, 2, 3, f), 6u);
    EXPECT_EQ(std::string(buf, 6), "012345");
    EXPECT_EQ(FileCallbackTell(f), 6);
    EXPECT_EQ(FileCallbackSeek(f, (int64_t(1) << 32) + 8, 0), 0); // the low 32 bits
    EXPECT_EQ(FileCallbackTell(f), 8);
    EXPECT_EQ(FileCallbackEof(f), 0);
    EXPECT_EQ(FileCallbackRead(buf, 1, 8, f), 2u);
    EXPECT_EQ(FileCallbackEof(f), 1);
    EXPECT_EQ(FileCallbackSeek(f, 11, 0), -1);
    EXPECT_EQ(FileCallbackClose(f), 0);
    EXPECT_EQ(FileCallbackOpen("NONE.OGG"), nullptr);
}

} // namespace
