#include "reflection/QvEProperty.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/QvECase.h"
#include "core/QvEFormat.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEPropertyValue.h"

namespace {

using NameKey = std::array<unsigned char, 32>;

// The last 32 characters of the name, upper-cased, zero-padded.
NameKey MakeKey(const char* name)
{
    char buffer[33] = {};
    size_t n = name ? std::strlen(name) : 0;
    const char* tail = n > 32 ? name + (n - 32) : name;
    if (tail)
        std::memcpy(buffer, tail, n > 32 ? 32 : n);
    QvStrUpr(buffer);
    NameKey key;
    std::memcpy(key.data(), buffer, 32);
    return key;
}

} // namespace

struct SQvEPropertyNameMap
{
    std::map<NameKey, CQvEProperty*> map;
};

CQvEProperty* CQvEProperty::s_List = nullptr;
uint32_t CQvEProperty::s_UnnamedCount = 0;
SQvEPropertyNameMap* CQvEProperty::s_ByName = nullptr;
// The descriptors the program owns. They are deleted when the application is
// torn down; at exit only the arrays' storage goes (constant-initialised, so
// after every other global object).
TQvEDArray<CQvEProperty*> CQvEProperty::s_Owned;
TQvEDArray<CQvEProperty**> CQvEProperty::s_OwnedSlots;

// ---------------------------------------------------------------------------

void CQvEPropertyId::SetName(const char* name)
{
    size_t n = name ? std::strlen(name) : 0;
    if (n > NAME_CHARS)
        n = NAME_CHARS;
    if (n)
        std::memcpy(m_szName, name, n);
    m_szName[n] = 0;
}

bool CQvEPropertyId::NameEquals(const char* name) const
{
    return std::strncmp(m_szName, name ? name : "", NAME_CHARS) == 0;
}

// ---------------------------------------------------------------------------

CQvEProperty::CQvEProperty()
{
    m_Name.Format("UNKNOWN_%d", static_cast<int>(s_UnnamedCount));
    ++s_UnnamedCount;
    Link();
}

CQvEProperty::CQvEProperty(const char* name) : m_Name(name)
{
    QvStrUpr(m_Name.data);
    Link();
}

void CQvEProperty::Link()
{
    m_pPrev = nullptr;
    m_pNext = s_List;
    if (s_List)
        s_List->m_pPrev = this;
    s_List = this;
    if (s_ByName)
        s_ByName->map.emplace(MakeKey(m_Name.c_str()), this);
}

CQvEProperty::~CQvEProperty()
{
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else if (s_List == this)
        s_List = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    m_pNext = m_pPrev = nullptr;
    DiscardByName();
}

CQvEProperty& CQvEProperty::operator=(const CQvEProperty& other)
{
    if (this != &other)
    {
        m_Name = other.m_Name;
        m_uValueSize = other.m_uValueSize;
        m_uValueAlign = other.m_uValueAlign;
        DiscardByName();
    }
    return *this;
}

void CQvEProperty::SetName(const char* name)
{
    m_Name = name;
    QvStrUpr(m_Name.data);
    DiscardByName();
}

void CQvEProperty::SetNameKeepCase(const char* name)
{
    m_Name = name;
    DiscardByName();
}

void CQvEProperty::DiscardByName()
{
    delete s_ByName;
    s_ByName = nullptr;
}

CQvEProperty* CQvEProperty::Find(const char* name)
{
    if (!s_ByName)
    {
        s_ByName = new SQvEPropertyNameMap;
        // Newest first; an existing key is never replaced, so among
        // descriptors that share a key the newest one is found.
        for (CQvEProperty* p = s_List; p; p = p->m_pNext)
            s_ByName->map.emplace(MakeKey(p->m_Name.c_str()), p);
    }
    auto it = s_ByName->map.find(MakeKey(name));
    return it == s_ByName->map.end() ? nullptr : it->second;
}

void CQvEProperty::AddOwned(CQvEProperty* property, CQvEProperty** slot)
{
    if (property)
        s_Owned.AddUnique(property);
    if (slot)
        s_OwnedSlots.AddUnique(slot);
}

void CQvEProperty::DestroyOwned()
{
    DiscardByName();
    TQvEDArray<CQvEProperty*>& owned = s_Owned;
    while (owned.count > 0)
    {
        CQvEProperty* p = owned[owned.count - 1];
        owned.SetCount(owned.count - 1);
        delete p;
    }
    TQvEDArray<CQvEProperty**>& slots = s_OwnedSlots;
    for (uint32_t i = 0; i < slots.count; ++i)
        *slots[i] = nullptr;
    slots.SetCount(0);
}

// --- default slot behaviour ------------------------------------------------

void CQvEProperty::MakeUnsetValue(CQvEPropertyValue& value) { value.Clear(); }

bool CQvEProperty::ChangesChildRows() { return false; }
bool CQvEProperty::ShowsChildRows() { return true; }
bool CQvEProperty::IsChildShown(const CQvEPropertyValue&, int) { return true; }
void CQvEProperty::GetChildId(const CQvEPropertyValue&, int, CQvEPropertyId&) {}
int CQvEProperty::GetShownChildCount() { return 0; }
CQvEProperty* CQvEProperty::GetShownChild(int, CQvEString&, CQvEString&) { return nullptr; }
bool CQvEProperty::ZeroFillsNewElements() { return false; }

// Kinds without a control of their own show only their label.
CQvEUIElement* CQvEProperty::CreateEditorControl(const CQvEPropertyValue&, const char*, const char*) { return nullptr; }

