#include <gtest/gtest.h>

#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUILockedFrame.h"
#include "screens/widgets/TransferTestWorld.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/widgets/inputs/QvnUIInputPlayer.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnPlantillaWin.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIButton.h"

namespace {
void CountOfferEvent(CQvEUIElement*, void* counter) { ++*static_cast<int*>(counter); }
} // namespace

class QvnOfertaWindowTest : public TransferWorld
{
protected:
    CQvnOfertaWindow* Open(CQvnJugador* j, CQvnOferta* existing = nullptr)
    {
        m_pWin = new CQvnOfertaWindow(j, existing, CQvEVector2(300.0f, 300.0f));
        m_pWin->AddEventHandler("accept", &CountOfferEvent, &m_iAccepts);
        m_pWin->AddEventHandler("cancel", &CountOfferEvent, &m_iCancels);
        Settle();
        return m_pWin;
    }
    // The player's offers from the manager's club.
    std::vector<CQvnOferta*> Sent(CQvnJugador* j)
    {
        std::vector<CQvnOferta*> out;
        for (CQvnOferta* o : j->m_arrOfertas)
            if (o->m_uEquipo == 1)
                out.push_back(o);
        return out;
    }
    // Chooses the squad window's row `row` for an exchange input, by clicks.
    void ChooseExchange(uint32_t input, uint32_t row)
    {
        CQvnUIInputPlayer* in = m_pWin->GetExchangeInput(input);
        ClickOn(in);
        auto* squad = static_cast<CQvnPlantillaWin*>(in->GetSquadWindow());
        ASSERT_NE(squad, nullptr);
        Settle();
        ClickOn(squad->GetTabla()->GetRow(row));
        Settle();
    }

    CQvnOfertaWindow* m_pWin = nullptr;
    int m_iAccepts = 0;
    int m_iCancels = 0;
};

TEST_F(QvnOfertaWindowTest, ATransferOfferDefaultsToTheKnownContractRoundedAndSendsIt)
{
    CQvnJugador* j = Target(1234567, 20012345);
    j->m_bTransferible = true; // known without a report
    Open(j);
    ASSERT_NE(m_pWin->GetFeeInput(), nullptr);
    EXPECT_FLOAT_EQ(m_pWin->GetTransferSection()->m_fHeight, 46.0f + 135.0f + 10.0f);
    EXPECT_FLOAT_EQ(m_pWin->GetPlayerSection()->m_vPos.y, 191.0f);
    EXPECT_EQ(m_pWin->GetFeeInput()->GetAmount(), 20012345);
    // Salary and clause start rounded down to 5,000, although the clause's step is 50,000.
    EXPECT_EQ(m_pWin->GetSalaryInput()->GetAmount(), 1230000);
    EXPECT_EQ(m_pWin->GetClauseInput()->GetAmount(), 20010000);
    EXPECT_EQ(m_pWin->GetClauseInput()->GetStep(), 50000);
    EXPECT_EQ(m_pWin->GetIncorporationInput()->GetOptions().count, 2u);
    EXPECT_EQ(m_pWin->GetIncorporationInput()->GetSelected(), 1);
    EXPECT_TRUE(m_pWin->GetSendButton()->m_bEnabled);
    // The side panels have slid out beside the main one.
    EXPECT_FLOAT_EQ(m_pWin->GetIdealPanel()->m_vPos.x, 0.0f);
    EXPECT_FLOAT_EQ(m_pWin->GetContractPanel()->m_vPos.x, 0.0f);

    ClickOn(m_pWin->GetSendButton());
    EXPECT_EQ(m_iAccepts, 1);
    EXPECT_TRUE(Said("WIN_PLAYER_CONFIRM_OFERTA", 3));
    const std::vector<CQvnOferta*> sent = Sent(j);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->m_iCantEquipo, 20012345);
    EXPECT_EQ(sent[0]->m_iFicha, 1230000);
    EXPECT_FALSE(sent[0]->m_bInmediata);
    EXPECT_FALSE(sent[0]->m_bRenovacion);
    EXPECT_FALSE(sent[0]->m_bAnalisis);
    EXPECT_EQ(m_pClub->GetOfertaJugador(j, false), sent[0]);
    Settle();
    // Closing tells "cancel" too, as every way out does.
    EXPECT_EQ(m_iCancels, 1);
    EXPECT_FALSE(m_tUI.m_tUI.IsAdded(m_pWin, false));
}

