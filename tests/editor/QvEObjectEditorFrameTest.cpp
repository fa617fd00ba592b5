// The object editor's frame on a scene of toy types and a headless
// interface: its order of work, the types that keep running, LCONTROL+T,
// frames whose input something took, drop-ins over fixed steps, the
// radial menu's placement and old elements fading out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "editor/EditorFrameSupport.h"
#include "editor/QvEObjectEditor.h"
#include "platform/input/KeyCodes.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace {

std::vector<std::string> g_trace;

// A prop whose editor hook can take the input or close the editor.
class CHookedProp : public CTestProp
{
public:
    bool EditorFrameMove(float) override
    {
        ++m_iEditorFrames;
        if (m_bCloseEditor && g_pQvEUI && CQvEObjectEditor::s_pCurrent)
            g_pQvEUI->RemoveElement(CQvEObjectEditor::s_pCurrent, true, false);
        return m_bTakeInput;
    }
    void EditorRefresh() override { ++m_iRefreshes; }
    int m_iEditorFrames = 0;
    int m_iRefreshes = 0;
    bool m_bTakeInput = false;
    bool m_bCloseEditor = false;
};

class QvEObjectEditorFrameTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iRunning = RegisterPropType("RUNNING", 0x40);
        m_iStill = RegisterPropType("STILL", 0);
        m_iHooked = RegisterSceneType("HOOKED", 0, []() -> CQvEGenericObject* { return new CHookedProp; });
        m_iBlock = RegisterBlockType("BLOCK", 0);
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        g_tAppView.m_fDisplayWidth = 1920.0f;
        g_tAppView.m_fDisplayHeight = 1080.0f;
        m_pFrame = std::make_unique<CEditorFrameWorld>();
        g_trace.clear();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
    }
    void TearDown() override
    {
        m_pUI.reset();
        m_pFrame.reset();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_uHistoryPos = 0;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }
    CQvEObjectEditor* Open()
    {
        auto* editor = new CQvEObjectEditor;
        editor->m_pfnFrameTrace = [](const char* step) { g_trace.push_back(step); };
        return editor;
    }
    void Frame(float dt) { m_pFrame->Frame(dt); }
    void Point(LONG x, LONG y, float dt) { m_pFrame->Point(x, y, dt); }
    void Look(const CQvEVector3& eye, const CQvEVector3& target) { m_pFrame->Look(eye, target); }

    int m_iRunning = -1, m_iStill = -1, m_iHooked = -1, m_iBlock = -1;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    std::unique_ptr<CEditorFrameWorld> m_pFrame;
};

} // namespace

TEST_F(QvEObjectEditorFrameTest, OnlyFlaggedTypesRunAndEachLControlTPressStepsTheOthersOnce)
{
    auto* running = static_cast<CTestProp*>(m_pScene->CreateObject(m_iRunning));
    auto* still = static_cast<CTestProp*>(m_pScene->CreateObject(m_iStill));
    Open();
    const float before = m_pScene->m_fTime;
    Frame(0.1f);
    EXPECT_EQ(running->m_iUpdates, 1);
    EXPECT_EQ(still->m_iUpdates, 0) << "types without the flag stand still";
    EXPECT_NEAR(m_pScene->m_fTime - before, 0.1f, 1e-6f) << "the scene's clock runs once a frame";

    m_pFrame->m_tWorld.SetKey(plat::DIK_LCONTROL, true);
    m_pFrame->m_tWorld.SetKey(plat::DIK_T, true);
    Frame(0.1f);
    EXPECT_EQ(still->m_iUpdates, 1);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(still->m_iUpdates, 1) << "holding the keys steps once";
    m_pFrame->m_tWorld.SetKey(plat::DIK_T, false);
    Frame(0.1f);
    m_pFrame->m_tWorld.SetKey(plat::DIK_T, true);
    Frame(0.1f);
    EXPECT_EQ(still->m_iUpdates, 2) << "each further press steps once more";
    EXPECT_EQ(running->m_iUpdates, 7);
}

