#include "reflection/QvEPropertyMisc.h"

#include <vector>

#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvESceneEditServices.h"

// --- object type ---------------------------------------------------------------

CQvEPropertyObjectType::CQvEPropertyObjectType(const char* name) : CQvEProperty(name)
{
    m_uValueSize = 4;
    SetValueAlign(4);
}

void CQvEPropertyObjectType::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetQuotedString(token);
    int32_t index = QvEFindObjectType(token.c_str());
    std::memcpy(member, &index, 4);
}

void CQvEPropertyObjectType::Write(FILE* file, int, const void* member)
{
    int32_t index;
    std::memcpy(&index, member, 4);
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(index);
    std::fprintf(file, "\"%s\"", type ? type->GetName() : "");
}

void CQvEPropertyObjectType::FromValue(const CQvEPropertyValue& value, void* member)
{
    CQvEPropertyInt::Instance()->FromValue(value, member);
}

void CQvEPropertyObjectType::ToValue(CQvEPropertyValue& value, const void* member)
{
    CQvEPropertyInt::Instance()->ToValue(value, member);
}

void CQvEPropertyObjectType::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetUInt32(0xFFFFFFFFu);
}

CQvEUIElement* CQvEPropertyObjectType::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                           const char* ownerTypeName)
{
    std::vector<const char*> items{""};
    for (int t = 0; t < CQvEObjectDesc::GetTypeCount(); ++t)
        items.push_back(CQvEObjectDesc::GetType(t)->GetName());
    const int32_t held = value.GetByteCount() >= 4 ? static_cast<int32_t>(value.GetUInt32()) : -1;
    const int selected = held >= 0 && held < CQvEObjectDesc::GetTypeCount() ? held + 1 : 0;
    return QvEEditorChoice(value, shownName, ownerTypeName, items.data(), static_cast<int>(items.size()), selected);
}

void CQvEPropertyObjectType::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    const int selected = QvEEditorControlSelection(control);
    if (selected >= 0)
        value.SetInt32(selected - 1);
}

// --- property --------------------------------------------------------------------

CQvEPropertyProperty::CQvEPropertyProperty(const char* name) : CQvEProperty(name)
{
    m_uValueSize = sizeof(CQvEProperty*);
    SetValueAlign(alignof(CQvEProperty*));
}

void CQvEPropertyProperty::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetQuotedString(token);
    CQvEProperty* found = CQvEProperty::Find(token.c_str());
    if (!found)
        LogPrintf("#\xA1[CQvEPropertyProperty] En '%s:%d' propiedad '%s' no encontrada.\n", file.GetFileName(),
                  file.GetLineNumber(), token.c_str());
    *static_cast<CQvEProperty**>(member) = found;
}

void CQvEPropertyProperty::Write(FILE* file, int, const void* member)
{
    CQvEProperty* p = *static_cast<CQvEProperty* const*>(member);
    std::fprintf(file, "\"%s\"", p ? p->GetName() : "");
}

void CQvEPropertyProperty::FromValue(const CQvEPropertyValue& value, void* member)
{
    *static_cast<CQvEProperty**>(member) = CQvEProperty::Find(value.GetText());
}

void CQvEPropertyProperty::ToValue(CQvEPropertyValue& value, const void* member)
{
    CQvEProperty* p = *static_cast<CQvEProperty* const*>(member);
    if (!p)
    {
        MakeUnsetValue(value);
        return;
    }
    value.Clear();
    value.SetText(p->GetName());
}

void CQvEPropertyProperty::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetText("");
}

// --- batch renderer ----------------------------------------------------------------

CQvEPropertyBatchRender::CQvEPropertyBatchRender(const char* name) : CQvEProperty(name)
{
    m_uValueSize = sizeof(CQvEBatchRender*);
    SetValueAlign(alignof(CQvEBatchRender*));
}

CQvEBatchRender* CQvEPropertyBatchRender::Lookup(const char* name) { return QvEBatchRenderLookup(name); }

void CQvEPropertyBatchRender::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetQuotedString(token);
    *static_cast<CQvEBatchRender**>(member) = Lookup(token.c_str());
}

