// The row controls that the descriptors ask for, and the change handler that
// writes a control's value into every selected object as one undo step.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/InputEngine.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "reflection/QvEEditorControlPort.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyValue.h"
#include "reflection/QvESceneEditServices.h"
#include "render/QvEDebugRender.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIContextMenu.h"
#include "ui/controls/QvEUIFileBrowser.h"
#include "ui/controls/QvEUIFunctionEditor.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUIStructLabel.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

// Writes the leaves of the edit that hold a value into the target: a leaf
// still equal to its unset form (selected objects that differ) keeps the
// object's own value. The row's own leaf is written also when its unset form
// is the empty text: there the empty text is what the control holds (an
// emptied name or reference), not the absence of a value.
void MergeSetLeaves(CQvEPropertyValue& target, const CQvEPropertyValue& edit, const CQvEPropertyValue& unset,
                    bool rowLeaf = true)
{
    if (edit.GetChildCount() && edit.GetChildCount() == unset.GetChildCount() &&
        edit.GetChildCount() == target.GetChildCount())
    {
        for (uint32_t i = 0; i < edit.GetChildCount(); ++i)
            MergeSetLeaves(target.GetChild(i), edit.GetChild(i), unset.GetChild(i), false);
        return;
    }
    const bool emptyText = unset.GetChildCount() == 0 && unset.GetByteCount() == 1 && unset.GetBytes()[0] == 0;
    if (CQvEPropertyValue::Equal(edit, unset) && !(rowLeaf && emptyText))
        return;
    const uint32_t id = target.m_uId;
    target = edit;
    target.m_uId = id;
}

void BindChange(CQvEUIElement* control)
{
    control->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CQvEObjectEditor::ApplyPropertyEdit, nullptr);
}

// A click on a numeric value button: the popup field opens on the button's
// number, or closes when open.
void OnNumberPopup(CQvEUIElement* sender, void*)
{
    auto* button = dynamic_cast<CQvEUISuperButton*>(sender);
    if (!button)
        return;
    for (uint32_t i = 0; i < button->m_aChildren.count; ++i)
        if (auto* open = dynamic_cast<CQvEUIInputNumber*>(button->m_aChildren[i]))
        {
            // Deleted at the end of the frame: its own event may be running.
            if (g_pQvEUI)
                g_pQvEUI->RemoveElement(open, true, true);
            else if (button->RemoveElement(open))
                delete open;
            return;
        }
    auto* field = new CQvEUIInputNumber(0.0f, button->m_fHeight * 0.5f - 12.5f, 200.0f, 25.0f);
    field->m_Name = "editor_numero";
    // Filled: it opens over the button's own caption, which would show through its number.
    CQvEUIImage& on = field->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.15f, 0.15f, 0.18f, 1.0f);
    on.m_tColorBorder = CQvEColor(0.55f, 0.55f, 0.6f, 1.0f);
    field->m_fMinimum = -FLT_MAX;
    field->m_fMaximum = FLT_MAX;
    // Int rows edit whole numbers, float rows decimals.
    if (button->m_uFlags & CQvEObjectEditor::VALUE_BUTTON_INT)
        field->m_uWidgetFlags |= CQvEUIInputNumber::WIDGET_INTEGER;
    else
        field->m_fStep = 0.01f;
    float number = CQvEUIInputNumber::UnsetValue();
    if (button->m_Value.GetByteCount() >= 4)
        std::memcpy(&number, button->m_Value.GetBytes(), 4);
    field->SetValue(number);
    field->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CQvEUISuperButton::OnNumberChange, nullptr);
    button->AddElement(field);
}

CQvEUIElement* MakeValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                               int click, const char* const* items, int itemCount, int selected)
{
    CQvEUISuperButton* button;
    if (click == QVE_EDITOR_CLICK_ITEMS)
    {
        button = new CQvEUISuperButton(shownName ? shownName : "", ownerTypeName ? ownerTypeName : "");
        button->m_Value = value;
        for (int i = 0; i < itemCount; ++i)
            button->AddItem(items[i] ? items[i] : "");
        button->m_iSelected = selected >= 0 && selected < itemCount ? selected : -1;
    }
    else
    {
        button = new CQvEUISuperButton(shownName ? shownName : "", ownerTypeName ? ownerTypeName : "", value,
                                       &OnNumberPopup, 0);
        if (click == QVE_EDITOR_CLICK_INT)
            button->m_uFlags |= CQvEObjectEditor::VALUE_BUTTON_INT;
    }
    BindChange(button);
    return button;
}

