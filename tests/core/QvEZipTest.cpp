#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

std::vector<std::string> PackagePaths()
{
    std::vector<std::string> v;
    for (const CQvEZip* z : g_tZipList.m_arrPackages)
    {
        const std::string p = z->GetPath().c_str();
        v.push_back(p.substr(p.find_last_of('\\') + 1));
    }
    return v;
}

// Text that deflates well but differs from entry to entry.
std::string Content(int seed, size_t size)
{
    std::string s;
    uint32_t x = 12345u + static_cast<uint32_t>(seed);
    while (s.size() < size)
    {
        x = x * 214013u + 2531011u;
        s += "line " + std::to_string(seed) + " " + std::to_string((x >> 16) & 0xFF) + "\n";
    }
    s.resize(size);
    return s;
}

TEST(QvEZipTest, LowPackagesOnlyStandInForMissingFullOnes)
{
    CPackageFixture fx;
    ASSERT_TRUE(MakeZip(fx.Dir().Host("BASE.qcm"), {{"x.txt", "base"}}));
    ASSERT_TRUE(MakeZip(fx.Dir().Host("BASE_low.qcm"), {{"x.txt", "low"}, {"low.txt", "low"}}));
    ASSERT_TRUE(MakeZip(fx.Dir().Host("LOWONLY_low.qcm"), {{"y.txt", "y"}}));
    fx.Dir().Write("notes.txt", "");

    g_tZipList.MountStartupPackages(fx.Dir().Program().c_str());
    // Mounted in listing order; the last mounted is searched first.
    EXPECT_EQ(PackagePaths(), (std::vector<std::string>{"LOWONLY_LOW", "BASE"}));
    EXPECT_TRUE(g_tZipList.m_sStartupFolder.IsEmpty());
    EXPECT_EQ(fx.ReadWhole("X.TXT"), "base");
    EXPECT_EQ(fx.ReadWhole("LOW.TXT", false), "<null>");
    EXPECT_EQ(fx.ReadWhole("Y.TXT"), "y");
}

TEST(QvEZipTest, MountingTwiceAndPrecedenceOfLaterPackages)
{
    CPackageFixture fx;
    ASSERT_TRUE(fx.AddPackage("First", {{"data/x.txt", "first"}, {"data/a.txt", "a"}}));
    ASSERT_TRUE(fx.AddPackage("Mod", {{"data/x.txt", "mod"}, {"data/b.txt", "b"}}));
    EXPECT_TRUE(g_tZipList.Mount(fx.Dir().Program("first").c_str(), nullptr));
    EXPECT_TRUE(g_tZipList.Mount(fx.Dir().Program("FIRST.QCM").c_str(), nullptr));
    EXPECT_EQ(g_tZipList.GetPackageCount(), 2u);
    EXPECT_FALSE(g_tZipList.Mount(fx.Dir().Program("Missing").c_str(), nullptr));

    EXPECT_EQ(fx.ReadWhole("DATA\\X.TXT"), "mod");
    TQvEDArray<CQvEString> list;
    ASSERT_TRUE(g_tZipList.GetFilesFromWildcards(list, "DATA\\*.TXT", 1));
    std::vector<std::string> names;
    for (const CQvEString& s : list)
        names.emplace_back(s.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "X.TXT", "A.TXT", "X.TXT"}));
}

TEST(QvEZipTest, ModPackagesAppearUnderTheirPrefix)
{
    CPackageFixture fx;
    ASSERT_TRUE(MakeZip(fx.Dir().Host("liga.qcm"), {{"text/es.txt", "hola"}}));
    ASSERT_TRUE(g_tZipList.Mount(fx.Dir().Program("liga").c_str(), "MODS\\LIGA\\"));
    EXPECT_EQ(fx.ReadWhole("mods\\liga\\TEXT\\ES.TXT"), "hola");

    // A prefix or name from data may not climb out of its folder.
    CTraceCapture trace;
    EXPECT_FALSE(g_tZipList.Mount(fx.Dir().Program("liga").c_str(), "MODS\\..\\..\\"));
    EXPECT_FALSE(g_tZipList.Mount("..\\liga", nullptr));
    EXPECT_EQ(LoggedLines(trace).size(), 2u);
    EXPECT_EQ(g_tZipList.GetPackageCount(), 1u);
}