void CQvEPropertyBatchRender::Write(FILE* file, int, const void* member)
{
    CQvEBatchRender* r = *static_cast<CQvEBatchRender* const*>(member);
    std::fprintf(file, "\"%s\"", QvEBatchRenderName(r));
}

void CQvEPropertyBatchRender::FromValue(const CQvEPropertyValue& value, void* member)
{
    *static_cast<CQvEBatchRender**>(member) = Lookup(value.GetText());
}

void CQvEPropertyBatchRender::ToValue(CQvEPropertyValue& value, const void* member)
{
    CQvEBatchRender* r = *static_cast<CQvEBatchRender* const*>(member);
    value.Clear();
    value.SetText(QvEBatchRenderName(r));
}

void CQvEPropertyBatchRender::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetText("");
}

CQvEUIElement* CQvEPropertyBatchRender::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                            const char* ownerTypeName)
{
    std::vector<const char*> items;
    const char* held = value.GetByteCount() ? value.GetText() : nullptr;
    int selected = -1;
    const int count = QvEBatchRenderCount();
    for (int i = 0; i < count; ++i)
    {
        const char* name = QvEBatchRenderNameAt(i);
        if (held && selected < 0 && std::strcmp(name, held) == 0)
            selected = i;
        items.push_back(name);
    }
    // A name that no renderer has (or the empty one) is still shown as held.
    if (held && selected < 0)
    {
        selected = static_cast<int>(items.size());
        items.push_back(held);
    }
    return QvEEditorChoice(value, shownName, ownerTypeName, items.data(), static_cast<int>(items.size()), selected,
                           true);
}

void CQvEPropertyBatchRender::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    // Nothing chosen leaves the value unset.
    if (QvEEditorControlSelection(control) < 0)
        return;
    value.Clear();
    value.SetText(QvEEditorControlText(control));
}

// --- resource with parameters ---------------------------------------------------------

CQvEPropertyResourceEx::CQvEPropertyResourceEx()
{
    m_uValueSize = sizeof(SQvEResourceEx);
    SetValueAlign(alignof(SQvEResourceEx));
}

void CQvEPropertyResourceEx::Bind(int resourceType, int32_t offset)
{
    m_iResourceType = resourceType;
    paramsDescriptorOffset = offset;
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(resourceType);
    SetNameKeepCase(CQvEString::FromFormat("resource_ex_%s", type ? type->GetName() : "").c_str());
    m_uValueSize = sizeof(SQvEResourceEx);
}

CQvEPropertyStruct* CQvEPropertyResourceEx::ParamsOf(CQvEGenericObject* resource) const
{
    if (!resource)
        return nullptr;
    return reinterpret_cast<CQvEPropertyStruct*>(reinterpret_cast<char*>(resource) + paramsDescriptorOffset);
}

void SQvEResourceEx::ClearBlock()
{
    if (m_pLayout && m_arrParams.count)
        m_pLayout->DestroyValue(&m_arrParams[0]);
    m_pLayout = nullptr;
    m_arrParams.SetCount(0);
}

unsigned char* SQvEResourceEx::MakeBlock(CQvEPropertyStruct* layout)
{
    ClearBlock();
    const uint32_t size = layout ? layout->GetValueSize() : 0;
    if (size == 0)
        return nullptr;
    m_arrParams.SetCount(size);
    layout->ConstructValue(&m_arrParams[0]);
    m_pLayout = layout;
    return &m_arrParams[0];
}

SQvEResourceEx& SQvEResourceEx::operator=(const SQvEResourceEx& other)
{
    if (this == &other)
        return *this;
    ClearBlock();
    m_Resource = other.m_Resource;
    if (other.m_pLayout && other.m_arrParams.count)
    {
        CQvEPropertyValue value;
        other.m_pLayout->ToValue(value, &other.m_arrParams[0]);
        if (unsigned char* block = MakeBlock(other.m_pLayout))
            other.m_pLayout->FromValue(value, block);
    }
    return *this;
}

