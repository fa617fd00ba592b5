// The match-day screen's column of assistant messages as a manager meets
// it: bars from the bottom up, the most important on top, opening under the
// mouse, their buttons, the red Stopper bars and the Game Over dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/QvnUI.h"
#include "screens/assistant/QvnSIPDialog.h"
#include "screens/assistant/QvnUISIPStack.h"
#include "screens/assistant/SIPScreensTestSupport.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"

using namespace qvtest;

namespace {

using CItem = CQvnUISIPStack::CMsgItem;

const char* const kStackMessages = R"(<root>
  <m id="9101" check="Menu Principal" prioridad="1" pantalla="Once titular"/>
  <m id="9102" check="Menu Principal" prioridad="2" pantalla="Once titular"/>
  <m id="9103" check="Menu Principal" prioridad="3" pantalla="Tacticas"/>
  <m id="9104" check="Menu Principal" prioridad="6" pantalla="Once titular"/>
  <m id="9105" check="Menu Principal" prioridad="7" pantalla="Once titular"/>
  <m id="9106" check="Menu Principal" prioridad="8" pantalla="Once titular"/>
  <m id="9110" check="Menu Principal" prioridad="50" tipo="Stopper" pantalla="Once titular" accion="CerrarAsistente"/>
  <m id="9120" check="Menu Principal" prioridad="100" tipo="Game Over" pantalla="" accion="GameOver"/>
  <m id="9130" check="Menu Principal" prioridad="4" pantalla="Once titular" accion="ReemplazarJugador"/>
  <m id="9140" check="Menu Principal" prioridad="5" tipo="Tutorial" pantalla="Tacticas"/>
</root>)";

class QvnUISIPStackTest : public ::testing::Test, public CSIPScreensFixture
{
protected:
    void SetUp() override
    {
        Definitions(kStackMessages);
        for (uint32_t id : {9101u, 9102u, 9103u, 9104u, 9105u, 9106u, 9110u, 9120u, 9130u, 9140u})
        {
            Text(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", id).c_str(),
                 CQvEString::FromFormat("Aviso ''%u''", id).c_str());
            Text(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", id).c_str(),
                 CQvEString::FromFormat("Explicacion larga del aviso %u", id).c_str());
        }
        Text("ICONO_SIP_ACTION_CERRARASISTENTE", "Entendido");
        Text("ICONO_SIP_ACTION_REEMPLAZARJUGADOR", "Cambiarlo");
        Text("ICONO_SIP_ACTION_REEMPLAZARJUGADOR_S", "Cambiarlos");
        Text("ICONO_SIP_BTN_GOTO", "Ir a %s");
        Text("SCR_NAV_TACTICAS", "Tacticas");
        m_pHub = AddScreen("Scr_DiaPartido", true);
        m_pUser->m_bDesafio = false;
    }

    // The stack as the match-day screen places it, its bars grown in.
    CQvnUISIPStack* MakeStack()
    {
        auto* stack = new CQvnUISIPStack();
        stack->m_vPos = CQvEVector2(0.0f, g_tLayoutRect.m_fBottom - 22.0f);
        stack->m_uPivot = CQvEUIElement::ALIGN_BOTTOM_CENTRE;
        stack->m_uParentPivot = CQvEUIElement::ALIGN_TOP_CENTRE;
        m_pHub->AddElement(stack);
        return stack;
    }
    CQvnUISIPStack* MakeSettledStack()
    {
        CQvnUISIPStack* stack = MakeStack();
        Frames(60);
        return stack;
    }

