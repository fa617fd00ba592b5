// The rows' controls: what each kind of value shows, and an edit going back
// into every selected object as one undo step.
#include <gtest/gtest.h>

#include <vector>

#include <bit>
#include <memory>

#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvEObjectEditorRow.h"
#include "reflection/QvEEditorControlPort.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyEnum.h"
#include "reflection/QvEPropertyMisc.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEUIElement.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIContextMenu.h"
#include "ui/controls/QvEUIFileBrowser.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUIStructLabel.h"

namespace {

class CListObject : public CQvEGenericObject
{
public:
    TQvEDArray<int32_t> m_arrList;
    TQvEDArray<float> m_arrWeights;
};

class QvEObjectEditorControlsTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iSky = RegisterPropType("SKY", 0);
        CQvEObjectDesc::GetType(m_iSky)->SetLabelField("name");
        m_iList = RegisterSceneType("LIST", 0, []() -> CQvEGenericObject* { return new CListObject; });
        CQvEObjectDesc::GetType(m_iList)->AddMember("list", 0, offsetof(CListObject, m_arrList),
                                                    CQvEPropertyArray::Get<int32_t>(CQvEPropertyInt::Instance()));
        CQvEObjectDesc::GetType(m_iList)->AddMember("weights", 0, offsetof(CListObject, m_arrWeights),
                                                    CQvEPropertyArray::Get<float>(CQvEPropertyFloat::Instance()));
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        CQvEObjectEditor::ClearCommands();
    }
    void TearDown() override
    {
        m_pUI.reset();
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }
    CTestProp* Make(const char* name, float weight)
    {
        auto* o = static_cast<CTestProp*>(m_pScene->CreateObject(m_iSky));
        o->SetName(name);
        o->m_fWeight = weight;
        return o;
    }
    // The editor with both objects selected, in the given mode.
    CQvEObjectEditor* OpenOn(CQvEGenericObject* a, CQvEGenericObject* b, bool simple)
    {
        auto* editor = new CQvEObjectEditor;
        editor->m_bSimpleMode = simple;
        TQvEDArray<CQvEGenericObject*> both;
        both.Append(a);
        if (b)
            both.Append(b);
        editor->SetSelection(both);
        return editor;
    }
    static CQvEUIElement* ControlOf(CQvEObjectEditor* editor, const char* field)
    {
        for (CQvEObjectEditorRow* row : editor->m_arrRows)
            if (QvStrICmp(row->m_tId.m_szName, field) == 0)
                return row->m_pControl;
        return nullptr;
    }

    int m_iSky = -1, m_iList = -1;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
};

} // namespace

