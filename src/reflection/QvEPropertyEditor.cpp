#include "reflection/QvEPropertyEditor.h"

#include <cmath>

#include "core/QvEUtilFileTXT.h"
#include "reflection/QvEPropertyValue.h"

// --- names from other objects ------------------------------------------------------

CQvEPropertyStringFrom::CQvEPropertyStringFrom(const char* name) : CQvEPropertyString(name) {}

void CQvEPropertyStringFrom::Bind(int type, const char* property, bool allowEmptyEntry)
{
    sourceType = type;
    sourceProperty = property;
    allowEmpty = allowEmptyEntry;
}

CQvEUIElement* CQvEPropertyStringFrom::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    // Pending: the list of the texts that the source objects hold in the source field.
    return nullptr;
}

void CQvEPropertyStringFrom::ReadEditorControl(CQvEPropertyValue&, CQvEUIElement*)
{
    // Pending: the selected entry's text as the payload.
}

void CQvEPropertyStringFrom::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                                        const CQvEPropertyValue& value)
{
    char key[256];
    if (shortCaptionKey)
        FormatKey(key, "PROPENUM_%s", value.GetText());
    else
        FormatKey(key, "PROPENUM_%s_%s", shownName ? shownName : "", value.GetText());
    BlanksToUnderscores(key);
    if (CopyTranslatedCaption(dest, destSize, key))
        return;
    BaseCaption(dest, destSize, shownName, ownerTypeName);
}

CQvEPropertyStringFromClic::CQvEPropertyStringFromClic(const char* name) : CQvEPropertyStringFrom(name) {}

CQvEUIElement* CQvEPropertyStringFromClic::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                               const char* ownerTypeName)
{
    // Pending: in simple mode a value button whose click starts picking in the view.
    return CQvEPropertyStringFrom::CreateEditorControl(value, shownName, ownerTypeName);
}

void CQvEPropertyStringFromClic::BeginSceneEdit(CQvEGenericObject* object, int row)
{
    pickingRow = nullptr;
    for (uint32_t i = 0; i < arcs.count; ++i)
        if (arcs[i].object == object && arcs[i].row == row)
            return;
    EditArc arc;
    arc.object = object;
    arc.row = row;
    // Pending: the target is the source-type object named by the row's current text.
    arcs.Append(arc);
}

void CQvEPropertyStringFromClic::EndSceneEdit(CQvEGenericObject* object, int row)
{
    pickingRow = nullptr;
    uint32_t n = arcs.count;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (arcs[i].object == object && arcs[i].row == row)
        {
            arcs[i] = arcs[n - 1];
            arcs.SetCount(n - 1);
            return;
        }
    }
}

bool CQvEPropertyStringFromClic::HandleSceneInput(float, void*)
{
    // Pending: while picking, the source-type object under the mouse becomes the hovered target.
    return false;
}

void CQvEPropertyStringFromClic::RenderSceneOverlay(void*)
{
    // Pending: the hovered object's box and a link arrow for every arc with a target.
}

// --- font names -------------------------------------------------------------------

CQvEPropertyFontName::CQvEPropertyFontName(const char* name) : CQvEPropertyString(name) {}

CQvEUIElement* CQvEPropertyFontName::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    // Pending: the names of the fonts that the user-interface manager has loaded.
    return nullptr;
}

void CQvEPropertyFontName::ReadEditorControl(CQvEPropertyValue&, CQvEUIElement*)
{
    // Pending: the selected font's name as the payload.
}

// --- combo box ----------------------------------------------------------------------

CQvEPropertyComboBox::CQvEPropertyComboBox(const char* name, QvEComboAction action) : CQvEProperty(name), action(action)
{
    m_uValueSize = 0;
}

void CQvEPropertyComboBox::Read(CQvEUtilFileTXT& file, CQvEString&, void*) { file.Expect("nothing"); }

void CQvEPropertyComboBox::FromValue(const CQvEPropertyValue&, void*) {}

void CQvEPropertyComboBox::Write(FILE* file, int, const void*) { std::fputs("nothing", file); }

void CQvEPropertyComboBox::ToValue(CQvEPropertyValue& value, const void*) { value.Clear(); }

