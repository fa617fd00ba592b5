// The editor's radial menu as a flagged super button fills it: in mode 1 a
// right click shows the quick settings, a click on a setting with items puts
// its items around it, a click on an item sets the value as one undo step
// and closes the menu; and the controls that take a click keep it from the
// editor's own picking in that frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorFrameSupport.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIEditorPort.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIListBox.h"

namespace {

// A prop with one quick setting.
class CLamp : public CTestProp
{
public:
    bool m_bLit = true;
};

std::vector<std::string> g_toolbarTrace;

class QvEObjectEditorToolbarTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        g_tAppView.m_fDisplayWidth = 1920.0f;
        g_tAppView.m_fDisplayHeight = 1080.0f;
        m_pFrame = std::make_unique<CEditorFrameWorld>();
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        g_toolbarTrace.clear();
    }
    void TearDown() override
    {
        m_pUI.reset();
        m_pFrame.reset();
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_uHistoryPos = 0;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }
    void Frame(float dt) { m_pFrame->Frame(dt); }
    // Frames enough for new items to reach their places and grow in.
    void Settle()
    {
        for (int i = 0; i < 6; ++i)
        {
            QvnAnim::RunSequencers(0.1f);
            Frame(0.1f);
        }
    }
    // A left click on the element's middle, through the pointer's device.
    void ClickOn(const CQvEUIElement* element)
    {
        const CQvEBox2 box = element->GetAbsBox();
        m_pFrame->Point(LONG((box.min.x + box.max.x) * 0.5f), LONG((box.min.y + box.max.y) * 0.5f), 0.02f);
        m_pFrame->m_tWorld.SetMouseButton(0, true);
        Frame(0.02f);
        m_pFrame->m_tWorld.SetMouseButton(0, false);
        Frame(0.02f);
    }
    void RightClickAt(LONG x, LONG y)
    {
        m_pFrame->Point(x, y, 0.02f);
        m_pFrame->m_tWorld.SetMouseButton(1, true);
        Frame(0.02f);
        m_pFrame->m_tWorld.SetMouseButton(1, false);
        Frame(0.02f);
    }
    // A lamp with its quick setting "lit" selected in the editor's mode 1,
    // and a right click on the ground that shows the setting.
    CQvEObjectEditor* OpenOnALamp(CLamp*& object)
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        const int lamp = RegisterSceneType("LAMP", 4, []() -> CQvEGenericObject* { return new CLamp; });
        CQvEObjectDesc::GetType(lamp)->AddMember("lit", 8, offsetof(CLamp, m_bLit), CQvEPropertyBool::Instance());
#pragma GCC diagnostic pop
        object = static_cast<CLamp*>(m_pScene->CreateObject(lamp));
        auto* editor = new CQvEObjectEditor;
        editor->SetMode(1);
        editor->SelectOnly(object);
        Frame(0.02f);
        RightClickAt(1200, 600);
        return editor;
    }
    static std::vector<std::string> MenuNames(const CQvEObjectEditor& editor)
    {
        std::vector<std::string> names;
        for (const CQvEUIElement* e : editor.m_arrRadialMenu)
            names.push_back(e->m_Name.c_str());
        return names;
    }

    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    std::unique_ptr<CEditorFrameWorld> m_pFrame;
};

} // namespace

TEST_F(QvEObjectEditorToolbarTest, AQuickSettingsItemsFillTheRadialMenuAndAnItemSetsTheValueAsOneUndoStep)
{
    CLamp* object = nullptr;
    CQvEObjectEditor* editor = OpenOnALamp(object);
    ASSERT_EQ(editor->m_arrRadialMenu.count, 1u) << "the one quick setting";
    auto* setting = dynamic_cast<CQvEUISuperButton*>(editor->m_arrRadialMenu[0]);
    ASSERT_NE(setting, nullptr);
    ASSERT_EQ(setting->GetNumItems(), 2);
    EXPECT_TRUE(setting->ShowsItemsRadially());
    Settle();

    // The setting's items come out around it; the click was the setting's,
    // so the release does not close the menu as a click on the ground would.
    ClickOn(setting);
    EXPECT_EQ(MenuNames(*editor), (std::vector<std::string>{"LIT", "TRUE", "FALSE"}));
    EXPECT_EQ(setting->m_uUnfoldedCount, 0u) << "no strip beside the button";
    Settle();
    // Three on one circle of radius 170 around their middle, the first at the top.
    CQvEVector2 middle(0.0f, 0.0f);
    for (const CQvEUIElement* e : editor->m_arrRadialMenu)
        middle = CQvEVector2(middle.x + e->m_vPos.x / 3.0f, middle.y + e->m_vPos.y / 3.0f);
    for (const CQvEUIElement* e : editor->m_arrRadialMenu)
        EXPECT_NEAR(std::hypot(e->m_vPos.x - middle.x, e->m_vPos.y - middle.y), 170.0f, 1.0f) << e->m_Name.c_str();
    EXPECT_NEAR(editor->m_arrRadialMenu[0]->m_vPos.y, middle.y - 170.0f, 1.0f);

    ClickOn(editor->m_arrRadialMenu[2]);
    EXPECT_FALSE(object->m_bLit) << "FALSE chosen";
    EXPECT_EQ(setting->GetSelectedIndex(), 1);
    EXPECT_EQ(editor->m_arrRadialMenu.count, 0u) << "an item's click closes the menu";
    ASSERT_EQ(CQvEObjectEditor::s_uCommandPos, 1u);
    CQvEObjectEditor::Undo();
    EXPECT_TRUE(object->m_bLit);
    // The closed items slide out and go.
    Settle();
    EXPECT_EQ(editor->m_arrDyingElements.count, 0u);
}

