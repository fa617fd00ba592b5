#include <gtest/gtest.h>

#include "screens/LineupTestWorld.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/pitch/QvnUIEsquemasTactica.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

void CountSchemeEvent(CQvEUIElement*, void* counter) { ++*static_cast<int*>(counter); }

// A custom scheme whose line-up index i stands on line i (a row of dots up the pitch).
TQvEDArray<TPlayerPos> SchemeUpLane(int32_t lane)
{
    TQvEDArray<TPlayerPos> cells;
    for (int32_t i = 0; i < 11; ++i)
        cells.Append(TPlayerPos{i, lane});
    return cells;
}

} // namespace

class QvnUIEsquemasTacticaTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        qvtest::CWidgetFixture::AddPicture("tacticas\\campo_mini_esquema", 67.0f, 96.0f);
        qvtest::CWidgetFixture::AddPicture("tacticas\\circulito-add-tactica-personalizada", 32.0f, 32.0f);
        qvtest::CWidgetFixture::AddPicture("general\\btn_cancelar", 48.0f, 48.0f);
        ManagerClub(18, false);
    }
    void TearDown() override
    {
        LineupWorld::TearDown();
        ClearImageAtlases();
    }
    CQvnUIEsquemasTactica* Open()
    {
        m_pPanel = new CQvnUIEsquemasTactica();
        m_pPanel->m_vPos = CQvEVector2(100.0f, 100.0f);
        m_tUI.m_tUI.AddElement(m_pPanel);
        m_pPanel->Build(m_pClub);
        m_pPanel->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountSchemeEvent, &m_iChanges);
        m_pPanel->AddEventHandler("Esquema_AddEsquema", &CountSchemeEvent, &m_iAdds);
        return m_pPanel;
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
    void PlayCustom(uint32_t count, uint32_t current)
    {
        CQvnTactica& t = m_pClub->GetTactica();
        for (uint32_t i = 0; i < count; ++i)
        {
            t.m_arrTacticaPers.Append(SchemeUpLane(static_cast<int32_t>(i)));
            t.m_arrNombrePers.Append(CQvEString::FromFormat("Mine %u", i));
        }
        t.m_uEsquemaPersSel = current;
        t.m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
    }

    CQvnUIEsquemasTactica* m_pPanel = nullptr;
    int m_iChanges = 0;
    int m_iAdds = 0;
};

TEST_F(QvnUIEsquemasTacticaTest, PredefinedPagesSlideByArrowsAndAClickChoosesTheScheme)
{
    m_pClub->GetTactica().m_iNumPredefEsquema = 7;
    Open();
    // Scheme 7 lies on the second page; the panel still opens on the first, with its button chosen.
    EXPECT_EQ(m_pPanel->GetPage(), 0);
    EXPECT_TRUE(m_pPanel->GetPredefinedButton(7)->IsSelected());
    EXPECT_FALSE(m_pPanel->IsCustomMode());
    EXPECT_FALSE(m_pPanel->GetPrevButton()->m_bVisible);
    EXPECT_TRUE(m_pPanel->GetNextButton()->IsEnabledAndShown());
    EXPECT_FALSE(m_pPanel->GetAddButton()->m_bVisible);
    // Three presses of next stop on the last page, which hides next.
    for (int i = 0; i < 3; ++i)
    {
        if (m_pPanel->GetNextButton()->IsEnabledAndShown())
            ClickOn(m_pPanel->GetNextButton());
        Settle();
    }
    EXPECT_EQ(m_pPanel->GetPage(), 2);
    EXPECT_FLOAT_EQ(m_pPanel->GetStrip()->m_vPos.x, -502.0f);
    EXPECT_FALSE(m_pPanel->GetNextButton()->m_bVisible);
    EXPECT_TRUE(m_pPanel->GetPrevButton()->IsEnabledAndShown());
    ClickOn(m_pPanel->GetPrevButton());
    Settle();
    EXPECT_EQ(m_pPanel->GetPage(), 1);
    // Page 1 shows schemes 6 to 11: a click on 9 chooses it and tells the screen.
    ClickOn(m_pPanel->GetPredefinedButton(9));
    EXPECT_EQ(m_iChanges, 1);
    EXPECT_EQ(m_pPanel->GetEsquema(), 9);
    EXPECT_EQ(m_pPanel->GetSelectedPredefined(), 9);
    EXPECT_TRUE(m_pPanel->GetPredefinedButton(9)->IsSelected());
    EXPECT_FALSE(m_pPanel->GetPredefinedButton(7)->IsSelected());
}

