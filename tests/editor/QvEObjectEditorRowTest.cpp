// The object editor's property rows for a fixture type with a structure, an
// array, a bool and floats, in the panel and the compact layout: label texts,
// folding with the rows below moving, fold states carried over, the per-frame
// layout's highlight and fold fade, the wheel, the parts left out of a
// multiple selection, and Tab and Shift+Tab walking the rows' controls.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/QvEDArray.h"
#include "editor/CrateFixture.h"
#include "editor/EditorFrameSupport.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUILabel.h"

namespace {

class QvEObjectEditorRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_pCrate = qvtest::MakeCrate(m_tValue);
        m_pEditor = new CQvEObjectEditor;
    }
    void TearDown() override
    {
        delete m_pEditor;
        m_pUI.reset();
        CQvEProperty::DestroyOwned();
    }
    // The root row of the crate in the editor's property frame, built as the selection refresh builds it.
    CQvEObjectEditorRow* Root(float& y, bool compact = false, bool several = false)
    {
        CQvEPropertyId id;
        id.SetName("crate");
        id.m_pProperty = m_pCrate;
        float x = 0.0f;
        auto* row = new CQvEObjectEditorRow(m_tValue, id, true, several, compact, x, y, 320.0f, m_pCrate, nullptr);
        m_pEditor->m_pPropertyFrame->AddElement(row);
        m_pEditor->m_arrRows.Append(row);
        return row;
    }

    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    CQvEPropertyStruct* m_pCrate = nullptr;
    CQvEPropertyValue m_tValue;
    CQvEObjectEditor* m_pEditor = nullptr;
};

} // namespace

TEST_F(QvEObjectEditorRowTest, APanelRowHoldsItsPartsAndFoldingMovesTheRowsBelow)
{
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y);
    CQvEObjectEditorRow* below = Root(y);
    EXPECT_FLOAT_EQ(crate->m_fHeight, 20.0f);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f);
    ASSERT_EQ(crate->m_arrChildren.count, 5u) << "the panel layout shows every field";
    ASSERT_NE(crate->m_pFoldButton, nullptr);
    EXPECT_TRUE(crate->m_pFoldButton->m_bVisible);
    EXPECT_STREQ(crate->m_pFoldButton->m_Caption.c_str(), "+");
    CQvEObjectEditorRow* inner = crate->m_arrChildren[2];
    CQvEObjectEditorRow* deep = inner->m_arrChildren[2];
    EXPECT_EQ(crate->m_arrChildren[0]->m_pFoldButton, nullptr) << "a leaf has no fold button";
    EXPECT_FALSE(inner->m_bVisible) << "child rows start hidden";
    ASSERT_EQ(crate->m_arrChildren[4]->m_arrChildren.count, 4u);
    // The fourth element, "3 <element>", shows its number from 1.
    EXPECT_EQ(std::string(crate->m_arrChildren[4]->m_arrChildren[3]->m_pLabel->m_Caption.c_str()),
              "4: " + std::string(CQvEPropertyFloat::Instance()->GetName()))
        << crate->m_arrChildren[4]->m_arrChildren[3]->m_tId.m_szName;
    // Every row has a path; the child's path runs through its parent.
    const auto& path = m_pEditor->m_arrPropertyPaths[static_cast<uint32_t>(deep->m_iPathIndex)];
    ASSERT_EQ(path.count, 3u);
    EXPECT_STRCASEEQ(path[0].m_szName, "crate");
    EXPECT_STRCASEEQ(path[2].m_szName, "deep");

    CQvEObjectEditorRow::SetFolded(crate, true);
    EXPECT_TRUE(inner->m_bVisible && inner->m_bEnabled);
    EXPECT_STREQ(crate->m_pFoldButton->m_Caption.c_str(), "-");
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f + 5 * 20.0f);
    CQvEObjectEditorRow::SetFolded(inner, true);
    CQvEObjectEditorRow::SetFolded(deep, true);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f + 11 * 20.0f);
    EXPECT_FLOAT_EQ(crate->m_arrChildren[3]->m_vPos.y, inner->m_vPos.y + 20.0f + 6 * 20.0f)
        << "the rows after the opened one move with it";
    // Closing counts every shown descendant.
    CQvEObjectEditorRow::SetFolded(crate, false);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f);
    EXPECT_FALSE(deep->m_arrChildren[0]->m_bVisible);
    CQvEObjectEditorRow::SetFolded(crate, false);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f) << "closing a closed row does nothing";
}

