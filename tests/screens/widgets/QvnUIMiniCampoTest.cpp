#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/LineupTestWorld.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/pitch/QvnMatchPitchView.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

// The on-image names of an element's direct children, in order.
std::vector<std::string> Pictures(const CQvEUIElement* e)
{
    std::vector<std::string> out;
    for (const CQvEUIElement* c : e->m_aChildren)
        out.push_back(c->m_Name.c_str());
    return out;
}

int Count(const std::vector<std::string>& names, const std::string& name)
{
    int n = 0;
    for (const std::string& s : names)
        n += s == name;
    return n;
}

} // namespace

// The small player widgets over a club of the line-up world, with pictures of known sizes.
class QvnUIMiniCampoTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        for (const char* name :
             {"alineacion\\campito", "alineacion\\campito_def", "alineacion\\campito_med", "alineacion\\campito_del"})
            qvtest::CWidgetFixture::AddPicture(name, 60.0f, 90.0f);
        qvtest::CWidgetFixture::AddPicture("alineacion\\campito_pos", 8.0f, 8.0f);
        qvtest::CWidgetFixture::AddPicture("alineacion\\campito_star", 12.0f, 12.0f);
        qvtest::CWidgetFixture::AddPicture("shields\\ShirtsPreviewBackgroundAA", 64.0f, 64.0f);
        for (int d = 0; d < 10; ++d)
            qvtest::CWidgetFixture::AddPicture(CQvEString::FromFormat("ficha\\ShirtsPreview_NumberA%d", d).c_str(),
                                               16.0f, 24.0f);
        for (const char* name : {"moral_bg", "moral1", "moral2", "moral3", "moral4", "moral5"})
            qvtest::CWidgetFixture::AddPicture(name, 8.0f, 8.0f);
        qvtest::CWidgetFixture::AddPicture("partido\\campo_back", 635.0f, 700.0f);
        qvtest::CWidgetFixture::AddPicture("alineacion\\demarcacion_campo", 240.0f, 360.0f);
        ManagerClub(18, true);
    }
    void TearDown() override
    {
        LineupWorld::TearDown();
        ClearImageAtlases();
    }
};

TEST_F(QvnUIMiniCampoTest, TheMiniPitchMarksAPlayersDemarcations)
{
    CQvnJugador* j = At(3);
    j->m_aDemarcaciones[1] = QVN_DEMARCACION_CENTRALDERECHO;
    CQvnUIMiniCampo pitch(j, 2.0f);
    EXPECT_FLOAT_EQ(pitch.m_fWidth, 120.0f);
    const std::vector<std::string> pictures = Pictures(&pitch);
    // His line's band, one secondary marker, his main marker last (on top).
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures.front(), "alineacion\\campito_def");
    EXPECT_EQ(pictures.back(), "alineacion\\campito_star");
    SQvPoint p;
    CQvnMain::GetPosicionMapa(j->m_aDemarcaciones[0], p);
    EXPECT_NEAR(pitch.m_aChildren[2]->GetAbsPosition(4).x, p.x * 120.0f, 0.01f);
    EXPECT_FLOAT_EQ(pitch.m_aChildren[2]->m_fWidth, 24.0f);
    // Without bands only the markers; "no demarcation" adds nothing.
    CQvnUIMiniCampo bare(j, 1.0f, "alineacion\\campito", false);
    EXPECT_EQ(Pictures(&bare).size(), 2u);
    CQvnUIMiniCampo none(QVN_DEMARCACION_INDEFINIDA, true);
    EXPECT_EQ(none.m_aChildren.count, 0u);
}

TEST_F(QvnUIMiniCampoTest, TheMiniShirtShowsTheNumberAndTheMoraleItsIcons)
{
    struct
    {
        uint8_t number;
        std::vector<std::string> digits;
        std::vector<float> xs;
    } cases[] = {{7, {"ficha\\ShirtsPreview_NumberA7"}, {0.0f}},
                 {23, {"ficha\\ShirtsPreview_NumberA2", "ficha\\ShirtsPreview_NumberA3"}, {-5.874346f, 5.874346f}}};
    for (const auto& c : cases)
    {
        CQvnJugador* j = At(4);
        j->m_uDorsal = c.number;
        CQvnUIMiniShirt shirt;
        BuildMiniShirt(&shirt, j, true, true, false);
        std::vector<std::string> digits;
        std::vector<float> xs;
        for (const CQvEUIElement* child : shirt.m_aChildren)
            if (std::string(child->m_Name.c_str()).rfind("ficha\\", 0) == 0)
            {
                digits.push_back(child->m_Name.c_str());
                xs.push_back(child->m_vPos.x);
            }
        EXPECT_EQ(digits, c.digits) << int(c.number);
        EXPECT_EQ(xs, c.xs) << int(c.number);
    }
    // With labels: the name twice (shadow and text) and the performance badge inside the shirt.
    CQvnUIMiniShirt labelled;
    BuildMiniShirt(&labelled, At(4), true, false, false);
    EXPECT_EQ(labelled.m_aChildren.count, 1u + 2u + 2u) << "shirt, two digits, two names";

    // Morale: icons from 0.2 of the scale on, one name for all of them.
    const struct
    {
        float moral;
        int icons;
        const char* name;
    } moods[] = {{10.0f, 0, ""}, {25.0f, 1, "moral1"}, {64.35f, 3, "moral3"}, {99.0f, 5, "moral5"}};
    for (const auto& m : moods)
    {
        CQvnJugador* j = At(5);
        j->m_tMoral.valor = m.moral;
        CQvnUIMoral moral;
        moral.Init(j);
        ASSERT_EQ(static_cast<int>(moral.m_aChildren.count), m.icons) << m.moral;
        if (m.icons > 0)
        {
            EXPECT_EQ(Count(Pictures(&moral), m.name), m.icons) << m.moral;
            EXPECT_FLOAT_EQ(moral.m_aChildren[m.icons - 1]->m_vPos.x, -4.0f + 7.0f * static_cast<float>(m.icons - 1));
        }
    }
}

