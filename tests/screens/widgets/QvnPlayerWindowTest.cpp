#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Lua/QvnStats.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/TransferTestWorld.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnUIDialog.h"
#include "screens/windows/QvnVerOfertasWin.h"
#include "support/TraceCapture.h"

namespace {

std::string PlayerWindowScript()
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/QvnPlayerWindow.lua");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's card script, its arguments kept as a text: own onLoan i1..i5 leaving arriving incomplete.
const char kRecordArgs[] = R"(
local init = PlayerWindow.Init
function PlayerWindow.Init(window, player, team, ...)
    local flags = {}
    for i = 1, select('#', ...) do flags[i] = select(i, ...) and '1' or '0' end
    rawset(_G, 'PW_ARGS', table.concat(flags))
    rawset(_G, 'PW_PLAYER', player.nombre)
    return init(window, player, team, ...)
end
)";

} // namespace

class QvnPlayerWindowTest : public TransferWorld
{
protected:
    void SetUp() override
    {
        TransferWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(PlayerWindowScript()), "");
        ASSERT_EQ(m_tHost.Run(kRecordArgs), "");
        CQvETranslateTable::Get().Insert("WIN_PLAYER_CONFIRM_DESPEDIR_PRECIO", "It costs %s");
        CQvETranslateTable::Get().Insert("CURRENCY_THOUSAND_SEP", ",");
    }
    CQvnPlayerWindow* Open(CQvnJugador* j)
    {
        const size_t errors = CLuaTestHost::ErrorCount();
        m_pWin = new CQvnPlayerWindow(j, false, false);
        EXPECT_EQ(CLuaTestHost::ErrorCount(), errors) << "the card's script failed";
        Settle();
        return m_pWin;
    }
    CQvEUIElement* Button(const char* name) { return m_pWin->FindChild(name); }
    // The top-most dialog of the interface.
    CQvnUIDialog* Dialog()
    {
        for (uint32_t i = m_tUI.m_tUI.m_arrTopLevel.count; i-- > 0;)
            if (auto* d = dynamic_cast<CQvnUIDialog*>(m_tUI.m_tUI.m_arrTopLevel[i]))
                return d;
        return nullptr;
    }
    CQvnOfertaWindow* OfferWindow()
    {
        for (uint32_t i = m_tUI.m_tUI.m_arrTopLevel.count; i-- > 0;)
            if (auto* w = dynamic_cast<CQvnOfertaWindow*>(m_tUI.m_tUI.m_arrTopLevel[i]); w && !w->IsClosing())
                return w;
        return nullptr;
    }
    void AddSeniors(uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, SAtributos{60, 60, 60, 60, 60}, 1);
            j->m_iFin = 2015;
            m_pClub->AddJugador(j);
        }
    }
    std::string Args() { return m_tHost.Eval("PW_ARGS"); }
    // Every caption of the subtree, one after another.
    static std::string Texts(const CQvEUIElement* e)
    {
        std::string all = e->m_Caption.c_str();
        for (const CQvEUIElement* c : e->m_aChildren)
            all += " " + Texts(c);
        return all;
    }

    CQvnPlayerWindow* m_pWin = nullptr;
};

TEST_F(QvnPlayerWindowTest, TheScriptLearnsWhatTheManagerMayKnow)
{
    CQvnJugador* scouted = Target();
    Director()->SetNivelAnalisis(scouted, 1);
    OfferFor(scouted, CQvnOferta::STATE_EVAL_EQUIPO);
    Open(scouted);
    // A level-1 report: the contract and the offers, nothing more.
    EXPECT_EQ(Args(), "0000011001");
    EXPECT_EQ(m_tHost.Eval("PW_PLAYER"), std::string(scouted->m_sNombreL.c_str()));
    EXPECT_FALSE(m_pWin->GetInfo(0));
    EXPECT_TRUE(m_pWin->GetInfo(4));
    // The offers button shows the manager's offer and opens the list.
    ASSERT_NE(m_pWin->GetOffersButton(), nullptr);
    EXPECT_EQ(m_pWin->GetOffersButton()->m_Caption, "1");
    EXPECT_TRUE(m_pWin->GetOffersButton()->m_bEnabled);
    // The script offers what another club's player allows, and an analysis while he is not fully known.
    EXPECT_NE(Button("hacer_oferta"), nullptr);
    EXPECT_NE(Button("pedir_cesion"), nullptr);
    EXPECT_NE(Button("investigar"), nullptr);
    EXPECT_EQ(Button("despedir"), nullptr);
    m_pWin->Close(false);
    Settle();

    // On another club's transfer list he is fully known without a report.
    CQvnJugador* listed = m_pOther->GetJugadorPorTitularidad(2);
    listed->m_bTransferible = true;
    Open(listed);
    EXPECT_EQ(Args(), "0011111000");
    EXPECT_EQ(Button("investigar"), nullptr);
    EXPECT_FALSE(m_pWin->GetOffersButton()->m_bEnabled);
    m_pWin->Close(false);
    Settle();

    // His own player: everything, and the squad's buttons.
    Open(At(3));
    EXPECT_EQ(Args(), "1011111000");
    EXPECT_NE(Button("despedir"), nullptr);
    EXPECT_NE(Button("renovar"), nullptr);
    EXPECT_NE(Button("no_transferible"), nullptr);
}

