#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Lua/QvnStats.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "screens/scr/TeamScreensWorld.h"
#include "screens/scr/season/QvnScrEstadisticas.h"

namespace {
// The Lua half's group replaced by the test's (a global the stub reads), and comparators that misbehave.
const char* const kGroupStub = R"(
local Scr = UI.Screen("Scr_Estadisticas")
function Scr:GetSelectedGroup() return TestGroup end
sheets = 0
function Scr:BuildStatsSheet() sheets = sheets + 1 end
)";
} // namespace

class QvnScrEstadisticasTest : public TeamScreensWorld
{
protected:
    void SetUp() override
    {
        TeamScreensWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(kGroupStub), "");
        m_pClub = Club(1, 20);
        m_pRival = Club(2, 20);
        m_pOther = Club(3, 20);
        RegisterPlayers();
        m_pGroup = std::make_unique<CQvnLeagueGroup>(std::vector<CQvnEquipo*>{m_pClub, m_pRival}, nullptr, 0, 0);
    }
    void TearDown() override
    {
        m_tHost.Run("TestGroup = nil");
        TeamScreensWorld::TearDown();
        m_pGroup.reset();
    }
    void Stat(CQvnJugador* j, const char* key, int32_t value) { j->m_pStats->Set(key, value); }
    CQvnScrEstadisticas* Screen(bool withGroup)
    {
        if (withGroup)
        {
            lua_State* L = m_tHost.L();
            CLuaParams push(L, lua_gettop(L), 1, true, 0);
            LuaPushObject(push, m_pGroup.get(), "LeagueGroup");
            lua_setglobal(L, "TestGroup");
        }
        return Build(new CQvnScrEstadisticas());
    }
    // The players a table shows, in order.
    static std::vector<CQvnJugador*> Rows(CQvnUITabla* tabla)
    {
        auto* d = static_cast<CQvnUITablaDescriptorModularJugs*>(tabla->GetDescriptor());
        return std::vector<CQvnJugador*>(d->m_pRows->begin(), d->m_pRows->end());
    }
    bool Flag(const char* name) { return m_tHost.Eval(std::string("Scr_Estadisticas.") + name) == "true"; }

    CQvnEquipo* m_pOther = nullptr;
    std::unique_ptr<CQvnLeagueGroup> m_pGroup;
};

TEST_F(QvnScrEstadisticasTest, AKeeperIsListedOnceHePlayedThreeQuartersOfHisClubsMatches)
{
    CQvnJugador* keeper = m_pClub->GetJugadorPorTitularidad(0);
    ASSERT_EQ(keeper->GetDemarcacion(0), QVN_DEMARCACION_PORTERO);
    m_pClub->m_iPartidosJugados = 10;
    const struct
    {
        int32_t played;
        bool listed;
    } cases[] = {{7, false}, {8, true}, {10, true}, {0, false}};
    for (const auto& c : cases)
    {
        Stat(keeper, "PartidosJugados", c.played);
        EXPECT_EQ(CQvnScrEstadisticas::IsListedKeeper(keeper), c.listed) << c.played;
    }
    // A club that played nothing yet: one match is enough.
    m_pClub->m_iPartidosJugados = 0;
    Stat(keeper, "PartidosJugados", 1);
    EXPECT_TRUE(CQvnScrEstadisticas::IsListedKeeper(keeper));
    // An outfield player is never a keeper.
    CQvnJugador* back = m_pClub->GetJugadorPorTitularidad(1);
    Stat(back, "PartidosJugados", 30);
    EXPECT_FALSE(CQvnScrEstadisticas::IsListedKeeper(back));
}