TEST_F(QvnUIEsquemasTacticaTest, ATeamOnItsSecondCustomSchemeOpensOnTheCustomPage)
{
    PlayCustom(2, 1);
    Open();
    EXPECT_TRUE(m_pPanel->IsCustomMode());
    EXPECT_EQ(m_pPanel->GetFilter()->GetSelected(), 1);
    EXPECT_EQ(m_pPanel->GetSelectedCustom(), 1);
    EXPECT_TRUE(m_pPanel->GetCustomButton(1)->IsSelected());
    EXPECT_FALSE(m_pPanel->GetCustomButton(0)->IsSelected());
    EXPECT_FALSE(m_pPanel->GetStrip()->m_bVisible);
    EXPECT_FALSE(m_pPanel->GetPrevButton()->m_bVisible);
    EXPECT_FALSE(m_pPanel->GetNextButton()->m_bVisible);
    // The add button waits in the third slot.
    EXPECT_TRUE(m_pPanel->GetAddButton()->IsEnabledAndShown());
    EXPECT_FLOAT_EQ(m_pPanel->GetAddButton()->m_vPos.x, 6.0f);
    EXPECT_FLOAT_EQ(m_pPanel->GetAddButton()->m_vPos.y, 169.0f);
    // The custom diagram's dots stand on its cells: index 10 on line 10 of lane 1.
    CEsquemaTactica* second = m_pPanel->GetCustomDiagram(1);
    EXPECT_NEAR(second->m_arrDots[10]->m_vPos.x, 2.0f + 0.9f * 67.0f / 11.0f, 1e-4f);
    EXPECT_NEAR(second->m_arrDots[10]->m_vPos.y, 96.0f - 15.0f - 0.9f * 96.0f * 10.0f / 12.0f, 1e-4f);
    // The filter shows the predefined page without changing the choice.
    ClickOn(m_pPanel->GetFilter()->GetButton(0));
    EXPECT_TRUE(m_pPanel->GetStrip()->m_bVisible);
    EXPECT_FALSE(m_pPanel->GetCustomButton(0)->m_bVisible);
    EXPECT_TRUE(m_pPanel->IsCustomMode());
    EXPECT_EQ(m_iChanges, 0);
}

TEST_F(QvnUIEsquemasTacticaTest, TheFourthCustomSchemeHidesTheAddButtonAndADeletionBringsItBack)
{
    PlayCustom(2, 0);
    Open();
    ClickOn(m_pPanel->GetAddButton());
    EXPECT_EQ(m_iAdds, 1);
    // The screen saves two new formations.
    m_pPanel->AddCustomScheme(SchemeUpLane(5), true, 0);
    EXPECT_TRUE(m_pPanel->GetAddButton()->IsEnabledAndShown());
    m_pPanel->AddCustomScheme(SchemeUpLane(6), true, 0);
    const CQvnTactica& t = m_pClub->GetTactica();
    EXPECT_EQ(m_pPanel->GetNumCustom(), 4u);
    EXPECT_EQ(t.GetNumEsquemasPersonalizados(), 4u);
    EXPECT_EQ(t.m_uEsquemaPersSel, 3u);
    EXPECT_EQ(m_pPanel->GetSelectedCustom(), 3);
    EXPECT_TRUE(m_pPanel->GetCustomButton(3)->IsSelected());
    EXPECT_FALSE(m_pPanel->GetAddButton()->m_bVisible);
    // A fifth has no place: nothing is added.
    m_pPanel->AddCustomScheme(SchemeUpLane(7), true, 0);
    EXPECT_EQ(m_pPanel->GetNumCustom(), 4u);
    EXPECT_EQ(t.GetNumEsquemasPersonalizados(), 4u);

    // Deleting the second by its round button: the others close up and the add button takes the freed slot.
    ClickOn(m_pPanel->GetCustomDiagram(1)->m_pDeleteButton);
    Settle();
    EXPECT_EQ(m_iChanges, 1);
    EXPECT_EQ(m_pPanel->GetNumCustom(), 3u);
    ASSERT_EQ(t.GetNumEsquemasPersonalizados(), 3u);
    EXPECT_EQ((*t.GetEsquemaPersonalizado(1))[0].y, 5);
    EXPECT_EQ(t.m_arrNombrePers.count, 3u);
    EXPECT_TRUE(m_pPanel->GetAddButton()->IsEnabledAndShown());
    EXPECT_FLOAT_EQ(m_pPanel->GetAddButton()->m_vPos.x, 130.0f);
    EXPECT_FLOAT_EQ(m_pPanel->GetAddButton()->m_vPos.y, 169.0f);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_pPanel->GetCustomDiagram(i)->m_pDeleteButton->GetAttr("button_index")->m_iValue, i);
        EXPECT_EQ(m_pPanel->GetCustomDiagram(i)->FindChild("input_pers")->GetAttr("numero_esquema")->m_iValue, i);
    }
    EXPECT_EQ(m_pPanel->GetSelectedCustom(), 0);
    EXPECT_TRUE(m_pPanel->GetCustomButton(0)->IsSelected());
}

