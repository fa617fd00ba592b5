#include "reflection/QvEPropertyEditor.h"

#include <cmath>
#include <cstring>

#include "core/QvECase.h"
#include "core/QvETranslate.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEEditorControlPort.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyValue.h"
#include "reflection/QvESceneEditServices.h"

namespace {

// Generic-object flag of the objects that simple mode leaves out of name lists.
constexpr uint8_t kNotListedInSimpleMode = 0x8;
// Type flag of the types whose names simple mode offers no "go to" for.
constexpr uint32_t kTypeNoGotoInSimpleMode = 0x20;

void AddOnce(TQvEDArray<CQvEString>& list, const char* text)
{
    for (const CQvEString& s : list)
        if (std::strcmp(s.c_str(), text) == 0)
            return;
    list.Append(CQvEString(text));
}

// Every text that a field of that name holds, at any depth of the tree.
void CollectTexts(CQvEProperty* descriptor, const CQvEPropertyValue& value, const char* field,
                  TQvEDArray<CQvEString>& out)
{
    for (uint32_t i = 0; i < value.GetChildCount(); ++i)
    {
        CQvEPropertyId id;
        descriptor->GetChildId(value, static_cast<int>(i), id);
        const CQvEPropertyValue& child = value.GetChild(i);
        if (child.GetChildCount() == 0)
        {
            // An empty text names nothing; the empty entry is the list's own choice.
            if (QvStrICmp(id.m_szName, field) == 0 && child.HasText() && child.GetText()[0])
                AddOnce(out, child.GetText());
        }
        else if (id.m_pProperty)
            CollectTexts(id.m_pProperty, child, field, out);
    }
}

// The text of a field of that name in the object's values; "" when none.
bool FieldText(CQvEGenericObject* object, const char* field, CQvEString& out)
{
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    if (!desc)
        return false;
    CQvEPropertyValue values;
    desc->ToValue(values, object);
    TQvEDArray<CQvEString> texts;
    CollectTexts(desc, values, field, texts);
    if (!texts.count)
        return false;
    out = texts[0];
    return true;
}

// The entries of a list control as pointers, for the control factories.
TQvEDArray<const char*> Pointers(const TQvEDArray<CQvEString>& entries)
{
    TQvEDArray<const char*> items;
    for (const CQvEString& s : entries)
        items.Append(s.c_str());
    return items;
}

// A choice among the entries, whose combo box is as wide as its entries;
// its change goes to the editor's change handler.
CQvEUIElement* ListControl(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                           const TQvEDArray<CQvEString>& entries, int selected)
{
    const TQvEDArray<const char*> items = Pointers(entries);
    const int count = static_cast<int>(items.count);
    return QvEEditorChoice(value, shownName, ownerTypeName, count ? &items[0] : nullptr, count, selected, true);
}

int IndexOf(const TQvEDArray<CQvEString>& entries, const char* text)
{
    for (uint32_t i = 0; i < entries.count; ++i)
        if (std::strcmp(entries[i].c_str(), text) == 0)
            return static_cast<int>(i);
    return -1;
}

void ReadSelectedText(CQvEPropertyValue& value, CQvEUIElement* control)
{
    if (QvEEditorControlSelection(control) < 0)
        return;
    const uint32_t id = value.m_uId;
    value.Clear();
    value.SetText(QvEEditorControlText(control));
    value.m_uId = id;
}

void SetText(CQvEPropertyValue& value, void* text)
{
    value.SetChildCount(0);
    value.SetText(static_cast<const char*>(text));
}

// A choice in a name list. The editor's handler keeps an object's value
// where the edit equals the unset form, and for a text that is the empty
// text: with one object selected the choice is written as it is, so that the
// empty entry empties the name.
void OnNameChosen(CQvEUIElement* control, void*)
{
    const int row = QvEEditorControlRow(control);
    if (QvEEditorSelectionCount() != 1 || row < 0 || QvEEditorControlSelection(control) < 0)
    {
        QvEEditorApplyEdit(control);
        return;
    }
    // Copied: the refresh rebuilds the rows, and the control with them.
    const CQvEString text(QvEEditorControlText(control));
    QvEEditorEditRow(row, &SetText, const_cast<char*>(text.c_str()), true);
}

// "EDITOR_GOTO": selects the first source object whose source field holds the control's text.
void OnGoto(CQvEUIElement* control, CQvEProperty* descriptor)
{
    auto* from = static_cast<CQvEPropertyStringFrom*>(descriptor);
    const char* text = QvEEditorControlText(control);
    const TQvEDArray<CQvEGenericObject*>* list = QvESceneObjectsOfType(from->sourceType);
    if (!list)
        return;
    for (CQvEGenericObject* object : *list)
    {
        CQvEString held;
        if (FieldText(object, from->sourceProperty.c_str(), held) && std::strcmp(held.c_str(), text) == 0)
        {
            QvEEditorSelectObject(object);
            return;
        }
    }
}

} // namespace

