// The editor-driven descriptors in the object editor: names offered from
// other objects, fonts and an action list; a name picked by clicking in the
// view; the yaw ring and the path points dragged with the scripted mouse
// over a camera looking down on the scene, each an undoable step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/InputEngine.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "editor/TopViewEditorFixture.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyEditor.h"
#include "registry/catalog/Catalog.h"
#include "render/QvEBatchRender.h"
#include "scene/QvEColorFunction.h"
#include "scene/QvEScene.h"
#include "ui/QvEFont.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIContextMenu.h"
#include "ui/controls/QvEUIFunctionEditor.h"
#include "ui/controls/QvEUIListBox.h"

// Named, so that its helpers keep apart from their neighbours in a unity batch.
namespace propeditorscene {

// An object that names a parent and a label among the cubes, uses a font,
// faces its yaw and carries a path.
class CHolder : public CTestBlock
{
public:
    void ReInit() override
    {
        CTestBlock::ReInit();
        CQvEQuaternion q;
        q.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), m_fYaw);
        SetLocalRotation(q);
    }
    CQvEString m_Parent;
    CQvEString m_Label;
    CQvEString m_Font;
    float m_fYaw = 0.0f;
    TQvEDArray<CQvEVector3> m_arrPath;
    CQvEColorFunction m_tTint;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = 3.14159265f;

std::vector<std::string> Entries(const CQvEUIComboBox& combo)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < combo.GetCount(); ++i)
        out.emplace_back(combo.GetListBox()->GetItem(i));
    return out;
}

std::vector<std::string> Items(const CQvEUISuperButton& button)
{
    std::vector<std::string> out;
    for (const CQvEUISuperButton::Child& item : button.m_arrItems)
        out.emplace_back(item.name.c_str());
    return out;
}

class QvEPropertyEditorSceneTest : public CTopViewEditorTest
{
protected:
    void SetUp() override
    {
        SetUpView("MOD_PickCube");
        m_iCube = RegisterSceneType("CUBE", 0, []() -> CQvEGenericObject* { return new CTestBlock; });
        CQvEObjectDesc::GetType(m_iCube)->AddMember("pos_initial", 0, offsetof(CTestBlock, m_vPos),
                                                    CQvEPropertyVector3::Instance());
        m_pParent = std::make_unique<CQvEPropertyStringFromClic>("cube_name");
        m_pParent->Bind(m_iCube, "name", false);
        m_pLabel = std::make_unique<CQvEPropertyStringFrom>("cube_label");
        m_pLabel->Bind(m_iCube, "name", true);
        m_pYaw = std::make_unique<CQvEPropertyYaw>("yaw");
        m_pPath = std::make_unique<CQvEPropertyPath>("cyclic_path", true, CQvEPropertyVector3::Instance());
        m_pFont = std::make_unique<CQvEPropertyFontName>("font_name");
        m_iHolder = RegisterSceneType("HOLDER", 0, []() -> CQvEGenericObject* { return new CHolder; });
        CQvEObjectDesc* holder = CQvEObjectDesc::GetType(m_iHolder);
        holder->AddMember("pos_initial", 0, offsetof(CHolder, m_vPos), CQvEPropertyVector3::Instance());
        holder->AddMember("parent", 0, offsetof(CHolder, m_Parent), m_pParent.get());
        holder->AddMember("label", 0, offsetof(CHolder, m_Label), m_pLabel.get());
        holder->AddMember("font", 0, offsetof(CHolder, m_Font), m_pFont.get());
        holder->AddMember("yaw", 0, offsetof(CHolder, m_fYaw), m_pYaw.get());
        holder->AddMember("points", 0, offsetof(CHolder, m_arrPath), m_pPath.get());
        holder->AddMember("tint", 0, offsetof(CHolder, m_tTint), BuildColorFunctionDescription());
        // The drawing aids go to a batch renderer of the test's own.
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
        m_pBatch = std::make_unique<CQvEBatchRender>(2);
        CQvEBatchRender::s_pDefault = m_pBatch.get();
        m_pEditor = new CQvEObjectEditor;
        MouseTo(1500.0f, 540.0f);
        Frame();
    }
    void TearDown() override
    {
        TearDownView([this] {
            CQvEBatchRender::s_pDefault = m_pSavedBatch;
            m_pBatch.reset();
        });
    }

