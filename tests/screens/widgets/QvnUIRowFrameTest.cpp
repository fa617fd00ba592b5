// The striped row frame, and the player card that the script builds once a player.
#include <gtest/gtest.h>

#include "Lua/LuaTestHost.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"

using namespace qvtest;

TEST(QvnUIRowFrameTest, RowsAlternateBetweenAFillAndTheFramesOwnColour)
{
    CWidgetFixture ui;
    CQvnUIRowFrame frame(300.0f, 27.0f, 5);
    EXPECT_EQ(frame.m_fHeight, 135.0f);
    EXPECT_FALSE(frame.m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN);
    const CQvEColor own = frame.GetState("on")->m_tColorFill;
    for (uint32_t i = 0; i < 5; ++i)
    {
        const CQvEUIElement* row = frame.GetRow(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_vPos.y, 27.0f * static_cast<float>(i));
        EXPECT_EQ(row->m_fWidth, 300.0f);
        const CQvEUIImage* look = const_cast<CQvEUIElement*>(row)->GetState("on");
        EXPECT_EQ(look->m_uPaint, i % 2 == 0 ? CQvEUIImage::E_BOX_FILLED : CQvEUIImage::E_NONE) << i;
        if (i % 2 == 1)
            EXPECT_EQ(look->m_tColorFill.r, own.r);
    }
    EXPECT_EQ(frame.GetRow(5), nullptr);
    CQvnUIRowFrame empty(300.0f, 27.0f, 0);
    EXPECT_EQ(empty.m_fHeight, 0.0f);
    EXPECT_EQ(empty.m_aChildren.count, 0u);
}

TEST(QvnUIRowFrameTest, TheCardRunsTheScriptOnceForEachNewPlayer)
{
    CLuaTestHost host(CLuaTestHost::Files{{"scripts/card.lua", "procards = 0\nlast = \"\"\n"
                                                               "function CreateProcard(card, player, team)\n"
                                                               "  procards = procards + 1\n"
                                                               "  last = tostring(player)\n"
                                                               "end\n"}});
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    CQvnUIPlayerCard card;
    card.AddElement(new CQvEUIIcon);
    card.SetPlayer(nullptr);
    EXPECT_EQ(host.Eval("procards"), "1");
    EXPECT_EQ(host.Eval("last"), "nil");
    EXPECT_EQ(card.m_aChildren.count, 0u) << "the card is built from nothing";
    card.SetPlayer(nullptr);
    EXPECT_EQ(host.Eval("procards"), "1");
    card.SetBackgroundGrey(0.5f);
    card.SetBackgroundAlpha(0.25f);
    const CQvEColor fill = card.GetState("on")->m_tColorFill;
    EXPECT_EQ(fill.r, 0.5f);
    EXPECT_EQ(fill.a, 0.25f);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}