// --- names from other objects ------------------------------------------------------

CQvEPropertyStringFrom::CQvEPropertyStringFrom(const char* name) : CQvEPropertyString(name) {}

void CQvEPropertyStringFrom::Bind(int type, const char* property, bool allowEmptyEntry)
{
    sourceType = type;
    sourceProperty = property;
    allowEmpty = allowEmptyEntry;
}

CQvEUIElement* CQvEPropertyStringFrom::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                           const char* ownerTypeName)
{
    const bool simple = QvEEditorSimpleMode();
    TQvEDArray<CQvEString> entries;
    if (allowEmpty)
        entries.Append(CQvEString(""));
    CQvEObjectDesc* source = CQvEObjectDesc::GetType(sourceType);
    if (const TQvEDArray<CQvEGenericObject*>* list = source ? QvESceneObjectsOfType(sourceType) : nullptr)
        for (CQvEGenericObject* object : *list)
        {
            if (!object || (simple && (object->m_uFlags & kNotListedInSimpleMode)))
                continue;
            CQvEPropertyValue values;
            source->ToValue(values, object);
            CollectTexts(source, values, sourceProperty.c_str(), entries);
        }
    const char* text = value.GetText();
    int selected = IndexOf(entries, text);
    // A name of no object is still shown, as the last entry.
    if (selected < 0 && text[0])
    {
        entries.Append(CQvEString(text));
        selected = static_cast<int>(entries.count) - 1;
    }
    CQvEUIElement* control = ListControl(value, shownName, ownerTypeName, entries, selected);
    QvEEditorSetChangeHandler(control, &OnNameChosen, nullptr);
    if (control && !(simple && source && (source->m_uFlags & kTypeNoGotoInSimpleMode)))
        QvEEditorMenuEntry(control, ::Translate("EDITOR_GOTO"), &OnGoto, this);
    return control;
}

void CQvEPropertyStringFrom::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    ReadSelectedText(value, control);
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

namespace {

void OnPickClick(CQvEUIElement* sender, void* user)
{
    static_cast<CQvEPropertyStringFromClic*>(user)->StartPicking(sender);
}

void OnPickAccept(void* user) { static_cast<CQvEPropertyStringFromClic*>(user)->AcceptPick(); }

void ReadText(const CQvEPropertyValue& value, void* out) { *static_cast<CQvEString*>(out) = value.GetText(); }

// The link arrow's colour and its width.
constexpr uint32_t kArrowColour = 0xC080FF80u;
constexpr float kArrowWidth = 0.3f;
constexpr uint32_t kBoxColour = 0xFFFFFF32u;
constexpr float kBoxLineWidth = 0.05f;

// The arrow from the edited object to its target: a curve that leaves and
// arrives level and peaks half-way at half the distance.
void DrawLinkArrow(const CQvEVector3& from, const CQvEVector3& to)
{
    const CQvEVector3 d = to - from;
    const float height = 0.5f * d.Length();
    CQvEVector3 last = from;
    for (int i = 1; i <= 100; ++i)
    {
        const float t = 0.01f * static_cast<float>(i);
        const float k = 2.0f * std::fabs(0.5f - t);
        CQvEVector3 p = from + d * t;
        p.y += height * (1.0f - k * k);
        const char* texture = i == 1 ? "GUI_ARROW_FOOT" : (i == 100 ? "GUI_ARROW_HEAD" : "GUI_ARROW_BODY");
        QvESceneDrawSegment(last, p, kArrowWidth, kArrowColour, texture);
        last = p;
    }
}

// The twelve edges of the box.
void DrawBox(const CQvEBox& box)
{
    const CQvEVector3& a = box.min;
    const CQvEVector3& b = box.max;
    const CQvEVector3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z},
                              {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    for (int i = 0; i < 4; ++i)
    {
        QvESceneDrawSegment(c[i], c[(i + 1) % 4], kBoxLineWidth, kBoxColour);
        QvESceneDrawSegment(c[4 + i], c[4 + (i + 1) % 4], kBoxLineWidth, kBoxColour);
        QvESceneDrawSegment(c[i], c[4 + i], kBoxLineWidth, kBoxColour);
    }
}

} // namespace