CQvEUIElement* MakeComboBox(const char* const* items, int itemCount, int selected)
{
    auto* combo = new CQvEUIComboBox(0.0f, 0.0f, 150.0f, 18.0f);
    for (int i = 0; i < itemCount; ++i)
        combo->AddItem(items[i] ? items[i] : "");
    combo->SetSelected(selected >= 0 && selected < itemCount ? selected : -1);
    BindChange(combo);
    return combo;
}

CQvEUIElement* MakeNumberField(float value, float minimum, float maximum, float step, bool integer)
{
    auto* field = new CQvEUIInputNumber(0.0f, 0.0f, 150.0f, 18.0f);
    field->m_fMinimum = minimum;
    field->m_fMaximum = maximum;
    field->m_fStep = step;
    if (integer)
        field->m_uWidgetFlags |= CQvEUIInputNumber::WIDGET_INTEGER;
    field->SetValue(value);
    BindChange(field);
    return field;
}

CQvEUIElement* MakeTextField(const char* text)
{
    auto* field = new CQvEUIInputText(0.0f, 0.0f, 100.0f, 10.0f, text ? text : "");
    field->SetAllowSet(0x3ffu);
    BindChange(field);
    return field;
}

CQvEUIElement* MakePushButton(const char* caption, CQvEUIElement::tCallback click, void* userData)
{
    auto* button = new CQvEUIButton(0.0f, 0.0f, 150.0f, 18.0f, caption ? caption : "");
    if (click)
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, click, userData);
    return button;
}

constexpr const char* kFileButtonTag = "editor_file_button";

// The browser's choice: the button, when it still exists, takes the file's
// name and reports the change.
void OnFileChosen(CQvEUIElement* sender, void*)
{
    auto* browser = dynamic_cast<CQvEUIFileBrowser*>(sender);
    const CQvEUIElement::SAttr* attr = browser ? browser->GetAttr("button") : nullptr;
    CQvEUIElement* button = attr ? attr->m_tElement.Get() : nullptr;
    if (!button)
        return;
    std::string name = browser->m_sChosenPath.c_str();
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (button->GetAttr("cut_extension"))
    {
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    button->SetCaption(name.c_str());
    button->FireEvent(CQvEUIElement::OnChangeValue);
}

void OnFileButtonClick(CQvEUIElement* sender, void*)
{
    const CQvEUIElement::SAttr* pattern = sender ? sender->GetAttr("pattern") : nullptr;
    const CQvEUIElement::SAttr* folder = sender ? sender->GetAttr("folder") : nullptr;
    const CQvEUIElement::SAttr* current = sender ? sender->GetAttr("current") : nullptr;
    if (!pattern || !folder || !current)
        return;
    auto* browser = new CQvEUIFileBrowser(pattern->m_sText.c_str(), folder->m_sText.c_str(), current->m_sText.c_str());
    browser->SetAttrElement("button", sender, kFileButtonTag);
    browser->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnFileChosen, nullptr);
}

CQvEUIElement* MakeFileButton(const char* caption, const char* pattern, const char* folder, const char* currentFile,
                              bool cutExtension)
{
    auto* button = new CQvEUIButton(0.0f, 0.0f, 150.0f, 18.0f, caption ? caption : "");
    button->SetAttr("pattern", pattern ? pattern : "*");
    button->SetAttr("folder", folder ? folder : "");
    button->SetAttr("current", currentFile ? currentFile : "");
    if (cutExtension)
        button->SetAttrNumber("cut_extension", 1);
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &OnFileButtonClick, nullptr);
    BindChange(button);
    return button;
}