void CQvEPropertyResourceEx::GrowBlock(SQvEResourceEx& member, CQvEPropertyStruct* params) const
{
    // A block laid out by this structure at its current size is kept; one of
    // another layout is carried over field by field through a value, so that
    // no value is read as bytes of another kind.
    const uint32_t size = params->GetValueSize();
    if (member.m_pLayout == params && member.m_arrParams.count == size)
        return;
    CQvEPropertyValue value;
    const bool had = member.m_pLayout && member.m_arrParams.count;
    if (had)
        member.m_pLayout->ToValue(value, &member.m_arrParams[0]);
    unsigned char* block = member.MakeBlock(params);
    if (block && had)
        params->FromValue(value, block);
}

void CQvEPropertyResourceEx::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    SQvEResourceEx& m = *static_cast<SQvEResourceEx*>(member);
    // The old values end while the resource that laid them out is still held.
    m.ClearBlock();
    file.GetQuotedString(token);
    Assign(&m.m_Resource, token.c_str());
    CQvEPropertyStruct* params = ParamsOf(m.m_Resource.Get());
    if (!params)
        return;
    // A structure without fields still has its braces in the text.
    unsigned char none = 0;
    unsigned char* block = m.MakeBlock(params);
    params->Read(file, token, block ? block : &none);
}

void CQvEPropertyResourceEx::Write(FILE* file, int depth, const void* member)
{
    // Writing may grow the block to the resource's current description.
    SQvEResourceEx& m = *static_cast<SQvEResourceEx*>(const_cast<void*>(member));
    CQvEGenericObject* resource = m.m_Resource.Get();
    std::fprintf(file, "\"%s\"", resource ? resource->GetName().c_str() : "");
    CQvEPropertyStruct* params = ParamsOf(resource);
    if (!params)
        return;
    GrowBlock(m, params);
    // Written also when empty, so that the reader finds the braces it reads.
    unsigned char none = 0;
    params->Write(file, depth, m.m_arrParams.count ? &m.m_arrParams[0] : &none);
}

void CQvEPropertyResourceEx::FromValue(const CQvEPropertyValue& value, void* member)
{
    SQvEResourceEx& m = *static_cast<SQvEResourceEx*>(member);
    m.ClearBlock();
    Assign(&m.m_Resource, value.GetText());
    CQvEPropertyStruct* params = ParamsOf(m.m_Resource.Get());
    if (!params)
        return;
    if (unsigned char* block = m.MakeBlock(params))
        params->FromValue(value, block);
}

void CQvEPropertyResourceEx::ToValue(CQvEPropertyValue& value, const void* member)
{
    SQvEResourceEx& m = *static_cast<SQvEResourceEx*>(const_cast<void*>(member));
    CQvEGenericObject* resource = m.m_Resource.Get();
    CQvEPropertyStruct* params = ParamsOf(resource);
    if (!params)
    {
        MakeUnsetValue(value);
        return;
    }
    GrowBlock(m, params);
    if (m.m_arrParams.count)
        params->ToValue(value, &m.m_arrParams[0]);
    else
        value.Clear();
    value.SetText(resource->GetName().c_str());
}

void CQvEPropertyResourceEx::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetText("");
}

void CQvEPropertyResourceEx::GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child)
{
    CQvEResourcePtr temporary;
    temporary.Find(m_iResourceType, value.GetText());
    if (CQvEPropertyStruct* params = ParamsOf(temporary.Get()))
        params->GetChildId(value, index, child);
    temporary.Release();
}

void CQvEPropertyResourceEx::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    // The resource's own name, or the empty text when none has the picked
    // name. No parameter is set: the block starts from the resource's
    // defaults when the value goes into the member.
    CQvEResourcePtr temporary;
    temporary.Find(m_iResourceType, QvEEditorControlText(control));
    CQvEGenericObject* resource = temporary.Get();
    value.Clear();
    value.SetText(resource ? resource->GetName().c_str() : "");
    temporary.Release();
}

// --- object property value ----------------------------------------------------------