TEST_F(QvnScrEstadisticasTest, TheGroupsPlayersAreRankedAndCutAtFifty)
{
    // 60 players with league assists in the group (the third club's do not count), bookings for some.
    int32_t n = 0;
    for (CQvnEquipo* club : {m_pClub, m_pRival, m_pOther})
        for (uint32_t i = 0; i < 20; ++i)
        {
            CQvnJugador* j = club->GetJugadorPorTitularidad(i);
            Stat(j, "AsistenciasGol", 1);
            Stat(j, "AsistenciasGolEnLiga", (n * 7) % 23);
            ++n;
        }
    CQvnJugador* booked = m_pRival->GetJugadorPorTitularidad(4);
    Stat(booked, "Amarillas", 1);
    Stat(booked, "AmarillasEnLiga", 1);
    CQvnScrEstadisticas* screen = Screen(true);

    const std::vector<CQvnJugador*> assists = Rows(screen->m_pTablaAsistencias);
    EXPECT_EQ(assists.size(), 40u) << "only the group's two clubs";
    EXPECT_TRUE(std::is_sorted(assists.begin(), assists.end(), [](CQvnJugador* a, CQvnJugador* b) {
        return a->m_pStats->Get("AsistenciasGolEnLiga") > b->m_pStats->Get("AsistenciasGolEnLiga");
    }));
    EXPECT_TRUE(
        std::none_of(assists.begin(), assists.end(), [&](CQvnJugador* j) { return j->GetEquipo() == m_pOther; }));
    // One yellow card and no red: booked.
    EXPECT_EQ(Rows(screen->m_pTablaAmonestados), (std::vector<CQvnJugador*>{booked}));
    EXPECT_TRUE(Flag("showAsistencias"));
    EXPECT_TRUE(Flag("showAmonestados"));

    // The third club joins the group: 60 candidates, 50 rows.
    m_pGroup->m_vEquipos.push_back(m_pOther);
    screen->ExecuteCallback("OnChangeRank");
    EXPECT_EQ(Rows(screen->m_pTablaAsistencias).size(), CQvnScrEstadisticas::kMaxRows);
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrEstadisticasTest, AnEmptyListKeepsTheOldRowsAndHidesThroughItsFlag)
{
    CQvnJugador* scorer = m_pClub->GetJugadorPorTitularidad(9);
    Stat(scorer, "Goles", 3);
    CQvnScrEstadisticas* screen = Screen(true);
    EXPECT_EQ(Rows(screen->m_pTablaGoleadores), (std::vector<CQvnJugador*>{scorer}));
    EXPECT_TRUE(Flag("showGoleadores"));
    EXPECT_FALSE(Flag("showLesionados"));
    // A group without that club: no scorer; the table keeps what it showed, its flag says no.
    m_pGroup->m_vEquipos = {m_pRival};
    screen->ExecuteCallback("OnChangeRank");
    EXPECT_FALSE(Flag("showGoleadores"));
    EXPECT_EQ(Rows(screen->m_pTablaGoleadores), (std::vector<CQvnJugador*>{scorer}));
    // No group: only the Lua half's sheet.
    ASSERT_EQ(m_tHost.Run("TestGroup = nil sheets = 0"), "");
    screen->ExecuteCallback("OnChangeRank");
    EXPECT_EQ(m_tHost.Eval("sheets"), "1");
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrEstadisticasTest, AScriptComparatorThatAnswersTrueForEqualsOrFailsCannotBreakTheRanking)
{
    for (uint32_t i = 0; i < 20; ++i)
        Stat(m_pClub->GetJugadorPorTitularidad(i), "Goles", 1 + static_cast<int32_t>(i % 3));
    const struct
    {
        const char* comparator;
        bool errors;
    } cases[] = {
        {"function IsBetterScorer(a, b) return true end", false},
        {"function IsBetterScorer(a, b) error('broken comparator') end", true},
        {"function IsBetterScorer(a, b) return 'yes' end", false},
        {"IsBetterScorer = nil", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.comparator);
        ASSERT_EQ(m_tHost.Run(c.comparator), "");
        const size_t before = CLuaTestHost::ErrorCount();
        CQvnScrEstadisticas* screen = Screen(true);
        std::vector<CQvnJugador*> rows = Rows(screen->m_pTablaGoleadores);
        EXPECT_EQ(rows.size(), 20u);
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(std::unique(rows.begin(), rows.end()), rows.end()) << "every scorer once";
        EXPECT_EQ(CLuaTestHost::ErrorCount() > before, c.errors);
        screen->SetVisible(false);
    }
}