TEST_F(QvnUIEsquemasTacticaTest, DeletingTheOnlyCustomSchemeChoosesTheFirstPredefinedOne)
{
    PlayCustom(1, 0);
    Open();
    ClickOn(m_pPanel->GetCustomDiagram(0)->m_pDeleteButton);
    Settle();
    EXPECT_FALSE(m_pPanel->IsCustomMode());
    EXPECT_EQ(m_pPanel->GetEsquema(), 0);
    EXPECT_TRUE(m_pPanel->GetPredefinedButton(0)->IsSelected());
    EXPECT_EQ(m_pPanel->GetFilter()->GetSelected(), 0);
    EXPECT_TRUE(m_pPanel->GetStrip()->m_bVisible);
    EXPECT_FALSE(m_pPanel->GetAddButton()->m_bVisible);
    EXPECT_EQ(m_pClub->GetTactica().GetNumEsquemasPersonalizados(), 0u);
    // The predefined choice and the removal each tell the screen.
    EXPECT_EQ(m_iChanges, 2);
}

TEST_F(QvnUIEsquemasTacticaTest, ATacticHoldingSixCustomSchemesShowsFourAndLosesNone)
{
    PlayCustom(6, 1);
    Open();
    EXPECT_EQ(m_pPanel->GetNumCustom(), 4u);
    EXPECT_FALSE(m_pPanel->GetAddButton()->m_bVisible);
    EXPECT_EQ(m_pClub->GetTactica().GetNumEsquemasPersonalizados(), 6u);
    EXPECT_EQ(m_pClub->GetTactica().m_arrNombrePers.count, 6u);
    EXPECT_TRUE(m_pPanel->GetCustomButton(1)->IsSelected());
    // A click on a diagram chooses its cells.
    ClickOn(m_pPanel->GetCustomButton(3));
    EXPECT_EQ(m_iChanges, 1);
    EXPECT_EQ(m_pPanel->GetSelectedCustom(), 3);
    ASSERT_EQ(m_pPanel->GetCustomPositions().count, 11u);
    EXPECT_EQ(m_pPanel->GetCustomPositions()[0].y, 3);
}

TEST_F(QvnUIEsquemasTacticaTest, TypedNamesKeepTwelveCharactersInTheTactic)
{
    PlayCustom(1, 0);
    Open();
    auto* input = static_cast<CQvEUIInputText*>(m_pPanel->GetCustomDiagram(0)->FindChild("input_pers"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_Caption, "Mine 0");
    ClickOn(input);
    // The first character replaces the selected name.
    for (const char* p = "Counter attack"; *p; ++p)
    {
        m_tUI.m_tUI.QueueKey(2, static_cast<unsigned char>(*p), 0);
        m_tUI.m_tUI.QueueKey(4, static_cast<unsigned char>(*p), 0);
    }
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(input->m_Caption, "Counter atta");
    m_tUI.m_tUI.QueueKey(2, 13, 0);
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(m_pClub->GetTactica().m_arrNombrePers[0], "Counter atta");
}

TEST_F(QvnUIEsquemasTacticaTest, CallsBeforeBuildingAndPastTheEndDoNothing)
{
    CQvnUIEsquemasTactica empty;
    empty.AddCustomScheme(SchemeUpLane(1), true, 0);
    empty.RemoveCustomScheme(0);
    empty.ShowCustom();
    empty.UpdateNavButtons();
    EXPECT_EQ(empty.GetNumCustom(), 0u);
    PlayCustom(1, 0);
    Open();
    m_pPanel->RemoveCustomScheme(3);
    m_pPanel->UpdateCustomScheme(5, SchemeUpLane(2));
    EXPECT_EQ(m_pPanel->GetNumCustom(), 1u);
    EXPECT_EQ(m_iChanges, 0);
    m_pPanel->UpdateCustomScheme(0, SchemeUpLane(9));
    EXPECT_NEAR(m_pPanel->GetCustomDiagram(0)->m_arrDots[0]->m_vPos.x, 2.0f + 9.0f * 0.9f * 67.0f / 11.0f, 1e-4f);
}
