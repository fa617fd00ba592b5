#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/QvEBytes.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "registry/RegistrySupport.h"
#include "scene/QvEScene.h"
#include "stadium/QvnPlayerPositioning.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace fs = std::filesystem;

namespace {

using Schemes = TQvEDArray<CQvnPlayerPositioning::Scheme>;

// A scheme whose every float is distinct (and one of them negative zero, which
// only a bitwise copy keeps).
void AddScheme(Schemes& schemes, const char* name, uint32_t cols, uint32_t rows, float seed)
{
    CQvnPlayerPositioning::Scheme& scheme = *schemes.AddNew();
    scheme.m_Name = name;
    scheme.m_tPositioning.Resize(cols, rows);
    float v = seed;
    for (uint32_t k = 0; k < scheme.m_tPositioning.CellCount(); ++k)
        for (auto& p : scheme.m_tPositioning.m_pCells[k].m_arrPlayers)
        {
            p.m_vAttack = CQvEVector2(v, v + 0.25f);
            p.m_vDefense = CQvEVector2(v + 0.5f, v + 0.75f);
            v += 1.0f;
        }
    if (scheme.m_tPositioning.CellCount())
        scheme.m_tPositioning.m_pCells[0].m_arrPlayers[0].m_vDefense.y = -0.0f;
}

std::vector<uint8_t> Encode(const Schemes& schemes)
{
    std::vector<uint8_t> bytes;
    CQvEByteWriter out(bytes);
    WritePositioningSchemes(out, schemes);
    return bytes;
}

// Names, counts and every float bit for bit.
void ExpectSameSchemes(const Schemes& a, const Schemes& b)
{
    ASSERT_EQ(a.count, b.count);
    for (uint32_t i = 0; i < a.count; ++i)
    {
        EXPECT_STREQ(a[i].m_Name.c_str(), b[i].m_Name.c_str());
        const QvnPositioningTable& x = a[i].m_tPositioning;
        const QvnPositioningTable& y = b[i].m_tPositioning;
        ASSERT_EQ(x.CellCount(), y.CellCount());
        EXPECT_EQ(x.m_uCols, y.m_uCols);
        EXPECT_EQ(x.m_uRows, y.m_uRows);
        for (uint32_t k = 0; k < x.CellCount(); ++k)
            for (int p = 0; p < CQvnPlayerPositioningCell::PLAYERS; ++p)
            {
                const auto& s = x.m_pCells[k].m_arrPlayers[p];
                const auto& t = y.m_pCells[k].m_arrPlayers[p];
                const float fs[] = {s.m_vAttack.x, s.m_vAttack.y, s.m_vDefense.x, s.m_vDefense.y};
                const float ft[] = {t.m_vAttack.x, t.m_vAttack.y, t.m_vDefense.x, t.m_vDefense.y};
                for (int f = 0; f < 4; ++f)
                    ASSERT_EQ(std::bit_cast<uint32_t>(fs[f]), std::bit_cast<uint32_t>(ft[f])) << k << " " << p;
            }
    }
}

std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

void PutU32(std::string& s, uint32_t v)
{
    uint8_t b[4];
    QvEPutU32LE(b, v);
    s.append(reinterpret_cast<const char*>(b), 4);
}

class QvnPlayerPositioningTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pFiles = std::make_unique<CPackageFixture>(QVZIP_DISK_FIRST);
    }
    void TearDown() override
    {
        m_pFiles.reset();
        RegistryTest::TearDown();
    }

    const CTempFolder& Dir() const { return m_pFiles->Dir(); }

    // The object file of the schemes, as the game's data holds it.
    std::string TextOf(const Schemes& schemes)
    {
        CQvnPlayerPositioning object;
        object.m_arrPositioning = schemes;
        return "PLAYER_POSITIONING " + WriteObject(&object, CQvnPlayerPositioning::s_iType);
    }

    // The text file a second older than the cache (or newer with a negative age).
    void AgeText(int seconds)
    {
        const fs::path cache = Dir().Host("data/player_positioning.bin");
        fs::last_write_time(Dir().Host("data/player_positioning.txt"),
                            fs::last_write_time(cache) - std::chrono::seconds(seconds));
    }

    Schemes Load(bool* read = nullptr)
    {
        CQvnPlayerPositioning object;
        bool ok = object.LoadFromFile();
        if (read)
            *read = ok;
        return object.m_arrPositioning;
    }

    std::unique_ptr<CPackageFixture> m_pFiles;
};

} // namespace

