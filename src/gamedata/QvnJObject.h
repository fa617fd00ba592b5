#pragma once
// Saved-data tree: every saved game, profile and user travels as a tree of
// typed values whose object keys are FNV-1a hashes of the key names.
#include <atomic>
#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnDate;
class CQvnJObjectSerializer;

namespace qvn_jobject_detail {
// The reader's storage of loaded child lists and byte buffers (one reserved
// range, made once); buffers in it are never freed one by one.
extern std::atomic<uintptr_t> g_uArenaLo;
extern std::atomic<uintptr_t> g_uArenaHi;
inline bool InArena(const void* p)
{
    const auto a = reinterpret_cast<uintptr_t>(p);
    return a >= g_uArenaLo.load(std::memory_order_relaxed) && a < g_uArenaHi.load(std::memory_order_relaxed);
}

// A node's array: a buffer of the reader's storage is left to it, any other
// one freed as usual.
template <class T> class TNodeArray : public TQvEDArray<T>
{
public:
    TNodeArray() = default;
    TNodeArray(const TNodeArray& src) : TQvEDArray<T>(src) {}
    TNodeArray& operator=(const TQvEDArray<T>& src)
    {
        TQvEDArray<T>::operator=(src);
        return *this;
    }
    TNodeArray& operator=(const TNodeArray& src)
    {
        TQvEDArray<T>::operator=(src);
        return *this;
    }
    ~TNodeArray() override { Release(); }
    void Free() override { Release(); }

private:
    void Release()
    {
        if (this->data && !InArena(this->data))
            TQvEDArray<T>::FreeBuffer(this->data);
        this->data = nullptr;
        this->count = 0;
        this->capacity = 0;
    }
};
} // namespace qvn_jobject_detail

class CQvnJObject
{
public:
    // Type codes; the dump uses the same codes and widths.
    enum EType : uint32_t
    {
        E_NONE = 0,
        E_ARRAY = 1,
        E_OBJECT = 2,
        E_TEXT = 3,
        E_BOOL = 4,
        E_INT8 = 5,
        E_UINT8 = 6,
        E_INT16 = 7,
        E_UINT16 = 8,
        E_INT32 = 9,
        E_UINT32 = 10,
        E_INT64 = 11,
        E_UINT64 = 12,
        E_FLOAT = 13,
        E_DOUBLE = 14,
        E_DATE = 15,
        E_HASHED = 16,
        E_LAST_TYPE = E_HASHED
    };

    static constexpr uint32_t EMPTY_NAME_HASH = 0x811C9DC5u;

    CQvnJObject();
    explicit CQvnJObject(const char* name);
    // Shares the source's children (they are pool nodes, owned by nobody).
    CQvnJObject(const CQvnJObject& other);
    CQvnJObject& operator=(const CQvnJObject&) = delete;

    virtual ~CQvnJObject();
    virtual void RemoveChild(uint32_t key);
    virtual void RemoveChild(const char* name);
    virtual CQvnJObject* NewNode();

