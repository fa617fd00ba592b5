// The board screen's match-bonus panel over the sample world: who an amount
// interests, motivates or greatly motivates at the bounds the comparisons keep
// (two in single precision, one in double), the average wage line, the
// recount as the amount changes, and the panel locked once a bonus is
// promised until the club's next match has settled it.
#include "screens/scr/ClubStaffWorld.h"

#include "club/QvnMoney.h"
#include "screens/scr/club/QvnScrJuntaDirectiva.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "ui/controls/QvEUIButton.h"

namespace {

class QvnScrJuntaDirectivaTest : public ClubStaffWorld
{
protected:
    // Wages for a share of 3,000 a player: the ratios 0.02, the single-precision 0.015, 0.008 and far below,
    // then two wages that count as 1.
    void SetWages()
    {
        const int64_t wages[] = {150000, 200000, 375000, 0, 1};
        for (uint32_t i = 0; i < m_pClub->GetNumJugadores(); ++i)
            m_pClub->m_arrJugadores[i]->m_iFicha = i < 5 ? wages[i] : 100000000;
    }
    int64_t Share3000() const { return 3000 * static_cast<int64_t>(m_pClub->GetNumJugadores()); }
    static std::string Text(const CQvEUIElement* e) { return e ? e->m_Caption.c_str() : "(none)"; }
};

} // namespace

TEST_F(QvnScrJuntaDirectivaTest, TheBoundsKeepTheirPrecisionAndALowWageCountsAsOne)
{
    SetWages();
    ASSERT_EQ(3000.0f / 150000.0f, 0.02f);
    ASSERT_EQ(3000.0f / 375000.0f, 0.008f);
    ASSERT_LT(static_cast<double>(3000.0f / 200000.0f), 0.015) << "the float nearest 0.015 lies below the double";
    const CQvnScrJuntaDirectiva::SPrimaCounts counts = CQvnScrJuntaDirectiva::ContarPrimas(m_pClub, Share3000());
    EXPECT_EQ(counts.muyMotivados, 3u) << "exactly 0.02, and the wages of 0 and 1";
    EXPECT_EQ(counts.motivados, 0u);
    EXPECT_EQ(counts.interesados, 1u) << "the float nearest 0.015";
    // A share a little over one 1.5 % of the wage is motivated.
    m_pClub->m_arrJugadores[1]->m_iFicha = 199000;
    EXPECT_EQ(CQvnScrJuntaDirectiva::ContarPrimas(m_pClub, Share3000()).motivados, 1u);

    // No squad: nobody to count, and the average is 0.
    CQvnEquipo empty(-7);
    const CQvnScrJuntaDirectiva::SPrimaCounts none = CQvnScrJuntaDirectiva::ContarPrimas(&empty, 100000);
    EXPECT_EQ(none.interesados + none.motivados + none.muyMotivados, 0u);
    EXPECT_EQ(CQvnScrJuntaDirectiva::GetFichaMedia(&empty), 0);
    // The average: the wages' sum over 44, over the squad's size.
    int64_t sum = 0;
    for (CQvnJugador* j : m_pClub->m_arrJugadores)
        sum += j->m_iFicha;
    EXPECT_EQ(CQvnScrJuntaDirectiva::GetFichaMedia(m_pClub),
              (sum / 44) / static_cast<int64_t>(m_pClub->GetNumJugadores()));
}

TEST_F(QvnScrJuntaDirectivaTest, ThePanelCountsForItsAmountAndRecountsAsItChanges)
{
    SetWages();
    CQvnScrJuntaDirectiva* screen = Enter<CQvnScrJuntaDirectiva>();
    ASSERT_NE(screen->m_pInput, nullptr);
    EXPECT_EQ(screen->m_pInput->GetAmount(), 100000);
    EXPECT_EQ(screen->m_pInput->GetMinimum(), 1000);
    EXPECT_EQ(screen->m_pInput->GetMaximum(), 100000000);
    EXPECT_EQ(screen->m_pInput->GetStep(), 1000);
    const CQvnScrJuntaDirectiva::SPrimaCounts first = CQvnScrJuntaDirectiva::ContarPrimas(m_pClub, 100000);
    EXPECT_EQ(Text(screen->m_pMuyMotivados), std::to_string(first.muyMotivados)) << "counted for 100,000 on entry";
    EXPECT_EQ(Text(screen->FindChild("junta_ficha_media")),
              FormatCurrency(CQvnScrJuntaDirectiva::GetFichaMedia(m_pClub)).c_str());

    // A step up, as its arrow makes it: the counts follow the new amount, their right edges stay.
    const float right = screen->m_pMotivados->GetAbsPosition(CQvEUIElement::ALIGN_TOP_RIGHT).x;
    screen->m_pInput->SetRange(1000, 100000000, Share3000() - 1000, 1000);
    screen->m_pInput->Add(1000);
    EXPECT_EQ(Text(screen->m_pMuyMotivados), "3");
    EXPECT_EQ(Text(screen->m_pInteresados), "1");
    EXPECT_EQ(Text(screen->m_pMotivados), "0");
    EXPECT_FLOAT_EQ(screen->m_pMotivados->GetAbsPosition(CQvEUIElement::ALIGN_TOP_RIGHT).x, right);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrJuntaDirectivaTest, APromisedBonusLocksThePanelUntilTheNextMatchSettlesIt)
{
    CQvnScrJuntaDirectiva* screen = Enter<CQvnScrJuntaDirectiva>();
    auto* pay = dynamic_cast<CQvEUIButton*>(screen->FindChild("junta_pagar"));
    ASSERT_NE(pay, nullptr);
    screen->m_pInput->Add(24000);
    ASSERT_EQ(screen->m_pInput->GetAmount(), 124000);
    // Paid with a click on the button.
    m_tUI.m_tUI.AddElement(screen);
    m_tUI.m_tUI.FrameMove(0.0f);
    const CQvEVector2 p = pay->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    m_tUI.Click(p.x, p.y);
    m_tUI.m_tUI.RemoveElementNow(screen);
    EXPECT_EQ(m_pClub->m_iPrimaPartido, 124000);
    EXPECT_FALSE(pay->m_bVisible);
    EXPECT_FALSE(screen->m_pInput->m_bEnabled);
    EXPECT_EQ(screen->m_pInput->GetMinimum(), 124000);
    EXPECT_EQ(screen->m_pInput->GetMaximum(), 124000);
    screen->m_pInput->Add(1000);
    EXPECT_EQ(screen->m_pInput->GetAmount(), 124000) << "the amount cannot change";

    // Entered again before the match: the same locked panel, no button; its counts for the promised amount.
    Reenter(screen);
    EXPECT_EQ(screen->FindChild("junta_pagar"), nullptr);
    EXPECT_EQ(screen->m_pInput->GetAmount(), 124000);
    EXPECT_FALSE(screen->m_pInput->m_bEnabled);
    EXPECT_EQ(Text(screen->m_pMuyMotivados),
              std::to_string(CQvnScrJuntaDirectiva::ContarPrimas(m_pClub, 124000).muyMotivados));

    // The match settled it: open again at 100,000 with the button.
    m_pClub->m_iPrimaPartido = 0;
    Reenter(screen);
    EXPECT_NE(screen->FindChild("junta_pagar"), nullptr);
    EXPECT_EQ(screen->m_pInput->GetAmount(), 100000);
    EXPECT_TRUE(screen->m_pInput->m_bEnabled);
    EXPECT_FALSE(LuaErrors());
}