TEST_F(QvnPlayerPositioningTest, OneSchemeOfTwentyCellsTakesTheStatedBytesAndReadsBackBitForBit)
{
    Schemes schemes;
    AddScheme(schemes, "4-3-3", 4, 5, 0.0f);
    const std::vector<uint8_t> bytes = Encode(schemes);
    // The count, then 4 + 5 for the name, 4 + 4 for the counts and 20 cells of 176.
    ASSERT_EQ(bytes.size(), 4u + 3537u);
    EXPECT_EQ(QvEGetU32LE(bytes.data()), 1u);
    EXPECT_EQ(QvEGetU32LE(bytes.data() + 4), 5u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 13), "4-3-3");
    // The first count is the grid's first ("ncols"), the outer loop of the cells.
    EXPECT_EQ(QvEGetU32LE(bytes.data() + 13), 4u);
    EXPECT_EQ(QvEGetU32LE(bytes.data() + 17), 5u);
    EXPECT_EQ(QvEGetU32LE(bytes.data() + 21), std::bit_cast<uint32_t>(0.0f));
    EXPECT_EQ(QvEGetU32LE(bytes.data() + 25), std::bit_cast<uint32_t>(0.25f));

    Schemes back;
    CQvEByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(ReadPositioningSchemes(in, back));
    EXPECT_EQ(in.Left(), 0u);
    ExpectSameSchemes(schemes, back);
}

