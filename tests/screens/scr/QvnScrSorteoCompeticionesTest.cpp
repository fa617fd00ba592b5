// The competition milestone screens over the sample world with the game's
// scripts: what each takes from the main object's property bag and hands to
// its Lua half, the empty bag after it, the draw the draw screen keeps, the
// start of a league's background and turned labels by stadium level, the
// promotion screen's panels, and Space or a click hurrying the animation.
#include <gtest/gtest.h>

#include "Lua/Lua/Lua.h"
#include "club/QvnStadium.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/MatchDayWorld.h"
#include "screens/scr/season/QvnScrComienzoLiga.h"
#include "screens/scr/season/QvnScrFinalCompeticion.h"
#include "screens/scr/season/QvnScrPromocion.h"
#include "screens/scr/season/QvnScrSorteoCompeticiones.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

class QvnScrSorteoCompeticionesTest : public matchday::CMatchDayWorld
{
protected:
    void SetUp() override
    {
        CMatchDayWorld::SetUp();
        for (CQvnUIScreen* screen : {static_cast<CQvnUIScreen*>(&m_tDraw), static_cast<CQvnUIScreen*>(&m_tEnd),
                                     static_cast<CQvnUIScreen*>(&m_tStart), static_cast<CQvnUIScreen*>(&m_tPromotion)})
            Register(*screen);
        m_pLeague = Main().m_tCompeticiones.GetCompeticion("liga_es");
        ASSERT_NE(m_pLeague, nullptr);
    }
    // What the Lua expression gives, as text.
    std::string Lua(const char* expression)
    {
        lua_State* L = g_pLuaVM->GetState();
        const int top = lua_gettop(L);
        const std::string chunk = std::string("return tostring(") + expression + ")";
        std::string out = luaL_dostring(L, chunk.c_str()) == 0 && lua_isstring(L, -1) ? lua_tostring(L, -1) : "error";
        lua_settop(L, top);
        return out;
    }
    bool BagIsEmpty()
    {
        const CQvProperties& bag = Main().m_tScreenProperties;
        for (const char* key : {"Competicion", "Division", "Group", "DrawDescriptor", "Country"})
            if (bag.Has(key))
                return false;
        return true;
    }
    void SetStadiumLevel(int level)
    {
        const std::string chunk =
            "for _, s in ipairs(qvn.GetCurrentEquipo().stadium.stands) do s.level = " + std::to_string(level) + " end";
        ASSERT_EQ(luaL_dostring(g_pLuaVM->GetState(), chunk.c_str()), 0);
        ASSERT_EQ(Club()->m_pStadium->GetLevel(), level);
    }

    CQvnScrSorteoCompeticiones m_tDraw;
    CQvnScrFinalCompeticion m_tEnd;
    CQvnScrComienzoLiga m_tStart;
    CQvnScrPromocion m_tPromotion;
    CQvnCompeticion* m_pLeague = nullptr;
};

} // namespace

TEST_F(QvnScrSorteoCompeticionesTest, TheDrawScreenKeepsTheDrawItTakesAndLeavesTheBagEmpty)
{
    auto* draw = new CQvnDrawDescriptor(m_pLeague, nullptr);
    draw->m_arrGroups = {{Club(), Main().GetEquipo(1002)}, {Main().GetEquipo(1003)}};
    Main().m_tScreenProperties.Set<CQvnDrawDescriptor*>("DrawDescriptor", draw);
    Main().m_tScreenProperties.Set<int32_t>("Country", 3);
    Show("Scr_SorteoCompeticiones");
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_SorteoCompeticiones");
    EXPECT_TRUE(BagIsEmpty());
    EXPECT_EQ(m_tDraw.m_pDrawDescriptor, draw);
    // The Lua half has a copy of its own, and shows every club of the draw.
    EXPECT_EQ(Lua("Scr_SorteoCompeticiones.drawDescriptor.competicion.name"), m_pLeague->m_sNombre.c_str());
    EXPECT_NE(m_tDraw.FindChild("sorteo_2_1"), nullptr);
    CQvEString title;
    title.AssignUpper(m_pLeague->GetNombre(false));
    EXPECT_FALSE(title.IsEmpty());
    EXPECT_EQ(CQvnUICabecera::GetPrivateTitle("Scr_SorteoCompeticiones"), title);
    // The next draw replaces it (the screen frees the one before); a refresh without one keeps it.
    auto* next = new CQvnDrawDescriptor(m_pLeague, nullptr);
    Main().m_tScreenProperties.Set<CQvnDrawDescriptor*>("DrawDescriptor", next);
    Main().RefreshScreen();
    EXPECT_EQ(m_tDraw.m_pDrawDescriptor, next);
    Main().RefreshScreen();
    EXPECT_EQ(m_tDraw.m_pDrawDescriptor, next);
    EXPECT_TRUE(BagIsEmpty());
}