TEST_F(QvEObjectEditorFrameTest, TheFrameKeepsItsOrderAndAFrameWhoseInputWasTakenEndsBeforeTheInput)
{
    auto* hooked = static_cast<CHookedProp*>(m_pScene->CreateObject(m_iHooked));
    CQvEObjectEditor* editor = Open();
    editor->SelectOnly(hooked);
    g_trace.clear();
    Point(700, 400, 0.05f);
    const std::vector<std::string> free = {"edge",    "finish",     "step",  "light", "properties",
                                           "objects", "animations", "dying", "input"};
    EXPECT_EQ(g_trace, free);
    EXPECT_EQ(hooked->m_iRefreshes, 1) << "the first frame refreshes the selected object at once";
    EXPECT_FLOAT_EQ(editor->m_vLastMouse.x, 700.0f);

    // A selected object takes the input: no key or mouse work, the last mouse stays.
    hooked->m_bTakeInput = true;
    g_trace.clear();
    Point(800, 450, 0.05f);
    ASSERT_FALSE(g_trace.empty());
    EXPECT_EQ(g_trace.back(), "busy");
    EXPECT_FLOAT_EQ(editor->m_vLastMouse.x, 700.0f);
    EXPECT_EQ(hooked->m_iEditorFrames, 2);

    // The input flag of a control is cleared in the frame that sees it.
    hooked->m_bTakeInput = false;
    editor->m_bInputTaken = true;
    g_trace.clear();
    Point(810, 450, 0.3f);
    EXPECT_EQ(g_trace.back(), "busy");
    EXPECT_FALSE(editor->m_bInputTaken);
    g_trace.clear();
    Point(820, 450, 0.3f);
    EXPECT_EQ(g_trace.back(), "input");
    EXPECT_EQ(hooked->m_iRefreshes, 2) << "a quarter of a second later the object refreshes again";

    // Mode 1 lays the toolbar out before the input.
    editor->SetMode(1);
    g_trace.clear();
    Frame(0.05f);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "layout"), g_trace.end());

    // A hook that closes the editor ends the frame at once (the sanitizers watch the rest).
    hooked->m_bCloseEditor = true;
    Frame(0.05f);
    EXPECT_EQ(CQvEObjectEditor::s_pCurrent, nullptr);
    EXPECT_EQ(hooked->m_iEditorFrames, 6);
}

TEST_F(QvEObjectEditorFrameTest, ADropInFallsFromTheTopOfTheViewAndLandsOnItsStoredTransform)
{
    auto* block = static_cast<CTestBlock*>(m_pScene->CreateObject(m_iBlock));
    const CQvEVector3 home(2.0f, 1.0f, 3.0f);
    block->Place(home);
    Look(CQvEVector3(2.0f, 20.0f, -30.0f), home);
    CQvEObjectEditor* editor = Open();
    g_RandomState = 12345u;
    editor->StartAnimation(block);
    ASSERT_EQ(editor->m_arrAnimations.count, 1u);
    const CQvEObjectEditor::CQvEObjectEditorAnimation a = editor->m_arrAnimations[0];
    EXPECT_GE(a.m_fDuration, 0.3f);
    EXPECT_LE(a.m_fDuration, 0.35f);
    EXPECT_GT(a.m_vDropVelocity.y, 0.0f) << "a landing point in view drops from the top of the view";
    EXPECT_LE(std::fabs(a.m_vSpreadVelocity.x * a.m_fDuration), 5.0f);
    EXPECT_LE(std::fabs(a.m_vSpreadVelocity.z * a.m_fDuration), 5.0f);
    // The first pose: the whole drop and the whole spread above the home.
    auto expected = [&](float t) {
        const float s = t / a.m_fDuration;
        return home + a.m_vDropVelocity * t + a.m_vSpreadVelocity * (s * s);
    };
    auto near = [](const CQvEVector3& p, const CQvEVector3& q) {
        return std::fabs(p.x - q.x) < 1e-3f && std::fabs(p.y - q.y) < 1e-3f && std::fabs(p.z - q.z) < 1e-3f;
    };
    EXPECT_TRUE(near(block->GetWorldPosition(), expected(a.m_fDuration)));
    // A flagged type's update would see it at home: the frame puts it there first.
    Frame(0.1f);
    EXPECT_TRUE(near(block->GetWorldPosition(), expected(a.m_fDuration - 0.1f)));
    Frame(0.1f);
    EXPECT_TRUE(near(block->GetWorldPosition(), expected(a.m_fDuration - 0.2f)));
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(editor->m_arrAnimations.count, 0u);
    EXPECT_TRUE(near(block->GetWorldPosition(), home)) << "it lands exactly";

    // Out of view it only slides in; a Modify finishes it first; a dying object is forgotten.
    Look(CQvEVector3(2.0f, 20.0f, -30.0f), CQvEVector3(2.0f, 20.0f, -60.0f));
    editor->StartAnimation(block);
    EXPECT_FLOAT_EQ(editor->m_arrAnimations[0].m_vDropVelocity.y, 0.0f);
    editor->StopAnimations(block);
    EXPECT_EQ(editor->m_arrAnimations.count, 0u);
    EXPECT_TRUE(near(block->GetWorldPosition(), home));
    auto* other = static_cast<CTestBlock*>(m_pScene->CreateObject(m_iBlock));
    editor->StartAnimation(other);
    editor->StartAnimation(block);
    other->ClearHierarchy();
    ASSERT_EQ(editor->m_arrAnimations.count, 1u);
    EXPECT_EQ(editor->m_arrAnimations[0].m_pObject, block);
    // Closing the editor mid-drop leaves the object at home.
    m_pUI->m_tUI.RemoveElement(editor, true, false);
    EXPECT_TRUE(near(block->GetWorldPosition(), home));
}

