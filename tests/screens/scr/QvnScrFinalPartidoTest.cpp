// The full-time screen over the sample world: a tie still level after extra
// time opens the shoot-out window, the players' ratings of the match are
// given, and each of them happens once however often the screen is built;
// going on runs the post-match processing once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/scr/MatchDayWorld.h"
#include "screens/scr/match/QvnScrFinalPartido.h"
#include "screens/scr/match/QvnScrMitadPartido.h"
#include "screens/scr/match/QvnScrPrevioPartido.h"

namespace {

class QvnScrFinalPartidoTest : public matchday::CMatchDayWorld
{
protected:
    void SetUp() override
    {
        CMatchDayWorld::SetUp();
        Register(m_tFullTime);
        Register(m_tHalfTime);
        m_pFixture = ManagersLeagueFixture();
        ASSERT_NE(m_pFixture, nullptr);
    }
    // The match ratings both squads received so far.
    int Evaluations() const
    {
        int n = 0;
        for (const bool home : {true, false})
            for (CQvnJugador* j : m_pFixture->GetEquipo(home)->m_arrJugadores)
                n += j->m_tPuntuacion.m_iEvaluaciones;
        return n;
    }
    // The ratings the screen's diagram of a side shows ("partido\\N" badges), and its players' match ratings.
    static void Badges(CQvEUIElement* e, std::vector<int>& out)
    {
        const std::string name = e->m_Name.c_str();
        if (name.rfind("partido\\", 0) == 0 && name.size() > 8 && std::isdigit(static_cast<unsigned char>(name[8])))
            out.push_back(std::stoi(name.substr(8)));
        for (CQvEUIElement* child : e->m_aChildren)
            Badges(child, out);
    }
    std::vector<int> Shown(const char* diagram)
    {
        std::vector<int> out;
        if (CQvEUIElement* e = m_tFullTime.FindChild(diagram))
            Badges(e, out);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<int> Ratings(bool home) const
    {
        std::vector<int> out;
        const CQvnEquipo* club = m_pFixture->GetEquipo(home);
        for (uint32_t i = 0; i < 11 && i < club->m_arrJugadores.count; ++i)
            out.push_back(club->m_arrJugadores[i]->m_tPuntuacion.GetPuntuacion(false, 0));
        std::sort(out.begin(), out.end());
        return out;
    }
    int ShootOutWindows() const
    {
        int n = 0;
        for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
            n += g_pQvEUI->m_arrTopLevel[i]->m_Name == "penalties";
        return n;
    }

    CQvnScrFinalPartido m_tFullTime;
    CQvnScrMitadPartido m_tHalfTime;
    CQvnPartido* m_pFixture = nullptr;
};

} // namespace

TEST_F(QvnScrFinalPartidoTest, APendingShootOutAndTheRatingsAreMadeOnceHoweverOftenTheScreenIsBuilt)
{
    matchday::CLevelCup cup;
    // The first half, then the breaks, simulated up to the level end of extra time.
    CQvnScrPrevioPartido::OnPlayMatchMiddle(nullptr, nullptr);
    Pump();
    for (int state = 0; Main().GetCurrentScreenName() == "Scr_MitadPartido" && state < 3; ++state)
    {
        m_tHalfTime.OnScreenContinue();
        Pump();
    }
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_FinalPartido");
    ASSERT_EQ(m_pFixture->GetEstado(), 4);
    EXPECT_EQ(m_pFixture->GetNumPartes(), 5u) << "the shoot-out's period";
    EXPECT_EQ(ShootOutWindows(), 1);
    const int rated = Evaluations();
    EXPECT_GT(rated, 0);
    // Built again (a refresh): no second window, period or rating.
    Main().RefreshScreen();
    EXPECT_EQ(m_pFixture->GetNumPartes(), 5u);
    EXPECT_EQ(ShootOutWindows(), 1);
    EXPECT_EQ(Evaluations(), rated);
    // Going on: the post-match work settles the shoot-out and the match, once.
    auto* window = dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties"));
    ASSERT_NE(window, nullptr);
    g_pQvEUI->RemoveElement(window, true, false);
    const int32_t played = Club()->m_iPartidosJugados;
    m_tFullTime.OnScreenContinue();
    EXPECT_EQ(m_pFixture->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    EXPECT_EQ(Club()->m_iPartidosJugados, played + 1);
    m_tFullTime.OnScreenContinue();
    EXPECT_EQ(Club()->m_iPartidosJugados, played + 1) << "a second press books nothing";
    EXPECT_FALSE(m_tFullTime.OnBackKey());
}

TEST_F(QvnScrFinalPartidoTest, APlayedMatchOpensNoShootOut)
{
    CQvnScrPrevioPartido::OnPlayMatch(nullptr, nullptr);
    Pump();
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_FinalPartido");
    EXPECT_EQ(m_pFixture->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    EXPECT_EQ(ShootOutWindows(), 0);
    EXPECT_NE(m_tFullTime.FindChild("esquema_visitante"), nullptr);
    EXPECT_NE(m_tFullTime.FindChild("mockups\\mockup_final"), nullptr);
    // The Lua half's score, centred over the two formations.
    CQvEUIElement* score = m_tFullTime.FindChild("marcador");
    ASSERT_NE(score, nullptr);
    const CQvEBox2 box = score->GetAbsBox();
    EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 960.0f, 2.0f);
    EXPECT_NEAR(box.min.y, 190.0f, 1.0f);
    EXPECT_GT(box.max.x - box.min.x, 0.0f);
}

TEST_F(QvnScrFinalPartidoTest, TheDiagramsShowTheMatchsRatingsGivenOnceWhetherTheMatchWasSimulatedBeforeOrAfterTheBreak)
{
    // The whole match simulated from the pre-match screen: rated before the full-time screen, which rates nothing
    // more.
    CQvnScrPrevioPartido::OnPlayMatch(nullptr, nullptr);
    const int rated = Evaluations();
    EXPECT_GE(rated, 22) << "both elevens rated";
    Pump();
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_FinalPartido");
    EXPECT_EQ(Evaluations(), rated) << "rated twice";
    for (const bool home : {true, false})
        EXPECT_EQ(Shown(home ? "esquema_local" : "esquema_visitante"), Ratings(home)) << (home ? "home" : "away");
    // What the season books of the match is what the screen shows: the best and worst of the match and a
    // decisive goal's scorer keep their bonus in the season's average.
    for (const bool home : {true, false})
        for (CQvnJugador* j : m_pFixture->GetEquipo(home)->m_arrJugadores)
        {
            const CQvnPuntuacionJugador& p = j->m_tPuntuacion;
            if (p.m_iEvaluaciones != 1)
                continue;
            EXPECT_EQ(p.GetPuntuacionMedia(), p.GetPuntuacion(false, 0)) << "footballer " << j->m_uId;
        }
}

TEST_F(QvnScrFinalPartidoTest, AMatchWhoseSecondHalfEndsAtTheBreakIsRatedByTheFullTimeScreenBeforeItsDiagramsAreBuilt)
{
    CQvnScrPrevioPartido::OnPlayMatchMiddle(nullptr, nullptr);
    Pump();
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_MitadPartido");
    EXPECT_EQ(Evaluations(), 0);
    m_tHalfTime.OnScreenContinue();
    Pump();
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_FinalPartido");
    EXPECT_GE(Evaluations(), 22);
    std::vector<int> all;
    for (const bool home : {true, false})
    {
        const std::vector<int> shown = Shown(home ? "esquema_local" : "esquema_visitante");
        EXPECT_EQ(shown, Ratings(home)) << (home ? "home" : "away");
        all.insert(all.end(), shown.begin(), shown.end());
    }
    // Each starter's own performance, cards and substitution move his rating off the side's base.
    std::sort(all.begin(), all.end());
    EXPECT_GT(std::unique(all.begin(), all.end()) - all.begin(), 1) << "every player rated alike";
}