    void Frame()
    {
        g_pInputEngine->FrameMove(kDt);
        m_pUI->m_tUI.FrameMove(kDt);
    }
    CTestBlock* Cube(const char* name, const CQvEVector3& at)
    {
        auto* cube = static_cast<CTestBlock*>(m_pScene->CreateObject(m_iCube));
        cube->SetName(name);
        cube->SetModel(m_tCube);
        cube->m_vPos = at;
        cube->ReInit();
        m_pScene->InsertInContainer(cube);
        return cube;
    }
    CHolder* Holder(const CQvEVector3& at)
    {
        auto* holder = static_cast<CHolder*>(m_pScene->CreateObject(m_iHolder));
        holder->SetName("holder");
        holder->m_vPos = at;
        holder->ReInit();
        m_pScene->InsertInContainer(holder);
        return holder;
    }
    CQvEUIElement* ControlOf(const char* field)
    {
        for (CQvEObjectEditorRow* row : m_pEditor->m_arrRows)
            if (QvStrICmp(row->m_tId.m_szName, field) == 0)
                return row->m_pControl;
        return nullptr;
    }
    uint32_t CountRequests(const char* shader) const
    {
        uint32_t n = 0;
        for (const CQvEBatchGeometry& g : m_pBatch->GetRequests())
            if (g.m_Shader == shader)
                ++n;
        return n;
    }

    int m_iCube = -1, m_iHolder = -1;
    std::unique_ptr<CQvEPropertyStringFromClic> m_pParent;
    std::unique_ptr<CQvEPropertyStringFrom> m_pLabel;
    std::unique_ptr<CQvEPropertyYaw> m_pYaw;
    std::unique_ptr<CQvEPropertyPath> m_pPath;
    std::unique_ptr<CQvEPropertyFontName> m_pFont;
    std::unique_ptr<CQvEBatchRender> m_pBatch;
    CQvEBatchRender* m_pSavedBatch = nullptr;
    CQvEObjectEditor* m_pEditor = nullptr;
};

#pragma GCC diagnostic pop

} // namespace propeditorscene

using propeditorscene::CHolder;
using propeditorscene::Entries;
using propeditorscene::Items;
using propeditorscene::kPi;
using propeditorscene::QvEPropertyEditorSceneTest;

