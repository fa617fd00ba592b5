#include "reflection/QvEPropertyBasic.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/QvECase.h"
#include "core/QvEGlobals.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"
#include "reflection/QvESceneEditServices.h"

namespace {

bool IsUnsetBits(const CQvEPropertyValue& value)
{
    return value.GetByteCount() >= 4 && value.GetUInt32() == 0xFFFFFFFFu;
}

} // namespace

// --- bool ----------------------------------------------------------------------

CQvEPropertyBool::CQvEPropertyBool() : CQvEProperty("bool")
{
    m_uValueSize = 1;
    SetValueAlign(1);
}

CQvEPropertyBool* CQvEPropertyBool::Instance()
{
    static CQvEProperty* instance = nullptr;
    if (!instance)
        AddOwned(instance = new CQvEPropertyBool, &instance);
    return static_cast<CQvEPropertyBool*>(instance);
}

void CQvEPropertyBool::Read(CQvEUtilFileTXT& file, CQvEString&, void* member)
{
    *static_cast<unsigned char*>(member) = file.GetBool() ? 1 : 0;
}

void CQvEPropertyBool::FromValue(const CQvEPropertyValue& value, void* member)
{
    // A member may be a C++ bool: any set byte is stored as 1.
    if (value.GetByteCount() >= 1)
        *static_cast<unsigned char*>(member) = value.GetBytes()[0] ? 1 : 0;
}

void CQvEPropertyBool::Write(FILE* file, int, const void* member)
{
    std::fputs(*static_cast<const unsigned char*>(member) ? "yes" : "no", file);
}

void CQvEPropertyBool::ToValue(CQvEPropertyValue& value, const void* member)
{
    value.m_arrChildren.SetCount(0);
    value.SetByte(*static_cast<const unsigned char*>(member));
}

void CQvEPropertyBool::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetByte(255);
}

void CQvEPropertyBool::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                                  const CQvEPropertyValue& value)
{
    if (value.GetByteCount() >= 1 && value.GetBytes()[0] != 255)
    {
        char key[256];
        FormatKey(key, "PROPBOOL_%s_%s", shownName ? shownName : "", value.GetBytes()[0] ? "TRUE" : "FALSE");
        if (CopyTranslatedCaption(dest, destSize, key))
            return;
    }
    BaseCaption(dest, destSize, shownName, ownerTypeName);
}

// --- int -----------------------------------------------------------------------

CQvEPropertyInt::CQvEPropertyInt(const char* name) : CQvEProperty(name)
{
    m_uValueSize = 4;
    SetValueAlign(4);
}

CQvEPropertyInt* CQvEPropertyInt::Instance()
{
    static CQvEProperty* instance = nullptr;
    if (!instance)
        AddOwned(instance = new CQvEPropertyInt("int"), &instance);
    return static_cast<CQvEPropertyInt*>(instance);
}

constinit TQvEGlobalSlot<CQvEPropertyInt> g_tUintPropertySlot;
CQvEPropertyInt* const g_pUintProperty = &g_tUintPropertySlot.object;

CQvEPropertyInt* CQvEPropertyInt::Uint()
{
    // Built with the global objects, before the entry function.
    return g_pUintProperty;
}

void CQvEPropertyInt::Read(CQvEUtilFileTXT& file, CQvEString&, void* member)
{
    CheckNumberAhead(file);
    int32_t v = file.GetInteger();
    std::memcpy(member, &v, 4);
}

void CQvEPropertyInt::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() >= 4)
    {
        uint32_t v = value.GetUInt32();
        std::memcpy(member, &v, 4);
    }
}

void CQvEPropertyInt::Write(FILE* file, int, const void* member)
{
    int32_t v;
    std::memcpy(&v, member, 4);
    std::fprintf(file, "%d", v);
}

void CQvEPropertyInt::ToValue(CQvEPropertyValue& value, const void* member)
{
    uint32_t v;
    std::memcpy(&v, member, 4);
    value.m_arrChildren.SetCount(0);
    value.SetUInt32(v);
}

void CQvEPropertyInt::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetUInt32(0xFFFFFFFFu);
}

void CQvEPropertyInt::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                                 const CQvEPropertyValue& value)
{
    if (value.GetByteCount() >= 4)
    {
        char key[256];
        FormatKey(key, "PROPNUM_%s", shownName ? shownName : "");
        // A text table's format is checked against the one int it is given.
        if (const char* text = TranslateEditorKey(key))
        {
            const int32_t number = static_cast<int32_t>(value.GetUInt32());
            CopyCaption(dest, destSize, QvEFormatChecked(key, text, {number}).c_str());
            return;
        }
    }
    BaseCaption(dest, destSize, shownName, ownerTypeName);
}