TEST_F(QvEObjectEditorRowTest, FoldStatesCarryOverToTheSameRowsOfANewSelection)
{
    float y = 0.0f;
    CQvEObjectEditorRow* old = Root(y);
    CQvEObjectEditorRow::SetFolded(old, true);
    CQvEObjectEditorRow::SetFolded(old->m_arrChildren[2], true);
    TQvEDArray<CQvEObjectEditorRow*> before, after;
    before.Append(old);
    after.Append(Root(y));
    EXPECT_TRUE(CQvEObjectEditorRow::SameLayout(after, before));
    CQvEObjectEditorRow::CopyFoldStates(after, before);
    EXPECT_TRUE(after[0]->m_bExpanded);
    EXPECT_TRUE(after[0]->m_arrChildren[2]->m_bExpanded);
    EXPECT_FALSE(after[0]->m_arrChildren[2]->m_arrChildren[2]->m_bExpanded);
    TQvEDArray<CQvEObjectEditorRow*> other;
    other.Append(after[0]->m_arrChildren[2]);
    EXPECT_FALSE(CQvEObjectEditorRow::SameLayout(other, before));
    CQvEObjectEditorRow::SetFoldedAll(after, false);
    EXPECT_FALSE(after[0]->m_bExpanded || after[0]->m_arrChildren[2]->m_bExpanded);
}

TEST_F(QvEObjectEditorRowTest, SeveralSelectedObjectsShowNoRowsOfPartsThatChangeTheirChildren)
{
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y, false, true);
    ASSERT_EQ(crate->m_arrChildren.count, 4u) << "the array gets no row";
    for (CQvEObjectEditorRow* child : crate->m_arrChildren)
        EXPECT_STRCASENE(child->m_tId.m_szName, "list");
    for (uint32_t i = 0; i < m_pEditor->m_arrPropertyPaths.count; ++i)
        for (const CQvEPropertyId& step : m_pEditor->m_arrPropertyPaths[i])
            EXPECT_STRCASENE(step.m_szName, "list") << "nor a path";
    // The parts' rows and controls name their parent's path for their context menus.
    const CQvEUIElement::SAttr* menu = crate->m_arrChildren[0]->GetAttr("menu_path");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_iValue, crate->m_iPathIndex);
    ASSERT_NE(crate->m_arrChildren[0]->m_pControl, nullptr);
    EXPECT_NE(crate->m_arrChildren[0]->m_pControl->GetAttr("menu_path"), nullptr);
}

TEST_F(QvEObjectEditorRowTest, ALabelTooWideShowsItsEndAndTheWholeTextAsTip)
{
    qvtest::CGameFolder game;
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y);
    CQvEObjectEditorRow* weight = crate->m_arrChildren[0];
    CQvEFont* font = CQvEFont::GetTtf("LatoRegular", 40);
    ASSERT_NE(font, nullptr);
    weight->m_pLabel->m_pFont = font;
    const std::string name(40, 'W');
    weight->m_tId.SetName((name + "end").c_str());
    weight->UpdateFromValue(m_tValue.GetChild(0));
    const std::string caption = weight->m_pLabel->m_Caption.c_str();
    ASSERT_EQ(caption.rfind("...", 0), 0u) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 3), "end");
    EXPECT_LE(font->GetTextWidth(caption.c_str()), weight->m_pLabel->m_fWidth);
    EXPECT_STREQ(weight->m_pLabel->m_sToolTip.c_str(), (name + "end").c_str());
}

