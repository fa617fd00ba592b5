#include "reflection/QvEPropertyEnum.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/QvECrc32.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEEditorControlPort.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEPropertyValue.h"

namespace {

uint32_t NameChecksum(const CQvEString& name)
{
    return Crc32(name.c_str(), static_cast<uint32_t>(std::strlen(name.c_str())));
}

} // namespace

CQvEPropertyEnumBase::CQvEPropertyEnumBase(const char* name, uint32_t width) : CQvEProperty(name)
{
    m_uValueSize = width;
    SetValueAlign(width);
}

void CQvEPropertyEnumBase::AddValue(uint32_t value, const char* name, bool hidden)
{
    CQvEString key(name ? name : "");
    names.emplace(key, static_cast<int32_t>(value));
    values.emplace(value, key);
    if (hidden)
        hiddenValues.Append(value);
}

int32_t CQvEPropertyEnumBase::ValueOfName(const char* name) const
{
    auto it = names.find(CQvEString(name ? name : ""));
    return it == names.end() ? -1 : it->second;
}

const char* CQvEPropertyEnumBase::NameOfValue(uint32_t value) const
{
    auto it = values.find(value);
    return it == values.end() ? nullptr : it->second.c_str();
}

int32_t CQvEPropertyEnumBase::ValueOfChecksum(uint32_t crc) const
{
    for (const auto& entry : values)
        if (NameChecksum(entry.second) == crc)
            return static_cast<int32_t>(entry.first);
    return -1;
}

int32_t CQvEPropertyEnumBase::PositionOfValue(uint32_t value) const
{
    int32_t position = 0;
    for (const auto& entry : values)
    {
        if (entry.first == value)
            return position;
        ++position;
    }
    return -1;
}

bool CQvEPropertyEnumBase::IsHidden(uint32_t value) const
{
    for (uint32_t i = 0; i < hiddenValues.count; ++i)
        if (hiddenValues[i] == value)
            return true;
    return false;
}

uint32_t CQvEPropertyEnumBase::Load(const void* member) const
{
    if (m_uValueSize == 1)
        return *static_cast<const unsigned char*>(member);
    uint32_t v;
    std::memcpy(&v, member, 4);
    return v;
}

void CQvEPropertyEnumBase::Store(void* member, uint32_t value) const
{
    if (m_uValueSize == 1)
        *static_cast<unsigned char*>(member) = static_cast<unsigned char>(value);
    else
        std::memcpy(member, &value, 4);
}

void CQvEPropertyEnumBase::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetQuotedString(token);
    auto it = names.find(token);
    Store(member, it == names.end() ? Unset() : static_cast<uint32_t>(it->second));
}

void CQvEPropertyEnumBase::Write(FILE* file, int, const void* member)
{
    const char* name = NameOfValue(Load(member));
    std::fprintf(file, "\"%s\"", name ? name : "(null)");
}

void CQvEPropertyEnumBase::ToValue(CQvEPropertyValue& value, const void* member)
{
    value.m_arrChildren.SetCount(0);
    auto it = values.find(Load(member));
    value.SetUInt32(it == values.end() ? 0xFFFFFFFFu : NameChecksum(it->second));
}

void CQvEPropertyEnumBase::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() < 4)
        return;
    int32_t v = ValueOfChecksum(value.GetUInt32());
    Store(member, v == -1 ? Unset() : static_cast<uint32_t>(v));
}

void CQvEPropertyEnumBase::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetUInt32(0xFFFFFFFFu);
}

CQvEUIElement* CQvEPropertyEnumBase::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                         const char* ownerTypeName)
{
    const uint32_t held = value.GetByteCount() >= 4 ? value.GetUInt32() : 0xFFFFFFFFu;
    std::vector<const char*> items;
    const std::unique_ptr<bool[]> hidden(new bool[values.size() + 1]);
    int selected = -1;
    // In the order of the values.
    for (const auto& entry : values)
    {
        if (NameChecksum(entry.second) == held)
            selected = static_cast<int>(items.size());
        hidden[items.size()] = IsHidden(entry.first);
        items.push_back(entry.second.c_str());
    }
    return QvEEditorControlPort().ChoiceControl({.value = &value,
                                                 .shownName = shownName,
                                                 .ownerTypeName = ownerTypeName,
                                                 .items = items.data(),
                                                 .itemCount = static_cast<int>(items.size()),
                                                 .selected = selected,
                                                 .hidden = hidden.get()});
}

