#include "reflection/QvEPropertyValue.h"

#include <cstring>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyStruct.h"

CQvEPropertyValue::CQvEPropertyValue(const CQvEPropertyValue& other) : m_uId(other.m_uId)
{
    m_arrBytes = other.m_arrBytes;
    m_arrChildren = other.m_arrChildren;
}

CQvEPropertyValue& CQvEPropertyValue::operator=(const CQvEPropertyValue& other)
{
    if (this != &other)
    {
        m_uId = other.m_uId;
        m_arrBytes = other.m_arrBytes;
        m_arrChildren = other.m_arrChildren;
    }
    return *this;
}

CQvEPropertyValue::~CQvEPropertyValue() = default;

void CQvEPropertyValue::Clear()
{
    m_arrBytes.SetCount(0);
    m_arrChildren.SetCount(0);
}

void CQvEPropertyValue::SetBytes(const void* data, uint32_t count)
{
    m_arrBytes.SetCount(count);
    if (count)
        std::memcpy(&m_arrBytes[0], data, count);
}

void CQvEPropertyValue::SetUInt32(uint32_t v)
{
    uint8_t b[4];
    QvEPutU32LE(b, v);
    SetBytes(b, 4);
}

void CQvEPropertyValue::SetFloat(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    SetUInt32(bits);
}

void CQvEPropertyValue::SetText(const char* text)
{
    if (!text)
        text = "";
    SetBytes(text, static_cast<uint32_t>(std::strlen(text) + 1));
}

uint32_t CQvEPropertyValue::GetUInt32() const
{
    if (m_arrBytes.count < 4)
        return 0;
    return QvEGetU32LE(&m_arrBytes[0]);
}

float CQvEPropertyValue::GetFloat() const
{
    uint32_t bits = GetUInt32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

bool CQvEPropertyValue::HasText() const
{
    uint32_t n = m_arrBytes.count;
    return n > 0 && std::memchr(&m_arrBytes[0], 0, n) != nullptr;
}

const char* CQvEPropertyValue::GetText() const
{
    return HasText() ? reinterpret_cast<const char*>(&m_arrBytes[0]) : "";
}

void CQvEPropertyValue::SetChildCount(uint32_t n) { m_arrChildren.SetCount(n); }

CQvEPropertyValue& CQvEPropertyValue::AddChild()
{
    uint32_t n = m_arrChildren.count;
    m_arrChildren.Grow();
    m_arrChildren.SetCount(n + 1);
    CQvEPropertyValue& child = m_arrChildren[n];
    child.m_uId = 0;
    child.Clear();
    return child;
}

void CQvEPropertyValue::InsertChild(const CQvEPropertyValue& value, uint32_t index)
{
    CQvEPropertyValue copy(value); // the source may be one of our own children
    uint32_t n = m_arrChildren.count;
    if (index > n)
        index = n;
    m_arrChildren.Grow();
    m_arrChildren.SetCount(n + 1);
    for (uint32_t i = n; i > index; --i)
        m_arrChildren[i] = m_arrChildren[i - 1];
    m_arrChildren[index] = copy;
}

void CQvEPropertyValue::RemoveChild(uint32_t index, bool swap)
{
    uint32_t n = m_arrChildren.count;
    if (index >= n)
        return;
    if (swap)
    {
        if (index != n - 1)
            m_arrChildren[index] = m_arrChildren[n - 1];
    }
    else
    {
        for (uint32_t i = index; i + 1 < n; ++i)
            m_arrChildren[i] = m_arrChildren[i + 1];
    }
    m_arrChildren.SetCount(n - 1);
}

bool CQvEPropertyValue::Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b)
{
    uint32_t n = a.m_arrBytes.count;
    if (n != b.m_arrBytes.count)
        return false;
    if (n && std::memcmp(&a.m_arrBytes[0], &b.m_arrBytes[0], n) != 0)
        return false;
    uint32_t c = a.m_arrChildren.count;
    if (c != b.m_arrChildren.count)
        return false;
    for (uint32_t i = 0; i < c; ++i)
        if (!Equal(a.m_arrChildren[i], b.m_arrChildren[i]))
            return false;
    return true;
}

bool CQvEPropertyValue::DiffChildren(TQvEDArray<uint32_t>& result, const CQvEPropertyValue& a,
                                     const CQvEPropertyValue& b)
{
    result.SetCount(0);
    uint32_t c = a.m_arrChildren.count;
    if (c != b.m_arrChildren.count)
        return false;
    for (uint32_t i = 0; i < c; ++i)
        if (!Equal(a.m_arrChildren[i], b.m_arrChildren[i]))
            result.Append(i);
    return true;
}

CQvEPropertyValue* CQvEPropertyValue::FindByPath(CQvEProperty* root, const TQvEDArray<CQvEPropertyId>& path,
                                                 CQvEPropertyValue* value)
{
    CQvEProperty* desc = root;
    for (uint32_t s = 0; s < path.count && value && desc; ++s)
    {
        const CQvEPropertyId& step = path[s];
        uint32_t found = value->GetChildCount();
        for (uint32_t i = 0; i < value->GetChildCount(); ++i)
        {
            CQvEPropertyId child;
            desc->GetChildId(*value, static_cast<int>(i), child);
            if (child.m_pProperty == step.m_pProperty && child.NameEquals(step.m_szName))
            {
                found = i;
                break;
            }
        }
        if (found == value->GetChildCount())
            return nullptr;
        desc = step.m_pProperty;
        value = &value->GetChild(found);
    }
    return value;
}

