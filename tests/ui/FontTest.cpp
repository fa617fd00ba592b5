#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "render/QvE2DTools.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/UIGlSupport.h"

TEST(FontTest, ABitmapFaceOfOneBitPerPixelMeasuresItsGlyphs)
{
    CTempFolder dir;
    dir.Write("Fonts/frame14.ttf", qvtest::FrameFontBdf());
    CQvEFont font;
    ASSERT_TRUE(font.Load(dir.Program("Fonts/frame14.tga").c_str()));
    EXPECT_EQ(font.GetPixelSize(), 14);
    EXPECT_FLOAT_EQ(font.GetTextWidth("A"), 16.0f);
    EXPECT_FLOAT_EQ(font.GetTextWidth("AAA", 1), 32.0f);
    // Its pixels as drawn: UIRenderGlTextTest.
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