// --- float ---------------------------------------------------------------------

CQvEPropertyFloat::CQvEPropertyFloat(const char* name) : CQvEProperty(name)
{
    m_uValueSize = 4;
    SetValueAlign(4);
}

CQvEPropertyFloat* CQvEPropertyFloat::Instance()
{
    static CQvEProperty* instance = nullptr;
    if (!instance)
        AddOwned(instance = new CQvEPropertyFloat("float"), &instance);
    return static_cast<CQvEPropertyFloat*>(instance);
}

void CQvEPropertyFloat::Read(CQvEUtilFileTXT& file, CQvEString&, void* member)
{
    CheckNumberAhead(file);
    float v = file.GetNumber();
    std::memcpy(member, &v, 4);
}

void CQvEPropertyFloat::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() >= 4)
    {
        uint32_t v = value.GetUInt32();
        std::memcpy(member, &v, 4);
    }
}

void CQvEPropertyFloat::WriteFloat(FILE* file, float v)
{
    if (std::isnan(v))
        v = 0.0f;
    else if (std::isinf(v))
        v = v > 0 ? FLT_MAX : -FLT_MAX; // "inf" would not read back as a number
    std::fprintf(file, "%.08f", static_cast<double>(v));
}

void CQvEPropertyFloat::Write(FILE* file, int, const void* member)
{
    float v;
    std::memcpy(&v, member, 4);
    WriteFloat(file, v);
}

void CQvEPropertyFloat::ToValue(CQvEPropertyValue& value, const void* member)
{
    float v;
    std::memcpy(&v, member, 4);
    if (std::isnan(v))
        v = 0.0f;
    value.m_arrChildren.SetCount(0);
    value.SetFloat(v);
}

void CQvEPropertyFloat::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetUInt32(0xFFFFFFFFu);
}

bool CQvEPropertyFloat::Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b)
{
    if (a.GetByteCount() < 4 || b.GetByteCount() < 4)
        return CQvEPropertyValue::Equal(a, b);
    return std::fabs(a.GetFloat() - b.GetFloat()) < 0.01f;
}

void CQvEPropertyFloat::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                                   const CQvEPropertyValue& value)
{
    if (value.GetByteCount() >= 4 && !IsUnsetBits(value))
    {
        char key[256];
        FormatKey(key, "PROPNUM_%s", shownName ? shownName : "");
        // A text table's format is checked against the one number it is given.
        if (const char* text = TranslateEditorKey(key))
        {
            CopyCaption(dest, destSize, QvEFormatChecked(key, text, {value.GetFloat()}).c_str());
            return;
        }
    }
    BaseCaption(dest, destSize, shownName, ownerTypeName);
}

// --- string --------------------------------------------------------------------

CQvEPropertyString::CQvEPropertyString(const char* name) : CQvEProperty(name)
{
    m_uValueSize = sizeof(CQvEString);
    SetValueAlign(alignof(CQvEString));
}

CQvEPropertyString* CQvEPropertyString::Instance()
{
    static CQvEProperty* instance = nullptr;
    if (!instance)
        AddOwned(instance = new CQvEPropertyString("string"), &instance);
    return static_cast<CQvEPropertyString*>(instance);
}

void CQvEPropertyString::Read(CQvEUtilFileTXT& file, CQvEString&, void* member)
{
    file.GetQuotedString(*static_cast<CQvEString*>(member));
}

void CQvEPropertyString::FromValue(const CQvEPropertyValue& value, void* member)
{
    uint32_t n = value.GetByteCount();
    if (n >= 1)
    {
        const char* text = reinterpret_cast<const char*>(value.GetBytes());
        static_cast<CQvEString*>(member)->AssignSubstring(text, 0, static_cast<unsigned>(strnlen(text, n)));
    }
}

void CQvEPropertyString::Write(FILE* file, int, const void* member)
{
    std::fprintf(file, "\"%s\"", static_cast<const CQvEString*>(member)->c_str());
}

void CQvEPropertyString::ToValue(CQvEPropertyValue& value, const void* member)
{
    value.m_arrChildren.SetCount(0);
    value.SetText(static_cast<const CQvEString*>(member)->c_str());
}

void CQvEPropertyString::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetByte(0);
}

