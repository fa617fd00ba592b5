#include "reflection/QvEPropertyStruct.h"

#include <cstring>
#include <vector>

#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvEFormat.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "core/files/QvEUtilFileTXT.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvESceneEditServices.h"

namespace {

uint32_t AlignUp(uint32_t offset, uint32_t align)
{
    if (align <= 1)
        return offset;
    return (offset + align - 1) / align * align;
}

// One entry line: "type name " with the type lower-cased and the name
// lower-cased unless the field keeps its case.
void WriteEntryHead(FILE* file, const CQvEPropertyInstance& field)
{
    char type[256];
    CopyCaption(type, sizeof(type), field.m_pProperty ? field.m_pProperty->GetName() : "");
    QvStrLwr(type);
    char name[256];
    CopyCaption(name, sizeof(name), field.m_Name.c_str());
    if (!(field.m_uFlags & CQvEPropertyInstance::FLAG_KEEP_CASE))
        QvStrLwr(name);
    char line[256];
    int n = QvSnprintf(line, sizeof(line), "%s %s ", type, name);
    if (n < 0 || n >= static_cast<int>(sizeof(line)))
        line[sizeof(line) - 1] = 0;
    std::fputs(line, file);
}

} // namespace

CQvEPropertyStruct::CQvEPropertyStruct() = default;

CQvEPropertyStruct::CQvEPropertyStruct(const char* name) : CQvEProperty(name) {}

CQvEPropertyStruct::~CQvEPropertyStruct() = default;

uint32_t CQvEPropertyStruct::MakeFieldId(const char* typeName, const char* fieldName)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%s %s", typeName ? typeName : "", fieldName ? fieldName : "");
    return Crc32(text, static_cast<uint32_t>(std::strlen(text)));
}

void CQvEPropertyStruct::Grow(int32_t offset, CQvEProperty* property)
{
    uint32_t end = static_cast<uint32_t>(offset) + (property ? property->GetValueSize() : 0);
    if (end > m_uValueSize)
        m_uValueSize = end;
    if (property && property->GetValueAlign() > m_uValueAlign)
        m_uValueAlign = property->GetValueAlign();
}

int CQvEPropertyStruct::AppendField(const char* name, bool keepCase, uint32_t flags, int32_t offset,
                                    CQvEProperty* property)
{
    uint32_t index = m_arrFields.count;
    m_arrFields.Grow(); // the array growth rule, not one reallocation per field
    m_arrFields.SetCount(index + 1);
    CQvEPropertyInstance& field = m_arrFields[index];
    field.m_Name = name ? name : "";
    if (!keepCase)
        QvStrUpr(field.m_Name.data);
    field.m_uFlags = flags;
    field.m_iOffset = offset;
    field.m_pProperty = property;
    field.m_Default.m_uId = 0;
    field.m_Default.Clear();
    field.m_uId = MakeFieldId(property ? property->GetName() : "", field.m_Name.c_str());
    Grow(offset, property);
    return static_cast<int>(index);
}

int CQvEPropertyStruct::AddMember(const char* name, uint32_t flags, int32_t offset, CQvEProperty* property,
                                  const void* def)
{
    int index = AppendField(name, false, flags, offset, property);
    if (def && property)
        property->ToValue(m_arrFields[static_cast<uint32_t>(index)].m_Default, def);
    return index;
}

int CQvEPropertyStruct::AddMemberPacked(const char* name, uint32_t flags, CQvEProperty* property)
{
    uint32_t offset = 0;
    uint32_t n = m_arrFields.count;
    if (n)
    {
        const CQvEPropertyInstance& last = m_arrFields[n - 1];
        offset = static_cast<uint32_t>(last.m_iOffset) + (last.m_pProperty ? last.m_pProperty->GetValueSize() : 0);
    }
    offset = AlignUp(offset, property ? property->GetValueAlign() : 1);
    return AppendField(name, false, flags, static_cast<int32_t>(offset), property);
}

