// The profiles page and the game-over screen built on it: the back button and
// keys, and the game-over message taken from the screen properties.
#include <gtest/gtest.h>

#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/assistant/QvnSIPDialog.h"
#include "screens/scr/season/QvnScrGameOver.h"
#include "ui/UITestSupport.h"

namespace {

class QvnScrGameOverTest : public ::testing::Test
{
protected:
    void SetUp() override { g_pQvnMain = &m_main; }
    void TearDown() override
    {
        for (CQvnUser* user : m_main.m_vecUsers)
            delete user;
        m_main.m_vecUsers.clear();
        g_pQvnMain = nullptr;
    }
    static CQvEUIElement* Back(CQvnScrPerfiles& screen) { return screen.FindChild("VOLVER"); }

    qvtest::CUIFixture m_tUI;
    CQvnMain m_main;
};

TEST_F(QvnScrGameOverTest, TheMessageIsTakenOnceAndOnlyItsOwnValueGoes)
{
    CQvProperties& bag = m_main.m_tScreenProperties;
    bag.Set<int32_t>("Country", 3);
    struct SCase
    {
        bool present;
        const char* text;
    };
    auto dialogs = [this] {
        int n = 0;
        for (uint32_t i = 0; i < m_tUI.m_tUI.m_arrTopLevel.count; ++i)
            n += dynamic_cast<CQvnSIPDialog*>(m_tUI.m_tUI.m_arrTopLevel[i]) != nullptr;
        return n;
    };
    // No message, an empty one, a text: only the text opens the board's dialog, once.
    for (const SCase c : {SCase{false, ""}, SCase{true, ""}, SCase{true, "Despedido"}, SCase{false, ""}})
    {
        if (c.present)
            bag.Set<CQvEString>("GameOverMessage", c.text);
        const int before = dialogs();
        CQvnScrGameOver screen;
        screen.Init();
        EXPECT_NE(Back(screen), nullptr) << "the profiles page's back button";
        EXPECT_FALSE(bag.Has("GameOverMessage")) << c.text;
        EXPECT_TRUE(bag.Has("Country")) << "another screen's value stays";
        EXPECT_EQ(dialogs() - before, *c.text ? 1 : 0) << c.text;
    }
}

TEST_F(QvnScrGameOverTest, BackLeavesTheProfilesAndEndsTheGameOnTheGameOverScreen)
{
    CQvnScrPerfiles profiles;
    profiles.Init();
    CQvEUIElement* back = Back(profiles);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_vPos.x, 172.0f);
    EXPECT_EQ(back->m_vPos.y, -26.0f);
    EXPECT_EQ(back->m_uPivot, CQvEUIElement::ALIGN_BOTTOM_LEFT);
    EXPECT_EQ(back->m_uParentPivot, CQvEUIElement::ALIGN_BOTTOM_LEFT);
    // Locked, the button does nothing; then it goes back to the screen that pushed the page.
    m_main.m_vecScreenStack = {"Scr_PantallaInicio", "Scr_Opciones"};
    profiles.m_bLocked = true;
    back->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    profiles.m_bLocked = false;
    back->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Opciones");
    EXPECT_TRUE(profiles.OnBackKey());
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_PantallaInicio");
    // With nothing to go back to, the key is handled and nothing changes.
    m_main.m_sNextScreen.Clear();
    EXPECT_TRUE(profiles.OnBackKey());
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());

    // On the game-over screen the last manager's game ends: back to the title, the day loop asked for.
    auto* user = new CQvnUser();
    user->m_bDesafio = false;
    m_main.m_vecUsers.push_back(user);
    m_main.SetCurrentUser(user);
    CQvnScrGameOver over;
    over.Init();
    SQvEUIInput escape;
    escape.m_iKind = 2;
    escape.m_uKey = 27;
    EXPECT_TRUE(over.OnInput(escape));
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_PantallaInicio");
    EXPECT_TRUE(m_main.m_bDayLoop);
}

} // namespace
