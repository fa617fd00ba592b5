// The screens' chrome drawn on OpenGL (surfaceless EGL, software) from the
// game folder's art over the sample world: the shared top bar with the next
// match and its performance circles, the navigation bar of a tab screen, and
// a split progress circle, checked by colour at known points and against a
// reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnUser.h"
#include "game/SampleGame.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnScreenTable.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/QvnUIProgressCircle.h"
#include "ui/QvEFont.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kWidth = 960;
constexpr UINT kHeight = 540;
constexpr uint32_t kClear = 0xFF808080u;

class QvnScreenChromeGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(QvnScreenChromeGlTest, TheTopBarTheNavigationBarAndAProgressCircleMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnMain main;
    StartSampleGame(main);
    ReadTranslateTable("text\\TranslateTableChrome.esp");
    ReadTranslateTable("text\\TranslateTableScreens.esp");
    auto* user = new CQvnUser();
    user->m_sName = "Ana Gil";
    CQvnEquipo* club = main.GetEquipo(1001);
    user->SetEquipo(club);
    club->SetUserManaged();
    main.m_vecUsers.push_back(user);
    main.m_tCalendario.CreateCalendario(2012);
    main.m_tCompeticiones.InitTemporada(2012);
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("general\\pcircle_mask")) << "tools/make_ui_art.py draws the art";

    CQvEBox2 circleBox, stripBox, menuBox;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        QvnAnim::StopAllHandlers();
        CQvnUIScreen* screen = QvnCreateScreen("Scr_Tacticas");
        ASSERT_NE(screen, nullptr);
        main.m_mapScreens[CQvEString("Scr_Tacticas")] = screen;
        main.m_sCurrentScreen = "Scr_Tacticas";
        ui.m_tUI.AddElement(screen);
        CQvnUICabecera::AttachToScreen(screen, true);
        QvnMainNavigation().Create();
        QvnMainNavigation().m_pNavButtons->SetScreen(screen);
        auto* circle = new CQvnUIProgressCircle(false, false);
        circle->m_vPos = CQvEVector2(860.0f, 500.0f);
        circle->SetPercentage(0.73f, false);
        circle->SetSubPercentages(0.4f, 0.6f, false);
        screen->AddElement(circle);
        // The header's slide and the circles' counts settle.
        for (int i = 0; i < 60; ++i)
            QvnAnim::RunSequencers(1.0f / 60.0f);
        ui.m_tUI.m_vMouse = CQvEVector2(10.0f, 600.0f);
        circleBox = circle->GetAbsBox();
        stripBox = CQvnUICabecera::GetShared()->GetAbsBox();
        menuBox = QvnMainNavigation().m_pNavButtons->GetMenuButton()->GetAbsBox();
        rig->Clear(kClear);
        ui.m_tUI.Render();
        QvnAnim::StopAllHandlers();
        QvnMainNavigation().Destroy();
        // The main object deletes its screens.
        ui.m_tUI.RemoveElement(screen, false, false);
        ui.m_tUI.Release();
    }
    CQvEFileManager::PopDirectory();
    ClearImageAtlases();
    CQvETranslateTable::Get().Clear();
    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](float x, float y) {
        const uint8_t* p = &got[(size_t(y / 2) * kWidth + size_t(x / 2)) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    const auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    // The header's black strip across the top, the grey backdrop below it.
    const uint32_t strip = px(stripBox.min.x + 700.0f, stripBox.min.y + 40.0f);
    EXPECT_LE(channel(strip, 16) + channel(strip, 8) + channel(strip, 0), 3 * 0x20) << std::hex << strip;
    EXPECT_EQ(px(20.0f, 300.0f), kClear);
    // The split ring: green from the top clockwise (a point right of the top centre), orange to the left of it.
    const CQvEVector2 c = circleBox.GetCenter();
    const float r = (circleBox.max.x - circleBox.min.x) * 0.45f;
    const uint32_t green = px(c.x + r * 0.5f, c.y - r * 0.866f);
    EXPECT_GT(channel(green, 8), channel(green, 16)) << "green: " << std::hex << green;
    EXPECT_GT(channel(green, 8), channel(green, 0));
    const uint32_t orange = px(c.x - r * 0.5f, c.y - r * 0.866f);
    EXPECT_GT(channel(orange, 16), channel(orange, 8)) << "orange: " << std::hex << orange;
    EXPECT_GT(channel(orange, 8), channel(orange, 0));
    // The main-menu button in its black "on" colour at the bottom right.
    const uint32_t menu = px(menuBox.min.x + 10.0f, menuBox.min.y + 10.0f);
    EXPECT_LE(channel(menu, 16), 0x30) << std::hex << menu;

    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_screen_chrome.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}
