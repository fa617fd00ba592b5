// The framed panels: the decoration of each kind (glow size and place by
// height, the inner gradient, the locked frame), the title's width by type,
// and the framed window's round close button.
#include <gtest/gtest.h>

#include <string>

#include "screens/widgets/QvnUILockedFrame.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "screens/widgets/QvnUITableFrame.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

// The named fonts of the titles and cards ("hnOb", "hn18", "hn22") from the fixed-width face.
void AddTitleFaces(CWidgetFixture& ui)
{
    for (const char* face : {"LiberationSans", "LiberationSansItalic"})
        ui.m_tFiles.Dir().Write(std::string("Textures/Fonts/") + face + ".ttf", MonoFaceBytes());
}

} // namespace

TEST(QvnUITableFrameTest, TheGlowOfKindFourFollowsTheFramesHeight)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("lights\\brillo_carta", 96.0f, 128.0f);
    struct SCase
    {
        float height;
        float glowHeight;
        float glowTop;
    } const cases[] = {{600.0f, 400.0f, 100.0f}, {300.0f, 270.0f, -30.0f}};
    for (const SCase& c : cases)
    {
        CQvEUIElement panel(0.0f, 0.0f, 500.0f, c.height, "Plantilla");
        CQvEUIElement* decoration = nullptr;
        CQvEUIElement* title = nullptr;
        CQvEUIIcon* glow = nullptr;
        BuildFrameDecoration(&panel, 1, 4, &decoration, &title, &glow);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(decoration, nullptr) << "kind 4 has no inner gradient";
        EXPECT_FLOAT_EQ(glow->m_fHeight, c.glowHeight);
        EXPECT_FLOAT_EQ(glow->m_fWidth, 480.0f);
        EXPECT_FLOAT_EQ(glow->GetAbsBox().min.y, c.glowTop);
        EXPECT_FLOAT_EQ(glow->GetAbsBox().GetCenter().x, 250.0f);
        EXPECT_NEAR(glow->GetState("on")->m_tColorFill.a, 0.35f, 1e-6f);
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->m_fWidth, 153.0f);
    }
    // Kind 5: the dark box, then a glow of the picture's height.
    CQvEUIElement dark(0.0f, 0.0f, 500.0f, 300.0f, "");
    CQvEUIIcon* glow = nullptr;
    BuildFrameDecoration(&dark, 0, 5, nullptr, nullptr, &glow);
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->m_fHeight, 128.0f);
    EXPECT_EQ(dark.m_aChildren[0]->GetState("on")->m_uPaint, CQvEUIImage::E_BOX_FILLED);
}

TEST(QvnUITableFrameTest, TitleTypesSizeTheTabAndKindsChooseTheInside)
{
    CWidgetFixture ui;
    AddTitleFaces(ui);
    struct SCase
    {
        int32_t type;
        float width;
        bool shown;
    } const cases[] = {{0, 0.0f, false}, {1, 153.0f, true}, {2, 241.0f, true}, {3, 307.0f, true}};
    for (const SCase& c : cases)
    {
        CQvnUITableFrame frame(CQvEVector2(0.0f, 0.0f), 400.0f, 300.0f, "Jugadores", c.type, 1);
        CQvEUIElement* title = frame.GetTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->m_bVisible, c.shown) << c.type;
        if (c.shown)
            EXPECT_FLOAT_EQ(title->m_fWidth, c.width);
        EXPECT_FLOAT_EQ(title->m_fHeight, 27.0f);
        EXPECT_STREQ(title->m_Caption.c_str(), "  Jugadores");
        ASSERT_NE(frame.GetDecoration(), nullptr) << "kind 1 has the inner gradient";
        EXPECT_FLOAT_EQ(frame.GetDecoration()->m_fWidth, 392.0f);
    }
    // Type 4: 75 wider than the caption as the tab measures it.
    CQvnUITableFrame wide(CQvEVector2(0.0f, 0.0f), 400.0f, 300.0f, "Una cabecera larga", 4, 3);
    EXPECT_FLOAT_EQ(wide.GetTitle()->m_fWidth, wide.GetTitle()->GetTextPixelWidth() + 75.0f);
    EXPECT_GT(wide.GetTitle()->GetTextPixelWidth(), 0.0f);
    EXPECT_EQ(wide.GetDecoration(), nullptr) << "kind 3 is the frame alone";

    // The locked frame of kind 6 takes the not-available text; other kinds ignore it.
    CQvnUITableFrame locked(CQvEVector2(0.0f, 0.0f), 400.0f, 300.0f, "Contrato", 1, 6);
    auto* lockedFrame = dynamic_cast<CQvnUILockedFrame*>(locked.FindChild("locked_frame"));
    ASSERT_NE(lockedFrame, nullptr);
    EXPECT_FLOAT_EQ(lockedFrame->m_fWidth, 374.0f);
    locked.SetNotAvailableText("Sin contrato");
    EXPECT_STREQ(lockedFrame->GetLabel()->m_Caption.c_str(), "Sin contrato");
    const uint32_t before = wide.m_aChildren.count;
    wide.SetNotAvailableText("Sin contrato");
    EXPECT_EQ(wide.m_aChildren.count, before);
    EXPECT_EQ(wide.FindChild("locked_frame"), nullptr);

    // The tab hung from the bottom edge.
    wide.SetCaptionGravityBottom();
    EXPECT_FLOAT_EQ(wide.GetTitle()->GetAbsBox().max.y, 289.0f);
    EXPECT_EQ(wide.GetTitle()->GetState("on")->m_uPaint, CQvEUIImage::E_BITMAP_MIRROR_Y);
}

TEST(QvnUITableFrameTest, TheFramedWindowClosesByItsRoundButton)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\btn_cerrar", 24.0f, 24.0f);
    auto* window = new CQvnUITFrameWindow(600.0f, 400.0f, "Oferta");
    window->m_vPos = CQvEVector2(200.0f, 200.0f);
    ui.m_tUI.AddElement(window);
    EXPECT_TRUE(window->m_uFlags & CQvEUIWindow::FLAG_NO_CLOSE_BOX);
    EXPECT_TRUE(window->m_uFlags & CQvEUIWindow::FLAG_NO_TITLE);
    EXPECT_FALSE(window->GetTitle()->m_bVisible) << "title type 0";
    EXPECT_NE(window->GetGlow(), nullptr) << "kind 4";
    CQvnUIRoundButton* close = window->GetCloseButton();
    EXPECT_FLOAT_EQ(close->GetAbsBox().GetCenter().x, 790.0f);
    EXPECT_FLOAT_EQ(close->GetAbsBox().GetCenter().y, 210.0f);
    window->ShowCloseButton(false);
    EXPECT_FALSE(close->m_bVisible);
    EXPECT_FALSE(close->m_bEnabled);
    EXPECT_FALSE(window->IsCloseButtonShown());
    window->ShowCloseButton(true);
    const CQvEUIElementRef alive(window);
    ui.ClickOn(close);
    ui.Frames(30);
    EXPECT_EQ(alive.Get(), nullptr) << "closed and removed";
}