void CQvEPropertyString::ConstructValue(void* member) { new (member) CQvEString(); }

void CQvEPropertyString::DestroyValue(void* member) { static_cast<CQvEString*>(member)->~CQvEString(); }

// --- file names ----------------------------------------------------------------

CQvEPropertyFileNameExtension::CQvEPropertyFileNameExtension(const char* typeName, const char* extension,
                                                             const char* folder)
    : CQvEPropertyString(typeName), m_Extension(extension), m_Folder(folder)
{
}

CQvEPropertyFileNameExtension::CQvEPropertyFileNameExtension(const char* extension, const char* folder,
                                                             bool prefixFolder)
    : CQvEPropertyString(CQvEString::FromFormat("file<%s>", extension ? extension : "").c_str()),
      m_Extension(extension), m_Folder(folder), m_bPrefixFolder(prefixFolder)
{
}

// --- texture -------------------------------------------------------------------

CQvEPropertyTexture::CQvEPropertyTexture(const char* typeName, uint32_t loadFlags)
    : CQvEPropertyFileNameExtension(typeName, "*", "Textures"), m_uLoadFlags(loadFlags)
{
    m_uValueSize = QVE_TEXTURE_HANDLE_SIZE;
    SetValueAlign(QVE_TEXTURE_HANDLE_ALIGN);
}

CQvEPropertyTexture* CQvEPropertyTexture::Instance()
{
    static CQvEProperty* instance = nullptr;
    if (!instance)
        AddOwned(instance = new CQvEPropertyTexture("texture", 0), &instance);
    return static_cast<CQvEPropertyTexture*>(instance);
}

void CQvEPropertyTexture::Assign(void* member, const char* name)
{
    CQvEString stripped(name);
    stripped.RemoveExtension();
    if (std::strncmp(stripped.c_str(), "Textures\\", 9) == 0)
        stripped.EraseLeft(9);
    QvETextureLoad(member, stripped.c_str(), m_uLoadFlags);
}

void CQvEPropertyTexture::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetQuotedString(token);
    Assign(member, token.c_str());
}

void CQvEPropertyTexture::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() >= 1)
        Assign(member, value.GetText());
}

void CQvEPropertyTexture::Write(FILE* file, int, const void* member)
{
    std::fprintf(file, "\"%s\"", QvETextureName(member));
}

void CQvEPropertyTexture::ToValue(CQvEPropertyValue& value, const void* member)
{
    value.m_arrChildren.SetCount(0);
    value.SetText(QvETextureName(member));
}

void CQvEPropertyTexture::ConstructValue(void* member) { QvETextureConstruct(member); }

void CQvEPropertyTexture::DestroyValue(void* member) { QvETextureDestroy(member); }

// --- resource ------------------------------------------------------------------

CQvEPropertyResource::CQvEPropertyResource()
{
    m_uValueSize = sizeof(CQvEResourcePtr);
    SetValueAlign(alignof(CQvEResourcePtr));
}

CQvEPropertyResource* CQvEPropertyResource::Create(int resourceType)
{
    CQvEPropertyResource* p = new CQvEPropertyResource;
    p->Bind(resourceType);
    return p;
}

void CQvEPropertyResource::Bind(int resourceType)
{
    m_iResourceType = resourceType;
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(resourceType);
    SetNameKeepCase(CQvEString::FromFormat("%s%s", "resource_", type ? type->GetName() : "").c_str());
}

void CQvEPropertyResource::Assign(void* member, const char* name)
{
    static_cast<CQvEResourcePtr*>(member)->Find(m_iResourceType, name);
}

void CQvEPropertyResource::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetQuotedString(token);
    Assign(member, token.c_str());
}

void CQvEPropertyResource::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() >= 1)
        Assign(member, value.GetText());
}

void CQvEPropertyResource::Write(FILE* file, int, const void* member)
{
    CQvEGenericObject* object = static_cast<const CQvEResourcePtr*>(member)->Get();
    std::fprintf(file, "\"%s\"", object ? object->GetName().c_str() : "");
}

void CQvEPropertyResource::ToValue(CQvEPropertyValue& value, const void* member)
{
    CQvEGenericObject* object = static_cast<const CQvEResourcePtr*>(member)->Get();
    value.m_arrChildren.SetCount(0);
    value.SetText(object ? object->GetName().c_str() : "");
}

void CQvEPropertyResource::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetByte(0);
}

void CQvEPropertyResource::ConstructValue(void* member) { new (member) CQvEResourcePtr(); }

