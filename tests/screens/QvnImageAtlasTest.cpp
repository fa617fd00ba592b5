// The interface's image atlases read through the real file layer from
// folders the tests write: the keys of atlas images and loose pictures, a
// duplicate name, aliases, a mod's refused image path, a damaged file; the
// creators and text styles; and the game folder's own atlases at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "club/QvnEquipo.h"
#include "core/files/QvEFileManager.h"
#include "render/textures/QvETexture.h"
#include "screens/QvnImageAtlas.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImage.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

// A 5 x 3 PNG picture.
std::string Picture()
{
    std::ifstream in(std::string(QV_TEST_FIXTURES) + "/images/image.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class QvnImageAtlasTest : public testing::Test
{
protected:
    void SetUp() override { ClearImageAtlases(); }
    void TearDown() override { ClearImageAtlases(); }

    void Write(const std::string& rel, const std::string& text) { m_tFiles.Dir().Write(rel, text); }
    CQvnImageAtlas& Atlas() { return CQvnImageAtlas::GetInstance(); }

    CPackageFixture m_tFiles;
};

TEST_F(QvnImageAtlasTest, AnAtlasImageIsFoundByItsNameAndUnderItsAtlasTheLoosePicturesInLowerCase)
{
    Write("textures/general.xml", "<TextureAtlas imagePath=\"general.png\">"
                                  "<sprite n=\"slider\" x=\"1\" y=\"0.5\" w=\"3\" h=\"2\"/>"
                                  "<sprite x=\"2\"/></TextureAtlas>");
    Write("textures/general.png", Picture());
    Write("textures/ui_qv/Boton_Grande.PNG", Picture());
    Write("textures/ui_qv/x.png", Picture());
    Write("textures/ui_qv/x.dds", "not read here");
    Write("textures/ui_qv/notes.txt", "not a picture");
    Atlas().Init("textures", false);

    for (const char* key : {"slider", "general\\slider"})
    {
        ASSERT_TRUE(Atlas().Has(key)) << key;
        const SAtlasImage& image = Atlas().GetImage(key);
        EXPECT_STREQ(image.m_sTextureName.c_str(), "general");
        EXPECT_EQ(image.m_fX, 1.0f);
        EXPECT_EQ(image.m_fY, 0.5f);
        EXPECT_EQ(image.m_fW, 3.0f);
        EXPECT_EQ(image.m_fH, 2.0f);
        // The texture's size comes from its file: the rectangle as fractions of 5 x 3.
        const CQvEBox2 uv = image.GetTexCoords();
        EXPECT_FLOAT_EQ(uv.min.x, 0.2f);
        EXPECT_FLOAT_EQ(uv.min.y, 0.5f / 3.0f);
        EXPECT_FLOAT_EQ(uv.max.x, 0.8f);
        EXPECT_FLOAT_EQ(uv.max.y, 2.5f / 3.0f);
        ASSERT_NE(image.m_tTexture.m_pResource, nullptr);
        EXPECT_TRUE(image.m_tTexture.m_pResource->m_uFlags & QV_TEXTURE_ONE_LEVEL);
    }
    // An image without a name or a rectangle: the empty name, at (0, 0) of size 0.
    EXPECT_TRUE(Atlas().Has(""));
    EXPECT_TRUE(Atlas().Has("general\\"));
    EXPECT_EQ(Atlas().GetImage("").m_fX, 2.0f);
    EXPECT_EQ(Atlas().GetImage("").m_fW, 0.0f);

    // Loose pictures: lower-cased keys, found on this case-sensitive disk, sized by their file.
    EXPECT_TRUE(Atlas().Has("ui_qv\\boton_grande"));
    EXPECT_FALSE(Atlas().Has("ui_qv\\Boton_Grande"));
    const SAtlasImage& loose = Atlas().GetImage("ui_qv\\boton_grande");
    EXPECT_STREQ(loose.m_sTextureName.c_str(), "ui_qv\\boton_grande");
    EXPECT_EQ(loose.m_fW, 5.0f);
    EXPECT_EQ(loose.m_fH, 3.0f);
    EXPECT_TRUE(Atlas().Has("ui_qv\\x"));
    EXPECT_FALSE(Atlas().Has("ui_qv\\notes"));

    // Anything else: the default image, empty, and no element made of it.
    EXPECT_FALSE(Atlas().Has("general\\missing"));
    EXPECT_TRUE(Atlas().GetImage("general\\missing").m_tTexture.IsEmpty());
    EXPECT_EQ(CQvnImageAtlas::CreateQvEUIIcon("general\\missing"), nullptr);
    EXPECT_EQ(CQvnImageAtlas::CreateButton("OK", "missing"), nullptr);
    // The directory is where it was before.
    EXPECT_TRUE(CQvEFileManager::Exists("textures\\general.xml"));
}

TEST_F(QvnImageAtlasTest, AModsAtlasNamesItsTextureWithTheModsFolderUnderTheSameKeys)
{
    Write("MODS/m/textures/general.xml",
          "<TextureAtlas imagePath=\"general.png\"><s n=\"slider\" x=\"4\" y=\"4\" w=\"8\" h=\"8\"/></TextureAtlas>");
    Write("MODS/m/textures/general.png", Picture());
    Atlas().Init("MODS\\m\\textures", true);
    for (const char* key : {"slider", "general\\slider"})
    {
        ASSERT_TRUE(Atlas().Has(key)) << key;
        const SAtlasImage& image = Atlas().GetImage(key);
        EXPECT_STREQ(image.m_sTextureName.c_str(), "MODS\\m\\textures\\general.png");
        // The texture layer finds the mod's sheet by that name.
        float tw = 0.0f, th = 0.0f;
        image.GetTextureSize(tw, th);
        EXPECT_EQ(tw, 5.0f);
        EXPECT_EQ(th, 3.0f);
    }
}

TEST_F(QvnImageAtlasTest, ALaterDuplicateWinsWithOneTraceLineAndEachFileKeepsItsOwnKey)
{
    Write("textures/a.xml", "<TextureAtlas imagePath=\"a.png\"><i n=\"boton\" x=\"1\"/></TextureAtlas>");
    Write("textures/b.xml", "<TextureAtlas imagePath=\"b.png\"><i n=\"boton\" x=\"2\"/></TextureAtlas>");
    CTraceCapture trace;
    Atlas().Init("textures", false);
    EXPECT_EQ(trace.Count("CQvnImageAtlas: Imagen ya existente (boton)"), 1u);
    EXPECT_EQ(Atlas().GetImage("boton").m_fX, 2.0f);
    EXPECT_EQ(Atlas().GetImage("a\\boton").m_fX, 1.0f);
    EXPECT_EQ(Atlas().GetImage("b\\boton").m_fX, 2.0f);
}

TEST_F(QvnImageAtlasTest, BadFilesAreSkippedWholeWithALineAndTheOthersRead)
{
    // A mod's atlas whose picture lies outside the mod's folder is refused; a damaged one is skipped.
    Write("MODS/m/textures/a.xml",
          "<TextureAtlas imagePath=\"..\\..\\..\\secret.png\"><i n=\"stolen\"/></TextureAtlas>");
    Write("MODS/m/textures/b.xml", "<TextureAtlas imagePath=\"b.png\"><i n=\"broken\"");
    Write("MODS/m/textures/c.xml", "<TextureAtlas imagePath=\"c.png\"><i n=\"good\"/></TextureAtlas>");
    Write("MODS/m/textures/d.xml", "<Other imagePath=\"d.png\"><i n=\"ignored\"/></Other>");
    CTraceCapture trace;
    Atlas().Init("MODS\\m\\textures", true);
    EXPECT_FALSE(Atlas().Has("stolen"));
    EXPECT_FALSE(Atlas().Has("broken"));
    EXPECT_FALSE(Atlas().Has("ignored"));
    EXPECT_TRUE(Atlas().Has("c\\good"));
    EXPECT_EQ(Atlas().GetCount(), 2u);
    EXPECT_GE(trace.Count("secret.png"), 1u);
    EXPECT_GE(trace.Count("b.xml"), 1u);
}

TEST_F(QvnImageAtlasTest, AliasFolderCopiesAFoldersImagesWhateverTheCaseOfItsName)
{
    SAtlasImage liga;
    liga.m_fW = 7.0f;
    Atlas().AddImage("COPAS_0\\liga", liga);
    liga.m_fW = 9.0f;
    Atlas().AddImage("copas_1\\liga", liga);
    Atlas().AddImage("copas_10\\copa", liga);
    Atlas().AliasFolder("copas_0", "copas");
    EXPECT_EQ(Atlas().GetImage("copas\\liga").m_fW, 7.0f);
    // The start-up's order: the highest set wins, and "copas_1" is no prefix of "copas_10\".
    Atlas().AliasFolder("copas_1", "copas");
    EXPECT_EQ(Atlas().GetImage("copas\\liga").m_fW, 9.0f);
    EXPECT_FALSE(Atlas().Has("copas0\\copa"));
    EXPECT_FALSE(Atlas().Has("copas\\copa"));
    Atlas().AliasFolder("copas_10", "copas");
    EXPECT_TRUE(Atlas().Has("copas\\copa"));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The art generator: the committed sheets are its output, and a later piece's name list joins them.
TEST(QvnImageAtlasArtTest, TheGeneratorRewritesTheCommittedSheetsAndReadsTheNameLists)
{
    CTempFolder out;
    const std::string script = std::string(QV_SOURCE_DIR) + "/tools/make_ui_art.py";
    const std::string game = std::string(QV_SOURCE_DIR) + "/game/textures/";
    ASSERT_EQ(std::system(("python3 " + script + " --out " + out.Host("")).c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.Host("textures")))
    {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(game + entry.path().filename().string()));
        ++compared;
    }
    EXPECT_GE(compared, 30u);

    // A list of names, kinds and sizes: its images land on their atlases' sheets.
    CTempFolder lists;
    lists.Write("editor.txt", "# the editor's icons\n"
                              "editor\\btn_save icon 40x30\n"
                              "\n"
                              "editor\\btn_open   # a box of 32 x 32\n");
    CTempFolder extra;
    ASSERT_EQ(std::system(("python3 " + script + " --out " + extra.Host("") + " --lists " + lists.Host("")).c_str()),
              0);
    const std::string xml = ReadFile(extra.Host("textures/editor.xml"));
    EXPECT_NE(xml.find("<TextureAtlas imagePath=\"editor.png\">"), std::string::npos);
    EXPECT_NE(xml.find("n=\"btn_save\""), std::string::npos);
    EXPECT_NE(xml.find("w=\"40\" h=\"30\""), std::string::npos);
    EXPECT_NE(xml.find("n=\"btn_open\""), std::string::npos);
    // An unknown kind stops the script, naming the line.
    lists.Write("bad.txt", "editor\\x sparkle\n");
    EXPECT_NE(
        std::system(
            ("python3 " + script + " --out " + extra.Host("") + " --lists " + lists.Host("") + " 2>/dev/null").c_str()),
        0);
}

// The game's own folder, its atlases as the start-up loads them, and the interface's fonts.
class QvnImageAtlasGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearImageAtlases();
        QvnLoadImageAtlases();
    }
    void TearDown() override { ClearImageAtlases(); }

    qvtest::CGameFolder m_tGame;
    qvtest::CUIFixture m_tUI;
};