TEST_F(QvnOfertaWindowTest, AFreeAgentHasNoTransferSectionAndPaysOnlyTheSalaryLeft)
{
    CQvnJugador* j = FreeAgent();
    Open(j);
    EXPECT_EQ(m_pWin->GetFeeInput(), nullptr);
    EXPECT_EQ(m_pWin->GetExchangeInput(0), nullptr);
    EXPECT_FLOAT_EQ(m_pWin->GetTransferSection()->m_fHeight, 0.0f);
    EXPECT_FLOAT_EQ(m_pWin->GetPlayerSection()->m_vPos.y, 0.0f);
    CQvnUIInputOption* incorporation = m_pWin->GetIncorporationInput();
    EXPECT_EQ(incorporation->GetOptions().count, 1u);
    EXPECT_FALSE(incorporation->m_bEnabled);
    EXPECT_EQ(m_pWin->GetSalaryInput()->GetAmount(), 0); // not known
    // Half the season gone: a salary of 2,000,000 costs 1,000,000; that much cash is not enough.
    m_tCalendar.week = 26;
    m_pWin->GetSalaryInput()->SetRange(0, 50000000, 2000000, 5000);
    SetCash(1000000);
    ClickOn(m_pWin->GetSendButton());
    EXPECT_TRUE(Said("WIN_PLAYER_OFERTA_NOMONEY", 4));
    EXPECT_TRUE(Sent(j).empty());
    EXPECT_TRUE(m_tUI.m_tUI.IsAdded(m_pWin, false));
    SetCash(1000001);
    ClickOn(m_pWin->GetSendButton());
    ASSERT_EQ(Sent(j).size(), 1u);
    EXPECT_EQ(Sent(j)[0]->m_iFicha, 2000000);
}

TEST_F(QvnOfertaWindowTest, ARenewalHasNoIncorporationRowAndNeverMovesTheTransferSection)
{
    CQvnJugador* j = At(7);
    j->m_iFin = 2013; // one season left: a renewal keeps its rows anyway
    j->m_iFicha = 800000;
    Open(j);
    EXPECT_TRUE(m_pWin->IsRenewal());
    EXPECT_EQ(m_pWin->GetIncorporationInput(), nullptr);
    EXPECT_EQ(m_pWin->GetFeeInput(), nullptr);
    bool titled = false;
    for (CQvEUIElement* c : m_pWin->GetPlayerSection()->m_aChildren)
        titled = titled || c->m_Caption == "WIN_OFERTA_TITULO_RENOVACION";
    EXPECT_TRUE(titled);
    EXPECT_TRUE(m_pWin->GetTransferSection()->m_bVisible);
    EXPECT_EQ(m_pWin->GetSalaryInput()->GetAmount(), 800000);
    ClickOn(m_pWin->GetSendButton());
    ASSERT_EQ(Sent(j).size(), 1u);
    EXPECT_TRUE(Sent(j)[0]->m_bRenovacion);
    EXPECT_EQ(Sent(j)[0]->m_iCantEquipo, 0);
}

