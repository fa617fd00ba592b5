// Kits and shields: the data files' readers, the goalkeeper kit presets,
// derived strip names and the saved keys.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "club/QvnEquipo.h"
#include "core/QvECrc32.h"
#include "gamedata/QvnJObject.h"

namespace {
using SLayout = CQvnEquipo::SLayout;

pugi::xml_node Elemento(pugi::xml_document& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return doc.first_child();
}

uint32_t Argb(const CQvEColor& c) { return c.ToARGB(); }
} // namespace

TEST(QvnEquipoLayoutTest, KitWithOnlyTheHomeShirt)
{
    g_RandomState = kRandomInitialState;
    pugi::xml_document doc;
    SLayout layout;
    layout.ReadKit(
        Elemento(doc, "<kit><player_home_shirt_template_file>KitPlayerTemplateAE</player_home_shirt_template_file>"
                      "<player_home_shirt_col_a>102030</player_home_shirt_col_a>"
                      "<player_home_shirt_col_b>FF0000</player_home_shirt_col_b>"
                      "<player_home_shirt_col_c>zz</player_home_shirt_col_c></kit>"));
    for (const SLayout::SPrenda* g : {&layout.homeShirt, &layout.homeShorts, &layout.homeSocks, &layout.awayShirt,
                                      &layout.awayShorts, &layout.awaySocks})
        EXPECT_STREQ(g->sTemplate.c_str(), "KitPlayerTemplateAE");
    EXPECT_EQ(Argb(layout.homeShirt.colA), 0xff102030u);
    EXPECT_EQ(Argb(layout.homeSocks.colB), 0xffff0000u);
    // A colour that does not convert keeps silver.
    EXPECT_EQ(Argb(layout.homeShirt.colC), 0xffc0c0c0u);
    EXPECT_EQ(Argb(layout.awayShirt.colA), 0xffc0c0c0u);
    EXPECT_EQ(Argb(layout.awaySocks.colB), 0xffc0c0c0u);
    const std::string keeper = layout.keeperShirt.sTemplate.c_str();
    EXPECT_EQ(keeper.rfind("KitPlayerTemplateA", 0), 0u);
    // Strips follow the home shirt.
    EXPECT_STREQ(layout.sStripSuffix1.c_str(), "BA");
    EXPECT_STREQ(layout.sShortStrip1.c_str(), "ShirtStripShortTemplateBA");
    EXPECT_STREQ(layout.sLongStrip1.c_str(), "ShirtStripLongTemplateBA");
    EXPECT_STREQ(layout.sShortStrip2.c_str(), "ShirtStripShortTemplateGA");
    EXPECT_STREQ(layout.sLongStrip2.c_str(), "ShirtStripLongTemplateGA");
    EXPECT_EQ(Argb(layout.stripTemplateColA), 0xff102030u);
}

