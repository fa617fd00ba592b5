// The team editor's rules: the parent candidates, the country's club list,
// the shield names read back and the atlas probing, the garments a kit
// change reaches, the colour conversion and the kit material's name.
#include <gtest/gtest.h>

#include "club/QvnEquipo.h"
#include "club/ports/QvnWorldPort.h"
#include "game/QvnMain.h"
#include "screens/QvnImageAtlas.h"
#include "screens/scr/QvnScrEditor.h"
#include "screens/widgets/QvnUIEquipationModel.h"
#include "screens/widgets/inputs/QvnUIColorEditor.h"

namespace {

class QvnScrEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { g_pQvnMain = &m_main; }
    void TearDown() override { g_pQvnMain = nullptr; }
    CQvnEquipo* Club(int32_t id, const char* name, int32_t pais, uint8_t division, int32_t parent = 0)
    {
        auto* club = new CQvnEquipo(id);
        club->m_sNombreLargo = name;
        club->m_iPais = pais;
        club->m_uDivision = division;
        club->m_iParent = parent;
        EXPECT_TRUE(QvnWorldPort().InsertEquipo(club));
        return club;
    }
    CQvnMain m_main;
};

} // namespace

TEST_F(QvnScrEditorTest, ParentCandidatesAreTheCountrysClubsOneDivisionUpWithAFreeReserveSlot)
{
    CQvnEquipo* top1 = Club(1, "Top Uno", 1, 0);
    CQvnEquipo* top2 = Club(2, "Top Dos", 1, 0);
    Club(3, "Top Tres", 1, 0);
    Club(4, "Extranjero", 2, 0);
    CQvnEquipo* second = Club(10, "Segunda", 1, 1, 1);
    Club(11, "Reserva de Tres", 1, 1, 3);
    CQvnEquipo* third = Club(20, "Tercera", 1, 2);

    TQvEDArray<CQvnEquipo*> out;
    CQvnScrEditor::GetParentCandidates(second, out);
    // Club 3 already has another reserve club; club 1's reserve is this one.
    ASSERT_EQ(out.count, 2u);
    EXPECT_EQ(out[0], top1);
    EXPECT_EQ(out[1], top2);
    CQvnScrEditor::GetParentCandidates(top1, out);
    EXPECT_EQ(out.count, 0u) << "the top division has no parent choice";
    CQvnScrEditor::GetParentCandidates(third, out);
    ASSERT_EQ(out.count, 2u) << "exactly one division up";
    EXPECT_EQ(out[0], second);
    third->m_iParent = 10;
    CQvnScrEditor::GetParentCandidates(third, out);
    EXPECT_EQ(out.count, 2u) << "its own parent stays a candidate";

    // The country's list by name bytes, then id; 246 lists every club.
    Club(5, "Top Dos", 1, 0);
    CQvnScrEditor::GetClubsOfCountry(1, out);
    ASSERT_EQ(out.count, 7u);
    EXPECT_STREQ(out[0]->m_sNombreLargo.c_str(), "Reserva de Tres");
    EXPECT_EQ(out[3]->m_iId, 2);
    EXPECT_EQ(out[4]->m_iId, 5);
    CQvnScrEditor::GetClubsOfCountry(246, out);
    EXPECT_EQ(out.count, 8u);
}

TEST(QvnScrEditorRulesTest, ShieldNamesReadBackAndTheAtlasProbingStopsAtTheFirstGap)
{
    EXPECT_EQ(CQvnScrEditor::ShapeLetter("ShieldFrameCA"), 'C');
    EXPECT_EQ(CQvnScrEditor::TemplateLetter("ShieldTemplateBD"), 'D');
    EXPECT_EQ(CQvnScrEditor::ShapeLetter(""), 'A');

    CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    for (const char* name : {"shields\\ShieldFrameAA", "shields\\ShieldFrameBA", "shields\\ShieldFrameDA",
                             "shields\\ShieldTemplateBA", "shields\\ShieldTemplateBB"})
        atlas.AddImage(name, SAtlasImage{});
    TQvEDArray<char> letters;
    CQvnScrEditor::ListShapes(letters);
    ASSERT_GE(letters.count, 2u);
    EXPECT_EQ(letters[1], 'B');
    if (!atlas.Has("shields\\ShieldFrameCA"))
        EXPECT_EQ(letters.count, 2u) << "D is never reached";
    CQvnScrEditor::ListTemplates('B', letters);
    EXPECT_GE(letters.count, 2u);
    CQvnScrEditor::ListTemplates('Z', letters);
    EXPECT_EQ(letters.count, 0u) << "a shape without templates";
}

