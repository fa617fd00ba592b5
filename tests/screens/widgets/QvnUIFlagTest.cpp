// The flag at its picture's size by scale, and the big shirt: its number's
// digits, its template by the kit, and one shader instance per club, kind of
// player and kit.
#include <gtest/gtest.h>

#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/widgets/QvnUIFlag.h"
#include "screens/widgets/WidgetTestSupport.h"

using namespace qvtest;

namespace {

void AddShirtPictures()
{
    CWidgetFixture::AddPicture("ficha\\ShirtsBig_BackgroundAA", 128.0f, 128.0f);
    CWidgetFixture::AddPicture("ficha\\ShirtsBig_LightingAA", 128.0f, 128.0f);
    for (const char* suffix : {"AA", "AB", "DA"})
        CWidgetFixture::AddPicture((std::string("ficha\\ShirtsBig_Template") + suffix).c_str(), 128.0f, 128.0f);
    for (int d = 0; d < 10; ++d)
        CWidgetFixture::AddPicture(("ficha\\ShirtsBig_NumberA" + std::to_string(d)).c_str(), 32.0f, 48.0f);
}

std::string Instance(const CQvnUIBigShirt& shirt)
{
    return shirt.GetTinted()->GetState("on")->m_tShader.m_sName.c_str();
}

// The digit pictures of the shirt's number, left to right.
std::string Digits(const CQvnUIBigShirt& shirt)
{
    std::string digits;
    for (uint32_t i = 1; i + 1 < shirt.m_aChildren.count; ++i)
    {
        EXPECT_FLOAT_EQ(shirt.m_aChildren[i]->GetAbsBox().GetCenter().y, 64.0f - 20.0f);
        digits += std::to_string(static_cast<int>(shirt.m_aChildren[i]->GetAbsBox().GetCenter().x - 64.0f)) + ":";
    }
    return digits;
}

} // namespace

TEST(QvnUIFlagTest, AFlagTakesItsPicturesSizeTimesTheScale)
{
    CWidgetFixture ui;
    CQvETranslateTable::Get().Insert("MAIN_IDENTIFICADOR_PAIS_03", "UK");
    CWidgetFixture::AddPicture("flags\\flag_UK", 48.0f, 32.0f);
    CQvnUIFlag whole(3, 1.0f);
    EXPECT_FLOAT_EQ(whole.m_fWidth, 48.0f);
    EXPECT_FLOAT_EQ(whole.m_fHeight, 32.0f);
    CQvnUIFlag half(3, 0.5f);
    EXPECT_FLOAT_EQ(half.m_fWidth, 24.0f);
    EXPECT_FLOAT_EQ(half.m_fHeight, 16.0f);
    CQvETranslateTable::Get().Clear();
}

TEST(QvnUIFlagTest, TheBigShirtShowsItsNumberAndSharesOneShaderPerClubPlayerKindAndKit)
{
    CWidgetFixture ui;
    AddShirtPictures();
    CQvnMain main;
    CQvnMain* saved = g_pQvnMain;
    g_pQvnMain = &main;
    CQvnEquipo club(9);
    club.m_tLayout.homeShirt.sTemplate = "KitPlayerTemplateAB";
    main.m_mapEquipos[9] = &club;
    CQvnJugador seven, ten, keeper;
    for (CQvnJugador* player : {&seven, &ten, &keeper})
        player->m_iEquipo = 9;
    seven.m_uDorsal = 7;
    ten.m_uDorsal = 10;
    keeper.m_uDorsal = 1;
    keeper.m_iPos = 0;
    seven.m_iPos = ten.m_iPos = 2;

    CQvnUIBigShirt a(&seven), b(&ten), gk(&keeper), away(&seven, false);
    EXPECT_FLOAT_EQ(a.m_fWidth, 128.0f);
    // The tinted layer first, the lighting last, the digits between.
    EXPECT_EQ(a.m_aChildren.count, 3u);
    EXPECT_EQ(Digits(a), "0:");
    EXPECT_EQ(b.m_aChildren.count, 4u);
    EXPECT_EQ(Digits(b), "-17:17:");
    const CQvEUIImage* tinted = a.GetTinted()->GetState("on");
    EXPECT_EQ(tinted->m_uPaint, CQvEUIImage::E_BITMAP_SHADER);
    EXPECT_NE(tinted->FindFrame(1), nullptr) << "the kit's template";

    EXPECT_EQ(Instance(a), "DA_UI_BigShirt_Mask_9_1_0");
    EXPECT_EQ(Instance(b), Instance(a)) << "one instance for the club's outfield home shirt";
    EXPECT_EQ(Instance(gk), "DA_UI_BigShirt_Mask_9_0_0");
    EXPECT_EQ(Instance(away), "DA_UI_BigShirt_Mask_9_1_1");

    // A new player rebuilds the shirt.
    a.SetPlayer(&ten);
    EXPECT_EQ(a.m_aChildren.count, 4u);
    main.m_mapEquipos.clear();
    g_pQvnMain = saved;
}
