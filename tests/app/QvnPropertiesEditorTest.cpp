// The game's two editor buttons in the open object editor: "activate" of a
// set of lights makes that set current, "random" of a lens flare scatters
// its lenses as one undo step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/QvECase.h"
#include "editor/QvEObjectEditor.h"
#include "reflection/QvEPropertyBasic.h"
#include "registry/RegistrySupport.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "stadium/LensFlareDesc.h"
#include "stadium/QvnParams.h"
#include "ui/UITestSupport.h"

namespace {

class QvnPropertiesEditorTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_tLastSelected = {};
    }
    void TearDown() override
    {
        m_pUI.reset();
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_uHistoryPos = 0;
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        g_tSceneCommon.Clear();
        RegistryTest::TearDown();
    }
    // Presses the editor button of the row whose path ends in the field, under the given element.
    bool Press(CQvEObjectEditor& editor, const char* field, const char* element)
    {
        for (uint32_t i = 0; i < editor.m_arrPropertyPaths.count; ++i)
        {
            const TQvEDArray<CQvEPropertyId>& path = editor.m_arrPropertyPaths[i];
            if (!path.count || QvStrICmp(path[path.count - 1].m_szName, field) != 0)
                continue;
            if (element && path.count < 2)
                continue;
            if (element && std::strncmp(path[path.count - 2].m_szName, element, std::strlen(element)) != 0)
                continue;
            auto* button = dynamic_cast<CQvEPropertyButton*>(path[path.count - 1].m_pProperty);
            if (!button)
                return false;
            // The control the row built carries its path index.
            CQvEUIElement control;
            control.SetAttrNumber("path", i);
            CQvEPropertyButton::OnClick(&control, button);
            return true;
        }
        return false;
    }

    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
};

} // namespace

TEST_F(QvnPropertiesEditorTest, ActivateMakesThePressedSetOfLightsCurrent)
{
    auto* params = static_cast<CQvnParams*>(m_pScene->CreateObject(CQvnParams::s_iType));
    params->m_arrLightParams.SetCount(3);
    params->m_arrLightParams[2].m_Name = "night";
    auto* editor = new CQvEObjectEditor;
    editor->SelectOnly(params);
    // Every row open: the buttons of the elements have paths.
    editor->SetMode(1);
    editor->SetMode(0);
    ASSERT_TRUE(Press(*editor, "activate", "2 "));
    EXPECT_EQ(params->m_iCurrentLightParams, 2);
    ASSERT_TRUE(Press(*editor, "activate", "0 "));
    EXPECT_EQ(params->m_iCurrentLightParams, 0);
}

TEST_F(QvnPropertiesEditorTest, RandomScattersTheSelectedFlaresLensesAsOneUndoStep)
{
    auto* flare = static_cast<CLensFlareDesc*>(m_pScene->CreateObject(CLensFlareDesc::s_iType));
    flare->m_arrBitmaps.SetCount(2);
    flare->m_arrBitmaps[0].m_Name = "ring";
    flare->m_arrBitmaps[1].m_Name = "glow";
    auto* editor = new CQvEObjectEditor;
    editor->SelectOnly(flare);
    ASSERT_TRUE(Press(*editor, "random", nullptr));
    EXPECT_GE(flare->m_arrLenses.count, 15u);
    ASSERT_EQ(CQvEObjectEditor::s_uCommandPos, 1u);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(flare->m_arrLenses.count, 0u) << "one undo takes the lenses back";
    CQvEObjectEditor::Redo();
    EXPECT_GE(flare->m_arrLenses.count, 15u);
}
