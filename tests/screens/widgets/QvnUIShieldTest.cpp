// The shield composed from the layout's pictures by mode, its shader
// instances, the custom pictures of a mod, and the shine's crop and anchor.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "club/QvnEquipo.h"
#include "game/QvnMain.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/WidgetTestSupport.h"

using namespace qvtest;

namespace {

SQvnShieldLayout TestLayout()
{
    SQvnShieldLayout layout;
    layout.sBackground = "FondoA";
    layout.sBorder = "BordeA";
    layout.sTemplate = "PlantillaA";
    layout.sFrame = "MarcoA";
    layout.colD = CQvEColor(0.2f, 0.4f, 0.6f, 1.0f);
    return layout;
}

void AddShieldPictures()
{
    CWidgetFixture::AddPicture("shields\\FondoA", 100.0f, 120.0f);
    CWidgetFixture::AddPicture("shields\\BordeA", 110.0f, 130.0f);
    CWidgetFixture::AddPicture("shields\\PlantillaA", 100.0f, 120.0f);
    CWidgetFixture::AddPicture("shields\\MarcoA", 100.0f, 120.0f);
}

int UniqueNumber(const CQvnUIShield& shield)
{
    const std::string name = shield.GetOverlay()->GetState("on")->m_tShader.m_sName.c_str();
    const std::string prefix = "DA_UI_Shield_Unique";
    return name.rfind(prefix, 0) == 0 ? std::stoi(name.substr(prefix.size())) : -1;
}

} // namespace

TEST(QvnUIShieldTest, ModesSizeTheShieldAndLayItsParts)
{
    CWidgetFixture ui;
    AddShieldPictures();
    struct SCase
    {
        int32_t mode;
        float width, height;
        uint32_t children;
    } const cases[] = {{0, 90.0f, 108.0f, 2}, {2, 100.0f, 120.0f, 2}, {1, 110.0f, 130.0f, 3}, {7, 110.0f, 130.0f, 3}};
    for (const SCase& c : cases)
    {
        CQvnUIShield shield(5, TestLayout(), c.mode);
        EXPECT_FLOAT_EQ(shield.m_fWidth, c.width) << c.mode;
        EXPECT_FLOAT_EQ(shield.m_fHeight, c.height) << c.mode;
        EXPECT_EQ(shield.m_aChildren.count, c.children) << c.mode;
        ASSERT_NE(shield.GetOverlay(), nullptr);
        EXPECT_EQ(shield.GetOverlay()->GetState("on")->m_uPaint, CQvEUIImage::E_BITMAP_SHADER);
        EXPECT_EQ(shield.GetOverlay()->m_fWidth, c.width) << "the parts take the shield's size";
    }
}

TEST(QvnUIShieldTest, UniqueShieldsGetNumberedInstancesAndClubsShareTheirs)
{
    CWidgetFixture ui;
    AddShieldPictures();
    CQvnUIShield first(5, TestLayout(), 1);
    CQvnUIShield second(5, TestLayout(), 1);
    EXPECT_GE(UniqueNumber(first), 0);
    EXPECT_EQ(UniqueNumber(second), UniqueNumber(first) + 1);
    CQvnUIShield shared(nullptr, 1);
    EXPECT_EQ(std::string(shared.GetOverlay()->GetState("on")->m_tShader.m_sName.c_str()), "DA_UI_Shield_0");
}

TEST(QvnUIShieldShineTest, AddAnchorsTheCroppedShineAtTheTopRight)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("lights\\shine", 400.0f, 100.0f);
    CQvEUIElement panel(0.0f, 0.0f, 200.0f, 300.0f, "");
    CQvnUIShine* shine = CQvnUIShine::Add(&panel, -20.0f, false);
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->m_fWidth, 180.0f);
    EXPECT_EQ(shine->m_fHeight, 100.0f) << "no taller than the picture";
    const CQvEBox2 box = shine->GetAbsBox();
    EXPECT_FLOAT_EQ(box.max.x, 180.0f);
    EXPECT_FLOAT_EQ(box.min.y, 0.0f);
    EXPECT_FALSE(shine->m_bEnabled);

    // Narrower than the element and not asked to the right: at the top-left.
    CQvEUIElement wide(0.0f, 0.0f, 600.0f, 300.0f, "");
    CQvnUIShine* left = CQvnUIShine::Add(&wide, 0.0f, false);
    EXPECT_FLOAT_EQ(left->GetAbsBox().min.x, 0.0f);
    EXPECT_EQ(left->m_fWidth, 400.0f);
}

TEST(QvnUIShieldTest, ACustomPictureReplacesTheShieldAndAnUnreadableOneLeavesTheTemplate)
{
    CWidgetFixture ui;
    AddShieldPictures();
    std::ifstream in(std::string(QV_TEST_FIXTURES) + "/images/image.png", std::ios::binary);
    std::stringstream png;
    png << in.rdbuf();
    ui.m_tFiles.Dir().Write("mod/shields/00007.png", png.str());
    ui.m_tFiles.Dir().Write("mod/shields/00008.png", "not a picture at all");
    CQvnMain main;
    CQvnMain* saved = g_pQvnMain;
    g_pQvnMain = &main;
    CQvnEquipo custom(7), broken(8), plain(9);
    for (CQvnEquipo* club : {&custom, &broken, &plain})
    {
        club->m_tLayout.sShieldBackground = "FondoA";
        club->m_tLayout.sShieldBorder = "BordeA";
        club->m_tLayout.sShieldTemplate = "PlantillaA";
        club->m_tLayout.sShieldFrame = "MarcoA";
        main.m_mapEquipos[club->m_iId] = club;
    }
    LoadCustomShields("mod\\shields\\");
    for (int32_t mode : {0, 1, 2})
    {
        CQvnUIShield shield(&custom, mode);
        EXPECT_EQ(shield.m_aChildren.count, 0u) << "only the picture, mode " << mode;
        EXPECT_EQ(shield.GetOverlay(), nullptr);
        EXPECT_TRUE(shield.GetState("on")->HasTexture());
        shield.SetTeamColors(CQvEColor(1, 0, 0, 1), CQvEColor(0, 1, 0, 1), CQvEColor(0, 0, 1, 1));
    }
    CQvnUIShield unreadable(&broken, 1);
    EXPECT_NE(unreadable.GetOverlay(), nullptr) << "the template shield stays";
    CQvnUIShield none(&plain, 1);
    EXPECT_EQ(none.m_aChildren.count, 3u);
    main.m_mapEquipos.clear();
    g_pQvnMain = saved;
    ClearCustomShields();
}
