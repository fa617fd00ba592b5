// A saved game, loaded by a new run of the program, plays on exactly as the
// game that saved it and went on: in its second season, after the first
// season's end has drawn every club's budget, and in its first weeks. Saving
// and loading seed the game's generators from what the saved game holds:
// with no seeding of its own, a game loaded by a new run, whatever that run
// drew before, draws what the game that wrote the file drew after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/SeasonWorld.h"

namespace {
class QvnSeasonSaveTest : public ::testing::Test
{
protected:
    CSeasonHome m_home;
};
class QvnSeasonSaveLongTest : public QvnSeasonSaveTest
{
};

// The first line at which two runs part, with both sides.
testing::AssertionResult SameLines(const std::vector<std::string>& kept, const std::vector<std::string>& loaded)
{
    if (kept == loaded)
        return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure();
    failure << kept.size() << " and " << loaded.size() << " lines";
    int shown = 0;
    for (size_t i = 0; i < kept.size() && i < loaded.size() && shown < 3; ++i)
        if (kept[i] != loaded[i])
        {
            ++shown;
            // From a little before the first character that differs.
            size_t at = 0;
            while (at < kept[i].size() && at < loaded[i].size() && kept[i][at] == loaded[i][at])
                ++at;
            const size_t space = at > 200 ? kept[i].rfind(' ', at - 200) : std::string::npos;
            const size_t from = space == std::string::npos ? 0 : space;
            failure << "\nline " << i << " from character " << from << "\n  kept running: " << kept[i].substr(from, 600)
                    << "\n  loaded:       " << loaded[i].substr(from, 600);
        }
    return failure;
}

// Every fixture's date, competition and score, for the first one that parts.
std::vector<std::string> Fixtures()
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (const CQvnPartido* p = CQvnPartido::Get(i); p && p->GetEstado() == 5)
            out.push_back(std::to_string(i) + " " + std::to_string(p->GetFecha().Day()) + "/" +
                          std::to_string(p->GetFecha().Month()) + " " + p->GetCompeticion().c_str() + " " +
                          std::to_string(p->GetEquipoLocalId()) + "-" + std::to_string(p->GetEquipoVisitanteId()) +
                          " " + std::to_string(p->GetGoles(true)) + ":" + std::to_string(p->GetGoles(false)));
    return out;
}
// The saved game of a slot, loaded by this run of the program.
bool LoadSlot(CQvnMain& main, const char* slot)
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
int32_t DayKey(CQvnMain& main)
{
    const CQvnDate day = main.m_tCalendario.GetDiaActual();
    return day.Year() * 400 + day.GetDayOfYear();
}

} // namespace

// A season and a half: minutes in the sanitized build, hence the long
// suite; the short suite below saves in the first weeks.
TEST_F(QvnSeasonSaveLongTest, AGameSavedInItsSecondSeasonPlaysOnInANewRunAsTheOneNeverSaved)
{
    std::vector<std::string> fixtures, state;
    constexpr size_t kDays = 50;
    std::map<int32_t, std::vector<std::string>> daily;
    int32_t season = 0;
    std::vector<int32_t> scores;
    CQvEString screen;
    CQvnDate saved;
    double budget = 0;
    {
        CSeasonWorld world;
        CQvnMain& main = world.Main();
        ASSERT_TRUE(world.NewGame(20121));
        season = main.m_tCalendario.GetTemporada();
        ASSERT_TRUE(world.Advance([] { return false; }));
        ASSERT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
        // The manager's career record holds the season's league standing
        // and his cups.
        ExpectManagerRecord(main, season, true);
        world.ContinueSeason();
        // Saved in the second season's winter, leagues and cups under way,
        // with the budgets the first season's end drew.
        const CQvnDate saveDay(1, 2, season + 2);
        ASSERT_TRUE(world.Advance([&] { return saveDay <= main.m_tCalendario.GetDiaActual() && world.Quiet(); }));
        ASSERT_EQ(main.m_tCalendario.GetTemporada(), season + 1);
        saved = main.m_tCalendario.GetDiaActual();
        screen = main.m_sNextScreen;
        budget = main.GetEquipo(CSeasonWorld::kClub)->GetPresupuestoInicial();
        ASSERT_TRUE(main.SavePartida("second", "Invierno"));
        CSeasonWorld::Reseed(777);
        // The first weeks' state day by day, to name the first day the
        // loaded game parts from this one.
        ASSERT_TRUE(world.Advance([&] {
            const int32_t day = DayKey(main);
            if (daily.size() < kDays && !daily.count(day))
                daily[day] = world.State();
            return false;
        }));
        ASSERT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
        fixtures = Fixtures();
        scores = CSeasonWorld::Scores();
        state = world.State();
    }

    CSeasonWorld world;
    CQvnMain& main = world.Main();
    ASSERT_TRUE(LoadSlot(main, "second"));
    ASSERT_EQ(main.m_tCalendario.GetDiaActual(), saved);
    EXPECT_EQ(main.GetEquipo(CSeasonWorld::kClub)->GetPresupuestoInicial(), budget);
    main.m_sNextScreen = screen;
    CSeasonWorld::Reseed(777);
    bool parted = false;
    std::set<int32_t> seen;
    ASSERT_TRUE(world.Advance([&] {
        const int32_t day = DayKey(main);
        if (!parted && daily.count(day) && seen.insert(day).second)
        {
            const testing::AssertionResult same = SameLines(daily[day], world.State());
            if (!same)
            {
                parted = true;
                ADD_FAILURE() << "the loaded game parts on " << main.m_tCalendario.GetDiaActual().Day() << "/"
                              << main.m_tCalendario.GetDiaActual().Month() << ": " << same.message();
            }
        }
        return false;
    }));
    ASSERT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    EXPECT_GT(scores.size(), 6000u);
    EXPECT_EQ(CSeasonWorld::Scores(), scores);
    EXPECT_TRUE(SameLines(fixtures, Fixtures()));
    EXPECT_TRUE(SameLines(state, world.State()));
    ExpectManagerRecord(main, season, false);
    ExpectManagerRecord(main, season + 1, true);
}