TEST(QvnEquipoLayoutTest, StripSuffixesOfTheHomeShirt)
{
    const struct
    {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {
        {"KitPlayerTemplateAN", "BA", "GA"},
        {"KitPlayerTemplateAQ", "CA", "GA"},
        {"KitPlayerTemplateAL", "DA", "AA"},
        {"KitPlayerTemplateAO", "EA", "GA"},
        {"KitPlayerTemplateAH", "FA", "CA"},
        {"KitPlayerTemplateAI", "GA", "BA"},
        {"KitPlayerTemplateAJ", "HA", "AA"},
        {"KitPlayerTemplateAP", "AA", "DA"},
        {"AB", "DA", "AA"},
        {"", "DA", "AA"},
    };
    for (const auto& c : cases)
    {
        SLayout layout;
        layout.homeShirt.sTemplate = c.name;
        layout.UpdateStripTemplates();
        EXPECT_STREQ(layout.sStripSuffix1.c_str(), c.first) << c.name;
        EXPECT_STREQ(layout.sStripSuffix2.c_str(), c.second) << c.name;
    }
}

TEST(QvnEquipoLayoutTest, KeeperPresetStandsApartFromBothShirts)
{
    // The home and away shirts wear the dominant colours of the first four
    // presets: only presets 5 to 8 may be chosen.
    const std::string xml =
        "<kit><player_home_shirt_template_file>KitPlayerTemplateAA</player_home_shirt_template_file>"
        "<player_home_shirt_col_a>262626</player_home_shirt_col_a>"
        "<player_home_shirt_col_b>ff3936</player_home_shirt_col_b>"
        "<player_away_shirt_col_a>b2ff28</player_away_shirt_col_a>"
        "<player_away_shirt_col_b>116f40</player_away_shirt_col_b></kit>";
    for (uint32_t seed = 1; seed <= 24; ++seed)
    {
        g_RandomState = seed * 2654435761u;
        pugi::xml_document doc;
        SLayout layout;
        layout.ReadKit(Elemento(doc, xml));
        const std::string t = layout.keeperShirt.sTemplate.c_str();
        EXPECT_TRUE(t == "KitPlayerTemplateAM" || t == "KitPlayerTemplateAC" || t == "KitPlayerTemplateAH" ||
                    t == "KitPlayerTemplateAL")
            << seed << " " << t;
    }
    // The keeper's own elements are read when the file names his shirt.
    pugi::xml_document doc;
    SLayout layout;
    layout.ReadKit(
        Elemento(doc, "<kit><player_keeper_shirt_template_file>KitPlayerTemplateAB</player_keeper_shirt_template_file>"
                      "<player_keeper_shirt_col_a>00ff00</player_keeper_shirt_col_a></kit>"));
    EXPECT_STREQ(layout.keeperSocks.sTemplate.c_str(), "KitPlayerTemplateAB");
    EXPECT_EQ(Argb(layout.keeperSocks.colA), 0xff00ff00u);
}

TEST(QvnEquipoLayoutTest, ColourListsAndPreview)
{
    const CQvEColor a(0xff000000u), b(0xffffffffu);
    EXPECT_EQ(SLayout::GetTemplateColors("KitPlayerTemplateAD", a, b).size(), 1u);
    EXPECT_EQ(SLayout::GetTemplateColors("KitPlayerTemplateAK", a, b)[0], b);
    EXPECT_EQ(SLayout::GetTemplateColors("KitPlayerTemplateAB", a, b).size(), 2u);
    EXPECT_EQ(GetDistanciaColores({}, {a}), 3.4028235e38f);
    EXPECT_EQ(GetDistanciaColores({a, b}, {b}), 0.0f);
    // Black to white is 100 in L*: 10000 squared.
    EXPECT_NEAR(GetDistanciaColores({a}, {b}), 10000.0f, 1.0f);

    SLayout layout;
    layout.keeperShirt.sTemplate = "";
    CQvEColor ca, cb, cc;
    EXPECT_STREQ(layout.GetShirtsPreviewTemplate(true, false, ca, cb, cc).c_str(), "ShirtsPreviewTemplateDA");
    EXPECT_STREQ(layout.GetShirtsPreviewTemplate(true, true, ca, cb, cc).c_str(), "ShirtsPreviewTemplateAA");
    layout.awayShirt.sTemplate = "KitPlayerTemplateAF";
    EXPECT_STREQ(layout.GetShirtsPreviewTemplate(false, false, ca, cb, cc).c_str(), "ShirtsPreviewTemplateAF");
}

TEST(QvnEquipoLayoutTest, ShieldFileAndSummary)
{
    pugi::xml_document doc;
    SLayout layout;
    layout.ReadShield(Elemento(doc, "<s><shield_background>ShieldBackgroundAC</shield_background>"
                                    "<shield_template>ShieldTemplateAB</shield_template>"
                                    "<shield_frame>ShieldFrameAD</shield_frame><col_a>0000ff</col_a></s>"));
    EXPECT_STREQ(layout.sShieldBorder.c_str(), "ShieldBorderAC");
    EXPECT_EQ(Argb(layout.shieldColA), 0xff0000ffu);
    EXPECT_EQ(Argb(layout.shieldColB), 0xffc0c0c0u);
    EXPECT_EQ(Argb(layout.shieldColD), 0xffffffffu);

    SLayout::SEscudoResumen summary;
    summary.sBackground = "ShieldBackgroundAE";
    summary.sFrame = "ShieldFrameAA";
    summary.colA = 0x80112233u;
    layout.SetShieldFromSummary(summary);
    EXPECT_STREQ(layout.sShieldBorder.c_str(), "ShieldBorderAE");
    EXPECT_EQ(Argb(layout.shieldColA), 0x80112233u);
}

TEST(QvnEquipoLayoutTest, SavedKeysAndStripsRecomputed)
{
    SLayout layout;
    layout.homeShirt.sTemplate = "KitPlayerTemplateAI";
    layout.homeShirt.colB = CQvEColor(0xff123456u);
    layout.awaySocks.colC = CQvEColor(0x7f000000u);
    layout.sShieldFrame = "ShieldFrameAB";
    CQvnJParam root;
    layout.Serialize(&root);
    CQvnJObject* kits = root.GetChild("equipation");
    EXPECT_EQ(kits->GetChild("home_shirt_template")->GetType(), CQvnJObject::E_TEXT);
    EXPECT_EQ(kits->GetChild("home_shirt_colB")->GetUInt(), 0xff123456u);
    EXPECT_EQ(kits->GetChild("away_socks_colC")->GetUInt(), 0x7f000000u);
    EXPECT_FALSE(root.HasChild("strip"));
    EXPECT_EQ(root.GetChild("shield")->GetChild("colD")->GetUInt(), 0xffffffffu);

    SLayout loaded;
    loaded.Deserialize(&root);
    EXPECT_STREQ(loaded.homeShirt.sTemplate.c_str(), "KitPlayerTemplateAI");
    EXPECT_EQ(Argb(loaded.homeShirt.colB), 0xff123456u);
    EXPECT_EQ(Argb(loaded.awaySocks.colC), 0x7f000000u);
    EXPECT_STREQ(loaded.sShieldFrame.c_str(), "ShieldFrameAB");
    EXPECT_STREQ(loaded.sShortStrip1.c_str(), "ShirtStripShortTemplateGA");
    EXPECT_STREQ(loaded.sShortStrip2.c_str(), "ShirtStripShortTemplateBA");
    EXPECT_EQ(Argb(loaded.stripColB), 0xff123456u);
}