CQvEUIElement* CQvEPropertyStringFromClic::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                               const char* ownerTypeName)
{
    if (QvEEditorSimpleMode())
        return QvEEditorClickValueButton(value, shownName, ownerTypeName, &OnPickClick, this);
    return CQvEPropertyStringFrom::CreateEditorControl(value, shownName, ownerTypeName);
}

CQvEGenericObject* CQvEPropertyStringFromClic::Live(CQvEGenericObject* object) const
{
    return QvESceneHoldsObject(sourceType, object) ? object : nullptr;
}

void CQvEPropertyStringFromClic::StartPicking(CQvEUIElement* control)
{
    const int row = QvEEditorControlRow(control);
    CQvEString text;
    if (row < 0 || !QvEEditorReadRow(nullptr, row, &ReadText, &text))
        return;
    hoveredObject = text.c_str()[0] ? QvESceneFindObject(text.c_str(), sourceType) : nullptr;
    char key[256];
    FormatKey(key, "QUESTION_%s", GetName());
    // Opening the prompt ends the scene editing of the rows: the row waits from here on.
    QvEEditorOpenPickPrompt(row, ::Translate(key), &OnPickAccept, this);
    pickingRow = row;
}

void CQvEPropertyStringFromClic::AcceptPick()
{
    const int row = pickingRow;
    pickingRow = -1;
    CQvEGenericObject* picked = Live(hoveredObject);
    hoveredObject = nullptr;
    CQvEString name = picked ? picked->GetName() : CQvEString("");
    if (row >= 0)
        QvEEditorEditRow(row, &SetText, const_cast<char*>(name.c_str()), false);
    QvEEditorClosePickPrompt();
}

