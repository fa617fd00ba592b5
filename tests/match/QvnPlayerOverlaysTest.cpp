// The player overlays: one information panel at a time, its performance
// figure, and the trait text with its five seconds and its safe title.
#include <gtest/gtest.h>

#include "match/OverlayFixture.h"
#include "match/view/QvnSoccerPlayerOverlayInfo.h"
#include "match/view/QvnSoccerPlayerOverlayText.h"

namespace {

class QvnPlayerOverlaysTest : public OverlayFixture
{
protected:
    // The pointer's point on the pitch at the player.
    void PointAt(CQvSoccerPlayer* player) { m_pMatchState->m_vPointed = player->GetPosition(); }
};

} // namespace

TEST_F(QvnPlayerOverlaysTest, HoveringTheSamePlayerBuildsNoNewPanel)
{
    CQvSoccerPlayer* a = P(0, 2);
    PointAt(a);
    CQvnSoccerPlayerOverlayInfo* panel = CQvnSoccerPlayerOverlayInfo::Create(a);
    ASSERT_NE(panel, nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(CQvnSoccerPlayerOverlayInfo::Create(a), panel);
        Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(Shown<CQvnSoccerPlayerOverlayInfo>().size(), 1u);
    EXPECT_EQ(CQvnSoccerPlayerOverlayInfo::GetCurrent(), panel);
    EXPECT_NE(panel->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW, 0u);
    // A computer club's player: the short panel, no modifier rows.
    EXPECT_EQ(panel->m_pFrame->m_fHeight, 100.0f);
    EXPECT_EQ(panel->m_vPanelOffset, CQvEVector2(110.0f, 67.0f));

    // Another player: his panel replaces the first at the end of the frame.
    CQvSoccerPlayer* b = P(1, 6);
    PointAt(b);
    CQvnSoccerPlayerOverlayInfo* second = CQvnSoccerPlayerOverlayInfo::Create(b);
    EXPECT_NE(second, panel);
    EXPECT_TRUE(panel->IsClosing());
    Frame(1.0f / 60.0f);
    ASSERT_EQ(Shown<CQvnSoccerPlayerOverlayInfo>().size(), 1u);
    EXPECT_EQ(Shown<CQvnSoccerPlayerOverlayInfo>()[0], second);
    EXPECT_EQ(CQvnSoccerPlayerOverlayInfo::GetCurrent(), second);

    // The pointer 6.5 m away keeps it; more than 7 m away closes it, once;
    // then nothing is current.
    m_pMatchState->m_vPointed = b->GetPosition() + CQvEVector3(6.5f, 0.0f, 0.0f);
    Frame(1.0f / 60.0f);
    EXPECT_FALSE(second->IsClosing());
    m_pMatchState->m_vPointed = b->GetPosition() + CQvEVector3(7.5f, 0.0f, 0.0f);
    second->Update();
    EXPECT_TRUE(second->IsClosing());
    second->FadeOut();
    Frame(1.0f / 60.0f);
    EXPECT_TRUE(Shown<CQvnSoccerPlayerOverlayInfo>().empty());
    EXPECT_EQ(CQvnSoccerPlayerOverlayInfo::GetCurrent(), nullptr);
    EXPECT_EQ(CQvnSoccerPlayerOverlayInfo::Create(nullptr), nullptr);
}

TEST_F(QvnPlayerOverlaysTest, ThePerformanceFigureRoundsHalvesDown)
{
    struct SCase
    {
        float performance;
        const char* shown;
    };
    for (const SCase c :
         {SCase{0.745f, "74"}, SCase{0.746f, "75"}, SCase{0.05f, " 5"}, SCase{1.0f, "100"}, SCase{0.0f, " 0"}})
        EXPECT_EQ(CQvnSoccerPlayerOverlayInfo::FormatPerformance(c.performance), c.shown) << c.performance;
}

TEST_F(QvnPlayerOverlaysTest, TheTraitTextGoesAfterFiveSecondsEvenWhilePaused)
{
    SetText("SIM_GET_TRAIT", "%s consigue %s");
    SetText("TRAIT_HAT_TRICK", "Hat-trick");
    SetText("TRAIT_HAT_TRICK_DESC_2", "Tres goles");
    SetText("TRAIT_HAT_TRICK_DESC", "en un partido");
    m_pMatchState->m_bPaused = true;
    ShowTraitOverlay(P(0, 9), "hat_trick");
    ASSERT_EQ(Shown<CQvnSoccerPlayerOverlayText>().size(), 1u);
    CQvnSoccerPlayerOverlayText* text = Shown<CQvnSoccerPlayerOverlayText>()[0];
    EXPECT_EQ(text->m_pTitle->m_Caption, "A9 CONSIGUE HAT-TRICK");
    EXPECT_EQ(text->m_pBody->m_Caption, "Tres goles\nen un partido");
    EXPECT_EQ(text->m_sToolTip, "Tres goles\nen un partido");
    // The match clock stands still; the application's runs on.
    m_tApp.m_fTime += 4.9f;
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Shown<CQvnSoccerPlayerOverlayText>().size(), 1u);
    m_tApp.m_fTime += 0.2f;
    Frame(1.0f / 60.0f);
    EXPECT_TRUE(Shown<CQvnSoccerPlayerOverlayText>().empty());
}

TEST_F(QvnPlayerOverlaysTest, AHostileTranslationIsShownLiterally)
{
    // A mod's text with more conversions than values, and ones that would write.
    SetText("SIM_GET_TRAIT", "%s %s %s %n %d %x %% %");
    SetText("TRAIT_CANONERO", "Canonero %s");
    ShowTraitOverlay(P(1, 10), "canonero");
    ASSERT_EQ(Shown<CQvnSoccerPlayerOverlayText>().size(), 1u);
    EXPECT_EQ(Shown<CQvnSoccerPlayerOverlayText>()[0]->m_pTitle->m_Caption, "B10 CANONERO %S %S %N %D %X % %");
    EXPECT_EQ(QvnSubstituteValues("%s-%s", "a%sb", nullptr), "a%sb-");
    EXPECT_EQ(QvnSubstituteValues(nullptr, "a", "b"), "");
}