TEST_F(QvnOfertaWindowTest, OneYearLeftAndJoiningLaterSendsNoFeeAndCountsNone)
{
    CQvnJugador* j = Target(1000000, 30000000);
    j->m_iFin = 2013;
    j->m_bTransferible = true;
    Open(j);
    // Joining at the season's end is the default here: the transfer section has folded away.
    EXPECT_EQ(m_pWin->GetIncorporationInput()->GetSelected(), 1);
    EXPECT_FALSE(m_pWin->GetTransferSection()->m_bVisible);
    EXPECT_FLOAT_EQ(m_pWin->GetPlayerSection()->m_vPos.y, 0.0f);
    // Joining now opens it again.
    ClickOn(m_pWin->GetIncorporationInput()->GetLeftArrow());
    Settle();
    EXPECT_TRUE(m_pWin->GetTransferSection()->m_bVisible);
    EXPECT_FLOAT_EQ(m_pWin->GetTransferSection()->m_fHeight, 191.0f);
    EXPECT_FLOAT_EQ(m_pWin->GetPlayerSection()->m_vPos.y, 191.0f);
    ClickOn(m_pWin->GetIncorporationInput()->GetRightArrow());
    Settle();
    EXPECT_FALSE(m_pWin->GetTransferSection()->m_bVisible);
    // The fee is not counted: the salary alone fits the cash.
    SetCash(1000001);
    ClickOn(m_pWin->GetSendButton());
    ASSERT_EQ(Sent(j).size(), 1u);
    EXPECT_EQ(Sent(j)[0]->m_iCantEquipo, 0);
    EXPECT_FALSE(Sent(j)[0]->m_bInmediata);
}

TEST_F(QvnOfertaWindowTest, AnExpiredContractCountsAsEndingInTheWindowTheCostAndTheOffer)
{
    CQvnJugador* j = Target(1000000, 30000000);
    j->m_iFin = 2010; // two seasons past: -2 years left
    j->m_bTransferible = true;
    Open(j);
    EXPECT_EQ(m_pWin->YearsLeft(), -2);
    EXPECT_FALSE(m_pWin->GetTransferSection()->m_bVisible);
    SetCash(1000001);
    ClickOn(m_pWin->GetSendButton());
    ASSERT_EQ(Sent(j).size(), 1u);
    EXPECT_EQ(Sent(j)[0]->m_iCantEquipo, 0);
}

TEST_F(QvnOfertaWindowTest, OnePlayerChosenInBothExchangeInputsIsSentOnce)
{
    CQvnJugador* j = Target();
    Open(j);
    // Joining now, so that the fee counts and the section stays.
    ClickOn(m_pWin->GetIncorporationInput()->GetLeftArrow());
    ChooseExchange(0, 3);
    ChooseExchange(1, 3);
    CQvnJugador* given = m_pWin->GetExchangeInput(0)->GetPlayer();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(m_pWin->GetExchangeInput(1)->GetPlayer(), given);
    EXPECT_EQ(m_pWin->GetWorkingOffer().m_arrJugadores.count, 1u);
    ClickOn(m_pWin->GetSendButton());
    ASSERT_EQ(Sent(j).size(), 1u);
    ASSERT_EQ(Sent(j)[0]->m_arrJugadores.count, 1u);
    EXPECT_EQ(Sent(j)[0]->m_arrJugadores[0], given->m_uId);
    EXPECT_TRUE(Sent(j)[0]->m_bInmediata);
    EXPECT_EQ(given->m_arrOfertasImplicado.count, 1u);
}

