// The box window: its title's corner follows the close button, and the
// close button runs the "close" handlers before the window fades out.
#include <gtest/gtest.h>

#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/windows/QvnUIBoxWindow.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {
int g_iClosed = 0;
bool g_bClosingSeen = true;
void OnClose(CQvEUIElement* window, void*)
{
    ++g_iClosed;
    g_bClosingSeen = static_cast<CQvEUIWindow*>(window)->IsClosing();
}

uint32_t CountShines(const CQvEUIElement* window)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < window->m_aChildren.count; ++i)
        n += dynamic_cast<const CQvnUIShine*>(window->m_aChildren[i]) != nullptr;
    return n;
}
} // namespace

TEST(QvnUIBoxWindowTest, TheTitleMovesToTheCornerTheCloseButtonLeavesFree)
{
    CWidgetFixture ui;
    CQvnUIBoxWindow window(600.0f, 400.0f, "Plantilla", true);
    EXPECT_EQ(CountShines(&window), 1u);
    EXPECT_FALSE(window.GetCloseButton()->m_bVisible);
    EXPECT_FALSE(window.GetCloseButton()->m_bEnabled);
    const CQvEBox2 right = window.GetTitleLabel()->GetAbsBox();
    EXPECT_FLOAT_EQ(right.max.x, 600.0f - 15.0f);
    EXPECT_FLOAT_EQ(right.min.y, 10.0f);
    window.ShowCloseButton(true);
    const CQvEBox2 left = window.GetTitleLabel()->GetAbsBox();
    EXPECT_FLOAT_EQ(left.min.x, 15.0f);
    EXPECT_FLOAT_EQ(left.min.y, 10.0f);
    const CQvEBox2 close = window.GetCloseButton()->GetAbsBox();
    EXPECT_FLOAT_EQ(close.max.x, 600.0f - 6.0f);
    EXPECT_FLOAT_EQ(close.min.y, 6.0f);
    window.SetCaption(CQvEString("Otra"));
    EXPECT_EQ(window.GetTitleLabel()->m_Caption, CQvEString("Otra"));

    CQvnUIBoxWindow plain(300.0f, 200.0f, "Sin brillo", false);
    EXPECT_EQ(CountShines(&plain), 0u);
}

TEST(QvnUIBoxWindowTest, TheCloseButtonRunsTheCloseHandlersThenFadesTheWindowOut)
{
    CWidgetFixture ui;
    auto* window = new CQvnUIBoxWindow(600.0f, 400.0f, "Plantilla", true);
    ui.m_tUI.AddElement(window);
    window->ShowCloseButton(true);
    window->AddEventHandler("close", &OnClose, nullptr);
    g_iClosed = 0;
    g_bClosingSeen = true;
    const CQvEUIElementRef alive(window);
    ui.ClickOn(window->GetCloseButton());
    EXPECT_EQ(g_iClosed, 1);
    EXPECT_FALSE(g_bClosingSeen) << "the handlers run before the close starts";
    EXPECT_TRUE(window->IsClosing());
    ui.Frames(30);
    EXPECT_EQ(alive.Get(), nullptr);
}