TEST_F(QvnPlayerPositioningTest, EmptyTablesAndAnEmptyListRoundTrip)
{
    struct Case
    {
        uint32_t cols, rows;
    } const cases[] = {{0, 5}, {4, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        Schemes schemes;
        AddScheme(schemes, "3-5-2", c.cols, c.rows, 1.0f);
        AddScheme(schemes, "x", 1, 2, 7.0f);
        // Only the name and the two counts for the empty table.
        const std::vector<uint8_t> bytes = Encode(schemes);
        EXPECT_EQ(bytes.size(), 4u + (4 + 5 + 8) + (4 + 1 + 8 + 2 * 176)) << c.cols << "x" << c.rows;
        Schemes back;
        AddScheme(back, "old", 3, 3, 2.0f);
        CQvEByteReader in(bytes.data(), bytes.size());
        ASSERT_TRUE(ReadPositioningSchemes(in, back));
        ASSERT_EQ(back.count, 2u);
        EXPECT_EQ(back[0].m_tPositioning.CellCount(), 0u);
        ExpectSameSchemes(schemes, back);
    }
    Schemes none;
    const std::vector<uint8_t> bytes = Encode(none);
    EXPECT_EQ(AsString(bytes), std::string(4, '\0'));
    Schemes back;
    AddScheme(back, "old", 1, 1, 0.0f);
    CQvEByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(ReadPositioningSchemes(in, back));
    EXPECT_EQ(back.count, 0u);
}

TEST_F(QvnPlayerPositioningTest, TheTextIsReadAndCachedAndTheCacheIsReadWhileItIsNotOlder)
{
    Schemes first, second;
    AddScheme(first, "4-3-3", 4, 5, 0.0f);
    AddScheme(second, "4-4-2", 2, 3, 100.0f);
    Dir().Write("data/player_positioning.txt", TextOf(first));

    // No cache: the text, and the cache written from it.
    bool read = false;
    ExpectSameSchemes(Load(&read), first);
    EXPECT_TRUE(read);
    EXPECT_EQ(Dir().Read("data/player_positioning.bin"), AsString(Encode(first)));
    EXPECT_FALSE(fs::exists(Dir().Host("data/player_positioning.bin.tmp")));

    // A text not newer than the cache is not read.
    Dir().Write("data/player_positioning.txt", TextOf(second));
    AgeText(1);
    ExpectSameSchemes(Load(), first);
    AgeText(0);
    ExpectSameSchemes(Load(), first);

    // Edited later: read again, and the cache follows.
    AgeText(-1);
    ExpectSameSchemes(Load(), second);
    EXPECT_EQ(Dir().Read("data/player_positioning.bin"), AsString(Encode(second)));
}

TEST_F(QvnPlayerPositioningTest, InsideAPackageOrReadingPackagesOnlyTheCacheIsAlwaysUsed)
{
    Schemes text, cache;
    AddScheme(text, "4-3-3", 1, 1, 0.0f);
    AddScheme(cache, "5-4-1", 1, 1, 50.0f);
    ASSERT_TRUE(m_pFiles->AddPackage("BASE", {{"data/player_positioning.txt", TextOf(text)},
                                              {"data/player_positioning.bin", AsString(Encode(cache))}}));
    // Newer text on disk, but both names are found in the package.
    Dir().Write("data/player_positioning.txt", TextOf(text));
    ExpectSameSchemes(Load(), cache);

    GetThreadZipFileFuncs()->m_iLookupOrder = QVZIP_PACKAGES_ONLY;
    ExpectSameSchemes(Load(), cache);
}

TEST_F(QvnPlayerPositioningTest, ADamagedCacheFallsBackToTheTextWithOneTraceLineAndIsRewritten)
{
    Schemes text;
    AddScheme(text, "4-3-3", 1, 1, 0.0f);
    const std::string good = AsString(Encode(text));
    Schemes other;
    AddScheme(other, "4-4-2", 1, 1, 9.0f);
    Dir().Write("data/player_positioning.txt", TextOf(other));

    std::vector<std::string> damaged;
    // Cut at every byte: each leaves a count whose data is missing, and the
    // reader stops at the bytes there.
    for (size_t n = 0; n < good.size(); ++n)
    {
        Schemes back;
        CQvEByteReader in(good.data(), n);
        EXPECT_FALSE(ReadPositioningSchemes(in, back)) << n;
    }
    // Through the load: in the counts, in the name, in the cells, one short.
    for (size_t n : {size_t(0), size_t(3), size_t(4), size_t(10), size_t(16), size_t(100), good.size() - 1})
        damaged.push_back(good.substr(0, n));
    // Counts far beyond the bytes there.
    std::string hugeSchemes;
    PutU32(hugeSchemes, 0xFFFFFFFFu);
    damaged.push_back(hugeSchemes + good.substr(4));
    std::string hugeName = good.substr(0, 4);
    PutU32(hugeName, 0x7FFFFFFFu);
    damaged.push_back(hugeName + good.substr(8));
    // 2^30 x 2^30 cells of 176 bytes wrap a 64-bit product to zero.
    for (uint32_t cols : {0x10000u, 0x40000000u, 0xFFFFFFFFu})
    {
        std::string hugeGrid = good.substr(0, 13);
        PutU32(hugeGrid, cols);
        PutU32(hugeGrid, cols);
        damaged.push_back(hugeGrid + good.substr(21));
    }
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        Dir().Write("data/player_positioning.bin", bytes);
        AgeText(1);
        CTraceCapture trace;
        ExpectSameSchemes(Load(), other);
        EXPECT_EQ(CountLines(trace, "#\xA1[CQvnPlayerPositioning] 'data\\player_positioning.bin' est"), 1u);
        // The text's schemes replace the damaged cache.
        EXPECT_EQ(Dir().Read("data/player_positioning.bin"), AsString(Encode(other)));
    }
}