TEST_F(QvnOfertaWindowTest, AnUnchangedOpenOfferCannotBeSentAgain)
{
    CQvnJugador* j = Target();
    CQvnOferta* open = OfferFor(j, CQvnOferta::STATE_MEJORABLE);
    open->m_iCantEquipo = 5000000;
    open->m_iFicha = 900000;
    open->m_iRescision = 15000000;
    open->m_iYears = 3;
    open->m_bInmediata = true;
    open->m_arrJugadores.Append(At(12)->m_uId);
    Open(j, open);
    EXPECT_EQ(m_pWin->GetFeeInput()->GetAmount(), 5000000);
    EXPECT_EQ(m_pWin->GetYearsInput()->GetSelected(), 2);
    EXPECT_EQ(m_pWin->GetIncorporationInput()->GetSelected(), 0);
    EXPECT_EQ(m_pWin->GetExchangeInput(0)->GetPlayer(), At(12));
    EXPECT_FALSE(m_pWin->GetSendButton()->m_bEnabled);
    ClickOn(m_pWin->GetYearsInput()->GetRightArrow());
    EXPECT_TRUE(m_pWin->GetSendButton()->m_bEnabled);
    ClickOn(m_pWin->GetYearsInput()->GetLeftArrow());
    EXPECT_FALSE(m_pWin->GetSendButton()->m_bEnabled);
    // Dropping the exchanged player is a change; the offer is edited in place, without a slot.
    ClickOn(m_pWin->GetExchangeInput(0)->GetClearButton());
    EXPECT_TRUE(m_pWin->GetSendButton()->m_bEnabled);
    for (uint32_t i = 7; i < 14; ++i)
        OfferFor(m_pOther->GetJugadorPorTitularidad(i), CQvnOferta::STATE_EVAL_EQUIPO);
    ClickOn(m_pWin->GetSendButton());
    EXPECT_EQ(m_iAccepts, 1);
    EXPECT_EQ(Sent(j).size(), 1u);
    EXPECT_EQ(open->m_arrJugadores.count, 0u);
    EXPECT_EQ(At(12)->m_arrOfertasImplicado.count, 0u);
}

TEST_F(QvnOfertaWindowTest, ANewOfferNeedsAFreeSlotAndCashAboveTheCost)
{
    CQvnJugador* j = Target(1000000, 30000000);
    Open(j);
    ClickOn(m_pWin->GetIncorporationInput()->GetLeftArrow());
    m_pWin->GetSalaryInput()->SetRange(0, 50000000, 1040000, 5000);
    m_pWin->GetFeeInput()->SetRange(0, 2000000000, 4000000, 50000);
    // Six offers and an analysis fill the seven slots.
    for (int i = 0; i < 6; ++i)
        OfferFor(m_pOther->GetJugadorPorTitularidad(static_cast<uint32_t>(i + 6)), CQvnOferta::STATE_EVAL_EQUIPO);
    CQvnOferta* analysis = OfferFor(m_pOther->GetJugadorPorTitularidad(13), CQvnOferta::STATE_ANA_CONVERSANDO, true);
    ClickOn(m_pWin->GetSendButton());
    EXPECT_TRUE(Said("WIN_PLAYER_OFERTA_NOSLOT", 3));
    EXPECT_TRUE(Sent(j).empty());
    m_pOther->GetJugadorPorTitularidad(13)->RemoveOferta(analysis);
    // Week 13 of 52: three quarters of 1,040,000 is 780,000, with the fee 4,780,000: equal cash is refused.
    m_tCalendar.week = 13;
    SetCash(4780000);
    ClickOn(m_pWin->GetSendButton());
    EXPECT_TRUE(Said("WIN_PLAYER_OFERTA_NOMONEY", 4));
    EXPECT_TRUE(Sent(j).empty());
    SetCash(4780001);
    ClickOn(m_pWin->GetSendButton());
    EXPECT_EQ(Sent(j).size(), 1u);
}

TEST_F(QvnOfertaWindowTest, AnUnknownPlayersContractIsLockedAndStartsFromNothing)
{
    CQvnJugador* j = Target(3000000, 40000000);
    Open(j);
    EXPECT_EQ(m_pWin->GetFeeInput()->GetAmount(), 0);
    EXPECT_EQ(m_pWin->GetSalaryInput()->GetAmount(), 0);
    EXPECT_EQ(m_pWin->GetYearsInput()->GetSelected(), 0);
    const TQvEDArray<CQvEUIElement*>& contract = m_pWin->GetContractPanel()->m_aChildren;
    EXPECT_NE(dynamic_cast<CQvnUILockedFrame*>(contract[contract.count - 1]), nullptr);
    // A report of any level makes it known.
    Director()->SetNivelAnalisis(j, 1);
    m_pWin->Close(false);
    Settle();
    Open(j);
    EXPECT_EQ(m_pWin->GetSalaryInput()->GetAmount(), 3000000);
    EXPECT_EQ(m_pWin->GetFeeInput()->GetAmount(), 40000000);
}
