// The assistant's dialog as a manager meets it: the staff member of its
// category, grown from the mouse to the middle, closed by OK or Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/assistant/QvnSIPDialog.h"
#include "screens/assistant/SIPScreensTestSupport.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

std::vector<std::string> g_events;
void OnWindowClose(CQvEUIElement*, void*) { g_events.push_back("window_close"); }
void OnAccept(CQvEUIElement*, void*) { g_events.push_back("accept"); }

class QvnSIPDialogTest : public ::testing::Test, public CSIPScreensFixture
{
protected:
    void SetUp() override
    {
        g_events.clear();
        for (int32_t i = 0; i < 8; ++i)
            Text(CQvEString::FromFormat("MAIN_EMPLEADO_%02d", i).c_str(),
                 CQvEString::FromFormat("Empleado %d", i).c_str());
        Text("MSG_BOX_OK", "Aceptar");
    }

    // A dialog grown to its place.
    CQvnSIPDialog* Open(const char* text, int32_t category)
    {
        auto* dialog = new CQvnSIPDialog(text, category);
        dialog->AddEventHandler("window_close", &OnWindowClose, nullptr);
        dialog->AddEventHandler("accept", &OnAccept, nullptr);
        Frames(20);
        return dialog;
    }

    static CQvEVector2 Rel(const CQvEUIElement* dialog, const CQvEUIElement* child, uint32_t pivot)
    {
        return child->GetAbsPosition(pivot) - dialog->GetAbsPosition(0);
    }
};

} // namespace

TEST_F(QvnSIPDialogTest, EachCategoryShowsItsStaffMemberAndTheBoardNone)
{
    struct SCase
    {
        int32_t category;
        float pictureWidth; // the staff pictures' sizes tell them apart
        const char* title;
        const char* name;
    };
    const SCase cases[] = {
        {0, 90.0f, "EMPLEADO 0", "Luis Ortega"},
        {1, 91.0f, "EMPLEADO 1", "Ana Prieto"},
        {2, 92.0f, "EMPLEADO 2", "Juan Sastre"},
        {3, 93.0f, "EMPLEADO 3", "Marta Cobos"},
        {4, 94.0f, "EMPLEADO 4", nullptr},
        {7, 90.0f, "EMPLEADO 7", nullptr},
        {-1, 90.0f, "", nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.category);
        CQvnSIPDialog* dialog = Open("Mister, tenemos un problema.", c.category);
        EXPECT_FLOAT_EQ(dialog->m_fWidth, 626.0f);
        EXPECT_FLOAT_EQ(dialog->m_fHeight, 383.0f);
        EXPECT_FLOAT_EQ(dialog->GetPicture()->m_fWidth, c.pictureWidth);
        EXPECT_EQ(Rel(dialog, dialog->GetPicture(), 0), CQvEVector2(7.0f, 7.0f));
        EXPECT_STREQ(dialog->GetJobTitle()->m_Caption.c_str(), c.title);
        EXPECT_EQ(Rel(dialog, dialog->GetJobTitle(), 0), CQvEVector2(190.0f, 27.0f));
        ASSERT_EQ(dialog->GetStaffName() != nullptr, c.name != nullptr);
        ASSERT_EQ(dialog->GetStars() != nullptr, c.name != nullptr);
        if (c.name)
        {
            EXPECT_STREQ(dialog->GetStaffName()->m_Caption.c_str(), c.name);
            EXPECT_EQ(Rel(dialog, dialog->GetStaffName(), 0), CQvEVector2(192.0f, 7.0f));
            EXPECT_EQ(Rel(dialog, dialog->GetStars(), 0), CQvEVector2(193.0f, 64.0f));
            const float quality = m_pUser->GetEmpleado(static_cast<uint32_t>(c.category))->GetDatos().calidad;
            EXPECT_EQ(dialog->GetStars()->m_iHalfStars, quality < 0.4f   ? 4
                                                        : quality < 0.6f ? 6
                                                        : quality < 0.8f ? 8
                                                                         : 10);
        }
        // The text's top-right corner 15 in from the right edge, 8 below the middle.
        const CQvEUILabel* text = dialog->GetText();
        EXPECT_STREQ(text->m_Caption.c_str(), "Mister, tenemos un problema.");
        EXPECT_FLOAT_EQ(text->m_fWidth, 560.0f);
        EXPECT_FLOAT_EQ(text->m_fHeight, 85.0f);
        EXPECT_EQ(Rel(dialog, text, 2), CQvEVector2(626.0f - 15.0f, 383.0f / 2.0f + 8.0f));
        EXPECT_EQ(Rel(dialog, dialog->GetOkButton(), 8), CQvEVector2(626.0f - 15.0f, 383.0f - 15.0f));
        EXPECT_STREQ(dialog->GetOkButton()->m_Caption.c_str(), "Aceptar");
        dialog->Close(false);
        Frames(2);
    }
}

