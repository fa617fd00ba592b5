// The team map over the sample world with its Lua browser: the competition a
// club is shown under, the countries listed (the local one first) and their
// competition buttons, the manager's own club never shown, the shields that
// keep their club by id, and the analysis asked for a player, which a club
// that already has an offer for him is only reminded of.
#include <gtest/gtest.h>

#include <algorithm>

#include "MarketTestWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "screens/scr/QvnScrMapaEquipos.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/windows/QvnPlantillaWin.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUI.h"

namespace {

class QvnScrMapaEquiposTest : public MarketWorld
{
protected:
    // The dialogs at the interface's top level.
    std::vector<CQvnUIDialog*> Dialogs()
    {
        std::vector<CQvnUIDialog*> out;
        for (CQvEUIElement* e : m_tUI.m_tUI.m_arrTopLevel)
            if (auto* d = dynamic_cast<CQvnUIDialog*>(e))
                if (d->IsVisibleInHierarchy())
                    out.push_back(d);
        return out;
    }
    CQvnScrMapaEquipos m_tScreen;
};

} // namespace

TEST_F(QvnScrMapaEquiposTest, ClubsAreShownByDivisionOrThirdDivisionGroup)
{
    CQvnEquipo club(9001);
    struct SCase
    {
        uint8_t division, group;
        int32_t index;
    };
    for (const SCase c : {SCase{0, 3, 0}, SCase{1, 2, 1}, SCase{2, 0, 2}, SCase{2, 3, 5}})
    {
        club.m_uDivision = c.division;
        club.m_uGroup = c.group;
        EXPECT_EQ(CQvnScrMapaEquipos::GetCompeticionIndex(&club), c.index) << int(c.division) << int(c.group);
    }
    EXPECT_EQ(CQvnScrMapaEquipos::GetIndicePais(19), 0);
    EXPECT_EQ(CQvnScrMapaEquipos::GetIndicePais(0), 43);
    EXPECT_EQ(CQvnScrMapaEquipos::GetIndicePais(99), -1);
}

TEST_F(QvnScrMapaEquiposTest, TheBrowserListsTheCountriesLocalFirstAndNeverTheManagersClub)
{
    Show(m_tScreen);
    // A third-division club of the second country in group 3, for the buttons the three leagues lack.
    CQvnEquipo* moved = nullptr;
    for (const auto& [id, club] : Main().m_mapEquipos)
        if (club && club->m_iPais == 2 && club != Club())
        {
            moved = club;
            break;
        }
    ASSERT_NE(moved, nullptr);
    moved->m_uDivision = 2;
    moved->m_uGroup = 3;
    m_tScreen.Init();
    Frame();

    const TQvEDArray<int32_t>& listed = m_tScreen.m_arrPaisesListados;
    ASSERT_GT(listed.count, 1u);
    EXPECT_EQ(listed[0], Main().m_iPaisLocal);
    EXPECT_TRUE(std::is_sorted(listed.begin() + 1, listed.end()));
    for (const auto& [key, clubs] : m_tScreen.m_mapEquiposCompeticion)
        EXPECT_EQ(std::find(clubs.begin(), clubs.end(), Club()), clubs.end()) << "his own club";
    for (const auto& [pais, k] : m_tScreen.m_vCompeticiones)
        if (pais == 2 || pais == 3 || pais == 4)
            EXPECT_LE(k, 1) << pais;
    const std::vector<CQvnEquipo*> group3{moved};
    EXPECT_EQ(m_tScreen.m_mapEquiposCompeticion[std::make_pair(2, 5)], group3)
        << "registered under its group, without a button";

    auto* list = dynamic_cast<CQvnUIDropdown*>(m_tScreen.FindChild("dropdown_countries"));
    ASSERT_NE(list, nullptr) << "the Lua half builds the browser";
    ASSERT_EQ(list->GetOptions().count, listed.count);
    EXPECT_STREQ(list->GetOptions()[0].c_str(), CQvnMain::GetNombrePais(listed[0]).c_str());

    // The local country's shields: each keeps its club's id, the name in capitals.
    const int32_t division = CQvnScrMapaEquipos::GetCompeticionIndex(Club());
    const std::vector<CQvnEquipo*>& shown = m_tScreen.m_mapEquiposCompeticion[{Main().m_iPaisLocal, division}];
    ASSERT_FALSE(shown.empty());
    CQvEUIElement* shield = m_tScreen.FindChild("team_shield_0");
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->m_bVisible);
    ASSERT_NE(shield->GetAttr("team"), nullptr);
    EXPECT_EQ(shield->GetAttr("team")->m_iValue, shown[0]->m_iId);
    CQvEUIElement* name = m_tScreen.FindChild("team_name_0");
    ASSERT_NE(name, nullptr);
    EXPECT_NE(name->m_Caption.Length(), 0u);
    if (shown.size() < CQvnScrMapaEquipos::kNumEscudos)
    {
        EXPECT_FALSE(m_tScreen.FindChild(CQvEString::FromFormat("team_shield_%zu", shown.size()).c_str())->m_bVisible);
    }
    auto* button = dynamic_cast<CQvnUIBoxButton*>(m_tScreen.FindChild("comp_0"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->IsSelected(), division == 0);

    // The second country: only its first two competition buttons.
    list->SetSelected(static_cast<int32_t>(std::find(listed.begin(), listed.end(), 2) - listed.begin()), true);
    EXPECT_EQ(m_tScreen.m_iPaisMostrado, 2);
    for (uint32_t i = 0; i < CQvnScrMapaEquipos::kNumCompeticiones; ++i)
        EXPECT_EQ(m_tScreen.FindChild(CQvEString::FromFormat("comp_%u", i).c_str())->m_bVisible, i < 2) << i;

    // A click on a shield opens its club's squad window; a player picked there, his player window.
    CQvEUIElement* first = m_tScreen.FindChild("team_shield_0");
    first->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    ASSERT_NE(m_tScreen.GetEquipoElegido(), nullptr);
    EXPECT_EQ(m_tScreen.GetEquipoElegido()->m_iId, first->GetAttr("team")->m_iValue);
    auto* squad = dynamic_cast<CQvnPlantillaWin*>(m_tScreen.m_tPlantillaWin.Get());
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->GetEquipo(), m_tScreen.GetEquipoElegido());
    const std::vector<CQvnJugador*> players = CQvnPlantillaWin::Listed(squad->GetEquipo(), false);
    ASSERT_FALSE(players.empty());
    squad->SelectPlayer(players[0]);
    auto* card = dynamic_cast<CQvnPlayerWindow*>(m_tUI.m_tUI.FindElement("player_window"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetPlayer(), players[0]);
    card->Close(false);
    squad->Close(false);
    Frame();

    // Embedded, the click only tells the embedding screen.
    m_tScreen.SetCallbackSlot(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void*) {}, nullptr);
    m_tScreen.m_tPlantillaWin = CQvEUIElementRef();
    first->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(m_tScreen.m_tPlantillaWin.Get(), nullptr);
}