// The row's value node in a snapshot of the object's values; null when the
// object has no such field or the path leads nowhere.
CQvEPropertyValue* FindRowValue(CQvEGenericObject* object, CQvEPropertyValue& values,
                                const TQvEDArray<CQvEPropertyId>& path, int* fieldIndex)
{
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    int at = -1;
    if (!desc || !path.count || !desc->FindFieldByName(path[0].m_szName, at))
        return nullptr;
    if (fieldIndex)
        *fieldIndex = at;
    TQvEDArray<CQvEPropertyId> rest;
    for (uint32_t i = 1; i < path.count; ++i)
        rest.Append(path[i]);
    const uint32_t fieldId = desc->GetField(static_cast<uint32_t>(at)).m_uId;
    for (uint32_t i = 0; i < values.GetChildCount(); ++i)
        if (values.GetChild(i).m_uId == fieldId)
            return CQvEPropertyValue::FindByPath(path[0].m_pProperty, rest, &values.GetChild(i));
    return nullptr;
}

// The path that the row gave its control; null when it has none.
const TQvEDArray<CQvEPropertyId>* ControlPath(const CQvEObjectEditor* editor, const CQvEUIElement* control)
{
    const CQvEUIElement::SAttr* attr = control ? control->GetAttr("path") : nullptr;
    if (!editor || !attr || attr->m_iValue < 0 ||
        attr->m_iValue >= static_cast<int64_t>(editor->m_arrPropertyPaths.count))
        return nullptr;
    const TQvEDArray<CQvEPropertyId>& path = editor->m_arrPropertyPaths[static_cast<uint32_t>(attr->m_iValue)];
    return path.count && path[path.count - 1].m_pProperty ? &path : nullptr;
}

// One undoable Modify of the single selected object at the node the path
// names, or at the node that holds it.
bool EditSingleOnPath(const TQvEDArray<CQvEPropertyId>& found, bool holder,
                      void (*edit)(CQvEPropertyValue& value, void* context), void* context, bool record = true)
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (!editor || !found.count || editor->m_arrSelection.count != 1 || (holder && found.count < 2))
        return false;
    // A copy: the refresh below rebuilds the paths.
    TQvEDArray<CQvEPropertyId> path = found;
    if (holder)
        path.SetCount(path.count - 1);
    CQvEGenericObject* object = editor->m_arrSelection[0];
    auto* modify = new CQvEObjectEditorCommandModify(object);
    CQvEPropertyValue* node = FindRowValue(object, modify->m_tAfter.m_tValues, path, nullptr);
    if (!node)
    {
        delete modify;
        return false;
    }
    edit(*node, context);
    if (!record)
    {
        delete modify;
        return true;
    }
    modify->Redo();
    CQvEObjectEditor::AddCommand(modify);
    if (CQvEObjectEditor::s_pCurrent == editor)
        editor->RefreshSelection();
    return true;
}

// The same at the path of the control's row.
bool EditSingleAt(CQvEUIElement* control, bool holder, void (*edit)(CQvEPropertyValue& value, void* context),
                  void* context, bool record = true)
{
    const TQvEDArray<CQvEPropertyId>* found = ControlPath(CQvEObjectEditor::s_pCurrent, control);
    return found && EditSingleOnPath(*found, holder, edit, context, record);
}

bool EditSingle(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context), void* context)
{
    return EditSingleAt(control, false, edit, context);
}

bool EditSingleParent(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context), void* context)
{
    return EditSingleAt(control, true, edit, context);
}

bool ReadSingleParent(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context), void* context)
{
    return EditSingleAt(control, true, read, context, false);
}

const char* ControlPathLast(const CQvEUIElement* control)
{
    const CQvEUIElement::SAttr* attr = control ? control->GetAttr("path") : nullptr;
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (!editor || !attr || attr->m_iValue < 0 ||
        attr->m_iValue >= static_cast<int64_t>(editor->m_arrPropertyPaths.count))
        return "";
    const TQvEDArray<CQvEPropertyId>& path = editor->m_arrPropertyPaths[static_cast<uint32_t>(attr->m_iValue)];
    return path.count ? path[path.count - 1].m_szName : "";
}

int ControlSelection(const CQvEUIElement* control)
{
    if (const auto* combo = dynamic_cast<const CQvEUIComboBox*>(control))
        return combo->GetSelected();
    if (const auto* button = dynamic_cast<const CQvEUISuperButton*>(control))
        return button->m_iSelected >= 0 && button->m_iSelected < button->GetNumItems() ? button->m_iSelected : -1;
    return -1;
}

