// The descriptors' controls in the editor's rows: the lists of choices, the
// resource row's menu, the string's text dialog and the captured input code,
// each going back into the selected objects as one undo step.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <string>

#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/QvETranslate.h"
#include "editor/EditorFrameSupport.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvEObjectEditorRow.h"
#include "platform/input/KeyCodes.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyMisc.h"
#include "reflection/QvEPropertyObject.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvEBatchRender.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEUIElement.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIContextMenu.h"
#include "ui/controls/QvEUIFunctionEditor.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

class CControlRowHolder : public CQvEGenericObject
{
public:
    CQvEResourcePtr m_tSkin;
    CQvEString m_sLabel;
    uint32_t m_uCode = 5;
    TQvEDArray<CQvEVector2> m_arrCurve;
};

// Sub-objects of a list of two kinds, the second hidden in simple mode.
struct SControlShape
{
    virtual ~SControlShape() = default;
    int32_t m_iKind = -1;
    float m_fSize = 0.0f;
};
struct SControlRound : SControlShape
{
};
struct SControlSquare : SControlShape
{
};

class QvEPropertyControlsTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iSky = RegisterPropType("SKY", 0);
        m_iHolder = RegisterSceneType("HOLDER", 0, []() -> CQvEGenericObject* { return new CControlRowHolder; });
        CQvEPropertyResource* skin = CQvEPropertyResource::Create(m_iSky);
        CQvEProperty::AddOwned(skin);
        auto* code = new CQvEPropertyInputControl("test_input_control");
        CQvEProperty::AddOwned(code);
        CQvEObjectDesc* holder = CQvEObjectDesc::GetType(m_iHolder);
        holder->AddMember("skin", 0, offsetof(CControlRowHolder, m_tSkin), skin);
        holder->AddMember("label", 0, offsetof(CControlRowHolder, m_sLabel), CQvEPropertyString::Instance());
        holder->AddMember("code", 0, offsetof(CControlRowHolder, m_uCode), code);
        auto* curve = new CQvEPropertyFunction;
        CQvEProperty::AddOwned(curve);
        holder->AddMember("curve", 0, offsetof(CControlRowHolder, m_arrCurve), curve);
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_pWorld = std::make_unique<CEditorFrameWorld>();
        ForgetEditorState();
    }
    void TearDown() override
    {
        m_pWorld.reset();
        m_pUI.reset();
        ForgetEditorState();
        // The scene ends the skies first: the holders let go of them before.
        if (const TQvEDArray<CQvEGenericObject*>* holders = m_pScene->GetObjects(m_iHolder))
            for (CQvEGenericObject* holder : *holders)
                static_cast<CControlRowHolder*>(holder)->m_tSkin.Release();
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }
    CControlRowHolder* MakeHolder(const char* skin, const char* label)
    {
        auto* holder = static_cast<CControlRowHolder*>(m_pScene->CreateObject(m_iHolder));
        holder->m_tSkin.Find(m_iSky, skin);
        holder->m_sLabel = label;
        return holder;
    }
    CQvEGenericObject* MakeSky(const char* name)
    {
        CQvEGenericObject* sky = m_pScene->CreateObject(m_iSky);
        sky->SetName(name);
        return sky;
    }
    CQvEObjectEditor* OpenOn(std::initializer_list<CQvEGenericObject*> objects, bool simple)
    {
        auto* editor = new CQvEObjectEditor;
        editor->m_bSimpleMode = simple;
        TQvEDArray<CQvEGenericObject*> list;
        for (CQvEGenericObject* o : objects)
            list.Append(o);
        editor->SetSelection(list);
        return editor;
    }
    // The control of the row of that property, at any depth.
    static CQvEUIElement* ControlOf(const TQvEDArray<CQvEObjectEditorRow*>& rows, const char* field)
    {
        for (CQvEObjectEditorRow* row : rows)
        {
            if (QvStrICmp(row->m_tId.m_szName, field) == 0)
                return row->m_pControl;
            if (CQvEUIElement* found = ControlOf(row->m_arrChildren, field))
                return found;
        }
        return nullptr;
    }
    static CQvEUIElement* ControlOf(CQvEObjectEditor* editor, const char* field)
    {
        return ControlOf(editor->m_arrRows, field);
    }
    // The entry of the control's context menu with that caption, chosen.
    static bool ChooseEntry(CQvEUIElement* control, const char* caption)
    {
        CQvEUIContextMenu* menu = control ? CQvEUIContextMenu::Open(control) : nullptr;
        if (!menu)
            return false;
        for (uint32_t i = 0; i < menu->m_aChildren.count; ++i)
            if (std::string(menu->m_aChildren[i]->m_Caption.c_str()) == caption)
            {
                menu->Choose(i);
                return true;
            }
        return false;
    }
    // A top-level window of that name, when one is shown.
    CQvEUIWindow* Window(const char* name) const
    {
        for (uint32_t i = 0; i < m_pUI->m_tUI.m_arrTopLevel.count; ++i)
            if (auto* w = dynamic_cast<CQvEUIWindow*>(m_pUI->m_tUI.m_arrTopLevel[i]);
                w && std::string(w->m_Name.c_str()) == name)
                return w;
        return nullptr;
    }
    void Frame() { m_pWorld->Frame(1.0f / 60.0f); }

    int m_iSky = -1, m_iHolder = -1;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    std::unique_ptr<CEditorFrameWorld> m_pWorld;
};

} // namespace