TEST_F(QvnImageAtlasGameTest, TheGamesAtlasesHoldTheImagesTheProgramNamesOnTheirSheets)
{
    const CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    for (const char* name :
         {"general\\fondo_input_option", "alineacion\\demarcacion_campo_primary",
          "alineacion\\demarcacion_campo_secondary", "alineacion\\demarcacion_campo_pos", "partido\\penal_acierto",
          "partido\\penal_fallo", "simulador\\banda-marcador", "simulador\\carta_Glow", "simulador\\triangulaciones",
          "cursor_dedo", "general\\sombra_70", "shields\\ShieldFrameAA", "shields\\ShieldTemplateAB", "flags\\flag_ES",
          "empleados\\tecnico", "sip\\shadow"})
    {
        ASSERT_TRUE(atlas.Has(name)) << name;
        const SAtlasImage& image = atlas.GetImage(name);
        float tw = 0.0f, th = 0.0f;
        image.GetTextureSize(tw, th);
        // The sheet was found and the rectangle lies on it.
        EXPECT_GT(tw, 0.0f) << name;
        EXPECT_LE(image.m_fX + image.m_fW, tw) << name;
        EXPECT_LE(image.m_fY + image.m_fH, th) << name;
        SQvEUINamedImage found;
        EXPECT_TRUE(QvnFindUIImage(name, found)) << name;
    }
    // The scoreboard's band at the size its layout is made for.
    EXPECT_EQ(atlas.GetImage("simulador\\banda-marcador").m_fW, 600.0f);
    EXPECT_EQ(atlas.GetImage("simulador\\banda-marcador").m_fH, 110.0f);
}