TEST_F(QvnPlayerWindowTest, APlayerOfThirtySixGetsNoOfferAndTheOfferButtonTogglesItsWindow)
{
    CQvnJugador* j = Target();
    j->m_tFechaNac = CQvnDate(1, 1, 1976); // 36 on 1 September 2012
    Open(j);
    ClickOn(Button("hacer_oferta"));
    EXPECT_TRUE(Said("WIN_PLAYER_OFERTA_RETIRADA", 3));
    EXPECT_EQ(m_pWin->GetOfferWindow(), nullptr);
    m_pWin->Close(false);
    Settle();

    j->m_tFechaNac = CQvnDate(1, 1, 1977); // 35
    Open(j);
    ClickOn(Button("hacer_oferta"));
    ASSERT_NE(m_pWin->GetOfferWindow(), nullptr);
    EXPECT_EQ(OfferWindow(), m_pWin->GetOfferWindow());
    Settle();
    // The same button closes it.
    ClickOn(Button("hacer_oferta"));
    EXPECT_EQ(m_pWin->GetOfferWindow(), nullptr);
    Settle();
    EXPECT_EQ(OfferWindow(), nullptr);
}

TEST_F(QvnPlayerWindowTest, TwentyNineStayingAndOneSignedMakeAFullSquadButARenewalGoesAhead)
{
    AddSeniors(11); // 29 with contracts beyond this season
    CQvnJugador* signed_ = m_pOther->GetJugadorPorTitularidad(9);
    OfferFor(signed_, CQvnOferta::STATE_ACEPTADA);
    Open(Target());
    ClickOn(Button("hacer_oferta"));
    EXPECT_TRUE(Said("WIN_PLAYER_OFERTA_PLANTILLA_COMPLETA", 4));
    EXPECT_EQ(OfferWindow(), nullptr);
    m_pWin->Close(false);
    Settle();

    // One of them out of contract leaves a place.
    At(20)->m_iFin = 2013;
    Open(Target());
    ClickOn(Button("hacer_oferta"));
    EXPECT_NE(OfferWindow(), nullptr);
    OfferWindow()->Close(false);
    m_pWin->Close(false);
    Settle();

    // A renewal of a senior of his own is no signing.
    At(20)->m_iFin = 2015;
    Open(At(4));
    ClickOn(Button("renovar"));
    ASSERT_NE(OfferWindow(), nullptr);
    EXPECT_TRUE(OfferWindow()->IsRenewal());
}

TEST_F(QvnPlayerWindowTest, DismissingCostsTheRestOfTheSeasonAndAShareOfEachFurtherSeason)
{
    m_tCalendar.week = 26;
    CQvnJugador* j = At(8);
    j->m_iFicha = 1000000;
    j->m_iFin = 2014; // this season and two more
    EXPECT_EQ(CQvnPlayerWindow::Compensation(j), 650000);
    j->m_iFin = 2012;
    EXPECT_EQ(CQvnPlayerWindow::Compensation(j), 500000);
    j->m_iFin = 2014;

    // Eighteen seniors are too few to let one go.
    Open(j);
    ClickOn(Button("despedir"));
    EXPECT_TRUE(Said("WIN_PLAYER_DESPEDIR_PLANTILLA_CORTA", 4));
    EXPECT_EQ(Dialog(), nullptr);
    AddSeniors(1);
    const int64_t cash = m_pClub->GetFinanzas()->GetDineroCaja();
    ClickOn(Button("despedir"));
    CQvnUIDialog* confirm = Dialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(Texts(confirm).find("650,000"), std::string::npos) << Texts(confirm);
    Settle();
    ClickOn(confirm->GetOkButton());
    Settle();
    EXPECT_EQ(j->m_iEquipo, 0);
    EXPECT_FALSE(m_pClub->ContieneJugador(j));
    EXPECT_EQ(m_pClub->GetFinanzas()->GetDineroCaja(), cash - 650000);
    EXPECT_FALSE(m_tUI.m_tUI.IsAdded(m_pWin, false));
}

TEST_F(QvnPlayerWindowTest, PromotingAndDemotingAYouthPlayerFlipsTheButton)
{
    CQvnJugador* youth = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, SAtributos{50, 50, 50, 50, 50}, 1);
    youth->m_tFechaNac = CQvnDate(1, 1, 1995);
    youth->m_bJuvenil = true;
    m_pClub->AddJugadorJuvenil(youth);
    Open(youth);
    CQvEUIElement* button = Button("ascender");
    ASSERT_NE(button, nullptr);
    ClickOn(button);
    EXPECT_FALSE(m_pClub->EstaEnJuveniles(youth));
    EXPECT_TRUE(m_pClub->ContieneJugador(youth));
    EXPECT_EQ(button->m_Caption, "WIN_PLAYER_BTN_DESCENDER");
    EXPECT_TRUE(Said("WIN_PLAYER_CONFIRM_ASCENDIDO", 3));
    EXPECT_TRUE(m_pWin->IsSquadChanged());
    ClickOn(button);
    EXPECT_TRUE(m_pClub->EstaEnJuveniles(youth));
    EXPECT_EQ(button->m_Caption, "WIN_PLAYER_BTN_ASCENDER");
    EXPECT_TRUE(Said("WIN_PLAYER_CONFIRM_DESCENDIDO", 3));
    ClickOn(button);
    EXPECT_FALSE(m_pClub->EstaEnJuveniles(youth));
}

