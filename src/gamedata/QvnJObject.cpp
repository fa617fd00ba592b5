#include "gamedata/QvnJObject.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "core/QvEProfiler.h"
#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObjectPool.h"

static_assert(std::endian::native == std::endian::little, "the value cell is little-endian");

namespace {
// The hashed-text table: hash -> text, ascending. One per program.
std::map<uint32_t, CQvEString>& HashedStrings()
{
    static std::map<uint32_t, CQvEString> table;
    return table;
}

// The entries found last, by the hash's low bits: a loaded tree's texts are
// a few hundred, each read many times. Entries of the map stay in place
// until it is cleared, which empties this too.
struct SRecentText
{
    uint32_t hash;
    CQvEString* text;
};
constexpr uint32_t kRecentTexts = 1024;
SRecentText g_aRecentTexts[kRecentTexts];

void ClearHashedTable()
{
    HashedStrings().clear();
    for (SRecentText& r : g_aRecentTexts)
        r.text = nullptr;
}

// The first sizeof(T) bytes of a value cell, without conversion.
template <class T> T CellAs(const uint8_t* cell)
{
    T v;
    memcpy(&v, cell, sizeof(v));
    return v;
}

uint32_t Fnv1a(const char* text, uint32_t length)
{
    uint32_t hash = CQvnJObject::EMPTY_NAME_HASH;
    for (uint32_t i = 0; i < length; ++i)
    {
        // Signed char, sign-extended: stored files depend on it.
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        hash *= 0x01000193u;
    }
    return hash;
}
} // namespace

// --- Hashing ----------------------------------------------------------------

uint32_t CQvnJObject::HashBytes(const char* text, uint32_t length) { return Fnv1a(text, length); }

// --- Construction -------------------------------------------------------------

CQvnJObject::CQvnJObject() : m_uKey(EMPTY_NAME_HASH), m_uType(E_NONE), m_iNextIndex(0)
{
    memset(m_value, 0, sizeof(m_value));
}

CQvnJObject::CQvnJObject(const char* name) : m_uKey(HashKey(name)), m_uType(E_NONE), m_iNextIndex(0)
{
    memset(m_value, 0, sizeof(m_value));
}

CQvnJObject::CQvnJObject(const CQvnJObject& other)
    : m_uKey(other.m_uKey), m_uType(other.m_uType), m_arrBytes(other.m_arrBytes), m_iNextIndex(other.m_iNextIndex),
      m_arrChildren(other.m_arrChildren)
{
    memcpy(m_value, other.m_value, sizeof(m_value));
}

CQvnJObject::~CQvnJObject() = default;

// --- Structure ----------------------------------------------------------------

CQvnJObject* CQvnJObject::NewNode() { return CQvnJObjectPool::Get().NewNode(); }

void CQvnJObject::AppendChild(CQvnJObject* node)
{
    TQvEDArray<CQvnJObject*>& list = m_arrChildren;
    if (list.count == list.capacity && list.capacity >= 4)
        list.Reallocate(list.capacity < 0x80000000u ? list.capacity * 2 : 0xFFFFFFFFu);
    list.Append(node);
}

CQvnJObject* CQvnJObject::FindChild(uint32_t key) const
{
    for (uint32_t i = 0; i < m_arrChildren.count; ++i)
        if (m_arrChildren[i]->m_uKey == key)
            return m_arrChildren[i];
    return nullptr;
}

bool CQvnJObject::HasChild(const char* name) const { return FindChild(HashKey(name)) != nullptr; }

CQvnJObject* CQvnJObject::GetChild(const char* name)
{
    CQvnJObject* child = FindChild(HashKey(name));
    return child ? child : AddChild(name);
}

CQvnJObject* CQvnJObject::AddChild(const char* name) { return AddChildHashed(HashKey(name)); }

CQvnJObject* CQvnJObject::AddChildHashed(uint32_t key)
{
    m_uType = E_OBJECT;
    CQvnJObject* node = NewNode();
    node->m_uKey = key;
    AppendChild(node);
    m_iNextIndex = static_cast<int32_t>(node->m_uKey + 1);
    return node;
}

CQvnJObject* CQvnJObject::AddItem()
{
    if (m_uType != E_OBJECT)
        m_uType = E_ARRAY;
    CQvnJObject* node = NewNode();
    node->m_uKey = static_cast<uint32_t>(m_iNextIndex);
    AppendChild(node);
    ++m_iNextIndex;
    return node;
}

CQvnJObject* CQvnJObject::GetItem(int32_t index)
{
    CQvnJObject* child = FindChild(static_cast<uint32_t>(index));
    return child ? child : AddItemAt(index);
}