    static std::vector<uint32_t> Ids(const CQvnUISIPStack* stack)
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < stack->GetItems().count; ++i)
            ids.push_back(stack->GetItems()[i]->GetMessage()->id);
        return ids;
    }
    std::vector<CQvnSIPDialog*> Dialogs() const
    {
        std::vector<CQvnSIPDialog*> dialogs;
        for (uint32_t i = 0; i < m_tUI.m_arrTopLevel.count; ++i)
            if (auto* d = dynamic_cast<CQvnSIPDialog*>(m_tUI.m_arrTopLevel[i]))
                dialogs.push_back(d);
        return dialogs;
    }
    // The box buttons of a bar: the action's and the go-to one.
    static std::vector<CQvnUIBoxButton*> Buttons(const CItem* item)
    {
        std::vector<CQvnUIBoxButton*> buttons;
        for (uint32_t i = 0; i < item->m_aChildren.count; ++i)
            if (auto* b = dynamic_cast<CQvnUIBoxButton*>(item->m_aChildren[i]))
                buttons.push_back(b);
        return buttons;
    }
    // The pointer onto the bar's picture, and time for it to open.
    void Hover(const CItem* item, int frames = 20)
    {
        const CQvEBox2 box = item->GetAbsBox();
        MoveTo(box.min.x + 40.0f, box.max.y - 10.0f);
        Frames(frames);
    }
    void Away(int frames = 20)
    {
        MoveTo(1800.0f, 100.0f);
        Frames(frames);
    }

    CTestScreen* m_pHub = nullptr;
};

} // namespace

TEST_F(QvnUISIPStackTest, AnEmptyQueueGivesNoBarsAndNothingToPress)
{
    CQvnUISIPStack* stack = MakeSettledStack();
    EXPECT_EQ(stack->GetItems().count, 0u);
    EXPECT_EQ(stack->GetContainer()->m_vPos, CQvEVector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(stack->m_fWidth, 510.0f);
    EXPECT_FLOAT_EQ(stack->m_fHeight, 316.0f);
    EXPECT_EQ(stack->GetAbsPosition(7), CQvEVector2(960.0f, 1058.0f));
    stack->PressStopper();
    EXPECT_EQ(stack->Rebuild(), 0);
}

TEST_F(QvnUISIPStackTest, BarsRiseFromTheBottomOneAfterAnotherWithTheMostImportantOnTop)
{
    Raise(9102);
    Raise(9103);
    Raise(9101);
    Raise(9140); // a tutorial never has a bar
    CQvnUISIPStack* stack = MakeStack();
    ASSERT_EQ(Ids(stack), (std::vector<uint32_t>{9101, 9102, 9103}));
    // Each bar waits 0.15 s a place, then grows from 0 to 38 in 0.25 s.
    struct SAt
    {
        int frame;
        float heights[3];
    };
    const QvnAnim::SCubicBezier curve;
    auto grown = [&](float seconds) {
        return seconds < 0.0f ? 0.0f : 38.0f * curve.Weight(std::min(seconds / 0.25f, 1.0f));
    };
    for (int frame = 1; frame <= 45; ++frame)
    {
        Frame();
        for (uint32_t i = 0; i < 3; ++i)
        {
            // The wait and the tween each take an update of their own to start.
            const float since = (static_cast<float>(frame) - 3.0f) / 60.0f - 0.15f * static_cast<float>(i);
            // Within a frame of the ideal times: the waits add up their frames in single precision.
            const float h = stack->GetItems()[i]->m_fHeight;
            EXPECT_GE(h, grown(since - 1.0f / 60.0f) - 0.5f) << "frame " << frame << " bar " << i;
            EXPECT_LE(h, grown(since + 1.0f / 60.0f) + 0.5f) << "frame " << frame << " bar " << i;
        }
    }
    // Laid out bottom up, each 2 over the one below.
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(stack->GetItems()[i]->m_fHeight, 38.0f);
        EXPECT_FLOAT_EQ(stack->GetItems()[i]->m_vPos.y, -36.0f * static_cast<float>(i));
    }
    EXPECT_EQ(stack->GetItems()[0]->GetAbsPosition(6), stack->GetAbsPosition(6));
}

