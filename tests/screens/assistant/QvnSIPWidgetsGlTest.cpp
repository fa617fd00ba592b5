// The assistant's widgets drawn on OpenGL (surfaceless EGL, software) from
// the game folder's art and texts: the message column with its top Stopper
// bar opened, and the dialog of the sporting director beside it, checked by
// colour and against a reference picture.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <vector>

#include "assistant/QvnSIP.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "screens/QvnImageAtlas.h"
#include "screens/assistant/QvnSIPDialog.h"
#include "screens/assistant/QvnUISIPStack.h"
#include "ui/QvEFont.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kGlWidth = 960;
constexpr UINT kGlHeight = 540;
constexpr uint32_t kGlClear = 0xFF506070u;

class QvnSIPWidgetsGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(QvnSIPWidgetsGlTest, AnOpenStopperBarAndTheDirectorsDialogMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kGlWidth, kGlHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ReadTranslateTable("text\\TranslateTableSIPUI.esp");
    ReadTranslateTable("text\\TranslateTableSIM.esp");
    ReadTranslateTable("text\\TranslateTableScreens.esp");
    ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("sip\\shadow_msg")) << "tools/make_ui_art.py draws the art";

    CQvnMain main;
    g_pQvnMain = &main;
    auto* user = new CQvnUser();
    main.m_vecUsers.push_back(user);
    user->GetEmpleado(0)->Datos().nombre = "Luis Ortega";
    user->GetEmpleado(3)->Datos().nombre = "Marta Cobos";
    user->GetEmpleado(3)->Datos().calidad = 0.7f;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<root>
      <m id="9401" check="Menu Principal" prioridad="10" pantalla="Tacticas"/>
      <m id="9402" check="Menu Principal" prioridad="20" tipo="Destacado" pantalla="Once titular"/>
      <m id="9403" check="Menu Principal" prioridad="90" tipo="Stopper" pantalla="Once titular" accion="ReemplazarJugador"/>
    </root>)"));
    CQvnSIP::InitFromDocument(doc);
    const char* const texts[][3] = {
        {"9401", "Revise la tactica", "El rival juega con tres centrales."},
        {"9402", "Falta un lateral", "Solo queda un lateral sano para el domingo."},
        {"9403", "Lesionado en el once", "Mister, Ruben sigue lesionado y esta en el once. Le propongo cambiarlo."},
    };
    for (const auto& t : texts)
    {
        CQvETranslateTable::Get().Insert(CQvEString::FromFormat("SIP_MSG_SHORT_%s_0", t[0]), t[1]);
        CQvETranslateTable::Get().Insert(CQvEString::FromFormat("SIP_MSG_LONG_%s_0", t[0]), t[2]);
        user->GetSIP()->AddMessage(static_cast<uint32_t>(std::atoi(t[0])), CQvnSIP::CParams(), true);
    }

    CQvEBox2 stopperBox, normalBox, dialogBox;
    std::vector<uint8_t> got;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kGlWidth, kGlHeight);
        QvnAnim::StopAllHandlers();
        auto* screen = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, "");
        screen->m_bEnabled = false;
        ui.m_tUI.AddElement(screen);
        auto* stack = new CQvnUISIPStack();
        stack->m_vPos = CQvEVector2(-400.0f, 1058.0f);
        stack->m_uPivot = CQvEUIElement::ALIGN_BOTTOM_CENTRE;
        stack->m_uParentPivot = CQvEUIElement::ALIGN_TOP_CENTRE;
        screen->AddElement(stack);
        for (int i = 0; i < 60; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            ui.m_tUI.FrameMove(1.0f / 60.0f);
        }
        stack->PressStopper();
        ui.m_tUI.m_vMouse = CQvEVector2(1300.0f, 500.0f);
        auto* dialog = new CQvnSIPDialog("Ya tenemos seis ofertas abiertas: no hay sitio para otra.", 3);
        dialog->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
        for (int i = 0; i < 40; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            ui.m_tUI.FrameMove(1.0f / 60.0f);
        }
        ASSERT_EQ(stack->GetItems().count, 3u);
        ASSERT_TRUE(stack->GetItems()[2]->IsExpanded());
        stopperBox = stack->GetItems()[2]->GetAbsBox();
        normalBox = stack->GetItems()[0]->GetAbsBox();
        dialogBox = dialog->GetAbsBox();
        rig->Clear(kGlClear);
        ui.m_tUI.Render();
        got = BackBufferRGBA(*rig.m_pDevice, kGlWidth, kGlHeight);
        QvnAnim::StopAllHandlers();
        ui.m_tUI.Release();
    }
    CQvnSIP::ClearDefinitions();
    g_pQvnMain = nullptr;
    ClearImageAtlases();
    CQvETranslateTable::Get().Clear();
    ASSERT_EQ(got.size(), size_t(kGlWidth) * kGlHeight * 4);
    auto px = [&](float x, float y) {
        const uint8_t* p = &got[(size_t(y / 2) * kGlWidth + size_t(x / 2)) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };

    EXPECT_FLOAT_EQ(stopperBox.max.y - stopperBox.min.y, 130.0f) << "the Stopper bar is open";
    // The open Stopper bar is red between its picture and its buttons; the bars below are black.
    const uint32_t red = px(stopperBox.max.x - 20.0f, stopperBox.min.y + 90.0f);
    EXPECT_GT(channel(red, 16), 120) << std::hex << red;
    EXPECT_LT(channel(red, 8), 40) << std::hex << red;
    const uint32_t black = px(normalBox.max.x - 60.0f, normalBox.min.y + 20.0f);
    EXPECT_LT(channel(black, 16) + channel(black, 8) + channel(black, 0), 40) << std::hex << black;
    // The dialog's body darkens the backdrop behind it, and its texts light its top.
    const uint32_t body = px(dialogBox.min.x + 300.0f, dialogBox.max.y - 120.0f);
    EXPECT_LT(channel(body, 0), 0x40) << std::hex << body;
    int lit = 0;
    for (float y = dialogBox.min.y + 20.0f; y < dialogBox.min.y + 60.0f; y += 2.0f)
        for (float x = dialogBox.min.x + 190.0f; x < dialogBox.max.x - 20.0f; x += 2.0f)
            lit += channel(px(x, y), 0) > 200 && channel(px(x, y), 8) > 200 ? 1 : 0;
    EXPECT_GT(lit, 30) << "the director's title and name";
    EXPECT_NEAR(dialogBox.GetCenter().x, 960.0f, 0.5f);

    const size_t off = PixelsOffReference(got, kGlWidth, kGlHeight, "ui/ui_assistant.png");
    EXPECT_LE(off, size_t(kGlWidth) * kGlHeight / 100) << "pixels off the reference: " << off;
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}
