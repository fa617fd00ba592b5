// The tutorial panel as a manager meets it on a screen: it slides in after
// half a second, a click on it (or a press beside it) slides it out, and the
// screen's next tutorial follows in a panel of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/OggWriter.h"
#include "audio/QvESoundManager.h"
#include "game/QvnScreenFrame.h"
#include "screens/assistant/QvnUISIPTutorial.h"
#include "screens/assistant/SIPScreensTestSupport.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "ui/UISoundTestSupport.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

const char* const kTutorials = R"(<root>
  <m id="9001" check="Tacticas" prioridad="30" tipo="Tutorial" pantalla="Tacticas"/>
  <m id="9002" check="Tacticas" prioridad="20" tipo="Tutorial" pantalla="Tacticas"/>
  <m id="9003" check="Estadio" prioridad="50" tipo="Tutorial" pantalla="Estadio"/>
  <m id="9004" check="Tacticas" prioridad="10" pantalla="Tacticas"/>
</root>)";

class QvnUISIPTutorialTest : public ::testing::Test, public CSIPScreensFixture
{
protected:
    void SetUp() override
    {
        Definitions(kTutorials);
        Text("SIP_TUTORIAL", "Tutorial");
        for (uint32_t id : {9001u, 9002u, 9003u, 9004u})
        {
            Text(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", id).c_str(), "Corto");
            Text(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", id).c_str(),
                 CQvEString::FromFormat("Explicacion %u", id).c_str());
        }
        m_pScreen = AddScreen("Scr_Tacticas", true);
    }

    // The screen's panels that are not leaving.
    std::vector<CQvnUISIPTutorial*> Panels() const
    {
        std::vector<CQvnUISIPTutorial*> panels;
        for (uint32_t i = 0; i < m_pScreen->m_aChildren.count; ++i)
            if (auto* p = dynamic_cast<CQvnUISIPTutorial*>(m_pScreen->m_aChildren[i]); p && !p->IsLeaving())
                panels.push_back(p);
        return panels;
    }
    static std::string Body(const CQvnUISIPTutorial* panel)
    {
        return panel->m_aChildren[panel->m_aChildren.count - 1]->m_Caption.c_str();
    }
    // Until the panel stands in its corner: half a second, then a quarter of a second of slide.
    void Settle() { Frames(50); }

    CTestScreen* m_pScreen = nullptr;
};

class QvnUISIPTutorialSoundTest : public LoopbackSoundSceneTest
{
protected:
    // The loudest sample of the next tenth of a second.
    static int Loudest()
    {
        std::vector<int16_t> frames(2 * 4410);
        g_pSoundManager->RenderLoopback(frames.data(), 4410);
        int loudest = 0;
        for (const int16_t sample : frames)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        return loudest;
    }
};

} // namespace

TEST_F(QvnUISIPTutorialTest, EachPanelFollowsTheOneDismissedUntilNoneIsLeft)
{
    Raise(9001);
    Raise(9002);
    Raise(9004);
    ASSERT_TRUE(CQvnUISIPTutorial::ShowNext(m_pScreen));
    ASSERT_EQ(Panels().size(), 1u);
    CQvnUISIPTutorial* panel = Panels()[0];
    EXPECT_EQ(Body(panel), "Explicacion 9001");
    EXPECT_EQ(SIP().m_arrMessages[0].state, 2) << "read as soon as shown";
    EXPECT_EQ(SIP().m_arrMessages[1].state, 0);
    ASSERT_EQ(SIP().m_arrTutorialLog.size(), 1u);
    EXPECT_STREQ(SIP().m_arrTutorialLog[0].screen.c_str(), "Scr_Tacticas");
    EXPECT_STREQ(SIP().m_arrTutorialLog[0].text.c_str(), "Explicacion 9001");

    // Off the screen for half a second, then in its corner.
    Frames(29);
    EXPECT_GE(panel->GetAbsBox().min.x, 1920.0f);
    Settle();
    EXPECT_EQ(panel->GetAbsPosition(8), CQvEVector2(1912.0f, 952.0f));
    EXPECT_FLOAT_EQ(panel->m_fWidth, 340.0f);
    EXPECT_FLOAT_EQ(panel->m_fHeight, 430.0f);
    EXPECT_FLOAT_EQ(panel->ZDelta, 100.0f);

    const CQvEUIElementRef firstPanel(panel);
    ClickOn(panel);
    EXPECT_TRUE(panel->IsLeaving());
    EXPECT_TRUE(Panels().empty());
    Frames(30);
    EXPECT_EQ(firstPanel.Get(), nullptr) << "removed once it has slid out";
    ASSERT_EQ(Panels().size(), 1u);
    CQvnUISIPTutorial* next = Panels()[0];
    EXPECT_EQ(Body(next), "Explicacion 9002");
    EXPECT_EQ(SIP().m_arrTutorialLog.size(), 2u);
    Settle();
    ClickOn(next);
    Frames(30);
    EXPECT_TRUE(Panels().empty());
    EXPECT_FALSE(CQvnUISIPTutorial::ShowNext(m_pScreen));
    EXPECT_EQ(SIP().m_arrTutorialLog.size(), 2u);
}

