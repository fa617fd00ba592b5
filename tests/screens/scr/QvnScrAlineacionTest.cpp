#include <gtest/gtest.h>

#include <cmath>

#include "screens/scr/TeamScreensWorld.h"
#include "screens/scr/club/QvnScrAlineacion.h"
#include "ui/controls/QvEUILabel.h"

namespace {
const CQvEColor kGreen(0.18824f, 0.69412f, 0.17255f, 1.0f);
const CQvEColor kGrey(0.86667f, 0.86667f, 0.86667f, 1.0f);
const CQvEColor kRed(1.0f, 0.0f, 0.0f, 1.0f);

bool SameColour(const CQvEColor& a, const CQvEColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
} // namespace

class QvnScrAlineacionTest : public TeamScreensWorld
{
protected:
    CQvnScrAlineacion* Screen(const char* name) { return Build(new CQvnScrAlineacion(name)); }
    static std::string Caption(const CQvEUIElement* e) { return e ? e->m_Caption.c_str() : "<none>"; }
};

TEST_F(QvnScrAlineacionTest, AtABreakTheBoxCountsTheSubstitutionsLeftAsPlayersMove)
{
    const struct
    {
        const char* competition;
        int32_t left;
        const char* before;
        const char* in;
    } cases[] = {{"liga_es", 3, "3 / 3", "2 / 3"}, {"amistosa", 7, "7 / 7", "6 / 7"}, {"liga_es", 1, "1 / 3", "0 / 3"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.competition);
        CQvnPartido::DeleteAll();
        ManagerClub(20, false);
        m_pRival = Club(2, 18);
        m_pPartido = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, c.competition, 1);
        m_pPartido->SetGoles(0, 0);
        m_pPartido->RegistrarTitularesIntermedio();
        m_pPartido->SetCambiosRestantes(true, c.left);
        m_tMatch.m_pPartido = m_pPartido;
        m_tMain.m_pPartidoActual = m_pPartido;
        CQvnScrAlineacion* screen = Screen("Scr_AlineacionPartido");
        ASSERT_NE(screen->GetLabelCambios(), nullptr);
        EXPECT_EQ(Caption(screen->GetLabelCambios()), c.before);
        EXPECT_EQ(screen->GetTablaNoConvocados(), nullptr) << "no left-out table during a match";
        CQvnJugador* substitute = At(11);
        // The first substitute onto the sixth starter's row, through the table manager's drop.
        ASSERT_TRUE(screen->GetTablaManager()->Drop(screen->GetTablaSuplentes(), 0, screen->GetTablaTitulares(), 5));
        EXPECT_EQ(At(5), substitute);
        EXPECT_EQ(Caption(screen->GetLabelCambios()), c.in);
        // And back to the bench: the count is restored.
        ASSERT_TRUE(screen->GetTablaManager()->Drop(screen->GetTablaTitulares(), 5, screen->GetTablaSuplentes(), 0));
        EXPECT_EQ(At(11), substitute);
        EXPECT_EQ(Caption(screen->GetLabelCambios()), c.before);
        screen->SetVisible(false);
    }
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrAlineacionTest, TheLabelsTellHowThePlayerUnderTheMouseWouldPerformInEachSlot)
{
    EXPECT_TRUE(SameColour(CQvnScrAlineacion::PerformanceColour(61, 60, true), kGreen));
    EXPECT_TRUE(SameColour(CQvnScrAlineacion::PerformanceColour(60, 60, true), kGrey));
    EXPECT_TRUE(SameColour(CQvnScrAlineacion::PerformanceColour(59, 60, true), kRed));
    EXPECT_TRUE(SameColour(CQvnScrAlineacion::PerformanceColour(90, 60, false), kRed));

    ManagerClub(20, false);
    CQvnScrAlineacion* screen = Screen("Scr_Alineacion");
    ASSERT_NE(screen->GetTablaNoConvocados(), nullptr);
    // Nothing under the mouse: no player on the card, no label.
    Frame();
    EXPECT_EQ(screen->GetShownPlayer(), nullptr);
    for (uint32_t i = 0; i < CQvnScrAlineacion::kSlots; ++i)
    {
        ASSERT_NE(screen->GetRendimientoLabel(i), nullptr) << "the starters' rows carry their performance bars";
        EXPECT_FALSE(screen->GetRendimientoLabel(i)->m_bVisible) << i;
    }

    // A substitute highlighted: every label shows his figure there, coloured against the slot's occupant.
    CQvnJugador* sub = At(12);
    screen->GetTablaSuplentes()->SetForcedHover(1);
    Frame();
    ASSERT_EQ(screen->GetShownPlayer(), sub);
    for (uint32_t i = 0; i < CQvnScrAlineacion::kSlots; ++i)
    {
        SCOPED_TRACE(i);
        CQvEUILabel* label = screen->GetRendimientoLabel(i);
        ASSERT_TRUE(label->m_bVisible);
        const int32_t d = m_pClub->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        const auto g = static_cast<int32_t>(
            std::lround(static_cast<double>(m_pClub->GetRendimientoJugadorEnDemarcacion(sub, d, false, true)) * 100.0));
        const auto q =
            static_cast<int32_t>(std::lround(static_cast<double>(m_pClub->GetRendimientoJugador(At(i))) * 100.0));
        EXPECT_EQ(Caption(label), std::to_string(g));
        EXPECT_TRUE(
            SameColour(label->GetOrCreateState("on").m_tTextColor, CQvnScrAlineacion::PerformanceColour(g, q, true)));
    }

    // Injured, he may play nowhere: every label red.
    Injure(sub);
    screen->GetTablaSuplentes()->SetForcedHover(-1);
    Frame();
    screen->GetTablaSuplentes()->SetForcedHover(1);
    Frame();
    for (uint32_t i = 0; i < CQvnScrAlineacion::kSlots; ++i)
        EXPECT_TRUE(SameColour(screen->GetRendimientoLabel(i)->GetOrCreateState("on").m_tTextColor, kRed)) << i;
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrAlineacionTest, TheLineUpAndTheBreakAreSeparateFirstEntriesAndOnlyTheLineUpWelcomes)
{
    ManagerClub(20, true);
    auto* lineup = new CQvnScrAlineacion("Scr_Alineacion");
    auto* atBreak = new CQvnScrAlineacion("Scr_AlineacionPartido");
    for (CQvnScrAlineacion* s : {lineup, atBreak})
    {
        m_tMain.m_mapScreens[s->m_Name] = s;
        m_tUI.m_tUI.AddElement(s);
    }
    m_tMain.m_sCurrentScreen.Clear();
    m_tMain.SetCurrentScreen(CQvEString("Scr_Alineacion"));
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{4002, 4003}));
    CQvnJObject* entered = m_pUser->GetParam("screens_entered");
    EXPECT_TRUE(entered->HasChild("Scr_Alineacion"));
    EXPECT_FALSE(entered->HasChild("Scr_AlineacionPartido"));

    // The break's line-up is a first entry of its own, and raises nothing.
    m_tMain.SetCurrentScreen(CQvEString("Scr_AlineacionPartido"));
    for (int i = 0; i < 120 && m_tMain.m_bSwitching; ++i)
    {
        QvnAnim::UpdateHandlers(1.0f / 30.0f);
        Frame();
    }
    EXPECT_STREQ(m_tMain.GetCurrentScreenName().c_str(), "Scr_AlineacionPartido");
    EXPECT_TRUE(entered->HasChild("Scr_AlineacionPartido"));
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{4002, 4003}));
    EXPECT_TRUE(NoScriptErrors());
}
