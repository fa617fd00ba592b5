// The editor's widgets drawn on OpenGL (surfaceless EGL, software): a combo
// box open over its list, a super button with its strip unfolded, and the
// file browser over a small tree; each checked by what it shows and against
// a reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIElement.h"
#include "ui/UIGlFixture.h"
#include "ui/UIGlSupport.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIFileBrowser.h"
#include "ui/controls/QvEUIListBox.h"

using namespace plat;
using namespace qvtest;

namespace {

constexpr uint32_t kClear = 0xFF000000u;

class UIEditorWidgetsGlTest : public CUIGlTest
{
protected:
    // Draws the manager's elements over a black screen, the mouse in a corner, and reads the picture back.
    void Draw(CUIFixture& ui)
    {
        ui.m_tUI.m_vMouse = CQvEVector2(2.0f, 2.0f);
        m_tRig->Clear(kClear);
        CDrawnTexts::Clear();
        ui.m_tUI.Render();
        m_arrPixels = BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
        ASSERT_EQ(m_arrPixels.size(), size_t(kWidth) * kHeight * 4);
    }
    // The pixel under a layout point.
    uint32_t At(float x, float y) const
    {
        const uint8_t* p = &m_arrPixels[(size_t(y / 2.0f) * kWidth + size_t(x / 2.0f)) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
                return false;
        return true;
    }
    // Bright (text) pixels inside a layout box.
    int Bright(const CQvEBox2& box) const
    {
        int n = 0;
        for (float y = box.min.y; y < box.max.y; y += 2.0f)
            for (float x = box.min.x; x < box.max.x; x += 2.0f)
            {
                const uint32_t c = At(x, y);
                n += (c & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) > 200 ? 1 : 0;
            }
        return n;
    }
    static bool WasDrawn(const std::string& text) { return CDrawnTexts::Has(text); }
    void ExpectReference(const char* file) const
    {
        const size_t off = PixelsOffReference(m_arrPixels, kWidth, kHeight, file);
        EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << file << ": pixels off the reference: " << off;
    }

    std::vector<uint8_t> m_arrPixels;
};

} // namespace

TEST_F(UIEditorWidgetsGlTest, AnOpenComboBoxShowsItsRowsBelowItWithTheChoiceMarked)
{
    CUIFixture ui;
    ui.m_tUI.UpdateScale(kWidth, kHeight);
    ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 32);
    ASSERT_NE(ui.m_tUI.m_pDefaultFont, nullptr);
    auto* combo = new CQvEUIComboBox(400.0f, 200.0f, 600.0f, 60.0f);
    for (const char* text : {"Hierba", "Tierra", "Nieve", "Arena"})
        combo->AddItem(text);
    combo->SetSelected(1);
    ui.m_tUI.AddElement(combo);
    combo->Open();
    ASSERT_TRUE(combo->IsOpen());
    CQvEUIListBox* list = combo->GetListBox();
    const CQvEBox2 box = combo->GetAbsBox();
    const CQvEBox2 rows = list->GetAbsBox();
    const uint32_t comboFill = StateFill(*combo, "on");
    const uint32_t listFill = StateFill(*list, "on");
    const uint32_t selectedFill = StateFill(*list, "selected");
    Draw(ui);

    EXPECT_TRUE(WasDrawn("Tierra")) << "the closed box's caption";
    for (const char* text : {"Hierba", "Tierra", "Nieve", "Arena"})
        EXPECT_TRUE(WasDrawn(text)) << text;
    EXPECT_FLOAT_EQ(rows.min.y, box.max.y) << "the list hangs from the box";
    const float row = list->GetRowHeight();
    const float top = rows.min.y + list->m_aPadding[1];
    struct SProbe
    {
        const char* what;
        float x, y;
        uint32_t colour;
    };
    const SProbe probes[] = {
        {"outside", 100.0f, 100.0f, kClear},
        {"the box, left of its caption", 404.0f, 204.0f, comboFill},
        {"the list, right of the first row's text", rows.max.x - 20.0f, top + row * 0.5f, listFill},
        {"the chosen row, right of its text", rows.max.x - 20.0f, top + row * 1.5f, selectedFill},
        {"below the list", 700.0f, rows.max.y + 20.0f, kClear},
    };
    for (const SProbe& p : probes)
        EXPECT_TRUE(Near(At(p.x, p.y), p.colour)) << p.what << ": " << std::hex << At(p.x, p.y) << " for " << p.colour;
    EXPECT_NE(selectedFill, listFill);
    EXPECT_GT(Bright(CQvEBox2(rows.min.x, top + row * 2.0f, rows.min.x + 300.0f, top + row * 3.0f)), 20)
        << "the third row's text";
    ExpectReference("ui/ui_combo_box_open.png");
}

