// Windows as a user meets them: the title bar and close box take the mouse,
// the close box and Escape close the window with its fade, once.
#include <gtest/gtest.h>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIWindow.h"

using namespace qvtest;

namespace {

int g_iClosed = 0;
int g_iCancel = 0;
void CountClose(CQvEUIElement*, void*) { ++g_iClosed; }
void CountCancel(CQvEUIElement*, void*) { ++g_iCancel; }
void DeleteWindow(CQvEUIElement* e, void*) { delete e; }

// Frames of the application's loop: the sequencers, then the interface.
void Frames(CUIFixture& ui, int count, float dt = 0.05f)
{
    for (int i = 0; i < count; ++i)
    {
        QvnAnim::RunSequencers(dt);
        ui.m_tUI.FrameMove(dt);
    }
}

} // namespace

TEST(UIWindowTest, TheTitleBarAndCloseBoxBelongToTheWindow)
{
    CUIFixture ui;
    CQvEUIWindow w(500, 300, 400, 200, "Opciones");
    EXPECT_EQ(w.m_iType, CQvEUIElement::TYPE_WINDOW);
    EXPECT_FALSE(w.m_uFlags & CQvEUIWindow::FLAG_NO_CLOSE_BOX);
    struct SCase
    {
        const char* what;
        uint32_t flags;
        float x, y;
        bool over;
        bool inClose;
    };
    const SCase cases[] = {
        {"inside", 0, 700, 400, true, false},
        {"in the title bar", 0, 600, 285, true, false},
        {"above the title bar", 0, 600, 265, false, false},
        {"on the close box", 0, 885, 285, true, true},
        {"no title bar: the strip is outside", CQvEUIWindow::FLAG_NO_TITLE, 600, 285, false, false},
        {"no title bar: the close box moves into the corner", CQvEUIWindow::FLAG_NO_TITLE, 885, 315, true, true},
        {"no close box", CQvEUIWindow::FLAG_NO_CLOSE_BOX, 885, 285, true, false},
    };
    for (const SCase& c : cases)
    {
        w.m_uFlags = (w.m_uFlags & ~(CQvEUIWindow::FLAG_NO_TITLE | CQvEUIWindow::FLAG_NO_CLOSE_BOX)) | c.flags;
        ui.m_tUI.m_vMouse = CQvEVector2(c.x, c.y);
        EXPECT_EQ(w.IsMouseOver(), c.over) << c.what;
        EXPECT_EQ(w.GetHitBox().Contains(ui.m_tUI.m_vMouse), c.over) << c.what;
        EXPECT_EQ(w.GetCloseBox().Contains(ui.m_tUI.m_vMouse), c.inClose) << c.what;
    }
    const CQvEBox2 close = CQvEUIWindow().GetCloseBox();
    EXPECT_FLOAT_EQ(close.max.x - close.min.x, 26.0f);
    EXPECT_FLOAT_EQ(close.max.y - close.min.y, 27.0f);
    w.m_bVisible = false;
    ui.m_tUI.m_vMouse = CQvEVector2(700, 400);
    EXPECT_FALSE(w.IsMouseOver());
}

TEST(UIWindowTest, TheCloseBoxAndEscapeCloseWithAFadeAndRemoveOnce)
{
    CUIFixture ui;
    QvnAnim::StopAllHandlers();
    struct SCase
    {
        const char* what;
        bool byEscape;
    };
    for (const SCase c : {SCase{"close box", false}, SCase{"Escape", true}})
    {
        g_iClosed = 0;
        auto* w = new CQvEUIWindow(500, 300, 400, 200, "Opciones");
        w->AddEventHandler("window_close", CountClose, nullptr);
        ui.m_tUI.AddElement(w);
        const CQvEUIElementRef ref(w);
        EXPECT_TRUE(ui.m_tUI.HasActiveElements());
        if (c.byEscape)
        {
            ui.m_tUI.QueueKey(2, 0x1B, 0);
            ui.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
            ui.m_tUI.FrameMove(0.0f);
        }
        else
            ui.Click(885, 285);
        ASSERT_NE(ref.Get(), nullptr) << c.what;
        EXPECT_TRUE(w->IsClosing()) << c.what;
        EXPECT_TRUE(w->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW) << c.what;
        EXPECT_FALSE(ui.m_tUI.HasActiveElements()) << c.what;
        // Asked again while fading: nothing more.
        w->Close(true);
        ui.Click(885, 285);
        Frames(ui, 3);
        ASSERT_NE(ref.Get(), nullptr) << c.what << ": still fading at 0.15 s";
        EXPECT_LT(w->m_fAlpha, 1.0f) << c.what;
        EXPECT_GT(w->m_fAlpha, 0.0f) << c.what;
        Frames(ui, 5);
        EXPECT_EQ(ref.Get(), nullptr) << c.what << ": removed and deleted after 0.25 s";
        EXPECT_EQ(g_iClosed, 1) << c.what;
        EXPECT_EQ(ui.m_tUI.m_arrTopLevel.count, 0u) << c.what;
    }
}