void CQvEPropertyStringFromClic::BeginSceneEdit(CQvEGenericObject* object, int row)
{
    pickingRow = -1;
    for (uint32_t i = 0; i < arcs.count; ++i)
        if (arcs[i].object == object && arcs[i].row == row)
            return;
    EditArc arc;
    arc.object = object;
    arc.objectType = object ? object->m_iType : -1;
    arc.row = row;
    CQvEString text;
    if (object && QvEEditorReadRow(object, row, &ReadText, &text) && text.c_str()[0])
        arc.target = QvESceneFindObject(text.c_str(), sourceType);
    arcs.Append(arc);
}
void CQvEPropertyStringFromClic::EndSceneEdit(CQvEGenericObject* object, int row)
{
    pickingRow = -1;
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

bool CQvEPropertyStringFromClic::HandleSceneInput(float, void* arg)
{
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    if (pickingRow < 0 || row != pickingRow)
        return false;
    if (!QvEEditorPickPromptOpen())
    {
        pickingRow = -1;
        return false;
    }
    if (QvESceneMouseOverInterface())
        return false;
    CQvEGenericObject* under = QvESceneObjectUnderMouse();
    if (under && under->m_iType == sourceType && under->GetName().c_str()[0])
    {
        hoveredObject = under;
        for (EditArc& arc : arcs)
            if (arc.row == pickingRow)
                arc.target = under;
    }
    // Clicks in the view pick: they select nothing.
    return true;
}

void CQvEPropertyStringFromClic::RenderSceneOverlay(void* arg)
{
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    CQvEBox box;
    if (pickingRow >= 0 && row == pickingRow)
        if (CQvEGenericObject* hovered = Live(hoveredObject);
            hovered && QvESceneObjectPlacement(hovered, nullptr, nullptr, &box))
            DrawBox(box);
    for (const EditArc& arc : arcs)
    {
        if (arc.row != row || !QvESceneHoldsObject(arc.objectType, arc.object))
            continue;
        CQvEGenericObject* target = Live(arc.target);
        CQvEVector3 from, to;
        if (target && QvESceneObjectPlacement(arc.object, &from, nullptr, nullptr) &&
            QvESceneObjectPlacement(target, &to, nullptr, nullptr))
            DrawLinkArrow(from, to);
    }
}

// --- font names -------------------------------------------------------------------

CQvEPropertyFontName::CQvEPropertyFontName(const char* name) : CQvEPropertyString(name) {}

CQvEUIElement* CQvEPropertyFontName::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                         const char* ownerTypeName)
{
    TQvEDArray<CQvEString> entries;
    const int count = QvEEditorFontCount();
    for (int i = 0; i < count; ++i)
        entries.Append(CQvEString(QvEEditorFontName(i)));
    return ListControl(value, shownName, ownerTypeName, entries, IndexOf(entries, value.GetText()));
}

void CQvEPropertyFontName::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    ReadSelectedText(value, control);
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

namespace {

void OnComboChoice(CQvEUIElement* control, void* user)
{
    auto* combo = static_cast<CQvEPropertyComboBox*>(user);
    const int position = QvEEditorControlSelection(control);
    if (!combo->action)
        return;
    // Copied: the action may rebuild the rows, and the control with them.
    const CQvEString text(position >= 0 && static_cast<uint32_t>(position) < combo->options.count
                              ? combo->options[static_cast<uint32_t>(position)].c_str()
                              : QvEEditorControlText(control));
    combo->action(position, text.c_str());
}

} // namespace

CQvEUIElement* CQvEPropertyComboBox::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                         const char* ownerTypeName)
{
    CQvEUIElement* control = ListControl(value, shownName, ownerTypeName, options, -1);
    // The choice runs the action; the combo box holds no value to write back.
    QvEEditorSetChangeHandler(control, &OnComboChoice, this);
    return control;
}

// --- colour function -----------------------------------------------------------------

CQvEPropertyColorFunction::CQvEPropertyColorFunction() : CQvEPropertyStruct("color_function") {}

namespace {

void OnEditColorFunction(CQvEUIElement* sender, void* user)
{
    // Only on one selected object: the window edits one function.
    if (QvEEditorSelectionCount() != 1)
        return;
    QvEEditorOpenColorFunctionEditor(QvEEditorControlRow(sender), static_cast<CQvEProperty*>(user));
}

} // namespace

CQvEUIElement* CQvEPropertyColorFunction::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    return QvEEditorPushButton("EDITAR", &OnEditColorFunction, this);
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

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kRingSegments = 48;
constexpr float kRingRadius = 1.5f;
constexpr float kRingWidth = 0.08f;
constexpr float kRingLift = 0.05f;
constexpr uint32_t kRingColour = 0xFF3232FFu;
constexpr uint32_t kRingHotColour = 0xFFFFFF32u;
constexpr uint32_t kHandleColour = 0xFF32FF32u;

float WrapAngle(float a)
{
    a = std::fmod(a, kTwoPi);
    if (a > kPi)
        a -= kTwoPi;
    else if (a <= -kPi)
        a += kTwoPi;
    return a;
}

