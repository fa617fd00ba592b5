// A window with its title bar and close box, a label, a button, a check box
// and a text input, drawn on OpenGL (surfaceless EGL, software), checked
// part by part and against a reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/QvEFont.h"

#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "support/FileFixtures.h"
#include "ui/UIGlSupport.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIWindow.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kWidth = 960;
constexpr UINT kHeight = 540;
constexpr uint32_t kClear = 0xFF000000u;

// The colour an opaque image paints, as the back buffer holds it.
uint32_t Fill(const CQvEUIElement& e, const char* state)
{
    const CQvEUIImage* image = const_cast<CQvEUIElement&>(e).GetState(state);
    return image ? (image->m_tColorFill.ToARGB() | 0xFF000000u) : 0u;
}

// The texts the fonts drew.
std::vector<std::string> g_arrDrawn;
void RecordText(const CQvEFont&, const CQvEFont::SDrawn& drawn) { g_arrDrawn.push_back(drawn.text.c_str()); }

bool Drawn(const std::string& text)
{
    for (const std::string& d : g_arrDrawn)
        if (d == text)
            return true;
    return false;
}

class UIWindowGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(UIWindowGlTest, AWindowWithItsControlsMatchesTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CPackageFixture files;
    ASSERT_FALSE(PrepareUIDrawing(files).empty()) << "the set-up (tools/setup.sh) links the game's fonts";
    ASSERT_NE(g_t2DTools.m_tShader.GetResource(), nullptr);

    uint32_t body = 0, title = 0, close = 0, button = 0, checked = 0, input = 0, selection = 0;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 32);
        ASSERT_NE(ui.m_tUI.m_pDefaultFont, nullptr);
        auto* window = new CQvEUIWindow(300, 200, 1300, 700, "Opciones de juego");
        window->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
        auto* label = new CQvEUILabel(60, 60, 600, 60, "Nombre del perfil");
        label->SetColor(0xFFFFFFFFu);
        auto* ok = new CQvEUIButton(60, 520, 300, 100, "Aceptar");
        auto* box = new CQvEUICheckBox(60, 380, 600, 60, "Sonido activado");
        box->SetChecked(true);
        auto* text = new CQvEUIInputText(60, 160, 800, 80, "Jugador");
        text->SetTextSelected(true);
        auto* password = new CQvEUIInputText(900, 160, 300, 80, "secreto");
        password->m_bPassword = true;
        for (CQvEUIElement* e : std::vector<CQvEUIElement*>{label, ok, box, text, password})
            window->AddElement(e);
        ui.m_tUI.AddElement(window);
        // The mouse away from everything: the "on" images.
        ui.m_tUI.m_vMouse = CQvEVector2(10, 10);
        body = Fill(*window, "on");
        title = Fill(*window, "title");
        close = Fill(*window, "close_on");
        button = Fill(*ok, "on");
        checked = Fill(*box, "checked_on");
        input = Fill(*text, "on");
        selection = Fill(*text, "selection");
        rig->Clear(kClear);
        g_arrDrawn.clear();
        const CQvEFont::DrawObserver old = CQvEFont::SetDrawObserver(RecordText);
        ui.m_tUI.Render();
        CQvEFont::SetDrawObserver(old);
        ui.m_tUI.Release();
    }
    // A password shows as many stars as it has characters, never its text.
    EXPECT_TRUE(Drawn("*******"));
    EXPECT_FALSE(Drawn("secreto"));
    EXPECT_TRUE(Drawn("Jugador"));
    std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](UINT x, UINT y) {
        const uint8_t* p = &got[(size_t(y) * kWidth + x) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
                return false;
        return true;
    };
    // Layout to pixels: half.
    struct SProbe
    {
        const char* what;
        float x, y;
        uint32_t colour;
    };
    const SProbe probes[] = {
        {"outside", 100, 100, kClear},
        {"body", 1500, 800, body},
        {"title bar, right of the caption", 1300, 182, title},
        {"above the title bar", 1300, 160, kClear},
        {"close box, beside its cross", 1577, 175, close},
        {"button, left of its caption", 375, 805, button},
        {"checked box", 375, 610, checked},
        {"check box caption area, right of the text", 940, 610, body},
        {"input, right of the text", 1100, 400, input},
        {"selection, above the text", 370, 366, selection},
    };
    for (const SProbe& p : probes)
        EXPECT_TRUE(near(px(UINT(p.x / 2), UINT(p.y / 2)), p.colour))
            << p.what << ": " << std::hex << px(UINT(p.x / 2), UINT(p.y / 2)) << " for " << p.colour;
    // Text in the title bar and in the label: bright pixels there.
    auto bright = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (UINT y = UINT(y0 / 2); y < UINT(y1 / 2); ++y)
            for (UINT x = UINT(x0 / 2); x < UINT(x1 / 2); ++x)
                n += (px(x, y) & 0xFF) > 200 && ((px(x, y) >> 8) & 0xFF) > 200 ? 1 : 0;
        return n;
    };
    EXPECT_GT(bright(300, 170, 1000, 200), 50) << "the title";
    EXPECT_GT(bright(360, 260, 900, 320), 50) << "the label";
    EXPECT_GT(bright(360, 720, 660, 820), 20) << "the button's caption";

    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_window_controls.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;

    // The message box, centred over a dimmed screen, with its text and its button.
    uint32_t okFill = 0;
    CQvEBox2 okBox, boxRect;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 32);
        CQvEUIWindow* box = ui.m_tUI.MessageBox("ERROR", "No vuelvas a pulsar este bot\xF3n. Gracias.");
        ui.m_tUI.m_vMouse = CQvEVector2(10, 10);
        CQvEUIElement* ok = box->FindChild("ok");
        ASSERT_NE(ok, nullptr);
        okFill = Fill(*ok, "on");
        okBox = ok->GetAbsBox();
        boxRect = box->GetAbsBox();
        rig->Clear(0xFF808080u);
        g_arrDrawn.clear();
        const CQvEFont::DrawObserver old = CQvEFont::SetDrawObserver(RecordText);
        ui.m_tUI.Render();
        CQvEFont::SetDrawObserver(old);
        ui.m_tUI.Release();
    }
    got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    const size_t boxOff = PixelsOffReference(got, kWidth, kHeight, "ui/ui_message_box.png");
    EXPECT_LE(boxOff, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << boxOff;
    EXPECT_TRUE(Drawn("ERROR"));
    EXPECT_TRUE(Drawn("No vuelvas a pulsar este bot\xF3n. Gracias."));
    EXPECT_TRUE(Drawn("MSG_BOX_OK")) << "the key while the tables have no text for it";
    EXPECT_NEAR((boxRect.min.x + boxRect.max.x) * 0.5f, 960.0f, 1.0f);
    EXPECT_TRUE(near(px(UINT(okBox.max.x / 2) - 3, UINT(okBox.max.y / 2) - 3), okFill)) << "the button";
    EXPECT_GE(okBox.max.x - okBox.min.x, 150.0f);
    // The screen behind the box is dimmed by the half-transparent black backdrop, not blacked out.
    EXPECT_TRUE(near(px(20, 20), 0xFF404040u)) << std::hex << px(20, 20);
    CQvEFont::ReleaseTtf();
}