const char* ControlText(const CQvEUIElement* control)
{
    if (const auto* combo = dynamic_cast<const CQvEUIComboBox*>(control))
        return combo->GetSelected() >= 0 ? combo->GetSelectedText() : "";
    if (const auto* button = dynamic_cast<const CQvEUISuperButton*>(control))
    {
        // A button without items carries a text of its own (the string's).
        if (button->GetNumItems() == 0)
            return button->m_sText.c_str();
        const int at = ControlSelection(button);
        return at >= 0 ? button->m_arrItems[static_cast<uint32_t>(at)].name.c_str() : "";
    }
    return control->m_Caption.c_str();
}

bool ControlNumber(const CQvEUIElement* control, float* number)
{
    float v = CQvEUIInputNumber::UnsetValue();
    if (const auto* field = dynamic_cast<const CQvEUIInputNumber*>(control))
        v = field->m_fValue;
    else if (const auto* button = dynamic_cast<const CQvEUISuperButton*>(control))
    {
        if (button->m_Value.GetByteCount() < 4)
            return false;
        std::memcpy(&v, button->m_Value.GetBytes(), 4);
    }
    else
        return false;
    if (CQvEUIInputNumber::IsUnsetValue(v))
        return false;
    *number = v;
    return true;
}

// --- the string's text dialog, emptying, going to an object, capturing an input ---

constexpr const char* kTextButtonTag = "editor_text_button";

// The dialog's text becomes the button's, when the button still exists, and a change.
void OnTextDialogClosed(CQvEUIElement* input, void*)
{
    CQvEUIElement* dialog = input ? input->m_pParent : nullptr;
    const CQvEUIElement::SAttr* attr = dialog ? dialog->GetAttr("button") : nullptr;
    auto* button = dynamic_cast<CQvEUISuperButton*>(attr ? attr->m_tElement.Get() : nullptr);
    if (!button)
        return;
    button->m_sText = input->m_Caption;
    button->FireEvent(CQvEUIElement::OnChangeValue);
}

void OnTextButtonClick(CQvEUIElement* sender, void*)
{
    auto* button = dynamic_cast<CQvEUISuperButton*>(sender);
    if (!button || !g_pQvEUI)
        return;
    CQvEUIWindow* dialog =
        g_pQvEUI->TextDialog("TEXTO", "Introduce un valor:", button->m_sText.c_str(), &OnTextDialogClosed, nullptr);
    if (dialog)
        dialog->SetAttrElement("button", button, kTextButtonTag);
}

CQvEUIElement* MakeTextButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                              const char* text)
{
    auto* button = new CQvEUISuperButton(shownName ? shownName : "", ownerTypeName ? ownerTypeName : "", value,
                                         &OnTextButtonClick, 0);
    button->m_sText = text ? text : "";
    BindChange(button);
    return button;
}

void SetControlText(CQvEUIElement* control, const char* text, bool change)
{
    if (auto* button = dynamic_cast<CQvEUISuperButton*>(control); button && button->GetNumItems() == 0)
        button->m_sText = text;
    else
        control->SetCaption(text);
    if (change)
        control->FireEvent(CQvEUIElement::OnChangeValue);
}

// A push button that, once clicked, hands the next input of any device to its handler.
class CCaptureButton : public CQvEUIButton
{
public:
    CCaptureButton(const char* caption, void (*captured)(CQvEUIElement*, uint32_t, void*), void* userData)
        : CQvEUIButton(0.0f, 0.0f, 150.0f, 18.0f, caption), m_pfnCaptured(captured), m_pUserData(userData)
    {
        SetCallbackSlot(OnLeftButtonRelease, &CCaptureButton::OnClick, nullptr);
    }

    static void OnClick(CQvEUIElement* sender, void*)
    {
        if (auto* button = dynamic_cast<CCaptureButton*>(sender))
            button->m_bWaiting = true;
    }

