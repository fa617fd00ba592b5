// The object editor's controls of the plain kinds: which control a row of
// each kind shows, and how the control's state goes back into a value.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "reflection/QvEEditorControlPort.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyValue.h"

namespace {

constexpr uint32_t kUnset = 0xFFFFFFFFu;

// The value's 4 bytes as a float, or the unset pattern when it has fewer.
float FloatOf(const CQvEPropertyValue& value)
{
    return value.GetByteCount() >= 4 ? value.GetFloat() : std::bit_cast<float>(kUnset);
}

bool IsUnsetFloat(float v) { return std::bit_cast<uint32_t>(v) == kUnset; }

// A number row: the value button's copy of the value holds `button`; the
// field shows `field` within the bounds.
CQvEUIElement* NumberControl(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                             float button, float field, float minimum, float maximum, float step, bool integer)
{
    CQvEPropertyValue copy = value;
    copy.SetFloat(button);
    return QvEEditorControlPort().NumberControl({.buttonValue = &copy,
                                                 .shownName = shownName,
                                                 .ownerTypeName = ownerTypeName,
                                                 .integer = integer,
                                                 .fieldNumber = field,
                                                 .minimum = minimum,
                                                 .maximum = maximum,
                                                 .step = step});
}

} // namespace

// --- bool ----------------------------------------------------------------------

CQvEUIElement* CQvEPropertyBool::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                     const char* ownerTypeName)
{
    static const char* const kItems[2] = {"TRUE", "FALSE"};
    const unsigned char byte = value.GetByteCount() ? value.GetBytes()[0] : 255;
    const int selected = byte == 255 ? -1 : (byte != 0 ? 0 : 1);
    return QvEEditorChoice(value, shownName, ownerTypeName, kItems, 2, selected);
}

void CQvEPropertyBool::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    const int selected = QvEEditorControlSelection(control);
    if (selected < 0)
        return;
    value.SetByte(selected != 1 ? 1 : 0);
}

// --- int -----------------------------------------------------------------------

CQvEUIElement* CQvEPropertyInt::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                    const char* ownerTypeName)
{
    const bool set = value.GetByteCount() >= 4 && value.GetUInt32() != kUnset;
    const float number =
        set ? static_cast<float>(static_cast<int32_t>(value.GetUInt32())) : std::bit_cast<float>(kUnset);
    return NumberControl(value, shownName, ownerTypeName, number, number, -FLT_MAX, FLT_MAX, 1.0f, true);
}

void CQvEPropertyInt::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    float number = 0.0f;
    if (!QvEEditorControlNumber(control, number) || !std::isfinite(number))
        return;
    // Toward zero, kept inside the int range.
    const double clamped = std::clamp(static_cast<double>(number), -2147483648.0, 2147483647.0);
    value.SetInt32(static_cast<int32_t>(std::trunc(clamped)));
}

// --- float ---------------------------------------------------------------------

CQvEUIElement* CQvEPropertyFloat::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                      const char* ownerTypeName)
{
    const float v = FloatOf(value);
    return NumberControl(value, shownName, ownerTypeName, v, v, -FLT_MAX, FLT_MAX, 0.01f, false);
}

void CQvEPropertyFloat::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    float number = 0.0f;
    if (QvEEditorControlNumber(control, number))
        value.SetFloat(number);
}

CQvEUIElement* CQvEPropertyFloat255::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                         const char* ownerTypeName)
{
    const float v = FloatOf(value);
    // The field shows the 0..255 scale; the value button keeps the stored number.
    const float field = IsUnsetFloat(v) ? v : v * 255.0f;
    return NumberControl(value, shownName, ownerTypeName, v, field, -FLT_MAX, FLT_MAX, 0.01f, false);
}

void CQvEPropertyFloat255::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    float number = 0.0f;
    if (!QvEEditorControlNumber(control, number))
        return;
    value.SetFloat(QvEEditorIsValueButton(control) ? number : number / 255.0f);
}

// --- string --------------------------------------------------------------------

CQvEUIElement* CQvEPropertyString::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                       const char* ownerTypeName)
{
    const char* text = value.GetByteCount() ? value.GetText() : "";
    return QvEEditorControlPort().TextControl(
        {.value = &value, .shownName = shownName, .ownerTypeName = ownerTypeName, .text = text});
}

void CQvEPropertyString::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    value.SetText(QvEEditorControlText(control));
}

// --- file names ----------------------------------------------------------------

CQvEUIElement* CQvEPropertyFileNameExtension::CreateEditorControl(const CQvEPropertyValue& value, const char*,
                                                                  const char*)
{
    const char* name = value.GetByteCount() ? value.GetText() : "";
    const CQvEString pattern = CQvEString::FromFormat("*.%s", m_Extension.c_str());
    return QvEEditorFileButton(name, pattern.c_str(), m_Folder.c_str(), name, false);
}

void CQvEPropertyFileNameExtension::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    const char* text = QvEEditorControlText(control);
    if (m_bPrefixFolder && !m_Folder.IsEmpty())
        value.SetText(CQvEString::FromFormat("%s\\%s", m_Folder.c_str(), text).c_str());
    else
        value.SetText(text);
}

// --- resource ------------------------------------------------------------------

CQvEUIElement* CQvEPropertyResource::CreateEditorControl(const CQvEPropertyValue& value, const char*, const char*)
{
    const char* name = value.GetByteCount() ? value.GetText() : "";
    const CQvEObjectDesc* type = CQvEObjectDesc::GetType(m_iResourceType);
    const CQvEString folder = CQvEString::FromFormat("%ss", type ? type->GetName() : "");
    const CQvEString current = CQvEString::FromFormat("%s.qobj", name);
    return QvEEditorFileButton(name, "*.qobj", folder.c_str(), current.c_str(), true);
}

void CQvEPropertyResource::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    // The object of that name is looked up when the value goes into the member.
    value.SetText(QvEEditorControlText(control));
}

// --- button --------------------------------------------------------------------

CQvEUIElement* CQvEPropertyButton::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    // Both modes: the click must reach the handler.
    return QvEEditorPushButton(m_Caption.c_str(), &CQvEPropertyButton::OnClick, this);
}

CQvEUIElement* CQvEPropertyButton::s_pClicked = nullptr;

void CQvEPropertyButton::OnClick(CQvEUIElement* sender, void* userData)
{
    auto* self = static_cast<CQvEPropertyButton*>(userData);
    if (!self || !self->m_pHandler)
        return;
    CQvEUIElement* const outer = s_pClicked;
    s_pClicked = sender;
    self->m_pHandler(self->m_pContext);
    s_pClicked = outer;
}

// --- array ---------------------------------------------------------------------

CQvEUIElement* CQvEPropertyArray::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    return QvEEditorPushButton("Añadir", &CQvEPropertyArray::OnAddClick, this);
}

void CQvEPropertyArray::OnAddClick(CQvEUIElement* sender, void* userData)
{
    QvEEditorEditSingle(
        sender,
        [](CQvEPropertyValue& array, void* context) {
            auto* self = static_cast<CQvEPropertyArray*>(context);
            CQvEPropertyValue element;
            if (self->m_pElement)
                self->m_pElement->MakeUnsetValue(element);
            array.InsertChild(element, array.GetChildCount());
        },
        userData);
}