// Where the mouse ray meets the horizontal plane at that height.
bool MouseOnPlane(float height, CQvEVector3& out)
{
    CQvEVector3 eye, direction;
    if (!QvESceneMouseRay(eye, direction) || std::fabs(direction.y) < 1e-6f)
        return false;
    const float t = (height - eye.y) / direction.y;
    if (!(t > 0.0f))
        return false;
    out = eye + direction * t;
    return true;
}

// The angle about the centre that a yaw of that angle faces (forward is +z).
float AngleAbout(const CQvEVector3& centre, const CQvEVector3& p) { return std::atan2(p.x - centre.x, p.z - centre.z); }

void ReadFloatValue(const CQvEPropertyValue& value, void* out) { *static_cast<float*>(out) = value.GetFloat(); }

void WriteFloatValue(CQvEPropertyValue& value, void* in)
{
    value.SetChildCount(0);
    value.SetFloat(*static_cast<const float*>(in));
}

} // namespace

void CQvEPropertyYaw::BeginSceneEdit(CQvEGenericObject* object, int row)
{
    for (const CEditRing& ring : rings)
        if (ring.object == object && ring.row == row)
            return;
    CQvEVector3 scale(1.0f, 1.0f, 1.0f);
    if (!QvESceneObjectPlacement(object, nullptr, &scale, nullptr))
        return;
    CEditRing ring;
    ring.object = object;
    ring.objectType = object->m_iType;
    ring.row = row;
    const float size = std::fmax(std::fabs(scale.x), std::fabs(scale.z));
    ring.radius = kRingRadius * (std::isfinite(size) && size > 0.1f ? size : 1.0f);
    rings.Append(ring);
}

void CQvEPropertyYaw::EndSceneEdit(CQvEGenericObject* object, int row)
{
    // The drag outlives the rows' rebuilding; it ends with its ring or its button.
    for (uint32_t i = 0; i < rings.count; ++i)
        if (rings[i].object == object && rings[i].row == row)
        {
            rings.RemoveAt(i, true);
            return;
        }
}

CQvEPropertyYaw::CEditRing* CQvEPropertyYaw::RingUnderMouse(int row, float* angle)
{
    if (QvESceneMouseOverInterface())
        return nullptr;
    for (CEditRing& ring : rings)
    {
        CQvEVector3 centre, p;
        if (ring.row != row || !QvESceneHoldsObject(ring.objectType, ring.object) ||
            !QvESceneObjectPlacement(ring.object, &centre, nullptr, nullptr) || !MouseOnPlane(centre.y, p))
            continue;
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        const float band = std::fmax(0.25f, 0.2f * ring.radius);
        if (std::fabs(std::sqrt(dx * dx + dz * dz) - ring.radius) <= band)
        {
            if (angle)
                *angle = AngleAbout(centre, p);
            return &ring;
        }
    }
    return nullptr;
}

bool CQvEPropertyYaw::HandleSceneInput(float, void* arg)
{
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    if (drag.row == row)
    {
        CEditRing* ring = nullptr;
        for (CEditRing& r : rings)
            if (r.object == drag.object && r.row == row && QvESceneHoldsObject(r.objectType, r.object))
                ring = &r;
        CQvEVector3 centre, p;
        if (!ring || !QvESceneLeftDown())
        {
            // Let go: the rows show the new angle.
            drag = SDrag();
            QvEEditorRefreshRows();
            return true;
        }
        if (QvESceneObjectPlacement(ring->object, &centre, nullptr, nullptr) && MouseOnPlane(centre.y, p))
        {
            const float yaw = WrapAngle(drag.startYaw + WrapAngle(AngleAbout(centre, p) - drag.grabAngle));
            if (std::fabs(yaw - drag.yaw) > 1e-5f)
            {
                drag.yaw = yaw;
                // One undo step for the drag: the edits of one field merge.
                float written = yaw;
                QvEEditorEditRow(row, &WriteFloatValue, &written, false);
            }
        }
        return true;
    }
    float angle = 0.0f;
    CEditRing* ring = RingUnderMouse(row, &angle);
    if (ring)
        hoveredRow = row;
    else if (hoveredRow == row)
        hoveredRow = -1;
    if (!ring || !QvESceneLeftPressed())
        return false;
    float yaw = 0.0f;
    if (!QvEEditorReadRow(ring->object, row, &ReadFloatValue, &yaw) || !std::isfinite(yaw))
        yaw = 0.0f;
    drag.object = ring->object;
    drag.row = row;
    drag.grabAngle = angle;
    drag.startYaw = drag.yaw = yaw;
    return true;
}

