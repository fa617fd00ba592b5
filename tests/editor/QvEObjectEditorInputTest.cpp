// The object editor's keys and mouse, driven through the scripted keyboard
// and mouse that the input engine reads and the interface polls, with a
// camera looking down on the scene for the mouse rays: delete, nudges, the
// history and the type cycle, dragging over a floor step, turning and its
// undo, and the floor tool's gate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/InputEngine.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorKeys.h"
#include "editor/TopViewEditorFixture.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorTile.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

int RegisterCubeType(const char* name, uint32_t flags)
{
    const int t = RegisterSceneType(name, flags, []() -> CQvEGenericObject* { return new CTestBlock; });
    CQvEObjectDesc::GetType(t)->AddMember("pos_initial", 0, offsetof(CTestBlock, m_vPos),
                                          CQvEPropertyVector3::Instance());
    return t;
}

#pragma GCC diagnostic pop

constexpr float kDt = 1.0f / 60.0f;

class QvEObjectEditorInputTest : public CTopViewEditorTest
{
protected:
    void SetUp() override
    {
        SetUpView("MOD_EditorCube");
        m_iCube = RegisterCubeType("CUBE", 0);
        m_iKept = RegisterCubeType("BEACON", 0x400);
        m_iSingle = RegisterCubeType("STAGE", 0x2);
        m_pEditor = new CQvEObjectEditor;
        m_pEditor->SetCallbackSlot(CQvEUIElement::OnFrameMoveElement, &QvEObjectEditorInputTest::InputSteps, nullptr);
        MouseTo(1500.0f, 540.0f);
        Frame();
    }
    void TearDown() override
    {
        TearDownView([this] { m_pFloor.reset(); });
    }

    // One frame: the devices read, the interface updated with the editor in it.
    void Frame()
    {
        g_pInputEngine->FrameMove(kDt);
        if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
            editor->m_fRefreshTimer = kNotRun;
        m_pUI->m_tUI.FrameMove(kDt);
    }
    // Until the editor's own frame loop calls the key and mouse steps (its
    // refresh timer then moves), they run here in that loop's order, inside
    // the interface's frame as the loop would.
    static void InputSteps(CQvEUIElement*, void*)
    {
        CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        if (!editor || editor->m_fRefreshTimer != kNotRun)
            return;
        const bool overWindow = g_pQvEUI->IsMouseOverWindow();
        editor->HandleHistoryKeys();
        editor->HandleCycleKeys();
        editor->HandleCreateKey();
        editor->HandleDeleteKey();
        editor->HandleUndoRedoKeys();
        editor->HandleMouse(kDt, overWindow);
        editor->HandleArrowKeys();
        editor->HandleShaderPick();
        editor->HandleFontsKey();
        editor->HandleFileKeys();
        editor->HandleIconKey();
        editor->m_vLastMouse = g_pQvEUI->m_vMouse;
    }
    static constexpr float kNotRun = 0.001f;
    // The keys go down together in one frame and up together in the next.
    void Chord(std::initializer_list<BYTE> keys)
    {
        for (BYTE k : keys)
            m_tInput.SetKey(k, true);
        Frame();
        for (BYTE k : keys)
            m_tInput.SetKey(k, false);
        Frame();
    }
    CTestBlock* Cube(int type, const CQvEVector3& at)
    {
        auto* cube = static_cast<CTestBlock*>(m_pScene->CreateObject(type));
        cube->SetModel(m_tCube);
        cube->m_vPos = at;
        cube->ReInit();
        m_pScene->InsertInContainer(cube);
        return cube;
    }
    // A cube at (x, 0, 0) selected alone, the mouse over the ground point (mx, mz).
    CTestBlock* SelectedCubeAndMouseOver(float x, float mx, float mz)
    {
        CTestBlock* cube = Cube(m_iCube, CQvEVector3(x, 0.0f, 0.0f));
        m_pEditor->SelectOnly(cube);
        const CQvEVector2 p = PixelOver(mx, mz);
        MouseTo(p.x, p.y);
        Frame();
        return cube;
    }
    uint32_t Count(int type) const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(type);
        return list ? list->count : 0;
    }
    // A floor 20 x 20 tiles from (-10, -10), one unit a tile, at height 0; its walk grid the same.
    CQvEFloor* MakeFloor()
    {
        m_pFloor = std::make_unique<CQvEFloor>();
        m_pFloor->m_vFrom = CQvEVector2(-10.0f, -10.0f);
        m_pFloor->m_tTiles.Resize(20, 20);
        for (int32_t c = 0; c < 20; ++c)
            for (int32_t r = 0; r < 20; ++r)
                *CQvEFloor::TileOf(m_pFloor->m_tTiles, c, r) = CQvEFloorTile(CQvEFloorTile::Compose(0.0f, 0, 0, 0));
        m_pFloor->m_tWalkGrid = m_pFloor->m_tTiles;
        return m_pFloor.get();
    }
    void SetTileHeight(int32_t c, int32_t r, float height)
    {
        for (SQvEArray2D<CQvEFloorTile>* grid : {&m_pFloor->m_tTiles, &m_pFloor->m_tWalkGrid})
            *CQvEFloor::TileOf(*grid, c, r) = CQvEFloorTile(CQvEFloorTile::Compose(height, 0, 0, 0));
    }

    int m_iCube = -1, m_iKept = -1, m_iSingle = -1;
    std::unique_ptr<CQvEFloor> m_pFloor;
    CQvEObjectEditor* m_pEditor = nullptr;
};

} // namespace