    void FrameMove(float dt) override
    {
        CQvEUIButton::FrameMove(dt);
        uint32_t code = 0;
        if (!m_bWaiting || !g_pInputEngine || !g_pInputEngine->GetAnyInput(&code))
            return;
        m_bWaiting = false;
        // The handler may rebuild the rows: nothing of the button is used after it.
        if (m_pfnCaptured)
            m_pfnCaptured(this, code, m_pUserData);
    }

    bool m_bWaiting = false;

private:
    void (*m_pfnCaptured)(CQvEUIElement*, uint32_t, void*);
    void* m_pUserData;
};

// The curve editor of a row: its changes go into the row of the object that
// was selected when it opened, while that object is still the one selected.
class CCurveEditor : public CQvEUIFunctionEditor
{
public:
    using tWrite = void (*)(CQvEPropertyValue& value, const float* points, uint32_t count, CQvEProperty* descriptor);

    CCurveEditor(const TQvEDArray<CQvEVector2>& curve, const TQvEDArray<CQvEPropertyId>& path,
                 CQvEGenericObject* object, tWrite write, CQvEProperty* descriptor)
        : CQvEUIFunctionEditor(curve), m_arrPath(path), m_pObject(object), m_pfnWrite(write), m_pDescriptor(descriptor)
    {
        SetCallbackSlot(OnChangeValue, &CCurveEditor::OnCurveChanged, nullptr);
    }

    static void OnCurveChanged(CQvEUIElement* sender, void*)
    {
        auto* self = dynamic_cast<CCurveEditor*>(sender);
        CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        if (!self || !editor || editor->m_arrSelection.count != 1 || editor->m_arrSelection[0] != self->m_pObject)
            return;
        std::vector<float> points;
        for (const CQvEVector2& p : self->m_arrCurve)
        {
            points.push_back(p.x);
            points.push_back(p.y);
        }
        struct SWrite
        {
            CCurveEditor* m_pSelf;
            const std::vector<float>* m_pPoints;
        } write{self, &points};
        EditSingleOnPath(
            self->m_arrPath, false,
            [](CQvEPropertyValue& value, void* context) {
                const auto* w = static_cast<const SWrite*>(context);
                w->m_pSelf->m_pfnWrite(value, w->m_pPoints->data(), static_cast<uint32_t>(w->m_pPoints->size() / 2),
                                       w->m_pSelf->m_pDescriptor);
            },
            &write);
    }

private:
    TQvEDArray<CQvEPropertyId> m_arrPath;
    CQvEGenericObject* m_pObject;
    tWrite m_pfnWrite;
    CQvEProperty* m_pDescriptor;
};

bool OpenCurve(CQvEUIElement* control, const float* points, uint32_t count, CCurveEditor::tWrite write,
               CQvEProperty* descriptor)
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const TQvEDArray<CQvEPropertyId>* path = ControlPath(editor, control);
    if (!path || editor->m_arrSelection.count != 1 || !g_pQvEUI)
        return false;
    TQvEDArray<CQvEVector2> curve;
    for (uint32_t i = 0; i < count; ++i)
        curve.Append(CQvEVector2(points[2 * i], points[2 * i + 1]));
    // The window adds itself to the interface, which owns it from then on.
    new CCurveEditor(curve, *path, editor->m_arrSelection[0], write, descriptor);
    return true;
}

// --- the 3-vector's drag in the scene ---

bool ScenePointUnderMouse(float* point)
{
    if (!CQvEScene::s_pCurrent)
        return false;
    const CQvEVector3 at = CQvEScene::s_pCurrent->PickPoint();
    point[0] = at.x;
    point[1] = at.y;
    point[2] = at.z;
    return true;
}