int CQvEPropertyStruct::AddMemberPackedKeepCase(const char* name, uint32_t flags, CQvEProperty* property)
{
    int index = AddMemberPacked(name, flags, property);
    CQvEPropertyInstance& field = m_arrFields[static_cast<uint32_t>(index)];
    field.m_Name = name ? name : "";
    field.m_uFlags |= CQvEPropertyInstance::FLAG_KEEP_CASE;
    field.m_uId = MakeFieldId(property ? property->GetName() : "", field.m_Name.c_str());
    return index;
}

void CQvEPropertyStruct::SetLabelField(const char* name)
{
    m_iLabelField = -1;
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
        if (QvStrICmp(m_arrFields[i].m_Name.c_str(), name ? name : "") == 0)
            m_iLabelField = static_cast<int32_t>(i);
}

void CQvEPropertyStruct::SetCompact(bool compact)
{
    if (compact)
        m_uStructFlags |= STRUCT_COMPACT;
    else
        m_uStructFlags &= static_cast<uint8_t>(~STRUCT_COMPACT);
}

void CQvEPropertyStruct::Repack()
{
    uint32_t running = 0;
    m_pPostRead = nullptr;
    m_uValueAlign = 1;
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
    {
        CQvEPropertyInstance& field = m_arrFields[i];
        field.m_uFlags = 0;
        field.m_uId = MakeFieldId(field.m_pProperty ? field.m_pProperty->GetName() : "", field.m_Name.c_str());
        if (field.m_pProperty)
        {
            running = AlignUp(running, field.m_pProperty->GetValueAlign());
            if (field.m_pProperty->GetValueAlign() > m_uValueAlign)
                m_uValueAlign = field.m_pProperty->GetValueAlign();
        }
        field.m_iOffset = static_cast<int32_t>(running);
        if (field.m_pProperty)
            running += field.m_pProperty->GetValueSize();
    }
    m_uValueSize = running;
}

uint32_t CQvEPropertyStruct::SetDefaults(void* record)
{
    char* base = static_cast<char*>(record);
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
    {
        CQvEPropertyInstance& field = m_arrFields[i];
        if (field.HasDefault() && field.m_pProperty)
            field.m_pProperty->FromValue(field.m_Default, base + field.m_iOffset);
    }
    return 0;
}

uint32_t CQvEPropertyStruct::Initialise(void* record)
{
    uint32_t result = SetDefaults(record);
    if (m_pPostRead)
        result = m_pPostRead(record);
    return result;
}

bool CQvEPropertyStruct::FindField(const char* name, CQvEPropertyInstance** field)
{
    int i = FindFieldIndex(name);
    if (i < 0)
        return false;
    if (field)
        *field = &m_arrFields[static_cast<uint32_t>(i)];
    return true;
}

int CQvEPropertyStruct::FindFieldIndex(const char* name) const
{
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
        if (QvStrICmp(m_arrFields[i].m_Name.c_str(), name ? name : "") == 0)
            return static_cast<int>(i);
    return -1;
}

bool CQvEPropertyStruct::FindFieldByName(const char* name, int& index) const
{
    index = FindFieldIndex(name);
    return index >= 0;
}

bool CQvEPropertyStruct::FindFieldByKey(uint32_t id, CQvEPropertyInstance** field)
{
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
    {
        if (m_arrFields[i].m_uId == id)
        {
            if (field)
                *field = &m_arrFields[i];
            return true;
        }
    }
    return false;
}

// --- text --------------------------------------------------------------------

void CQvEPropertyStruct::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    ReadEntries(file, token, member);
    if (m_pPostRead)
        m_pPostRead(member);
}

