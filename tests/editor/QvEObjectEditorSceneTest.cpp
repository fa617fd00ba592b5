// The object editor against the program's own registry: the drag's push at
// the screen edges over a floor, the editor light, the highlight shader
// (also one that lacks a constant) and hiding the window on H.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/InputEngine.h"
#include "editor/EditorFrameSupport.h"
#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorTile.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "render/QvERenderManager.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

// An effect with the highlight's colour but without its strength.
const char* const kDiffuseOnly =
    "{ property_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } } "
    "array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void OnlyPS(out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } } }";

class QvEObjectEditorSceneTest : public ShaderSceneTest
{
protected:
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        m_tSavedView = g_tAppView;
        g_tAppView.m_fDisplayWidth = 1920.0f;
        g_tAppView.m_fDisplayHeight = 1080.0f;
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_pFrame = std::make_unique<CEditorFrameWorld>();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_bLight = false;
    }
    void TearDown() override
    {
        m_pUI.reset();
        CQvEObjectEditor::s_bLight = false;
        m_pFrame.reset();
        g_tAppView = m_tSavedView;
        ShaderSceneTest::TearDown();
    }
    void Frame(float dt) { m_pFrame->Frame(dt); }
    // A flat floor of 20 x 20 unit tiles at height 0, its walk grid alike.
    CQvEFloor* MakeFloor()
    {
        auto* floor = static_cast<CQvEFloor*>(m_pScene->CreateObject(CQvEFloor::s_iType));
        floor->m_vTileSize = CQvEVector2(1.0f, 1.0f);
        floor->m_vFrom = CQvEVector2(0.0f, 0.0f);
        for (SQvEArray2D<CQvEFloorTile>* grid : {&floor->m_tTiles, &floor->m_tWalkGrid})
        {
            grid->Resize(0, 0);
            grid->Resize(20, 20);
            for (uint32_t i = 0; i < 400; ++i)
                grid->m_pCells[i] = CQvEFloorTile(CQvEFloorTile::Compose(0.0f, 0, 0, 0));
        }
        return floor;
    }

    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    std::unique_ptr<CEditorFrameWorld> m_pFrame;
    SQvEAppView m_tSavedView;
};

bool Near(const CQvEVector3& a, const CQvEVector3& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

} // namespace

TEST_F(QvEObjectEditorSceneTest, TheMouseOnAScreenEdgePushesAlongTheFloorUnlessAWallStandsThere)
{
    auto* editor = new CQvEObjectEditor;
    // Without a floor the velocity is left alone.
    m_pFrame->m_tCamera.SetLookAt(CQvEVector3(10.0f, 10.0f, 10.0f), CQvEVector3(10.0f, 0.0f, 20.0f),
                                  CQvEVector3(0, 1, 0));
    m_pFrame->m_tContext.SetCamera(&m_pFrame->m_tCamera);
    editor->m_vEdgeVelocity = CQvEVector3(1.0f, 0.0f, 0.0f);
    m_pFrame->m_tWorld.SetCursor(1, 500);
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(1.0f, 0.0f, 0.0f)));

    CQvEFloor* floor = MakeFloor();
    ASSERT_EQ(CQvEFloor::GetCurrent(), floor);
    // 10 above the floor: speed 4; x = 1 pushes to the left (-x), decayed 0.7 first.
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(0.7f - 2.0f, 0.0f, 0.0f)));
    editor->m_vEdgeVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_pFrame->m_tWorld.SetCursor(1919, 500);
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(2.0f, 0.0f, 0.0f))) << "width - 1 pushes to the right";
    // The corner pushes both ways: y = 1 forwards (+z).
    editor->m_vEdgeVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_pFrame->m_tWorld.SetCursor(1919, 1);
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(2.0f, 0.0f, 2.0f)));
    // A rise under the push no lower than 5 below the eye blocks it: the velocity only decays.
    *CQvEFloor::TileOf(floor->m_tWalkGrid, 11, 10) = CQvEFloorTile(CQvEFloorTile::Compose(5.0f, 0, 0, 0));
    *CQvEFloor::TileOf(floor->m_tWalkGrid, 10, 11) = CQvEFloorTile(CQvEFloorTile::Compose(5.0f, 0, 0, 0));
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(1.4f, 0.0f, 1.4f)));
    // Away from the edges it only decays; Right Alt keeps it as it is.
    m_pFrame->m_tWorld.SetCursor(900, 500);
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(0.98f, 0.0f, 0.98f)));
    m_pFrame->m_tWorld.SetKey(plat::DIK_RMENU, true);
    Frame(0.5f);
    EXPECT_TRUE(Near(editor->m_vEdgeVelocity, CQvEVector3(0.98f, 0.0f, 0.98f)));
    delete editor;
}

