// The scripts' Steam statistics over the platform stand-in: what they set
// reaches its file only when stored, and an achievement unlocked from the
// console is the cheater's.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "platform/steam/SteamUserStats.h"
#include "support/FileFixtures.h"

namespace {

class QvnWrapSIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Start();
        ASSERT_TRUE(plat::SteamAPI_Init(m_sFile));
    }
    void TearDown() override { plat::SteamAPI_Shutdown(); }

    // What another run of the game would read from the file.
    static std::pair<int32_t, bool> Stored(const std::string& file, const char* stat, const char* achievement)
    {
        plat::ISteamUserStats other;
        other.SetFile(file);
        other.RequestCurrentStats();
        int32_t value = 0;
        bool achieved = false;
        other.GetStat(stat, &value);
        other.GetAchievement(achievement, &achieved);
        return {value, achieved};
    }

    CTempFolder m_dir;
    std::string m_sFile = m_dir.Host("stats.txt");
    CLuaTestHost m_host;
};

bool Achieved(const char* name)
{
    bool achieved = false;
    plat::SteamUserStats()->GetAchievement(name, &achieved);
    return achieved;
}

} // namespace

TEST_F(QvnWrapSIPTest, StatisticsReachTheFileOnlyWithTheNextAchievement)
{
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('never_set')"), "0");
    ASSERT_EQ(m_host.Run("Steam.SetStatProgress('wins', 7)"), "");
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "7");
    EXPECT_EQ(Stored(m_sFile, "wins", "first_title"), std::make_pair(0, false));
    EXPECT_EQ(m_host.Eval("select('#', Steam.ShowAchivementProgress('first_title', 3, 10))"), "0");
    EXPECT_EQ(plat::SteamUserStats()->m_uLastProgress, 3u);
    EXPECT_EQ(plat::SteamUserStats()->m_uLastProgressMax, 10u);

    ASSERT_EQ(m_host.Run("_CONSOLE_CHECK_ = 0 Steam.SetAchievement('first_title')"), "");
    EXPECT_EQ(Stored(m_sFile, "wins", "first_title"), std::make_pair(7, true));
    // A new run reads them back.
    plat::SteamAPI_Shutdown();
    ASSERT_TRUE(plat::SteamAPI_Init(m_sFile));
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "7");
    EXPECT_TRUE(Achieved("first_title"));
}

TEST_F(QvnWrapSIPTest, TheConsoleGuardTurnsAnUnlockIntoTheCheatersOne)
{
    struct SCase
    {
        const char* guard;
        bool cheater;
    };
    const SCase cases[] = {{"1", true}, {"0", false}, {"nil", false}, {"true", false}, {"'2'", true}, {"'x'", false}};
    int n = 0;
    for (const SCase& c : cases)
    {
        const std::string name = "goal_" + std::to_string(n++);
        ASSERT_EQ(m_host.Run(std::string("_CONSOLE_CHECK_ = ") + c.guard + " Steam.SetAchievement('" + name + "')"),
                  "");
        EXPECT_EQ(Achieved(name.c_str()), !c.cheater) << c.guard;
        EXPECT_EQ(Achieved("achievement_cheater"), c.cheater) << c.guard;
        // Each case starts without the cheater's unlock.
        plat::SteamAPI_Shutdown();
        std::remove(m_sFile.c_str());
        ASSERT_TRUE(plat::SteamAPI_Init(m_sFile));
    }
}

TEST_F(QvnWrapSIPTest, WithoutThePlatformOrItsFileNothingFailsAndNothingIsWritten)
{
    plat::SteamAPI_Shutdown();
    ASSERT_EQ(m_host.Run("Steam.SetStatProgress('wins', 2) Steam.ShowAchivementProgress('a', 1, 2) "
                         "Steam.SetAchievement('a')"),
              "");
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "0");
    // The null mode: kept for the run, never stored.
    ASSERT_TRUE(plat::SteamAPI_Init(""));
    ASSERT_EQ(m_host.Run("Steam.SetStatProgress('wins', 2) Steam.SetAchievement('a')"), "");
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "2");
    EXPECT_FALSE(plat::SteamUserStats()->StoreStats());
    std::ifstream in(m_sFile);
    EXPECT_FALSE(in.good());
}
