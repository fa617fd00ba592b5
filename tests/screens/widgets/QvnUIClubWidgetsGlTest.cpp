// The club widgets drawn on OpenGL (surfaceless EGL, software) from the game
// folder's art and shaders: a team tag over the club's strip, a flag, a big
// shirt in the kit's colours, a finance graph's traced line with its fill and
// knobs, and a callout pointing at a target, checked by colour and against a
// reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIAugmentedReality.h"
#include "screens/widgets/QvnUIFinanceGraph.h"
#include "screens/widgets/QvnUIFlag.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "screens/widgets/QvnUITeamTag.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"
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
constexpr uint32_t kClear = 0xFF303040u;

class QvnUIClubWidgetsGlTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(QvnUIClubWidgetsGlTest, ATeamTagAFlagABigShirtATracedLineAndACalloutMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ReadTranslateTable("text\\TranslateTable.esp");
    ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("ficha\\ShirtsBig_TemplateAA")) << "tools/make_ui_art.py";

    CQvnMain main;
    CQvnMain* saved = g_pQvnMain;
    g_pQvnMain = &main;
    CQvnEquipo club(4);
    club.m_sNombreLargo = "Atletico Norte";
    club.m_iPais = 3;
    CQvnEquipo::SLayout& kit = club.m_tLayout;
    kit.homeShirt.sTemplate = "KitPlayerTemplateAA";
    kit.homeShirt.colA = CQvEColor(0.1f, 0.3f, 0.9f, 1.0f);
    kit.homeShirt.colB = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    kit.homeShirt.colC = CQvEColor(0.9f, 0.1f, 0.1f, 1.0f);
    kit.UpdateStripTemplates();
    kit.shieldColA = CQvEColor(0.9f, 0.8f, 0.1f, 1.0f);
    kit.shieldColB = kit.shieldColC = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    main.m_mapEquipos[4] = &club;
    CQvnJugador player;
    player.m_iEquipo = 4;
    player.m_uDorsal = 10;
    player.m_iPos = 2;

    CQvEBox2 shirtBox, stripBox, flagBox, graphBox, calloutBox, targetBox;
    {
        CUIFixture ui;
        ui.m_tUI.UpdateScale(kWidth, kHeight);
        QvnAnim::StopAllHandlers();
        auto* panel = new CQvEUIFrame(0.0f, 0.0f, 1920.0f, 1080.0f, "panel");
        panel->m_uFlags |= CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW;
        ui.m_tUI.AddElement(panel);

        auto* tag = new CQvnUITeamTagOld(&club);
        tag->ScaleRecursive(2.0f);
        tag->m_vPos = CQvEVector2(200.0f, 160.0f);
        panel->AddElement(tag);
        auto* strip = new CQvnUITeamBackFrame(&club, false, false);
        strip->ScaleRecursive(3.0f);
        strip->m_vPos = CQvEVector2(1500.0f, 160.0f);
        panel->AddElement(strip);
        auto* flag = new CQvnUIFlag(3, 2.0f);
        flag->m_vPos = CQvEVector2(1100.0f, 160.0f);
        panel->AddElement(flag);
        auto* shirt = new CQvnUIBigShirt(&player, true);
        shirt->ScaleRecursive(2.0f);
        shirt->m_vPos = CQvEVector2(120.0f, 420.0f);
        panel->AddElement(shirt);

        auto* graph = new CQvnUIFinanceGraph;
        graph->m_vPos = CQvEVector2(700.0f, 300.0f);
        for (const int64_t v : {0, 50000, 20000, 90000, 60000})
            graph->AddValue(v);
        graph->InitAndDrawMinMax(0, 4, 10000, true, true, false, false, 0, 100000);
        panel->AddElement(graph);

        auto* target = new CQvEUIElement(700.0f, 800.0f, 60.0f, 60.0f, nullptr);
        CQvEUIImage& on = target->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = on.m_tColorBorder = CQvEColor(0.9f, 0.5f, 0.1f, 1.0f);
        panel->AddElement(target);
        auto* text = new CQvEUILabel("Estadio ampliado");
        text->SetTextParamsTtf("LatoRegular", 28, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        text->ResizeToCaption();
        auto* callout = new CQvnUIAugmentedReality(target, text, true, 12.0f, true);
        panel->AddElement(callout);
        callout->Place(target);
        for (int i = 0; i < 60; ++i)
            QvnAnim::RunSequencers(1.0f / 60.0f);

        shirtBox = shirt->GetAbsBox();
        stripBox = strip->GetAbsBox();
        flagBox = flag->GetAbsBox();
        graphBox = graph->GetAbsBox();
        calloutBox = callout->GetAbsBox();
        targetBox = target->GetAbsBox();
        rig->Clear(kClear);
        ui.m_tUI.Render();
        QvnAnim::StopAllHandlers();
        ui.m_tUI.Release();
    }
    main.m_mapEquipos.clear();
    g_pQvnMain = saved;
    ClearImageAtlases();
    CQvETranslateTable::Get().Clear();
    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](float x, float y) {
        const uint8_t* p = &got[(size_t(y / 2) * kWidth + size_t(x / 2)) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };

    // The shirt's body in the kit's first colour (blue), under the lighting.
    const uint32_t body = px(shirtBox.GetCenter().x + 60.0f, shirtBox.GetCenter().y + 60.0f);
    EXPECT_GT(channel(body, 0), channel(body, 16) + 40) << std::hex << body;
    // The strip's three colour areas: the kit's blue, white and red across it (at 70 %).
    const uint32_t left = px(stripBox.min.x + 6.0f, stripBox.GetCenter().y);
    const uint32_t right = px(stripBox.max.x - 6.0f, stripBox.GetCenter().y);
    EXPECT_GT(channel(left, 0), channel(left, 16)) << "blue area " << std::hex << left;
    EXPECT_GT(channel(right, 16), channel(right, 0)) << "red area " << std::hex << right;
    // The flag differs from the background.
    EXPECT_NE(px(flagBox.GetCenter().x, flagBox.GetCenter().y), kClear);
    // The traced line: bright where the first segment ends (a green rise), faint fill below it.
    int bright = 0;
    for (float y = graphBox.min.y; y < graphBox.min.y + 147.0f; y += 2.0f)
        for (float x = graphBox.min.x + 20.0f; x < graphBox.min.x + 210.0f; x += 2.0f)
            bright += channel(px(x, y), 8) > 160 && channel(px(x, y), 16) < 120 ? 1 : 0;
    EXPECT_GT(bright, 20) << "the green rising segment";
    const uint32_t fill = px(graphBox.min.x + 600.0f, graphBox.min.y + 110.0f);
    EXPECT_NE(fill, kClear) << "the fill under the line";
    // The callout's outline: a white line along the box's edge, right of the target.
    EXPECT_GE(calloutBox.min.x, targetBox.max.x);
    int outline = 0;
    for (float x = calloutBox.min.x; x < calloutBox.max.x; x += 2.0f)
        outline += channel(px(x, calloutBox.min.y), 8) > 200 ? 1 : 0;
    EXPECT_GT(outline, int((calloutBox.max.x - calloutBox.min.x) / 6.0f)) << "the top edge traced";

    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_club_widgets.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}