CQvnJObject* CQvnJObject::AddItemAt(int32_t index)
{
    if (m_uType != E_OBJECT)
        m_uType = E_ARRAY;
    CQvnJObject* node = NewNode();
    node->m_uKey = static_cast<uint32_t>(index);
    AppendChild(node);
    m_iNextIndex = (m_iNextIndex > index ? m_iNextIndex : index) + 1;
    return node;
}

bool CQvnJObject::HasItem(int32_t index) const { return FindChild(static_cast<uint32_t>(index)) != nullptr; }

void CQvnJObject::RemoveChildren(uint32_t key, bool deleteThem)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_arrChildren.count; ++i)
    {
        CQvnJObject* child = m_arrChildren[i];
        if (child->m_uKey == key)
        {
            if (deleteThem)
                delete child;
        }
        else
            m_arrChildren[kept++] = child;
    }
    m_arrChildren.SetCount(kept);
}

void CQvnJObject::RemoveChild(uint32_t key) { RemoveChildren(key, false); }

void CQvnJObject::RemoveChild(const char* name) { RemoveChildren(HashKey(name), false); }

void CQvnJObject::AppendNode(CQvnJObject* node)
{
    AppendChild(node);
    m_iNextIndex = static_cast<int32_t>(node->m_uKey + 1);
}

CQvnJObject* CQvnJObject::AddNode(uint32_t key, const TQvEDArray<unsigned char>& bytes, const uint8_t value[8],
                                  uint32_t type)
{
    CQvnJObject* node = NewNode();
    AppendChild(node);
    node->m_uKey = key;
    node->m_arrBytes = bytes;
    memcpy(node->m_value, value, sizeof(node->m_value));
    node->m_uType = type;
    m_iNextIndex = static_cast<int32_t>(key + 1);
    return node;
}

void CQvnJObject::CopyFrom(const CQvnJObject& source)
{
    if (&source == this)
        return;
    m_uType = source.m_uType;
    m_arrBytes = source.m_arrBytes;
    memcpy(m_value, source.m_value, sizeof(m_value));
    m_iNextIndex = source.m_iNextIndex;
    // The old children go only once the copy is made: the source may be one
    // of them, or lie below one.
    const TQvEDArray<CQvnJObject*> old(m_arrChildren);
    m_arrChildren.SetCount(0);
    for (uint32_t i = 0; i < source.m_arrChildren.count; ++i)
    {
        const CQvnJObject* child = source.m_arrChildren[i];
        CQvnJObject* copy = AddNode(child->m_uKey, child->m_arrBytes, child->m_value, child->m_uType);
        copy->CopyFrom(*child);
    }
    // AddNode moved the next index along; the source's own value holds.
    m_iNextIndex = source.m_iNextIndex;
    if (OwnsChildren())
        for (uint32_t i = 0; i < old.count; ++i)
            delete old[i];
}

void CQvnJObject::TruncateChildren(uint32_t keep)
{
    if (keep >= m_arrChildren.count)
        return;
    if (OwnsChildren())
        for (uint32_t i = keep; i < m_arrChildren.count; ++i)
            delete m_arrChildren[i];
    m_arrChildren.SetCount(keep);
}

void CQvnJObject::Reset()
{
    TruncateChildren(0);
    m_uType = E_NONE;
    memset(m_value, 0, sizeof(m_value));
    m_iNextIndex = 0;
    m_arrBytes.SetCount(0);
}

// --- Typed stores -------------------------------------------------------------

void CQvnJObject::StoreScalar(uint32_t type, const void* value, uint32_t width)
{
    memset(m_value, 0, sizeof(m_value));
    memcpy(m_value, value, width);
    m_uType = type;
}

void CQvnJObject::SetBool(bool value)
{
    const uint8_t b = value ? 1 : 0;
    StoreScalar(E_BOOL, &b, 1);
}
void CQvnJObject::SetInt8(int8_t value) { StoreScalar(E_INT8, &value, 1); }
void CQvnJObject::SetUInt8(uint8_t value) { StoreScalar(E_UINT8, &value, 1); }
void CQvnJObject::SetInt16(int16_t value) { StoreScalar(E_INT16, &value, 2); }
void CQvnJObject::SetUInt16(uint16_t value) { StoreScalar(E_UINT16, &value, 2); }
void CQvnJObject::SetInt(int32_t value) { StoreScalar(E_INT32, &value, 4); }
void CQvnJObject::SetUInt(uint32_t value) { StoreScalar(E_UINT32, &value, 4); }
void CQvnJObject::SetInt64(int64_t value) { StoreScalar(E_INT64, &value, 8); }
void CQvnJObject::SetUInt64(uint64_t value) { StoreScalar(E_UINT64, &value, 8); }
void CQvnJObject::SetFloat(float value) { StoreScalar(E_FLOAT, &value, 4); }
void CQvnJObject::SetDouble(double value) { StoreScalar(E_DOUBLE, &value, 8); }