TEST_F(QvEPropertyControlsTest, TheResourceMenuGoesToTheObjectAndEmptiesTheReference)
{
    CQvEGenericObject* dawn = MakeSky("dawn");
    MakeSky("dusk");
    CControlRowHolder* one = MakeHolder("dawn", "a");
    CControlRowHolder* two = MakeHolder("dusk", "b");
    ASSERT_EQ(one->m_tSkin.Get(), dawn);

    CQvEObjectEditor* editor = OpenOn({one}, false);
    CQvEUIElement* skin = ControlOf(editor, "skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->m_Caption.c_str(), "dawn");
    EXPECT_EQ(CQvEUIContextMenu::GetEntryCount(skin), 2u) << "full mode: go to the object, and empty";
    ASSERT_TRUE(ChooseEntry(skin, HasTranslation("EDITOR_GOTO") ? Translate("EDITOR_GOTO") : "EDITOR_GOTO"));
    ASSERT_EQ(editor->m_arrSelection.count, 1u);
    EXPECT_EQ(editor->m_arrSelection[0], dawn) << "the referenced object is selected";
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 0u);

    // Both holders: emptying writes into each, as one step.
    editor->SetSelection([&] {
        TQvEDArray<CQvEGenericObject*> both;
        both.Append(one);
        both.Append(two);
        return both;
    }());
    skin = ControlOf(editor, "skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->m_Caption.c_str(), "") << "the two references differ";
    ASSERT_TRUE(ChooseEntry(skin, "Vaciar"));
    EXPECT_EQ(one->m_tSkin.Get(), nullptr);
    EXPECT_EQ(two->m_tSkin.Get(), nullptr);
    ASSERT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(one->m_tSkin.Get(), dawn);
    EXPECT_STREQ(two->m_tSkin.Get() ? two->m_tSkin.Get()->GetName().c_str() : "", "dusk");
    delete editor;

    editor = OpenOn({one}, true);
    EXPECT_EQ(CQvEUIContextMenu::GetEntryCount(ControlOf(editor, "skin")), 1u) << "simple mode only empties";
    delete editor;
}

TEST_F(QvEPropertyControlsTest, TheStringsValueButtonAsksForTheTextInTheTextDialog)
{
    CControlRowHolder* one = MakeHolder("", "old");
    CQvEObjectEditor* editor = OpenOn({one}, true);
    // Typed into the dialog that the row's button opens, then Enter.
    auto answer = [&](const char* text) {
        auto* button = dynamic_cast<CQvEUISuperButton*>(ControlOf(editor, "label"));
        ASSERT_NE(button, nullptr) << "simple mode shows a value button";
        button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
        CQvEUIWindow* dialog = Window("text_dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->m_Caption.c_str(), "TEXTO");
        if (!*text)
            m_pUI->m_tUI.QueueKey(4, 8, 1);
        for (const char* c = text; *c; ++c)
            m_pUI->m_tUI.QueueKey(4, static_cast<unsigned char>(*c), 1);
        m_pUI->m_tUI.QueueKey(2, 13, 0);
        m_pUI->m_tUI.FrameMove(1.0f / 60.0f);
    };
    answer("new");
    EXPECT_STREQ(one->m_sLabel.c_str(), "new");
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    // An emptied text is a value too.
    answer("");
    EXPECT_STREQ(one->m_sLabel.c_str(), "");
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u) << "later edits of the row fold into its step";
    CQvEObjectEditor::Undo();
    EXPECT_STREQ(one->m_sLabel.c_str(), "old");

    // A dialog that outlives its row changes nothing.
    auto* button = dynamic_cast<CQvEUISuperButton*>(ControlOf(editor, "label"));
    ASSERT_NE(button, nullptr);
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    delete editor;
    m_pUI->m_tUI.QueueKey(4, 'x', 1);
    m_pUI->m_tUI.QueueKey(2, 13, 0);
    m_pUI->m_tUI.FrameMove(1.0f / 60.0f);
    EXPECT_STREQ(one->m_sLabel.c_str(), "old");
}

TEST_F(QvEPropertyControlsTest, TheRedefineButtonStoresTheNextInputAsOneStep)
{
    CControlRowHolder* one = MakeHolder("", "");
    CQvEObjectEditor* editor = OpenOn({one}, false);
    CQvEUIElement* button = ControlOf(editor, "code");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->m_Caption.c_str(), "REDEFINIR");
    Frame();
    EXPECT_EQ(one->m_uCode, 5u) << "nothing is captured before the click";
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    Frame();
    EXPECT_EQ(one->m_uCode, 5u) << "nothing pressed yet";
    m_pWorld->m_tWorld.SetKey(plat::DIK_D, true);
    Frame();
    EXPECT_EQ(one->m_uCode, 0x10000u | plat::DIK_D);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    m_pWorld->m_tWorld.SetKey(plat::DIK_D, false);
    Frame();
    m_pWorld->m_tWorld.SetKey(plat::DIK_K, true);
    Frame();
    EXPECT_EQ(one->m_uCode, 0x10000u | plat::DIK_D) << "one click captures one input";
    CQvEObjectEditor::Undo();
    EXPECT_EQ(one->m_uCode, 5u);
    delete editor;
}