TEST(UIWindowTest, ACancelKeyHandlerOrTheFlagOffKeepsTheWindow)
{
    CUIFixture ui;
    g_iCancel = 0;
    auto* w = new CQvEUIWindow(500, 300, 400, 200, "Opciones");
    ui.m_tUI.AddElement(w);
    w->SetCallbackSlot(CQvEUIElement::OnCancelKeyRelease, CountCancel, nullptr);
    ui.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(g_iCancel, 1);
    EXPECT_FALSE(w->IsClosing());
    w->SetEnabledCancelKey(false);
    ui.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(g_iCancel, 1);
    EXPECT_FALSE(w->IsClosing());
    // Without a close box, a click there is an ordinary click on the title bar.
    w->m_uFlags |= CQvEUIWindow::FLAG_NO_CLOSE_BOX;
    ui.Click(885, 285);
    EXPECT_FALSE(w->IsClosing());
    // Closed at once: gone at the frame's flush.
    const CQvEUIElementRef ref(w);
    w->Close(false);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(UIWindowTest, TheMouseOverAWindowCountsItsTitleBarAndAHeldPress)
{
    CUIFixture ui;
    auto* w = new CQvEUIWindow(500, 300, 400, 200, "Opciones");
    auto* plain = new CQvEUIElement(0, 900, 300, 100, nullptr);
    ui.m_tUI.AddElement(plain);
    ui.m_tUI.AddElement(w);
    struct SCase
    {
        float x, y;
        bool over;
    };
    for (const SCase c : {SCase{700, 400, true}, SCase{700, 266, true}, SCase{700, 264, false}, SCase{100, 950, false},
                          SCase{1000, 400, false}})
    {
        ui.MoveTo(c.x, c.y);
        EXPECT_EQ(ui.m_tUI.IsMouseOverWindow(), c.over) << c.x << "," << c.y;
    }
    // A press held on any element captures the mouse.
    ui.MoveTo(100, 950);
    ui.m_tUI.OnMouseButton(0, true);
    EXPECT_TRUE(ui.m_tUI.IsMouseOverWindow());
    ui.m_tUI.OnMouseButton(0, false);
    EXPECT_FALSE(ui.m_tUI.IsMouseOverWindow());
    w->m_bVisible = false;
    ui.MoveTo(700, 400);
    EXPECT_FALSE(ui.m_tUI.IsMouseOverWindow());

    // A frame laid over an element of another parent covers it exactly.
    auto* cover = new CQvEUIFrame(0, 0, 10, 10, "cover");
    plain->AddElement(cover);
    auto* target = new CQvEUIElement(40, 30, 120, 60, nullptr);
    w->AddElement(target);
    cover->SetElement(target);
    EXPECT_TRUE(cover->GetAbsBox() == target->GetAbsBox());
}

TEST(UIWindowTest, AWindowDeletedByItsOwnCloseHandlerLeavesNothingBehind)
{
    CUIFixture ui;
    QvnAnim::StopAllHandlers();
    for (const bool fade : {true, false})
    {
        auto* w = new CQvEUIWindow(500, 300, 400, 200, "Opciones");
        w->AddEventHandler("window_close", DeleteWindow, nullptr);
        ui.m_tUI.AddElement(w);
        const CQvEUIElementRef ref(w);
        w->Close(fade);
        Frames(ui, 10);
        EXPECT_EQ(ref.Get(), nullptr) << fade;
        EXPECT_EQ(ui.m_tUI.m_arrTopLevel.count, 0u) << fade;
        EXPECT_EQ(QvnAnim::GetHandlerCount(), 0u) << fade;
    }
}