// The descriptors' editor rows: the open editor's state and its controls.
class CControlPort final : public IQvEEditorControlPort
{
public:
    bool Exists() const override { return true; }
    bool SimpleMode() override { return CQvEObjectEditor::IsSimpleMode(); }
    bool Capturing() override { return CQvEObjectEditor::s_bCapturing; }
    CQvEUIElement* ValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                               int click, const char* const* items, int itemCount, int selected) override
    {
        return ::MakeValueButton(value, shownName, ownerTypeName, click, items, itemCount, selected);
    }
    CQvEUIElement* ComboBox(const char* const* items, int itemCount, int selected) override
    {
        return ::MakeComboBox(items, itemCount, selected);
    }
    CQvEUIElement* NumberField(float value, float minimum, float maximum, float step, bool integer) override
    {
        return ::MakeNumberField(value, minimum, maximum, step, integer);
    }
    CQvEUIElement* TextField(const char* text) override { return ::MakeTextField(text); }
    CQvEUIElement* ChoiceControl(const SQvEEditorChoice& c) override
    {
        if (!CQvEObjectEditor::IsSimpleMode())
        {
            CQvEUIElement* combo = ::MakeComboBox(c.items, c.itemCount, c.selected);
            if (c.widen)
                QvEEditorWidenToEntries(combo);
            return combo;
        }
        // The simple controls leave the hidden entries out; the held one keeps its place among the rest.
        std::vector<const char*> shown;
        int selected = -1;
        for (int i = 0; i < c.itemCount; ++i)
        {
            if (c.hidden && c.hidden[i])
                continue;
            if (i == c.selected)
                selected = static_cast<int>(shown.size());
            shown.push_back(c.items[i]);
        }
        static const CQvEPropertyValue kNone;
        return ::MakeValueButton(c.value ? *c.value : kNone, c.shownName, c.ownerTypeName, QVE_EDITOR_CLICK_ITEMS,
                                 shown.data(), static_cast<int>(shown.size()), selected);
    }
    CQvEUIElement* NumberControl(const SQvEEditorNumber& n) override
    {
        if (!CQvEObjectEditor::IsSimpleMode())
            return ::MakeNumberField(n.fieldNumber, n.minimum, n.maximum, n.step, n.integer);
        static const CQvEPropertyValue kNone;
        return ::MakeValueButton(n.buttonValue ? *n.buttonValue : kNone, n.shownName, n.ownerTypeName,
                                 n.integer ? QVE_EDITOR_CLICK_INT : QVE_EDITOR_CLICK_FLOAT, nullptr, 0, -1);
    }
    CQvEUIElement* TextControl(const SQvEEditorText& t) override
    {
        if (!CQvEObjectEditor::IsSimpleMode())
            return ::MakeTextField(t.text);
        static const CQvEPropertyValue kNone;
        return ::MakeTextButton(t.value ? *t.value : kNone, t.shownName, t.ownerTypeName, t.text);
    }
    CQvEUIElement* PushButton(const char* caption, void (*click)(CQvEUIElement* sender, void* userData),
                              void* userData) override
    {
        return ::MakePushButton(caption, click, userData);
    }
    CQvEUIElement* StructLabel(const char* caption, const char* tooltip) override
    {
        return new CQvEUIStructLabel(caption ? caption : "", tooltip ? tooltip : "");
    }
    bool EditSingle(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                    void* context) override
    {
        return ::EditSingle(control, edit, context);
    }
    bool EditSingleParent(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                          void* context) override
    {
        return ::EditSingleParent(control, edit, context);
    }
    const char* ControlPathLast(const CQvEUIElement* control) override { return ::ControlPathLast(control); }
    bool ReadSingleParent(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                          void* context) override
    {
        return ::ReadSingleParent(control, read, context);
    }
    void MenuEntry(CQvEUIElement* control, const char* caption,
                   void (*handler)(CQvEUIElement* control, CQvEProperty* descriptor), CQvEProperty* descriptor) override
    {
        CQvEUIContextMenu::AddEntry(control, caption, handler, descriptor);
    }
    CQvEUIElement* FileButton(const char* caption, const char* pattern, const char* folder, const char* currentFile,
                              bool cutExtension) override
    {
        return ::MakeFileButton(caption, pattern, folder, currentFile, cutExtension);
    }
    int ControlSelection(const CQvEUIElement* control) override { return ::ControlSelection(control); }
    const char* ControlText(const CQvEUIElement* control) override { return ::ControlText(control); }
    bool ControlNumber(const CQvEUIElement* control, float* number) override
    {
        return ::ControlNumber(control, number);
    }
    bool IsValueButton(const CQvEUIElement* c) override { return dynamic_cast<const CQvEUISuperButton*>(c) != nullptr; }
    CQvEUIElement* TextButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                              const char* text) override
    {
        return ::MakeTextButton(value, shownName, ownerTypeName, text);
    }
    void SetControlText(CQvEUIElement* control, const char* text, bool change) override
    {
        ::SetControlText(control, text, change);
    }
    bool ReadSingle(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                    void* context) override
    {
        return EditSingleAt(control, false, read, context, false);
    }
    bool Curve(CQvEUIElement* control, const float* points, uint32_t count,
               void (*write)(CQvEPropertyValue& value, const float* points, uint32_t count, CQvEProperty* descriptor),
               CQvEProperty* descriptor) override
    {
        return ::OpenCurve(control, points, count, write, descriptor);
    }
    bool ScenePointUnderMouse(float* point) override { return ::ScenePointUnderMouse(point); }
    CQvEUIElement* CaptureButton(const char* caption,
                                 void (*captured)(CQvEUIElement* control, uint32_t code, void* userData),
                                 void* userData) override
    {
        return new CCaptureButton(caption ? caption : "", captured, userData);
    }
    void DrawPositionMarker(const float* point) override
    {
        CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        if (!editor || !g_pDebugRender)
            return;
        // An arrow down onto the point, bobbing with the editor's clock.
        const float a = editor->m_fPulseTime;
        const CQvEVector3 at(point[0], point[1], point[2]);
        const CQvEVector3 top(at.x, at.y + 2.0f + 0.5f * std::cos(3.14159265f * a), at.z);
        g_pDebugRender->AddArrow(0.0f, top, at, 0xFFFFFFFFu, nullptr, 0.5f, 0.75f, false, 0u);
    }
};
CControlPort s_tControlPort;
const bool s_bControlPort = (QvESetEditorControlPort(&s_tControlPort), true);

} // namespace