    // Hashing (signed-byte FNV-1a; stored files depend on the sign extension).
    // Inline, in one pass over the name: every saved key is hashed.
    static uint32_t HashKey(const char* name)
    {
        uint32_t hash = EMPTY_NAME_HASH;
        if (name)
            for (; *name; ++name)
            {
                hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*name)));
                hash *= 0x01000193u;
            }
        return hash;
    }
    static uint32_t HashBytes(const char* text, uint32_t length);

    // Structure.
    bool HasChild(const char* name) const;
    CQvnJObject* GetChild(const char* name);
    CQvnJObject* AddChild(const char* name);
    // AddChild with the name's hash already worked out.
    CQvnJObject* AddChildHashed(uint32_t key);
    CQvnJObject* AddItem();
    CQvnJObject* GetItem(int32_t index);
    CQvnJObject* AddItemAt(int32_t index);
    bool HasItem(int32_t index) const;
    void AppendNode(CQvnJObject* node);
    CQvnJObject* AddNode(uint32_t key, const TQvEDArray<unsigned char>& bytes, const uint8_t value[8], uint32_t type);
    void CopyFrom(const CQvnJObject& source);
    // Back to a new node's state, key kept: no type, value, bytes or children
    // (children a parameter bag owns are deleted).
    void Reset();
    // The first child with that key, or null; creates nothing.
    CQvnJObject* FindChild(uint32_t key) const;

    uint32_t GetKey() const { return m_uKey; }
    uint32_t GetType() const { return m_uType; }
    uint32_t GetNumChildren() const { return m_arrChildren.count; }
    CQvnJObject* GetChildAt(uint32_t position) const
    {
        return position < m_arrChildren.count ? m_arrChildren[position] : nullptr;
    }
    const TQvEDArray<unsigned char>& GetBytes() const { return m_arrBytes; }
    const uint8_t* GetValueCell() const { return m_value; }
    int32_t GetNextIndex() const { return m_iNextIndex; }

    // Typed stores.
    void SetBool(bool value);
    void SetInt8(int8_t value);
    void SetUInt8(uint8_t value);
    void SetInt16(int16_t value);
    void SetUInt16(uint16_t value);
    void SetInt(int32_t value);
    void SetUInt(uint32_t value);
    void SetInt64(int64_t value);
    void SetUInt64(uint64_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetDate(const CQvnDate& date);
    void SetDate(int16_t year, uint8_t month, uint8_t day);
    // Plain text node (type 3): the bytes and a terminating NUL.
    void SetText(const char* text);
    // Hashed text node (type 16): the text goes into the hashed-text table.
    void SetString(const char* text);
    void SetString(const char* text, uint32_t length);
    void SetString(const CQvEString& text);

    // Typed reads. Numeric reads of text nodes parse the text; reading an
    // empty text node gives it a zero-filled buffer first.
    int32_t GetInt();
    uint32_t GetUInt();
    uint32_t GetUIntRaw();
    int64_t GetInt64();
    bool GetBool();
    float GetFloat();
    double GetDouble() const;
    CQvEString GetString();
    CQvEString ToString() const;
    int32_t ParseInt();
    uint32_t ParseUInt();
    float ParseFloat();
    int64_t ParseInt64();

    bool ReadBool(const char* name, bool defaultValue);
    int32_t ReadInt(const char* name, int32_t defaultValue);

    // Hashed-text table.
    static CQvEString& GetHashedString(uint32_t hash);
    static void ClearHashedStrings();
    static uint32_t GetHashedStringCount();
    // Visits the table in ascending hash order.
    template <typename F> static void ForEachHashedString(F&& visit)
    {
        for (const auto& [hash, text] : HashedStringTable())
            visit(hash, text);
    }

    // Node pool.
    static void Preallocate(int32_t count);
    static void FreeMemory();
    static void FreeMemory_bc();
    static void SyncMemory();
    static uint32_t GetPoolBlockCount();
    static uint32_t GetPoolUsedCount();

protected:
    bool IsText() const { return m_uType == E_TEXT || m_uType == E_HASHED; }
    // Whether the node deletes its children (parameter bags do; pool nodes
    // are freed with the pool).
    virtual bool OwnsChildren() const { return false; }
    // Cuts the child list to its first `keep` entries, deleting the others
    // when the node owns them.
    void TruncateChildren(uint32_t keep);
    // Appends to the child list, which doubles when full: a writer adds
    // children one at a time.
    void AppendChild(CQvnJObject* node);
    void RemoveChildren(uint32_t key, bool deleteThem);

    uint32_t m_uKey;
    uint32_t m_uType;
    qvn_jobject_detail::TNodeArray<unsigned char> m_arrBytes;
    uint8_t m_value[8];
    int32_t m_iNextIndex;
    qvn_jobject_detail::TNodeArray<CQvnJObject*> m_arrChildren;

private:
    static const std::map<uint32_t, CQvEString>& HashedStringTable();
    void EnsureTextBuffer(uint32_t size);
    void StoreScalar(uint32_t type, const void* value, uint32_t width);

    friend class CQvnJObjectSerializer;
};

// A parameter bag that lives outside the save and load cycle: it owns its
// children, which are heap nodes.
class CQvnJParam : public CQvnJObject
{
public:
    CQvnJParam();
    explicit CQvnJParam(const char* name);
    CQvnJParam(const CQvnJParam&) = delete;
    CQvnJParam& operator=(const CQvnJParam&) = delete;

    ~CQvnJParam() override;
    void RemoveChild(uint32_t key) override;
    void RemoveChild(const char* name) override;
    CQvnJObject* NewNode() override;

protected:
    bool OwnsChildren() const override { return true; }
};