TEST_F(QvEObjectEditorInputTest, DeleteRemovesTheSelectionInOneStepAndKeepsWhatMustStay)
{
    CTestBlock* stage = Cube(m_iSingle, CQvEVector3(0.0f, 0.0f, 0.0f));
    CTestBlock* a = Cube(m_iCube, CQvEVector3(1.0f, 0.0f, 0.0f));
    CTestBlock* b = Cube(m_iCube, CQvEVector3(2.0f, 0.0f, 0.0f));
    Cube(m_iCube, CQvEVector3(3.0f, 0.0f, 0.0f));
    TQvEDArray<CQvEGenericObject*> chosen;
    for (CQvEGenericObject* o : {static_cast<CQvEGenericObject*>(stage), static_cast<CQvEGenericObject*>(a),
                                 static_cast<CQvEGenericObject*>(b)})
        chosen.Append(o);
    m_pEditor->SetSelection(chosen);

    Chord({plat::DIK_DELETE});
    EXPECT_EQ(Count(m_iSingle), 1u) << "the single-instance object stays";
    EXPECT_EQ(Count(m_iCube), 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection.count, 0u);
    ASSERT_EQ(CQvEObjectEditor::s_uCommandPos, 1u) << "one undo step for both";
    Chord({plat::DIK_LCONTROL, plat::DIK_Z});
    EXPECT_EQ(Count(m_iCube), 3u) << "one undo brings both back";
    Chord({plat::DIK_LCONTROL, plat::DIK_Y});
    EXPECT_EQ(Count(m_iCube), 1u);

    // The last object of a type the scene keeps one of.
    CTestBlock* beacon = Cube(m_iKept, CQvEVector3(4.0f, 0.0f, 0.0f));
    m_pEditor->SelectOnly(beacon);
    Chord({plat::DIK_DELETE});
    EXPECT_EQ(Count(m_iKept), 1u);

    // Typing in a text field: DELETE is the field's.
    auto* field = new CQvEUIInputText(10.0f, 10.0f, 100.0f, 20.0f, "");
    m_pEditor->AddElement(field);
    g_pQvEUI->SetFocusElement(field);
    ASSERT_EQ(field->m_iType, 6);
    Cube(m_iKept, CQvEVector3(5.0f, 0.0f, 0.0f));
    m_pEditor->SelectOnly(beacon);
    Chord({plat::DIK_DELETE});
    EXPECT_EQ(Count(m_iKept), 2u);
    g_pQvEUI->SetFocusElement(nullptr);
}