TEST_F(QvnPlayerPositioningTest, AGridTooLargeInTheTextStaysEmpty)
{
    // 2^30 x 2^30 cells of 176 bytes: a 64-bit product wraps to zero.
    Dir().Write("data/player_positioning.txt",
                "PLAYER_POSITIONING { array<player_positioning_scheme> positioning { { string name \"x\" "
                "array2d<array_player_positioning_pos> positioning { ncols 1073741824 nrows 1073741824 } } } }");
    CTraceCapture trace;
    const Schemes schemes = Load();
    ASSERT_EQ(schemes.count, 1u);
    EXPECT_EQ(schemes[0].m_tPositioning.CellCount(), 0u);
    EXPECT_EQ(CountLines(trace, "#\xA1[CQvEPropertyArray2D]"), 1u);
}

TEST_F(QvnPlayerPositioningTest, ACacheThatCannotBeWrittenIsSkippedWithOneTraceLine)
{
    Schemes text;
    AddScheme(text, "4-3-3", 2, 2, 0.0f);
    Dir().Write("data/player_positioning.txt", TextOf(text));
    // Where the cache's temporary file would go there is a folder.
    fs::create_directories(Dir().Host("data/player_positioning.bin.tmp"));
    CTraceCapture trace;
    ExpectSameSchemes(Load(), text);
    EXPECT_FALSE(fs::exists(Dir().Host("data/player_positioning.bin")));
    size_t errors = 0;
    for (const std::string& line : trace.Lines())
        errors += line.find("player_positioning.bin") != std::string::npos;
    EXPECT_EQ(errors, 1u);
}

TEST_F(QvnPlayerPositioningTest, WithoutDataTheFourDefaultSchemesAreOfferedWithZeroPositions)
{
    CQvEScene scene;
    scene.MakeCurrent();
    // The scene's object runs its type's creation hook; with no file the defaults stay.
    auto* object = dynamic_cast<CQvnPlayerPositioning*>(scene.EnsureObjectOfType("PLAYER_POSITIONING", true));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->LoadFromFile());
    EXPECT_FALSE(fs::exists(Dir().Host("data/player_positioning.bin")));
    const Schemes& schemes = object->m_arrPositioning;
    ASSERT_EQ(schemes.count, 4u);
    const char* const names[] = {"4-3-3", "4-4-2", "3-4-3", "3-5-2"};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(schemes[i].m_Name.c_str(), names[i]);
        const QvnPositioningTable& grid = schemes[i].m_tPositioning;
        EXPECT_EQ(grid.m_uCols, 4u);
        EXPECT_EQ(grid.m_uRows, 5u);
        ASSERT_EQ(grid.CellCount(), 20u);
        for (uint32_t k = 0; k < 20; ++k)
            for (const auto& p : grid.m_pCells[k].m_arrPlayers)
                EXPECT_TRUE(p.m_vAttack.x == 0.0f && p.m_vAttack.y == 0.0f && p.m_vDefense.x == 0.0f &&
                            p.m_vDefense.y == 0.0f);
    }
}

TEST_F(QvnPlayerPositioningTest, TheGamesOwnFileLoadsAndCachesEveryScheme)
{
    fs::create_directories(Dir().Host("data"));
    fs::copy_file(fs::path(QV_TEST_FIXTURES) / "../../game/data/player_positioning.txt",
                  Dir().Host("data/player_positioning.txt"));
    CTraceCapture trace;
    const Schemes fromText = Load();
    ASSERT_EQ(fromText.count, 14u);
    EXPECT_STREQ(fromText[0].m_Name.c_str(), "4-3-3");
    const Schemes fromCache = Load();
    ExpectSameSchemes(fromText, fromCache);
    uint64_t size = 4;
    for (const auto& scheme : fromCache)
        size += 4 + scheme.m_Name.Length() + 8 + uint64_t(scheme.m_tPositioning.CellCount()) * 176;
    EXPECT_EQ(fs::file_size(Dir().Host("data/player_positioning.bin")), size);
    EXPECT_EQ(CountLines(trace, "#\xA1"), 0u);
}