TEST_F(QvEObjectEditorRowTest, CompactRowsLeaveOutHiddenFieldsFadeAndScrollWithTheWheel)
{
    m_pEditor->SetMode(1);
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y, true);
    EXPECT_FLOAT_EQ(crate->m_fHeight, 25.0f) << "a structure's row is a header";
    EXPECT_EQ(crate->m_arrChildren.count, 4u) << "the hidden field gets no row";
    EXPECT_FALSE(crate->m_pFoldButton->m_bVisible);
    const uint32_t paths = m_pEditor->m_arrPropertyPaths.count;
    EXPECT_GT(paths, CQvEObjectEditorRow::CountAll(m_pEditor->m_arrRows)) << "but keeps its path";

    // A leaf's fold alpha runs to 1; the highlight falls to 0 in ten frames once the mouse is away.
    CQvEObjectEditorRow* weight = crate->m_arrChildren[0];
    weight->m_fHighlight = 1.0f;
    const CQvEBox2 clip(CQvEVector2(-1e6f, -1e6f), CQvEVector2(1e6f, 1e6f));
    for (int frame = 0; frame < 10; ++frame)
    {
        float cursor = 0.0f;
        crate->FrameLayout(0.0f, cursor, 1.0f, clip);
    }
    EXPECT_FLOAT_EQ(weight->m_fHighlight, 0.0f);
    EXPECT_GT(weight->m_fFoldAlpha, 0.99f);
    EXPECT_LT(crate->m_fFoldAlpha, 0.01f) << "a closed row's parts fade out";

    m_pUI->m_tUI.OnMouseWheel(120);
    crate->FireEvent(CQvEUIElement::OnMouseWheelOnMe);
    EXPECT_FLOAT_EQ(m_pEditor->m_fScrollTarget, -75.0f);
    m_pEditor->SetMode(0);
    m_pUI->m_tUI.OnMouseWheel(120);
    crate->FireEvent(CQvEUIElement::OnMouseWheelOnMe);
    EXPECT_FLOAT_EQ(m_pEditor->m_fScrollTarget, -75.0f) << "the panel layout does not scroll by the wheel";
}

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

struct SBoxLid
{
    float a = 0.0f, b = 0.0f;
};

// A scene object with a float, a bool, a structure, an array and a resource.
class CFocusBox : public CQvEGenericObject
{
public:
    float m_fWeight = 1.0f;
    bool m_bLit = false;
    SBoxLid m_tLid;
    TQvEDArray<float> m_arrList;
    CQvEResourcePtr m_tSkin;
};