void CQvEPropertyStruct::ReadEntries(CQvEUtilFileTXT& file, CQvEString& token, void* record)
{
    char* base = static_cast<char*>(record);
    file.Expect("{");
    uint32_t count = m_arrFields.count;
    std::vector<bool> seen(count, false);
    CQvEString first;
    CQvEString second;
    for (;;)
    {
        int atFirst = file.GetOffset();
        if (!file.GetToken(first))
        {
            ReportMissingBrace(file, GetName());
            break;
        }
        if (first == "}")
            break;
        int atSecond = file.GetOffset();
        bool haveSecond = file.GetToken(second);
        if (!haveSecond)
            second = "";

        int found = -1;
        // Rule 1: "type name".
        for (uint32_t i = 0; i < count && found < 0; ++i)
        {
            const CQvEPropertyInstance& f = m_arrFields[i];
            if (f.m_pProperty && QvStrICmp(f.m_pProperty->GetName(), first.c_str()) == 0 &&
                QvStrICmp(f.m_Name.c_str(), second.c_str()) == 0)
                found = static_cast<int>(i);
        }
        // Rule 2: "name value".
        if (found < 0 && !(second == "}"))
        {
            for (uint32_t i = 0; i < count && found < 0; ++i)
                if (QvStrICmp(m_arrFields[i].m_Name.c_str(), first.c_str()) == 0)
                    found = static_cast<int>(i);
            if (found >= 0)
                file.SetOffset(atSecond);
        }
        // Rule 3: "element_type value" appends to an array field.
        if (found < 0)
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                CQvEPropertyInstance& f = m_arrFields[i];
                if (!f.m_pProperty || !f.m_pProperty->IsArray())
                    continue;
                CQvEPropertyArray* array = static_cast<CQvEPropertyArray*>(f.m_pProperty);
                if (!array->m_pElement || std::strcmp(array->m_pElement->GetName(), first.c_str()) != 0)
                    continue;
                void* member = base + f.m_iOffset;
                if (!seen[i])
                {
                    array->SetCount(member, 0);
                    seen[i] = true;
                }
                file.SetOffset(atSecond);
                if (void* element = array->AddElement(member))
                    array->m_pElement->Read(file, token, element);
                found = -2;
                break;
            }
            if (found == -2)
                continue;
        }
        // Rule 4: compact structures take values by position.
        if (found < 0 && IsCompact())
        {
            for (uint32_t i = 0; i < count && found < 0; ++i)
                if (!seen[i])
                    found = static_cast<int>(i);
            if (found >= 0)
                file.SetOffset(atFirst);
        }
        if (found >= 0)
        {
            CQvEPropertyInstance& f = m_arrFields[static_cast<uint32_t>(found)];
            seen[static_cast<uint32_t>(found)] = true;
            if (f.m_pProperty)
                f.m_pProperty->Read(file, token, base + f.m_iOffset);
            continue;
        }
        LogPrintf("#\xA1[CQvEPropertyStruct] En un '%s' de '%s:%d', propiedad '%s %s'... no reconocida.\n", GetName(),
                  file.GetFileName(), file.GetLineNumber(), first.c_str(), second.c_str());
        // Back to the first word, then pass over it (or over its block).
        file.SetOffset(atFirst);
        file.SkipTokenBlock(token);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvEPropertyInstance& f = m_arrFields[i];
        if (!seen[i] && f.HasDefault() && f.m_pProperty)
            f.m_pProperty->FromValue(f.m_Default, base + f.m_iOffset);
    }
}

void CQvEPropertyStruct::Write(FILE* file, int depth, const void* member)
{
    const char* base = static_cast<const char*>(member);
    if (IsCompact())
    {
        std::fputs("{ ", file);
        for (uint32_t i = 0; i < m_arrFields.count; ++i)
        {
            const CQvEPropertyInstance& f = m_arrFields[i];
            if (!f.IsSaved() || !f.m_pProperty)
                continue;
            f.m_pProperty->Write(file, depth + 1, base + f.m_iOffset);
            std::fputc(' ', file);
        }
        std::fputc('}', file);
        return;
    }
    std::fputc('\n', file);
    WriteTabs(file, depth);
    std::fputs("{\n", file);
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
    {
        const CQvEPropertyInstance& f = m_arrFields[i];
        if (!f.IsSaved() || !f.m_pProperty)
            continue;
        WriteTabs(file, depth + 1);
        WriteEntryHead(file, f);
        f.m_pProperty->Write(file, depth + 1, base + f.m_iOffset);
        std::fputc('\n', file);
    }
    WriteTabs(file, depth);
    std::fputc('}', file);
}