TEST_F(QvEPropertyEditorSceneTest, ANameListOffersTheSourceObjectsTextsAndWritesTheChosenOne)
{
    CTestBlock* alpha = Cube("alpha", CQvEVector3(8.0f, 0.0f, 0.0f));
    Cube("bravo", CQvEVector3(8.0f, 0.0f, 3.0f));
    Cube("alpha", CQvEVector3(8.0f, 0.0f, 6.0f));
    CTestBlock* hidden = Cube("ghost", CQvEVector3(8.0f, 0.0f, 9.0f));
    hidden->m_uFlags |= 0x8;
    CHolder* holder = Holder(CQvEVector3(0.0f, 0.0f, 0.0f));
    holder->m_Label = "nowhere";
    m_pEditor->m_bSimpleMode = false;
    m_pEditor->SelectOnly(holder);

    auto* combo = dynamic_cast<CQvEUIComboBox*>(ControlOf("label"));
    ASSERT_NE(combo, nullptr) << "full mode: a combo box";
    EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"", "alpha", "bravo", "ghost", "nowhere"}))
        << "the empty entry, each name once in list order, and the held text that names nothing last";
    EXPECT_EQ(combo->GetSelected(), 4);
    EXPECT_GE(combo->GetListBox()->m_fWidth, combo->GetListBox()->MeasureWidestItem()) << "widened to its entries";

    combo->SetSelectedIndexNotify(2);
    EXPECT_STREQ(holder->m_Label.c_str(), "bravo");
    combo = dynamic_cast<CQvEUIComboBox*>(ControlOf("label"));
    ASSERT_NE(combo, nullptr);
    combo->SetSelectedIndexNotify(0);
    EXPECT_STREQ(holder->m_Label.c_str(), "") << "the empty entry stores the empty text";
    CQvEObjectEditor::Undo();
    EXPECT_STREQ(holder->m_Label.c_str(), "nowhere") << "the choices merge into one undo step";

    // Nothing selected reads back as no change.
    CQvEPropertyValue value;
    value.SetText("kept");
    combo = dynamic_cast<CQvEUIComboBox*>(ControlOf("label"));
    combo->SetSelected(-1);
    m_pLabel->ReadEditorControl(value, combo);
    EXPECT_STREQ(value.GetText(), "kept");

    // "Go to" selects the first cube of the row's name.
    holder->m_Label = "alpha";
    m_pEditor->RefreshSelection();
    combo = dynamic_cast<CQvEUIComboBox*>(ControlOf("label"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(CQvEUIContextMenu::GetEntryCount(combo), 1u);
    CQvEUIContextMenu* menu = CQvEUIContextMenu::Open(combo);
    ASSERT_NE(menu, nullptr);
    menu->Choose(0);
    ASSERT_EQ(m_pEditor->m_arrSelection.count, 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection[0], alpha);
    m_pEditor->SelectOnly(holder);
    holder->m_Label = "nowhere";
    m_pEditor->RefreshSelection();

    // Simple mode: a value button with the same entries, less the objects kept out of lists.
    m_pEditor->m_bSimpleMode = true;
    m_pEditor->RefreshSelection();
    auto* button = dynamic_cast<CQvEUISuperButton*>(ControlOf("label"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Items(*button), (std::vector<std::string>{"", "alpha", "bravo", "nowhere"}));
    EXPECT_EQ(button->m_iSelected, 3);
}

TEST_F(QvEPropertyEditorSceneTest, TheFontListAndTheActionList)
{
    qvtest::CGameFolder game;
    CQvEFont* fonts[2] = {CQvEFont::GetTtf("LatoRegular", 20), CQvEFont::GetTtf("LatoBold", 16)};
    ASSERT_NE(fonts[0], nullptr);
    ASSERT_NE(fonts[1], nullptr);
    for (CQvEFont* f : fonts)
        m_pUI->m_tUI.m_arrFonts.Append(f);
    CHolder* holder = Holder(CQvEVector3(0.0f, 0.0f, 0.0f));
    const std::string names[2] = {fonts[0]->GetName().c_str(), fonts[1]->GetName().c_str()};
    ASSERT_NE(names[0], names[1]);
    holder->m_Font = names[1].c_str();
    m_pEditor->m_bSimpleMode = false;
    m_pEditor->SelectOnly(holder);
    auto* combo = dynamic_cast<CQvEUIComboBox*>(ControlOf("font"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Entries(*combo), (std::vector<std::string>{names[0], names[1]})) << "in load order";
    EXPECT_EQ(combo->GetSelected(), 1);
    combo->SetSelectedIndexNotify(0);
    EXPECT_EQ(holder->m_Font.c_str(), names[0]);
    m_pEditor->ClearSelection();
    m_pUI->m_tUI.m_arrFonts.SetCount(0);

    // The action list holds no value: its choice runs the action, nothing goes on the undo stack.
    static std::vector<std::pair<int, std::string>> s_calls;
    s_calls.clear();
    CQvEPropertyComboBox actions("combo_select_objects",
                                 [](int position, const char* text) { s_calls.emplace_back(position, text); });
    actions.options.Append(CQvEString("trees"));
    actions.options.Append(CQvEString("rocks"));
    std::unique_ptr<CQvEUIElement> control(actions.CreateEditorControl(CQvEPropertyValue(), "select", "HOLDER"));
    auto* list = dynamic_cast<CQvEUIComboBox*>(control.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelected(), -1) << "no entry chosen at first";
    const uint32_t commands = CQvEObjectEditor::s_arrCommands.count;
    list->SetSelectedIndexNotify(1);
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0], (std::pair<int, std::string>(1, "rocks")));
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, commands);
}