CQvEPropertyObjectPropertyValue::CQvEPropertyObjectPropertyValue(const char* name) : CQvEProperty(name)
{
    m_uValueSize = sizeof(CQvEPropertyValue);
    SetValueAlign(alignof(CQvEPropertyValue));
}

CQvEPropertyObjectPropertyValue::~CQvEPropertyObjectPropertyValue()
{
    for (uint32_t i = perType.count; i > 0; --i)
        delete perType[i - 1];
    perType.SetCount(0);
}

void CQvEPropertyObjectPropertyValue::CreatePerType()
{
    for (int i = static_cast<int>(perType.count); i < CQvEObjectDesc::GetTypeCount(); ++i)
        perType.Append(new CQvEPropertyPropertyValue(i));
}

CQvEPropertyPropertyValue* CQvEPropertyObjectPropertyValue::ForType(const CQvEPropertyValue& value) const
{
    if (value.GetByteCount() < 4)
        return nullptr;
    uint32_t index = value.GetUInt32();
    return index < perType.count ? perType[index] : nullptr;
}

void CQvEPropertyObjectPropertyValue::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    CQvEPropertyValue& value = *static_cast<CQvEPropertyValue*>(member);
    file.GetQuotedString(token);
    int32_t index = QvEFindObjectType(token.c_str());
    value.Clear();
    if (index < 0 || static_cast<uint32_t>(index) >= perType.count)
    {
        if (token.c_str()[0])
            LogPrintf("#\xA1[CQvEPropertyObjectPropertyValue] En el fichero '%s', tipo de objeto '%s' no reconocido.\n",
                      file.GetFileName(), token.c_str());
        file.SkipTokenBlock(token);
        return;
    }
    file.Expect("{");
    CQvEPropertyValue& child = value.AddChild();
    perType[static_cast<uint32_t>(index)]->Read(file, token, &child);
    if (child.GetByteCount() == 0 && child.GetChildCount() == 0)
        value.SetChildCount(0); // the property was refused: no payload, no child
    else
        value.SetUInt32(static_cast<uint32_t>(index));
    file.Expect("}");
}

void CQvEPropertyObjectPropertyValue::Write(FILE* file, int depth, const void* member)
{
    const CQvEPropertyValue& value = *static_cast<const CQvEPropertyValue*>(member);
    CQvEPropertyPropertyValue* desc = ForType(value);
    CQvEObjectDesc* type = desc ? CQvEObjectDesc::GetType(static_cast<int>(value.GetUInt32())) : nullptr;
    if (!type || value.GetChildCount() == 0)
    {
        std::fputs("\"\" { }", file);
        return;
    }
    std::fprintf(file, "\"%s\"\n", type->GetName());
    WriteTabs(file, depth);
    std::fputs("{\n", file);
    WriteTabs(file, depth + 1);
    desc->Write(file, depth + 1, &value.GetChild(0));
    std::fputc('\n', file);
    WriteTabs(file, depth);
    std::fputc('}', file);
}

void CQvEPropertyObjectPropertyValue::FromValue(const CQvEPropertyValue& value, void* member)
{
    *static_cast<CQvEPropertyValue*>(member) = value;
}

void CQvEPropertyObjectPropertyValue::ToValue(CQvEPropertyValue& value, const void* member)
{
    value = *static_cast<const CQvEPropertyValue*>(member);
}

void CQvEPropertyObjectPropertyValue::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetText("");
}

void CQvEPropertyObjectPropertyValue::GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child)
{
    CQvEPropertyPropertyValue* desc = ForType(value);
    if (index != 0 || !desc)
        return;
    child.SetName("property");
    child.m_pProperty = desc;
}

CQvEUIElement* CQvEPropertyObjectPropertyValue::CreateEditorControl(const CQvEPropertyValue& value,
                                                                    const char* shownName, const char* ownerTypeName)
{
    std::vector<const char*> items{""};
    for (int t = 0; t < CQvEObjectDesc::GetTypeCount(); ++t)
        items.push_back(CQvEObjectDesc::GetType(t)->GetName());
    const int selected = ForType(value) ? static_cast<int>(value.GetUInt32()) + 1 : 0;
    return QvEEditorChoice(value, shownName, ownerTypeName, items.data(), static_cast<int>(items.size()), selected);
}