void CQvnJObject::SetDate(int16_t year, uint8_t month, uint8_t day)
{
    uint8_t cell[4];
    memcpy(cell, &year, 2);
    cell[2] = month;
    cell[3] = day;
    StoreScalar(E_DATE, cell, 4);
}

void CQvnJObject::SetDate(const CQvnDate& date)
{
    SetDate(static_cast<int16_t>(date.Year()), static_cast<uint8_t>(date.Month()), static_cast<uint8_t>(date.Day()));
}

void CQvnJObject::SetText(const char* text)
{
    const uint32_t length = text ? static_cast<uint32_t>(strlen(text)) : 0;
    m_arrBytes.SetCount(length + 1);
    if (length)
        memcpy(&m_arrBytes[0], text, length);
    m_arrBytes[length] = 0;
    memset(m_value, 0, sizeof(m_value));
    m_uType = E_TEXT;
}

void CQvnJObject::SetString(const char* text, uint32_t length)
{
    const uint32_t hash = Fnv1a(text, length);
    const uint32_t cell = hash;
    StoreScalar(E_HASHED, &cell, 4);
    GetHashedString(hash).AssignSubstring(text, 0, length);
}

void CQvnJObject::SetString(const char* text)
{
    SetString(text ? text : "", text ? static_cast<uint32_t>(strlen(text)) : 0);
}

void CQvnJObject::SetString(const CQvEString& text) { SetString(text.c_str(), text.Length()); }

// --- Typed reads --------------------------------------------------------------

void CQvnJObject::EnsureTextBuffer(uint32_t size)
{
    if (m_arrBytes.count == 0)
    {
        m_arrBytes.SetCount(size);
        memset(&m_arrBytes[0], 0, size);
    }
}

int32_t CQvnJObject::GetInt()
{
    if (IsText())
    {
        EnsureTextBuffer(4);
        return ParseInt();
    }
    return CellAs<int32_t>(m_value);
}

uint32_t CQvnJObject::GetUInt()
{
    if (IsText())
    {
        EnsureTextBuffer(4);
        return ParseUInt();
    }
    return CellAs<uint32_t>(m_value);
}

uint32_t CQvnJObject::GetUIntRaw()
{
    if (IsText())
    {
        EnsureTextBuffer(4);
        return 0;
    }
    return CellAs<uint32_t>(m_value);
}

int64_t CQvnJObject::GetInt64()
{
    if (IsText())
    {
        EnsureTextBuffer(8);
        return ParseInt64();
    }
    return CellAs<int64_t>(m_value);
}

bool CQvnJObject::GetBool()
{
    if (IsText())
    {
        EnsureTextBuffer(1);
        return ParseInt() != 0;
    }
    return m_value[0] != 0;
}

float CQvnJObject::GetFloat()
{
    if (IsText())
    {
        EnsureTextBuffer(4);
        return ParseFloat();
    }
    return CellAs<float>(m_value);
}

double CQvnJObject::GetDouble() const { return CellAs<double>(m_value); }

CQvEString CQvnJObject::GetString()
{
    // An empty text node reads as the empty text, and keeps a NUL for it.
    if (m_uType == E_TEXT)
        EnsureTextBuffer(1);
    return ToString();
}

CQvEString CQvnJObject::ToString() const
{
    CQvEString text;
    switch (m_uType)
    {
    case E_NONE: break;
    case E_TEXT:
    {
        const char* bytes = reinterpret_cast<const char*>(m_arrBytes.count ? &m_arrBytes[0] : nullptr);
        uint32_t length = 0;
        while (length < m_arrBytes.count && bytes[length])
            ++length;
        if (length)
            text.AssignSubstring(bytes, 0, length);
        break;
    }
    case E_HASHED: text = GetHashedString(CellAs<uint32_t>(m_value)); break;
    case E_BOOL: text = m_value[0] ? "true" : "false"; break;
    case E_INT8: text.Format("%d", static_cast<int>(static_cast<int8_t>(m_value[0]))); break;
    case E_UINT8: text.Format("%u", static_cast<unsigned>(m_value[0])); break;
    case E_INT16: text.Format("%d", static_cast<int>(CellAs<int16_t>(m_value))); break;
    case E_UINT16: text.Format("%u", static_cast<unsigned>(CellAs<uint16_t>(m_value))); break;
    case E_UINT32: text.Format("%u", CellAs<uint32_t>(m_value)); break;
    case E_INT64: text.Format("%lld", static_cast<long long>(CellAs<int64_t>(m_value))); break;
    case E_UINT64: text.Format("%llu", static_cast<unsigned long long>(CellAs<uint64_t>(m_value))); break;
    case E_FLOAT: text.Format("%f", static_cast<double>(CellAs<float>(m_value))); break;
    case E_DOUBLE: text.Format("%f", GetDouble()); break;
    default: // 32-bit signed, dates, containers and unknown codes
        text.Format("%d", CellAs<int32_t>(m_value));
        break;
    }
    return text;
}

