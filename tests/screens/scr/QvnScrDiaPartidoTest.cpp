// The match-day hub over the sample world, shown through the game's switch:
// the play action held back by the assistant and its counters, the autosave
// after a match, the messages of its entry, the keys, the quit confirmation
// and a match between two managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "assistant/QvnSIP.h"
#include "screens/scr/MatchDayWorld.h"
#include "screens/scr/match/QvnScrDiaPartido.h"
#include "screens/scr/match/QvnScrPrevioPartido.h"
#include "screens/windows/QvnUIDialog.h"

namespace {

class QvnScrDiaPartidoTest : public matchday::CMatchDayWorld
{
protected:
    void SetUp() override
    {
        CMatchDayWorld::SetUp();
        Register(m_tHub);
        Register(m_tPreMatch);
        m_pFixture = ManagersLeagueFixture();
        ASSERT_NE(m_pFixture, nullptr);
    }
    uint32_t Counter(const char* name) { return Manager()->GetParam(name)->GetUInt(); }
    CQvnSIP& Sip() { return *Manager()->GetSIP(); }
    int Count(uint32_t id)
    {
        int n = 0;
        for (const CQvnSIP::CMessage& m : Sip().m_arrMessages)
            n += m.id == id;
        return n;
    }
    // The European message's two figures.
    void ExpectFigures(int64_t money1, int64_t money2)
    {
        for (CQvnSIP::CMessage& m : Sip().m_arrMessages)
            if (m.id == 1146)
            {
                EXPECT_EQ(m.params.GetChild("money1")->GetInt64(), money1);
                EXPECT_EQ(m.params.GetChild("money2")->GetInt64(), money2);
            }
    }
    // The game's folder names use backslashes.
    std::filesystem::path Autosave() const
    {
        std::string folder = m_pWorld->Main().GetUserFolder(false).c_str();
        std::replace(folder.begin(), folder.end(), '\\', '/');
        return std::filesystem::path(folder) / "autosave.sav";
    }

    CQvnScrDiaPartido m_tHub;
    CQvnScrPrevioPartido m_tPreMatch;
    CQvnPartido* m_pFixture = nullptr;
};

} // namespace

TEST_F(QvnScrDiaPartidoTest, PlayGoesToThePreMatchScreenOnlyWhenTheAssistantLetsTheManagerGoOn)
{
    Show("Scr_DiaPartido");
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_DiaPartido");
    EXPECT_NE(m_tHub.FindChild("btn_jugar"), nullptr);
    EXPECT_EQ(m_tHub.m_arrButtons.count, 3u);
    // A starter who cannot play holds him back: a blocking message, and nothing counted.
    CQvnJugador* starter = Club()->GetJugadorPorTitularidad(4);
    ASSERT_NE(starter, nullptr);
    starter->SetLesion(30.0f, 1);
    m_tHub.OnScreenContinue();
    EXPECT_NE(Sip().GetStopperMessage("Scr_DiaPartido"), nullptr);
    EXPECT_TRUE(Main().m_sNextScreen.IsEmpty());
    EXPECT_EQ(Counter("played_matches"), 0u);
    EXPECT_EQ(Counter("played_matches_season"), 0u);
    EXPECT_FALSE(m_tHub.m_bPlayed);
    // Fit again: Space plays, the counters rise once and the pre-match screen follows.
    starter->SetLesion(0.0f, 0);
    ASSERT_TRUE(m_tHub.OnContinueKey());
    EXPECT_EQ(Sip().GetStopperMessage("Scr_DiaPartido"), nullptr);
    EXPECT_STREQ(Main().m_sNextScreen.c_str(), "Scr_PrevioPartido");
    EXPECT_EQ(Counter("played_matches"), 1u);
    EXPECT_EQ(Counter("played_matches_season"), 1u);
    EXPECT_TRUE(m_tHub.m_bPlayed);
    // A second press while the change is on its way counts nothing.
    m_tHub.OnScreenContinue();
    EXPECT_EQ(Counter("played_matches"), 1u);
    Pump();
    EXPECT_EQ(Main().GetCurrentScreenName(), "Scr_PrevioPartido");
    EXPECT_NE(m_tPreMatch.FindChild("btn_ver"), nullptr);
    EXPECT_NE(m_tPreMatch.FindChild("esquema_local"), nullptr);
}

