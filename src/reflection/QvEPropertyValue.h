// Value trees: the descriptor-independent form of a member's value. Leaves
// hold raw bytes in the encoding of their descriptor; inner nodes hold one
// child per structure field or array element.
#pragma once

#include <cstdint>
#include <new>

#include "core/QvEDArray.h"
#include "reflection/QvEProperty.h"

class CQvEPropertyValue
{
public:
    CQvEPropertyValue() = default;
    CQvEPropertyValue(const CQvEPropertyValue& other);
    CQvEPropertyValue& operator=(const CQvEPropertyValue& other);
    ~CQvEPropertyValue();

    // Empties the bytes and the children (the id stays).
    void Clear();

    // --- leaf data -----------------------------------------------------------
    uint32_t GetByteCount() const { return m_arrBytes.count; }
    const unsigned char* GetBytes() const { return m_arrBytes.count ? &m_arrBytes[0] : nullptr; }
    void SetBytes(const void* data, uint32_t count);
    void SetUInt32(uint32_t v);
    void SetInt32(int32_t v) { SetUInt32(static_cast<uint32_t>(v)); }
    void SetFloat(float v);
    void SetByte(unsigned char v) { SetBytes(&v, 1); }
    // A text and its terminating zero.
    void SetText(const char* text);
    // 4 bytes read little-endian; 0 when there are fewer than 4 bytes.
    uint32_t GetUInt32() const;
    float GetFloat() const;
    // The bytes as a zero-terminated text: "" without bytes.
    const char* GetText() const;
    // True when the bytes hold a zero-terminated text.
    bool HasText() const;

    // --- children --------------------------------------------------------------
    uint32_t GetChildCount() const { return m_arrChildren.count; }
    CQvEPropertyValue& GetChild(uint32_t i) { return m_arrChildren[i]; }
    const CQvEPropertyValue& GetChild(uint32_t i) const { return m_arrChildren[i]; }
    void SetChildCount(uint32_t n);
    CQvEPropertyValue& AddChild();
    void InsertChild(const CQvEPropertyValue& value, uint32_t index);
    void RemoveChild(uint32_t index, bool swap);

    // Bytes and children equal (ids are not compared).
    static bool Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b);
    static bool DiffChildren(TQvEDArray<uint32_t>& result, const CQvEPropertyValue& a, const CQvEPropertyValue& b);
    static CQvEPropertyValue* FindByPath(CQvEProperty* root, const TQvEDArray<CQvEPropertyId>& path,
                                         CQvEPropertyValue* value);
    bool ReplaceText(const char* oldText, const char* newText);

    uint32_t m_uId = 0;
    TQvEDArray<unsigned char> m_arrBytes;
    TQvEDArray<CQvEPropertyValue> m_arrChildren;
};

// A member that holds a value tree for one field of an object type: the
// field's id in its first 4 bytes and the field's value as its first child.
class CQvEPropertyPropertyValue : public CQvEProperty
{
public:
    explicit CQvEPropertyPropertyValue(int objectType);

    QVE_PROPERTY_VALUE_OVERRIDES;
    bool ChangesChildRows() override { return true; }
    bool ShowsChildRows() override { return true; }
    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void ConstructValue(void* member) override { new (member) CQvEPropertyValue(); }
    void DestroyValue(void* member) override { static_cast<CQvEPropertyValue*>(member)->~CQvEPropertyValue(); }

    int GetObjectType() const { return m_iObjectType; }

private:
    int m_iObjectType;
};

// Writes n tab characters.
void WriteTabs(FILE* file, int n);
