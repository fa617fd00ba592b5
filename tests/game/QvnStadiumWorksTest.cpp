// A stand's upgrade queued on the stadium screen costs the manager's club the
// weekly cost the screen shows, booked every week in its finances as a
// stadium expense until the stand is built, also in a game saved during the
// works and loaded by a new run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnStadium.h"
#include "game/SeasonWorld.h"

namespace {
class QvnStadiumWorksTest : public ::testing::Test
{
protected:
    CSeasonHome m_home;
};

constexpr const char* kConcept = "SCR_ESTADIO_OBRAS_GRADA";
constexpr int64_t kWeeklyCost = 120000;

// Each week's stand works and capacity, read after the clubs' own week.
struct SWeek
{
    int64_t works;
    int32_t capacity;
};

// Runs the game on to `weeks` more Mondays, noting each one.
void PlayWeeks(CSeasonWorld& world, int weeks, std::vector<SWeek>& out)
{
    CQvnMain& main = world.Main();
    CQvnEquipo* club = main.GetEquipo(CSeasonWorld::kClub);
    int seen = 0;
    int tag = 0;
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->SubscribeFn(&tag, [&](const CQvProperties&) {
        out.push_back({club->GetFinanzas()->GetGastoEstadioAcumuladoTotal(kConcept), club->m_pStadium->GetCapacity()});
        ++seen;
    });
    ASSERT_TRUE(world.Advance([&] { return seen >= weeks && world.Quiet(); }));
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->Unsubscribe(&tag);
}
} // namespace

TEST_F(QvnStadiumWorksTest, AStandUpgradeChargesItsWeeklyCostUntilItIsBuiltAlsoAfterALoad)
{
    std::vector<SWeek> weeks;
    int32_t capacity = 0;
    int64_t cash = 0;
    {
        CSeasonWorld world;
        ASSERT_TRUE(world.NewGame(5150));
        CQvnEquipo* club = world.Main().GetEquipo(CSeasonWorld::kClub);
        capacity = club->m_pStadium->GetCapacity();
        // The second stand's first upgrade: 4,000 seats in 8 weeks at 120,000 a week.
        LuaRunString("qvn.GetCurrentEquipo().stadium:ApplyWorks({ 2 }, {})");
        PlayWeeks(world, 3, weeks);
        if (HasFatalFailure())
            return;
        cash = club->GetFinanzas()->GetDineroCaja();
        ASSERT_TRUE(world.Main().SavePartida("works", "Obras"));
    }
    // A new run of the program loads the game in the works' fourth week.
    CSeasonWorld world;
    CQvnMain& main = world.Main();
    CQvnMain::SSavegameData record;
    record.sPath = main.GetUserFolder(false) + CQvEString("works.sav");
    ASSERT_TRUE(main.LoadPartida(record));
    CQvnEquipo* club = main.GetEquipo(CSeasonWorld::kClub);
    EXPECT_EQ(club->GetFinanzas()->GetDineroCaja(), cash);
    PlayWeeks(world, 7, weeks);
    if (HasFatalFailure())
        return;

    ASSERT_EQ(weeks.size(), 10u);
    for (size_t w = 0; w < weeks.size(); ++w)
    {
        const int64_t charged = std::min<int64_t>(static_cast<int64_t>(w) + 1, 8) * kWeeklyCost;
        EXPECT_EQ(weeks[w].works, charged) << "week " << w + 1;
        EXPECT_EQ(weeks[w].capacity, capacity + (w >= 7 ? 4000 : 0)) << "week " << w + 1;
    }
    // Charged as a stadium expense of the week it fell in, and counted in the
    // club's expenses.
    CQvnFinanzasEquipo* finanzas = club->GetFinanzas();
    EXPECT_GE(finanzas->GetGastoEstadioAcumuladoTotal(kConcept), 8 * kWeeklyCost);
    EXPECT_GE(finanzas->GetGastoAcumuladoTotal(), 8 * kWeeklyCost);
}