TEST_F(QvEObjectEditorControlsTest, AnEditOfTwoObjectsIsOneGroupOfTwoModifiesAndEditsMerge)
{
    CTestProp* dawn = Make("dawn", 0.5f);
    CTestProp* dusk = Make("dusk", 2.0f);
    CQvEObjectEditor* editor = OpenOn(dawn, dusk, false);
    auto* field = dynamic_cast<CQvEUIInputNumber*>(ControlOf(editor, "weight"));
    ASSERT_NE(field, nullptr) << "full mode shows a number field";
    EXPECT_TRUE(field->IsUnset()) << "the objects differ: the field shows nothing";
    EXPECT_STREQ(field->m_sDisplayText.c_str(), "");

    field->SetValue(3.0f, true);
    EXPECT_EQ(dawn->m_fWeight, 3.0f);
    EXPECT_EQ(dusk->m_fWeight, 3.0f);
    ASSERT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    CQvEObjectEditorCommandMultiple* group = CQvEObjectEditor::s_arrCommands[0]->AsMultiple();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_arrCommands.count, 2u);

    // Dragging on: the later values fold into the same step.
    field = dynamic_cast<CQvEUIInputNumber*>(ControlOf(editor, "weight"));
    ASSERT_NE(field, nullptr);
    field->SetValue(4.0f, true);
    field->SetValue(5.0f, true);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    EXPECT_EQ(dusk->m_fWeight, 5.0f);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(dawn->m_fWeight, 0.5f) << "one undo brings both back";
    EXPECT_EQ(dusk->m_fWeight, 2.0f);
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, TheValueButtonsPopupEditsTheNumber)
{
    CTestProp* dawn = Make("dawn", 0.25f);
    CQvEObjectEditor* editor = OpenOn(dawn, nullptr, true);
    auto* button = dynamic_cast<CQvEUISuperButton*>(ControlOf(editor, "weight"));
    ASSERT_NE(button, nullptr) << "simple mode shows a value button";
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    ASSERT_EQ(button->m_aChildren.count, 1u) << "the click opens the popup";
    auto* popup = dynamic_cast<CQvEUIInputNumber*>(button->m_aChildren[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_fValue, 0.25f);
    EXPECT_EQ(popup->m_uWidgetFlags & CQvEUIInputNumber::WIDGET_INTEGER, 0u) << "a float row keeps decimals";
    popup->SetValue(0.75f, true);
    EXPECT_EQ(dawn->m_fWeight, 0.75f);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, RenamingThroughTheNameFieldRefreshesTheObjectList)
{
    CTestProp* dawn = Make("dawn", 0.5f);
    CQvEObjectEditor* editor = OpenOn(dawn, nullptr, false);
    auto* text = dynamic_cast<CQvEUIInputText*>(ControlOf(editor, "name"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->m_Caption.c_str(), "dawn");
    text->SetCaption("noon");
    text->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_STREQ(dawn->GetName().c_str(), "noon");
    EXPECT_EQ(editor->m_pObjectList->FindItem("noon"), 0) << "the list shows the new name";
    EXPECT_EQ(editor->m_pObjectList->FindItem("dawn"), -1);
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, BoolAndEnumControlsFollowTheHeldValue)
{
    CQvEPropertyBool* flag = CQvEPropertyBool::Instance();
    auto* editor = new CQvEObjectEditor;
    editor->m_bSimpleMode = false;
    struct Case
    {
        unsigned char held;
        int selected;
    } cases[] = {{1, 0}, {7, 0}, {0, 1}, {255, -1}};
    for (const Case& c : cases)
    {
        CQvEPropertyValue value;
        value.SetByte(c.held);
        std::unique_ptr<CQvEUIElement> control(flag->CreateEditorControl(value, "lit", "SKY"));
        auto* combo = dynamic_cast<CQvEUIComboBox*>(control.get());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetSelected(), c.selected) << int(c.held);
        CQvEPropertyValue back;
        flag->MakeUnsetValue(back);
        flag->ReadEditorControl(back, combo);
        EXPECT_EQ(back.GetBytes()[0], c.selected < 0 ? 255 : (c.selected == 0 ? 1 : 0)) << int(c.held);
    }

    CQvEPropertyEnum<int32_t> weather("weather");
    weather.names[CQvEString("SUN")] = 0;
    weather.names[CQvEString("RAIN")] = 1;
    weather.values[0] = "SUN";
    weather.values[1] = "RAIN";
    weather.hiddenValues.Append(1u);
    int32_t member = 1;
    CQvEPropertyValue held;
    weather.ToValue(held, &member);
    std::unique_ptr<CQvEUIElement> control(weather.CreateEditorControl(held, "weather", "SKY"));
    auto* combo = dynamic_cast<CQvEUIComboBox*>(control.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 2) << "full mode lists the hidden members too";
    EXPECT_STREQ(combo->GetSelectedText(), "RAIN");
    combo->SetSelected(0);
    CQvEPropertyValue back;
    weather.MakeUnsetValue(back);
    weather.ReadEditorControl(back, combo);
    weather.FromValue(back, &member);
    EXPECT_EQ(member, 0);

    editor->m_bSimpleMode = true;
    std::unique_ptr<CQvEUIElement> simple(weather.CreateEditorControl(held, "weather", "SKY"));
    auto* button = dynamic_cast<CQvEUISuperButton*>(simple.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetNumItems(), 1) << "simple mode leaves the hidden member out";
    EXPECT_EQ(button->m_iSelected, -1);
    delete editor;
}

// The descriptors only say what a row edits; the editor picks the control by its mode.
TEST_F(QvEObjectEditorControlsTest, TheEditorPicksEachRowsControlByItsMode)
{
    auto* editor = new CQvEObjectEditor;
    CQvEPropertyValue held;
    held.SetFloat(0.5f);
    const char* const items[] = {"SUN", "RAIN", "SNOW"};
    const bool hidden[] = {false, true, false};
    SQvEEditorChoice choice;
    choice.value = &held;
    choice.items = items;
    choice.itemCount = 3;
    choice.selected = 2;
    choice.hidden = hidden;
    SQvEEditorNumber number;
    number.buttonValue = &held;
    number.integer = true;
    number.fieldNumber = 127.0f;
    number.minimum = 0.0f;
    number.maximum = 255.0f;
    SQvEEditorText text;
    text.value = &held;
    text.text = "nube";
    IQvEEditorControlPort& port = QvEEditorControlPort();

    editor->m_bSimpleMode = false;
    std::unique_ptr<CQvEUIElement> combo(port.ChoiceControl(choice));
    auto* box = dynamic_cast<CQvEUIComboBox*>(combo.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCount(), 3) << "the full controls list the hidden entries too";
    EXPECT_STREQ(box->GetSelectedText(), "SNOW");
    std::unique_ptr<CQvEUIElement> field(port.NumberControl(number));
    auto* input = dynamic_cast<CQvEUIInputNumber*>(field.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_fValue, 127.0f);
    EXPECT_EQ(input->m_fMaximum, 255.0f);
    EXPECT_NE(input->m_uWidgetFlags & CQvEUIInputNumber::WIDGET_INTEGER, 0u);
    std::unique_ptr<CQvEUIElement> line(port.TextControl(text));
    ASSERT_NE(dynamic_cast<CQvEUIInputText*>(line.get()), nullptr);
    EXPECT_FALSE(port.IsValueButton(line.get()));

    editor->m_bSimpleMode = true;
    std::unique_ptr<CQvEUIElement> pick(port.ChoiceControl(choice));
    auto* button = dynamic_cast<CQvEUISuperButton*>(pick.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetNumItems(), 2) << "the hidden entry is left out";
    int at = -1;
    EXPECT_TRUE(button->FindItem("SNOW", at));
    EXPECT_EQ(button->m_iSelected, at) << "the held entry keeps its place among the rest";
    choice.selected = 1;
    std::unique_ptr<CQvEUIElement> hiddenHeld(port.ChoiceControl(choice));
    EXPECT_EQ(dynamic_cast<CQvEUISuperButton*>(hiddenHeld.get())->m_iSelected, -1) << "a hidden held entry";
    std::unique_ptr<CQvEUIElement> numberButton(port.NumberControl(number));
    auto* popup = dynamic_cast<CQvEUISuperButton*>(numberButton.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->m_uFlags & CQvEObjectEditor::VALUE_BUTTON_INT, 0u);
    EXPECT_EQ(popup->m_Value.GetFloat(), 0.5f) << "the button edits its copy of the value";
    std::unique_ptr<CQvEUIElement> textButton(port.TextControl(text));
    EXPECT_TRUE(port.IsValueButton(textButton.get()));
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, NumberKindsConvertBetweenTheValueAndTheField)
{
    auto* editor = new CQvEObjectEditor;
    editor->m_bSimpleMode = false;
    CQvEPropertyValue seven;
    seven.SetInt32(7);
    std::unique_ptr<CQvEUIElement> control(CQvEPropertyInt::Instance()->CreateEditorControl(seven, "count", "SKY"));
    auto* field = dynamic_cast<CQvEUIInputNumber*>(control.get());
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->m_sDisplayText.c_str(), "7");
    EXPECT_NE(field->m_uWidgetFlags & CQvEUIInputNumber::WIDGET_INTEGER, 0u);
    field->m_fValue = -3.9f;
    CQvEPropertyValue back;
    CQvEPropertyInt::Instance()->ReadEditorControl(back, field);
    EXPECT_EQ(static_cast<int32_t>(back.GetUInt32()), -3) << "toward zero";

    CQvEPropertyFloat255 scale("colour255");
    CQvEPropertyValue half;
    half.SetFloat(0.5f);
    std::unique_ptr<CQvEUIElement> shown(scale.CreateEditorControl(half, "red", "SKY"));
    field = dynamic_cast<CQvEUIInputNumber*>(shown.get());
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->m_fValue, 127.5f);
    field->m_fValue = 255.0f;
    CQvEPropertyValue stored;
    scale.ReadEditorControl(stored, field);
    EXPECT_FLOAT_EQ(stored.GetFloat(), 1.0f);

    // An unset field leaves the value unset.
    field->m_fValue = CQvEUIInputNumber::UnsetValue();
    CQvEPropertyValue unset;
    scale.MakeUnsetValue(unset);
    scale.ReadEditorControl(unset, field);
    EXPECT_EQ(unset.GetUInt32(), 0xFFFFFFFFu);
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, TheAddButtonAppendsAnElementToTheOneSelectedObject)
{
    auto* one = static_cast<CListObject*>(m_pScene->CreateObject(m_iList));
    auto* two = static_cast<CListObject*>(m_pScene->CreateObject(m_iList));
    one->m_arrList.Append(4);
    two->m_arrList.Append(4);
    CQvEObjectEditor* editor = OpenOn(one, two, false);
    EXPECT_EQ(ControlOf(editor, "list"), nullptr) << "two selected objects show no row of the array";

    editor->SelectOnly(one);
    CQvEUIElement* add = ControlOf(editor, "list");
    ASSERT_NE(add, nullptr);
    EXPECT_STREQ(add->m_Caption.c_str(), "Añadir");
    add->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    ASSERT_EQ(one->m_arrList.count, 2u);
    EXPECT_EQ(one->m_arrList[0], 4);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    EXPECT_NE(ControlOf(editor, "list"), add) << "the rows were built again for the longer array";
    CQvEObjectEditor::Undo();
    EXPECT_EQ(one->m_arrList.count, 1u);
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, ByteAndTypeListsAndStructuresPickTheirControl)
{
    auto* editor = new CQvEObjectEditor;
    editor->m_bSimpleMode = false;
    CQvEPropertyFlags8 flags;
    CQvEPropertyValue byte;
    byte.SetByte(3);
    std::unique_ptr<CQvEUIElement> control(flags.CreateEditorControl(byte, "bits", "SKY"));
    auto* field = dynamic_cast<CQvEUIInputNumber*>(control.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_fMaximum, 255.0f);
    field->SetValue(300.0f);
    CQvEPropertyValue back;
    flags.ReadEditorControl(back, field);
    EXPECT_EQ(back.GetBytes()[0], 255) << "kept in the byte's range";

    CQvEPropertyObjectType types("objtype");
    CQvEPropertyValue held;
    held.SetInt32(m_iSky);
    std::unique_ptr<CQvEUIElement> list(types.CreateEditorControl(held, "kind", "SKY"));
    auto* combo = dynamic_cast<CQvEUIComboBox*>(list.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), CQvEObjectDesc::GetTypeCount() + 1) << "an empty entry first";
    EXPECT_STREQ(combo->GetSelectedText(), "SKY");
    combo->SetSelected(0);
    types.ReadEditorControl(held, combo);
    EXPECT_EQ(static_cast<int32_t>(held.GetUInt32()), -1) << "the empty entry is no type";

    editor->m_bSimpleMode = true;
    CQvEPropertyValue none;
    std::unique_ptr<CQvEUIElement> label(CQvEObjectDesc::GetType(m_iSky)->CreateEditorControl(none, "sky", "SKY"));
    EXPECT_NE(dynamic_cast<CQvEUIStructLabel*>(label.get()), nullptr) << "simple mode labels a structure";
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, AFileChosenInTheBrowserBecomesTheButtonsCaption)
{
    auto* editor = new CQvEObjectEditor;
    CQvEPropertyFileNameExtension file("dds", "Textures", true);
    CQvEPropertyValue held;
    held.SetText("Sand");
    std::unique_ptr<CQvEUIElement> button(file.CreateEditorControl(held, "skin", "SKY"));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->m_Caption.c_str(), "Sand");
    const uint32_t before = m_pUI->m_tUI.m_arrTopLevel.count;
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    CQvEUIFileBrowser* browser = nullptr;
    for (uint32_t i = before; i < m_pUI->m_tUI.m_arrTopLevel.count && !browser; ++i)
        browser = dynamic_cast<CQvEUIFileBrowser*>(m_pUI->m_tUI.m_arrTopLevel[i]);
    ASSERT_NE(browser, nullptr) << "the click opens a file browser";
    browser->Choose("Grass.dds");
    EXPECT_STREQ(button->m_Caption.c_str(), "Grass.dds");
    CQvEPropertyValue back;
    file.ReadEditorControl(back, button.get());
    EXPECT_STREQ(back.GetText(), "Textures\\Grass.dds") << "the folder goes in front when asked";

    // The browser outliving its button changes nothing.
    button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    CQvEUIFileBrowser* second = nullptr;
    for (uint32_t i = before; i < m_pUI->m_tUI.m_arrTopLevel.count; ++i)
        if (auto* b = dynamic_cast<CQvEUIFileBrowser*>(m_pUI->m_tUI.m_arrTopLevel[i]); b && b != browser)
            second = b;
    ASSERT_NE(second, nullptr);
    button.reset();
    second->Choose("Mud.dds");
    delete editor;
}