void CQvEPropertyYaw::RenderSceneOverlay(void* arg)
{
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    if (ringPoints.count == 0)
        for (int i = 0; i <= kRingSegments; ++i)
        {
            const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kRingSegments);
            ringPoints.Append(CQvEVector3(std::sin(a), 0.0f, std::cos(a)));
        }
    for (const CEditRing& ring : rings)
    {
        CQvEVector3 centre;
        if (ring.row != row || !QvESceneHoldsObject(ring.objectType, ring.object) ||
            !QvESceneObjectPlacement(ring.object, &centre, nullptr, nullptr))
            continue;
        centre.y += kRingLift;
        const bool hot = (drag.row == row && drag.object == ring.object) || hoveredRow == row;
        for (uint32_t i = 0; i + 1 < ringPoints.count; ++i)
            QvESceneDrawSegment(centre + ringPoints[i] * ring.radius, centre + ringPoints[i + 1] * ring.radius,
                                kRingWidth, hot ? kRingHotColour : kRingColour);
        float yaw = 0.0f;
        if (drag.row == row && drag.object == ring.object)
            yaw = drag.yaw;
        else if (!QvEEditorReadRow(ring.object, row, &ReadFloatValue, &yaw) || !std::isfinite(yaw))
            yaw = 0.0f;
        // The handle: where the object faces.
        const CQvEVector3 handle = centre + CQvEVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * ring.radius;
        QvESceneDrawSegment(centre, handle, kRingWidth, kHandleColour);
        QvESceneDrawMarker(handle, 0.35f, kHandleColour);
    }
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

namespace {

// The displayed points stand this much above the stored ones.
constexpr float kPathRaise = 0.33f;
constexpr float kPathPickRadius = 0.35f;

void ReadPoints(const CQvEPropertyValue& value, void* out)
{
    auto* points = static_cast<TQvEDArray<float>*>(out);
    points->SetCount(0);
    for (uint32_t i = 0; i < value.GetChildCount(); ++i)
    {
        const CQvEPropertyValue& p = value.GetChild(i);
        if (p.GetChildCount() < 3)
            continue;
        for (uint32_t c = 0; c < 3; ++c)
            points->Append(p.GetChild(c).GetFloat());
    }
}

struct SPointWrite
{
    uint32_t index;
    CQvEVector3 point;
};

void WritePoint(CQvEPropertyValue& value, void* in)
{
    const auto* w = static_cast<const SPointWrite*>(in);
    if (w->index >= value.GetChildCount() || value.GetChild(w->index).GetChildCount() < 3)
        return;
    CQvEPropertyValue& p = value.GetChild(w->index);
    p.GetChild(0).SetFloat(w->point.x);
    p.GetChild(1).SetFloat(w->point.y);
    p.GetChild(2).SetFloat(w->point.z);
}

} // namespace

CQvEPropertyPath::~CQvEPropertyPath()
{
    for (SEditPath& path : editPaths)
        QvEPathDisplayDelete(path.display);
}

CQvEPropertyPath::SEditPath* CQvEPropertyPath::Find(int row)
{
    for (SEditPath& path : editPaths)
        if (path.row == row)
            return &path;
    return nullptr;
}

void CQvEPropertyPath::BeginSceneEdit(CQvEGenericObject* object, int row)
{
    for (const SEditPath& path : editPaths)
        if (path.object == object && path.row == row)
            return;
    SEditPath path;
    path.object = object;
    path.objectType = object ? object->m_iType : -1;
    path.row = row;
    path.display = QvEPathDisplayNew();
    QvEEditorReadRow(object, row, &ReadPoints, &path.points);
    editPaths.Append(path);
}

