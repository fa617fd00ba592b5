// The object editor's window on a scene of toy types and a headless
// interface: its two layouts, Escape one step at a time, the type and object
// lists, the selection and its history, copy names, the merge of a multiple
// selection, and reopening after the last selected object went.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/QvEObjectEditor.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIListBox.h"

namespace {

class QvEObjectEditorTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iTree = RegisterBlockType("TREE", 0);
        m_iSky = RegisterPropType("SKY", 0);
        m_iEmpty = RegisterPropType("RAIN", 0);
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_uHistoryPos = 0;
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
    }
    void TearDown() override
    {
        m_pUI.reset();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }
    CQvEGenericObject* Make(int type, const char* name)
    {
        CQvEGenericObject* o = m_pScene->CreateObject(type);
        o->SetName(name);
        return o;
    }
    // Escape released, and the frame that handles it.
    void Escape()
    {
        m_pUI->m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
        m_pUI->m_tUI.FrameMove(0.0f);
    }
    CQvEObjectEditor* Open()
    {
        auto* editor = new CQvEObjectEditor;
        EXPECT_EQ(CQvEObjectEditor::s_pCurrent, editor);
        return editor;
    }

    int m_iTree = -1, m_iSky = -1, m_iEmpty = -1;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
};

bool Shown(const CQvEUIElement* e) { return e->m_bVisible && e->m_bEnabled; }

} // namespace

TEST_F(QvEObjectEditorTest, ANewEditorShowsThePanelAndTheModesSwitchTheirElements)
{
    CQvEObjectEditor* editor = Open();
    EXPECT_TRUE(m_pUI->m_tUI.IsTopLevel(editor));
    EXPECT_EQ(editor->m_Name, "object_editor");
    EXPECT_EQ(editor->m_iMode, 0);
    ASSERT_EQ(editor->m_arrPanelElements.count, 7u);
    ASSERT_EQ(editor->m_arrToolbarElements.count, 12u);
    for (CQvEUIElement* e : editor->m_arrPanelElements)
        EXPECT_TRUE(Shown(e));
    for (CQvEUIElement* e : editor->m_arrToolbarElements)
        EXPECT_FALSE(e->m_bVisible || e->m_bEnabled);
    // Every registered type, also those without objects, in registry order.
    ASSERT_EQ(editor->m_pTypeList->GetCount(), CQvEObjectDesc::GetTypeCount());
    EXPECT_STREQ(editor->m_pTypeList->GetListBox()->GetItem(m_iEmpty), CQvEObjectDesc::GetType(m_iEmpty)->GetName());
    EXPECT_NE(std::string(editor->m_pHelpLabel->m_sToolTip.c_str()).find("LCONTROL + DELETE"), std::string::npos);

    editor->m_arrRadialMenu.Append(new CQvEUIElement);
    editor->AddElement(editor->m_arrRadialMenu[0]);
    editor->SetMode(1);
    for (CQvEUIElement* e : editor->m_arrToolbarElements)
        EXPECT_TRUE(Shown(e));
    for (CQvEUIElement* e : editor->m_arrPanelElements)
        EXPECT_FALSE(e->m_bVisible);
    EXPECT_FALSE(editor->m_pPropertyFrame->m_bEnabled);
    EXPECT_FLOAT_EQ(editor->m_pPropertyFrame->m_fHeight, 675.0f);
    EXPECT_FLOAT_EQ(editor->m_pFoldUp->m_vPos.x, 148.0f);
    EXPECT_FLOAT_EQ(editor->m_pFoldDown->m_vPos.y, 668.0f);
    editor->SetMode(1);
    EXPECT_EQ(editor->m_arrRadialMenu.count, 1u) << "the same mode changes nothing";
    editor->SetMode(0);
    for (CQvEUIElement* e : editor->m_arrPanelElements)
        EXPECT_TRUE(Shown(e));
    EXPECT_TRUE(editor->m_pPropertyFrame->m_bEnabled);
    EXPECT_FLOAT_EQ(editor->m_pPropertyFrame->m_vPos.y, 80.0f);
    EXPECT_EQ(editor->m_arrRadialMenu.count, 0u) << "back in mode 0 the radial menu closes";
    // The panel's way to the toolbar, whose buttons hold the tutorial.
    CQvEUIElement* tools = editor->m_arrPanelElements[editor->m_arrPanelElements.count - 1];
    ASSERT_EQ(tools->m_Name, "editor_herramientas");
    tools->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(editor->m_iMode, 1);
    EXPECT_TRUE(Shown(editor->m_pTutorialButton));
    delete editor;
    EXPECT_EQ(CQvEObjectEditor::s_pCurrent, nullptr);
}

