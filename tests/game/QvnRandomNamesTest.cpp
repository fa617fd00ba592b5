#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "game/QvnMain.h"
#include "game/QvnRandomNames.h"
#include "gamedata/QvnJObject.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {
void Fill(CQvnRandomNames& names, std::vector<const char*> first, std::vector<const char*> last)
{
    for (const char* n : first)
        names.FirstNames().Append(CQvEString(n));
    for (const char* n : last)
        names.LastNames().Append(CQvEString(n));
}

std::string Draw(CQvnRandomNames& names, int32_t style)
{
    CQvEString out;
    return names.GenerateName(out, style).c_str();
}

class QvnRandomNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        g_RandomState = 4242;
    }
    void TearDown() override
    {
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }
};
} // namespace

TEST_F(QvnRandomNamesTest, StylesBuildTheName)
{
    struct
    {
        int32_t style;
        const char* name;
    } cases[] = {{0, "Gil"}, {1, "Ana"}, {2, "A. Gil"}, {3, "Ana G."}, {4, "Ana Gil"}};
    for (const auto& c : cases)
    {
        CQvnRandomNames names;
        names.Seed(1);
        Fill(names, {"Ana"}, {"Gil"});
        EXPECT_EQ(Draw(names, c.style), c.name) << c.style;
    }
    CQvnRandomNames names;
    names.Seed(1);
    Fill(names, {}, {"Gil"});
    EXPECT_EQ(Draw(names, 4), "Gil") << "without first names only last names are made";
}

TEST_F(QvnRandomNamesTest, LongFullNamesFallBackToAShortStyle)
{
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        CQvnRandomNames names;
        names.Seed(seed);
        Fill(names, {"Fernando"}, {"Lopez"}); // 14 characters with the space
        const std::string name = Draw(names, 4);
        EXPECT_TRUE(name == "Lopez" || name == "Fernando" || name == "F. Lopez" || name == "Fernando L.") << name;
    }
}

TEST_F(QvnRandomNamesTest, RepeatsOnlyAfterFiveAttempts)
{
    CQvnRandomNames names;
    names.Seed(3);
    Fill(names, {"Ana"}, {"Gil"});
    EXPECT_EQ(Draw(names, 4), "Ana Gil");
    EXPECT_EQ(Draw(names, 4), "Ana Gil");
    EXPECT_EQ(names.GetGenerated().count, 2u);

    Fill(names, {"Eva"}, {"Ruiz"});
    for (int i = 0; i < 6; ++i)
        Draw(names, 4);
    std::vector<std::string> drawn;
    for (uint32_t i = 0; i < names.GetGenerated().count; ++i)
        drawn.push_back(names.GetGenerated()[i].c_str());
    for (const char* n : {"Ana Gil", "Ana Ruiz", "Eva Gil", "Eva Ruiz"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), n), drawn.end()) << n;
}

TEST_F(QvnRandomNamesTest, DrawsLeaveTheGameSequenceAlone)
{
    CQvnRandomNames names;
    names.Seed(5);
    Fill(names, {"Ana", "Eva"}, {"Gil", "Ruiz"});
    g_RandomState = 777;
    Draw(names, 5);
    EXPECT_EQ(g_RandomState.load(), 777u);
}

TEST_F(QvnRandomNamesTest, LoadReplaysTheSavedNames)
{
    CQvnRandomNames names;
    names.Seed(1234);
    Fill(names, {"Ana", "Eva", "Luis", "Pablo"}, {"Gil", "Ruiz", "Sanz", "Vidal"});
    for (int i = 0; i < 3; ++i)
        Draw(names, 5);
    CQvnJObject node;
    names.Save(&node);
    EXPECT_EQ(node.GetChild("init_seed")->GetUInt(), 1234u);
    EXPECT_EQ(node.GetChild("num_names")->GetUInt(), 3u);
    const std::string next = Draw(names, 5);

    CQvnRandomNames loaded;
    Fill(loaded, {"Ana", "Eva", "Luis", "Pablo"}, {"Gil", "Ruiz", "Sanz", "Vidal"});
    loaded.Load(&node);
    EXPECT_EQ(loaded.GetGenerated().count, 3u);
    EXPECT_EQ(Draw(loaded, 5), next);
}