TEST_F(QvEPropertyEditorSceneTest, AClickInTheViewPicksTheObjectUnderTheMouse)
{
    CTestBlock* alpha = Cube("alpha", CQvEVector3(8.0f, 0.0f, -3.0f));
    CTestBlock* bravo = Cube("bravo", CQvEVector3(8.0f, 0.0f, 3.0f));
    CHolder* holder = Holder(CQvEVector3(0.0f, 0.0f, 0.0f));
    holder->m_Parent = "alpha";
    m_pEditor->m_bSimpleMode = true;
    m_pEditor->SelectOnly(holder);

    // The row's arc links the holder to the cube its text names, drawn as an arrow.
    ASSERT_EQ(m_pParent->arcs.count, 1u);
    EXPECT_EQ(m_pParent->arcs[0].target, alpha);
    m_pBatch->ClearRequests();
    m_pEditor->Draw();
    EXPECT_EQ(CountRequests("GUI_ARROW_FOOT"), 1u);
    EXPECT_EQ(CountRequests("GUI_ARROW_HEAD"), 1u);
    EXPECT_EQ(CountRequests("GUI_ARROW_BODY"), 98u);

    auto* button = dynamic_cast<CQvEUISuperButton*>(ControlOf("parent"));
    ASSERT_NE(button, nullptr) << "simple mode: a value button";
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    ASSERT_EQ(m_pEditor->m_iPromptPath, m_pParent->pickingRow) << "the prompt waits for the row";
    ASSERT_GE(m_pParent->pickingRow, 0);
    EXPECT_EQ(m_pParent->hoveredObject, alpha) << "picking starts on the named object";

    // The mouse over the other cube, in the view: it becomes the pick, and a click selects nothing.
    MouseTo(PixelOver(8.5f, 3.5f, 1.0f));
    Frame();
    m_tInput.SetMouseButton(0, true);
    Frame();
    m_tInput.SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(m_pParent->hoveredObject, bravo);
    EXPECT_EQ(m_pParent->arcs[0].target, bravo);
    ASSERT_EQ(m_pEditor->m_arrSelection.count, 1u);
    EXPECT_EQ(m_pEditor->m_arrSelection[0], holder);
    m_pBatch->ClearRequests();
    m_pEditor->Draw();
    EXPECT_EQ(CountRequests("PATH"), 12u) << "the hovered box";

    CQvEUIElement* accept = nullptr;
    for (CQvEUIElement* e : m_pEditor->m_arrPromptElements)
        if (e->m_Name == "true")
            accept = e;
    ASSERT_NE(accept, nullptr);
    const uint32_t before = CQvEObjectEditor::s_uCommandPos;
    accept->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_STREQ(holder->m_Parent.c_str(), "bravo");
    EXPECT_EQ(m_pEditor->m_arrPromptElements.count, 0u) << "the prompt closes";
    EXPECT_EQ(m_pParent->pickingRow, -1);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, before + 1);
    CQvEObjectEditor::Undo();
    EXPECT_STREQ(holder->m_Parent.c_str(), "alpha");

    // A text naming nothing, picked without hovering a cube: the empty text.
    holder->m_Parent = "nobody";
    m_pEditor->RefreshSelection();
    MouseTo(PixelOver(-6.0f, -8.0f));
    Frame();
    button = dynamic_cast<CQvEUISuperButton*>(ControlOf("parent"));
    ASSERT_NE(button, nullptr);
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(m_pParent->hoveredObject, nullptr);
    Frame();
    for (CQvEUIElement* e : m_pEditor->m_arrPromptElements)
        if (e->m_Name == "true")
            accept = e;
    accept->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_STREQ(holder->m_Parent.c_str(), "");

    // The target leaves the scene: the arrow goes without reading it.
    holder->m_Parent = "bravo";
    m_pEditor->RefreshSelection();
    ASSERT_EQ(m_pParent->arcs[0].target, bravo);
    m_pScene->RemoveObject(bravo);
    m_pBatch->ClearRequests();
    m_pEditor->Draw();
    EXPECT_EQ(CountRequests("GUI_ARROW_HEAD"), 0u);
}

TEST_F(QvEPropertyEditorSceneTest, DraggingTheYawRingTurnsTheObjectAsOneUndoStep)
{
    CHolder* holder = Holder(CQvEVector3(0.0f, 0.0f, 0.0f));
    m_pEditor->m_bSimpleMode = false;
    m_pEditor->SelectOnly(holder);
    ASSERT_EQ(m_pYaw->rings.count, 1u);
    EXPECT_FLOAT_EQ(m_pYaw->rings[0].radius, 1.5f);
    m_pBatch->ClearRequests();
    m_pEditor->Draw();
    EXPECT_EQ(CountRequests("PATH"), 48u + 2u) << "the ring, the handle and its marker";

    // Take the ring where the object faces (+z) and carry it a quarter turn round to +x.
    MouseTo(PixelOver(0.0f, 1.5f));
    Frame();
    m_tInput.SetMouseButton(0, true);
    Frame();
    EXPECT_GE(m_pYaw->drag.row, 0) << "the press takes the ring";
    MouseTo(PixelOver(1.06f, 1.06f));
    Frame();
    MouseTo(PixelOver(3.0f, 0.0f));
    Frame();
    m_tInput.SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(m_pYaw->drag.row, -1);
    EXPECT_NEAR(holder->m_fYaw, 0.5f * kPi, 0.03f);
    CQvEQuaternion turned;
    holder->GetLocalRotation(turned);
    EXPECT_NEAR(std::fabs(turned.y), std::sin(0.25f * kPi), 0.02f) << "the object turned";
    EXPECT_EQ(m_pEditor->m_arrSelection.count, 1u) << "the drag selected nothing else";
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 1u) << "one undo step";
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(holder->m_fYaw, 0.0f);

    // A press away from the ring leaves the yaw alone.
    MouseTo(PixelOver(0.3f, 0.3f));
    Frame();
    m_tInput.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(m_pYaw->drag.row, -1);
    m_tInput.SetMouseButton(0, false);
    Frame();
}

