// The GUI kit's renderer over the engine's drawing, the engine font's text
// drawing, and the kit files of the viewer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/QvGUIManager.h"
#include "app/QvendoApp.h"
#include "render/QvE2DTools.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"

namespace {

std::vector<Gwen::Renderer::Qvn::SQuad> s_arrQuads;
std::vector<CQvEFont::SDrawn> s_arrTexts;

void RecordQuad(const Gwen::Renderer::Qvn::SQuad& quad) { s_arrQuads.push_back(quad); }
void RecordText(const CQvEFont&, const CQvEFont::SDrawn& drawn) { s_arrTexts.push_back(drawn); }

class GuiRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_arrQuads.clear();
        s_arrTexts.clear();
        m_pfnOldQuads = Gwen::Renderer::Qvn::SetQuadObserver(RecordQuad);
        m_pfnOldTexts = CQvEFont::SetDrawObserver(RecordText);
    }
    void TearDown() override
    {
        Gwen::Renderer::Qvn::SetQuadObserver(m_pfnOldQuads);
        CQvEFont::SetDrawObserver(m_pfnOldTexts);
        g_t2DTools.m_arrQuads.Free();
    }
    // A font of the project's faces; null when none can be read here.
    static std::unique_ptr<CQvEFont> LoadFont()
    {
        auto font = std::make_unique<CQvEFont>();
        if (!font->Load("Textures\\Fonts\\508font14.tga"))
            return nullptr;
        return font;
    }
    Gwen::Renderer::Qvn::QuadObserver m_pfnOldQuads = nullptr;
    CQvEFont::DrawObserver m_pfnOldTexts = nullptr;
    Gwen::Renderer::Qvn m_tRenderer{nullptr};
};

TEST_F(GuiRendererTest, ColoursRoundTripEveryByte)
{
    for (int v = 0; v < 256; ++v)
    {
        const auto b = static_cast<unsigned char>(v);
        m_tRenderer.SetDrawColor(
            Gwen::Color(b, static_cast<unsigned char>(255 - v), b, static_cast<unsigned char>(v / 2)));
        const uint32_t packed = m_tRenderer.PackedColour();
        ASSERT_EQ(packed >> 24, static_cast<uint32_t>(v / 2)) << v;
        ASSERT_EQ((packed >> 16) & 0xFF, static_cast<uint32_t>(v)) << v;
        ASSERT_EQ((packed >> 8) & 0xFF, static_cast<uint32_t>(255 - v)) << v;
        ASSERT_EQ(packed & 0xFF, static_cast<uint32_t>(v)) << v;
    }
}

