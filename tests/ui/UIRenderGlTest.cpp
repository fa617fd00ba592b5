// The interface drawn on OpenGL (surfaceless EGL, software): a frame with a
// TrueType label and an icon, against a reference picture and against what
// the pieces must be on their own (the frame's colour, the icon's texels, the
// glyph pixels that FreeType gives for the text).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "render/QvE2DTools.h"
#include "render/QvEAppContext.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/textures/QvETexture.h"
#include "support/FileFixtures.h"
#include "ui/QvEUIFrame.h"
#include "ui/UIGlSupport.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

using namespace plat;
using namespace qvtest;

namespace {

constexpr UINT kWidth = 192;
constexpr UINT kHeight = 108;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kFrame = 0xFF2050A0u;
constexpr int kFontSize = 200;
const char* const kText = "Gol";

uint32_t Texel(UINT x, UINT y) { return ((x + y) & 1) ? 0xFFFFD000u : 0xFF00C040u; }

// The coverage of the text as FreeType renders it at that size (in whole pixels' worth): what the drawn
// glyphs must add up to, whatever the size.
double GlyphCoverage(const std::string& face, int size, const char* text)
{
    FT_Library lib = nullptr;
    FT_Face f = nullptr;
    double covered = 0.0;
    if (FT_Init_FreeType(&lib) == 0 &&
        FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face.data()), FT_Long(face.size()), 0, &f) == 0)
    {
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
        for (const char* p = text; *p; ++p)
            if (FT_Load_Char(f, FT_ULong(*p), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0)
                for (unsigned r = 0; r < f->glyph->bitmap.rows; ++r)
                    for (unsigned c = 0; c < f->glyph->bitmap.width; ++c)
                        covered += f->glyph->bitmap.buffer[r * f->glyph->bitmap.pitch + c] / 255.0;
        FT_Done_Face(f);
    }
    if (lib)
        FT_Done_FreeType(lib);
    return covered;
}

class UIRenderGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(UIRenderGlTest, AFrameALabelAndAnIconMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CPackageFixture files;
    const std::string face = PrepareUIDrawing(files);
    ASSERT_FALSE(face.empty()) << "the set-up (tools/setup.sh) links the game's fonts";
    ASSERT_NE(g_t2DTools.m_tShader.GetResource(), nullptr);

    // A 4 x 4 checker texture for the icon, drawn texel for pixel.
    CQvETexture texture;
    texture.Load("ui_icon_checker", 0);
    IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(rig->m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made, nullptr), D3D_OK);
    texture.m_pResource->m_pTexture = made;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(made->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x)
        {
            const uint32_t c = Texel(x, y);
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * 4, &c, 4);
        }
    made->UnlockRect(0);
    rig->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    rig->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    rig->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);

    {
        // One layout unit is a tenth of a pixel.
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        auto* frame = new CQvEUIFrame(100, 100, 1100, 800, "panel");
        frame->GetOrCreateState("on").m_tColorFill = CQvEColor(kFrame);
        auto* label = new CQvEUILabel(0, 0, 1100, 500, kText);
        label->SetTextParamsTtf("LatoBold", kFontSize, CQvEColor(1, 1, 1, 1));
        frame->AddElement(label);
        auto* icon = new CQvEUIIcon(1400, 300, 400, 400, nullptr);
        icon->SetTexture(texture);
        // Beyond the frame: clipped away.
        auto* hidden = new CQvEUIFrame(1000, 700, 400, 400, "clipped");
        hidden->GetOrCreateState("on").m_tColorFill = CQvEColor(1, 0, 0, 1);
        frame->AddElement(hidden);
        ui.m_tUI.AddElement(frame);
        ui.m_tUI.AddElement(icon);
        rig->Clear(kClear);
        ui.m_tUI.Render();
        ui.m_tUI.Release();
    }
    std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](UINT x, UINT y) {
        const uint8_t* p = &got[(size_t(y) * kWidth + x) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };

    // The frame: its colour from (10, 10) to (120, 90), away from the text.
    for (UINT y = 70; y < 88; y += 3)
        for (UINT x = 12; x < 108; x += 5)
            EXPECT_EQ(px(x, y), kFrame) << x << "," << y;
    // The clipped child shows only inside the frame.
    EXPECT_EQ(px(115, 85), 0xFFFF0000u);
    EXPECT_EQ(px(125, 85), kClear);
    EXPECT_EQ(px(115, 95), kClear);
    // The icon: each 10 x 10 pixel cell the colour of its texel.
    for (UINT ty = 0; ty < 4; ++ty)
        for (UINT tx = 0; tx < 4; ++tx)
            EXPECT_EQ(px(140 + tx * 10 + 5, 30 + ty * 10 + 5), Texel(tx, ty)) << tx << "," << ty;
    EXPECT_EQ(px(138, 50), kClear);
    EXPECT_EQ(px(182, 50), kClear);
    // The label: white glyphs blended over the frame inside the label's box, left-aligned after the margin,
    // as much ink as FreeType covers at the size drawn (a 200-unit face at a tenth).
    double ink = 0.0;
    UINT leftmost = kWidth;
    const int frameRed = int(kFrame >> 16 & 0xFF);
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x)
        {
            const uint32_t c = px(x, y);
            // Over the frame's blue only the text raises the red channel.
            const int red = int(c >> 16 & 0xFF);
            if ((c & 0xFF) < 0xA0 || red <= frameRed)
                continue;
            ink += double(red - frameRed) / double(255 - frameRed);
            leftmost = x < leftmost ? x : leftmost;
            EXPECT_TRUE(x >= 10 && x < 120 && y >= 10 && y < 60) << "text outside its label at " << x << "," << y;
        }
    const double want = GlyphCoverage(face, kFontSize / 10, kText);
    EXPECT_GT(want, 100.0);
    EXPECT_NEAR(ink, want, want * 0.08);
    EXPECT_GE(leftmost, 10u);
    EXPECT_LE(leftmost, 14u);

    // And the whole picture against the reference, within a software rasteriser's differences.
    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_frame_label_icon.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvED3DDevice::ReleaseResource(texture.m_pResource->m_pTexture);
    CQvEFont::ReleaseTtf();
    // The scene's shaders go with the test: the 2-D tools let go of theirs first.
    g_t2DTools.m_tShader = CQvEShader();
}