int32_t CQvnJObject::ParseInt()
{
    const CQvEString text = m_uType == E_TEXT ? GetString() : ToString();
    // atoi with 32-bit results: out-of-range values saturate.
    const long v = strtol(text.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

uint32_t CQvnJObject::ParseUInt()
{
    const CQvEString text = m_uType == E_TEXT ? GetString() : ToString();
    // strtoul with base 0 and a 32-bit result: out-of-range values saturate,
    // a leading minus negates.
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return 0;
    errno = 0;
    const unsigned long long magnitude = strtoull(p, nullptr, 0);
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    const uint32_t v = static_cast<uint32_t>(magnitude);
    return negative ? 0u - v : v;
}

float CQvnJObject::ParseFloat()
{
    const CQvEString text = m_uType == E_TEXT ? GetString() : ToString();
    return static_cast<float>(atof(text.c_str()));
}

int64_t CQvnJObject::ParseInt64()
{
    const CQvEString text = m_uType == E_TEXT ? GetString() : ToString();
    int f[6] = {0, 0, 0, 0, 0, 0};
    const int n = sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
    if (n < 3)
        return 0;
    struct tm t = {};
    t.tm_year = f[0] - 1900;
    t.tm_mon = f[1] - 1;
    t.tm_mday = f[2];
    t.tm_hour = f[3];
    t.tm_min = f[4];
    t.tm_sec = f[5];
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t));
}

bool CQvnJObject::ReadBool(const char* name, bool defaultValue)
{
    CQvnJObject* child = FindChild(HashKey(name));
    return child ? child->GetBool() : defaultValue;
}

int32_t CQvnJObject::ReadInt(const char* name, int32_t defaultValue)
{
    CQvnJObject* child = FindChild(HashKey(name));
    return child ? child->GetInt() : defaultValue;
}

// --- Hashed-text table --------------------------------------------------------

CQvEString& CQvnJObject::GetHashedString(uint32_t hash)
{
    SRecentText& recent = g_aRecentTexts[hash % kRecentTexts];
    if (recent.text && recent.hash == hash)
        return *recent.text;
    CQvEString& text = HashedStrings()[hash];
    recent = {hash, &text};
    return text;
}

void CQvnJObject::ClearHashedStrings()
{
    CQvEProfileScope scope("CQvnJObject::ClearHashedStrings");
    ClearHashedTable();
}

const std::map<uint32_t, CQvEString>& CQvnJObject::HashedStringTable() { return HashedStrings(); }

uint32_t CQvnJObject::GetHashedStringCount() { return static_cast<uint32_t>(HashedStrings().size()); }

// --- Pool ---------------------------------------------------------------------

void CQvnJObject::Preallocate(int32_t count)
{
    CQvEProfileScope scope("CQvnJObject::Preallocate");
    CQvnJObjectPool::Get().Preallocate(count);
}

void CQvnJObject::FreeMemory()
{
    CQvEProfileScope scope("CQvnJObject::FreeMemory");
    CQvnJObjectPool::Get().ReleaseInBackground();
    ClearHashedTable();
}

void CQvnJObject::FreeMemory_bc()
{
    CQvEProfileScope scope("CQvnJObject::FreeMemory_bc");
    CQvnJObjectPool::Get().ReleaseNow();
    ClearHashedTable();
}

void CQvnJObject::SyncMemory()
{
    CQvEProfileScope scope("CQvnJObject::SyncMemory");
    CQvnJObjectPool::Get().Wait();
}

uint32_t CQvnJObject::GetPoolBlockCount() { return CQvnJObjectPool::Get().GetBlockCount(); }

uint32_t CQvnJObject::GetPoolUsedCount() { return CQvnJObjectPool::Get().GetUsedCount(); }

// --- Parameter bags -----------------------------------------------------------

CQvnJParam::CQvnJParam() = default;

CQvnJParam::CQvnJParam(const char* name) : CQvnJObject(name) {}

CQvnJParam::~CQvnJParam() { TruncateChildren(0); }

void CQvnJParam::RemoveChild(uint32_t key) { RemoveChildren(key, true); }

void CQvnJParam::RemoveChild(const char* name) { RemoveChildren(HashKey(name), true); }

CQvnJObject* CQvnJParam::NewNode() { return new CQvnJParam(); }
