// Saving and loading seed the game's generators from what the saved game
// holds: with no seeding of its own, a game loaded by a new run, whatever that
// run drew before, draws what the game that wrote the file drew after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "game/SeasonWorld.h"

namespace {
class QvnSaveSeedTest : public ::testing::Test
{
protected:
    CSeasonHome m_home;
};

bool LoadSeededSlot(CQvnMain& main, const char* slot)
{
    CQvnMain::SSavegameData record;
    record.sPath = main.GetUserFolder(false) + CQvEString(slot) + CQvEString(".sav");
    return main.LoadPartida(record);
}

// What the clock and the frames do between a save and the next day: the
// generators drawn from as a run that drew other frames would.
void DrawAsAnotherRunWould(uint32_t draws)
{
    for (uint32_t i = 0; i < draws; ++i)
        RandomNext();
    for (uint32_t i = 0; i < draws; ++i)
        QvRand();
}

} // namespace

TEST_F(QvnSaveSeedTest, AGameLoadedByANewRunDrawsAsTheGameThatSavedIt)
{
    std::vector<int32_t> scores;
    std::vector<std::string> state;
    uint32_t afterSave = 0;
    CQvEString screen;
    CQvnDate end;
    {
        CSeasonWorld world;
        CQvnMain& main = world.Main();
        ASSERT_TRUE(world.NewGame(20121));
        const int32_t season = main.m_tCalendario.GetTemporada();
        const CQvnDate saveDay(25, 8, season);
        end = CQvnDate(10, 9, season);
        ASSERT_TRUE(world.Advance([&] { return saveDay <= main.m_tCalendario.GetDiaActual() && world.Quiet(); }));
        screen = main.m_sNextScreen;
        ASSERT_TRUE(main.SavePartida("seeded", "Verano"));
        afterSave = g_RandomState;
        ASSERT_TRUE(world.Advance([&] { return end <= main.m_tCalendario.GetDiaActual(); }));
        scores = CSeasonWorld::Scores();
        state = world.State();
    }

    // Twice: a run that drew other numbers before the load, then one more.
    for (uint32_t run = 1; run <= 2; ++run)
    {
        CSeasonWorld world;
        CQvnMain& main = world.Main();
        DrawAsAnotherRunWould(run * 37);
        ASSERT_TRUE(LoadSeededSlot(main, "seeded"));
        EXPECT_EQ(g_RandomState, afterSave) << "load " << run;
        main.m_sNextScreen = screen;
        ASSERT_TRUE(world.Advance([&] { return end <= main.m_tCalendario.GetDiaActual(); }));
        EXPECT_GT(scores.size(), 20u);
        EXPECT_EQ(CSeasonWorld::Scores(), scores) << "load " << run;
        EXPECT_TRUE(world.State() == state) << "load " << run;
    }
}
