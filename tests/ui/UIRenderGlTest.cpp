// The interface drawn on OpenGL (surfaceless EGL, software): a frame with a
// TrueType label and an icon, against a reference picture and against what
// the pieces must be on their own (the frame's colour, the icon's texels, the
// glyph pixels that FreeType gives for the text).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/QvE2DTools.h"
#include "render/QvEAppContext.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvETexture.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "support/FileFixtures.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIIcon.h"
#include "ui/QvEUILabel.h"
#include "ui/UIGlSupport.h"
#include "ui/UITestSupport.h"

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

// Pixels of the text as the font draws it: FreeType's coverage of at least one half.
int GlyphPixels(const std::string& face, int size, const char* text)
{
    FT_Library lib = nullptr;
    FT_Face f = nullptr;
    int pixels = 0;
    if (FT_Init_FreeType(&lib) == 0 &&
        FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face.data()), FT_Long(face.size()), 0, &f) == 0)
    {
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
        for (const char* p = text; *p; ++p)
            if (FT_Load_Char(f, FT_ULong(*p), FT_LOAD_RENDER) == 0)
                for (unsigned r = 0; r < f->glyph->bitmap.rows; ++r)
                    for (unsigned c = 0; c < f->glyph->bitmap.width; ++c)
                        pixels += f->glyph->bitmap.buffer[r * f->glyph->bitmap.pitch + c] >= 128 ? 1 : 0;
        FT_Done_Face(f);
    }
    if (lib)
        FT_Done_FreeType(lib);
    return pixels;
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
    // The label: white glyph pixels inside the label's box, left-aligned after the margin, about as many
    // as FreeType covers at the size drawn (a 200-unit face at a tenth).
    int white = 0;
    UINT leftmost = kWidth;
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x)
            if (px(x, y) == 0xFFFFFFFFu)
            {
                ++white;
                leftmost = x < leftmost ? x : leftmost;
                EXPECT_TRUE(x >= 10 && x < 120 && y >= 10 && y < 60) << "text outside its label at " << x << "," << y;
            }
    const int want = GlyphPixels(face, kFontSize / 10, kText);
    EXPECT_GT(want, 100);
    EXPECT_NEAR(white, want, want * 15 / 100);
    EXPECT_GE(leftmost, 10u);
    EXPECT_LE(leftmost, 14u);

    // And the whole picture against the reference, within a software rasteriser's differences.
    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_frame_label_icon.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvED3DDevice::ReleaseResource(texture.m_pResource->m_pTexture);
    CQvEFont::ReleaseTtf();
}
