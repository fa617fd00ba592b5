// The club's strip (its layers and shader instance), the detail card (the
// division texts, a long name squeezed sideways) and the team summary.
#include <gtest/gtest.h>

#include <string>

#include "club/QvnEquipo.h"
#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

// The named fonts of the titles and cards ("hnOb", "hn18", "hn22") from the fixed-width face.
void AddCardFaces(CWidgetFixture& ui)
{
    for (const char* face : {"LiberationSans", "LiberationSansItalic"})
        ui.m_tFiles.Dir().Write(std::string("Textures/Fonts/") + face + ".ttf", MonoFaceBytes());
}

} // namespace

namespace {

void AddPictures()
{
    for (const char* name : {"shields\\ShieldBackgroundAA", "shields\\ShieldBorderAA", "shields\\ShieldTemplateAA",
                             "shields\\ShieldFrameAA"})
        CWidgetFixture::AddPicture(name, 40.0f, 50.0f);
    CWidgetFixture::AddPicture("shields\\ShirtStripShortBackground", 64.0f, 16.0f);
    CWidgetFixture::AddPicture("shields\\ShirtStripShortTemplateDA", 64.0f, 16.0f);
    CWidgetFixture::AddPicture("general\\pcircle_mask_in", 128.0f, 128.0f);
    CWidgetFixture::AddPicture("mercado\\frame_seleccion_equipos", 660.0f, 100.0f);
    CWidgetFixture::AddPicture("flags\\flag_IT", 48.0f, 32.0f);
}

class CTexts
{
public:
    CTexts()
    {
        for (const char* key :
             {"SCR_MAPA_EQUIPOS_DIVISION_1", "SCR_MAPA_EQUIPOS_DIVISION_2", "SCR_MAPA_EQUIPOS_DIVISION_3"})
            CQvETranslateTable::Get().Insert(key, CQvEString(key) + "_TEXTO");
        CQvETranslateTable::Get().Insert("MAIN_IDENTIFICADOR_PAIS_02", "IT");
        CQvETranslateTable::Get().Insert("MAIN_NOMBRE_PAIS_02", "Italia");
        CQvETranslateTable::Get().Insert("SCR_DIRECCIONDEPORTIVA_LIGA", "%s - %s");
    }
    ~CTexts() { CQvETranslateTable::Get().Clear(); }
};

} // namespace

TEST(QvnUITeamFrameTest, TheStripTakesTheClubsLayersAndAShaderInstanceByClubAndMask)
{
    CWidgetFixture ui;
    AddPictures();
    CQvnEquipo club(12);
    club.m_tLayout.sShortStrip1 = "ShirtStripShortTemplateDA";
    struct SCase
    {
        bool stripOnly, masked;
        const char* instance;
        const char* second;
    } const cases[] = {{true, false, "DA_UI_TeamBackFrame_12", "shields\\ShirtStripShortBackground"},
                       {false, false, "DA_UI_TeamBackFrame_12", "shields\\ShirtStripShortTemplateDA"},
                       {false, true, "DA_UI_TeamBackFrame_Mask_12", "shields\\ShirtStripShortTemplateDA"}};
    for (const SCase& c : cases)
    {
        CQvnUITeamBackFrame frame(&club, c.stripOnly, c.masked);
        const CQvEUIImage* on = frame.GetState("on");
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(on->m_uPaint, CQvEUIImage::E_BITMAP_SHADER);
        EXPECT_STREQ(on->m_tShader.m_sName.c_str(), c.instance);
        EXPECT_NE(on->FindFrame(1), nullptr) << "the colours come from a second picture: " << c.second;
        EXPECT_FLOAT_EQ(on->m_tColorFill.a, 0.7f);
        EXPECT_FLOAT_EQ(frame.m_fWidth, 64.0f) << "sized to the background";
    }
    // Not sized: the element keeps its size.
    CQvnUITeamBackFrame frame(&club, true, false);
    frame.m_fWidth = 70.0f;
    frame.Set(&club, false, false, false);
    EXPECT_FLOAT_EQ(frame.m_fWidth, 70.0f);
}

TEST(QvnUITeamFrameTest, TheDetailCardShowsTheDivisionAndSqueezesALongName)
{
    CWidgetFixture ui;
    AddCardFaces(ui);
    AddPictures();
    const CTexts texts;
    CQvnEquipo club(12);
    club.m_iPais = 2;
    struct SCase
    {
        uint8_t division;
        const char* text;
    } const cases[] = {{0, "SCR_MAPA_EQUIPOS_DIVISION_1_TEXTO"},
                       {1, "SCR_MAPA_EQUIPOS_DIVISION_2_TEXTO"},
                       {2, "SCR_MAPA_EQUIPOS_DIVISION_3_TEXTO"},
                       {5, "SCR_MAPA_EQUIPOS_DIVISION_3_TEXTO"}};
    for (const SCase& c : cases)
    {
        club.m_uDivision = c.division;
        club.m_sNombreLargo = "Sur";
        CQvnUITeamDetailFrame card(&club);
        EXPECT_STREQ(card.GetDivisionLabel()->m_Caption.c_str(), c.text);
        EXPECT_STREQ(card.GetCountryLabel()->m_Caption.c_str(), "Italia");
        EXPECT_FLOAT_EQ(card.GetNameLabel()->m_fTextScaleX, 1.0f) << "a short name keeps its scale";
    }
    club.m_sNombreLargo = "Sociedad Deportiva Atletica del Sur";
    CQvnUITeamDetailFrame card(&club);
    CQvEUILabel* name = card.GetNameLabel();
    EXPECT_LT(name->m_fTextScaleX, 1.0f);
    EXPECT_FLOAT_EQ(name->m_fTextScaleY, 1.0f) << "squeezed sideways only";
    EXPECT_NEAR(name->GetTextPixelWidth(), name->m_fWidth - 6.0f, 0.5f);
    EXPECT_FLOAT_EQ(name->m_fWidth, 105.0f);
    EXPECT_FLOAT_EQ(card.m_fWidth, 660.0f);
}

TEST(QvnUITeamFrameTest, TheTeamSummaryIsBuiltForAClubAndNotForTheFreeAgents)
{
    CWidgetFixture ui;
    AddPictures();
    const CTexts texts;
    CQvnEquipo freeAgents(0), club(12);
    club.m_iPais = 2;
    club.m_sNombreLargo = "Roma Norte";
    CQvEUIElement frame(0.0f, 0.0f, 600.0f, 120.0f, nullptr);
    QvnUI::BuildTeamFrame(&frame, nullptr);
    QvnUI::BuildTeamFrame(&frame, &freeAgents);
    EXPECT_EQ(frame.m_aChildren.count, 0u);
    QvnUI::BuildTeamFrame(&frame, &club);
    ASSERT_EQ(frame.m_aChildren.count, 5u) << "shield, rating, name, flag, league";
    EXPECT_FLOAT_EQ(frame.m_aChildren[0]->GetAbsBox().GetCenter().x, 46.0f);
    EXPECT_FLOAT_EQ(frame.m_aChildren[0]->GetAbsBox().GetCenter().y, 45.0f);
    EXPECT_STREQ(frame.m_aChildren[2]->m_Caption.c_str(), "ROMA NORTE");
    EXPECT_FLOAT_EQ(frame.m_aChildren[3]->m_fWidth, 48.0f * 0.6f) << "the flag at 60 %";
    EXPECT_STREQ(frame.m_aChildren[4]->m_Caption.c_str(), "ITALIA - ") << "no league without a game";
}