// The editor opened on boxes of the scene, with the keyboard's Shift keys
// scripted; keys reach the rows' controls as the window's messages do.
class QvEObjectEditorRowFocusTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iBox = RegisterSceneType("BOX", 0, []() -> CQvEGenericObject* { return new CFocusBox; });
        auto* lid = new CQvEPropertyStruct("lid");
        lid->AddMember("a", 0, offsetof(SBoxLid, a), CQvEPropertyFloat::Instance());
        lid->AddMember("b", 0, offsetof(SBoxLid, b), CQvEPropertyFloat::Instance());
        CQvEProperty::AddOwned(lid);
        CQvEPropertyResource* skin = CQvEPropertyResource::Create(m_iBox);
        CQvEProperty::AddOwned(skin);
        CQvEObjectDesc* box = CQvEObjectDesc::GetType(m_iBox);
        box->AddMember("weight", 0, offsetof(CFocusBox, m_fWeight), CQvEPropertyFloat::Instance());
        box->AddMember("lit", 0, offsetof(CFocusBox, m_bLit), CQvEPropertyBool::Instance());
        box->AddMember("lid", 0, offsetof(CFocusBox, m_tLid), lid);
        box->AddMember("list", 0, offsetof(CFocusBox, m_arrList),
                       CQvEPropertyArray::Get<float>(CQvEPropertyFloat::Instance()));
        box->AddMember("skin", 0, offsetof(CFocusBox, m_tSkin), skin);
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        ForgetEditorState();
        plat::SetInputSystem(&m_tKeys);
        m_tKeys.SetForegroundWindow(&m_iWindow);
        m_tKeys.SetFocusWindow(&m_iWindow);
        ASSERT_EQ(g_pInputEngine->Init(nullptr, &m_iWindow, false), S_OK);
        // The interface's pointer stays the fixture's.
        g_pInputEngine->ReleaseMouse(false);
    }
    void TearDown() override
    {
        g_pInputEngine->Shutdown();
        plat::SetInputSystem(nullptr);
        m_pUI.reset();
        ForgetEditorState();
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }
    CFocusBox* Make(const char* name)
    {
        auto* box = static_cast<CFocusBox*>(m_pScene->CreateObject(m_iBox));
        box->SetName(name);
        box->m_arrList.Append(1.0f);
        box->m_arrList.Append(2.0f);
        return box;
    }
    void Shift(bool down)
    {
        m_tKeys.SetKey(plat::DIK_LSHIFT, down);
        g_pInputEngine->FrameMove(1.0f / 60.0f);
    }
    // Tab as the window hands it over: the key, its character, the release; then a frame.
    void Tab()
    {
        m_pUI->m_tUI.QueueKey(2, 0x09, 0);
        m_pUI->m_tUI.QueueKey(4, 0x09, 1);
        m_pUI->m_tUI.QueueKey(2, 0x09, 0x80000000LL);
        m_pUI->m_tUI.FrameMove(1.0f / 60.0f);
    }
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            m_pUI->m_tUI.QueueKey(4, static_cast<unsigned char>(*c), 1);
        m_pUI->m_tUI.FrameMove(1.0f / 60.0f);
    }
    // The rows' controls in row order, depth first.
    static void Controls(const TQvEDArray<CQvEObjectEditorRow*>& rows, std::vector<CQvEUIElement*>& out)
    {
        for (CQvEObjectEditorRow* row : rows)
        {
            if (row->m_pControl)
                out.push_back(row->m_pControl);
            Controls(row->m_arrChildren, out);
        }
    }
    // The row of a property at any depth.
    static CQvEObjectEditorRow* RowOf(const TQvEDArray<CQvEObjectEditorRow*>& rows, const char* name)
    {
        for (CQvEObjectEditorRow* row : rows)
        {
            if (QvStrICmp(row->m_tId.m_szName, name) == 0)
                return row;
            if (CQvEObjectEditorRow* found = RowOf(row->m_arrChildren, name))
                return found;
        }
        return nullptr;
    }
    CQvEUIElement* Focus() const { return m_pUI->m_tUI.GetFocusElement(); }

    int m_iBox = -1;
    int m_iWindow = 0;
    plat::CScriptedInput m_tKeys;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
};

#pragma GCC diagnostic pop

} // namespace

TEST_F(QvEObjectEditorRowFocusTest, TabAndShiftTabWalkTheShownControlsInRowOrderInBothLayouts)
{
    CFocusBox* box = Make("oak");
    auto* editor = new CQvEObjectEditor;
    for (const int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        editor->SetMode(static_cast<uint8_t>(mode));
        editor->m_bSimpleMode = mode == 1;
        editor->ClearSelection();
        editor->SelectOnly(box);
        m_pUI->m_tUI.FrameMove(1.0f / 60.0f);
        std::vector<CQvEUIElement*> controls;
        Controls(editor->m_arrRows, controls);
        ASSERT_GE(controls.size(), 7u) << "the name, weight, lit, the lid's two, the list and the skin at least";
        ASSERT_TRUE(RowOf(editor->m_arrRows, "lid")->m_bExpanded) << "every row fits and is open";

        // From the first control Tab visits every one, then stops at the last.
        m_pUI->m_tUI.SetFocusElement(controls.front());
        for (size_t i = 1; i < controls.size(); ++i)
        {
            Tab();
            ASSERT_EQ(Focus(), controls[i]) << "control " << i;
        }
        Tab();
        EXPECT_EQ(Focus(), controls.back()) << "the chain has an end";
        Shift(true);
        for (size_t i = controls.size() - 1; i-- > 0;)
        {
            Tab();
            ASSERT_EQ(Focus(), controls[i]) << "back to control " << i;
        }
        Shift(false);
    }
    delete editor;
}

