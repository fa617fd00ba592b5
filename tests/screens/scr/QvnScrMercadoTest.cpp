// The transfer market over the sample world with the game's scripts: which
// footballers stand on its two lists and in what order, the live offers and
// weeks on the market that their rows show, the filter that switches the
// lists, and the panel that follows the pointed row.
#include <gtest/gtest.h>

#include <vector>

#include "Lua/QvnStats.h"
#include "MarketTestWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "screens/scr/QvnScrMercado.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "ui/controls/QvEUILabel.h"

namespace {

class QvnScrMercadoTest : public MarketWorld
{
protected:
    void SetUp() override
    {
        MarketWorld::SetUp();
        // Nobody on the market but the footballers a test puts there.
        for (const auto& [id, j] : Main().m_mapJugadores)
        {
            j->m_bTransferible = false;
            j->m_bCedible = false;
        }
        for (const auto& [id, j] : Main().m_mapJugadores)
        {
            if (j->m_iFicha == 0 || j->m_iEquipo == CSeasonWorld::kClub || j->m_iEquipo == 0)
                continue;
            m_vPlayers.push_back(j);
            if (m_vPlayers.size() == 6)
                break;
        }
        ASSERT_EQ(m_vPlayers.size(), 6u);
    }
    // An offer of the club for the player, in the state.
    CQvnOferta* Offer(CQvnJugador* j, int32_t club, int32_t state, bool analysis = false)
    {
        auto* o = new CQvnOferta;
        o->m_uEquipo = static_cast<uint32_t>(club);
        o->m_bAnalisis = analysis;
        j->AddOferta(o, false);
        o->m_iState = state;
        return o;
    }
    std::vector<CQvnJugador*> m_vPlayers;
    CQvnScrMercado m_tScreen;
};

} // namespace

TEST_F(QvnScrMercadoTest, TheListsHoldTheListedFootballersWithAContractInMarketOrder)
{
    CQvnJugador* noWage = m_vPlayers[0];
    CQvnJugador* both = m_vPlayers[1];
    CQvnJugador* sold = m_vPlayers[2];
    CQvnJugador* twinA = m_vPlayers[3];
    CQvnJugador* twinB = m_vPlayers[4];
    CQvnJugador* keeper = m_vPlayers[5];
    noWage->m_iFicha = 0;
    noWage->m_bTransferible = true;
    both->m_bTransferible = true;
    both->m_bCedible = true;
    sold->m_bTransferible = true;
    sold->m_bCedible = true;
    Offer(sold, 1002, CQvnOferta::STATE_ACEPTADA);
    // Same line and long name: the lower id first, whatever the register's order.
    for (CQvnJugador* twin : {twinA, twinB})
    {
        twin->m_iPos = QVN_POS_DEL;
        twin->m_sNombreL = "Zubizarreta";
        twin->m_bCedible = true;
    }
    keeper->m_iPos = QVN_POS_POR;
    keeper->m_sNombreL = "Zz";
    keeper->m_bCedible = true;
    both->m_iPos = QVN_POS_MED;

    std::vector<CQvnJugador*> transfer, loan;
    CQvnScrMercado::BuildLists(transfer, loan);
    EXPECT_EQ(transfer, (std::vector<CQvnJugador*>{both}));
    CQvnJugador* first = twinA->m_uId < twinB->m_uId ? twinA : twinB;
    CQvnJugador* second = first == twinA ? twinB : twinA;
    EXPECT_EQ(loan, (std::vector<CQvnJugador*>{keeper, both, first, second}));
}