TEST_F(QvnSIPDialogTest, ItGrowsFromTheMouseToTheMiddleOnTheScreensCurve)
{
    MoveTo(300.0f, 200.0f);
    auto* dialog = new CQvnSIPDialog("Hola", 0);
    EXPECT_TRUE(m_tUI.IsTopLevel(dialog));
    struct SStep
    {
        int frames;
        float t;
    };
    // One frame of 1/60 s a step; the tween reads its time before it advances.
    float elapsed = 0.0f;
    const QvnAnim::SCubicBezier curve;
    for (int frame = 0; frame < 20; ++frame)
    {
        Frame();
        const float t = std::min(elapsed / 0.25f, 1.0f);
        const float w = curve.Weight(t);
        const CQvEVector2 centre = dialog->GetAbsBox().GetCenter();
        EXPECT_NEAR(centre.x, 300.0f + w * (960.0f - 300.0f), 0.6f) << frame;
        EXPECT_NEAR(centre.y, 200.0f + w * (540.0f - 200.0f), 0.6f) << frame;
        EXPECT_NEAR(dialog->m_tTransform.m[0][0], w, 1e-4f) << frame;
        elapsed += 1.0f / 60.0f;
    }
    EXPECT_NEAR(dialog->m_tTransform.m[0][0], 1.0f, 1e-6f);
    EXPECT_EQ(dialog->GetAbsBox().GetCenter(), CQvEVector2(960.0f, 540.0f));
}

TEST_F(QvnSIPDialogTest, OkTellsWindowCloseThenAcceptAndEscapeOnlyWindowClose)
{
    CQvnSIPDialog* dialog = Open("Hola", 3);
    const CQvEUIElementRef alive(dialog);
    ClickOn(dialog->GetOkButton());
    EXPECT_EQ(g_events, (std::vector<std::string>{"window_close", "accept"}));
    EXPECT_FALSE(dialog->m_bVisible);
    Frames(30);
    EXPECT_EQ(alive.Get(), nullptr);
    EXPECT_EQ(g_events.size(), 2u) << "closing fires once";

    g_events.clear();
    CQvnSIPDialog* escaped = Open("Hola", 3);
    const CQvEUIElementRef escapedAlive(escaped);
    m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    Frames(30);
    EXPECT_EQ(g_events, std::vector<std::string>{"window_close"});
    EXPECT_EQ(escapedAlive.Get(), nullptr);
}

TEST_F(QvnSIPDialogTest, TheAssistantsShowDialogOpensOneOverTheScreens)
{
    const uint32_t before = m_tUI.m_arrTopLevel.count;
    CQvnSIP::ShowDialog("No quedan huecos para ofertas.", 3);
    ASSERT_EQ(m_tUI.m_arrTopLevel.count, before + 1);
    auto* dialog = dynamic_cast<CQvnSIPDialog*>(m_tUI.m_arrTopLevel[m_tUI.m_arrTopLevel.count - 1]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetText()->m_Caption.c_str(), "No quedan huecos para ofertas.");
    EXPECT_STREQ(dialog->GetStaffName()->m_Caption.c_str(), "Marta Cobos");
}
