// The program's own pointer: made by the manager's start, following the
// mouse and the frame's wheel, and kept without its model.
#include <gtest/gtest.h>

#include "ui/QvEUIMouseCursor.h"
#include "ui/UITestSupport.h"

TEST(UIMouseCursorTest, ManagerMakesItAndItFollowsThePointerAndWheel)
{
    qvtest::CUIFixture ui;
    ui.m_tUI.Init(15);
    CQvEUIMouseCursor* cursor = ui.m_tUI.m_pMouseCursor;
    ASSERT_NE(cursor, nullptr);
    EXPECT_STREQ(cursor->m_sModelFile.c_str(), "FLECHACURSOR.QOM");
    EXPECT_STREQ(cursor->m_sModelName.c_str(), "MOD_FLECHA_CURSOR");
    // A second start keeps the one cursor.
    ui.m_tUI.Init(15);
    EXPECT_EQ(ui.m_tUI.m_pMouseCursor, cursor);
    ui.m_tUI.OnMouseMove(300.0f, 200.0f);
    ui.m_tUI.OnMouseWheel(-240);
    cursor->FrameMove(0.016f);
    EXPECT_FLOAT_EQ(cursor->m_vPosition.x, 300.0f);
    EXPECT_FLOAT_EQ(cursor->m_vPosition.y, 200.0f);
    EXPECT_EQ(cursor->m_iWheel, -240);
    // Hidden with the interface's pointer (the match hides it).
    ui.m_tUI.m_bCursorVisible = false;
    cursor->FrameMove(0.016f);
    EXPECT_FALSE(cursor->m_bVisible);
    cursor->Render();
}