TEST_F(QvEObjectEditorInputTest, ArrowsReleasedTogetherNudgeDiagonallyAndKeepTheHeightAboveTheFloor)
{
    CTestBlock* cube = Cube(m_iCube, CQvEVector3(1.2f, 3.0f, 0.0f));
    m_pEditor->SelectOnly(cube);
    m_tInput.SetKey(plat::DIK_LEFT, true);
    m_tInput.SetKey(plat::DIK_UP, true);
    Frame();
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().x, 1.2f) << "a nudge waits for the release";
    m_tInput.SetKey(plat::DIK_LEFT, false);
    m_tInput.SetKey(plat::DIK_UP, false);
    Frame();
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().x, 0.7f) << "no snapping: the offset stays";
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().y, 3.0f) << "without a floor the height stays";
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().z, 0.5f);
    EXPECT_TRUE(cube->m_bModified);
    Frame();
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().x, 0.7f) << "one release, one step";

    // 2 units above the floor, onto a tile 1.5 higher.
    MakeFloor();
    SetTileHeight(11, 10, 1.5f);
    cube = Cube(m_iCube, CQvEVector3(0.5f, 2.0f, 0.5f));
    m_pEditor->SelectOnly(cube);
    Chord({plat::DIK_RIGHT});
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().y, 3.5f);
    Chord({plat::DIK_LCONTROL, plat::DIK_Z});
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().y, 2.0f);
}

TEST_F(QvEObjectEditorInputTest, TheHistorySkipsDeadEntriesAndTheTypeCycleWraps)
{
    CTestBlock* a = Cube(m_iCube, CQvEVector3(0.0f, 0.0f, 0.0f));
    CTestBlock* b = Cube(m_iCube, CQvEVector3(2.0f, 0.0f, 0.0f));
    CTestBlock* c = Cube(m_iCube, CQvEVector3(4.0f, 0.0f, 0.0f));
    CTestBlock* lone = Cube(m_iKept, CQvEVector3(6.0f, 0.0f, 0.0f));
    m_pEditor->SelectOnly(c);
    Chord({plat::DIK_LCONTROL, plat::DIK_NEXT});
    ASSERT_EQ(m_pEditor->m_arrSelection.count, 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection[0], a) << "past the last object of the type comes the first";
    // PAGE UP with LCONTROL also steps back in the history (to c), and the cycle goes on from there.
    Chord({plat::DIK_LCONTROL, plat::DIK_PRIOR});
    EXPECT_EQ(m_pEditor->m_arrSelection[0], b);

    // History a, b, lone, a (current); b dies.
    CQvEObjectEditor::s_arrHistory.Free();
    for (CQvEGenericObject* o : {static_cast<CQvEGenericObject*>(a), static_cast<CQvEGenericObject*>(b),
                                 static_cast<CQvEGenericObject*>(lone), static_cast<CQvEGenericObject*>(c)})
        m_pEditor->SelectOnly(o);
    ASSERT_EQ(CQvEObjectEditor::s_arrHistory.count, 4u);
    m_pScene->RecycleObject(m_iCube, 1);
    ASSERT_EQ(m_pScene->GetObjects(m_iCube)->count, 2u);
    Chord({plat::DIK_PRIOR});
    EXPECT_EQ(m_pEditor->m_arrSelection[0], lone);
    Chord({plat::DIK_PRIOR});
    EXPECT_EQ(m_pEditor->m_arrSelection[0], a) << "the dead entry is passed over";
    EXPECT_EQ(CQvEObjectEditor::s_arrHistory.count, 3u) << "and removed";
    EXPECT_EQ(CQvEObjectEditor::s_uHistoryPos, 0u);
    Chord({plat::DIK_PRIOR});
    EXPECT_EQ(m_pEditor->m_arrSelection[0], a) << "the oldest entry is selected again";
    Chord({plat::DIK_NEXT});
    Chord({plat::DIK_NEXT});
    EXPECT_EQ(m_pEditor->m_arrSelection[0], c);
    Chord({plat::DIK_NEXT});
    EXPECT_EQ(m_pEditor->m_arrSelection[0], c) << "nothing after the newest entry";
    EXPECT_EQ(CQvEObjectEditor::s_arrHistory.count, 3u);
}