TEST_F(QvEPropertyControlsTest, TheCurvesEditButtonOpensTheFunctionEditorWhoseChangesAreOneStep)
{
    CControlRowHolder* one = MakeHolder("", "");
    CControlRowHolder* two = MakeHolder("", "");
    one->m_arrCurve.Append(CQvEVector2(0.0f, 0.0f));
    one->m_arrCurve.Append(CQvEVector2(1.0f, 1.0f));
    CQvEObjectEditor* editor = OpenOn({one}, false);
    CQvEUIElement* button = ControlOf(editor, "curve");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->m_Caption.c_str(), "EDITAR");
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    auto* curve = dynamic_cast<CQvEUIFunctionEditor*>(Window("function_editor"));
    ASSERT_NE(curve, nullptr) << "the click opens the function editor";
    ASSERT_EQ(curve->m_arrCurve.count, 2u) << "on the row's curve";
    EXPECT_EQ(curve->m_arrCurve[1].y, 1.0f);

    curve->MovePoint(1, CQvEVector2(1.0f, 0.5f));
    ASSERT_EQ(one->m_arrCurve.count, 2u);
    EXPECT_EQ(one->m_arrCurve[1].y, 0.5f);
    curve->AddPoint(CQvEVector2(0.5f, 0.25f));
    EXPECT_EQ(one->m_arrCurve.count, 3u);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u) << "the editor's changes fold into one step";

    // Another selection: the open editor no longer writes.
    editor->SelectOnly(two);
    curve->MovePoint(0, CQvEVector2(0.0f, 0.75f));
    EXPECT_EQ(two->m_arrCurve.count, 0u);
    EXPECT_EQ(one->m_arrCurve[0].y, 0.0f);
    CQvEObjectEditor::Undo();
    ASSERT_EQ(one->m_arrCurve.count, 2u);
    EXPECT_EQ(one->m_arrCurve[1].y, 1.0f);
    delete editor;
}

