#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "screens/LineupTestWorld.h"
#include "screens/QvnImageAtlas.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIInputPlayer.h"
#include "screens/windows/QvnPlantillaWin.h"

namespace {
void CountSquadChange(CQvEUIElement*, void* counter) { ++*static_cast<int*>(counter); }
} // namespace

// The manager's club of eighteen on 4-4-2; every contract runs to 2015 unless a test says otherwise.
class QvnPlantillaWinTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        qvtest::CWidgetFixture::AddPicture("flags\\flag_ES", 48.0f, 32.0f);
        ManagerClub(18, false);
        for (CQvnJugador* j : m_pClub->m_arrJugadores)
            j->m_iFin = 2015;
        CQvETranslateTable::Get().Insert("INPUT_PLAYER_SELECCIONAR", "Choose a player");
    }
    void TearDown() override
    {
        CQvETranslateTable::Get().Clear();
        LineupWorld::TearDown();
        ClearImageAtlases();
    }
    void ClickOn(const CQvEUIElement* e)
    {
        const CQvEVector2 c = e->GetAbsBox().GetCenter();
        m_tUI.Click(c.x, c.y);
    }
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            QvnAnim::UpdateHandlers(0.05f);
            m_tUI.m_tUI.FrameMove(0.05f);
        }
    }
    std::vector<CQvnJugador*> Rows(CQvnPlantillaWin* w)
    {
        auto* d = static_cast<CQvnUITablaDescriptorModularJugs*>(w->GetTabla()->GetDescriptor());
        std::vector<CQvnJugador*> out;
        for (uint32_t i = 0; i < d->GetNumFilas(); ++i)
            out.push_back(d->GetRowItem(i));
        return out;
    }
};

TEST_F(QvnPlantillaWinTest, TheListLeavesOutYouthAndWithContractsOnlyTheContractsEndingNow)
{
    At(3)->m_bJuvenil = true;
    At(5)->m_iFin = 2013; // one season left
    At(6)->m_iFin = 2012; // ends this season
    const std::vector<CQvnJugador*> all = CQvnPlantillaWin::Listed(m_pClub, false);
    const std::vector<CQvnJugador*> contracts = CQvnPlantillaWin::Listed(m_pClub, true);
    EXPECT_EQ(all.size(), 17u);
    EXPECT_EQ(contracts.size(), 15u);
    for (CQvnJugador* j : contracts)
        EXPECT_GT(j->GetYearsContrato(), 1) << j->m_uId;
    // By line, then by name: the goalkeeper first and two defenders by their names.
    At(1)->m_sNombreL = "Zubia";
    At(2)->m_sNombreL = "Abad";
    const std::vector<CQvnJugador*> sorted = CQvnPlantillaWin::Listed(m_pClub, false);
    EXPECT_EQ(sorted[0], At(0));
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1]->GetPosicion(), sorted[i]->GetPosicion());
    const auto posA = std::find(sorted.begin(), sorted.end(), At(2));
    const auto posZ = std::find(sorted.begin(), sorted.end(), At(1));
    EXPECT_LT(posA, posZ);
}

TEST_F(QvnPlantillaWinTest, EconomicAndPlainWindowsDifferInWidthAndDescriptor)
{
    auto* wide = new CQvnPlantillaWin(m_pClub, true, false);
    auto* plain = new CQvnPlantillaWin(m_pClub, false, false);
    EXPECT_FLOAT_EQ(wide->m_fWidth, 1096.0f);
    EXPECT_FLOAT_EQ(plain->m_fWidth, 798.0f);
    EXPECT_FLOAT_EQ(wide->m_fHeight, 756.0f);
    EXPECT_STREQ(wide->GetTabla()->GetDescriptor()->GetClassName(), "CQvnUITablaDescWinPlantilla");
    EXPECT_STREQ(plain->GetTabla()->GetDescriptor()->GetClassName(), "CQvnUITablaDescWinPlantillaNoEco");
    EXPECT_FLOAT_EQ(wide->GetTabla()->GetDescriptor()->GetHeight(), 661.0f);
    EXPECT_FLOAT_EQ(plain->GetTabla()->GetDescriptor()->GetHeight(), 661.0f);
    EXPECT_FLOAT_EQ(wide->GetTabla()->m_vPos.y, 92.0f);
    EXPECT_TRUE(wide->IsCloseButtonShown());
    // Centred on the screen once its growth is over.
    Settle();
    EXPECT_NEAR(wide->GetAbsBox().GetCenter().x, 960.0f, 0.5f);
    EXPECT_NEAR(wide->GetAbsBox().GetCenter().y, 540.0f, 0.5f);
}

TEST_F(QvnPlantillaWinTest, AClubOfYouthPlayersOnlyGivesAnEmptyTable)
{
    for (CQvnJugador* j : m_pClub->m_arrJugadores)
        j->m_bJuvenil = true;
    auto* w = new CQvnPlantillaWin(m_pClub, false, false);
    EXPECT_EQ(w->GetTabla()->GetDescriptor()->GetNumFilas(), 0u);
}

TEST_F(QvnPlantillaWinTest, ThePlayerInputChoosesFromTheManagersSquadAndClearsItsChoice)
{
    At(4)->m_iFin = 2013;
    auto* input = new CQvnUIInputPlayer(260.0f);
    input->m_vPos = CQvEVector2(100.0f, 1000.0f);
    m_tUI.m_tUI.AddElement(input);
    int changes = 0;
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountSquadChange, &changes);
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(input->m_Caption, "Choose a player");
    EXPECT_FALSE(input->GetClearButton()->m_bVisible);

    ClickOn(input);
    auto* w = static_cast<CQvnPlantillaWin*>(input->GetSquadWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->m_fWidth, 1096.0f);
    const std::vector<CQvnJugador*> rows = Rows(w);
    EXPECT_EQ(rows.size(), 17u);
    EXPECT_EQ(std::find(rows.begin(), rows.end(), At(4)), rows.end());
    Settle();
    // A click on the third row chooses its player and the window goes.
    ClickOn(w->GetTabla()->GetRow(2));
    EXPECT_EQ(input->GetPlayer(), rows[2]);
    EXPECT_EQ(input->m_Caption, rows[2]->m_sNombreL);
    EXPECT_TRUE(input->GetClearButton()->IsEnabledAndShown());
    EXPECT_EQ(changes, 1);
    Settle();
    EXPECT_FALSE(m_tUI.m_tUI.IsAdded(w, false));

    ClickOn(input->GetClearButton());
    EXPECT_EQ(input->GetPlayer(), nullptr);
    EXPECT_EQ(input->m_Caption, "Choose a player");
    EXPECT_EQ(changes, 2);
}

TEST_F(QvnPlantillaWinTest, AnInputThatGoesTakesItsSquadWindowWith)
{
    auto* input = new CQvnUIInputPlayer();
    m_tUI.m_tUI.AddElement(input);
    input->OpenSquadWindow();
    const CQvEUIElementRef window(input->GetSquadWindow());
    ASSERT_NE(window.Get(), nullptr);
    delete input;
    Settle();
    EXPECT_EQ(window.Get(), nullptr);
    // Without a manager there is no squad to choose from.
    m_tMain.m_vecUsers.clear();
    auto* lone = new CQvnUIInputPlayer();
    m_tUI.m_tUI.AddElement(lone);
    lone->OpenSquadWindow();
    EXPECT_EQ(lone->GetSquadWindow(), nullptr);
    m_tMain.m_vecUsers.push_back(m_pUser);
}
