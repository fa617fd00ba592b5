#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "render/QvE2DTools.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"

namespace {

// A bitmap font of one glyph, 'A': a 16x14 frame, one pixel wide, a bit per pixel.
std::string FrameFont()
{
    std::string bdf = "STARTFONT 2.1\n"
                      "FONT -qv-frame-medium-r-normal--14-140-75-75-c-160-iso8859-1\n"
                      "SIZE 14 75 75\n"
                      "FONTBOUNDINGBOX 16 14 0 -2\n"
                      "STARTPROPERTIES 5\n"
                      "PIXEL_SIZE 14\n"
                      "FONT_ASCENT 12\n"
                      "FONT_DESCENT 2\n"
                      "CHARSET_REGISTRY \"ISO8859\"\n"
                      "CHARSET_ENCODING \"1\"\n"
                      "ENDPROPERTIES\n"
                      "CHARS 1\n"
                      "STARTCHAR A\n"
                      "ENCODING 65\n"
                      "SWIDTH 1000 0\n"
                      "DWIDTH 16 0\n"
                      "BBX 16 14 0 -2\n"
                      "BITMAP\n";
    for (int row = 0; row < 14; ++row)
        bdf += row == 0 || row == 13 ? "FFFF\n" : "8001\n";
    bdf += "ENDCHAR\nENDFONT\n";
    return bdf;
}

} // namespace

TEST(FontTest, ABitmapFaceOfOneBitPerPixelDrawsItsPixels)
{
    CTempFolder dir;
    dir.Write("Fonts/frame14.ttf", FrameFont());
    CQvEFont font;
    ASSERT_TRUE(font.Load(dir.Program("Fonts/frame14.tga").c_str()));
    EXPECT_FLOAT_EQ(font.GetTextWidth("A"), 16.0f);
    g_t2DTools.m_arrQuads.Free();
    font.DrawString(0.0f, 0.0f, "A", 0xFFFFFFFFu, 1.0f, 1.0f, 0);
    // Top and bottom rows are one run each, the twelve rows between two single
    // pixels: a quad (four vertices) a run.
    EXPECT_EQ(g_t2DTools.m_arrQuads.count, 4u * (2u + 12u * 2u));
    g_t2DTools.m_arrQuads.Free();
}

TEST(FontTest, NamedFontsAreInstalledFacesAtFixedSizes)
{
    CPackageFixture files;
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string fonts = std::string(QV_SOURCE_DIR) + "/game/textures/fonts/";
    for (const char* face : {"LiberationSans", "LiberationSansBold", "LiberationSansItalic"})
    {
        const std::string bytes = read(fonts + face + ".ttf");
        ASSERT_FALSE(bytes.empty()) << "the set-up (tools/setup.sh) links " << face;
        files.Dir().Write(std::string("Textures/Fonts/") + face + ".ttf", bytes);
    }
    CQvEFont::ReleaseTtf();
    struct SCase
    {
        const char* name;
        bool known;
    };
    for (const SCase& c : {SCase{"h1", true}, SCase{"h5", true}, SCase{"n2", true}, SCase{"hn16", true},
                           SCase{"hn40", true}, SCase{"hnOb", true}, SCase{"Round18", true}, SCase{"hn41", false},
                           SCase{"hn15", false}, SCase{"h6", false}, SCase{"", false}, SCase{"hn", false}})
    {
        CQvEFont* font = CQvEFont::GetNamed(c.name);
        EXPECT_EQ(font != nullptr, c.known) << c.name;
        if (font)
        {
            EXPECT_EQ(font->GetName(), c.name);
            EXPECT_EQ(CQvEFont::GetNamed(c.name), font) << "made once";
        }
    }
    // Larger names draw larger text.
    EXPECT_GT(CQvEFont::GetNamed("h1")->GetLineHeight(), CQvEFont::GetNamed("h5")->GetLineHeight());
    EXPECT_GT(CQvEFont::GetNamed("hn40")->GetTextWidth("Gol"), CQvEFont::GetNamed("hn16")->GetTextWidth("Gol"));
    CQvEFont::ReleaseTtf();
}