TEST_F(QvEPropertyControlsTest, AVectorRowIsDraggedInTheSceneAndConfirmedAsOneStep)
{
    const int blocks = RegisterBlockType("BLOCK", 0);
    auto* block = static_cast<CTestBlock*>(m_pScene->CreateObject(blocks));
    block->m_vPos = CQvEVector3(1.0f, 2.0f, 3.0f);
    m_pWorld->Look(CQvEVector3(0.0f, 20.0f, -20.0f), CQvEVector3(0.0f, 0.0f, 0.0f));
    CQvEObjectEditor* editor = OpenOn({block}, true);
    auto* button = dynamic_cast<CQvEUISuperButton*>(ControlOf(editor, "pos"));
    ASSERT_NE(button, nullptr) << "simple mode: one value button for the point";
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    ASSERT_GT(editor->m_arrPromptElements.count, 0u) << "the click asks where the point goes";
    auto* vector = CQvEPropertyVector3::Instance();
    EXPECT_EQ(vector->m_pDraggedRow, button);
    EXPECT_EQ(vector->m_vPicked[1], 2.0f) << "the drag starts at the row's point";

    // The editor's frame: the button up takes nothing; held over the scene, the point follows the pointer.
    editor->FrameMoveElement(1.0f / 60.0f);
    EXPECT_EQ(vector->m_vPicked[1], 2.0f);
    g_pQvEUI->m_vMouse = CQvEVector2(1000.0f, 700.0f);
    g_pQvEUI->m_bLeftDown = true;
    ASSERT_FALSE(g_pQvEUI->IsMouseOverWindow());
    editor->FrameMoveElement(1.0f / 60.0f);
    g_pQvEUI->m_bLeftDown = false;
    const CQvEVector3 picked = CQvEScene::s_pCurrent->PickPoint();
    EXPECT_EQ(vector->m_vPicked[0], picked.x);
    EXPECT_EQ(vector->m_vPicked[2], picked.z);
    EXPECT_EQ(block->m_vPos.x, 1.0f) << "nothing is written before the confirmation";

    CQvEUIElement* accept = nullptr;
    for (CQvEUIElement* e : editor->m_arrPromptElements)
        if (std::string(e->m_Name.c_str()) == "true")
            accept = e;
    ASSERT_NE(accept, nullptr);
    accept->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(block->m_vPos.x, picked.x);
    EXPECT_EQ(block->m_vPos.y, picked.y);
    EXPECT_EQ(editor->m_arrPromptElements.count, 0u);
    EXPECT_EQ(vector->m_pDraggedRow, nullptr) << "the drag is over";
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(block->m_vPos.x, 1.0f);

    // A prompt closed with its other button ends the drag at the next frame, writing nothing.
    button = dynamic_cast<CQvEUISuperButton*>(ControlOf(editor, "pos"));
    ASSERT_NE(button, nullptr);
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    editor->ClosePickPrompt();
    editor->FrameMoveElement(1.0f / 60.0f);
    EXPECT_EQ(vector->m_pDraggedRow, nullptr);
    EXPECT_EQ(block->m_vPos.x, 1.0f);
    delete editor;
}