TEST_F(QvnUISIPStackTest, ARebuildDropsReadBarsButARedStopperStays)
{
    Raise(9101).state = 2;
    Raise(9110).state = 2;
    Raise(9102);
    CQvnUISIPStack* stack = MakeSettledStack();
    ASSERT_EQ(Ids(stack), (std::vector<uint32_t>{9102, 9110}));
    const CItem* stopper = stack->GetItems()[1];
    const CQvEColor fill = const_cast<CItem*>(stopper)->GetOrCreateState("on").m_tColorFill;
    EXPECT_NEAR(fill.r, 154.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(fill.g, 10.0f / 255.0f, 1e-4f);
    EXPECT_FALSE(stopper->GetCloseButton()->m_bVisible) << "a Stopper cannot be closed";
    EXPECT_TRUE(stack->GetItems()[0]->GetCloseButton()->m_bVisible);
    EXPECT_EQ(const_cast<CItem*>(stack->GetItems()[0])->GetOrCreateState("on").m_tColorFill.r, 0.0f);
}

TEST_F(QvnUISIPStackTest, SevenBarsReachAboveTheStackAndTheColumnMovesDownByTheExcess)
{
    for (uint32_t id : {9101u, 9102u, 9103u, 9104u, 9105u, 9106u})
        Raise(id);
    CQvnUISIPStack* stack = MakeSettledStack();
    EXPECT_EQ(stack->Rebuild(), 6);
    // 94 + 6 x 36 = 310 >= 266.
    EXPECT_EQ(stack->GetContainer()->m_vPos, CQvEVector2(0.0f, 94.0f + 6.0f * 36.0f - 266.0f));
    Raise(9130);
    EXPECT_EQ(stack->Rebuild(), 7);
    EXPECT_EQ(stack->GetContainer()->m_vPos, CQvEVector2(0.0f, 80.0f));
    SIP().m_arrMessages.erase(SIP().m_arrMessages.begin() + 3, SIP().m_arrMessages.end());
    EXPECT_EQ(stack->Rebuild(), 3);
    EXPECT_EQ(stack->GetContainer()->m_vPos, CQvEVector2(0.0f, 0.0f)) << "94 + 108 < 266";
}

TEST_F(QvnUISIPStackTest, ABarOpensUnderTheMouseAndClosesWhenItLeaves)
{
    Raise(9101);
    Raise(9102);
    CQvnUISIPStack* stack = MakeSettledStack();
    CItem* bottom = stack->GetItems()[0];
    CItem* top = stack->GetItems()[1];
    const float closeWidth = bottom->GetCloseButton()->m_fWidth;
    Hover(bottom);
    EXPECT_TRUE(bottom->IsExpanded());
    EXPECT_FLOAT_EQ(bottom->m_fHeight, 130.0f);
    EXPECT_FLOAT_EQ(bottom->GetCloseButton()->m_fWidth, 2.0f * closeWidth);
    EXPECT_NEAR(QvnUI::GetAlpha(bottom->GetShadow()), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(top->m_vPos.y, -128.0f) << "the bar above follows";
    // Onto the bar's own button: it stays open.
    const std::vector<CQvnUIBoxButton*> buttons = Buttons(bottom);
    ASSERT_EQ(buttons.size(), 1u) << "a go-to button only";
    const CQvEVector2 onButton = buttons[0]->GetAbsBox().GetCenter();
    MoveTo(onButton.x, onButton.y);
    Frames(5);
    EXPECT_TRUE(bottom->IsExpanded());
    Away();
    EXPECT_FALSE(bottom->IsExpanded());
    EXPECT_FLOAT_EQ(bottom->m_fHeight, 38.0f);
    EXPECT_FLOAT_EQ(bottom->GetCloseButton()->m_fWidth, closeWidth);
    EXPECT_NEAR(QvnUI::GetAlpha(bottom->GetShadow()), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(top->m_vPos.y, -36.0f);

    // Left before it has opened: it shrinks from where it got to, never growing on.
    Hover(bottom, 6);
    const float reached = bottom->m_fHeight;
    EXPECT_GT(reached, 38.0f);
    EXPECT_LT(reached, 130.0f);
    MoveTo(1800.0f, 100.0f);
    float last = bottom->m_fHeight;
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        EXPECT_LE(bottom->m_fHeight, last + 1e-4f);
        last = bottom->m_fHeight;
    }
    EXPECT_FLOAT_EQ(bottom->m_fHeight, 38.0f);

    // The column moved away under a still mouse: the bar stays open.
    Hover(top);
    ASSERT_TRUE(top->IsExpanded());
    stack->GetContainer()->m_vPos.x = 700.0f;
    m_tUI.FrameMove(0.0f);
    EXPECT_FALSE(top->IsMouseOnMe());
    Frames(20);
    EXPECT_TRUE(top->IsExpanded());
    EXPECT_FLOAT_EQ(top->m_fHeight, 130.0f);
}

TEST_F(QvnUISIPStackTest, TheButtonsMarkReadGoToTheScreenAndRunTheAction)
{
    Raise(9101);
    Raise(9103);
    Raise(9130);
    CQvnUISIPStack* stack = MakeSettledStack();
    ASSERT_EQ(Ids(stack), (std::vector<uint32_t>{9101, 9103, 9130}));

    // Close: read, and its bar is gone.
    ClickOn(stack->GetItems()[0]->GetCloseButton());
    Frame();
    EXPECT_EQ(SIP().m_arrMessages[0].state, 2);
    ASSERT_EQ(Ids(stack), (std::vector<uint32_t>{9103, 9130}));

    // Go to another screen: read, and the switch asked for.
    CItem* tactics = stack->GetItems()[0];
    Hover(tactics);
    ASSERT_EQ(Buttons(tactics).size(), 1u);
    EXPECT_STREQ(Buttons(tactics)[0]->m_Caption.c_str(), "Ir a Tacticas");
    ClickOn(Buttons(tactics)[0]);
    EXPECT_EQ(SIP().m_arrMessages[1].state, 2);
    EXPECT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_Tacticas");
    m_tMain.m_sNextScreen.Clear();

    // The action: run, the message dropped, the column built again.
    Away();
    CItem* swap = stack->GetItems()[1];
    Hover(swap);
    const std::vector<CQvnUIBoxButton*> buttons = Buttons(swap);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_STREQ(buttons[0]->m_Caption.c_str(), "Cambiarlo");
    EXPECT_FLOAT_EQ(buttons[0]->m_fWidth, 255.0f);
    EXPECT_FLOAT_EQ(buttons[0]->m_fHeight, 28.0f);
    EXPECT_EQ(buttons[0]->GetAbsPosition(8), swap->GetAbsPosition(2) + CQvEVector2(0.0f, 130.0f));
    EXPECT_EQ(buttons[1]->GetAbsPosition(6), swap->GetAbsPosition(0) + CQvEVector2(0.0f, 130.0f));
    ClickOn(buttons[0]);
    Frame();
    EXPECT_EQ(SIP().m_arrMessages.size(), 2u);
    EXPECT_TRUE(Ids(stack).empty()) << "the rest are read";
}

TEST_F(QvnUISIPStackTest, ThePluralParameterChoosesTheActionsCaption)
{
    struct SCase
    {
        int plural; // -1 absent
        const char* caption;
    };
    for (const SCase& c : {SCase{-1, "Cambiarlo"}, SCase{0, "Cambiarlo"}, SCase{1, "Cambiarlos"}})
    {
        SIP().m_arrMessages.clear();
        CQvnSIP::CParams params;
        if (c.plural >= 0)
            params.GetChild("plural")->SetBool(c.plural == 1);
        SIP().AddMessage(9130, params, true);
        CItem item(SIP().m_arrMessages.back());
        ASSERT_FALSE(Buttons(&item).empty());
        EXPECT_STREQ(Buttons(&item)[0]->m_Caption.c_str(), c.caption) << c.plural;
    }
}

TEST_F(QvnUISIPStackTest, PressingTheTopStopperOpensItThenRunsItsAction)
{
    Raise(9101);
    Raise(9110);
    CQvnUISIPStack* stack = MakeSettledStack();
    ASSERT_EQ(Ids(stack), (std::vector<uint32_t>{9101, 9110}));
    CItem* stopper = stack->GetItems()[1];
    EXPECT_TRUE(stopper->IsStopper());
    stack->PressStopper();
    EXPECT_TRUE(stopper->IsExpanded());
    Frames(20);
    EXPECT_FLOAT_EQ(stopper->m_fHeight, 130.0f);
    stack->PressStopper();
    Frame();
    EXPECT_EQ(Ids(stack), std::vector<uint32_t>{9101});
    ASSERT_EQ(SIP().m_arrMessages.size(), 1u);
    // A Normal message on top is not pressed.
    stack->PressStopper();
    EXPECT_FALSE(stack->GetItems()[0]->IsExpanded());
}

TEST_F(QvnUISIPStackTest, AGameOverMessageSpeaksOnceHoweverOftenTheColumnIsBuilt)
{
    Raise(9101);
    Raise(9120);
    CQvnUISIPStack* stack = MakeSettledStack();
    ASSERT_EQ(Ids(stack), (std::vector<uint32_t>{9101, 9120}));
    const CItem* over = stack->GetItems()[1];
    EXPECT_TRUE(over->GetCloseButton()->m_bVisible);
    ASSERT_EQ(Buttons(over).size(), 1u) << "its action and no go-to";
    EXPECT_EQ(Buttons(over)[0]->m_uPivot, CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    stack->Rebuild();
    Frames(20);
    ASSERT_EQ(Dialogs().size(), 1u);
    CQvnSIPDialog* dialog = Dialogs()[0];
    EXPECT_STREQ(dialog->GetText()->m_Caption.c_str(), "Explicacion larga del aviso 9120");
    EXPECT_EQ(dialog->GetStaffName(), nullptr) << "the board speaks";
    ClickOn(dialog->GetOkButton());
    EXPECT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_GameOver");
    m_tMain.m_sNextScreen.Clear();
    Frames(30);
    stack->Rebuild();
    auto* again = new CQvnUISIPStack();
    m_pHub->AddElement(again);
    Frames(30);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(m_tMain.m_sNextScreen.IsEmpty()) << "the action ran once";
}

TEST_F(QvnUISIPStackTest, AMessageGoneWhileItsBarAndDialogStandIsLeftAlone)
{
    Raise(9110);
    Raise(9120);
    Raise(9130);
    CQvnUISIPStack* stack = MakeSettledStack();
    ASSERT_EQ(stack->GetItems().count, 3u);
    ASSERT_EQ(Dialogs().size(), 1u);
    CItem* action = stack->GetItems()[0];
    Hover(action);
    const std::vector<CQvnUIBoxButton*> buttons = Buttons(action);
    ASSERT_EQ(buttons.size(), 2u);
    // The queue changes under the bars: the messages go, others take their storage.
    SIP().m_arrMessages.clear();
    for (int i = 0; i < 20; ++i)
    {
        CQvnSIP::CMessage other;
        other.id = 9101;
        SIP().m_arrMessages.push_back(other);
    }
    ClickOn(buttons[0]);
    ClickOn(buttons[1]);
    ClickOn(action->GetCloseButton());
    stack->PressStopper();
    ClickOn(Dialogs()[0]->GetOkButton());
    Frames(30);
    EXPECT_TRUE(m_tMain.m_sNextScreen.IsEmpty()) << "no action ran";
    EXPECT_EQ(SIP().m_arrMessages.size(), 20u);
    for (const CQvnSIP::CMessage& m : SIP().m_arrMessages)
        EXPECT_EQ(m.state, 0);
    EXPECT_EQ(stack->Rebuild(), 20);
}