TEST(QvEZipTest, PackageDirectories)
{
    CPackageFixture fx;
    ASSERT_TRUE(fx.AddPackage("PKG", {{"ui/screens/a.lua", "a"}, {"ui/b.lua", "b"}}));
    g_tZipList.m_sProgramFolder = "C:\\Game";
    SZipThreadState* ts = GetThreadZipFileFuncs();

    struct Case
    {
        const char* path;
        bool found;
        const char* directory; // afterwards
    };
    const Case cases[] = {
        {"c:\\game\\UI", true, "UI\\"},     // under the program folder
        {"screens", true, "UI\\SCREENS\\"}, // below the current one
        {"ui\\screens\\", true, "UI\\SCREENS\\"},
        {"nothing", false, "UI\\SCREENS\\"}, // unchanged
        {"", true, ""},                      // the root holds every entry
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(g_tZipList.SetPackageDirectory(c.path), c.found) << c.path;
        EXPECT_STREQ(ts->m_sPackageDirectory.c_str(), c.directory) << c.path;
    }
    ts->m_sPackageDirectory = "UI\\";
    EXPECT_EQ(fx.ReadWhole("B.LUA"), "b");
    EXPECT_EQ(fx.ReadWhole("screens/a.lua"), "a");
}

TEST(QvEZipTest, OemNamesAreFoundUnderTheirAnsiSpelling)
{
    CPackageFixture fx;
    ASSERT_TRUE(fx.AddPackage("PKG", {{"data/espa\xA4"
                                       "a.txt",
                                       "ene"},
                                      {"data/1\xA7.txt", "primero"}}));
    EXPECT_EQ(fx.ReadWhole("DATA\\ESPA\xF1"
                           "A.TXT"),
              "ene");
    EXPECT_EQ(fx.ReadWhole("data\\Espa\xD1"
                           "a.txt"),
              "ene");
    EXPECT_EQ(fx.ReadWhole("DATA\\1\xBA.TXT"), "primero");
}

TEST(QvEZipTest, EmptyEntriesDoNotCount)
{
    CPackageFixture fx;
    fx.Dir().Write("data/empty.txt", "disk");
    ASSERT_TRUE(fx.AddPackage("PKG", {{"data/empty.txt", ""}, {"data/only.txt", ""}}));
    EXPECT_FALSE(g_tZipList.HasEntry("DATA\\EMPTY.TXT"));
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_PACKAGES_FIRST;
    EXPECT_EQ(fx.ReadWhole("DATA\\EMPTY.TXT"), "disk");
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_PACKAGES_ONLY;
    EXPECT_FALSE(CQvEFileManager::Exists("DATA\\EMPTY.TXT"));
    EXPECT_EQ(fx.ReadWhole("DATA\\ONLY.TXT", false), "<null>");
}

TEST(QvEZipTest, SleepSuspendsPackageLookups)
{
    CPackageFixture fx;
    ASSERT_TRUE(fx.AddPackage("PKG", {{"p.txt", "p"}}));
    CTraceCapture trace;

    PushSleep("config.txt");
    EXPECT_EQ(GetThreadZipFileFuncs()->m_iLookupOrder, QVZIP_DISK_ONLY);
    EXPECT_EQ(fx.ReadWhole("P.TXT"), "<null>");
    // A package mounted meanwhile gets an empty directory.
    ASSERT_TRUE(fx.AddPackage("LATE", {{"late.txt", "late"}}));
    PushSleep("inner");
    PopSleep("wrong");
    EXPECT_EQ(GetThreadZipFileFuncs()->m_iLookupOrder, QVZIP_DISK_ONLY);
    PopSleep("config.txt");
    EXPECT_EQ(GetThreadZipFileFuncs()->m_iLookupOrder, QVZIP_DISK_FIRST);
    PopSleep("extra"); // nothing to pop: ignored

    EXPECT_EQ(fx.ReadWhole("P.TXT"), "p");
    EXPECT_EQ(fx.ReadWhole("LATE.TXT", false), "<null>");
    EXPECT_EQ(LoggedLines(trace), (std::vector<std::string>{
                                      "#*[Zip] >>>>>>>>>>>>>>> PushSleep: config.txt",
                                      "#*[Zip] >>>>>>>>>>>>>>> PushSleep: inner",
                                      "#¡[Zip] *************** PopSleep FAILURE!!!!! wrong",
                                      "#*[Zip] <<<<<<<<<<<<<<< PopSleep: wrong",
                                      "#*[Zip] <<<<<<<<<<<<<<< PopSleep: config.txt",
                                  }));

    // Under disk only, sleeping does nothing.
    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_DISK_ONLY;
    PushSleep("x");
    EXPECT_EQ(GetThreadZipFileFuncs()->m_arrSleepStack.count, 0u);
}