TEST_F(QvnScrMercadoTest, RowsCountLiveOffersAndAtLeastOneWeekOnTheMarket)
{
    CQvnJugador* j = m_vPlayers[0];
    const int32_t own = j->m_iEquipo;
    struct SCase
    {
        int32_t club;
        int32_t state;
        bool analysis;
        bool counts;
    };
    const SCase cases[] = {
        {1002, CQvnOferta::STATE_EVAL_EQUIPO, false, true},
        {CSeasonWorld::kClub, CQvnOferta::STATE_ENVIANDO, false, true},
        {1003, CQvnOferta::STATE_ENVIANDO, false, false},
        {1004, CQvnOferta::STATE_RECHAZA_EQUIPO, false, false},
        {1005, CQvnOferta::STATE_RECHAZA_JUGADOR, false, false},
        {1006, CQvnOferta::STATE_RECHAZA_OTRA, false, false},
        {CSeasonWorld::kClub, CQvnOferta::STATE_ANA_MAS_INFO, true, false},
        {own, CQvnOferta::STATE_EVAL_JUGADOR, false, true},
        {1007, CQvnOferta::STATE_MEJORABLE, false, true},
    };
    int32_t expected = 0;
    for (const SCase& c : cases)
    {
        Offer(j, c.club, c.state, c.analysis);
        expected += c.counts ? 1 : 0;
        EXPECT_EQ(CQvnUITablaDescriptorMercado::CountLiveOffers(j), expected) << c.club << " " << c.state;
    }

    ASSERT_NE(j->m_pStats, nullptr);
    const int32_t week = Main().m_tCalendario.GetSemanaActual();
    for (const auto& [since, weeks] : {std::pair{week, 1}, std::pair{week + 2, 1}, std::pair{week - 3, 3}})
    {
        j->m_pStats->Set("SemanaMercado", since);
        EXPECT_EQ(CQvnUITablaDescriptorMercado::WeeksOnMarket(j), weeks) << since;
    }
}

TEST_F(QvnScrMercadoTest, TheFilterSwitchesListsAndThePanelFollowsThePointedRow)
{
    for (size_t i = 0; i < 3; ++i)
        m_vPlayers[i]->m_bTransferible = true;
    m_vPlayers[3]->m_bCedible = true;
    CQvnScrMercado& screen = Show(m_tScreen);
    screen.Init();
    ASSERT_NE(screen.m_pTabla, nullptr);
    auto* d = static_cast<CQvnUITablaDescriptorMercado*>(screen.m_pTabla->GetDescriptor());
    EXPECT_EQ(screen.m_pTabla->GetNumRows(), 3u);
    EXPECT_STREQ(d->m_sNombre.c_str(), "Jugadores transferibles");
    EXPECT_NE(screen.FindChild("fila_mercado_2"), nullptr) << "the Lua half filled the rows";
    EXPECT_NE(screen.m_pTabla->FindChild("demarcacion"), nullptr);
    EXPECT_FALSE(screen.m_pCard->m_bVisible);

    // Pointing at a row shows its footballer's club; pointing at none hides the card again.
    const auto pointAt = [&](int32_t row) {
        const CQvEVector2 at =
            row < 0 ? CQvEVector2(5.0f, 5.0f) : screen.m_pTabla->GetRow(static_cast<uint32_t>(row))->GetAbsPosition(4);
        m_tUI.MoveTo(at.x, at.y);
        Frame();
    };
    pointAt(1);
    CQvnJugador* pointed = d->GetRowItem(1);
    ASSERT_NE(pointed, nullptr);
    EXPECT_TRUE(screen.m_pCard->m_bVisible);
    EXPECT_TRUE(screen.m_pCampoFrame->m_bVisible);
    EXPECT_NE(screen.m_pCard->FindChild("procard_name"), nullptr) << "the card built by the script";
    EXPECT_STREQ(screen.m_pClubLabel->m_Caption.c_str(), Main().GetEquipo(pointed->m_iEquipo)->m_sNombreLargo.c_str());
    pointAt(-1);
    EXPECT_FALSE(screen.m_pCard->m_bVisible);

    // A click past the list does nothing; on a row, the footballer's player window opens.
    d->OnRowActivate(40);
    EXPECT_EQ(m_tUI.m_tUI.FindElement("player_window"), nullptr);
    d->OnRowActivate(1);
    auto* window = dynamic_cast<CQvnPlayerWindow*>(m_tUI.m_tUI.FindElement("player_window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPlayer(), pointed);
    window->Close(false);
    Frame();

    screen.m_pFilter->SetSelected(1);
    screen.OnFilterChanged();
    EXPECT_EQ(screen.m_pTabla->GetNumRows(), 1u);
    EXPECT_STREQ(d->m_sNombre.c_str(), "Jugadores cedibles");
    EXPECT_EQ(d->GetRowItem(0), m_vPlayers[3]);
    screen.m_pFilter->SetSelected(0);
    screen.OnFilterChanged();
    EXPECT_EQ(screen.m_pTabla->GetNumRows(), 3u);
}
