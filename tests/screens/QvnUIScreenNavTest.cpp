// The screens' navigation titles and the panel of buttons that switch screens.
#include <gtest/gtest.h>

#include <string>

#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnUIScreen.h"
#include "screens/QvnUIScreenNav.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"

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
        // Capitals byte by byte in the C locale: the accented letter stays as it is.
        {"Scr_TacticasPrevio", true,
         "T\xe1"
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
                            "T\xe1"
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

} // namespace
