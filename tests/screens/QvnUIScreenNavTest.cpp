// The screens' navigation titles and the panel of buttons that switch screens.
#include <gtest/gtest.h>

#include <string>

#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/frame/QvnUIScreenNav.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUILabel.h"

namespace {

class CPlainScreen : public CQvnUIScreen
{
public:
    CPlainScreen() : CQvnUIScreen("Scr_DiaPartido") {}
    void Init() override {}
};

class QvnUIScreenNavTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvETranslateTable& texts = CQvETranslateTable::Get();
        texts.Insert("SCR_NAV_ONCE_TITULAR", "Once titular");
        texts.Insert("SCR_NAV_TACTICAS", "T\xe1"
                                         "cticas");
        texts.Insert("SCR_NAV_CARTERA", "Cartera");
        texts.Insert("SCR_NAV_MERCADO", "Mercado");
        texts.Insert("SCR_NAV_PLANTILLA", "Plantilla");
        texts.Insert("SCR_NAV_ENTRENAMIENTO_COLECTIVO", "Entrenamiento colectivo");
        g_pQvnMain = &m_main;
    }
    void TearDown() override
    {
        CQvETranslateTable::Get().Clear();
        g_pQvnMain = nullptr;
    }

    qvtest::CUIFixture m_tUI;
    CQvnMain m_main;
};

TEST_F(QvnUIScreenNavTest, TitlesComeFromTheTableByTheExactName)
{
    struct SCase
    {
        const char* screen;
        bool upper;
        const char* title;
    };
    const SCase cases[] = {
        {"Scr_Alineacion", false, "Once titular"},
        {"Scr_AlineacionPrevio", false, "Once titular"},
        {"Scr_AlineacionPartido", true, "ONCE TITULAR"},
        // Capitals byte by byte, the accented small letters of the texts' code page included.
        {"Scr_TacticasPrevio", true,
         "T\xc1"
         "CTICAS"},
        // A name without a screen object still has its title.
        {"Scr_Cartera", false, "Cartera"},
        {"scr_alineacion", false, ""},
        {"Scr_Simulador", false, ""},
        {"Scr_PantallaInicio", true, ""},
        {"Scr_Credits", false, ""},
        {nullptr, true, ""},
    };
    for (const SCase& c : cases)
        EXPECT_STREQ(GetScreenNavTitle(c.screen, c.upper).c_str(), c.title) << (c.screen ? c.screen : "null");
}

TEST_F(QvnUIScreenNavTest, ThePanelLaysItsButtonsOutInTwoColumnsAndEachAsksForItsScreen)
{
    CPlainScreen owner;
    {
        TQvnScreenList none;
        CQvEUIFrame* panel = BuildScreenSwitchPanel(&owner, none);
        EXPECT_EQ(panel->m_fWidth, 460.0f);
        EXPECT_EQ(panel->m_fHeight, 0.0f);
        EXPECT_EQ(panel->m_aChildren.count, 0u);
        EXPECT_EQ(panel->m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN, 0u);
        delete panel;
    }
    TQvnScreenList list;
    list.Append(SQvnScreenListEntry{"Scr_Plantilla", false});
    list.Append(SQvnScreenListEntry{"Scr_Mercado", true});
    list.Append(SQvnScreenListEntry{"Scr_Tacticas", false});
    CQvEUIFrame* panel = BuildScreenSwitchPanel(&owner, list);
    owner.AddElement(panel);
    ASSERT_EQ(panel->m_aChildren.count, 3u);
    struct SCell
    {
        float x, y, width;
        const char* screen;
        const char* caption;
    };
    // Cells 0, 1 (wide, reaching past the panel's right edge) and 3.
    const SCell cells[] = {{0.0f, 0.0f, 228.0f, "Scr_Plantilla", "PLANTILLA"},
                           {232.0f, 0.0f, 460.0f, "Scr_Mercado", "MERCADO"},
                           {232.0f, 46.0f, 228.0f, "Scr_Tacticas",
                            "T\xc1"
                            "CTICAS"}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        CQvEUIElement* button = panel->m_aChildren[i];
        EXPECT_NE(dynamic_cast<CQvnUIBoxButton*>(button), nullptr);
        EXPECT_EQ(button->m_vPos.x, cells[i].x) << i;
        EXPECT_EQ(button->m_vPos.y, cells[i].y) << i;
        EXPECT_EQ(button->m_fWidth, cells[i].width) << i;
        EXPECT_EQ(button->m_fHeight, 40.0f) << i;
        EXPECT_STREQ(button->m_Name.c_str(), "swap_screen");
        ASSERT_NE(button->GetAttr("screen"), nullptr);
        EXPECT_STREQ(button->GetAttr("screen")->m_sText.c_str(), cells[i].screen);
        EXPECT_STREQ(button->m_Caption.c_str(), cells[i].caption);
    }
    EXPECT_EQ(panel->m_fHeight, 86.0f);

    // A click while the owner enters or leaves does nothing; then it asks for the button's screen.
    owner.m_bLocked = true;
    panel->m_aChildren[1]->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    owner.m_bLocked = false;
    panel->m_aChildren[1]->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Mercado");
}

// A title too wide for its narrow button at size 22 takes a smaller size that keeps it inside the button's
// margins; one that fits keeps 22, and the buttons keep their sizes.
TEST_F(QvnUIScreenNavTest, ATitleTooWideForItsButtonTakesASmallerSize)
{
    qvtest::CGameFolder game;
    auto widthAt22 = [](const char* caption) {
        CQvEUILabel label(caption);
        QvnUI::SetTextParamsTtf(&label, "LatoRegular", 22, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        return label.GetTextPixelWidth();
    };
    const float longAt22 = widthAt22("ENTRENAMIENTO COLECTIVO");
    if (longAt22 <= 0.0f)
        GTEST_SKIP() << "no Lato face in this tree (tools/setup.sh links them)";
    ASSERT_GT(longAt22, 228.0f - 28.0f) << "the case needs a title wider than the narrow button";
    CPlainScreen owner;
    TQvnScreenList list;
    list.Append(SQvnScreenListEntry{"Scr_Plantilla", false});
    list.Append(SQvnScreenListEntry{"Scr_EntrenamientoColectivo", false});
    list.Append(SQvnScreenListEntry{"Scr_EntrenamientoColectivo", true});
    CQvEUIFrame* panel = BuildScreenSwitchPanel(&owner, list);
    owner.AddElement(panel);
    ASSERT_EQ(panel->m_aChildren.count, 3u);
    CQvEUIElement* fits = panel->m_aChildren[0];
    CQvEUIElement* narrow = panel->m_aChildren[1];
    CQvEUIElement* wide = panel->m_aChildren[2];
    EXPECT_FLOAT_EQ(fits->GetTextPixelWidth(), widthAt22("PLANTILLA"));
    EXPECT_LE(narrow->GetTextPixelWidth(), 228.0f - 28.0f);
    EXPECT_GT(narrow->GetTextPixelWidth(), 0.9f * (228.0f - 28.0f)) << "as large as it can be";
    EXPECT_FLOAT_EQ(wide->GetTextPixelWidth(), longAt22) << "the wide button holds it at 22";
    for (CQvEUIElement* button : {fits, narrow, wide})
        EXPECT_EQ(button->m_fHeight, 40.0f);
    EXPECT_EQ(narrow->m_fWidth, 228.0f);
    EXPECT_EQ(wide->m_fWidth, 460.0f);
}

} // namespace
