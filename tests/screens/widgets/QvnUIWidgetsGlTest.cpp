// The game's widgets drawn on OpenGL (surfaceless EGL, software) from the
// game folder's art: a box window with box buttons and a shield, an open
// dropdown, and a message dialog over them, checked by colour and against a
// reference picture; a club's shield and stadium name drawn into the
// stadium's textures and laid on the grass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "core/QvETranslate.h"
#include "render/FrameTestSupport.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/windows/QvnUIBoxWindow.h"
#include "screens/windows/QvnUIDialog.h"
#include "stadium/FieldShields.h"
#include "stadium/QvnStadiumDrawing.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kWidth = 960;
constexpr UINT kHeight = 540;
constexpr uint32_t kClear = 0xFF808080u;

class QvnUIWidgetsGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(QvnUIWidgetsGlTest, ADialogOverABoxWindowAnOpenDropdownAndAShieldMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ReadTranslateTable("text\\TranslateTableSIM.esp");
    ReadTranslateTable("text\\TranslateTable.esp");
    ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("general\\btn_ico_close")) << "tools/make_ui_art.py draws the art";

    CQvEBox2 windowBox, okBox, listBox, shieldBox, dialogBox;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        QvnAnim::StopAllHandlers();
        auto* window = new CQvnUIBoxWindow(1000.0f, 700.0f, "Plantilla", true);
        window->m_vPos = CQvEVector2(100.0f, 100.0f);
        window->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
        window->ShowCloseButton(true);
        auto* filter = new CQvnUIBoxFilter(10.0f, false);
        filter->AddOption("Titulares");
        filter->AddOption("Suplentes", CQvnUIBoxButton::E_PLUS);
        filter->m_vPos = CQvEVector2(40.0f, 100.0f);
        window->AddElement(filter);
        SQvnShieldLayout layout;
        layout.sBackground = "ShieldBackgroundAA";
        layout.sBorder = "ShieldBorderAA";
        layout.sTemplate = "ShieldTemplateAA";
        layout.sFrame = "ShieldFrameAA";
        layout.colA = CQvEColor(0.8f, 0.1f, 0.1f, 1.0f);
        // Only the first colour: the sample template's three channels all weigh it.
        layout.colB = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        layout.colC = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        layout.colD = CQvEColor(0.9f, 0.8f, 0.2f, 1.0f);
        auto* shield = new CQvnUIShield(1, layout, 1);
        shield->m_vPos = CQvEVector2(60.0f, 300.0f);
        window->AddElement(shield);
        auto* dropdown = new CQvnUIDropdown;
        dropdown->m_vPos = CQvEVector2(300.0f, 300.0f);
        for (const char* option : {"Liga", "Copa", "Europa"})
            dropdown->AddOption(option);
        window->AddElement(dropdown);
        ui.m_tUI.AddElement(window);
        dropdown->ToggleExpand();
        for (int i = 0; i < 20; ++i)
            QvnAnim::RunSequencers(0.02f);
        auto* dialog = new CQvnUIDialog("Aviso", "Partida guardada", 1);
        dialog->m_uFlags |= CQvEUIElement::FLAG_NO_BACKDROP;
        ui.m_tUI.m_vMouse = CQvEVector2(10.0f, 10.0f);
        windowBox = window->GetAbsBox();
        okBox = dialog->GetOkButton()->GetAbsBox();
        dialogBox = dialog->GetAbsBox();
        listBox = dropdown->GetListFrame()->GetAbsBox();
        shieldBox = shield->GetAbsBox();
        rig->Clear(kClear);
        ui.m_tUI.Render();
        QvnAnim::StopAllHandlers();
        ui.m_tUI.Release();
    }
    ClearImageAtlases();
    CQvETranslateTable::Get().Clear();
    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](float x, float y) {
        const uint8_t* p = &got[(size_t(y / 2) * kWidth + size_t(x / 2)) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6)
                return false;
        return true;
    };
    // The window's black body (at 187/255) darkens what lies behind it.
    const uint32_t body = px(windowBox.max.x - 50.0f, windowBox.max.y - 30.0f);
    EXPECT_LE(body & 0xFF, 0x22u) << std::hex << body;
    EXPECT_TRUE(near(px(20.0f, 20.0f), kClear)) << "outside";
    EXPECT_TRUE(near(px(listBox.min.x + 4.0f, listBox.max.y - 4.0f), 0xFFFFFFFFu)) << "the open list";
    EXPECT_GE(listBox.max.y - listBox.min.y, 199.0f) << "unfolded";
    EXPECT_TRUE(near(px(okBox.min.x + 3.0f, okBox.max.y - 3.0f), 0xFF000000u)) << "the dialog's OK button";
    // The dialog's message (in the named font "h4") shows as white text across its middle.
    int lit = 0;
    const CQvEVector2 middle = dialogBox.GetCenter();
    for (float y = middle.y - 30.0f; y < middle.y + 30.0f; y += 2.0f)
        for (float x = dialogBox.min.x + 20.0f; x < dialogBox.max.x - 20.0f; x += 2.0f)
            lit += (px(x, y) & 0xFF) > 200 && ((px(x, y) >> 8) & 0xFF) > 200 ? 1 : 0;
    EXPECT_GT(lit, 50) << "the dialog's message";
    // The template's channels weigh the club's colours: with only the first one set, the shield shows its red.
    const uint32_t centre = px(shieldBox.GetCenter().x, shieldBox.GetCenter().y);
    const uint32_t red = (centre >> 16) & 0xFF, green = (centre >> 8) & 0xFF, blue = centre & 0xFF;
    EXPECT_TRUE(red > 40 && red > 4 * green && red > 4 * blue)
        << "the template in the club's colour: " << std::hex << centre;

    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_game_widgets.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvEFont::ReleaseTtf();
    // The scene's shaders go with the fixture: the 2-D tools let go of theirs first.
    g_t2DTools.m_tShader = CQvEShader();
}