TEST_F(QvEPropertyEditorSceneTest, PathPointsAreDrawnJoinedAndDraggedOverTheirPlane)
{
    CHolder* holder = Holder(CQvEVector3(-3.0f, 0.0f, -6.0f));
    for (const CQvEVector3& p :
         {CQvEVector3(2.0f, 0.0f, 2.0f), CQvEVector3(4.0f, 0.0f, 2.0f), CQvEVector3(4.0f, 1.0f, 4.0f)})
        holder->m_arrPath.Append(p);
    m_pEditor->m_bSimpleMode = false;
    m_pEditor->SelectOnly(holder);
    ASSERT_EQ(m_pPath->editPaths.count, 1u);
    m_pBatch->ClearRequests();
    m_pEditor->Draw();
    // Beside the yaw ring and its handle: three segments (closed), three markers, and the
    // drop line with its ring under the raised point.
    EXPECT_EQ(CountRequests("PATH"), 48u + 2u + 3u + 3u + 2u);

    MouseTo(PixelOver(4.0f, 2.0f, 0.33f));
    Frame();
    m_tInput.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(m_pPath->editPaths[0].dragged, 1);
    MouseTo(PixelOver(5.0f, 2.5f, 0.33f));
    Frame();
    MouseTo(PixelOver(6.0f, 3.0f, 0.33f));
    Frame();
    m_tInput.SetMouseButton(0, false);
    Frame();
    ASSERT_EQ(holder->m_arrPath.count, 3u);
    EXPECT_NEAR(holder->m_arrPath[1].x, 6.0f, 0.05f);
    EXPECT_NEAR(holder->m_arrPath[1].z, 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(holder->m_arrPath[1].y, 0.0f) << "the point keeps its height";
    EXPECT_FLOAT_EQ(holder->m_arrPath[0].x, 2.0f) << "the others stay";
    EXPECT_EQ(m_pPath->editPaths[0].selected, 1);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 1u);
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(holder->m_arrPath[1].x, 4.0f);
    EXPECT_FLOAT_EQ(holder->m_arrPath[1].z, 2.0f);

    // The rows gone, the paths go with them.
    m_pEditor->ClearSelection();
    EXPECT_EQ(m_pPath->editPaths.count, 0u);
    EXPECT_EQ(m_pYaw->rings.count, 0u);
    EXPECT_EQ(m_pParent->arcs.count, 0u);
}

TEST_F(QvEPropertyEditorSceneTest, EditarOpensTheColourFunctionOfTheOneSelectedObject)
{
    CHolder* first = Holder(CQvEVector3(0.0f, 0.0f, 0.0f));
    CHolder* second = Holder(CQvEVector3(3.0f, 0.0f, 0.0f));
    for (CHolder* h : {first, second})
        h->m_tTint.SetConstantColor(CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pEditor->m_bSimpleMode = false;
    TQvEDArray<CQvEGenericObject*> both;
    both.Append(first);
    both.Append(second);
    m_pEditor->SetSelection(both);
    CQvEUIElement* button = ControlOf("tint");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->m_Caption.c_str(), "EDITAR");
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(m_pUI->m_tUI.FindElement("color_function_editor"), nullptr) << "two selected: nothing opens";

    m_pEditor->SelectOnly(first);
    button = ControlOf("tint");
    ASSERT_NE(button, nullptr);
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    auto* window = dynamic_cast<CQvEUIColorFunctionEditor*>(m_pUI->m_tUI.FindElement("color_function_editor"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->m_tFunction.m_arrColors.count, 2u) << "opened on a copy of the object's function";
    window->m_aFields[1]->SetValue(0.25f, true);
    ASSERT_EQ(first->m_tTint.m_arrColors.count, 2u);
    EXPECT_FLOAT_EQ(first->m_tTint.m_arrColors[0].m_tColor.r, 0.25f) << "each change is written back";
    window->m_aFields[1]->SetValue(0.5f, true);
    EXPECT_FLOAT_EQ(first->m_tTint.m_arrColors[0].m_tColor.r, 0.5f);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 1u) << "one undo step";
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(first->m_tTint.m_arrColors[0].m_tColor.r, 1.0f);

    // Another object selected meanwhile: the window's changes no longer land anywhere.
    m_pEditor->SelectOnly(second);
    window->m_aFields[1]->SetValue(0.75f, true);
    EXPECT_FLOAT_EQ(second->m_tTint.m_arrColors[0].m_tColor.r, 1.0f);
    EXPECT_FLOAT_EQ(first->m_tTint.m_arrColors[0].m_tColor.r, 1.0f);
}