void CQvEPropertyResource::DestroyValue(void* member) { static_cast<CQvEResourcePtr*>(member)->~CQvEResourcePtr(); }

void CQvEPropertyResource::AddEditorMenuEntries(CQvEProperty*, CQvEUIElement* control)
{
    if (!control)
        return;
    if (!QvEEditorSimpleMode())
        QvEEditorMenuEntry(
            control, HasTranslation("EDITOR_GOTO") ? ::Translate("EDITOR_GOTO") : "EDITOR_GOTO",
            [](CQvEUIElement* c, CQvEProperty* d) {
                // The object that the row names, as the button shows it.
                const char* name = QvEEditorControlText(c);
                const int type = static_cast<CQvEPropertyResource*>(d)->m_iResourceType;
                if (CQvEGenericObject* object = name[0] ? QvESceneFindObject(name, type) : nullptr)
                    QvEEditorSelectObject(object);
            },
            this);
    QvEEditorMenuEntry(
        control, "Vaciar", [](CQvEUIElement* c, CQvEProperty*) { QvEEditorSetControlText(c, "", true); }, this);
}

// --- button --------------------------------------------------------------------

CQvEPropertyButton::CQvEPropertyButton(const char* name, const char* caption, QvEButtonHandler handler, void* context)
    : m_Caption(caption), m_pHandler(handler), m_pContext(context)
{
    SetNameKeepCase(name);
    m_uValueSize = 0;
}

void CQvEPropertyButton::Read(CQvEUtilFileTXT& file, CQvEString&, void*) { file.Expect("nothing"); }

void CQvEPropertyButton::FromValue(const CQvEPropertyValue&, void*) {}

void CQvEPropertyButton::Write(FILE* file, int, const void*) { std::fputs("nothing", file); }

void CQvEPropertyButton::ToValue(CQvEPropertyValue& value, const void*) { value.Clear(); }

// --- array ---------------------------------------------------------------------

CQvEPropertyArray::CQvEPropertyArray() = default;

void CQvEPropertyArray::Init(CQvEProperty* element)
{
    m_pElement = element;
    SetNameKeepCase(CQvEString::FromFormat("array<%s>", element ? element->GetName() : "").c_str());
    m_uValueSize = sizeof(TQvEDArray<char>);
    SetValueAlign(alignof(TQvEDArray<char>));
}

void CQvEPropertyArray::ConstructValue(void* member)
{
    if (m_pConstruct)
        m_pConstruct(member);
    else
        CQvEProperty::ConstructValue(member);
}

void CQvEPropertyArray::DestroyValue(void* member)
{
    if (m_pDestroy)
        m_pDestroy(member);
}

void CQvEPropertyArray::SetCount(void* member, uint32_t count)
{
    if (m_pResize)
        m_pResize(member, count, m_pElement && m_pElement->ZeroFillsNewElements());
}

void* CQvEPropertyArray::GetElement(void* member, uint32_t index) const
{
    char* data = m_pData ? static_cast<char*>(m_pData(member)) : nullptr;
    return data ? data + static_cast<size_t>(index) * m_uElementSize : nullptr;
}

const void* CQvEPropertyArray::GetElement(const void* member, uint32_t index) const
{
    return GetElement(const_cast<void*>(member), index);
}

void* CQvEPropertyArray::AddElement(void* member)
{
    uint32_t n = GetCount(member);
    SetCount(member, n + 1);
    return GetCount(member) == n + 1 ? GetElement(member, n) : nullptr;
}

void CQvEPropertyArray::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    SetCount(member, 0);
    file.Expect("{");
    while (m_pElement)
    {
        char next = file.PeekChar();
        if (next == 0)
            ReportMissingBrace(file, GetName());
        if (next == 0 || next == '}')
            break;
        int before = file.GetOffset();
        uint32_t n = GetCount(member);
        void* element = AddElement(member);
        if (!element)
            break;
        m_pElement->Read(file, token, element);
        if (file.GetOffset() == before)
        {
            // The element took nothing (a value of another kind): drop it and
            // pass over one word so that the array cannot grow for ever.
            SetCount(member, n);
            file.GetToken(token);
            if (file.GetOffset() == before)
                break;
        }
    }
    file.GetChar();
}

void CQvEPropertyArray::FromValue(const CQvEPropertyValue& value, void* member)
{
    uint32_t n = value.GetChildCount();
    SetCount(member, n);
    if (!m_pElement || GetCount(member) != n)
        return;
    for (uint32_t i = 0; i < n; ++i)
        m_pElement->FromValue(value.GetChild(i), GetElement(member, i));
}