TEST_F(QvnScrDiaPartidoTest, TheHubSavesOnceWhenTheManagerComesBackFromHisMatch)
{
    Show("Scr_DiaPartido");
    EXPECT_FALSE(std::filesystem::exists(Autosave())) << "no save before a match";
    m_tHub.OnScreenContinue();
    Pump();
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_PrevioPartido");
    CQvnScrPrevioPartido::OnPlayMatch(nullptr, nullptr);
    Main().m_sNextScreen.Clear();
    // The next match day's hub.
    Show("Scr_DiaPartido");
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_DiaPartido");
    EXPECT_TRUE(std::filesystem::exists(Autosave()));
    EXPECT_FALSE(m_tHub.m_bPlayed);
    std::filesystem::remove(Autosave());
    // Built again without a match played: no save.
    Main().RefreshScreen();
    EXPECT_FALSE(std::filesystem::exists(Autosave()));
}

TEST_F(QvnScrDiaPartidoTest, TheEntryRaisesTheWelcomeOnceAndTheEuropeanFirstMatchOncePerCompetition)
{
    // A European fixture of the club that day.
    CQvnPartido* european =
        CQvnPartido::Crear(m_pFixture->GetFecha(), CSeasonWorld::kClub,
                           m_pFixture->GetEquipoLocalId() == CSeasonWorld::kClub ? m_pFixture->GetEquipoVisitanteId()
                                                                                 : m_pFixture->GetEquipoLocalId(),
                           0, "copa_europa", 0);
    ASSERT_NE(european, nullptr);
    Main().m_pPartidoActual = european;
    Show("Scr_DiaPartido");
    EXPECT_EQ(Count(1182), 1) << "the first visit's welcome";
    ASSERT_EQ(Count(1146), 1);
    ExpectFigures(1000000, 500000);
    EXPECT_TRUE(Manager()->GetParam("copa_europa")->GetChild("first_match")->GetBool());
    Sip().RemoveMessagesById(1146);
    Sip().RemoveMessagesById(1182);
    // Entered again: neither again.
    Main().RefreshScreen();
    EXPECT_EQ(Count(1146), 0);
    EXPECT_EQ(Count(1182), 0);
    // The other European competition has its own mark and its own figures.
    european->Init(m_pFixture->GetFecha(), european->GetEquipoLocalId(), european->GetEquipoVisitanteId(), 0,
                   "liga_europa", 0);
    Main().RefreshScreen();
    ASSERT_EQ(Count(1146), 1);
    ExpectFigures(200000, 100000);
    Main().m_pPartidoActual = m_pFixture;
}

TEST_F(QvnScrDiaPartidoTest, BackAsksToQuitAndItsOkEndsTheGameAtTheTitle)
{
    Show("Scr_DiaPartido");
    ASSERT_TRUE(m_tHub.OnBackKey());
    auto* dialog = dynamic_cast<CQvnUIDialog*>(g_pQvEUI->FindElement("dialog_salir"));
    ASSERT_NE(dialog, nullptr);
    dialog->ExecuteCallback("ok");
    EXPECT_TRUE(Main().m_vecUsers.empty());
    EXPECT_EQ(Club()->GetUser(), nullptr);
    EXPECT_STREQ(Main().m_sNextScreen.c_str(), "Scr_PantallaInicio");
    Main().m_sNextScreen.Clear();
}

TEST_F(QvnScrDiaPartidoTest, TheVisitorOfTwoManagersHandsTheMatchToTheDayLoop)
{
    const bool home = m_pFixture->GetEquipoLocal() == Club();
    CQvnEquipo* rival = m_pFixture->GetEquipo(!home);
    auto* other = new CQvnUser();
    other->m_sName = "Rival";
    ASSERT_TRUE(other->SetEquipo(rival));
    rival->SetUserManaged();
    Main().m_vecUsers.push_back(other);
    // The visitor is current: his play goes to the day loop, which brings the home manager.
    CQvnUser* visitor = home ? other : Manager();
    Main().SetCurrentUser(visitor);
    Show("Scr_DiaPartido");
    m_tHub.OnScreenContinue();
    EXPECT_TRUE(Main().m_bDayLoop);
    EXPECT_TRUE(Main().m_sNextScreen.IsEmpty());
    Main().m_bDayLoop = false;
    // The home manager goes to the pre-match screen.
    Main().SetCurrentUser(home ? Manager() : other);
    m_tHub.OnScreenContinue();
    EXPECT_STREQ(Main().m_sNextScreen.c_str(), "Scr_PrevioPartido");
    EXPECT_FALSE(Main().m_bDayLoop);
    Main().m_sNextScreen.Clear();
}