TEST_F(QvnPlayerWindowTest, ALoanRequestIsSentOnceAndItsConfirmationKeepsToItsFormat)
{
    // A text table whose confirmation asks for more than the name shows its key instead.
    CQvETranslateTable::Get().Replace("WIN_PLAYER_CONFIRM_CESION", "%s %s%n");
    CQvnJugador* j = Target();
    Open(j);
    int accepts = 0;
    m_pWin->AddEventHandler(
        "accept", [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &accepts);
    ClickOn(Button("pedir_cesion"));
    EXPECT_EQ(accepts, 1);
    CQvnOferta* loan = m_pClub->GetOfertaJugador(j, false);
    ASSERT_NE(loan, nullptr);
    EXPECT_TRUE(loan->m_bCesion);
    EXPECT_TRUE(Said("WIN_PLAYER_CONFIRM_CESION", 3));
    ClickOn(Button("pedir_cesion"));
    EXPECT_TRUE(Said("WIN_PLAYER_YA_HAY_OFERTA", 3));
    EXPECT_EQ(accepts, 1);
}

TEST_F(QvnPlayerWindowTest, AnAnalysisIsConfirmedAndRecordedOnce)
{
    CQvnJugador* j = Target();
    Open(j);
    ClickOn(Button("investigar"));
    CQvnUIDialog* confirm = Dialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->GetCancelButton(), nullptr);
    Settle();
    ClickOn(confirm->GetOkButton());
    Settle();
    CQvnOferta* analysis = m_pClub->GetOfertaJugador(j, true);
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->m_bAnalisis);
    EXPECT_TRUE(m_pUser->GetParam("has_analized")->GetBool());
    EXPECT_FALSE(m_tUI.m_tUI.IsAdded(m_pWin, false));
    // Asked again, the card says an analysis is under way and asks nothing.
    Open(j);
    ClickOn(Button("investigar"));
    CQvnUIDialog* repeat = Dialog();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->GetCancelButton(), nullptr);
}

TEST_F(QvnPlayerWindowTest, TheListTogglesAndTheClosingCardTellsTheScreen)
{
    CQvnJugador* j = At(6);
    Open(j);
    int changes = 0;
    m_pWin->AddEventHandler(
        "change_fichajes", [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &changes);
    CQvEUIElement* button = Button("no_transferible");
    ASSERT_NE(button, nullptr);
    ClickOn(button);
    EXPECT_TRUE(j->m_bTransferible);
    EXPECT_EQ(button->m_Caption, "WIN_PLAYER_BTN_TRANSFERIBLE");
    EXPECT_TRUE(m_pWin->IsTransfersChanged());
    ClickOn(m_pWin->GetCloseButton());
    Settle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(m_tUI.m_tUI.IsAdded(m_pWin, false));
}

TEST_F(QvnPlayerWindowTest, AFreeAgentsCardOffersAContract)
{
    CQvnJugador* j = FreeAgent();
    Open(j);
    EXPECT_EQ(Button("hacer_oferta"), nullptr);
    ClickOn(Button("hacer_contrato"));
    ASSERT_NE(OfferWindow(), nullptr);
    EXPECT_EQ(OfferWindow()->GetFeeInput(), nullptr);
    EXPECT_FALSE(OfferWindow()->IsRenewal());
}

// A card script that stops building the offer action and the offers button:
// each is reported once in the trace, and the card opens without them.
TEST_F(QvnPlayerWindowTest, AScriptThatBuildsNoOfferButtonIsReportedOnceInTheTrace)
{
    ASSERT_EQ(m_tHost.Run("function PlayerWindow.Init(window, player, team, ...) end"), "");
    CTraceCapture trace;
    for (int open = 0; open < 2; ++open)
    {
        Open(Target());
        EXPECT_EQ(Button("hacer_oferta"), nullptr);
        EXPECT_EQ(m_pWin->GetOffersButton(), nullptr);
        m_pWin->Close(false);
        Settle();
    }
    EXPECT_EQ(trace.Count("CQvnPlayerWindow: el elemento 'hacer_oferta' de su mitad en Lua no existe"), 1u);
    EXPECT_EQ(trace.Count("CQvnPlayerWindow: el elemento 'ver_ofertas_btn' de su mitad en Lua no existe"), 1u);
    EXPECT_EQ(trace.Count("'pedir_cesion'"), 0u) << "an action the script may leave out is not reported";
}