void CQvEPropertyComboBox::MakeUnsetValue(CQvEPropertyValue& value) { value.Clear(); }

CQvEUIElement* CQvEPropertyComboBox::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    // Pending: a list of the options whose choice runs the action.
    return nullptr;
}

// --- colour function -----------------------------------------------------------------

CQvEPropertyColorFunction::CQvEPropertyColorFunction() : CQvEPropertyStruct("color_function") {}

CQvEUIElement* CQvEPropertyColorFunction::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    // Pending: the "EDITAR" button that opens the colour-function editor window.
    return nullptr;
}

// --- yaw ------------------------------------------------------------------------------

namespace {
const float kTwoPi = 6.2831855f;
const float kDegToRad = 0.017453292f;
} // namespace

CQvEPropertyYaw::CQvEPropertyYaw(const char* name) : CQvEPropertyFloat(name) {}

float CQvEPropertyYaw::FromText(float v) { return std::fabs(v) > kTwoPi ? v * kDegToRad : v; }

float CQvEPropertyYaw::ToText(float v)
{
    if (std::isfinite(v) && std::fabs(v) > kTwoPi)
        v = std::fmod(v, kTwoPi);
    return v;
}

void CQvEPropertyYaw::Read(CQvEUtilFileTXT& file, CQvEString&, void* member)
{
    CheckNumberAhead(file);
    float v = FromText(file.GetNumber());
    std::memcpy(member, &v, 4);
}

void CQvEPropertyYaw::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() < 4)
        return;
    float v = FromText(value.GetFloat());
    std::memcpy(member, &v, 4);
}

void CQvEPropertyYaw::Write(FILE* file, int, const void* member)
{
    float v;
    std::memcpy(&v, member, 4);
    WriteFloat(file, ToText(v));
}

void CQvEPropertyYaw::ToValue(CQvEPropertyValue& value, const void* member)
{
    float v;
    std::memcpy(&v, member, 4);
    v = ToText(v);
    CQvEPropertyFloat::ToValue(value, &v);
}

void CQvEPropertyYaw::BeginSceneEdit(CQvEGenericObject*, int)
{
    // Pending: adds the edit ring of the object's yaw row.
}

void CQvEPropertyYaw::EndSceneEdit(CQvEGenericObject*, int)
{
    // Pending: removes the edit ring of the object's yaw row.
}

bool CQvEPropertyYaw::HandleSceneInput(float, void*)
{
    // Pending: dragging a ring turns the object.
    return false;
}

void CQvEPropertyYaw::RenderSceneOverlay(void*)
{
    // Pending: draws the rings around the objects whose yaw rows are shown.
}

// --- path -------------------------------------------------------------------------------

CQvEPropertyPath::CQvEPropertyPath(const char* name, bool cyclic, CQvEProperty* element)
    : CQvEPropertyArray(name), cyclic(cyclic)
{
    m_pElement = element;
    SetElementType<CQvEVector3>();
}

bool CQvEPropertyPath::Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b)
{
    if (a.GetChildCount() != b.GetChildCount())
        return false;
    for (uint32_t i = 0; i < a.GetChildCount(); ++i)
    {
        const CQvEPropertyValue& pa = a.GetChild(i);
        const CQvEPropertyValue& pb = b.GetChild(i);
        if (pa.GetChildCount() != pb.GetChildCount())
            return false;
        for (uint32_t c = 0; c < pa.GetChildCount(); ++c)
            if (!(std::fabs(pa.GetChild(c).GetFloat() - pb.GetChild(c).GetFloat()) < 1.0f))
                return false;
    }
    return true;
}

void CQvEPropertyPath::BeginSceneEdit(CQvEGenericObject*, int)
{
    // Pending: shows the points of the path row in the view.
}

void CQvEPropertyPath::EndSceneEdit(CQvEGenericObject*, int)
{
    // Pending: hides the points of the path row.
}

bool CQvEPropertyPath::HandleSceneInput(float, void*)
{
    // Pending: dragging the points of the shown paths.
    return false;
}

void CQvEPropertyPath::RenderSceneOverlay(void*)
{
    // Pending: draws the points joined in order, closed for a cyclic path.
}