TEST_F(GuiRendererTest, FilledAndTexturedRectanglesDrawPartsOfTheSkin)
{
    m_tRenderer.SetRenderOffset(Gwen::Point(5, 7));
    m_tRenderer.SetDrawColor(Gwen::Color(10, 20, 30, 40));
    m_tRenderer.DrawFilledRect(Gwen::Rect(1, 2, 30, 40));
    Gwen::Texture skin;
    skin.name = L"skin.png";
    m_tRenderer.DrawTexturedRect(&skin, Gwen::Rect(0, 0, 8, 8), 0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_EQ(s_arrQuads.size(), 2u);
    const auto& filled = s_arrQuads[0];
    EXPECT_EQ(filled.image, "skin");
    EXPECT_EQ(filled.colour, 0x280A141Eu);
    const float wantRect[4] = {6.0f, 9.0f, 36.0f, 49.0f};
    const float white[4] = {0.56640625f, 0.3515625f, 0.599609375f, 0.375f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(filled.rect[i], wantRect[i]) << i;
        EXPECT_EQ(filled.texRect[i], white[i]) << i;
    }
    // "skin.png" keeps the coordinates the kit asked for, in white.
    const auto& textured = s_arrQuads[1];
    EXPECT_EQ(textured.image, "skin");
    EXPECT_EQ(textured.colour, 0xFFFFFFFFu);
    const float wantTex[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(textured.texRect[i], wantTex[i]) << i;
    EXPECT_EQ(textured.rect[0], 5.0f);
    EXPECT_EQ(textured.rect[3], 15.0f);
}

TEST_F(GuiRendererTest, TextureNamesAreCutAtTheFirstDot)
{
    EXPECT_EQ(GwenImageName(L"button.png"), "button");
    EXPECT_EQ(GwenImageName(L"panel.bg.dds"), "panel");
    EXPECT_EQ(GwenImageName(L"skin"), "skin");
    // A texture whose file is missing takes the registry's size and no device texture.
    Gwen::Texture missing;
    missing.name = L"no_such_image.png";
    m_tRenderer.LoadTexture(&missing);
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(m_tRenderer.PixelColour(&missing, 0, 0, Gwen::Color(1, 2, 3, 4)).g, 2);
}

TEST_F(GuiRendererTest, TextIsAlignedOutlinedAndShadowed)
{
    std::unique_ptr<CQvEFont> font = LoadFont();
    if (!font)
        GTEST_SKIP() << "no font face on this machine";
    const float width = font->GetTextWidth("Gol");
    ASSERT_GT(width, 0.0f);
    struct SCase
    {
        uint32_t flags;
        float x;
        uint32_t drawnFlags;
    } cases[] = {
        {1, 100.0f, 1}, {2, 100.0f - width * 0.5f, 0}, {3, 100.0f - width, 0}, {0x102, 100.0f - width * 0.5f, 0x100}};
    for (const SCase& c : cases)
    {
        s_arrTexts.clear();
        font->DrawText(100.0f, 50.0f, "Gol", 0xFFFFFFFFu, 1.0f, 1.0f, c.flags, 0, 1.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(s_arrTexts.size(), 1u);
        EXPECT_FLOAT_EQ(s_arrTexts[0].x, c.x) << c.flags;
        EXPECT_EQ(s_arrTexts[0].flags, c.drawnFlags) << c.flags;
    }
    s_arrTexts.clear();
    font->DrawText(10.0f, 20.0f, "Gol", 0xFF00FF00u, 1.0f, 1.0f, 0, 0xFF000001u, 2.0f, 0.5f, 0.0f, 3.0f);
    ASSERT_EQ(s_arrTexts.size(), 6u);
    const float outline[4][2] = {{12.0f, 20.0f}, {8.0f, 20.0f}, {10.0f, 22.0f}, {10.0f, 18.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(s_arrTexts[i].x, outline[i][0]);
        EXPECT_EQ(s_arrTexts[i].y, outline[i][1]);
        EXPECT_EQ(s_arrTexts[i].colour, 0xFF000001u);
    }
    EXPECT_EQ(s_arrTexts[4].colour, 0x7F000000u);
    EXPECT_FLOAT_EQ(s_arrTexts[4].x, 13.0f);
    EXPECT_EQ(s_arrTexts[5].colour, 0xFF00FF00u);
}

TEST_F(GuiRendererTest, TextIsMeasuredAndDrawnInTheRecordedFontOrTheDefault)
{
    std::unique_ptr<CQvEFont> font = LoadFont();
    if (!font)
        GTEST_SKIP() << "no font face on this machine";
    CQvEUI* ownUI = g_pQvEUI ? nullptr : (g_pQvEUI = new CQvEUI);
    g_pQvEUI->m_pDefaultFont = font.get();
    Gwen::Font unknown;
    unknown.facename = L"NoSuchFont";
    m_tRenderer.LoadFont(&unknown);
    EXPECT_TRUE(m_tRenderer.m_mapFonts.empty());
    const Gwen::Point one = m_tRenderer.MeasureText(&unknown, std::string("Gol"));
    const Gwen::Point two = m_tRenderer.MeasureText(&unknown, std::string("Gol\nGol"));
    EXPECT_EQ(one.x, static_cast<int>(font->GetTextWidth("Gol")));
    EXPECT_EQ(one.y, static_cast<int>(font->GetLineHeight()));
    EXPECT_EQ(two.y, static_cast<int>(font->GetLineHeight() * 2.0f));
    m_tRenderer.SetRenderOffset(Gwen::Point(3, 4));
    m_tRenderer.SetDrawColor(Gwen::Color(255, 0, 0, 255));
    m_tRenderer.RenderText(&unknown, Gwen::Point(10, 10), std::string("Gol"));
    ASSERT_EQ(s_arrTexts.size(), 1u);
    EXPECT_EQ(s_arrTexts[0].x, 13.0f);
    EXPECT_EQ(s_arrTexts[0].y, 14.0f);
    EXPECT_EQ(s_arrTexts[0].colour, 0xFFFF0000u);
    EXPECT_EQ(s_arrTexts[0].flags, 1u);
    g_pQvEUI->m_pDefaultFont = nullptr;
    if (ownUI)
    {
        delete ownUI;
        g_pQvEUI = nullptr;
    }
}

TEST(GuiRendererViewerKitsTest, KitsInheritTemplatesAndColours)
{
    const char three[] = "<datos><equipo><player_home_shirt_template_file>camisa.dds</player_home_shirt_template_file>"
                         "<player_home_shirt_col_a>FF0000</player_home_shirt_col_a></equipo>"
                         "<equipo><player_home_socks_template_file>media.dds</player_home_socks_template_file>"
                         "<player_home_shorts_col_b>00ff00</player_home_shorts_col_b>"
                         "<player_home_socks_col_c>xyz</player_home_socks_col_c></equipo>"
                         "<otro/><equipo/></datos>";
    TQvEDArray<SQvnKit> kits;
    ASSERT_TRUE(ReadKitFile(three, sizeof three - 1, kits));
    ASSERT_EQ(kits.count, 3u);
    const SQvnKit& first = kits[0];
    EXPECT_STREQ(first.m_aTemplates[1].c_str(), "camisa.dds");
    EXPECT_STREQ(first.m_aTemplates[2].c_str(), "camisa.dds");
    for (int part = 0; part < 3; ++part)
    {
        EXPECT_EQ(first.m_aColors[part * 3], 0xFFFF0000u) << part;
        EXPECT_EQ(first.m_aColors[part * 3 + 1], 0xFFC0C0C0u) << part;
        EXPECT_EQ(first.m_aColors[part * 3 + 2], 0xFFC0C0C0u) << part;
    }
    const SQvnKit& second = kits[1];
    EXPECT_STREQ(second.m_aTemplates[0].c_str(), "");
    EXPECT_STREQ(second.m_aTemplates[2].c_str(), "media.dds");
    EXPECT_EQ(second.m_aColors[4], 0xFF00FF00u);
    EXPECT_EQ(second.m_aColors[7], 0xFF00FF00u);
    EXPECT_EQ(second.m_aColors[8], 0xFFC0C0C0u);

    TQvEDArray<SQvnKit> none;
    const char broken[] = "<datos><equipo>";
    EXPECT_FALSE(ReadKitFile(broken, sizeof broken - 1, none));
    const char empty[] = "<datos><club/></datos>";
    EXPECT_TRUE(ReadKitFile(empty, sizeof empty - 1, none));
    EXPECT_EQ(none.count, 0u);
}

TEST(GuiRendererLoadingViewTest, PictureCoordinatesCentreTheBaseArea)
{
    float rect[4];
    GetPictureTexRect(1920.0f, 1200.0f, 1920.0f, 1080.0f, 1080.0f, rect);
    EXPECT_FLOAT_EQ(rect[0], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 1.0f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);
    // A picture below 1200 high moves by half the layout's extra height.
    GetPictureTexRect(2000.0f, 1080.0f, 1920.0f, 1080.0f, 1200.0f, rect);
    EXPECT_FLOAT_EQ(rect[0], 80.0f / 4000.0f);
    EXPECT_FLOAT_EQ(rect[2], 3920.0f / 4000.0f);
    EXPECT_FLOAT_EQ(rect[1], 60.0f / 1080.0f);
    EXPECT_FLOAT_EQ(rect[3], 1020.0f / 1080.0f);
}

} // namespace