TEST(QvEZipTest, ReadersOfOneThreadTakeTurnsOnTheArchive)
{
    CPackageFixture fx;
    const std::string a = Content(1, 5000), b = Content(2, 3000);
    ASSERT_TRUE(fx.AddPackage("PKG", {{"a.txt", a}, {"b.txt", b}}));
    CQvEZip* z = g_tZipList.FindPackage("A.TXT");
    ASSERT_NE(z, nullptr);

    auto* ra = new CQvEFileZip("a.txt", z);
    auto* rb = new CQvEFileZip("B.TXT", z);
    EXPECT_EQ(ra->Size(), 5000u);
    EXPECT_EQ(rb->Size(), 3000u);
    std::string gotA, gotB;
    char buf[700];
    for (int i = 0; i < 8; ++i)
    {
        gotA.append(buf, ra->Read(buf, sizeof buf));
        gotB.append(buf, rb->Read(buf, 400));
    }
    EXPECT_EQ(gotA, a);
    EXPECT_EQ(gotB, b);

    // Seeking: forwards by reading, backwards by starting again; origin 2
    // counts from the start, a negative offset from the position (each
    // case reads 4 bytes after its seek).
    struct Case
    {
        int32_t offset;
        int32_t origin;
        uint32_t pos;
    };
    const Case cases[] = {{100, 0, 100}, {50, 1, 154}, {-20, 1, 138}, {10, 2, 10}, {-5, 0, 9}, {20, 9, 0}};
    for (const Case& c : cases)
    {
        const uint32_t before = ra->Tell();
        const uint32_t r = ra->Seek(c.offset, c.origin);
        EXPECT_EQ(r, c.pos) << c.offset << "," << c.origin;
        if (c.origin <= 2)
        {
            ASSERT_EQ(ra->Read(buf, 4), 4u);
            EXPECT_EQ(std::string(buf, 4), a.substr(c.pos, 4));
        }
        else
        {
            EXPECT_EQ(ra->Tell(), before);
        }
    }
    EXPECT_EQ(ra->Write("x", 1), 0u);
    ra->Close();
    rb->Close();
}

TEST(QvEZipTest, TwoThreadsReadOnePackageAtOnce)
{
    CPackageFixture fx;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 6; ++i)
        entries.emplace_back("data/e" + std::to_string(i) + ".txt", Content(i, 20000 + 1000 * i));
    ASSERT_TRUE(fx.AddPackage("PKG", entries));

    std::atomic<int> bad{0};
    auto worker = [&](int first) {
        // A new thread starts from the default order: disk, then packages.
        for (int round = 0; round < 20; ++round)
        {
            const auto& [name, content] = entries[(first + round) % entries.size()];
            if (CPackageFixture::ReadWhole(name) != content)
                ++bad;
        }
    };
    std::thread t1(worker, 0), t2(worker, 3);
    t1.join();
    t2.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(CQvEFileManager::GetOpenFileCount(), 0u);
}

TEST(QvEZipTest, DamagedPackagesAreRefusedCleanly)
{
    CPackageFixture fx;
    const std::string text = Content(7, 400);

    // Cut in half: no central directory.
    const std::string cut = fx.Dir().Host("CUT.qcm");
    ASSERT_TRUE(MakeZip(cut, {{"a.txt", text}}));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);

    // Bytes changed inside an entry: one stored (the CRC fails), one
    // deflated (the stream breaks).
    ASSERT_TRUE(MakeZip(fx.Dir().Host("STORED.qcm"), {{"s.txt", text}}, true));
    ASSERT_TRUE(MakeZip(fx.Dir().Host("DEFLATED.qcm"), {{"d.txt", text}}));
    for (const char* name : {"STORED.qcm", "DEFLATED.qcm"})
    {
        std::fstream f(fx.Dir().Host(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(30 + 5); // past the local header and the entry name
        f.write("\xFF\xFF\xFF\xFF", 4);
    }
    // Not a zip at all.
    fx.Dir().Write("JUNK.qcm", "not a zip file");

    CTraceCapture trace;
    EXPECT_FALSE(g_tZipList.Mount(fx.Dir().Program("CUT").c_str(), nullptr));
    EXPECT_FALSE(g_tZipList.Mount(fx.Dir().Program("JUNK").c_str(), nullptr));
    std::vector<std::string> lines = LoggedLines(trace);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines)
        EXPECT_EQ(l.rfind("#¡[Zip] Paquete dañado o ilegible: '", 0), 0u) << l;

    ASSERT_TRUE(g_tZipList.Mount(fx.Dir().Program("STORED").c_str(), nullptr));
    ASSERT_TRUE(g_tZipList.Mount(fx.Dir().Program("DEFLATED").c_str(), nullptr));
    EXPECT_EQ(fx.ReadWhole("S.TXT"), "<null>");
    EXPECT_EQ(fx.ReadWhole("D.TXT"), "<null>");
    lines = LoggedLines(trace);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].rfind("#¡[Zip] Fichero dañado en el paquete", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("#¡[Zip] Fichero dañado en el paquete", 0), 0u) << lines[3];
    EXPECT_EQ(CQvEFileManager::GetOpenFileCount(), 0u);
}