TEST_F(QvEObjectEditorFrameTest, TheRadialMenuStandsAroundTheClickAndKeepsClearOfTheEdges)
{
    CQvEObjectEditor* editor = Open();
    const CQvEVector2 origin = editor->GetAbsPosition();
    struct Case
    {
        uint32_t count;
        CQvEVector2 click;
        CQvEVector2 centre;
    };
    const float r6 = 1200.0f / (2.0f * std::numbers::pi_v<float>);
    const Case cases[] = {
        {6, {900.0f, 500.0f}, {900.0f, 500.0f}},
        // Near the top-left corner the circle moves in to radius + 80 from both edges.
        {6, {10.0f, 10.0f}, {r6 + 80.0f, r6 + 80.0f}},
        {1, {900.0f, 500.0f}, {900.0f, 500.0f}},
    };
    for (const Case& c : cases)
    {
        for (uint32_t i = 0; i < c.count; ++i)
        {
            auto* item = new CQvEUIElement(0.0f, 0.0f, 75.0f, 75.0f, "");
            editor->AddRadialItem(item);
        }
        editor->PlaceRadialMenu(c.click);
        QvnAnim::RunSequencers(1.0f);
        const float radius = c.count == 1 ? 50.0f : r6;
        for (uint32_t i = 0; i < c.count; ++i)
        {
            const float angle = -std::numbers::pi_v<float> / 2.0f + 2.0f * std::numbers::pi_v<float> * i / c.count;
            const CQvEUIElement* item = editor->m_arrRadialMenu[i];
            EXPECT_EQ(item->m_pParent, editor);
            EXPECT_NEAR(origin.x + item->m_vPos.x, c.centre.x + radius * std::cos(angle), 0.01f) << c.count << i;
            EXPECT_NEAR(origin.y + item->m_vPos.y, c.centre.y + radius * std::sin(angle), 0.01f) << c.count << i;
        }
        // Items that have not begun to appear stay; the others fade out to the left.
        editor->CloseRadialMenu();
        EXPECT_EQ(editor->m_arrRadialMenu.count, 0u);
        EXPECT_EQ(editor->m_arrDyingElements.count, c.count);
        Frame(0.0f);
        EXPECT_EQ(editor->m_arrDyingElements.count, 0u) << "mode 0 drops them in the next frame";
    }
    editor->SetMode(1);
    auto* item = new CQvEUIElement(0.0f, 0.0f, 75.0f, 75.0f, "");
    editor->AddRadialItem(item);
    editor->CloseRadialMenu();
    const float x = item->m_vPos.x;
    Frame(0.1f);
    ASSERT_EQ(editor->m_arrDyingElements.count, 1u) << "mode 1 keeps it while it fades";
    EXPECT_FLOAT_EQ(item->m_vPos.x, x - 100.0f);
    Frame(0.1f);
    Frame(0.2f);
    EXPECT_EQ(editor->m_arrDyingElements.count, 0u);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

TEST_F(QvEObjectEditorFrameTest, InMode1ARightClickOnTheGroundShowsTheQuickSettingsAroundTheMouse)
{
    const int quick = RegisterSceneType("QUICK", 4, []() -> CQvEGenericObject* { return new CTestProp; });
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(quick);
    desc->AddMember("weight", 8, offsetof(CTestProp, m_fWeight), CQvEPropertyFloat::Instance());
    desc->AddMember("delay", 8 | 2, offsetof(CTestProp, m_fLastDt), CQvEPropertyFloat::Instance());
    desc->AddMember("secret", 8 | 4, offsetof(CTestProp, m_iUpdates), CQvEPropertyInt::Instance());
    desc->AddMember("plain", 0, offsetof(CTestProp, m_iResets), CQvEPropertyInt::Instance());
    m_pScene->CreateObject(quick);
    CQvEObjectEditor* editor = Open();
    editor->SetMode(1);
    Frame(0.05f);
    const uint32_t topPaths = editor->m_uTopPathCount;

    // Over the window a right click shows nothing.
    Point(100, 60, 0.05f);
    m_pFrame->m_tWorld.SetMouseButton(1, true);
    Frame(0.05f);
    m_pFrame->m_tWorld.SetMouseButton(1, false);
    Frame(0.05f);
    EXPECT_EQ(editor->m_arrRadialMenu.count, 0u);

    Point(1200, 600, 0.05f);
    m_pFrame->m_tWorld.SetMouseButton(1, true);
    Frame(0.05f);
    m_pFrame->m_tWorld.SetMouseButton(1, false);
    ASSERT_EQ(editor->m_arrRadialMenu.count, 2u) << "the quick settings the type shows";
    EXPECT_TRUE(editor->m_arrRadialMenu[0]->m_bEnabled);
    EXPECT_FALSE(editor->m_arrRadialMenu[1]->m_bEnabled) << "a field flagged 2 is shown disabled";
    EXPECT_FLOAT_EQ(editor->m_arrRadialMenu[0]->m_fWidth, 75.0f);
    EXPECT_EQ(editor->m_arrPropertyPaths.count, topPaths + 2);
    QvnAnim::RunSequencers(1.0f);
    const CQvEVector2 origin = editor->GetAbsPosition();
    EXPECT_NEAR(origin.y + editor->m_arrRadialMenu[0]->m_vPos.y, 600.0f - 170.0f, 0.5f) << "the first above the click";
    EXPECT_NEAR(origin.x + editor->m_arrRadialMenu[0]->m_vPos.x, 1200.0f, 0.5f);
    // The next right click replaces the popup and its paths.
    m_pFrame->m_tWorld.SetMouseButton(1, true);
    Frame(0.05f);
    m_pFrame->m_tWorld.SetMouseButton(1, false);
    EXPECT_EQ(editor->m_arrPropertyPaths.count, topPaths + 2);
    // A left release closes it.
    m_pFrame->m_tWorld.SetMouseButton(0, true);
    Frame(0.05f);
    m_pFrame->m_tWorld.SetMouseButton(0, false);
    Frame(0.05f);
    EXPECT_EQ(editor->m_arrRadialMenu.count, 0u);
}

#pragma GCC diagnostic pop

TEST_F(QvEObjectEditorFrameTest, TheToolButtonsScrollTheRowsAndTheTutorialButtonSaysWhenThereIsNone)
{
    CQvEObjectEditor* editor = Open();
    editor->SetMode(1);
    for (int i = 0; i < 3; ++i)
        CQvEObjectEditor::OnScroll(editor->m_pFoldDown, reinterpret_cast<void*>(intptr_t{1}));
    EXPECT_FLOAT_EQ(editor->m_fScrollTarget, 225.0f);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(editor->m_fScrollTarget, 0.0f) << "no rows: nothing to scroll";
    // The window shrinks towards its empty content plus 70, the tools along its bottom.
    for (int i = 0; i < 30; ++i)
        Frame(0.05f);
    EXPECT_NEAR(editor->m_fHeight, 70.0f, 0.01f);
    EXPECT_NEAR(editor->m_pUndoButton->m_vPos.y, editor->m_fHeight - 42.0f, 0.01f);
    EXPECT_FLOAT_EQ(editor->m_pRedoButton->m_vPos.x, 95.0f);
    EXPECT_FLOAT_EQ(editor->m_pOpenMenuButton->m_fHeight, 45.0f);

    CQvEObjectEditor::OnTutorial(editor->m_pTutorialButton, nullptr);
    CQvEUIElement* box = m_pUI->m_tUI.FindElement("message_box");
    ASSERT_NE(box, nullptr);
    bool said = false;
    std::vector<CQvEUIElement*> open = {box};
    while (!open.empty())
    {
        CQvEUIElement* e = open.back();
        open.pop_back();
        said = said || std::string(e->m_Caption.c_str()).find("No hay ningún tutorial") != std::string::npos;
        for (CQvEUIElement* c : e->m_aChildren)
            open.push_back(c);
    }
    EXPECT_TRUE(said);
}