namespace {

constexpr UINT kPaintWidth = 384;
constexpr UINT kPaintHeight = 216;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;

// 16 x 16 texels in four quadrants: red, green (top), blue, yellow (bottom).
uint32_t Quadrant(UINT x, UINT y) { return y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kYellow); }

class UIRenderGlPaintsTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(UIRenderGlPaintsTest, EveryPaintKindNineSliceClippingAndWrappedTextMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kPaintWidth, kPaintHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CPackageFixture files;
    files.Dir().Write("Effects/shader_contexts.txt", ProjectFile("game/Effects/shader_contexts.txt"));
    files.Dir().Write("Effects/Vertex_Alpha.qobj", ProjectFile("game/Effects/Vertex_Alpha.qobj"));
    const std::string face = ProjectFile("game/textures/fonts/LatoBold.ttf");
    ASSERT_FALSE(face.empty()) << "the set-up (tools/setup.sh) links the game's fonts";
    files.Dir().Write("Textures/Fonts/LatoBold.ttf", face);
    QvEReadShaderContexts();
    CQvEFont::ReleaseTtf();
    g_t2DTools.Init();

    CQvETexture texture;
    texture.Load("ui_paint_quadrants", 0);
    IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(rig->m_pDevice->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made, nullptr), D3D_OK);
    texture.m_pResource->m_pTexture = made;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(made->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x)
        {
            const uint32_t c = Quadrant(x, y);
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * 4, &c, 4);
        }
    made->UnlockRect(0);
    rig->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    rig->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    rig->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);

    // Cells of 48 x 48 pixels; a layout unit is a pixel.
    auto cell = [](int index) { return CQvEVector2(float(index % 8) * 48.0f + 4.0f, float(index / 8) * 48.0f + 4.0f); };
    {
        CUIFixture ui;
        SetLayoutRect(0, 0, float(kPaintWidth), float(kPaintHeight));
        ui.m_tUI.UpdateScale(kPaintWidth, kPaintHeight);
        ui.m_tUI.m_fReferenceWidth = float(kPaintWidth);
        auto* root = new CQvEUIElement(0, 0, float(kPaintWidth), float(kPaintHeight), nullptr);
        for (uint32_t paint = 0; paint <= CQvEUIImage::E_TILE; ++paint)
        {
            const CQvEVector2 at = cell(int(paint));
            auto* e = new CQvEUIElement(at.x, at.y, 40, 40, nullptr);
            CQvEUIImage& on = e->GetOrCreateState("on");
            on.m_uPaint = paint;
            on.m_tColorFill = CQvEColor(1, 1, 1, 1);
            on.m_tColorBorder = CQvEColor(1, 0, 1, 1);
            on.m_iBorderWidth = 2;
            on.m_fAngle = 1.5707964f;
            on.SetFrame(0, texture, CQvEBox2(0, 0, 1, 1));
            if (paint == CQvEUIImage::E_BITMAP_BLEND2)
            {
                on.SetFrame(1, texture, CQvEBox2(0.5f, 0.5f, 1, 1));
                on.m_fBlendFactor = 0.5f;
            }
            if (paint >= CQvEUIImage::E_BOX && paint <= CQvEUIImage::E_ARROW_RIGHT)
                on.m_tColorFill = CQvEColor(0.2f, 0.4f, 0.8f, 1);
            if (paint == CQvEUIImage::E_BITMAP_TILEABLE_MASKED || paint == CQvEUIImage::E_TILE)
                on.SetFrame(0, texture, CQvEBox2(0, 0, 0.5f, 0.5f));
            root->AddElement(e);
        }
        // Nine parts of a wide element: the 4-texel corners at their size, the rest stretched.
        const CQvEVector2 at = cell(22);
        auto* nine = new CQvEUIElement(at.x, at.y, 88, 40, nullptr);
        CQvEUIImage& slices = nine->GetOrCreateState("on");
        slices.m_uPaint = CQvEUIImage::E_BITMAP_COMPOUND;
        slices.SetFrame(0, texture, CQvEBox2(0, 0, 1, 1));
        slices.GetFrame(0).m_vBorderLU = CQvEVector2(0.25f, 0.25f);
        slices.GetFrame(0).m_vBorderRD = CQvEVector2(0.25f, 0.25f);
        root->AddElement(nine);
        // A clipping frame whose child reaches beyond it.
        auto* clip = new CQvEUIElement(4, 148, 60, 60, nullptr);
        clip->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
        clip->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BOX_FILLED;
        clip->GetOrCreateState("on").m_tColorFill = CQvEColor(0.5f, 0.5f, 0.5f, 1);
        auto* spill = new CQvEUIElement(30, 30, 60, 60, nullptr);
        spill->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BOX_FILLED;
        spill->GetOrCreateState("on").m_tColorFill = CQvEColor(1, 0.5f, 0, 1);
        clip->AddElement(spill);
        root->AddElement(clip);
        // A caption wrapped at its label's width.
        auto* text = new CQvEUIElement(100, 150, 180, 60, "El partido se juega el domingo");
        text->SetTextParamsTtf("LatoBold", 18, CQvEColor(1, 1, 1, 1));
        text->m_bCaptionWrap = true;
        text->m_uTextGravityX = CQvEUIElement::GRAVITY_LEFT;
        text->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
        root->AddElement(text);
        ui.m_tUI.AddElement(root);
        rig->Clear(kClear);
        ui.m_tUI.Render();
        ui.m_tUI.Release();
    }
    std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kPaintWidth, kPaintHeight);
    ASSERT_EQ(got.size(), size_t(kPaintWidth) * kPaintHeight * 4);
    auto px = [&](UINT x, UINT y) {
        const uint8_t* p = &got[(size_t(y) * kPaintWidth + x) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto at = [&](int index, UINT dx, UINT dy) {
        const CQvEVector2 c = cell(index);
        return px(UINT(c.x) + dx, UINT(c.y) + dy);
    };
    const uint32_t boxBlue = 0xFF3366CCu, border = 0xFFFF00FFu;
    EXPECT_EQ(at(CQvEUIImage::E_NONE, 20, 20), kClear);
    // The bitmap kinds: its quadrants where they belong, mirrored where asked.
    EXPECT_EQ(at(CQvEUIImage::E_BITMAP, 5, 5), kRed);
    EXPECT_EQ(at(CQvEUIImage::E_BITMAP, 35, 35), kYellow);
    EXPECT_EQ(at(CQvEUIImage::E_BITMAP_MIRROR_X, 5, 5), kGreen);
    EXPECT_EQ(at(CQvEUIImage::E_BITMAP_MIRROR_Y, 5, 5), kBlue);
    EXPECT_EQ(at(CQvEUIImage::E_BITMAP_ADDITIVE, 5, 5), kRed) << "added to black";
    EXPECT_EQ(at(CQvEUIImage::E_BITMAP_OPAQUE, 35, 5), kGreen);
    // A quarter turn puts another quadrant in the top-left corner.
    EXPECT_NE(at(CQvEUIImage::E_BITMAP_ROTATE, 5, 5), kRed);
    // Tiles of the red quadrant (8 x 8 texels) repeat.
    EXPECT_EQ(at(CQvEUIImage::E_TILE, 3, 3), kRed);
    EXPECT_EQ(at(CQvEUIImage::E_TILE, 35, 35), kRed);
    // Boxes: filled with an outline, the outline alone, arrows pointing their way.
    EXPECT_EQ(at(CQvEUIImage::E_BOX_FILLED, 20, 20), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_BOX_FILLED, 0, 20), border);
    EXPECT_EQ(at(CQvEUIImage::E_BOX, 20, 20), kClear);
    EXPECT_EQ(at(CQvEUIImage::E_BOX, 0, 20), border);
    EXPECT_EQ(at(CQvEUIImage::E_BOX_ROUNDED, 20, 20), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_BOX_ROUNDED, 1, 1), border) << "the outline is square";
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_UP, 20, 36), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_UP, 2, 4), kClear);
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_DOWN, 20, 4), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_DOWN, 2, 36), kClear);
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_LEFT, 36, 20), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_RIGHT, 4, 20), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_ARROW_RIGHT, 36, 2), kClear);
    EXPECT_EQ(at(CQvEUIImage::E_TAB, 20, 30), boxBlue);
    EXPECT_EQ(at(CQvEUIImage::E_TAB, 1, 1), kClear);
    // Nine parts: each corner keeps its own quadrant's colour at its size.
    EXPECT_EQ(at(22, 1, 1), kRed);
    EXPECT_EQ(at(22, 86, 1), kGreen);
    EXPECT_EQ(at(22, 1, 38), kBlue);
    EXPECT_EQ(at(22, 86, 38), kYellow);
    // The clipped child shows only inside its frame.
    // (Half a channel packs as 127: each channel times 255, truncated.)
    EXPECT_EQ(px(50, 190), 0xFFFF7F00u);
    EXPECT_EQ(px(70, 190), kClear);
    EXPECT_EQ(px(20, 160), 0xFF7F7F7Fu);
    // The wrapped caption: white text on more than one line, inside its label.
    UINT top = kPaintHeight, bottom = 0;
    for (UINT y = 0; y < kPaintHeight; ++y)
        for (UINT x = 0; x < kPaintWidth; ++x)
            if (px(x, y) == 0xFFFFFFFFu)
            {
                EXPECT_TRUE(x >= 100 && x < 280 && y >= 150 && y < 210)
                    << "text outside its label at " << x << "," << y;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(bottom, top + 24) << "two lines at least";

    const size_t off = PixelsOffReference(got, kPaintWidth, kPaintHeight, "ui/ui_paints.png");
    EXPECT_LE(off, size_t(kPaintWidth) * kPaintHeight / 100) << "pixels off the reference: " << off;
    CQvED3DDevice::ReleaseResource(texture.m_pResource->m_pTexture);
    CQvEFont::ReleaseTtf();
    // The scene's shaders go with the test: the 2-D tools let go of theirs first.
    g_t2DTools.m_tShader = CQvEShader();
}

