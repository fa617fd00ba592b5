// The credits screen: its column built from "data/credits.xml", its scroll and
// its one way back, its click catcher and its exit.
#include <gtest/gtest.h>

#include <string>

#include "game/QvnMain.h"
#include "screens/scr/QvnScrCredits.h"
#include "support/FileFixtures.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace {

class QvnScrCreditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_main;
        m_pCredits = new CQvnScrCredits;
        m_main.m_mapScreens["Scr_Credits"] = m_pCredits;
        m_main.m_sCurrentScreen = "Scr_Credits";
    }
    void TearDown() override { g_pQvnMain = nullptr; }

    void WriteCredits(const std::string& entries)
    {
        m_tFiles.Dir().Write("data/credits.xml", "<credits>" + entries + "</credits>");
    }
    CQvEUIElement* Column() { return m_pCredits->m_aChildren.count ? m_pCredits->m_aChildren[0] : nullptr; }
    // The column's text labels (each line has its shadow first).
    float TextY(uint32_t line) { return Column()->m_aChildren[2 * line + 1]->m_vPos.y; }

    qvtest::CUIFixture m_tUI;
    CPackageFixture m_tFiles;
    CQvnMain m_main;
    CQvnScrCredits* m_pCredits = nullptr;
};

TEST_F(QvnScrCreditsTest, EntriesStackDownTheColumnByTheirKinds)
{
    WriteCredits("<header>A</header><name>B</name><space pixels='30'/><mystery>C</mystery>");
    m_pCredits->Init();
    ASSERT_EQ(m_pCredits->m_aChildren.count, 2u) << "the column and the click catcher over it";
    CQvEUIElement* column = Column();
    EXPECT_EQ(column->m_vPos.x, 230.0f);
    EXPECT_EQ(column->m_vPos.y, 1080.0f + 50.0f);
    ASSERT_EQ(column->m_aChildren.count, 4u) << "an unknown entry adds nothing";
    EXPECT_EQ(TextY(0), 50.0f);
    EXPECT_EQ(TextY(1), 123.0f);
    EXPECT_EQ(column->m_aChildren[0]->m_vPos.x, 2.0f) << "the shadow, two pixels off";
    EXPECT_EQ(column->m_aChildren[0]->m_vPos.y, 52.0f);
    EXPECT_STREQ(column->m_aChildren[1]->m_Caption.c_str(), "A");
    EXPECT_EQ(column->m_fHeight, 193.0f);
    CQvEUIElement* catcher = m_pCredits->m_aChildren[1];
    EXPECT_EQ(catcher->m_fWidth, 1920.0f);
    EXPECT_EQ(catcher->m_fHeight, 1080.0f);
}

TEST_F(QvnScrCreditsTest, AGroupHasItsTitleItsBarAndItsEntries)
{
    WriteCredits("<group title='G'><name>N</name></group><group><space/></group>");
    m_pCredits->Init();
    CQvEUIElement* column = Column();
    // Title pair, bar, name pair; then the second group: a title without text, its bar.
    ASSERT_EQ(column->m_aChildren.count, 8u);
    EXPECT_EQ(column->m_aChildren[1]->m_vPos.y, 50.0f);
    EXPECT_EQ(column->m_aChildren[2]->m_vPos.x, -26.0f);
    EXPECT_EQ(column->m_aChildren[2]->m_vPos.y, 86.0f);
    EXPECT_EQ(column->m_aChildren[2]->m_fWidth, 550.0f);
    EXPECT_EQ(column->m_aChildren[4]->m_vPos.y, 114.0f);
    EXPECT_STREQ(column->m_aChildren[6]->m_Caption.c_str(), "");
    // 180 after the first group, 64 + 0 + 26 for the second.
    EXPECT_EQ(column->m_fHeight, 180.0f + 90.0f);
}

TEST_F(QvnScrCreditsTest, WithoutTheFileTheEmptyColumnScrollsOutAndGoesBackOnce)
{
    m_main.m_vecScreenStack = {"Scr_Before", "Scr_PantallaInicio"};
    m_pCredits->Init();
    CQvEUIElement* column = Column();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->m_aChildren.count, 0u);
    float before = column->m_vPos.y;
    int frames = 0;
    while (m_main.m_sNextScreen.IsEmpty() && frames++ < 2000)
    {
        before = column->m_vPos.y;
        m_pCredits->FrameMove(0.1f);
    }
    ASSERT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_PantallaInicio");
    // 75 pixels a second upwards, gone once its top passed -(50 + 50), not when its bottom left the screen.
    EXPECT_NEAR(column->m_vPos.y, 1130.0f - 7.5f * frames, 0.1f);
    EXPECT_GT(before, -100.0f);
    EXPECT_LE(column->m_vPos.y, -100.0f);
    EXPECT_FALSE(column->m_bVisible);
    for (int i = 0; i < 50; ++i)
        m_pCredits->FrameMove(0.1f);
    EXPECT_EQ(m_main.m_vecScreenStack.size(), 1u) << "the screen went back once";
}

TEST_F(QvnScrCreditsTest, AClickGoesBackUnlessAChangeIsRunningAndTheExitFadesFirst)
{
    WriteCredits("<name>N</name>");
    m_main.m_vecScreenStack = {"Scr_PantallaInicio"};
    m_pCredits->Init();
    CQvEUIElement* catcher = m_pCredits->m_aChildren[1];
    m_pCredits->m_bLocked = true;
    catcher->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    m_pCredits->m_bLocked = false;
    catcher->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_PantallaInicio");

    int done = 0;
    m_pCredits->OnScreenExit([&done](const CQvEString& name) {
        EXPECT_STREQ(name.c_str(), "Scr_Credits");
        ++done;
    });
    QvnAnim::RunSequencers(0.1f);
    QvnAnim::RunSequencers(0.1f);
    EXPECT_EQ(done, 0);
    for (int i = 0; i < 4; ++i)
        QvnAnim::RunSequencers(0.1f);
    EXPECT_EQ(done, 1);
}

} // namespace