TEST_F(QvnScrSorteoCompeticionesTest, TheEndOfACompetitionHandsItsKeysToTheLuaHalfAndSpaceContinuesOrHurries)
{
    Main().m_tScreenProperties.Set<CQvnCompeticion*>("Competicion", m_pLeague);
    Main().m_tScreenProperties.Set<uint8_t>("Division", 1);
    Main().m_tScreenProperties.Set<uint8_t>("Group", 2);
    Main().GoToScreen("Scr_FinalCompeticion");
    Main().FrameMove(0.0f);
    EXPECT_TRUE(BagIsEmpty());
    EXPECT_EQ(Lua("Scr_FinalCompeticion.competicion.name"), m_pLeague->m_sNombre.c_str());
    EXPECT_EQ(Lua("Scr_FinalCompeticion.division"), "1");
    EXPECT_EQ(Lua("Scr_FinalCompeticion.group"), "2");
    Pump();
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_FinalCompeticion");
    ASSERT_NE(m_tEnd.m_pOverlay, nullptr);
    // The Lua half's champion comes in slowly; with the continue button hidden Space hurries it.
    CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons;
    ASSERT_NE(bar, nullptr);
    bar->EnableContinue(false, false);
    CQvEUIElement* champion = m_tEnd.FindChild("campeon");
    ASSERT_NE(champion, nullptr);
    EXPECT_LT(QvnUI::GetAlphaText(champion), 1.0f);
    EXPECT_TRUE(m_tEnd.OnContinueKey());
    EXPECT_FALSE(Main().m_bDayLoop);
    // Its six steps of 1.2 s in all now take an eighth of a second, a frame each at least.
    for (int f = 0; f < 30; ++f)
        QvnAnim::RunSequencers(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(QvnUI::GetAlphaText(champion), 1.0f) << "shown within half a second";
    // Offered, the continue button goes on with the day.
    bar->EnableContinue(true, false);
    EXPECT_TRUE(m_tEnd.OnContinueKey());
    EXPECT_TRUE(Main().m_bDayLoop);
    Main().m_bDayLoop = false;
}

TEST_F(QvnScrSorteoCompeticionesTest, TheStartOfALeagueShowsItsStadiumLevelAndTurnsItsLabelsAtLevelTwo)
{
    for (int level = -1; level <= 6; ++level)
    {
        const int shown = level >= 1 && level <= 4 ? level : 5;
        EXPECT_EQ(CQvnScrComienzoLiga::BackgroundOfLevel(level),
                  CQvEString::FromFormat("background_comienzo_liga_1200-nivel%d\\background_comienzo_liga_1200-nivel%d",
                                         shown, shown))
            << level;
    }
    for (int level : {1, 2})
    {
        SetStadiumLevel(level);
        Main().m_tScreenProperties.Set<CQvnCompeticion*>("Competicion", m_pLeague);
        // The second time through the curtain, as a screen shown again is.
        Show("Scr_ComienzoLiga");
        ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_ComienzoLiga");
        EXPECT_TRUE(BagIsEmpty());
        EXPECT_EQ(m_tStart.GetBackground(), CQvnScrComienzoLiga::BackgroundOfLevel(level));
        CQvEUIElement* league = m_tStart.FindChild("label_liga");
        ASSERT_NE(league, nullptr) << "the Lua half's label";
        EXPECT_EQ(league->m_tTransform.IsIdentity(), level != 2) << level;
        EXPECT_TRUE(m_tStart.m_pTexts->m_tTransform.IsIdentity());
    }
    // Only names that begin with "label" turn.
    CQvnScrComienzoLiga screen;
    for (const char* name : {"label", "labels_x", "lab", "xlabel", "Label"})
    {
        auto* child = new CQvEUIElement(100.0f, 100.0f, 200.0f, 40.0f, "");
        child->m_Name = name;
        screen.AddElement(child);
    }
    screen.TurnLabels();
    for (uint32_t i = 0; i < screen.m_aChildren.count; ++i)
    {
        const CQvEString& name = screen.m_aChildren[i]->m_Name;
        EXPECT_EQ(screen.m_aChildren[i]->m_tTransform.IsIdentity(), !(name == "label" || name == "labels_x"))
            << name.c_str();
    }
}

TEST_F(QvnScrSorteoCompeticionesTest, ThePromotionScreenMakesThePanelsItShowsAndCallsItsLuaHalf)
{
    Show("Scr_Promocion");
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_Promocion");
    ASSERT_NE(m_tPromotion.m_pPanel, nullptr);
    EXPECT_GT(m_tPromotion.m_pPanel->m_aChildren.count, 0u) << "the Lua half filled it";
    EXPECT_EQ(m_tPromotion.m_pPlayoffPanel != nullptr, CQvnScrPromocion::HasPlayoff());
    if (!m_tPromotion.m_pPlayoffPanel)
    {
        const CQvEBox2 box = m_tPromotion.m_pPanel->GetAbsBox();
        EXPECT_FLOAT_EQ((box.min.x + box.max.x) * 0.5f, 960.0f) << "centred alone";
    }
    EXPECT_TRUE(BagIsEmpty());
}