void CQvEPropertyArray::Write(FILE* file, int depth, const void* member)
{
    std::fputc('\n', file);
    WriteTabs(file, depth);
    std::fputs("{\n", file);
    uint32_t n = GetCount(member);
    for (uint32_t i = 0; i < n && m_pElement; ++i)
    {
        WriteTabs(file, depth + 1);
        m_pElement->Write(file, depth + 1, GetElement(member, i));
        std::fputc('\n', file);
    }
    WriteTabs(file, depth);
    std::fputc('}', file);
}

void CQvEPropertyArray::ToValue(CQvEPropertyValue& value, const void* member)
{
    value.m_arrBytes.SetCount(0);
    uint32_t n = GetCount(member);
    value.SetChildCount(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvEPropertyValue& child = value.GetChild(i);
        child.m_uId = 0;
        child.Clear();
        if (m_pElement)
            m_pElement->ToValue(child, GetElement(member, i));
        child.m_uId = 0;
    }
}

void CQvEPropertyArray::MakeUnsetValue(CQvEPropertyValue& value) { value.Clear(); }

void CQvEPropertyArray::GetChildId(const CQvEPropertyValue&, int index, CQvEPropertyId& child)
{
    char name[CQvEPropertyId::NAME_CHARS + 1];
    std::snprintf(name, sizeof(name), "%d %s", index, m_pElement ? m_pElement->GetName() : "");
    child.SetName(name);
    child.m_pProperty = m_pElement;
}

CQvEProperty* CQvEPropertyArray::GetShownChild(int n, CQvEString& name, CQvEString& typeName)
{
    if (n != 0)
        return nullptr;
    name = m_pElement ? m_pElement->GetName() : "";
    typeName = "";
    return m_pElement;
}

namespace {

// The array clipboard of the editor: an element and the descriptor it belongs to.
struct SArrayClipboard
{
    CQvEProperty* m_pElement = nullptr;
    CQvEPropertyValue m_tValue;
};
SArrayClipboard& ArrayClipboard()
{
    static SArrayClipboard s_clipboard;
    return s_clipboard;
}

// What a menu entry edits: the array and the element row it was opened on.
struct SArrayEntryEdit
{
    CQvEPropertyArray* m_pArray;
    uint32_t m_uIndex;
    int m_iAction;
};

enum : int
{
    kRemove,
    kInsert,
    kPaste
};

void EditArrayAt(CQvEPropertyValue& array, void* context)
{
    const auto* edit = static_cast<const SArrayEntryEdit*>(context);
    const uint32_t index = std::min(edit->m_uIndex, array.GetChildCount());
    if (edit->m_iAction == kRemove)
    {
        if (index < array.GetChildCount())
            array.RemoveChild(index, false);
        return;
    }
    CQvEPropertyValue element;
    if (edit->m_iAction == kPaste)
        element = ArrayClipboard().m_tValue;
    else if (edit->m_pArray->m_pElement)
        edit->m_pArray->m_pElement->MakeUnsetValue(element);
    array.InsertChild(element, index);
}

// The element index of the row the menu was opened on: its path ends in "<index> <type>".
bool RowIndex(const CQvEUIElement* control, uint32_t& index)
{
    const char* last = QvEEditorControlPathLast(control);
    if (!std::isdigit(static_cast<unsigned char>(last[0])))
        return false;
    index = static_cast<uint32_t>(std::strtoul(last, nullptr, 10));
    return true;
}

void RunArrayEntry(CQvEUIElement* control, CQvEProperty* descriptor, int action)
{
    auto* array = static_cast<CQvEPropertyArray*>(descriptor);
    uint32_t index = 0;
    if (!array || !RowIndex(control, index))
        return;
    // Another element type's copy is not pasted.
    if (action == kPaste && (!array->m_pElement || ArrayClipboard().m_pElement != array->m_pElement))
        return;
    SArrayEntryEdit edit{array, index, action};
    QvEEditorEditSingleParent(control, &EditArrayAt, &edit);
}

void CopyArrayEntry(CQvEUIElement* control, CQvEProperty* descriptor)
{
    auto* array = static_cast<CQvEPropertyArray*>(descriptor);
    uint32_t index = 0;
    if (!array || !RowIndex(control, index))
        return;
    // The row's own value, as the object holds it.
    struct SCopy
    {
        uint32_t m_uIndex;
        CQvEPropertyValue m_tValue;
        bool m_bFound = false;
    } copy{index, {}};
    QvEEditorReadSingleParent(
        control,
        [](CQvEPropertyValue& value, void* context) {
            auto* c = static_cast<SCopy*>(context);
            if (c->m_uIndex < value.GetChildCount())
            {
                c->m_tValue = value.GetChild(c->m_uIndex);
                c->m_bFound = true;
            }
        },
        &copy);
    if (!copy.m_bFound)
        return;
    ArrayClipboard().m_pElement = array->m_pElement;
    ArrayClipboard().m_tValue = copy.m_tValue;
}

} // namespace