TEST_F(QvEObjectEditorToolbarTest, ASecondClickOnTheSettingClosesItsItems)
{
    CLamp* object = nullptr;
    CQvEObjectEditor* editor = OpenOnALamp(object);
    ASSERT_EQ(editor->m_arrRadialMenu.count, 1u);
    CQvEUIElement* setting = editor->m_arrRadialMenu[0];
    Settle();
    ClickOn(setting);
    ASSERT_EQ(editor->m_arrRadialMenu.count, 3u);
    Settle();
    ClickOn(setting);
    EXPECT_EQ(editor->m_arrRadialMenu.count, 0u);
    EXPECT_TRUE(object->m_bLit) << "nothing chosen";
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 0u);
}

TEST_F(QvEObjectEditorToolbarTest, ControlsThatActOnAClickKeepTheFrameFromTheEditorsOwnInput)
{
    auto* editor = new CQvEObjectEditor;
    editor->m_pfnFrameTrace = [](const char* step) { g_toolbarTrace.push_back(step); };
    auto* list = new CQvEUIListBox(400.0f, 100.0f, 200.0f, 100.0f);
    list->AddItem("one");
    list->AddItem("two");
    auto* bar = new CQvEUIScrollBar(400.0f, 300.0f, 12.0f, 200.0f, true);
    bar->SetRange(0.0f, 100.0f, 10.0f, 1.0f);
    auto* button = new CQvEUISuperButton("plain", "");
    button->m_vPos = CQvEVector2(400.0f, 550.0f);
    button->m_fWidth = button->m_fHeight = 75.0f;
    auto* label = new CQvEUIElement(400.0f, 650.0f, 100.0f, 30.0f, "", CQvEUIElement::TYPE_PLAIN);
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(list), static_cast<CQvEUIElement*>(bar),
                             static_cast<CQvEUIElement*>(button), label})
        m_pUI->m_tUI.AddElement(e);
    Frame(0.02f);
    struct Case
    {
        const char* what;
        CQvEUIElement* element;
        bool taken;
    };
    const Case cases[] = {
        {"a list box row", list, true},
        {"a scroll bar", bar, true},
        {"a super button", button, true},
        {"a plain element", label, false},
    };
    for (const Case& c : cases)
    {
        const CQvEBox2 box = c.element->GetAbsBox();
        m_pFrame->Point(LONG(box.min.x + 5.0f), LONG(box.min.y + 5.0f), 0.02f);
        g_toolbarTrace.clear();
        m_pFrame->m_tWorld.SetMouseButton(0, true);
        Frame(0.02f);
        ASSERT_FALSE(g_toolbarTrace.empty()) << c.what;
        const bool busyPress = g_toolbarTrace.back() == "busy";
        g_toolbarTrace.clear();
        m_pFrame->m_tWorld.SetMouseButton(0, false);
        Frame(0.02f);
        const bool busyRelease = g_toolbarTrace.back() == "busy";
        EXPECT_EQ(busyPress || busyRelease, c.taken) << c.what;
        EXPECT_FALSE(editor->m_bInputTaken) << "lowered by the frame that read it: " << c.what;
    }
    delete editor;
    // Without an editor the controls ask nothing of one.
    EXPECT_FALSE(QvEUIEditorPort().HasRadialMenu());
    QvEUINoteInputTaken();
}