namespace {

constexpr UINT kTextWidth = 256;
constexpr UINT kTextHeight = 64;

class UIRenderGlTextTest : public ShaderSceneTest
{
};

// The ink of each column of the picture's box (white text on black, in pixels' worth).
std::vector<double> ColumnInk(const std::vector<uint8_t>& rgba, UINT width, UINT x0, UINT x1, UINT y0, UINT y1)
{
    std::vector<double> ink(x1 - x0, 0.0);
    for (UINT y = y0; y < y1; ++y)
        for (UINT x = x0; x < x1; ++x)
            ink[x - x0] += rgba[(size_t(y) * width + x) * 4] / 255.0;
    return ink;
}

} // namespace

// Text as a player reads it: every glyph whole at any size the interface scales it to (no column of a stem
// lost at small sizes), as much ink as the face has at the drawn size, sharp at the size it was made for.
TEST_F(UIRenderGlTextTest, GlyphsAreDrawnWholeAtEveryScale)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kTextWidth, kTextHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CPackageFixture files;
    const std::string face = PrepareUIDrawing(files);
    ASSERT_FALSE(face.empty()) << "the set-up (tools/setup.sh) links the game's fonts";
    files.Dir().Write("Textures/Fonts/LatoRegular.ttf", ProjectFile("game/textures/fonts/LatoRegular.ttf"));
    const std::string regular = ProjectFile("game/textures/fonts/LatoRegular.ttf");
    ASSERT_FALSE(regular.empty());
    struct SCase
    {
        int size;
        float scale;
    };
    // The interface's small captions (14 units) at 1280 x 720, 1024 x 768 and 960 x 540, and larger texts.
    for (const SCase c : {SCase{14, 2.0f / 3.0f}, SCase{14, 0.64f}, SCase{14, 0.5f}, SCase{24, 1.0f}, SCase{20, 1.5f}})
    {
        CQvEFont* font = CQvEFont::GetTtf("LatoRegular", c.size);
        ASSERT_NE(font, nullptr);
        const int drawn = int(std::lround(c.size * c.scale));
        EXPECT_EQ(font->RasterSize(c.scale), drawn);
        // Eight stems: each its own column of ink, none lost between pixels.
        auto draw = [&](const char* text) {
            rig->Clear(kClear);
            font->DrawString(8.0f, 8.0f, text, 0xFFFFFFFFu, c.scale, c.scale, 0);
            g_t2DTools.Flush();
            return BackBufferRGBA(*rig.m_pDevice, kTextWidth, kTextHeight);
        };
        std::vector<uint8_t> got = draw("l l l l l l l l");
        ASSERT_EQ(got.size(), size_t(kTextWidth) * kTextHeight * 4);
        const std::vector<double> stems = ColumnInk(got, kTextWidth, 0, kTextWidth, 0, kTextHeight);
        int runs = 0;
        for (size_t x = 0; x < stems.size(); ++x)
            runs += stems[x] > 0.5 && (x == 0 || stems[x - 1] <= 0.5) ? 1 : 0;
        EXPECT_EQ(runs, 8) << c.size << " at " << c.scale;
        // At the interface's small sizes a stem is one bright column, not a grey one spread over two (a stem
        // is about seven tenths of the size high).
        if (drawn < 12)
        {
            double brightest = 0.0;
            for (size_t x = 0; x < stems.size(); ++x)
                brightest = std::max(brightest, stems[x]);
            EXPECT_GT(brightest, 0.7 * double(drawn) * 0.6) << c.size << " at " << c.scale;
        }
        got = draw("Perfiles");
        const std::vector<double> word = ColumnInk(got, kTextWidth, 0, kTextWidth, 0, kTextHeight);
        double ink = 0.0;
        for (double column : word)
            ink += column;
        const double want = GlyphCoverage(regular, drawn, "Perfiles");
        EXPECT_NEAR(ink, want, want * 0.1) << c.size << " at " << c.scale;
        // The measured width is the drawn one.
        size_t last = 0;
        for (size_t x = 0; x < word.size(); ++x)
            last = word[x] > 0.05 ? x : last;
        EXPECT_NEAR(double(last) - 8.0, double(font->GetTextWidth("Perfiles") * c.scale), 2.0 + c.scale * 2.0)
            << c.size << " at " << c.scale;
    }

    // A bitmap face draws its pixels as they are: the frame of 16 x 14, one pixel wide, its top at 8 + the
    // ascent less the glyph's top.
    CTempFolder dir;
    dir.Write("Fonts/frame14.ttf", qvtest::FrameFontBdf());
    {
        CQvEFont frame;
        ASSERT_TRUE(frame.Load(dir.Program("Fonts/frame14.tga").c_str()));
        EXPECT_EQ(frame.RasterSize(0.5f), 14) << "a face of fixed sizes keeps its own";
        rig->Clear(kClear);
        frame.DrawString(20.0f, 10.0f, "A", 0xFFFFFFFFu, 1.0f, 1.0f, 0);
        g_t2DTools.Flush();
        const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kTextWidth, kTextHeight);
        auto lit = [&](UINT x, UINT y) { return got[(size_t(y) * kTextWidth + x) * 4] > 200; };
        UINT top = kTextHeight, left = kTextWidth;
        for (UINT y = 0; y < kTextHeight; ++y)
            for (UINT x = 0; x < kTextWidth; ++x)
                if (lit(x, y))
                {
                    top = std::min(top, y);
                    left = std::min(left, x);
                }
        ASSERT_LT(top, kTextHeight) << "the glyph was drawn";
        EXPECT_EQ(left, 20u);
        int pixels = 0;
        for (UINT y = 0; y < kTextHeight; ++y)
            for (UINT x = 0; x < kTextWidth; ++x)
                pixels += lit(x, y) ? 1 : 0;
        EXPECT_EQ(pixels, 2 * 16 + 12 * 2);
        for (UINT x = 20; x < 36; ++x)
            EXPECT_TRUE(lit(x, top) && lit(x, top + 13)) << x;
        for (UINT y = top + 1; y < top + 13; ++y)
            EXPECT_TRUE(lit(20, y) && lit(35, y) && !lit(27, y)) << y;
    }
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}

