// The tactics pitch with its figurines (one selected, so the squares show
// their rating levels) and a club's match pitch view, drawn on OpenGL
// (surfaceless EGL, software) from the game folder's art, checked by colour
// and against a reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/QvnProperties.h"
#include "core/QvETranslate.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/ReflectionSupport.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "screens/LineupTestWorld.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/pitch/QvnMatchPitchView.h"
#include "screens/widgets/pitch/QvnUICampoTacticas.h"
#include "ui/QvEFont.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kWidth = 960;
constexpr UINT kHeight = 540;
constexpr uint32_t kClear = 0xFF202020u;

} // namespace

class QvnUILineupGlTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        g_tSceneCommon.Clear();
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        CQvETranslateTable::Get().Clear();
        LineupWorld::TearDown();
    }

    CQvnProperties* m_pRegistry = nullptr;
    std::unique_ptr<CQvEScene> m_pScene;
};

TEST_F(QvnUILineupGlTest, TheTacticsPitchAndAMatchPitchViewMatchTheReference)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ReadTranslateTable("text\\TranslateTableAlineacion.esp");
    ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("tacticas\\campo_tactica_tilex4")) << "tools/make_ui_art.py";

    ManagerClub(18, true);
    m_pClub->m_tLayout.homeShirt.colA = CQvEColor(0.85f, 0.1f, 0.1f, 1.0f);
    m_pClub->m_tLayout.keeperShirt.colA = CQvEColor(0.1f, 0.2f, 0.9f, 1.0f);
    for (uint32_t i = 0; i < m_pClub->GetNumJugadores(); ++i)
    {
        At(i)->m_sNombreL = CQvEString::FromFormat("Jugador %u", i + 1);
        At(i)->m_sNombreC = CQvEString::FromFormat("J%u", i + 1);
        At(i)->m_uDorsal = static_cast<uint8_t>(i + 1);
    }
    m_tUI.m_tUI.UpdateScale(kWidth, kHeight);
    auto* campo = new CQvnUICampoTacticas();
    campo->m_vPos = CQvEVector2(100.0f, 100.0f);
    m_tUI.m_tUI.AddElement(campo);
    campo->SetEquipo(m_pClub);
    campo->SelectIndex(9);
    auto* view = new CQvEUIElement();
    view->m_vPos = CQvEVector2(1000.0f, 120.0f);
    m_tUI.m_tUI.AddElement(view);
    BuildMatchPitch(view, m_pClub, m_pPartido, true, false, false);
    for (int i = 0; i < 30; ++i)
        QvnAnim::RunSequencers(0.05f);
    m_tUI.m_tUI.m_vMouse = CQvEVector2(10.0f, 10.0f);
    // A square the selected forward plays best in and one he plays worst in.
    SQvnCasilla best{-1, -1}, worst{-1, -1};
    for (int32_t line = 1; line < 12; ++line)
        for (int32_t lane = 0; lane < 11; ++lane)
        {
            bool found = false;
            if (campo->FigurineAt({line, lane}, found) || line > 10)
                continue;
            if (campo->GetLevel(line, lane) == 3 && best.line < 0)
                best = {line, lane};
            if (campo->GetLevel(line, lane) == 0 && worst.line < 0)
                worst = {line, lane};
        }
    ASSERT_GE(best.line, 0);
    ASSERT_GE(worst.line, 0);
    const CQvEVector2 bestAt = campo->GetAbsPosition() + campo->SquareCentre(best);
    const CQvEVector2 worstAt = campo->GetAbsPosition() + campo->SquareCentre(worst);
    const CQvEVector2 forwardShirt = campo->m_arrFigurines[9]->GetAbsPosition(4);
    const CQvEBox2 viewBox = view->GetAbsBox();
    rig->Clear(kClear);
    m_tUI.m_tUI.Render();
    QvnAnim::StopAllHandlers();
    m_tUI.m_tUI.Release();
    ClearImageAtlases();
    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](const CQvEVector2& p) {
        const uint8_t* c = &got[(size_t(p.y / 2) * kWidth + size_t(p.x / 2)) * 4];
        return std::vector<int>{c[0], c[1], c[2]};
    };
    // The best square leans green, the worst red: the tile's quarters by level.
    const std::vector<int> good = px(bestAt + CQvEVector2(12.0f, 12.0f));
    const std::vector<int> bad = px(worstAt + CQvEVector2(12.0f, 12.0f));
    EXPECT_GT(good[1], good[0]) << good[0] << " " << good[1] << " " << good[2];
    EXPECT_GT(bad[0], bad[1]) << bad[0] << " " << bad[1] << " " << bad[2];
    // The selected forward stands out in the club's red; the others are dimmed.
    const std::vector<int> forward = px(forwardShirt + CQvEVector2(-12.0f, 12.0f));
    EXPECT_GT(forward[0], forward[1] + 80) << forward[0] << " " << forward[1] << " " << forward[2];
    // The match view: the pitch is drawn, and its shirts are the club's red.
    int red = 0, blue = 0;
    for (float y = viewBox.min.y + 40.0f; y < viewBox.max.y - 40.0f; y += 4.0f)
        for (float x = viewBox.min.x + 40.0f; x < viewBox.max.x - 40.0f; x += 4.0f)
        {
            const std::vector<int> c = px(CQvEVector2(x, y));
            red += c[0] > 150 && c[1] < 80 && c[2] < 80;
            blue += c[2] > 150 && c[0] < 80 && c[1] < 100;
        }
    EXPECT_GT(red, 100) << "the ten outfield players' red shirts";
    EXPECT_GT(blue, 10) << "the goalkeeper's blue shirt";

    const size_t off = PixelsOffReference(got, kWidth, kHeight, "ui/ui_lineup_pitches.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
}