TEST_F(QvEObjectEditorRowFocusTest, TabPassesTheControlsOfAFoldedRowAndKeepsWhatWasTyped)
{
    CFocusBox* box = Make("oak");
    auto* editor = new CQvEObjectEditor;
    editor->m_bSimpleMode = false;
    editor->SelectOnly(box);
    m_pUI->m_tUI.FrameMove(1.0f / 60.0f);
    CQvEObjectEditorRow* lid = RowOf(editor->m_arrRows, "lid");
    CQvEObjectEditorRow* lit = RowOf(editor->m_arrRows, "lit");
    CQvEObjectEditorRow* list = RowOf(editor->m_arrRows, "list");
    CQvEObjectEditorRow* weight = RowOf(editor->m_arrRows, "weight");
    ASSERT_TRUE(lid && lit && list && weight && weight->m_pControl && lit->m_pControl && list->m_pControl);
    EXPECT_EQ(lid->m_pControl, nullptr) << "a structure's panel row has no control of its own";

    // A click on the fold button closes the lid's row: Tab then goes from lit to the list.
    const CQvEBox2 fold = lid->m_pFoldButton->GetAbsBox();
    m_pUI->Click((fold.min.x + fold.max.x) * 0.5f, (fold.min.y + fold.max.y) * 0.5f);
    ASSERT_FALSE(lid->m_bExpanded);
    m_pUI->m_tUI.SetFocusElement(lit->m_pControl);
    Tab();
    EXPECT_EQ(Focus(), list->m_pControl);
    Shift(true);
    Tab();
    EXPECT_EQ(Focus(), lit->m_pControl) << "and back";
    Tab();
    EXPECT_EQ(Focus(), weight->m_pControl);
    Shift(false);

    // Typed into the weight, Tab keeps the number and its character types nothing into the next field.
    Type("7.5");
    Tab();
    EXPECT_EQ(Focus(), lit->m_pControl);
    EXPECT_FLOAT_EQ(box->m_fWeight, 7.5f);
    CQvEObjectEditorRow* a = RowOf(editor->m_arrRows, "a");
    ASSERT_NE(a, nullptr);
    auto* field = dynamic_cast<CQvEUIInputNumber*>(a->m_pControl);
    ASSERT_NE(field, nullptr);
    CQvEObjectEditorRow::SetFolded(lid, true);
    m_pUI->m_tUI.SetFocusElement(weight->m_pControl);
    Tab();
    Tab();
    ASSERT_EQ(Focus(), field);
    EXPECT_FALSE(field->m_bEditing);
    EXPECT_STREQ(field->m_Caption.c_str(), "0.00");
    delete editor;
}

TEST_F(QvEObjectEditorRowFocusTest, SeveralSelectedBoxesShowNoListRowAndStillChainTheirControls)
{
    CFocusBox* oak = Make("oak");
    CFocusBox* elm = Make("elm");
    auto* editor = new CQvEObjectEditor;
    editor->m_bSimpleMode = false;
    TQvEDArray<CQvEGenericObject*> both;
    both.Append(oak);
    both.Append(elm);
    editor->SetSelection(both);
    EXPECT_EQ(RowOf(editor->m_arrRows, "list"), nullptr) << "an array is not edited in several objects at once";
    ASSERT_NE(RowOf(editor->m_arrRows, "skin"), nullptr);
    std::vector<CQvEUIElement*> controls;
    Controls(editor->m_arrRows, controls);
    ASSERT_GE(controls.size(), 2u);
    m_pUI->m_tUI.SetFocusElement(controls[controls.size() - 2]);
    Tab();
    EXPECT_EQ(Focus(), controls.back());
    delete editor;
}