// --- values --------------------------------------------------------------------

void CQvEPropertyStruct::FromValue(const CQvEPropertyValue& value, void* member)
{
    char* base = static_cast<char*>(member);
    uint32_t count = m_arrFields.count;
    std::vector<bool> seen(count, false);
    for (uint32_t c = 0; c < value.GetChildCount(); ++c)
    {
        const CQvEPropertyValue& child = value.GetChild(c);
        for (uint32_t i = 0; i < count; ++i)
        {
            CQvEPropertyInstance& f = m_arrFields[i];
            if (f.m_uId != child.m_uId)
                continue;
            seen[i] = true;
            if (f.m_pProperty)
            {
                if (!f.IsSaved() && f.HasDefault())
                    f.m_pProperty->FromValue(f.m_Default, base + f.m_iOffset);
                else
                    f.m_pProperty->FromValue(child, base + f.m_iOffset);
            }
            break;
        }
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvEPropertyInstance& f = m_arrFields[i];
        if (!seen[i] && f.HasDefault() && f.m_pProperty)
            f.m_pProperty->FromValue(f.m_Default, base + f.m_iOffset);
    }
    if (m_pPostRead)
        m_pPostRead(member);
}

void CQvEPropertyStruct::ToValue(CQvEPropertyValue& value, const void* member)
{
    const char* base = static_cast<const char*>(member);
    value.m_arrBytes.SetCount(0);
    uint32_t count = m_arrFields.count;
    value.SetChildCount(count);
    bool capturing = QvEEditorCapturing();
    for (uint32_t i = 0; i < count; ++i)
    {
        const CQvEPropertyInstance& f = m_arrFields[i];
        CQvEPropertyValue& child = value.GetChild(i);
        child.m_uId = 0;
        child.Clear();
        if (!f.IsSaved() || (capturing && (f.m_uFlags & CQvEPropertyInstance::FLAG_NO_UNDO)) || !f.m_pProperty)
            continue;
        f.m_pProperty->ToValue(child, base + f.m_iOffset);
        // After the conversion: a kind that copies a whole node copies its id too.
        child.m_uId = f.m_uId;
    }
}

void CQvEPropertyStruct::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.m_arrBytes.SetCount(0);
    uint32_t count = m_arrFields.count;
    value.SetChildCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvEPropertyValue& child = value.GetChild(i);
        child.Clear();
        if (m_arrFields[i].m_pProperty)
            m_arrFields[i].m_pProperty->MakeUnsetValue(child);
        child.m_uId = m_arrFields[i].m_uId;
    }
}

void CQvEPropertyStruct::MakeDefaultValue(CQvEPropertyValue& value)
{
    value.m_arrBytes.SetCount(0);
    uint32_t count = m_arrFields.count;
    value.SetChildCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvEPropertyInstance& f = m_arrFields[i];
        CQvEPropertyValue& child = value.GetChild(i);
        child.Clear();
        if (f.HasDefault())
            child = f.m_Default;
        else if (f.m_pProperty)
            f.m_pProperty->MakeUnsetValue(child);
        child.m_uId = f.m_uId;
    }
}

// --- editor rows ---------------------------------------------------------------

bool CQvEPropertyStruct::IsChildShown(const CQvEPropertyValue&, int index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrFields.count)
        return false;
    return (m_arrFields[static_cast<uint32_t>(index)].m_uFlags & CQvEPropertyInstance::FLAG_HIDDEN) == 0;
}

void CQvEPropertyStruct::GetChildId(const CQvEPropertyValue&, int index, CQvEPropertyId& child)
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrFields.count)
        return;
    const CQvEPropertyInstance& f = m_arrFields[static_cast<uint32_t>(index)];
    child.SetName(f.m_Name.c_str());
    child.m_pProperty = f.m_pProperty;
}

