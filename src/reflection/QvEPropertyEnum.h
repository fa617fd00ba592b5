// Enumerations (a member holding one of a closed set of named values,
// written by name) and one-byte flag sets (written in hexadecimal).
#pragma once

#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "reflection/QvEProperty.h"

class CQvEPropertyEnumBase : public CQvEProperty
{
public:
    // width: bytes of a member, 1 or 4.
    CQvEPropertyEnumBase(const char* name, uint32_t width);

    // Registers one member; a name or value already present keeps its first registration.
    void AddValue(uint32_t value, const char* name, bool hidden = false);

    // -1 when no member has that name (names are case-sensitive).
    int32_t ValueOfName(const char* name) const;
    // Null when no member has that value.
    const char* NameOfValue(uint32_t value) const;
    // The first value, in ascending order, whose name has that CRC-32; -1 when none.
    int32_t ValueOfChecksum(uint32_t crc) const;
    int32_t PositionOfValue(uint32_t value) const;
    bool IsHidden(uint32_t value) const;

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override;
    bool IsEnum() override { return true; }

    std::map<CQvEString, int32_t> names;
    std::map<uint32_t, CQvEString> values;
    TQvEDArray<uint32_t> hiddenValues;

protected:
    uint32_t Load(const void* member) const;
    void Store(void* member, uint32_t value) const;
    uint32_t Unset() const { return m_uValueSize == 1 ? 0xFFu : 0xFFFFFFFFu; }
};

// One class per member type: 8-bit members for unsigned char, 32-bit otherwise.
template <class T> class CQvEPropertyEnum : public CQvEPropertyEnumBase
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 4, "enumeration members are 1 or 4 bytes");

public:
    explicit CQvEPropertyEnum(const char* name) : CQvEPropertyEnumBase(name, sizeof(T) == 1 ? 1 : 4) {}
};

// One byte copied as it is into and out of value trees.
class CQvEPropertyByte : public CQvEProperty
{
public:
    explicit CQvEPropertyByte(const char* name);

    void FromValue(const CQvEPropertyValue& value, void* member) override;
    void ToValue(CQvEPropertyValue& value, const void* member) override;
};

// Eight flag bits, written "0x%02x".
class CQvEPropertyFlags8 : public CQvEPropertyByte
{
public:
    explicit CQvEPropertyFlags8(const char* name = "flags8");

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override;
    void Write(FILE* file, int depth, const void* member) override;
    void MakeUnsetValue(CQvEPropertyValue& value) override;
    QVE_PROPERTY_EDITOR_OVERRIDES;
};