void CQvEPropertyEnumBase::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    if (QvEEditorControlSelection(control) < 0)
        return;
    value.SetUInt32(NameChecksum(CQvEString(QvEEditorControlText(control))));
}

void CQvEPropertyEnumBase::GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                                      const CQvEPropertyValue& value)
{
    const char* member = nullptr;
    if (value.GetByteCount() >= 4)
    {
        int32_t v = ValueOfChecksum(value.GetUInt32());
        if (v != -1)
            member = NameOfValue(static_cast<uint32_t>(v));
    }
    char key[256];
    FormatKey(key, "PROPENUM_%s_%s", shownName ? shownName : "", member ? member : "");
    BlanksToUnderscores(key);
    if (CopyTranslatedCaption(dest, destSize, key))
        return;
    BaseCaption(dest, destSize, shownName, ownerTypeName);
}

// --- byte and flags ------------------------------------------------------------

CQvEPropertyByte::CQvEPropertyByte(const char* name) : CQvEProperty(name)
{
    m_uValueSize = 1;
    SetValueAlign(1);
}

void CQvEPropertyByte::FromValue(const CQvEPropertyValue& value, void* member)
{
    if (value.GetByteCount() >= 1)
        *static_cast<unsigned char*>(member) = value.GetBytes()[0];
}

void CQvEPropertyByte::ToValue(CQvEPropertyValue& value, const void* member)
{
    value.m_arrChildren.SetCount(0);
    value.SetByte(*static_cast<const unsigned char*>(member));
}

CQvEPropertyFlags8::CQvEPropertyFlags8(const char* name) : CQvEPropertyByte(name) {}

void CQvEPropertyFlags8::Read(CQvEUtilFileTXT& file, CQvEString& token, void* member)
{
    file.GetToken(token);
    const char* t = token.c_str();
    uint32_t result = 255;
    if (t[0] == '0' && t[1] == 'X')
    {
        // "0X%02x": at most two hexadecimal digits.
        const char* p = t + 2;
        uint32_t v = 0;
        int digits = 0;
        while (digits < 2)
        {
            char c = *p;
            int d = c >= '0' && c <= '9'
                        ? c - '0'
                        : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1));
            if (d < 0)
                break;
            v = v * 16 + static_cast<uint32_t>(d);
            ++p;
            ++digits;
        }
        if (digits > 0)
            result = v;
    }
    else
    {
        const char* p = t;
        bool negative = false;
        if (*p == '+' || *p == '-')
        {
            negative = *p == '-';
            ++p;
        }
        uint32_t v = 0;
        const char* digits = p;
        while (*p >= '0' && *p <= '9')
            v = v * 10u + static_cast<uint32_t>(*p++ - '0');
        if (p > digits)
            result = negative ? 0u - v : v;
    }
    *static_cast<unsigned char*>(member) = static_cast<unsigned char>(result & 0xFF);
}

void CQvEPropertyFlags8::Write(FILE* file, int, const void* member)
{
    std::fprintf(file, "0x%02x", *static_cast<const unsigned char*>(member));
}

void CQvEPropertyFlags8::MakeUnsetValue(CQvEPropertyValue& value)
{
    value.Clear();
    value.SetByte(0xFF);
}

CQvEUIElement* CQvEPropertyFlags8::CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                                       const char* ownerTypeName)
{
    const unsigned char byte = value.GetByteCount() ? value.GetBytes()[0] : 0xFF;
    // The popup edits the byte through the button's float copy.
    CQvEPropertyValue copy = value;
    copy.SetFloat(static_cast<float>(byte));
    return QvEEditorControlPort().NumberControl({.buttonValue = &copy,
                                                 .shownName = shownName,
                                                 .ownerTypeName = ownerTypeName,
                                                 .integer = true,
                                                 .fieldNumber = static_cast<float>(byte),
                                                 .minimum = 0.0f,
                                                 .maximum = 255.0f,
                                                 .step = 1.0f});
}

void CQvEPropertyFlags8::ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control)
{
    float number = 0.0f;
    if (!QvEEditorControlNumber(control, number) || !(number >= 0.0f && number <= 255.0f))
        return;
    value.SetByte(static_cast<unsigned char>(number + 0.5f));
}
