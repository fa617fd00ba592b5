// The title screen: the menu's buttons with and without a saved game, the
// video's rule, the slow first entrance that keeps the screen locked to its
// end, the quick later one, the keys it ignores and its buttons' screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../game/SeasonWorld.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnSaveHeader.h"
#include "screens/QvnUI.h"
#include "screens/scr/QvnScrPantallaInicio.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUILabel.h"

namespace {

class QvnScrPantallaInicioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvETranslateTable::Get().Clear();
        for (const char* table : {"TranslateTable.esp", "TranslateTableStart.esp"})
            ReadTranslateTable((CSeasonWorld::kGame + "/text/" + table).c_str());
        g_pQvnMain = &m_main;
        CQvnScrPantallaInicio::s_bFirstEntry = true;
    }
    void TearDown() override
    {
        m_tTitle.RemoveWindows();
        m_tUI.m_tUI.FrameMove(0.0f);
        CQvnScrPantallaInicio::s_bFirstEntry = true;
        g_pQvnMain = nullptr;
        CQvETranslateTable::Get().Clear();
    }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
        {
            QvnAnim::RunSequencers(0.05f);
            m_tUI.m_tUI.FrameMove(0.05f);
        }
    }
    static float Alpha(CQvEUIElement* button) { return QvnUI::GetAlpha(button); }
    void WriteAnySave()
    {
        const std::filesystem::path folder = m_tHome.m_home.Host("Documents/Qvendo Games/Qvendo");
        std::filesystem::create_directories(folder);
        CQvnSaveHeader header;
        uint8_t bytes[CQvnSaveHeader::SIZE];
        header.Write(bytes);
        std::ofstream(folder / "slot0.sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    qvtest::CUIFixture m_tUI;
    CSeasonHome m_tHome;
    CQvnMain m_main;
    CQvnScrPantallaInicio m_tTitle;
};

} // namespace

TEST_F(QvnScrPantallaInicioTest, TheVideoPlaysOnAStrongMachineWithoutTheSimulatorSwitchOrWhenForced)
{
    struct SCase
    {
        uint32_t capacity;
        const char* commandLine;
        bool forced, plays;
    };
    for (const SCase c : {SCase{8, "qvendo", false, true}, SCase{7, "qvendo", false, false},
                          SCase{16, "qvendo /SIMULATOR", false, false}, SCase{0, "qvendo /simulator", true, true}})
        EXPECT_EQ(CQvnScrPantallaInicio::WantsVideo(c.capacity, c.commandLine, c.forced), c.plays)
            << c.capacity << " " << c.commandLine;
}

TEST_F(QvnScrPantallaInicioTest, WithoutASavedGameTheMenuHasNoContinueAndTheRestKeepTheirPlaces)
{
    m_tTitle.Init();
    EXPECT_EQ(m_tTitle.m_pBtnContinuar, nullptr);
    const std::pair<CQvnUIBoxButton*, float> places[] = {
        {m_tTitle.m_pBtnNuevaPartida, 450.0f}, {m_tTitle.m_pBtnCargar, 505.0f},   {m_tTitle.m_pBtnPerfiles, 560.0f},
        {m_tTitle.m_pBtnOpciones, 616.0f},     {m_tTitle.m_pBtnCreditos, 671.0f}, {m_tTitle.m_pBtnSalir, 776.0f}};
    for (const auto& [button, y] : places)
    {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->m_vPos.x, 180.0f);
        EXPECT_EQ(button->m_vPos.y, y);
        EXPECT_EQ(button->m_fWidth, 230.0f);
        EXPECT_EQ(Alpha(button), 0.0f) << "the entrance fades it in";
    }
    // The version in the corner, 10 from the right and bottom edges.
    ASSERT_NE(m_tTitle.m_pVersion, nullptr);
    EXPECT_NE(std::string(m_tTitle.m_pVersion->m_Caption.c_str()).find("2.4.1.51"), std::string::npos);
    EXPECT_EQ(m_tTitle.m_pVersion->m_vPos.x + m_tTitle.m_pVersion->m_fWidth, 1910.0f);
    EXPECT_EQ(m_tTitle.m_pVersion->m_vPos.y + m_tTitle.m_pVersion->m_fHeight, 1070.0f);

    WriteAnySave();
    CQvnScrPantallaInicio again;
    again.Init();
    ASSERT_NE(again.m_pBtnContinuar, nullptr);
    EXPECT_EQ(again.m_pBtnContinuar->m_vPos.y, 395.0f);
    EXPECT_EQ(again.m_pBtnNuevaPartida->m_vPos.y, 450.0f);
    again.RemoveWindows();
}

TEST_F(QvnScrPantallaInicioTest, TheFirstEntranceFadesTheButtonsInTurnAndUnlocksAtItsEnd)
{
    m_tTitle.Init();
    m_tTitle.OnScreenEnter();
    EXPECT_TRUE(m_tTitle.IsLocked());
    EXPECT_FALSE(CQvnScrPantallaInicio::s_bFirstEntry);
    // Without a continue button the new game starts at once after 1.2 s, the exit button 1.0 s later.
    Run(2.0f);
    EXPECT_GT(Alpha(m_tTitle.m_pBtnNuevaPartida), 0.0f);
    EXPECT_EQ(Alpha(m_tTitle.m_pBtnSalir), 0.0f);
    // Clicks and keys do nothing while the screen is locked.
    m_tTitle.m_pBtnCreditos->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    // The longest wait: 1.2 s, the exit's 1.0 s and its fade of 1.6 s.
    Run(1.6f);
    EXPECT_TRUE(m_tTitle.IsLocked());
    Run(0.6f);
    EXPECT_FALSE(m_tTitle.IsLocked());
    EXPECT_EQ(Alpha(m_tTitle.m_pBtnSalir), 1.0f);
    for (uint8_t key : {uint8_t(27), uint8_t(46), uint8_t(8), uint8_t(32)})
    {
        SQvEUIInput input;
        input.m_iKind = 2;
        input.m_uKey = key;
        EXPECT_FALSE(m_tTitle.OnInput(input)) << int(key);
    }
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    // Each button's screen is pushed over the title, so that its back comes home.
    const std::pair<CQvnUIBoxButton*, const char*> targets[] = {{m_tTitle.m_pBtnCargar, "Scr_LoadPartida"},
                                                                {m_tTitle.m_pBtnPerfiles, "Scr_Perfiles"},
                                                                {m_tTitle.m_pBtnOpciones, "Scr_Opciones"},
                                                                {m_tTitle.m_pBtnCreditos, "Scr_Credits"}};
    for (const auto& [button, screen] : targets)
    {
        m_main.m_vecScreenStack.clear();
        button->FireEvent(CQvEUIElement::OnLeftButtonRelease);
        EXPECT_STREQ(m_main.m_sNextScreen.c_str(), screen);
        EXPECT_EQ(m_main.m_vecScreenStack.size(), 1u) << screen;
    }
}

TEST_F(QvnScrPantallaInicioTest, ALaterEntranceFadesEverythingInAtOnce)
{
    CQvnScrPantallaInicio::s_bFirstEntry = false;
    m_tTitle.Init();
    m_tTitle.OnScreenEnter();
    Run(0.3f);
    for (CQvnUIBoxButton* button : {m_tTitle.m_pBtnNuevaPartida, m_tTitle.m_pBtnSalir})
        EXPECT_EQ(Alpha(button), 1.0f);
    // The change that entered it unlocks it, not its own entrance.
    EXPECT_TRUE(m_tTitle.IsLocked());
}