namespace {

class UIRenderGlClipTest : public ShaderSceneTest
{
protected:
    static constexpr UINT kSide = 100;

    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        if (!m_tRig.Make(EDeviceBackEnd::OpenGL, false, kSide, kSide))
            GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
        PrepareUIDrawing(m_tFiles);
    }

    // A box filled with the colour, blurred by that much.
    static CQvEUIElement* Filled(float x, float y, float w, float h, const CQvEColor& colour, float blur = 0.0f)
    {
        auto* e = new CQvEUIElement(x, y, w, h, nullptr);
        CQvEUIImage& on = e->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = colour;
        on.m_iBorderWidth = 0;
        on.m_fBlur = blur;
        return e;
    }

    // What the interface draws of the element that `build` makes, on a square of kSide pixels, a layout unit a
    // pixel: its RGBA picture.
    std::vector<uint8_t> Draw(const std::function<CQvEUIElement*()>& build)
    {
        {
            CUIFixture ui;
            SetLayoutRect(0, 0, float(kSide), float(kSide));
            ui.m_tUI.UpdateScale(kSide, kSide);
            ui.m_tUI.m_fReferenceWidth = float(kSide);
            ui.m_tUI.AddElement(build());
            m_tRig->Clear(kClear);
            ui.m_tUI.Render();
            ui.m_tUI.Release();
        }
        std::vector<uint8_t> got = BackBufferRGBA(*m_tRig.m_pDevice, kSide, kSide);
        CQvEFont::ReleaseTtf();
        g_t2DTools.m_tShader = CQvEShader();
        EXPECT_EQ(got.size(), size_t(kSide) * kSide * 4);
        got.resize(size_t(kSide) * kSide * 4);
        return got;
    }