TEST_F(QvEObjectEditorInputTest, ADragMovesInHalfStepsAndKeepsEachHeightAboveTheFloor)
{
    MakeFloor();
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t col = 12; col < 20; ++col)
            SetTileHeight(col, r, 1.5f); // x from 2 up stands 1.5 higher
    CTestBlock* a = Cube(m_iCube, CQvEVector3(0.0f, 0.0f, 0.0f));
    CTestBlock* b = Cube(m_iCube, CQvEVector3(0.5f, 2.0f, 3.0f));
    TQvEDArray<CQvEGenericObject*> both;
    both.Append(a);
    both.Append(b);
    m_pEditor->SetSelection(both);

    const CQvEVector2 start = PixelOver(0.5f, 0.5f);
    MouseTo(start.x, start.y);
    Frame();
    m_tInput.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(m_pEditor->m_arrSelection.count, 2u) << "a press on a selected object drags, it selects nothing";
    EXPECT_EQ(m_pEditor->m_fBandX, -1.0f);
    EXPECT_FLOAT_EQ(m_pEditor->m_vDragAnchor.x, 0.0f);

    // A fifth of a unit: nothing moves.
    CQvEVector2 p = PixelOver(0.7f, 0.5f);
    MouseTo(p.x, p.y);
    Frame();
    EXPECT_FLOAT_EQ(a->GetWorldPosition().x, 0.0f);
    // On to 2.3: from 0.5 to 2.5 in whole halves, and both climb the step.
    p = PixelOver(2.3f, 0.6f);
    MouseTo(p.x, p.y);
    Frame();
    EXPECT_FLOAT_EQ(a->GetWorldPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(a->GetWorldPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(a->GetWorldPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(b->GetWorldPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(b->GetWorldPosition().y, 3.5f) << "2 above the floor, also on the step";
    EXPECT_FLOAT_EQ(b->GetWorldPosition().z, 3.0f);
    m_tInput.SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(m_pEditor->m_vDragAnchor.x, -1.0f);
    EXPECT_TRUE(a->m_bModified);

    // The drag is one undo step.
    Chord({plat::DIK_LCONTROL, plat::DIK_Z});
    EXPECT_FLOAT_EQ(a->GetWorldPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b->GetWorldPosition().y, 2.0f);
}

TEST_F(QvEObjectEditorInputTest, AControlDragTurnsTheSelectionAndUndoTurnsItBack)
{
    CTestBlock* cube = Cube(m_iCube, CQvEVector3(5.0f, 0.0f, 0.0f));
    m_pEditor->SelectOnly(cube);
    cube->m_bModified = 0;
    CQvEQuaternion before;
    cube->GetLocalRotation(before);

    const CQvEVector2 on = PixelOver(5.5f, 0.5f);
    MouseTo(on.x, on.y);
    Frame();
    m_tInput.SetKey(plat::DIK_LCONTROL, true);
    m_tInput.SetMouseButton(0, true);
    Frame();
    // The mouse straight along +z from the anchor: a quarter turn.
    const CQvEVector2 ahead = PixelOver(5.0f, 4.0f);
    MouseTo(ahead.x, ahead.y);
    Frame();
    m_tInput.SetMouseButton(0, false);
    Frame();
    CQvEQuaternion turned;
    cube->GetLocalRotation(turned);
    EXPECT_NEAR(std::fabs(turned.y), std::sin(0.25f * 3.14159265f), 1e-4f);
    EXPECT_FLOAT_EQ(cube->GetWorldPosition().x, 5.0f) << "a turn does not move";
    EXPECT_TRUE(cube->m_bModified) << "a turned object is saved";

    m_tInput.SetKey(plat::DIK_Z, true);
    Frame();
    m_tInput.SetKey(plat::DIK_Z, false);
    m_tInput.SetKey(plat::DIK_LCONTROL, false);
    Frame();
    CQvEQuaternion back;
    cube->GetLocalRotation(back);
    EXPECT_NEAR(back.y, before.y, 1e-6f);
    EXPECT_NEAR(back.w, before.w, 1e-6f);
}

TEST_F(QvEObjectEditorInputTest, AClickOnEmptyGroundSelectsByBandAndShiftToggles)
{
    CTestBlock* a = Cube(m_iCube, CQvEVector3(4.0f, 0.0f, 0.0f));
    CTestBlock* b = Cube(m_iCube, CQvEVector3(7.0f, 0.0f, 0.0f));
    auto clickAt = [&](float x, float z) {
        const CQvEVector2 p = PixelOver(x, z);
        MouseTo(p.x, p.y);
        Frame();
        m_tInput.SetMouseButton(0, true);
        Frame();
        m_tInput.SetMouseButton(0, false);
        Frame();
    };
    clickAt(4.5f, 0.5f);
    ASSERT_EQ(m_pEditor->m_arrSelection.count, 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection[0], a);
    m_tInput.SetKey(plat::DIK_LSHIFT, true);
    clickAt(7.5f, 0.5f);
    EXPECT_EQ(m_pEditor->m_arrSelection.count, 2u) << "Shift adds";
    m_tInput.SetKey(plat::DIK_LSHIFT, false);
    clickAt(10.0f, 5.0f);
    EXPECT_EQ(m_pEditor->m_arrSelection.count, 0u) << "empty ground without a default type selects nothing";
    (void)b;
}

TEST_F(QvEObjectEditorInputTest, TheFloorToolGateDropsOutOnAClipboardKeyWithAClick)
{
    CTestBlock* cube = SelectedCubeAndMouseOver(4.0f, 12.0f, 5.0f);
    // Asked inside the interface's frame, as the floor tool's hook is.
    static bool s_bAnswer = false;
    m_pEditor->SetCallbackSlot(
        CQvEUIElement::OnFrameMoveElement,
        [](CQvEUIElement*, void*) { s_bAnswer = CQvEObjectEditor::CanApplyFloorTool(); }, nullptr);
    m_tInput.SetMouseButton(0, true);
    Frame();
    EXPECT_TRUE(s_bAnswer) << "a left press outside every window";
    m_tInput.SetMouseButton(0, false);
    Frame();
    m_tInput.SetMouseButton(0, true);
    m_tInput.SetKey(plat::DIK_LCONTROL, true);
    m_tInput.SetKey(plat::DIK_C, true);
    Frame();
    EXPECT_FALSE(s_bAnswer);
    EXPECT_EQ(m_pEditor->m_arrSelection.count, 0u);
}

TEST_F(QvEObjectEditorInputTest, ControlInsertCreatesTheChosenTypeAtTheMouseOnceForASingleInstanceType)
{
    Cube(m_iCube, CQvEVector3(0.0f, 0.0f, 0.0f));
    m_pEditor->m_pTypeList->SetSelectedIndexNotify(m_iCube);
    const uint32_t commands = CQvEObjectEditor::s_uCommandPos;
    const CQvEVector2 p = PixelOver(8.0f, 2.0f);
    MouseTo(p.x, p.y);
    Frame();
    Chord({plat::DIK_LCONTROL, plat::DIK_INSERT});
    ASSERT_EQ(Count(m_iCube), 2u);
    CQvEGenericObject* made = m_pScene->GetObjects(m_iCube)->data[1];
    ASSERT_EQ(m_pEditor->m_arrSelection.count, 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection[0], made) << "the new object is selected alone";
    // Nothing under the mouse: 10 units down the ray from the camera 20 units up.
    const CQvEVector3 at = static_cast<CTestBlock*>(made)->m_vPos;
    EXPECT_NEAR(at.y, 10.0f, 1e-3f);
    EXPECT_NEAR(at.x, 5.0f + (8.0f - 5.0f) * 0.5f, 1e-3f);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, commands + 1);
    Chord({plat::DIK_LCONTROL, plat::DIK_Z});
    EXPECT_EQ(Count(m_iCube), 1u);

    // A single-instance type that has its object: nothing, and no undo step.
    Cube(m_iSingle, CQvEVector3(0.0f, 0.0f, 0.0f));
    m_pEditor->m_pTypeList->SetSelectedIndexNotify(m_iSingle);
    const uint32_t before = CQvEObjectEditor::s_arrCommands.count;
    Chord({plat::DIK_LCONTROL, plat::DIK_INSERT});
    EXPECT_EQ(Count(m_iSingle), 1u);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, before);
}

TEST_F(QvEObjectEditorInputTest, F3OverNothingSelectsNothing)
{
    CTestBlock* cube = SelectedCubeAndMouseOver(0.0f, 12.0f, 6.0f);
    Chord({qveditorkeys::KEY_F3});
    EXPECT_FALSE(m_pEditor->m_bTriangleHeld);
    EXPECT_EQ(m_pEditor->m_pTriangleShader.Get(), nullptr);
    ASSERT_EQ(m_pEditor->m_arrSelection.count, 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection[0], cube);
}