TEST_F(QvEObjectEditorControlsTest, TheElementRowsMenuRemovesInsertsCopiesAndPastesOnlyTheSameElementType)
{
    auto* one = static_cast<CListObject*>(m_pScene->CreateObject(m_iList));
    for (int32_t v : {10, 11, 12, 13, 14})
        one->m_arrList.Append(v);
    one->m_arrWeights.Append(0.5f);
    CQvEPropertyArray::ClearEditorClipboard();
    CQvEObjectEditor* editor = OpenOn(one, nullptr, false);
    // The menu of element i of the field, opened and entry n chosen.
    auto choose = [&](const char* field, uint32_t i, uint32_t n) {
        for (CQvEObjectEditorRow* row : editor->m_arrRows)
            if (QvStrICmp(row->m_tId.m_szName, field) == 0 && i < row->m_arrChildren.count)
            {
                CQvEUIElement* control = row->m_arrChildren[i]->m_pControl;
                ASSERT_NE(control, nullptr);
                ASSERT_EQ(CQvEUIContextMenu::GetEntryCount(control), 4u);
                CQvEUIContextMenu* menu = CQvEUIContextMenu::Open(control);
                ASSERT_NE(menu, nullptr);
                menu->Choose(n);
                return;
            }
        FAIL() << field << " has no element " << i;
    };
    auto list = [&] { return std::vector<int32_t>(one->m_arrList.begin(), one->m_arrList.end()); };

    choose("list", 2, 0);
    EXPECT_EQ(list(), (std::vector<int32_t>{10, 11, 13, 14})) << "remove keeps the order";
    choose("list", 1, 1);
    ASSERT_EQ(one->m_arrList.count, 5u) << "insert puts an unset element before the row";
    EXPECT_EQ(one->m_arrList[2], 11);
    const size_t commands = CQvEObjectEditor::s_arrCommands.count;
    choose("list", 3, 2);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, commands) << "a copy is no change";
    choose("weights", 0, 3);
    EXPECT_EQ(one->m_arrWeights.count, 1u) << "another element type's copy is not pasted";
    choose("list", 0, 3);
    EXPECT_EQ(list().front(), 13) << "the copy goes before the row";
    EXPECT_EQ(one->m_arrList.count, 6u);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(one->m_arrList.count, 5u) << "each entry is one undo step";
    CQvEPropertyArray::ClearEditorClipboard();
    delete editor;
}