TEST_F(QvEObjectEditorTest, EscapeUndoesOneThingAPressAndThenCloses)
{
    CQvEObjectEditor* editor = Open();
    auto* item = new CQvEUIElement;
    editor->AddElement(item);
    editor->m_arrRadialMenu.Append(item);
    editor->m_rcCursorIcon.min.x = 0.0f;
    editor->m_arrPromptElements.Append(new CQvEUIElement);
    editor->m_arrSelection.Append(Make(m_iTree, "oak"));

    Escape();
    EXPECT_EQ(editor->m_arrRadialMenu.count, 0u);
    EXPECT_TRUE(editor->HasCursorIcon());
    Escape();
    EXPECT_FALSE(editor->HasCursorIcon());
    EXPECT_EQ(editor->m_arrSelection.count, 0u) << "the tool's Escape empties the selection";
    EXPECT_EQ(editor->m_arrPromptElements.count, 1u);
    Escape();
    EXPECT_EQ(editor->m_arrPromptElements.count, 0u);
    EXPECT_EQ(CQvEObjectEditor::s_pCurrent, editor) << "the window stays open until nothing else is undone";
    Escape();
    EXPECT_EQ(CQvEObjectEditor::s_pCurrent, nullptr) << "the last Escape closes and deletes the editor";
}

TEST_F(QvEObjectEditorTest, TheListsFollowTheChosenTypeAndSelectTheChosenObject)
{
    CQvEGenericObject* oak = Make(m_iTree, "oak");
    Make(m_iTree, "");
    CQvEGenericObject* sky = Make(m_iSky, "blue");
    CQvEObjectEditor* editor = Open();

    editor->m_pTypeList->SetSelectedIndexNotify(m_iSky);
    ASSERT_EQ(editor->m_arrSelection.count, 1u) << "the only object of a type is selected at once";
    EXPECT_EQ(editor->m_arrSelection[0], sky);
    EXPECT_EQ(CQvEObjectEditor::s_pLastSelected, sky);

    editor->m_pTypeList->SetSelectedIndexNotify(m_iTree);
    EXPECT_EQ(editor->m_arrSelection.count, 0u) << "objects of another type leave the selection";
    ASSERT_EQ(editor->m_pObjectList->GetCount(), 2);
    EXPECT_STREQ(editor->m_pObjectList->GetListBox()->GetItem(0), "oak");
    EXPECT_STREQ(editor->m_pObjectList->GetListBox()->GetItem(1), "1") << "no name and no description: the index";
    editor->m_pObjectList->SetSelectedIndexNotify(0);
    ASSERT_EQ(editor->m_arrSelection.count, 1u);
    EXPECT_EQ(editor->m_arrSelection[0], oak);

    editor->m_pTypeList->SetSelectedIndexNotify(m_iEmpty);
    EXPECT_EQ(editor->m_pObjectList->GetCount(), 0);
    editor->m_pTypeList->SetSelectedIndexNotify(CQvEObjectDesc::GetTypeCount());
    EXPECT_EQ(editor->GetSelectedType(), -1);
    EXPECT_EQ(editor->m_pObjectList->GetSelected(), -1);
    delete editor;
}

TEST_F(QvEObjectEditorTest, TheHistoryKeepsItsNewestEntriesAndNeverRepeatsTheCurrentOne)
{
    CQvEGenericObject* a = Make(m_iTree, "a");
    CQvEGenericObject* b = Make(m_iTree, "b");
    CQvEObjectEditor::PushSelectionHistory(a);
    CQvEObjectEditor::PushSelectionHistory(a);
    EXPECT_EQ(CQvEObjectEditor::s_arrHistory.count, 1u) << "the current entry is not added again";
    std::vector<uint32_t> counts;
    for (int i = 0; i < 104; ++i)
    {
        CQvEObjectEditor::PushSelectionHistory(i % 2 ? a : b);
        counts.push_back(CQvEObjectEditor::s_arrHistory.count);
    }
    EXPECT_EQ(counts[99], 101u);
    EXPECT_EQ(counts[100], 100u) << "past 101 the 99 newest stay and the new one follows";
    EXPECT_EQ(counts[101], 101u);
    EXPECT_EQ(counts[102], 100u);
    EXPECT_EQ(CQvEObjectEditor::s_uHistoryPos, CQvEObjectEditor::s_arrHistory.count - 1);
    // Back in the history, a push cuts what lay after the current entry.
    CQvEObjectEditor::s_uHistoryPos = 10;
    CQvEObjectEditor::PushSelectionHistory(CQvEObjectEditor::s_arrHistory[10].Find() == a ? b : a);
    EXPECT_EQ(CQvEObjectEditor::s_arrHistory.count, 12u);
}

TEST_F(QvEObjectEditorTest, CopyNamesTakeTheSmallestFreeNumber)
{
    Make(m_iTree, "Tree");
    Make(m_iTree, "Tree-copy001");
    Make(m_iTree, "Tree-copy003");
    Make(m_iTree, "Bush-copyx");
    struct Case
    {
        const char* source;
        const char* expected;
    };
    for (const Case& c : {Case{"Tree", "Tree-copy002"}, Case{"Tree-copy003", "Tree-copy002"},
                          Case{"Bush-copyx", "Bush-copy002"}, Case{"", "-copy002"}})
    {
        CQvEString name;
        CQvEObjectEditor::MakeCopyName(name, c.source, m_iTree);
        EXPECT_STREQ(name.c_str(), c.expected) << c.source;
    }
    EXPECT_EQ(CQvEObjectEditor::GetCopyNumber("Bush-copyx"), 0) << "a letter after -copy counts as 0";
    EXPECT_EQ(CQvEObjectEditor::GetCopyNumber("a-copy12b"), 12);
    EXPECT_EQ(CQvEObjectEditor::GetCopyNumber("plain"), 0);
}