int CQvEPropertyStruct::GetShownChildCount()
{
    int n = 0;
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
        if (!(m_arrFields[i].m_uFlags & (CQvEPropertyInstance::FLAG_NOT_SAVED | CQvEPropertyInstance::FLAG_HIDDEN)))
            ++n;
    return n;
}

CQvEProperty* CQvEPropertyStruct::GetShownChild(int n, CQvEString& name, CQvEString& typeName)
{
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
    {
        const CQvEPropertyInstance& f = m_arrFields[i];
        if (f.m_uFlags & (CQvEPropertyInstance::FLAG_NOT_SAVED | CQvEPropertyInstance::FLAG_HIDDEN))
            continue;
        if (n-- == 0)
        {
            name = f.m_Name;
            typeName = (f.m_pProperty && f.m_pProperty->IsArray()) ? f.m_pProperty->GetName() : "";
            return f.m_pProperty;
        }
    }
    return nullptr;
}

CQvEUIElement* CQvEPropertyStruct::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                       const char* ownerTypeName)
{
    if (QvEEditorSimpleMode())
        return QvEEditorStructLabel(shownName, ownerTypeName);
    if (m_iEditorField < 0 || static_cast<uint32_t>(m_iEditorField) >= m_arrFields.count ||
        static_cast<uint32_t>(m_iEditorField) >= value.GetChildCount())
        return nullptr;
    CQvEPropertyInstance& f = m_arrFields[static_cast<uint32_t>(m_iEditorField)];
    return f.m_pProperty ? f.m_pProperty->CreateEditorControl(value.GetChild(static_cast<uint32_t>(m_iEditorField)),
                                                              f.m_Name.c_str(), GetName())
                         : nullptr;
}

void CQvEPropertyStruct::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    if (m_iEditorField < 0 || static_cast<uint32_t>(m_iEditorField) >= m_arrFields.count)
        return;
    CQvEPropertyInstance& f = m_arrFields[static_cast<uint32_t>(m_iEditorField)];
    if (f.m_pProperty && static_cast<uint32_t>(m_iEditorField) < value.GetChildCount())
        f.m_pProperty->ReadEditorControl(value.GetChild(static_cast<uint32_t>(m_iEditorField)), control);
}

void CQvEPropertyStruct::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                                    const CQvEPropertyValue& value)
{
    BaseCaption(dest, destSize, shownName, ownerTypeName);
    if (m_iLabelField < 0 || static_cast<uint32_t>(m_iLabelField) >= value.GetChildCount())
        return;
    const CQvEPropertyValue* node = &value.GetChild(static_cast<uint32_t>(m_iLabelField));
    while (node->GetByteCount() == 0 || node->GetBytes()[0] == 0)
    {
        if (node->GetChildCount() == 0)
            return;
        node = &node->GetChild(0);
    }
    CQvEString caption(dest);
    if (caption.Length() > 0)
        caption += " ";
    CQvEString label;
    const char* bytes = reinterpret_cast<const char*>(node->GetBytes());
    label.AssignSubstring(bytes, 0, static_cast<unsigned>(strnlen(bytes, node->GetByteCount())));
    size_t len = label.Length();
    if (len > 14)
    {
        caption += "...";
        caption += label.c_str() + (len - 11);
    }
    else
    {
        caption += label;
    }
    CopyCaption(dest, destSize, caption.c_str());
}

// --- function and vectors --------------------------------------------------------

CQvEPropertyFunction::CQvEPropertyFunction() : CQvEPropertyStruct("function")
{
    AddMember("points", 0, 0, CQvEPropertyArray::Get<CQvEVector2>(BuildVector2Description()));
}

