// The game's widgets drawn on OpenGL (surfaceless EGL, software) from the
// game folder's art: a box window with box buttons and a shield, an open
// dropdown, and a message dialog over them, checked by colour and against a
// reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/QvETranslate.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEShader.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIBoxWindow.h"
#include "screens/widgets/QvnUIDialog.h"
#include "screens/widgets/QvnUIDropdown.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kWidth = 960;
constexpr UINT kHeight = 540;
constexpr uint32_t kClear = 0xFF808080u;

class QvnUIWidgetsGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(QvnUIWidgetsGlTest, ADialogOverABoxWindowAnOpenDropdownAndAShieldMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ReadTranslateTable("text\\TranslateTableSIM.esp");
    ReadTranslateTable("text\\TranslateTable.esp");
    ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("general\\btn_ico_close")) << "tools/make_ui_art.py draws the art";

    CQvEBox2 windowBox, okBox, listBox, shieldBox, dialogBox;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        QvnAnim::StopAllHandlers();
        auto* window = new CQvnUIBoxWindow(1000.0f, 700.0f, "Plantilla", true);
        window->m_vPos = CQvEVector2(100.0f, 100.0f);
        window->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
        window->ShowCloseButton(true);
        auto* filter = new CQvnUIBoxFilter(10.0f, false);
        filter->AddOption("Titulares");
        filter->AddOption("Suplentes", CQvnUIBoxButton::E_PLUS);
        filter->m_vPos = CQvEVector2(40.0f, 100.0f);
        window->AddElement(filter);
        SQvnShieldLayout layout;
        layout.sBackground = "ShieldBackgroundAA";
        layout.sBorder = "ShieldBorderAA";
        layout.sTemplate = "ShieldTemplateAA";
        layout.sFrame = "ShieldFrameAA";
        layout.colA = CQvEColor(0.8f, 0.1f, 0.1f, 1.0f);
        // Only the first colour: the sample template's three channels all weigh it.
        layout.colB = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        layout.colC = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        layout.colD = CQvEColor(0.9f, 0.8f, 0.2f, 1.0f);
        auto* shield = new CQvnUIShield(1, layout, 1);
        shield->m_vPos = CQvEVector2(60.0f, 300.0f);
        window->AddElement(shield);
        auto* dropdown = new CQvnUIDropdown;
        dropdown->m_vPos = CQvEVector2(300.0f, 300.0f);
        for (const char* option : {"Liga", "Copa", "Europa"})
            dropdown->AddOption(option);
        window->AddElement(dropdown);
        ui.m_tUI.AddElement(window);
        dropdown->ToggleExpand();
        for (int i = 0; i < 20; ++i)
            QvnAnim::RunSequencers(0.02f);
        auto* dialog = new CQvnUIDialog("Aviso", "Partida guardada", 1);
        dialog->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
        ui.m_tUI.m_vMouse = CQvEVector2(10.0f, 10.0f);
        windowBox = window->GetAbsBox();
        okBox = dialog->GetOkButton()->GetAbsBox();
        dialogBox = dialog->GetAbsBox();
        listBox = dropdown->GetListFrame()->GetAbsBox();
        shieldBox = shield->GetAbsBox();
        rig->Clear(kClear);
        ui.m_tUI.Render();
        QvnAnim::StopAllHandlers();
        ui.m_tUI.Release();
    }
    ClearImageAtlases();
    CQvETranslateTable::Get().Clear();
    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](float x, float y) {
        const uint8_t* p = &got[(size_t(y / 2) * kWidth + size_t(x / 2)) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6)
                return false;
        return true;
    };
    // The window's black body (at 187/255) darkens what lies behind it.
    const uint32_t body = px(windowBox.max.x - 50.0f, windowBox.max.y - 30.0f);
    EXPECT_LE(body & 0xFF, 0x22u) << std::hex << body;
    EXPECT_TRUE(near(px(20.0f, 20.0f), kClear)) << "outside";
    EXPECT_TRUE(near(px(listBox.min.x + 4.0f, listBox.max.y - 4.0f), 0xFFFFFFFFu)) << "the open list";
    EXPECT_GE(listBox.max.y - listBox.min.y, 199.0f) << "unfolded";
    EXPECT_TRUE(near(px(okBox.min.x + 3.0f, okBox.max.y - 3.0f), 0xFF000000u)) << "the dialog's OK button";
    // The dialog's message (in the named font "h4") shows as white text across its middle.
    int lit = 0;
    const CQvEVector2 middle = dialogBox.GetCenter();
    for (float y = middle.y - 30.0f; y < middle.y + 30.0f; y += 2.0f)
        for (float x = dialogBox.min.x + 20.0f; x < dialogBox.max.x - 20.0f; x += 2.0f)
            lit += (px(x, y) & 0xFF) > 200 && ((px(x, y) >> 8) & 0xFF) > 200 ? 1 : 0;
    EXPECT_GT(lit, 50) << "the dialog's message";
    // The template's channels weigh the club's colours: with only the first one set, the shield shows its red.
    const uint32_t centre = px(shieldBox.GetCenter().x, shieldBox.GetCenter().y);
    const uint32_t red = (centre >> 16) & 0xFF, green = (centre >> 8) & 0xFF, blue = centre & 0xFF;
    EXPECT_TRUE(red > 40 && red > 4 * green && red > 4 * blue)
        << "the template in the club's colour: " << std::hex << centre;

    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_game_widgets.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvEFont::ReleaseTtf();
    // The scene's shaders go with the fixture: the 2-D tools let go of theirs first.
    g_t2DTools.m_tShader = CQvEShader();
}