void CQvEPropertyObjectPropertyValue::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    const int chosen = QvEEditorControlSelection(control);
    if (chosen < 0)
        return;
    // The empty entry empties the value.
    value.Clear();
    if (chosen < 1 || static_cast<uint32_t>(chosen - 1) >= perType.count)
        return;
    value.SetUInt32(static_cast<uint32_t>(chosen - 1));
    perType[static_cast<uint32_t>(chosen - 1)]->MakeUnsetValue(value.AddChild());
}

// --- IPv4 address ----------------------------------------------------------------------

void CQvEPropertyIPAdress::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    // "a.b.c.d" in one word, or four numbers in a row.
    uint32_t parts[4] = {0, 0, 0, 0};
    int n = 0;
    if (file.PeekChar() >= '0' && file.PeekChar() <= '9' && file.GetToken(token))
    {
        const char* p = token.c_str();
        while (n < 4 && *p >= '0' && *p <= '9')
        {
            uint32_t v = 0;
            while (*p >= '0' && *p <= '9')
                v = v * 10u + static_cast<uint32_t>(*p++ - '0');
            parts[n++] = v;
            if (*p != '.')
                break;
            ++p;
        }
    }
    for (; n < 4; ++n)
        parts[n] = static_cast<uint32_t>(file.GetInteger());
    uint32_t address =
        ((parts[0] & 0xFF) << 24) | ((parts[1] & 0xFF) << 16) | ((parts[2] & 0xFF) << 8) | (parts[3] & 0xFF);
    std::memcpy(member, &address, 4);
}

void CQvEPropertyIPAdress::Write(FILE* file, int, const void* member)
{
    uint32_t a;
    std::memcpy(&a, member, 4);
    char text[32];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", static_cast<int>((a >> 24) & 0xFF),
                  static_cast<int>((a >> 16) & 0xFF), static_cast<int>((a >> 8) & 0xFF), static_cast<int>(a & 0xFF));
    std::fputs(text, file);
}

// --- input control ----------------------------------------------------------------------

CQvEPropertyInputControl::CQvEPropertyInputControl(const char* name) : CQvEProperty(name)
{
    m_uValueSize = 4;
    SetValueAlign(4);
}

void CQvEPropertyInputControl::Read(CQvEUtilFileTXT& file, CQvEString&, void* member)
{
    CheckNumberAhead(file);
    uint32_t v = file.GetUnsigned();
    std::memcpy(member, &v, 4);
}

void CQvEPropertyInputControl::Write(FILE* file, int depth, const void* member)
{
    CQvEPropertyInt::Instance()->Write(file, depth, member);
}

void CQvEPropertyInputControl::FromValue(const CQvEPropertyValue& value, void* member)
{
    CQvEPropertyInt::Instance()->FromValue(value, member);
}

void CQvEPropertyInputControl::ToValue(CQvEPropertyValue& value, const void* member)
{
    CQvEPropertyInt::Instance()->ToValue(value, member);
}

void CQvEPropertyInputControl::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetUInt32(0xFFFFFFFFu);
}

namespace {

// The captured code goes into the one selected object's row as an undo step.
void OnControlCaptured(CQvEUIElement* control, uint32_t code, void* userData)
{
    struct SCapture
    {
        CQvEProperty* m_pDescriptor;
        uint32_t m_uCode;
    } capture{static_cast<CQvEProperty*>(userData), code};
    QvEEditorEditSingle(
        control,
        [](CQvEPropertyValue& value, void* context) {
            const auto* c = static_cast<const SCapture*>(context);
            c->m_pDescriptor->ToValue(value, &c->m_uCode);
        },
        &capture);
}

} // namespace

CQvEUIElement* CQvEPropertyInputControl::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*)
{
    return QvEEditorCaptureButton("REDEFINIR", &OnControlCaptured, this);
}