namespace {

// A curve's member: its points, as the descriptor lays them out.
struct SCurveMember
{
    TQvEDArray<CQvEVector2> m_arrPoints;
};

void WriteCurve(CQvEPropertyValue& value, const float* points, uint32_t count, CQvEProperty* function)
{
    SCurveMember curve;
    for (uint32_t i = 0; i < count; ++i)
        curve.m_arrPoints.Append(CQvEVector2(points[2 * i], points[2 * i + 1]));
    const uint32_t id = value.m_uId;
    value.Clear();
    function->ToValue(value, &curve);
    value.m_uId = id;
}

// Opens the curve editor on the row's curve of the one selected object.
void OnEditCurve(CQvEUIElement* sender, void* userData)
{
    auto* function = static_cast<CQvEPropertyFunction*>(userData);
    struct SRead
    {
        CQvEPropertyFunction* m_pFunction;
        std::vector<float> m_aPoints;
    } read{function, {}};
    const bool found = QvEEditorReadSingle(
        sender,
        [](CQvEPropertyValue& value, void* context) {
            auto* r = static_cast<SRead*>(context);
            SCurveMember curve;
            r->m_pFunction->FromValue(value, &curve);
            for (const CQvEVector2& p : curve.m_arrPoints)
            {
                r->m_aPoints.push_back(p.x);
                r->m_aPoints.push_back(p.y);
            }
        },
        &read);
    if (found)
        QvEEditorCurve(sender, read.m_aPoints.data(), static_cast<uint32_t>(read.m_aPoints.size() / 2), &WriteCurve,
                       function);
}

} // namespace

CQvEUIElement* CQvEPropertyFunction::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    return QvEEditorPushButton("EDITAR", &OnEditCurve, this);
}

CQvEPropertyVector3::CQvEPropertyVector3(bool dragHandle)
    : CQvEPropertyStruct(dragHandle ? "vector3" : "vector3nodrag"), m_bDragHandle(dragHandle)
{
    float zero = 0.0f;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    AddMember("x", 0, 0, f, &zero);
    AddMember("y", 0, 4, f, &zero);
    AddMember("z", 0, 8, f, &zero);
    SetCompact(true);
}

CQvEPropertyVector3* CQvEPropertyVector3::Instance()
{
    static CQvEProperty* instance = nullptr;
    if (!instance)
        AddOwned(instance = new CQvEPropertyVector3(true), &instance);
    return static_cast<CQvEPropertyVector3*>(instance);
}

CQvEUIElement* CQvEPropertyVector3::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                        const char* ownerTypeName)
{
    if (m_bDragHandle && QvEEditorSimpleMode())
        return QvEEditorClickValueButton(value, shownName, ownerTypeName, &CQvEPropertyVector3::OnDragClick, this);
    return CQvEPropertyStruct::CreateEditorControl(value, shownName, ownerTypeName);
}

void CQvEPropertyVector3::OnDragClick(CQvEUIElement* sender, void* userData)
{
    auto* self = static_cast<CQvEPropertyVector3*>(userData);
    const int row = QvEEditorControlRow(sender);
    // The point starts where the row's value is.
    if (row < 0 || !QvEEditorReadRow(
                       nullptr, row,
                       [](const CQvEPropertyValue& value, void* context) {
                           auto* v = static_cast<CQvEPropertyVector3*>(context);
                           v->FromValue(value, v->m_vPicked);
                       },
                       self))
        return;
    char key[256];
    FormatKey(key, "QUESTION_%s", self->GetName());
    // Opening the prompt ends the rows' scene editing: the drag starts after it.
    QvEEditorOpenPickPrompt(row, ::Translate(key), &CQvEPropertyVector3::OnDragAccept, self);
    self->m_pDraggedRow = sender;
    self->m_iDragRow = row;
}

void CQvEPropertyVector3::OnDragAccept(void* context)
{
    auto* self = static_cast<CQvEPropertyVector3*>(context);
    const int row = self->m_pDraggedRow ? self->m_iDragRow : -1;
    self->m_pDraggedRow = nullptr;
    self->m_iDragRow = -1;
    if (row >= 0)
        QvEEditorEditRow(
            row,
            [](CQvEPropertyValue& value, void* c) {
                auto* v = static_cast<CQvEPropertyVector3*>(c);
                const uint32_t id = value.m_uId;
                v->ToValue(value, v->m_vPicked);
                value.m_uId = id;
            },
            self, false);
    QvEEditorClosePickPrompt();
}