// A saved count beyond what is left of the load's budget replays only that
// much (a damaged save cannot make the load draw names without end).
TEST_F(QvnRandomNamesTest, LoadReplaysNoMoreThanItsBudget)
{
    const struct
    {
        uint32_t saved, budget, replayed;
    } cases[] = {{3, 10, 3}, {0xFFFFFFFFu, 10, 10}, {0xFFFFFFFFu, 0, 0}, {7, 7, 7}, {8, 7, 7}};
    for (const auto& c : cases)
    {
        CQvnJObject node;
        node.GetChild("init_seed")->SetUInt(1234);
        node.GetChild("num_names")->SetUInt(c.saved);
        CQvnRandomNames names;
        Fill(names, {"Ana", "Eva"}, {"Gil", "Ruiz"});
        EXPECT_EQ(names.Load(&node, c.budget), c.replayed) << c.saved << " " << c.budget;
        EXPECT_EQ(names.GetGenerated().count, c.replayed) << c.saved << " " << c.budget;
    }
}

TEST_F(QvnRandomNamesTest, ListsAreReadTrimmedFromTheNameFiles)
{
    CTempFolder dir;
    dir.Write("names/ES_FIRST.TXT", "  Ana \r\n\r\n\tEva\r\nLuis");
    dir.Write("names/ES_LAST.TXT", "Gil\n\n  Ruiz  \n");
    CQvnRandomNames names;
    EXPECT_TRUE(names.LoadNames(dir.Program("names/ES_FIRST.TXT").c_str(), dir.Program("names/ES_LAST.TXT").c_str()));
    ASSERT_EQ(names.FirstNames().count, 3u);
    EXPECT_EQ(names.FirstNames()[0], "Ana");
    EXPECT_EQ(names.FirstNames()[1], "Eva");
    EXPECT_EQ(names.FirstNames()[2], "Luis");
    ASSERT_EQ(names.LastNames().count, 2u);
    EXPECT_EQ(names.LastNames()[1], "Ruiz");
    EXPECT_EQ(names.GetSeed(), names.GetState());

    // Seeded from the game's generator, which it leaves as it was: a game
    // started from one seed draws the same names every time.
    g_RandomState = 777;
    CQvnRandomNames again;
    ASSERT_TRUE(again.LoadNames(dir.Program("names/ES_FIRST.TXT").c_str(), dir.Program("names/ES_LAST.TXT").c_str()));
    EXPECT_EQ(again.GetSeed(), 777u);
    EXPECT_EQ(g_RandomState.load(), 777u);

    CQvnRandomNames missing;
    CTraceCapture trace;
    const std::string last = dir.Program("names/XX_LAST.TXT");
    EXPECT_FALSE(missing.LoadNames(dir.Program("names/ES_FIRST.TXT").c_str(), last.c_str()));
    EXPECT_TRUE(trace.Contains("#!No se puede abrir fichero [" + last + "]"));
    EXPECT_EQ(missing.FirstNames().count, 3u);
}

TEST_F(QvnRandomNamesTest, CountriesWithoutListsBorrowAnotherCountrysNames)
{
    CQvnMain main;
    CQvEString out;
    EXPECT_EQ(main.GetRandomName(out, 3, 4), "") << "no lists at all";
    CQvnRandomNames& es = main.m_mapRandomNames[0];
    es.Seed(9);
    Fill(es, {"Ana"}, {"Gil"});
    EXPECT_EQ(main.GetRandomName(out, 3, 4), "Ana Gil");
    CQvnRandomNames names;
    names.Seed(1);
    Fill(names, {"Ana"}, {});
    EXPECT_EQ(Draw(names, 4), "Ana ") << "an empty last-names list divides by nothing";
}