void CQvEProperty::ReadEditorControl(CQvEPropertyValue&, CQvEUIElement*) {}
void CQvEProperty::AddEditorMenuEntries(CQvEProperty*, CQvEUIElement*) {}

bool CQvEProperty::Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b)
{
    return CQvEPropertyValue::Equal(a, b);
}

void CQvEProperty::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                              const CQvEPropertyValue&)
{
    BaseCaption(dest, destSize, shownName, ownerTypeName);
}

const char* CQvEProperty::GetTypeName(const CQvEPropertyValue&) { return m_Name.c_str(); }
bool CQvEProperty::IsStruct() { return false; }
bool CQvEProperty::IsEnum() { return false; }
bool CQvEProperty::IsStringFrom() { return false; }
bool CQvEProperty::IsPickedInScene() { return false; }
bool CQvEProperty::IsObjectList() { return false; }
bool CQvEProperty::BlocksChildSceneEdit() { return false; }
bool CQvEProperty::IsArray() { return false; }
void CQvEProperty::BeginSceneEdit(CQvEGenericObject*, int) {}
void CQvEProperty::EndSceneEdit(CQvEGenericObject*, int) {}
bool CQvEProperty::HandleSceneInput(float, void*) { return false; }
void CQvEProperty::RenderSceneOverlay(void*) {}
bool CQvEProperty::Translate(CQvEPropertyValue&, const CQvEVector3&) { return false; }

bool CQvEProperty::TranslateTree(CQvEPropertyValue& value, const CQvEVector3& offset)
{
    bool changed = Translate(value, offset);
    for (uint32_t i = 0; i < value.GetChildCount(); ++i)
    {
        CQvEPropertyId child;
        GetChildId(value, static_cast<int>(i), child);
        if (child.m_pProperty && child.m_pProperty->TranslateTree(value.GetChild(i), offset))
            changed = true;
    }
    return changed;
}

void CQvEProperty::ConstructValue(void* member)
{
    if (m_uValueSize)
        std::memset(member, 0, m_uValueSize);
}

void CQvEProperty::DestroyValue(void*) {}

// --- reading diagnostics -------------------------------------------------------

void CheckNumberAhead(CQvEUtilFileTXT& file)
{
    int at = file.GetOffset();
    CQvEString token;
    if (file.GetToken(token, true) && !std::strchr("+-.1234567890", token.c_str()[0]))
    {
        LogPrintf("#\xA1[Engine] En el fichero '%s':%d se esperaba un número y se ha encontrado '%s'\n",
                  file.GetFileName(), file.GetLineNumber(), token.c_str());
    }
    file.SetOffset(at);
}

void ReportMissingBrace(CQvEUtilFileTXT& file, const char* typeName)
{
    LogPrintf("#\xA1[Engine] En el fichero '%s':%d falta '}' al final de un '%s'.\n", file.GetFileName(),
              file.GetLineNumber(), typeName ? typeName : "");
}

// --- captions ----------------------------------------------------------------

const char* TranslateEditorKey(const char* key)
{
    if (!QvEEditorSimpleMode() || !key)
        return nullptr;
    char upper[256];
    CopyCaption(upper, sizeof(upper), key);
    QvStrUpr(upper);
    if (!HasTranslation(upper))
        return nullptr;
    return Translate(upper);
}

bool CopyTranslatedCaption(char* dest, size_t destSize, const char* key)
{
    const char* text = TranslateEditorKey(key);
    if (!text)
        return false;
    CopyCaption(dest, destSize, text);
    return true;
}

void FormatKey(char (&key)[256], const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int n = QvVsnprintf(key, sizeof(key), fmt, args);
    va_end(args);
    if (n < 0 || n >= static_cast<int>(sizeof(key)))
        key[sizeof(key) - 1] = 0;
}

void BlanksToUnderscores(char* key)
{
    for (char* p = key; p && *p; ++p)
        if (*p == ' ')
            *p = '_';
}

void CopyCaption(char* dest, size_t destSize, const char* src)
{
    if (!dest || destSize == 0)
        return;
    size_t n = src ? std::strlen(src) : 0;
    if (n >= destSize)
        n = destSize - 1;
    if (n)
        std::memcpy(dest, src, n);
    dest[n] = 0;
}

void CQvEProperty::BaseCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName)
{
    if (!shownName)
        shownName = "";
    if (!ownerTypeName)
        ownerTypeName = "";
    char key[256];
    const char* space = std::strchr(shownName, ' ');
    if (space)
    {
        const char* rest = space + 1;
        FormatKey(key, "PROPNAME_%s_%s", ownerTypeName, rest);
        const char* text = TranslateEditorKey(key);
        CQvEString caption(text ? text : rest);
        bool digits = space > shownName;
        for (const char* p = shownName; p < space; ++p)
            if (*p < '0' || *p > '9')
                digits = false;
        if (digits)
        {
            CQvEString prefix;
            prefix.AssignSubstring(shownName, 0, static_cast<unsigned>(space - shownName));
            caption.AppendFormat(" %d", std::atoi(prefix.c_str()) + 1);
        }
        CopyCaption(dest, destSize, caption.c_str());
        return;
    }
    FormatKey(key, "PROPNAME_%s_%s", ownerTypeName, shownName);
    const char* text = TranslateEditorKey(key);
    CopyCaption(dest, destSize, text ? text : shownName);
}