TEST_F(QvnUIMiniCampoTest, ThePositionPitchRatesAPlayerInEveryDemarcation)
{
    EXPECT_EQ(CQvnUICampoDemarcaciones::RatingNumber(0.555f), 56);
    EXPECT_EQ(CQvnUICampoDemarcaciones::RatingNumber(0.0f), 0);
    CQvnUICampoDemarcaciones pitch;
    CQvnJugador* starter = At(2);
    pitch.ShowPlayer(starter);
    ASSERT_EQ(pitch.m_arrIcons.count, 14u);
    int natural = 0, selected = 0;
    for (const auto& icon : pitch.m_arrIcons)
    {
        natural += icon.level == 0;
        selected += icon.selected != nullptr;
        if (icon.level == 0)
            EXPECT_EQ(icon.demarcation, starter->GetDemarcacion(0));
    }
    EXPECT_EQ(natural, 1);
    EXPECT_EQ(selected, 1) << "his slot's demarcation";
    // A substitute has no selected marker.
    pitch.ShowPlayer(At(12));
    selected = 0;
    for (const auto& icon : pitch.m_arrIcons)
        selected += icon.selected != nullptr;
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(pitch.m_arrIcons.count, 14u);
    // The club's scheme: eleven markers at the slots; shown again, rebuilt without fades.
    pitch.ShowEsquema(m_pClub);
    ASSERT_EQ(pitch.m_arrIcons.count, 11u);
    EXPECT_EQ(pitch.m_aChildren.count, 11u + 14u) << "the player's markers fade out";
    for (int i = 0; i < 20; ++i)
        QvnAnim::UpdateHandlers(0.05f);
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(pitch.m_aChildren.count, 11u) << "and go when faded";
    pitch.ShowEsquema(m_pClub);
    EXPECT_EQ(pitch.m_arrIcons.count, 11u);
    EXPECT_FALSE(pitch.m_arrIcons[0].marker->IsAnimationRunning());
    EXPECT_EQ(pitch.m_aChildren.count, 11u) << "the markers before were taken away at once";
    // The pointer over a marker names its player.
    int changes = 0;
    pitch.SetCallback(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &changes);
    pitch.m_arrIcons[7].marker->FireEvent(CQvEUIElement::OnEnterMouse);
    EXPECT_EQ(pitch.m_pPlayerOver, At(7));
    pitch.m_arrIcons[7].marker->FireEvent(CQvEUIElement::OnExitMouse);
    EXPECT_EQ(pitch.m_pPlayerOver, nullptr);
    EXPECT_EQ(changes, 2);
}

TEST_F(QvnUIMiniCampoTest, TheMatchPitchMarksCardsInjuriesAndSubstitutions)
{
    const auto card = [this](CQvnJugador* j, bool red) {
        SEventoPartido e;
        e.jugador = j;
        (red ? m_pPartido->GetPrimeraParte()->GetRojas(true) : m_pPartido->GetPrimeraParte()->GetAmarillas(true))
            .push_back(e);
    };
    card(At(1), false);
    card(At(1), false);
    card(At(2), true);
    card(At(3), true);
    Injure(At(3));
    Substituted(At(4), At(11));
    CQvEUIElement view;
    BuildMatchPitch(&view, m_pClub, m_pPartido, true, false, false);
    EXPECT_FLOAT_EQ(view.m_fWidth, 635.0f);
    // The shadow, the pitch, and per starter his marks and his shirt.
    int shirts = 0;
    for (const CQvEUIElement* c : view.m_aChildren)
        shirts += dynamic_cast<const CQvnUIMiniShirt*>(c) != nullptr;
    EXPECT_EQ(shirts, 11);
    const std::vector<std::string> pictures = Pictures(&view);
    // Two yellows: a yellow on each side; a red: red right; red and injured: the injury right, out arrow.
    EXPECT_EQ(Count(pictures, "partido\\shirt_tarjeta_amarilla"), 2);
    EXPECT_EQ(Count(pictures, "partido\\shirt_tarjeta_roja"), 1);
    EXPECT_EQ(Count(pictures, "partido\\shirt_lesionado"), 1);
    EXPECT_EQ(Count(pictures, "partido\\arrow_player_out"), 4) << "the three sent off and the one taken off";

    // Eight players give eight shirts; a style past the four hides the overlay.
    CQvnEquipo* small = Club(3, 8);
    small->GetTactica().m_iEstiloJuego = 5;
    CQvEUIElement other;
    BuildMatchPitch(&other, small, nullptr, false, true, false);
    shirts = 0;
    for (const CQvEUIElement* c : other.m_aChildren)
        shirts += dynamic_cast<const CQvnUIMiniShirt*>(c) != nullptr;
    EXPECT_EQ(shirts, 8);
    ASSERT_GE(other.m_aChildren.count, 2u);
    const CQvEUIElement* pitchIcon = other.m_aChildren[1];
    ASSERT_EQ(pitchIcon->m_aChildren.count, 1u);
    EXPECT_FALSE(pitchIcon->m_aChildren[0]->m_bVisible);
    EXPECT_EQ(pitchIcon->m_arrImages[pitchIcon->m_uOnImage].m_uPaint, CQvEUIImage::E_BITMAP_MIRROR_X);
}