TEST(QvnScrEditorRulesTest, TheAllGarmentReachesShirtShortsAndSocksOfTheSelectedKit)
{
    CQvnEquipo::SLayout layout;
    CQvnEquipo::SLayout::SPrenda* out[3];
    CQvnScrEditor::KitGarments(layout, 2, 0, out);
    EXPECT_EQ(out[0], &layout.keeperShirt);
    EXPECT_EQ(out[1], &layout.keeperShorts);
    EXPECT_EQ(out[2], &layout.keeperSocks);
    CQvnScrEditor::KitGarments(layout, 1, 2, out);
    EXPECT_EQ(out[0], nullptr);
    EXPECT_EQ(out[1], &layout.awayShorts);
    EXPECT_EQ(out[2], nullptr);
    EXPECT_EQ(&CQvnScrEditor::ShownGarment(layout, 0, 0), &layout.homeShirt) << "all: the shirt is shown";
    EXPECT_EQ(&CQvnScrEditor::ShownGarment(layout, 0, 3), &layout.homeSocks);
}

TEST(QvnScrEditorRulesTest, HsvConversionCountsAHueOfOneAsZero)
{
    struct SCase
    {
        SQvnHsv hsv;
        CQvEColor rgb;
    };
    for (const SCase c :
         {SCase{{0.0f, 1.0f, 1.0f}, CQvEColor(1, 0, 0, 1)}, SCase{{1.0f, 1.0f, 1.0f}, CQvEColor(1, 0, 0, 1)},
          SCase{{1.0f / 3.0f, 1.0f, 1.0f}, CQvEColor(0, 1, 0, 1)},
          SCase{{2.0f / 3.0f, 1.0f, 0.5f}, CQvEColor(0, 0, 0.5f, 1)},
          SCase{{0.5f, 0.0f, 0.25f}, CQvEColor(0.25f, 0.25f, 0.25f, 1)}})
    {
        const CQvEColor rgb = QvnHsvToRgb(c.hsv);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f) << c.hsv.h;
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f) << c.hsv.h;
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f) << c.hsv.h;
    }
    const SQvnHsv back = QvnRgbToHsv(CQvEColor(1.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_NEAR(back.h, 5.0f / 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(back.s, 1.0f);
    EXPECT_FLOAT_EQ(back.v, 1.0f);
}

TEST(QvnScrEditorRulesTest, TheKitMaterialIsNamedByTheCrcOfItsTemplatesAndColours)
{
    CQvnEquipo::SLayout layout;
    layout.awayShirt.sTemplate = "KitPlayerTemplateAA";
    layout.awayShorts.sTemplate = "KitPlayerTemplateAB";
    layout.awaySocks.sTemplate = "KitPlayerTemplateAC";
    const uint32_t colours[9] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u,
                                 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu, 0xFF000000u};
    CQvnEquipo::SLayout::SPrenda* garments[3] = {&layout.awayShirt, &layout.awayShorts, &layout.awaySocks};
    for (int i = 0; i < 3; ++i)
    {
        garments[i]->colA = CQvEColor(colours[3 * i]);
        garments[i]->colB = CQvEColor(colours[3 * i + 1]);
        garments[i]->colC = CQvEColor(colours[3 * i + 2]);
    }
    // zlib's crc32 over the three names and the nine colours' little-endian bytes.
    const CQvnUIEquipationModel::SKit away = CQvnUIEquipationModel::GetKit(layout, false, false);
    EXPECT_STREQ(CQvnUIEquipationModel::MaterialName(away).c_str(), "Soccer_Player_editor_0x64906885");
    // The keeper's kit takes colours A, B and C of each of its garments; equal kits share the name.
    layout.keeperShirt = layout.awayShirt;
    layout.keeperShorts = layout.awayShorts;
    layout.keeperSocks = layout.awaySocks;
    EXPECT_STREQ(CQvnUIEquipationModel::MaterialName(CQvnUIEquipationModel::GetKit(layout, false, true)).c_str(),
                 "Soccer_Player_editor_0x64906885");
    EXPECT_STRNE(CQvnUIEquipationModel::MaterialName(CQvnUIEquipationModel::GetKit(layout, true, false)).c_str(),
                 "Soccer_Player_editor_0x64906885");
}