TEST_F(UIEditorWidgetsGlTest, AnUnfoldedSuperButtonShowsItsStripAndArrows)
{
    CUIFixture ui;
    ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 32);
    ASSERT_NE(ui.m_tUI.m_pDefaultFont, nullptr);
    auto* button = new CQvEUISuperButton;
    button->m_vPos = CQvEVector2(200.0f, 400.0f);
    button->m_fWidth = 120.0f;
    button->m_fHeight = 80.0f;
    button->Init("mode", "");
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    for (int i = 0; i < 12; ++i)
        button->AddItem(names[i], i);
    ui.m_tUI.AddElement(button);
    // Unfolded by a click, then grown and faded in.
    ui.Click(260.0f, 440.0f);
    ASSERT_EQ(button->m_uUnfoldedCount, 12u);
    for (int f = 0; f < 30; ++f)
        ui.m_tUI.FrameMove(1.0f / 60.0f);
    ASSERT_NE(button->m_pScrollRight, nullptr);
    const CQvEBox2 left = button->m_pScrollLeft->GetAbsBox();
    const CQvEBox2 right = button->m_pScrollRight->GetAbsBox();
    std::vector<CQvEBox2> shown;
    for (uint32_t i = 0; i < button->m_aChildren.count; ++i)
        if (button->m_aChildren[i]->HasAttr("option") && button->m_aChildren[i]->m_bVisible)
            shown.push_back(button->m_aChildren[i]->GetAbsBox());
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_FLOAT_EQ(button->m_pScrollLeft->GetAlphaInHierarchy(), 0.5f) << "nothing before the first option";
    EXPECT_FLOAT_EQ(button->m_pScrollRight->GetAlphaInHierarchy(), 1.0f);
    // Driven in layout units (the fixture's 1920 x 1080), drawn at half that.
    ui.m_tUI.UpdateScale(kWidth, kHeight);
    Draw(ui);

    // The strip runs to the right of the button, between its arrows, left arrow dimmed.
    EXPECT_GT(left.min.x, 320.0f);
    EXPECT_GT(right.min.x, shown.back().max.x);
    for (const CQvEBox2& b : shown)
    {
        EXPECT_GT(b.min.x, left.max.x);
        EXPECT_LT(b.max.x, right.min.x);
    }
    const CQvEVector2 first((shown.front().min.x + shown.front().max.x) * 0.5f,
                            (shown.front().min.y + shown.front().max.y) * 0.5f);
    EXPECT_NE(At(first.x, first.y), kClear) << "the first option is drawn";
    EXPECT_TRUE(Near(At(100.0f, 100.0f), kClear));
    EXPECT_TRUE(Near(At(1800.0f, 1000.0f), kClear));
    // Both arrows drawn, the left one at half alpha over the black screen.
    auto overBlack = [](CQvEUIElement& arrow) {
        const CQvEColor fill = arrow.GetState("on")->m_tColorFill;
        const float a = fill.a * arrow.GetAlphaInHierarchy();
        return CQvEColor(fill.r * a, fill.g * a, fill.b * a, 1.0f).ToARGB();
    };
    EXPECT_TRUE(Near(At(left.min.x + 4.0f, left.min.y + 8.0f), overBlack(*button->m_pScrollLeft)))
        << std::hex << At(left.min.x + 4.0f, left.min.y + 8.0f) << " for " << overBlack(*button->m_pScrollLeft);
    EXPECT_TRUE(Near(At(right.min.x + 4.0f, right.min.y + 8.0f), overBlack(*button->m_pScrollRight)));
    ExpectReference("ui/ui_super_button_strip.png");
}

TEST_F(UIEditorWidgetsGlTest, TheFileBrowserShowsItsTitleFoldersFilesAndCancel)
{
    m_tFiles.Dir().Write("Scenes/Campo.qet", "a");
    m_tFiles.Dir().Write("Scenes/banquillo.QET", "b");
    m_tFiles.Dir().Write("Scenes/notas.txt", "n");
    m_tFiles.Dir().Write("Scenes/Gradas/norte.qet", "d");
    CUIFixture ui;
    ui.m_tUI.UpdateScale(kWidth, kHeight);
    ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 24);
    ASSERT_NE(ui.m_tUI.m_pDefaultFont, nullptr);
    auto* browser = new CQvEUIFileBrowser("*.qet", "Scenes", "Campo.qet");
    browser->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
    const CQvEBox2 window = browser->GetAbsBox();
    CQvEUIListBox* list = browser->GetList();
    ASSERT_EQ(list->GetCount(), 3);
    const CQvEBox2 rows = list->GetAbsBox();
    Draw(ui);

    EXPECT_TRUE(WasDrawn("SELECCI\xD3N DE FICHERO"));
    EXPECT_TRUE(WasDrawn("CANCELAR"));
    for (const char* text : {"[Gradas]", "banquillo.QET", "Campo.qet"})
        EXPECT_TRUE(WasDrawn(text)) << text;
    EXPECT_FALSE(WasDrawn("notas.txt"));
    // Centred on the screen.
    EXPECT_NEAR((window.min.x + window.max.x) * 0.5f, 960.0f, 1.0f);
    EXPECT_NEAR((window.min.y + window.max.y) * 0.5f, 540.0f, 1.0f);
    EXPECT_TRUE(Near(At(window.min.x - 20.0f, 540.0f), kClear));
    // The current file's row (the third) is marked.
    const float row = list->GetRowHeight();
    const float top = rows.min.y + list->m_aPadding[1];
    EXPECT_TRUE(Near(At(rows.max.x - 20.0f, top + row * 2.5f), StateFill(*list, "selected")));
    EXPECT_TRUE(Near(At(rows.max.x - 20.0f, top + row * 0.5f), StateFill(*list, "on")));
    ExpectReference("ui/ui_file_browser.png");
}