namespace {

// The texture a shader shows first, drawn over the whole back buffer cleared to grey.
std::vector<uint8_t> ShowFirstTexture(CDeviceRig& rig, const char* shaderName, UINT width, UINT height)
{
    CQvEShaderResource* res = CQvEShader(shaderName).GetResource();
    if (!res || res->m_arrTextures.count == 0)
        return {};
    const CQvETexture texture = res->m_arrTextures[0].m_tTexture;
    rig->Clear(kClear);
    const float rect[4] = {0.0f, 0.0f, float(width), float(height)};
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Source alpha over the grey (blend 5, 6, add): what the texture leaves transparent stays grey.
    CQvE2DTools::DrawTexture(texture, rect, uv, 0xFFFFFFFFu, 5, 6, 1);
    return BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
}

} // namespace

TEST_F(QvnUIWidgetsGlTest, TheStadiumShowsTheClubsShieldAndItsNameInCapitals)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ASSERT_TRUE(QvnDrawClubShield()) << "the screens install the shield drawing";
    std::vector<uint8_t> shield, banner;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        const float scale[2] = {ui.m_tUI.m_fScale[0], ui.m_tUI.m_fScale[1]};
        CQvEShader shieldShader = CQvEShader::CreateTextureOnly("SHIELD", CQvETexture());
        CQvEShader bannerShader = CQvEShader::CreateTextureOnly("BANNER_STADIUM", CQvETexture());
        CQvnEquipo club(7);
        club.m_tLayout.sShieldBackground = "ShieldBackgroundAA";
        club.m_tLayout.sShieldBorder = "ShieldBorderAA";
        club.m_tLayout.sShieldTemplate = "ShieldTemplateAA";
        club.m_tLayout.sShieldFrame = "ShieldFrameAA";
        club.m_tLayout.shieldColA = CQvEColor(0.8f, 0.1f, 0.1f, 1.0f);
        club.m_tLayout.shieldColB = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        club.m_tLayout.shieldColC = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        club.m_tLayout.shieldColD = CQvEColor(0.9f, 0.8f, 0.2f, 1.0f);
        CQvnStadium::ModelInfo info;
        info.RenderShieldAndBanner(&club, CQvEString("Estadio Norte"));
        // The interface's own scale comes back.
        EXPECT_EQ(ui.m_tUI.m_fScale[0], scale[0]);
        EXPECT_EQ(ui.m_tUI.m_fScale[1], scale[1]);
        shield = ShowFirstTexture(rig, "SHIELD", 256, 256);
        banner = ShowFirstTexture(rig, "BANNER_STADIUM", 512, 64);
        ui.m_tUI.Release();
    }
    ClearImageAtlases();
    ASSERT_EQ(shield.size(), size_t(kWidth) * kHeight * 4) << "the shield's texture is set on the shader";
    ASSERT_EQ(banner.size(), size_t(kWidth) * kHeight * 4) << "the banner's texture is set on the shader";
    auto px = [&](const std::vector<uint8_t>& got, UINT x, UINT y) {
        const uint8_t* p = &got[(size_t(y) * kWidth + x) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    // The 105-unit shield fills the 256-pixel texture: its centre shows the club's red, its corner is transparent.
    const uint32_t centre = px(shield, 128, 128);
    const uint32_t red = (centre >> 16) & 0xFF, green = (centre >> 8) & 0xFF, blue = centre & 0xFF;
    EXPECT_TRUE(red > 40 && red > 4 * green && red > 4 * blue) << std::hex << centre;
    EXPECT_EQ(px(shield, 1, 1), kClear) << std::hex << px(shield, 1, 1);
    // The banner: the stadium's blue behind white capitals around its middle.
    EXPECT_EQ(px(banner, 3, 3), 0xFF20158Bu) << std::hex << px(banner, 3, 3);
    size_t white = 0;
    for (UINT y = 0; y < 64; ++y)
        for (UINT x = 0; x < 512; ++x)
            white += px(banner, x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 200u) << "the name's letters";
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}

TEST_F(QvnUIWidgetsGlTest, TheClubsShieldsLieOnTheGrassOnTheirSpotsAndFadeOut)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    QvnInstallMatchWidgets();
    CQvnEquipo home(7), away(8);
    for (CQvnEquipo* club : {&home, &away})
    {
        club->m_tLayout.sShieldBackground = "ShieldBackgroundAA";
        club->m_tLayout.sShieldBorder = "ShieldBorderAA";
        club->m_tLayout.sShieldTemplate = "ShieldTemplateAA";
        club->m_tLayout.sShieldFrame = "ShieldFrameAA";
        club->m_tLayout.shieldColA = CQvEColor(0.8f, 0.1f, 0.1f, 1.0f);
        club->m_tLayout.shieldColB = club->m_tLayout.shieldColC = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        club->m_tLayout.shieldColD = CQvEColor(0.9f, 0.8f, 0.2f, 1.0f);
    }
    // Pictures of the frame seen from high above the halfway line of the two spots, world +x up the screen.
    struct SShot
    {
        size_t red = 0;
        double sumX[2] = {0.0, 0.0}, sumY = 0.0, sumRed = 0.0;
        size_t count[2] = {0, 0};
    };
    std::vector<SShot> shots;
    // Where the camera puts the two spots, in pixels across.
    double spotX[2] = {0.0, 0.0};
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        SFrameRig frame;
        frame.camera.SetFovAspect(0.9f, 2.0f * std::atan(std::tan(0.45f) * float(kHeight) / float(kWidth)));
        frame.camera.SetLookAt(CQvEVector3(-3.0f, 50.0f, -5.25f), CQvEVector3(-3.0f, 0.0f, -5.25f),
                               CQvEVector3(1.0f, 0.0f, 0.0f));
        CFieldShields shields;
        shields.ReInit();
        EXPECT_EQ(shields.m_fTimer, 10.0f) << "a league match shows them ten seconds";
        shields.m_apClubs[0] = &home;
        shields.m_apClubs[1] = &away;
        // The match's frame update draws them into their textures before any scene is drawn.
        EXPECT_FALSE(shields.FrameMove(0.0f));
        for (float timer : {10.0f, 0.5f, 0.0f})
        {
            shields.m_fTimer = timer;
            BeginSceneFrame(*rig.m_pDevice, frame.context, frame.main, *m_pScene, 0xFF000000u);
            for (int i = 0; i < 2; ++i)
            {
                CQvEVector3 spot = CFieldShields::kCentres[i];
                spot.TransformCoord(frame.camera.m_mViewProj);
                spotX[i] = (spot.x * 0.5 + 0.5) * kWidth;
            }
            // Drawing the shields into their textures in the middle of the frame leaves its target as it was.
            CQvED3DDevice* d = g_pQvED3DDevice;
            const auto target = d->m_tCurrentState.m_pColor;
            const plat::D3DVIEWPORT9 viewport = d->m_tCurrentState.m_tViewport;
            const DWORD mask = d->m_uColorWriteMask;
            shields.RenderExtra();
            EXPECT_EQ(d->m_tCurrentState.m_pColor, target);
            EXPECT_EQ(d->m_tCurrentState.m_tViewport.Width, viewport.Width);
            EXPECT_EQ(d->m_tCurrentState.m_tViewport.Height, viewport.Height);
            EXPECT_EQ(d->m_uColorWriteMask, mask);
            EndSceneFrame(frame.context, frame.main);
            const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
            ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
            SShot shot;
            for (UINT y = 0; y < kHeight; ++y)
                for (UINT x = 0; x < kWidth; ++x)
                {
                    const uint8_t* p = &got[(size_t(y) * kWidth + x) * 4];
                    if (p[0] > 12 && p[0] > 3 * p[1] && p[0] > 3 * p[2])
                    {
                        ++shot.red;
                        shot.sumRed += p[0];
                        shot.sumY += y;
                        const int half = x < kWidth / 2 ? 0 : 1;
                        shot.sumX[half] += x;
                        ++shot.count[half];
                    }
                }
            shots.push_back(shot);
        }
        ui.m_tUI.Release();
    }
    ClearImageAtlases();
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
    ASSERT_EQ(shots.size(), 3u);
    const SShot& full = shots[0];
    // Both shields show, one each side of the halfway point, on the line below the camera.
    ASSERT_GT(full.count[0], 2000u);
    ASSERT_GT(full.count[1], 2000u);
    EXPECT_NEAR(full.sumY / double(full.red), kHeight / 2.0, 20.0);
    // Each lies centred on its spot, the two 29.5 world units apart (the frame's camera places them).
    const double centres[2] = {full.sumX[0] / double(full.count[0]), full.sumX[1] / double(full.count[1])};
    const double apart = std::fabs(spotX[1] - spotX[0]);
    ASSERT_GT(apart, 100.0);
    for (int i = 0; i < 2; ++i)
    {
        const double spot = spotX[0] < spotX[1] ? spotX[i] : spotX[1 - i];
        EXPECT_NEAR(centres[i], spot, 0.05 * apart) << "shield " << i;
    }
    // A quarter of the club's red at most; fading in the last second; gone at the end.
    EXPECT_LT(full.sumRed / double(full.red), 0.8 * 255.0 * 0.25 + 8.0);
    EXPECT_LT(shots[1].sumRed / double(std::max<size_t>(shots[1].red, 1)), full.sumRed / double(full.red) * 0.75);
    EXPECT_EQ(shots[2].red, 0u);
}