void CQvEPropertyArray::AddEditorMenuEntries(CQvEProperty* owner, CQvEUIElement* control)
{
    // The entries go on the rows of the array's elements.
    if (owner != this || !control)
        return;
    char key[256];
    std::snprintf(key, sizeof key, "PROPNAME_%s_%s", GetName(), m_pElement ? m_pElement->GetName() : "");
    const char* translated = ::Translate(key);
    char element[256];
    std::snprintf(element, sizeof element, "%s",
                  translated[0] ? translated : (m_pElement ? m_pElement->GetName() : ""));
    for (char* c = element; *c; ++c)
        *c = QvToLower(*c);
    const struct
    {
        const char* key;
        void (*handler)(CQvEUIElement*, CQvEProperty*);
    } entries[] = {
        {"EDITOR_REMOVE", [](CQvEUIElement* c, CQvEProperty* d) { RunArrayEntry(c, d, kRemove); }},
        {"EDITOR_INSERT", [](CQvEUIElement* c, CQvEProperty* d) { RunArrayEntry(c, d, kInsert); }},
        {"EDITOR_COPY", &CopyArrayEntry},
        {"EDITOR_PASTE", [](CQvEUIElement* c, CQvEProperty* d) { RunArrayEntry(c, d, kPaste); }},
    };
    for (const auto& entry : entries)
    {
        // A translated caption is a format of the element's name, checked before use.
        const CQvEString caption = QvEFormatChecked(entry.key, ::Translate(entry.key), {element});
        QvEEditorMenuEntry(control, caption.c_str(), entry.handler, this);
    }
}

void CQvEPropertyArray::ClearEditorClipboard()
{
    ArrayClipboard().m_pElement = nullptr;
    ArrayClipboard().m_tValue = CQvEPropertyValue();
}

// --- shader parameter types ------------------------------------------------------

CQvEProperty* DescriptorForShaderType(const char* typeName)
{
    if (!typeName)
        return nullptr;
    if (std::strcmp(typeName, "int") == 0)
        return CQvEPropertyInt::Instance();
    if (std::strcmp(typeName, "uint") == 0)
        return CQvEPropertyInt::Uint();
    if (std::strcmp(typeName, "float") == 0)
        return CQvEPropertyFloat::Instance();
    if (std::strcmp(typeName, "float2") == 0)
        return BuildVector2Description();
    if (std::strcmp(typeName, "float3") == 0)
        return CQvEPropertyVector3::Instance();
    if (std::strcmp(typeName, "float4") == 0)
        return BuildVector4Description();
    if (std::strcmp(typeName, "float4x4") == 0)
        return BuildMatrix4x4Description();
    if (std::strcmp(typeName, "float3x3") == 0)
        return CQvEProperty::Find("matrix3x3");
    if (std::strcmp(typeName, "sampler") == 0 || std::strcmp(typeName, "Texture2D") == 0 ||
        std::strcmp(typeName, "TextureCube") == 0)
        return CQvEPropertyTexture::Instance();
    return nullptr;
}

const char* ShaderTypeName(CQvEProperty* p)
{
    if (!p)
        return "unknown";
    if (p == CQvEPropertyInt::Instance())
        return "int";
    if (p == CQvEPropertyInt::Uint())
        return "uint";
    if (p == CQvEPropertyFloat::Instance())
        return "float";
    if (p == BuildVector2Description())
        return "float2";
    if (p == CQvEPropertyVector3::Instance())
        return "float3";
    if (p == BuildVector4Description() || (CQvEProperty::Find("color") == p))
        return "float4";
    if (p == BuildMatrix4x4Description() || CQvEProperty::Find("4xmatrix4x4") == p)
        return "float4x4";
    if (CQvEProperty::Find("matrix3x3") == p)
        return "float3x3";
    if (p == CQvEPropertyTexture::Instance())
        return "sampler";
    return "unknown";
}