TEST_F(QvnScrMapaEquiposTest, AnAnalysisIsAskedOnceAndAnExistingOfferOnlyReminds)
{
    Show(m_tScreen);
    m_tScreen.Init();
    CQvnJugador* wanted = nullptr;
    CQvnJugador* offered = nullptr;
    for (const auto& [id, j] : Main().m_mapJugadores)
        if (j->m_iEquipo != CSeasonWorld::kClub && j->m_iEquipo > 0 && j->m_arrOfertas.count == 0)
        {
            (wanted ? offered : wanted) = j;
            if (offered)
                break;
        }
    ASSERT_NE(offered, nullptr);
    auto* offer = new CQvnOferta;
    offer->m_uEquipo = CSeasonWorld::kClub;
    offered->AddOferta(offer, false);
    offer->m_iState = CQvnOferta::STATE_EVAL_EQUIPO;

    // An offer of his club already: a notice, nothing new.
    m_tScreen.OnPlayerPicked(offered, true);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0]->GetCancelButton(), nullptr) << "a notice has OK only";
    EXPECT_EQ(offered->m_arrOfertas.count, 1u);
    Dialogs()[0]->Close(false);
    Frame();

    // None: a question; its OK starts the analysis, and a second OK asks for nothing more.
    m_tScreen.OnPlayerPicked(wanted, true);
    ASSERT_EQ(Dialogs().size(), 1u);
    CQvnUIDialog* confirm = Dialogs()[0];
    EXPECT_NE(confirm->GetCancelButton(), nullptr);
    EXPECT_EQ(wanted->m_arrOfertas.count, 0u);
    confirm->ExecuteCallback("ok");
    ASSERT_EQ(wanted->m_arrOfertas.count, 1u);
    const CQvnOferta* analysis = wanted->m_arrOfertas[0];
    EXPECT_TRUE(analysis->m_bAnalisis);
    EXPECT_EQ(analysis->m_uEquipo, static_cast<uint32_t>(CSeasonWorld::kClub));
    EXPECT_EQ(Club()->GetOfertaJugador(wanted, true), analysis);
    confirm->ExecuteCallback("ok");
    EXPECT_EQ(wanted->m_arrOfertas.count, 1u);
    // Asked again: the reminder of the analysis under way.
    confirm->Close(false);
    Frame();
    m_tScreen.OnPlayerPicked(wanted, true);
    EXPECT_EQ(wanted->m_arrOfertas.count, 1u);
}