void CQvEPropertyPath::EndSceneEdit(CQvEGenericObject* object, int row)
{
    for (uint32_t i = 0; i < editPaths.count; ++i)
        if (editPaths[i].object == object && editPaths[i].row == row)
        {
            QvEPathDisplayDelete(editPaths[i].display);
            editPaths.RemoveAt(i, true);
            return;
        }
}

int CQvEPropertyPath::PointUnderMouse(SEditPath& path)
{
    CQvEVector3 eye, direction;
    if (QvESceneMouseOverInterface() || !QvESceneMouseRay(eye, direction))
        return -1;
    const float lengthSq = direction.LengthSq();
    if (!(lengthSq > 0.0f))
        return -1;
    int best = -1;
    float bestT = 0.0f;
    for (uint32_t i = 0; i + 2 < path.points.count; i += 3)
    {
        const CQvEVector3 p(path.points[i], path.points[i + 1] + kPathRaise, path.points[i + 2]);
        const CQvEVector3 toPoint = p - eye;
        const float t = (toPoint.x * direction.x + toPoint.y * direction.y + toPoint.z * direction.z) / lengthSq;
        if (!(t > 0.0f))
            continue;
        const CQvEVector3 off = toPoint - direction * t;
        if (off.LengthSq() <= kPathPickRadius * kPathPickRadius && (best < 0 || t < bestT))
        {
            best = static_cast<int>(i / 3);
            bestT = t;
        }
    }
    return best;
}

bool CQvEPropertyPath::HandleSceneInput(float seconds, void* arg)
{
    SEditPath* path = Find(static_cast<int>(reinterpret_cast<intptr_t>(arg)));
    if (!path || !QvESceneHoldsObject(path->objectType, path->object))
        return false;
    QvEPathDisplayUpdate(path->display, seconds);
    QvEEditorReadRow(path->object, path->row, &ReadPoints, &path->points);
    if (path->dragged >= 0)
    {
        const uint32_t at = static_cast<uint32_t>(path->dragged) * 3u;
        CQvEVector3 hit;
        if (!QvESceneLeftDown() || at + 2 >= path->points.count)
        {
            // Let go; the points show no rows of their own to refresh.
            path->dragged = -1;
            return true;
        }
        // The point keeps its height and follows the mouse over its plane.
        if (MouseOnPlane(path->points[at + 1] + kPathRaise, hit))
        {
            SPointWrite write{
                static_cast<uint32_t>(path->dragged),
                CQvEVector3(hit.x + path->grabOffset.x, path->points[at + 1], hit.z + path->grabOffset.z)};
            if (std::fabs(write.point.x - path->points[at]) > 1e-5f ||
                std::fabs(write.point.z - path->points[at + 2]) > 1e-5f)
            {
                QvEEditorEditRow(path->row, &WritePoint, &write, false);
                path->points[at] = write.point.x;
                path->points[at + 2] = write.point.z;
            }
        }
        return true;
    }
    const int under = PointUnderMouse(*path);
    if (under < 0 || !QvESceneLeftPressed())
        return false;
    const uint32_t at = static_cast<uint32_t>(under) * 3u;
    CQvEVector3 hit;
    path->selected = under;
    path->dragged = under;
    path->grabOffset = CQvEVector3(0.0f, 0.0f, 0.0f);
    if (MouseOnPlane(path->points[at + 1] + kPathRaise, hit))
        path->grabOffset = CQvEVector3(path->points[at] - hit.x, 0.0f, path->points[at + 2] - hit.z);
    return true;
}

void CQvEPropertyPath::RenderSceneOverlay(void* arg)
{
    SEditPath* path = Find(static_cast<int>(reinterpret_cast<intptr_t>(arg)));
    if (!path || !QvESceneHoldsObject(path->objectType, path->object))
        return;
    QvEEditorReadRow(path->object, path->row, &ReadPoints, &path->points);
    if (path->points.count >= 3)
        QvEPathDisplayDraw(path->display, &path->points[0], static_cast<int>(path->points.count / 3), cyclic,
                           path->selected);
}
