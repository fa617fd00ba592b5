// The staff frame as a manager meets it: who answers for the screen, and the
// "automatic" box that hands the screen over.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/QvnImageAtlas.h"
#include "screens/assistant/QvnUISIPFrame.h"
#include "screens/assistant/SIPScreensTestSupport.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

class QvnUISIPFrameTest : public ::testing::Test, public CSIPScreensFixture
{
protected:
    void SetUp() override
    {
        for (int32_t i = 0; i < 5; ++i)
            Text(CQvEString::FromFormat("MAIN_EMPLEADO_%02d", i).c_str(),
                 CQvEString::FromFormat("Empleado %d", i).c_str());
        Text("MAIN_EMPLEADOS_EQUIPO_TECNICO_02", "Rendimiento");
        Text("MAIN_EMPLEADOS_PREPARADOR_FISICO_00", "Tecnico");
        Text("ICONO_SIP_AUTO", "Automatico");
        Text("ICONO_SIP_AUTO_Scr_Alineacion", "Deja el once en manos del cuerpo tecnico");
    }

    // The frame on its screen as the controller places it.
    CQvnUISIPFrame* Place(CTestScreen* screen)
    {
        auto* frame = new CQvnUISIPFrame(screen);
        screen->AddElement(frame);
        frame->m_uPivot = CQvEUIElement::ALIGN_BOTTOM_LEFT;
        frame->m_vPos = CQvEVector2(9.0f, 1078.0f);
        return frame;
    }
    template <class T> static T* Child(const CQvEUIElement* frame, uint32_t nth = 0)
    {
        for (uint32_t i = 0; i < frame->m_aChildren.count; ++i)
            if (auto* c = dynamic_cast<T*>(frame->m_aChildren[i]); c && nth-- == 0)
                return c;
        return nullptr;
    }
    static CQvEVector2 Rel(const CQvEUIElement* frame, const CQvEUIElement* child, uint32_t pivot)
    {
        return child->GetAbsPosition(pivot) - frame->GetAbsPosition(0);
    }
};

} // namespace

TEST_F(QvnUISIPFrameTest, TheFrameShowsTheStaffMemberWhoAnswersForTheScreen)
{
    // The stars' pictures at the game's sizes: taller than the scaled background they lie on.
    for (const auto& [name, width] : {std::pair{"estrellas_bg", 68.0f}, {"alineacion\\estrella-on", 16.0f}})
    {
        SAtlasImage image;
        image.m_fW = width;
        image.m_fH = 16.0f;
        CQvnImageAtlas::GetInstance().AddImage(name, image);
    }
    CQvnUISIPFrame* frame = Place(AddScreen("Scr_Alineacion", true));
    EXPECT_FLOAT_EQ(frame->m_fWidth, 495.0f);
    EXPECT_FLOAT_EQ(frame->m_fHeight, 82.0f);
    EXPECT_NEAR(frame->GetOrCreateState("on").m_tColorFill.a, 187.0f / 255.0f, 1e-6f);
    EXPECT_EQ(frame->m_pSIP, m_pUser->GetSIP());

    const CQvEUIIcon* picture = Child<CQvEUIIcon>(frame);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->m_fWidth, 76.0f);
    EXPECT_EQ(Rel(frame, picture, 3), CQvEVector2(2.0f, 41.0f));
    struct SLabel
    {
        const char* caption;
        uint32_t pivot;
        CQvEVector2 at;
    };
    const SLabel labels[] = {
        {"Empleado 0", 0, {92.0f, 24.0f}},
        {"Luis Ortega", 0, {92.0f, 4.0f}},
        {"Rendimiento", 2, {495.0f - 8.0f, 24.0f}},
        {"Automatico", 4, {495.0f - 84.0f, 82.0f - 23.0f}},
    };
    for (uint32_t i = 0; i < 4; ++i)
    {
        const CQvEUILabel* label = Child<CQvEUILabel>(frame, i);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_STREQ(label->m_Caption.c_str(), labels[i].caption);
        EXPECT_EQ(Rel(frame, label, labels[i].pivot), labels[i].at) << labels[i].caption;
    }
    const CQvnUIMediaJugador* stars = Child<CQvnUIMediaJugador>(frame);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->m_iHalfStars, 10);
    // The row of stars ends 5 above the frame's bottom edge (the frame stands 2 above the window's).
    EXPECT_FLOAT_EQ(Rel(frame, stars, 6).x, 92.0f);
    float bottom = Rel(frame, stars, 6).y;
    for (uint32_t i = 0; i < stars->m_aChildren.count; ++i)
        bottom = std::max(bottom, Rel(frame, stars->m_aChildren[i], 6).y);
    EXPECT_EQ(stars->m_aChildren.count, 5u);
    EXPECT_FLOAT_EQ(bottom, 82.0f - 5.0f);
    const CQvEUICheckBox* box = frame->GetCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(Rel(frame, box, 4), CQvEVector2(495.0f - 23.0f, 82.0f - 21.0f));
    EXPECT_STREQ(box->m_sToolTip.c_str(), "Deja el once en manos del cuerpo tecnico");

    // Without a screen: the board's picture and title, nothing to tick.
    auto* bare = new CQvnUISIPFrame(nullptr);
    EXPECT_EQ(bare->GetCheckBox(), nullptr);
    EXPECT_STREQ(Child<CQvEUILabel>(bare)->m_Caption.c_str(), "Empleado 4");
    EXPECT_EQ(Child<CQvEUILabel>(bare, 1), nullptr);
    EXPECT_EQ(Child<CQvnUIMediaJugador>(bare), nullptr);
    delete bare;
}

TEST_F(QvnUISIPFrameTest, TickingTheBoxHandsTheScreenOverAndClearingTakesItBack)
{
    m_pUser->GetEmpleado(1)->SetSubtipo(0);
    CTestScreen* screen = AddScreen("Scr_Entrenamiento", true);
    CQvnUISIPFrame* frame = Place(screen);
    EXPECT_STREQ(Child<CQvEUILabel>(frame, 2)->m_Caption.c_str(), "Tecnico");
    const CQvEUIElementRef alive(frame);
    ClickOn(frame->GetCheckBox());
    EXPECT_TRUE(SIP().IsAutomated("Scr_Entrenamiento"));
    EXPECT_EQ(screen->m_iTasks, 1) << "the fitness coach does the screen's work at once";
    EXPECT_EQ(screen->m_pTaskUser, m_pUser);
    EXPECT_EQ(screen->m_iInits, 1) << "then the screen is refreshed";
    Frame();
    EXPECT_EQ(alive.Get(), nullptr) << "the refresh built the screen again";

    // A screen handed over already shows the box ticked; clearing it changes nothing else.
    CQvnUISIPFrame* again = Place(screen);
    ASSERT_TRUE(again->GetCheckBox()->IsChecked());
    ClickOn(again->GetCheckBox());
    EXPECT_FALSE(SIP().IsAutomated("Scr_Entrenamiento"));
    EXPECT_EQ(screen->m_iInits, 1);
    EXPECT_EQ(screen->m_iTasks, 1);
    EXPECT_TRUE(SIP().m_arrAutomatedScreens.empty());
}