// Saved once the leagues are under way, in the first season (what a club or
// footballer worked out is kept by then, and the generated youths' current
// aggressiveness and its evolution are off their base), loaded by a new run:
// the same state on the load day and at every stop of the next weeks. The
// same game saved earlier, in the summer, is loaded by two runs that drew
// other numbers before, with no seeding of their own: each draws as the game
// that saved it and reaches the same state.
TEST_F(QvnSeasonSaveTest, AGameSavedInItsFirstWeeksPlaysOnInANewRunAsTheOneNeverSavedAndDrawsAsIt)
{
    std::map<int32_t, std::vector<std::string>> stops;
    std::vector<std::string> fixtures;
    std::vector<int32_t> scores;
    CQvEString screen;
    CQvnDate saved, end;
    // The summer's save.
    std::vector<int32_t> summerScores;
    std::vector<std::string> summerState;
    uint32_t afterSummerSave = 0;
    CQvEString summerScreen;
    CQvnDate summerEnd;
    {
        CSeasonWorld world;
        CQvnMain& main = world.Main();
        ASSERT_TRUE(world.NewGame(20121));
        const int32_t season = main.m_tCalendario.GetTemporada();
        const CQvnDate summerDay(25, 8, season);
        summerEnd = CQvnDate(10, 9, season);
        ASSERT_TRUE(world.Advance([&] { return summerDay <= main.m_tCalendario.GetDiaActual() && world.Quiet(); }));
        summerScreen = main.m_sNextScreen;
        ASSERT_TRUE(main.SavePartida("seeded", "Verano"));
        afterSummerSave = g_RandomState;
        ASSERT_TRUE(world.Advance([&] { return summerEnd <= main.m_tCalendario.GetDiaActual(); }));
        summerScores = CSeasonWorld::Scores();
        summerState = world.State();

        const CQvnDate saveDay(15, 9, season);
        end = CQvnDate(20, 10, season);
        ASSERT_TRUE(world.Advance([&] { return saveDay <= main.m_tCalendario.GetDiaActual() && world.Quiet(); }));
        saved = main.m_tCalendario.GetDiaActual();
        screen = main.m_sNextScreen;
        ASSERT_TRUE(main.SavePartida("first", "Otono"));
        CSeasonWorld::Reseed(777);
        ASSERT_TRUE(world.Advance([&] {
            stops.emplace(DayKey(main), world.State());
            return end <= main.m_tCalendario.GetDiaActual();
        }));
        fixtures = Fixtures();
        scores = CSeasonWorld::Scores();
    }
    ASSERT_GT(stops.size(), 3u);

    // Twice: a run that drew other numbers before the load, then one more.
    for (uint32_t run = 1; run <= 2; ++run)
    {
        CSeasonWorld world;
        CQvnMain& main = world.Main();
        DrawAsAnotherRunWould(run * 37);
        ASSERT_TRUE(LoadSlot(main, "seeded"));
        EXPECT_EQ(g_RandomState, afterSummerSave) << "load " << run;
        main.m_sNextScreen = summerScreen;
        ASSERT_TRUE(world.Advance([&] { return summerEnd <= main.m_tCalendario.GetDiaActual(); }));
        EXPECT_GT(summerScores.size(), 20u);
        EXPECT_EQ(CSeasonWorld::Scores(), summerScores) << "load " << run;
        EXPECT_TRUE(world.State() == summerState) << "load " << run;
    }

    CSeasonWorld world;
    CQvnMain& main = world.Main();
    ASSERT_TRUE(LoadSlot(main, "first"));
    ASSERT_EQ(main.m_tCalendario.GetDiaActual(), saved);
    // What a club worked out while the load made the new game (its bucket among its country's clubs) is
    // worked out again from the saved game.
    for (const auto& [id, team] : main.m_mapEquipos)
        ASSERT_EQ(team->GetBucket(), static_cast<uint32_t>(main.ComputeBucket(team))) << "club " << id;
    main.m_sNextScreen = screen;
    CSeasonWorld::Reseed(777);
    std::set<int32_t> compared;
    ASSERT_TRUE(world.Advance([&] {
        const auto kept = stops.find(DayKey(main));
        if (kept != stops.end() && compared.insert(kept->first).second)
        {
            EXPECT_TRUE(SameLines(kept->second, world.State()))
                << "on " << main.m_tCalendario.GetDiaActual().Day() << "/" << main.m_tCalendario.GetDiaActual().Month();
        }
        return end <= main.m_tCalendario.GetDiaActual() || HasFailure();
    }));
    if (HasFailure())
        return;
    EXPECT_EQ(compared.size(), stops.size());
    EXPECT_GT(fixtures.size(), 500u) << fixtures.size();
    EXPECT_TRUE(SameLines(fixtures, Fixtures()));
    EXPECT_EQ(CSeasonWorld::Scores(), scores);
}