TEST_F(QvEPropertyControlsTest, ListsOfChoicesShowTheHeldEntryAndReadTheChosenOneBack)
{
    auto* editor = new CQvEObjectEditor;
    CQvEBatchRender alpha(0, "test-alpha"), beta(0, "test-beta");
    CQvEPropertyBatchRender batch("test_batch_render");

    CQvEObjectDesc* sky = CQvEObjectDesc::GetType(m_iSky);
    int weightField = -1;
    ASSERT_TRUE(sky->FindFieldByName("weight", weightField));
    const uint32_t weightId = sky->GetField(static_cast<uint32_t>(weightField)).m_uId;
    const std::string weightName = sky->GetField(static_cast<uint32_t>(weightField)).m_Name.c_str();
    CQvEPropertyPropertyValue field(m_iSky);
    CQvEPropertyObjectPropertyValue typed("test_object_property_value");
    typed.CreatePerType();

    CQvEPropertyObject<SControlShape> shapes("test_shape", offsetof(SControlShape, m_iKind));
    float size = 2.0f;
    shapes.AddClass<SControlRound>("round")->AddMember("size", 0, offsetof(SControlShape, m_fSize),
                                                       CQvEPropertyFloat::Instance(), &size);
    shapes.AddClass<SControlSquare>("square", -1, true);
    static int s_chosen = -1;
    shapes.onKindChosen = [](int32_t id, CQvEPropertyObject<SControlShape>::Object*, CQvEPropertyValue&) {
        s_chosen = id;
    };

    CQvEPropertyValue rendered;
    rendered.SetText("test-beta");
    CQvEPropertyValue lost;
    lost.SetText("gone");
    CQvEPropertyValue weight;
    weight.SetUInt32(weightId);
    weight.AddChild().SetFloat(1.0f);
    CQvEPropertyValue ofSky;
    ofSky.SetUInt32(static_cast<uint32_t>(m_iSky));
    ofSky.AddChild();
    CQvEPropertyValue square;
    square.SetText("TEST_SHAPE_SQUARE");

    struct Case
    {
        const char* what;
        CQvEProperty* descriptor;
        const CQvEPropertyValue* held;
        const char* shown; // the held entry's text
        const char* choose;
        // What the value read back must hold.
        std::function<void(const CQvEPropertyValue&)> check;
    };
    const Case cases[] = {
        {"batch renderer", &batch, &rendered, "test-beta", "test-alpha",
         [](const CQvEPropertyValue& v) {
             EXPECT_STREQ(v.GetText(), "test-alpha");
             EXPECT_EQ(v.GetChildCount(), 0u);
         }},
        {"an unknown renderer is listed as held", &batch, &lost, "gone", "test-beta",
         [](const CQvEPropertyValue& v) { EXPECT_STREQ(v.GetText(), "test-beta"); }},
        {"a field of a type", &field, &weight, weightName.c_str(), weightName.c_str(),
         [&](const CQvEPropertyValue& v) {
             ASSERT_GE(v.GetByteCount(), 4u);
             EXPECT_EQ(v.GetUInt32(), weightId);
             ASSERT_EQ(v.GetChildCount(), 1u) << "the field's value, unset";
             EXPECT_EQ(v.GetChild(0).GetUInt32(), 0xFFFFFFFFu);
         }},
        {"the empty entry", &field, &weight, weightName.c_str(), "",
         [](const CQvEPropertyValue& v) { EXPECT_EQ(v.GetByteCount() + v.GetChildCount(), 0u) << "emptied"; }},
        {"a type and its field", &typed, &ofSky, "SKY", "SKY",
         [&](const CQvEPropertyValue& v) {
             ASSERT_GE(v.GetByteCount(), 4u);
             EXPECT_EQ(v.GetUInt32(), static_cast<uint32_t>(m_iSky));
             ASSERT_EQ(v.GetChildCount(), 1u) << "one property of that type, unset";
             EXPECT_STREQ(v.GetChild(0).GetText(), "");
         }},
        {"a kind of the list", &shapes, &square, "TEST_SHAPE_SQUARE", "TEST_SHAPE_ROUND",
         [&](const CQvEPropertyValue& v) {
             EXPECT_STREQ(v.GetText(), "TEST_SHAPE_ROUND");
             ASSERT_EQ(v.GetChildCount(), 1u) << "the kind's defaults";
             EXPECT_EQ(v.GetChild(0).GetFloat(), 2.0f);
             EXPECT_EQ(s_chosen, 0);
         }},
    };
    for (const Case& c : cases)
    {
        editor->m_bSimpleMode = false;
        std::unique_ptr<CQvEUIElement> control(c.descriptor->CreateEditorControl(*c.held, "row", "HOLDER"));
        auto* combo = dynamic_cast<CQvEUIComboBox*>(control.get());
        ASSERT_NE(combo, nullptr) << c.what << ": full mode shows a combo box";
        ASSERT_GE(combo->GetSelected(), 0) << c.what;
        EXPECT_STREQ(combo->GetSelectedText(), c.shown) << c.what;
        int at = -1;
        for (int i = 0; i < combo->GetCount() && at < 0; ++i)
        {
            combo->SetSelected(i);
            if (std::string(combo->GetSelectedText()) == c.choose)
                at = i;
        }
        ASSERT_GE(at, 0) << c.what << " lists " << c.choose;
        CQvEPropertyValue back;
        c.descriptor->MakeUnsetValue(back);
        c.descriptor->ReadEditorControl(back, combo);
        c.check(back);

        // Simple mode: the value button holds the same choice.
        editor->m_bSimpleMode = true;
        std::unique_ptr<CQvEUIElement> simple(c.descriptor->CreateEditorControl(*c.held, "row", "HOLDER"));
        auto* button = dynamic_cast<CQvEUISuperButton*>(simple.get());
        ASSERT_NE(button, nullptr) << c.what;
        int index = -1;
        if (c.descriptor != &shapes)
        {
            EXPECT_TRUE(button->FindItem(c.shown, index)) << c.what;
            EXPECT_EQ(button->m_iSelected, index) << c.what;
        }
    }

    // Simple mode leaves the hidden kind out, so the held one is not shown.
    std::unique_ptr<CQvEUIElement> kinds(shapes.CreateEditorControl(square, "row", "HOLDER"));
    auto* button = dynamic_cast<CQvEUISuperButton*>(kinds.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetNumItems(), 1);
    EXPECT_EQ(button->m_iSelected, -1);
    // Nothing chosen leaves the value as it was.
    CQvEPropertyValue untouched;
    shapes.MakeUnsetValue(untouched);
    shapes.ReadEditorControl(untouched, button);
    EXPECT_STREQ(untouched.GetText(), "");
    EXPECT_EQ(untouched.GetChildCount(), 0u);
    delete editor;
}