TEST_F(QvnUISIPTutorialTest, ALeftPressBesideOrAReleaseOverItDismissesAndNothingElse)
{
    struct SCase
    {
        const char* what;
        bool over;
        int button;
        bool press;
        bool release;
        bool key;
        bool dismissed;
    };
    const SCase cases[] = {
        {"left press beside", false, 0, true, false, false, true},
        {"left click beside", false, 0, true, true, false, true},
        {"left click over", true, 0, true, true, false, true},
        {"left press over, held", true, 0, true, false, false, false},
        {"right click over", true, 1, true, true, false, false},
        {"right click beside", false, 1, true, true, false, false},
        {"a key", true, 0, false, false, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Raise(9001).state = 0;
        ASSERT_TRUE(CQvnUISIPTutorial::ShowNext(m_pScreen));
        CQvnUISIPTutorial* panel = Panels().back();
        Settle();
        const CQvEVector2 at = c.over ? panel->GetAbsBox().GetCenter() : CQvEVector2(400.0f, 300.0f);
        MoveTo(at.x, at.y);
        if (c.press)
            m_tUI.OnMouseButton(c.button, true);
        if (c.release)
            m_tUI.OnMouseButton(c.button, false);
        if (c.key)
            m_tUI.QueueKey(2, 'A', 0);
        Frame();
        EXPECT_EQ(panel->IsLeaving(), c.dismissed);
        if (c.press && !c.release)
            m_tUI.OnMouseButton(c.button, false);
        // Clear the screen for the next case.
        m_pScreen->RemoveAllElements(true);
        Frames(25);
        SIP().m_arrMessages.clear();
    }
}

TEST_F(QvnUISIPTutorialTest, ThePressOfTheFrameThatMadeThePanelIsNotForIt)
{
    // A click handler raises the tutorial: the click's own press must not send it away.
    Raise(9001);
    MoveTo(400.0f, 300.0f);
    m_tUI.OnMouseButton(0, true);
    ASSERT_TRUE(CQvnUISIPTutorial::ShowNext(m_pScreen));
    CQvnUISIPTutorial* panel = Panels()[0];
    m_tUI.OnMouseButton(0, false);
    Frame();
    EXPECT_FALSE(panel->IsLeaving());
    Settle();
    m_tUI.OnMouseButton(0, true);
    Frame();
    EXPECT_TRUE(panel->IsLeaving()) << "the next press beside it does";
    m_tUI.OnMouseButton(0, false);
}

TEST_F(QvnUISIPTutorialTest, TheMatchDayScreenShowsTheFirstUnreadTutorialOfAnyScreen)
{
    Raise(9001).state = 2;
    Raise(9003);
    Raise(9002);
    CTestScreen* hub = AddScreen("Scr_DiaPartido", true);
    ASSERT_TRUE(CQvnUISIPTutorial::ShowNext(hub));
    ASSERT_EQ(hub->m_aChildren.count, 1u);
    EXPECT_EQ(Body(static_cast<CQvnUISIPTutorial*>(hub->m_aChildren[0])), "Explicacion 9003");
    EXPECT_STREQ(SIP().m_arrTutorialLog.back().screen.c_str(), "Scr_DiaPartido");
}

TEST_F(QvnUISIPTutorialTest, WithoutAUserOrAnUnreadTutorialNothingIsShown)
{
    EXPECT_FALSE(CQvnUISIPTutorial::ShowNext(m_pScreen));
    EXPECT_FALSE(CQvnUISIPTutorial::ShowNext(nullptr));
    // A tutorial without text still gets its panel, with the title only.
    Text("SIP_MSG_LONG_9002_0", "");
    CQvETranslateTable::Get().Replace(CQvEString("SIP_MSG_LONG_9002_0"), CQvEString(""));
    Raise(9002);
    ASSERT_TRUE(CQvnUISIPTutorial::ShowNext(m_pScreen));
    EXPECT_EQ(Body(Panels()[0]), "");
    EXPECT_STREQ(Panels()[0]->m_aChildren[1]->m_Caption.c_str(), "Tutorial");
    m_tMain.m_vecUsers.clear();
    Raise(9001);
    EXPECT_FALSE(CQvnUISIPTutorial::ShowNext(m_pScreen));
    m_tMain.m_vecUsers.push_back(m_pUser);
}

TEST_F(QvnUISIPTutorialTest, TheSwitchToAScreenAndATutorialRaisedOnTheCurrentOneShowIt)
{
    QvnSetScreenFrame(&QvnUIScreenFrame());
    struct SUninstall
    {
        ~SUninstall() { QvnSetScreenFrame(nullptr); }
    } uninstall;
    AddScreen("Scr_Alineacion", true);
    Raise(9001);
    EXPECT_TRUE(Panels().empty()) << "raised while another screen is shown";
    m_tMain.SetCurrentScreen(CQvEString("Scr_Tacticas"));
    Frames(2);
    EXPECT_STREQ(m_tMain.GetCurrentScreenName().c_str(), "Scr_Tacticas");
    ASSERT_EQ(Panels().size(), 1u) << "shown at the end of the switch";
    EXPECT_EQ(Body(Panels()[0]), "Explicacion 9001");
    // Raised on the screen being shown: it follows at once.
    Raise(9002);
    EXPECT_EQ(Panels().size(), 2u);
    // Raised for another screen: nothing.
    Raise(9003);
    EXPECT_EQ(Panels().size(), 2u);
}

TEST_F(QvnUISIPTutorialSoundTest, ThePanelSoundsAsItSlidesInAfterItsWaitAndAtOnceAsItLeaves)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenAL loopback device here";
    CSIPScreensFixture ui;
    ui.m_tFiles.Dir().Write("sfx/UI/glass.ogg", MakeOggTone(0.2f));
    g_pSoundManager->AddSound("UI.GlassA_R-L", "sfx\\UI\\glass.ogg");
    g_pSoundManager->AddSound("UI.GlassA_L-R", "sfx\\UI\\glass.ogg");
    CSIPScreensFixture::Definitions(kTutorials);
    CTestScreen* screen = ui.AddScreen("Scr_Tacticas", true);
    ui.Raise(9001);
    ASSERT_TRUE(CQvnUISIPTutorial::ShowNext(screen));
    ui.Frames(20);
    EXPECT_LE(Loudest(), 8) << "silent while it waits";
    ui.Frames(15);
    EXPECT_GT(Loudest(), 1000) << "heard as it slides in";
    for (int i = 0; i < 8; ++i)
        Loudest();
    ui.Frames(20);
    EXPECT_LE(Loudest(), 8);
    ui.ClickOn(screen->m_aChildren[0]);
    EXPECT_GT(Loudest(), 1000) << "heard as soon as it leaves";
}