void CQvEObjectEditor::ApplyPropertyEdit(CQvEUIElement* control, void*)
{
    CQvEObjectEditor* editor = s_pCurrent;
    if (!editor || !control || editor->m_bRefreshing)
        return;
    const TQvEDArray<CQvEPropertyId>* found = ControlPath(editor, control);
    if (!found)
        return;
    // A copy: the objects' hooks and the refresh may rebuild the paths.
    const TQvEDArray<CQvEPropertyId> path = *found;
    CQvEProperty* property = path[path.count - 1].m_pProperty;
    CQvEPropertyValue unset;
    property->MakeUnsetValue(unset);
    CQvEPropertyValue edit = unset;
    property->ReadEditorControl(edit, control);

    bool rebuild = property->ChangesChildRows();
    bool nameChanged = false;
    auto* group = new CQvEObjectEditorCommandMultiple();
    // The selection may change under the objects' hooks: work on a copy.
    const TQvEDArray<CQvEGenericObject*> selection = editor->m_arrSelection;
    for (CQvEGenericObject* object : selection)
    {
        CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
        if (!desc)
            continue;
        auto* modify = new CQvEObjectEditorCommandModify(object);
        int fieldIndex = -1;
        if (CQvEPropertyValue* node = FindRowValue(object, modify->m_tAfter.m_tValues, path, &fieldIndex))
            MergeSetLeaves(*node, edit, unset);
        group->Add(modify);
        if (fieldIndex < 0)
            continue;
        if (object->OnPropertyChanged(&desc->GetField(static_cast<uint32_t>(fieldIndex)), control, group))
            rebuild = true;
        if (fieldIndex == desc->m_iLabelField)
            nameChanged = true;
    }
    if (group->m_arrCommands.count)
    {
        group->Redo();
        AddCommand(group);
        if (s_pCurrent != editor)
            return;
        if (rebuild)
        {
            for (CQvEGenericObject* object : editor->m_arrSelection)
                object->OnEditorDeselect();
            editor->RefreshSelection();
            for (CQvEGenericObject* object : editor->m_arrSelection)
                PushSelectionHistory(object);
        }
        else
        {
            editor->EndPropertyEditing();
            editor->BeginPropertyEditing();
        }
    }
    else
    {
        delete group;
        editor->EndPropertyEditing();
        editor->BeginPropertyEditing();
    }
    if (nameChanged)
        editor->RefreshObjectList();
}
