// The assistant's part in entering a screen: which screens it evaluates and
// marks seen, and which get the staff frame in their lower left corner.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/assistant/QvnSIPController.h"
#include "screens/assistant/QvnUISIPFrame.h"
#include "screens/assistant/SIPScreensTestSupport.h"

using namespace qvtest;

namespace {

const char* const kControllerMessages = R"(<root>
  <m id="9301" check="Once titular" prioridad="10" pantalla="Once titular"/>
  <m id="9302" check="Finanzas" prioridad="10" pantalla="Finanzas"/>
  <m id="9303" check="Estadio" prioridad="10" tipo="Tutorial" pantalla="Estadio"/>
  <m id="9304" check="Ver Rival" prioridad="10" pantalla="Ver Rival"/>
</root>)";

class QvnSIPControllerTest : public ::testing::Test, public CSIPScreensFixture
{
protected:
    void SetUp() override { Definitions(kControllerMessages); }

    bool Visited(const char* screen) const
    {
        const auto& visited = SIP().m_arrVisitedScreens;
        return std::find(visited.begin(), visited.end(), CQvEString(screen)) != visited.end();
    }
    static CQvnUISIPFrame* FrameOf(const CTestScreen* screen)
    {
        for (uint32_t i = 0; i < screen->m_aChildren.count; ++i)
            if (auto* frame = dynamic_cast<CQvnUISIPFrame*>(screen->m_aChildren[i]))
                return frame;
        return nullptr;
    }

    CQvnSIPController m_tController;
};

} // namespace

TEST_F(QvnSIPControllerTest, OnlyStaffedScreensAreEvaluatedAndOnlyAutomatableOnesGetTheFrame)
{
    struct SCase
    {
        const char* screen;
        uint32_t message; // a message shown on the screen
        bool evaluated;
        bool frame;
    };
    const SCase cases[] = {
        {"Scr_Alineacion", 9301, true, true}, // technical staff, can be handed over
        {"Scr_VerRival", 9304, true, false},  // technical staff, cannot
        {"Scr_Finanzas", 9302, true, false},  // the board
        {"Scr_Estadio", 9303, false, false},  // nobody
        {"Scr_DiaPartido", 0, false, false},  // the match day
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.screen);
        CTestScreen* screen = AddScreen(c.screen, true);
        if (c.message)
            Raise(c.message);
        m_tController.OnScreenEnter(screen);
        EXPECT_EQ(Visited(c.screen), c.evaluated);
        if (c.message)
            EXPECT_EQ(SIP().m_arrMessages.back().state, c.evaluated ? 1 : 0) << "marked seen";
        CQvnUISIPFrame* frame = FrameOf(screen);
        ASSERT_EQ(frame != nullptr, c.frame);
        if (frame)
        {
            EXPECT_EQ(frame->GetAbsPosition(6), CQvEVector2(9.0f, 1078.0f));
            EXPECT_EQ(frame->m_pScreen, screen);
            EXPECT_NE(frame->GetCheckBox(), nullptr);
        }
    }
}