// Every kit design a club's data or the keepers' default kits name has its small shirt on the shields sheet
// (the line-ups and the pre-match pitch draw it), home and away.
TEST_F(QvnImageAtlasGameTest, EveryKitDesignHasItsSmallShirt)
{
    const CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    CQvnEquipo::SLayout layout;
    CQvEColor a, b, c;
    // A design per letter, and none (the default shirts).
    for (char design = 'A'; design <= 'Q'; ++design)
    {
        const CQvEString file = design == 'Q' ? CQvEString() : CQvEString::FromFormat("KitPlayerTemplateA%c", design);
        layout.keeperShirt.sTemplate = layout.homeShirt.sTemplate = layout.awayShirt.sTemplate = file;
        for (const bool keeper : {true, false})
            for (const bool home : {true, false})
            {
                const std::string name =
                    std::string("shields\\") + layout.GetShirtsPreviewTemplate(keeper, home, a, b, c).c_str();
                EXPECT_TRUE(atlas.Has(name.c_str())) << name;
            }
    }
}

TEST_F(QvnImageAtlasGameTest, CreatorsAndTextStylesGiveElementsTheirImagesFontsAndSizes)
{
    std::unique_ptr<CQvEUIButton> button(CQvnImageAtlas::CreateButton("Aceptar", "default"));
    ASSERT_NE(button, nullptr);
    const SAtlasImage& boton = CQvnImageAtlas::GetInstance().GetImage("boton");
    // The image's size, not the caption's; font "h4", white text.
    EXPECT_EQ(button->m_fWidth, boton.m_fW);
    EXPECT_EQ(button->m_fHeight, boton.m_fH);
    EXPECT_STREQ(button->m_Caption.c_str(), "Aceptar");
    ASSERT_NE(button->m_pFont, nullptr);
    EXPECT_STREQ(button->m_pFont->GetName().c_str(), "h4");
    for (const char* state : {"on", "over", "off"})
    {
        CQvEUIImage* image = button->GetState(state);
        ASSERT_NE(image, nullptr) << state;
        EXPECT_EQ(image->m_uPaint, CQvEUIImage::E_BITMAP);
        ASSERT_NE(image->FindFrame(0), nullptr);
        EXPECT_EQ(image->FindFrame(0)->m_tTexture.m_pResource, boton.m_tTexture.m_pResource);
        EXPECT_EQ(image->m_tTextColor.ToARGB(), 0xFFFFFFFFu);
    }
    std::unique_ptr<CQvEUIButton> folder(CQvnImageAtlas::CreateButton("", "carpeta"));
    ASSERT_NE(folder, nullptr);
    const CQvEBox2 over = folder->GetState("over")->FindFrame(0)->m_tTexRect;
    const CQvEBox2 expected = CQvnImageAtlas::GetInstance().GetImage("ico_carpeta_over").GetTexCoords();
    EXPECT_EQ(over.min.x, expected.min.x);
    EXPECT_EQ(over.min.y, expected.min.y);

    // Text styles: named fonts without regard to case for the "hn" ones, else exact.
    std::unique_ptr<CQvEUILabel> label(CQvnImageAtlas::CreateLabel("Liga", "HN22"));
    ASSERT_NE(label->m_pFont, nullptr);
    EXPECT_STREQ(label->m_pFont->GetName().c_str(), "hn22");
    EXPECT_GT(label->m_fWidth, 0.0f);
    EXPECT_LT(label->m_fWidth, 100.0f);
    std::unique_ptr<CQvEUILabel> plain(new CQvEUILabel(0.0f, 0.0f, 300.0f, 300.0f, "Liga"));
    plain->SetColor(0xFF102030u);
    CQvEFont* own = plain->SetFont("hn16");
    ASSERT_NE(own, nullptr);
    CQvnImageAtlas::ApplyTextStyle(plain.get(), "H1");
    EXPECT_EQ(plain->m_pFont, own);
    EXPECT_EQ(plain->GetState("on")->m_tTextColor.ToARGB(), 0xFF102030u);
    // Still fitted to its caption.
    EXPECT_LT(plain->m_fWidth, 300.0f);

    // An icon at the image's size, its borders as fractions of the sheet.
    std::unique_ptr<CQvEUIIcon> icon(
        CQvnImageAtlas::CreateQvEUIIcon("general\\sombra_70", CQvEVector2(70.0f, 70.0f), CQvEVector2(70.0f, 70.0f)));
    ASSERT_NE(icon, nullptr);
    const SAtlasImage& shadow = CQvnImageAtlas::GetInstance().GetImage("general\\sombra_70");
    EXPECT_EQ(icon->m_fWidth, shadow.m_fW);
    float tw = 0.0f, th = 0.0f;
    shadow.GetTextureSize(tw, th);
    EXPECT_FLOAT_EQ(icon->GetState("on")->FindFrame(0)->m_vBorderLU.x, 70.0f / tw);
    EXPECT_FLOAT_EQ(icon->GetState("on")->FindFrame(0)->m_vBorderRD.y, 70.0f / th);
}

} // namespace