TEST_F(QvEObjectEditorSceneTest, TheEditorLightIsOneWhiteLightFromAbove)
{
    new CQvEObjectEditor;
    TQvEDArray<CQvERenderManager::Light>& lights = CQvERenderManager::ForScene(m_pScene.get())->m_arrLights;
    lights.SetCount(0);
    Frame(0.1f);
    EXPECT_EQ(lights.count, 0u) << "off at start";
    CQvEObjectEditor::OnLight(nullptr, nullptr);
    Frame(0.1f);
    Frame(0.1f);
    ASSERT_EQ(lights.count, 1u);
    EXPECT_TRUE(lights[0].IsDirectional());
    EXPECT_TRUE(Near(lights[0].m_vDirection, CQvEVector3(0.0f, -1.0f, 0.0f)));
    EXPECT_FLOAT_EQ(lights[0].m_fColor[1], 1.0f);
    // A directional light of the scene turns white; nothing is appended.
    lights.SetCount(0);
    CQvERenderManager::Light point;
    point.m_uType = 1;
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = 0.8f;
    sun.m_fColor[1] = sun.m_fColor[2] = 0.2f;
    lights.Append(point);
    lights.Append(sun);
    Frame(0.1f);
    ASSERT_EQ(lights.count, 2u);
    EXPECT_FLOAT_EQ(lights[1].m_fColor[2], 1.0f);
    EXPECT_FLOAT_EQ(lights[0].m_fColor[0], 0.0f);
}

TEST_F(QvEObjectEditorSceneTest, TheHighlightWritesOnlyTheConstantsItsShaderHas)
{
    ASSERT_NE(AddEffect("DiffuseOnly", kDiffuseOnly), nullptr);
    CQvEShaderResource* resource = AddShader("half_highlight", "DiffuseOnly");
    auto* editor = new CQvEObjectEditor;
    editor->SetHighlightShader(CQvEShader("half_highlight"));
    ASSERT_NE(editor->m_pDiffuseConst, nullptr);
    EXPECT_EQ(editor->m_pDotConst, nullptr) << "a constant the shader lacks stays unbound";
    const uint32_t size = resource->m_tEffect.m_arrParams.count;
    editor->m_fPulseTime = 0.25f;
    m_pUI->m_tUI.Render();
    EXPECT_EQ(resource->m_tEffect.m_arrParams.count, size) << "nothing is written past the shader's own constants";
    float diffuse[4] = {};
    std::memcpy(diffuse, resource->m_tEffect.m_arrParams.begin() + editor->m_pDiffuseConst->m_iOffset, sizeof diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f) << "the pulse's white";
    EXPECT_FLOAT_EQ(diffuse[3], 1.0f);

    // The program's own highlight has both.
    editor->SetHighlightShader(CQvEShader());
    EXPECT_EQ(editor->m_pDiffuseConst, nullptr);
    m_pUI->m_tUI.Render();
}

TEST_F(QvEObjectEditorSceneTest, HoldingHHidesTheWindowOnlyOverAnEditedInterfaceAndNotWhileTyping)
{
    auto* editor = new CQvEObjectEditor;
    m_pFrame->m_tWorld.SetKey(0x23, true);
    Frame(0.1f);
    EXPECT_TRUE(CQvEObjectEditor::s_bHideHelpers);
    m_pUI->m_tUI.Render();
    EXPECT_FALSE(editor->m_uFlags & (1u << 29)) << "no interface element in the scene: the window stays";

    const int uiType = CQvEScene::FindTypeByName("UI_ELEMENT");
    ASSERT_NE(m_pScene->CreateObject(uiType), nullptr);
    m_pUI->m_tUI.Render();
    EXPECT_TRUE(editor->m_uFlags & (1u << 29));
    for (CQvEUIElement* child : editor->m_aChildren)
        if (child == editor->m_pPropertyFrame)
            EXPECT_TRUE(child->m_bVisible) << "the children are shown again after the hidden draw";
    m_pFrame->m_tWorld.SetKey(0x23, false);
    Frame(0.1f);
    m_pUI->m_tUI.Render();
    EXPECT_FALSE(editor->m_uFlags & (1u << 29));

    // H typed into a text field hides nothing.
    auto* field = new CQvEUIInputText(0.0f, 0.0f, 100.0f, 20.0f, "");
    editor->AddElement(field);
    m_pUI->m_tUI.SetFocusElement(field);
    m_pFrame->m_tWorld.SetKey(0x23, true);
    Frame(0.1f);
    EXPECT_FALSE(CQvEObjectEditor::s_bHideHelpers);
}