void CQvEPropertyVector3::BeginSceneEdit(CQvEGenericObject*, int) { m_pDraggedRow = nullptr; }

void CQvEPropertyVector3::EndSceneEdit(CQvEGenericObject*, int) { m_pDraggedRow = nullptr; }

bool CQvEPropertyVector3::HandleSceneInput(float, void*)
{
    if (!m_pDraggedRow)
        return false;
    // The prompt closed some other way: the drag is over.
    if (!QvEEditorPickPromptOpen())
    {
        m_pDraggedRow = nullptr;
        return false;
    }
    float point[3];
    if (!QvESceneLeftDown() || QvESceneMouseOverInterface() || !QvEScenePointUnderMouse(point))
        return false;
    std::memcpy(m_vPicked, point, sizeof(point));
    return true;
}

void CQvEPropertyVector3::RenderSceneOverlay(void*)
{
    if (m_pDraggedRow)
        QvEEditorDrawPositionMarker(m_vPicked);
}

bool CQvEPropertyVector3::Translate(CQvEPropertyValue& value, const CQvEVector3& offset)
{
    if (!m_bDragHandle || value.GetChildCount() < 3)
        return false;
    float v[3];
    for (uint32_t i = 0; i < 3; ++i)
        v[i] = value.GetChild(i).GetFloat();
    if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f)
        return true;
    value.GetChild(0).SetFloat(v[0] + offset.x);
    value.GetChild(1).SetFloat(v[1] + offset.y);
    value.GetChild(2).SetFloat(v[2] + offset.z);
    return true;
}

namespace {

CQvEPropertyStruct* BuildFloatStruct(CQvEProperty*& slot, const char* name, const char* const* fields, int n,
                                     const float* defaults)
{
    if (!slot)
    {
        CQvEPropertyStruct* s = new CQvEPropertyStruct(name);
        for (int i = 0; i < n; ++i)
            s->AddMember(fields[i], 0, i * 4, CQvEPropertyFloat::Instance(), &defaults[i]);
        s->SetCompact(true);
        CQvEProperty::AddOwned(slot = s, &slot);
    }
    return static_cast<CQvEPropertyStruct*>(slot);
}

} // namespace

CQvEPropertyStruct* BuildVector2Description()
{
    static CQvEProperty* slot = nullptr;
    static const char* const fields[] = {"x", "y"};
    static const float defaults[] = {0.0f, 0.0f};
    return BuildFloatStruct(slot, "vector2", fields, 2, defaults);
}

CQvEPropertyStruct* BuildVector4Description()
{
    static CQvEProperty* slot = nullptr;
    static const char* const fields[] = {"x", "y", "z", "w"};
    static const float defaults[] = {0.0f, 0.0f, 0.0f, 1.0f};
    return BuildFloatStruct(slot, "vector4", fields, 4, defaults);
}

CQvEPropertyStruct* BuildMatrix4x4Description()
{
    static CQvEProperty* slot = nullptr;
    static const char* const fields[] = {"m00", "m01", "m02", "m03", "m10", "m11", "m12", "m13",
                                         "m20", "m21", "m22", "m23", "m30", "m31", "m32", "m33"};
    static const float defaults[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return BuildFloatStruct(slot, "matrix4x4", fields, 16, defaults);
}

void CQvEPropertyStruct::ConstructValue(void* member)
{
    CQvEProperty::ConstructValue(member);
    for (uint32_t i = 0; i < m_arrFields.count; ++i)
        if (CQvEProperty* p = m_arrFields[i].m_pProperty)
            p->ConstructValue(static_cast<char*>(member) + m_arrFields[i].m_iOffset);
}

void CQvEPropertyStruct::DestroyValue(void* member)
{
    for (uint32_t i = m_arrFields.count; i > 0; --i)
        if (CQvEProperty* p = m_arrFields[i - 1].m_pProperty)
            p->DestroyValue(static_cast<char*>(member) + m_arrFields[i - 1].m_iOffset);
}