bool CQvEPropertyValue::ReplaceText(const char* oldText, const char* newText)
{
    bool changed = false;
    uint32_t n = m_arrBytes.count;
    if (n > 1 && m_arrBytes[0] != 0 && std::memchr(&m_arrBytes[0], 0, n) != nullptr &&
        std::strcmp(reinterpret_cast<const char*>(&m_arrBytes[0]), oldText) == 0)
    {
        SetText(newText);
        changed = true;
    }
    for (uint32_t i = 0; i < m_arrChildren.count; ++i)
        if (m_arrChildren[i].ReplaceText(oldText, newText))
            changed = true;
    return changed;
}

void WriteTabs(FILE* file, int n)
{
    for (int i = 0; i < n; ++i)
        std::fputc('\t', file);
}

// ---------------------------------------------------------------------------

CQvEPropertyPropertyValue::CQvEPropertyPropertyValue(int objectType) : m_iObjectType(objectType)
{
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(objectType);
    CQvEString name("property_value");
    name += type ? type->GetName() : "";
    SetName(name.c_str());
    m_uValueSize = sizeof(CQvEPropertyValue);
    SetValueAlign(alignof(CQvEPropertyValue));
}

void CQvEPropertyPropertyValue::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    CQvEPropertyValue& value = *static_cast<CQvEPropertyValue*>(member);
    CQvEString fieldName;
    file.GetQuotedString(fieldName);
    value.Clear();
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(m_iObjectType);
    CQvEPropertyInstance* field = nullptr;
    if (!type || !type->FindField(fieldName.c_str(), &field))
    {
        LogPrintf("#\xA1[CQvEPropertyPropertyValue] En el fichero '%s', propiedad '%s' no encontrada en '%s'.\n",
                  file.GetFileName(), fieldName.c_str(), type ? type->GetName() : "");
        file.SkipTokenBlock(token);
        return;
    }
    file.Expect("{");
    CQvEGenericObject* object = QvECreateObjectOfType(m_iObjectType);
    if (!object)
    {
        // Nothing to read the value into: pass over it so that reading stays in step.
        file.SkipBlock(true);
        return;
    }
    char* record = reinterpret_cast<char*>(object);
    value.SetUInt32(field->m_uId);
    field->m_pProperty->Read(file, token, record + field->m_iOffset);
    field->m_pProperty->ToValue(value.AddChild(), record + field->m_iOffset);
    delete object;
    file.Expect("}");
}

void CQvEPropertyPropertyValue::Write(FILE* file, int depth, const void* member)
{
    const CQvEPropertyValue& value = *static_cast<const CQvEPropertyValue*>(member);
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(m_iObjectType);
    CQvEPropertyInstance* field = nullptr;
    if (type && value.GetByteCount() >= 4 && value.GetChildCount() > 0 &&
        type->FindFieldByKey(value.GetUInt32(), &field))
    {
        CQvEGenericObject* object = QvECreateObjectOfType(m_iObjectType);
        if (object)
        {
            char* record = reinterpret_cast<char*>(object);
            std::fprintf(file, "\"%s\"\n", field->m_Name.c_str());
            WriteTabs(file, depth);
            std::fputs("{\n", file);
            WriteTabs(file, depth + 1);
            field->m_pProperty->FromValue(value.GetChild(0), record + field->m_iOffset);
            field->m_pProperty->Write(file, depth + 1, record + field->m_iOffset);
            std::fputc('\n', file);
            WriteTabs(file, depth);
            std::fputc('}', file);
            delete object;
            return;
        }
    }
    std::fputs("\"\" { }", file);
}

void CQvEPropertyPropertyValue::FromValue(const CQvEPropertyValue& value, void* member)
{
    CQvEPropertyValue& target = *static_cast<CQvEPropertyValue*>(member);
    uint32_t id = target.m_uId;
    target = value;
    target.m_uId = id;
}

void CQvEPropertyPropertyValue::ToValue(CQvEPropertyValue& value, const void* member)
{
    const CQvEPropertyValue& source = *static_cast<const CQvEPropertyValue*>(member);
    uint32_t id = value.m_uId;
    value = source;
    value.m_uId = id;
}

void CQvEPropertyPropertyValue::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetByte(0);
}

void CQvEPropertyPropertyValue::GetChildId(const CQvEPropertyValue& value, int, CQvEPropertyId& child)
{
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(m_iObjectType);
    CQvEPropertyInstance* field = nullptr;
    if (type && value.GetByteCount() >= 4 && type->FindFieldByKey(value.GetUInt32(), &field))
    {
        child.SetName(field->m_Name.c_str());
        child.m_pProperty = field->m_pProperty;
    }
}

CQvEUIElement* CQvEPropertyPropertyValue::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                              const char* ownerTypeName)
{
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(m_iObjectType);
    std::vector<const char*> items{""};
    int selected = 0;
    for (uint32_t i = 0; type && i < type->m_arrFields.count; ++i)
    {
        const CQvEPropertyInstance& field = type->m_arrFields[i];
        if (value.GetByteCount() >= 4 && field.m_uId == value.GetUInt32())
            selected = static_cast<int>(i) + 1;
        items.push_back(field.m_Name.c_str());
    }
    return QvEEditorChoice(value, shownName, ownerTypeName, items.data(), static_cast<int>(items.size()), selected);
}

void CQvEPropertyPropertyValue::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    const int chosen = QvEEditorControlSelection(control);
    if (chosen < 0)
        return;
    // The empty entry empties the value.
    value.Clear();
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(m_iObjectType);
    if (!type || chosen < 1 || static_cast<uint32_t>(chosen - 1) >= type->m_arrFields.count)
        return;
    CQvEPropertyInstance& field = type->m_arrFields[static_cast<uint32_t>(chosen - 1)];
    value.SetUInt32(field.m_uId);
    if (field.m_pProperty)
        field.m_pProperty->MakeUnsetValue(value.AddChild());
    else
        value.AddChild();
}