TEST_F(QvEObjectEditorTest, DifferingLeavesOfAMultipleSelectionAreCleared)
{
    CQvEPropertyValue a, b;
    a.SetChildCount(2);
    b.SetChildCount(2);
    a.GetChild(0).SetFloat(1.0f);
    b.GetChild(0).SetFloat(1.0f);
    a.GetChild(1).SetChildCount(2);
    b.GetChild(1).SetChildCount(2);
    a.GetChild(1).GetChild(0).SetText("oak");
    b.GetChild(1).GetChild(0).SetText("elm");
    a.GetChild(1).GetChild(1).SetInt32(3);
    b.GetChild(1).GetChild(1).SetByte(3);
    CQvEObjectEditor::ClearDifferingValues(nullptr, a, b);
    EXPECT_EQ(a.GetChild(0).GetFloat(), 1.0f) << "equal leaves stay";
    EXPECT_EQ(a.GetChild(1).GetChild(0).GetByteCount(), 0u) << "inside a structure too";
    EXPECT_EQ(a.GetChild(1).GetChild(1).GetByteCount(), 0u) << "a different length differs";

    CQvEPropertyValue list, shorter;
    list.SetChildCount(2);
    list.GetChild(0).SetInt32(5);
    shorter.SetChildCount(1);
    shorter.GetChild(0).SetInt32(6);
    CQvEObjectEditor::ClearDifferingValues(nullptr, list, shorter);
    EXPECT_EQ(list.GetChild(0).GetUInt32(), 5u) << "arrays of different lengths are left as they are";
}

TEST_F(QvEObjectEditorTest, ReopeningReselectsTheLastObjectOnlyWhileItIsInTheScene)
{
    CQvEGenericObject* oak = Make(m_iTree, "oak");
    CQvEObjectEditor* editor = Open();
    editor->SelectOnly(oak);
    delete editor;

    editor = Open();
    ASSERT_EQ(editor->m_arrSelection.count, 1u) << "the last selected object is selected again";
    EXPECT_EQ(editor->m_arrSelection[0], oak);
    delete editor;

    // The object goes and another takes its place, perhaps its very address.
    m_pScene->RemoveObject(oak);
    delete oak;
    CQvEGenericObject* elm = Make(m_iTree, "elm");
    editor = Open();
    EXPECT_EQ(editor->m_arrSelection.count, 0u) << "the new object is not mistaken for the one that went";
    delete editor;
    (void)elm;
}

TEST_F(QvEObjectEditorTest, TheRefreshBuildsRowsForTheSharedFieldsAndFollowsTheSelection)
{
    CQvEGenericObject* oak = Make(m_iTree, "oak");
    CQvEGenericObject* elm = Make(m_iTree, "elm");
    CQvEGenericObject* sky = Make(m_iSky, "blue");
    CQvEObjectEditor* editor = Open();

    TQvEDArray<CQvEGenericObject*> trees;
    trees.Append(oak);
    trees.Append(elm);
    editor->SetSelection(trees);
    EXPECT_EQ(editor->GetSelectedType(), m_iTree) << "the type list follows the selection";
    EXPECT_EQ(editor->m_pObjectList->GetSelected(), 0);
    ASSERT_EQ(editor->m_arrRows.count, 2u) << "the name and the position";
    EXPECT_STRCASEEQ(editor->m_arrRows[1]->m_tId.m_szName, "pos");
    EXPECT_EQ(editor->m_arrRows[1]->m_pParent, editor->m_pPropertyFrame);
    EXPECT_EQ(editor->m_uTopPathCount, editor->m_arrPropertyPaths.count);
    EXPECT_GE(editor->m_arrPropertyPaths.count, 2u);
    const uint32_t history = CQvEObjectEditor::s_arrHistory.count;
    editor->SetSelection(trees);
    EXPECT_EQ(CQvEObjectEditor::s_arrHistory.count, history) << "the same selection changes nothing";

    // A tree and the sky share only the name.
    editor->ToggleSelection(sky);
    ASSERT_EQ(editor->m_arrSelection.count, 3u);
    ASSERT_EQ(editor->m_arrRows.count, 1u);
    EXPECT_STRCASEEQ(editor->m_arrRows[0]->m_tId.m_szName, "name");
    editor->ToggleSelection(oak);
    EXPECT_EQ(editor->m_arrSelection.count, 2u);
    EXPECT_EQ(editor->m_arrSelection[0], elm);

    editor->ClearSelection();
    EXPECT_EQ(editor->m_arrRows.count, 0u);
    EXPECT_EQ(editor->m_arrPropertyPaths.count, 0u);
    // The old rows go at the end of the interface's frame.
    m_pUI->m_tUI.FrameMove(0.0f);
    EXPECT_EQ(editor->m_pPropertyFrame->m_aChildren.count, 2u) << "the status label and the separator stay";
    delete editor;
}