    CDeviceRig m_tRig;
    CPackageFixture m_tFiles;
};

} // namespace

// A clipping element inside another clips within it, and the outer clip holds again for what follows: a
// message bar's text frame, taller than the bar, shows only inside the bar.
TEST_F(UIRenderGlClipTest, NestedClipsStayInsideTheOuterBox)
{
    const std::vector<uint8_t> got = Draw([] {
        // The bar: 10..90 across, 10..40 down; its text frame reaches down to 80.
        CQvEUIElement* bar = Filled(10, 10, 80, 30, CQvEColor(0, 0, 1, 1));
        bar->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
        CQvEUIElement* frame = Filled(20, 10, 60, 70, CQvEColor(1, 0, 0, 1));
        frame->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
        frame->AddElement(Filled(0, 0, 60, 70, CQvEColor(0, 1, 0, 1)));
        bar->AddElement(frame);
        // After the frame, still inside the bar's clip: a child that reaches below the bar.
        bar->AddElement(Filled(0, 20, 8, 40, CQvEColor(1, 1, 0, 1)));
        return bar;
    });
    auto px = [&](UINT x, UINT y) {
        const uint8_t* p = &got[(size_t(y) * kSide + x) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(px(50, 25), 0xFF00FF00u) << "the frame's content inside the bar";
    EXPECT_EQ(px(50, 60), kClear) << "nothing of the frame below the bar";
    EXPECT_EQ(px(14, 35), 0xFFFFFF00u) << "the later child inside the bar";
    EXPECT_EQ(px(14, 50), kClear) << "the bar still clips after the frame";
    EXPECT_EQ(px(5, 5), kClear);
}

// A faint blurred box (the tutorial's panel, the callouts) dims what lies under it, so that its text stands
// clear of the screen's own; without blur the same box only tints it.
TEST_F(UIRenderGlClipTest, ABlurredBoxDimsWhatLiesUnderIt)
{
    const std::vector<uint8_t> got = Draw([] {
        CQvEUIElement* backdrop = Filled(0, 0, 100, 100, CQvEColor(1, 1, 1, 1));
        const CQvEColor faint(0.6f, 0.6f, 0.6f, 0.2f);
        backdrop->AddElement(Filled(10, 10, 30, 80, faint, 8.5f));
        backdrop->AddElement(Filled(60, 10, 30, 80, faint));
        return backdrop;
    });
    auto red = [&](UINT x, UINT y) { return int(got[(size_t(y) * kSide + x) * 4]); };
    EXPECT_EQ(red(50, 50), 255) << "the backdrop between the boxes";
    EXPECT_LT(red(25, 50), 100) << "under the blurred box, dimmed";
    EXPECT_NEAR(red(75, 50), 255 * 0.8 + 0.6 * 0.2 * 255, 3) << "under the plain one, tinted";
}

namespace {

class UIRenderGlInputTest : public ShaderSceneTest
{
};

// The text typed into a field shows, with the caret after it; a text wider than the field scrolls so that
// its end and the caret show, and nothing of it is drawn beyond the field's edges.
TEST_F(UIRenderGlInputTest, TypedTextShowsScrolledAndClippedWithinItsField)
{
    constexpr UINT kW = 200, kH = 60;
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kW, kH))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CPackageFixture files;
    ASSERT_FALSE(PrepareUIDrawing(files).empty());
    struct SCase
    {
        const char* text;
        bool scrolls;
    };
    for (const SCase c : {SCase{"ana", false}, SCase{"Guardado de la segunda vuelta", true}})
    {
        {
            CUIFixture ui;
            SetLayoutRect(0, 0, float(kW), float(kH));
            ui.m_tUI.UpdateScale(kW, kH);
            ui.m_tUI.m_fReferenceWidth = float(kW);
            ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 16);
            ASSERT_NE(ui.m_tUI.m_pDefaultFont, nullptr);
            // The field: 40..140 across, 10..50 down, text from its left with a margin of 4.
            auto* field = new CQvEUIInputText(40, 10, 100, 40, "");
            field->m_uTextGravityX = CQvEUIElement::GRAVITY_LEFT;
            field->m_aPadding[0] = field->m_aPadding[2] = 4.0f;
            field->m_uAllowSet |= CQvEUIInputText::ALLOW_SPACE;
            field->GetOrCreateState("on").m_tTextColor = CQvEColor(1, 1, 1, 1);
            ui.m_tUI.AddElement(field);
            ui.m_tUI.SetFocusElement(field);
            for (const char* p = c.text; *p; ++p)
            {
                SQvEUIInput key{};
                key.m_iKind = 4;
                key.m_uKey = static_cast<unsigned char>(*p);
                field->OnInput(key);
            }
            ASSERT_EQ(std::string(field->m_Caption.c_str()), c.text);
            rig->Clear(kClear);
            ui.m_tUI.Render();
            ui.m_tUI.Release();
        }
        const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kW, kH);
        ASSERT_EQ(got.size(), size_t(kW) * kH * 4);
        // The white of the text and the caret; the field's grey border is not ink.
        std::vector<int> ink(kW, 0);
        for (UINT y = 0; y < kH; ++y)
            for (UINT x = 0; x < kW; ++x)
                ink[x] += got[(size_t(y) * kW + x) * 4] > 200 ? 1 : 0;
        size_t first = kW, last = 0;
        for (size_t x = 0; x < ink.size(); ++x)
            if (ink[x] > 0)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        ASSERT_LT(first, size_t(kW)) << c.text << ": nothing drawn";
        EXPECT_GE(first, 40u) << c.text << ": text left of the field";
        EXPECT_LT(last, 140u) << c.text << ": text right of the field";
        if (c.scrolls)
        {
            // Its start is cut at the field's left edge; its end and the caret lie near the right one.
            EXPECT_LE(first, 46u) << c.text;
            EXPECT_GE(last, 128u) << c.text;
        }
        else
        {
            EXPECT_LE(first, 46u) << c.text;
            // "ana" and the caret close after it.
            EXPECT_LT(last, 80u) << c.text;
            EXPECT_GT(last, 60u) << c.text;
        }
    }
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}

} // namespace