// Sizes that agree with each other but not with the package: a few bytes
// that claim a quarter of a gigabyte are refused while the directory is read,
// before anything is reserved for them.
TEST(QvEZipTest, EntriesLargerThanTheirPackageAreRefused)
{
    CPackageFixture fx;
    ASSERT_TRUE(MakeZip(fx.Dir().Host("CLAIM.qcm"), {{"a.txt", Content(3, 40)}, {"b.txt", "ok"}}));
    std::string bytes;
    {
        std::ifstream in(fx.Dir().Host("CLAIM.qcm"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t compressed = 300000, uncompressed = 0x10000000u; // 1:895, as deflate allows
    put32(18, compressed);                                          // the first local header
    put32(22, uncompressed);
    const size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    put32(central + 20, compressed);
    put32(central + 24, uncompressed);
    {
        std::ofstream out(fx.Dir().Host("CLAIM.qcm"), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    CTraceCapture trace;
    ASSERT_TRUE(g_tZipList.Mount(fx.Dir().Program("CLAIM").c_str(), nullptr));
    EXPECT_FALSE(CQvEFileManager::Exists("A.TXT"));
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("#¡[Zip] Entrada dañada 'a.txt' en '", 0) == 0;
    }));
    EXPECT_EQ(fx.ReadWhole("B.TXT"), "ok") << "the entries after it are kept";
}

} // namespace

// A package of 100,000 entries (past the 65,535 that its end record counts
// to) mounts whole, every entry found and read; one that claims more
// entries than any package of the game holds is refused with one line.
TEST(QvEZipTest, AHundredThousandEntriesMountAndAPackageOverTheCapIsRefused)
{
    CPackageFixture fx;
    {
        zipFile zf = zipOpen64(fx.Dir().Host("MANY.qcm").c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        for (int i = 0; i < 100000; ++i)
        {
            const std::string name = "d" + std::to_string(i % 97) + "/e" + std::to_string(i) + ".txt";
            const std::string content = std::to_string(i);
            zip_fileinfo info = {};
            ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
        }
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    }
    CTraceCapture trace;
    ASSERT_TRUE(g_tZipList.Mount(fx.Dir().Program("MANY").c_str(), nullptr));
    ASSERT_EQ(g_tZipList.m_arrPackages.count, 1u);
    EXPECT_EQ(g_tZipList.m_arrPackages[0]->m_arrDirectory.count, 100000u);
    for (int i : {0, 1, 65535, 65536, 99999})
        EXPECT_EQ(fx.ReadWhole("D" + std::to_string(i % 97) + "\\E" + std::to_string(i) + ".TXT"), std::to_string(i));
    EXPECT_TRUE(LoggedLines(trace).empty());

    // End records that claim 300,000 entries in a directory of none (behind
    // a few bytes: minizip takes a record at the archive's start for none).
    std::string over(8 + 56 + 20 + 22, '\0');
    const auto put = [&](size_t at, uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            over[8 + at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, 0x06064b50, 4);
    put(4, 44, 8);
    put(24, 300000, 8);
    put(32, 300000, 8);
    put(56, 0x07064b50, 4);
    put(64, 8, 8);
    put(72, 1, 4); // one disk
    put(56 + 20, 0x06054b50, 4);
    put(56 + 20 + 8, 0xFFFF, 2);
    put(56 + 20 + 10, 0xFFFF, 2);
    put(56 + 20 + 12, 0xFFFFFFFF, 4);
    put(56 + 20 + 16, 0xFFFFFFFF, 4);
    fx.Dir().Write("OVER.qcm", over);
    EXPECT_FALSE(g_tZipList.Mount(fx.Dir().Program("OVER").c_str(), nullptr));
    const std::vector<std::string> lines = LoggedLines(trace);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("#¡[Zip] Paquete demasiado grande: '", 0), 0u) << lines[0];
    EXPECT_EQ(g_tZipList.m_arrPackages.count, 1u);
}
