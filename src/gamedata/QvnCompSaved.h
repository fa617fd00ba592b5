#pragma once
// Reading saved-data nodes without creating what is missing: one typed
// reader for every saving class. An absent key reads as the caller's
// `missing` value (0, false or the unset date unless given).
#include <cstdint>

#include "core/QvEString.h"
#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObject.h"

namespace QvnCompSaved {
inline CQvnJObject* Find(CQvnJObject* node, const char* name)
{
    return node ? node->FindChild(CQvnJObject::HashKey(name)) : nullptr;
}

inline uint32_t NumChildren(CQvnJObject* node) { return node ? node->GetNumChildren() : 0u; }

// Whether the node holds text (a number read from it would be parsed).
inline bool IsText(const CQvnJObject* node)
{
    return node->GetType() == CQvnJObject::E_TEXT || node->GetType() == CQvnJObject::E_HASHED;
}

// The value of a node itself; a null node reads as `missing`. A date reads
// from a node of date type only.
template <class T> T As(CQvnJObject* node, T missing = T());

template <> inline uint32_t As<uint32_t>(CQvnJObject* node, uint32_t missing)
{
    return node ? node->GetUInt() : missing;
}

template <> inline int32_t As<int32_t>(CQvnJObject* node, int32_t missing) { return node ? node->GetInt() : missing; }

template <> inline int64_t As<int64_t>(CQvnJObject* node, int64_t missing) { return node ? node->GetInt64() : missing; }

template <> inline bool As<bool>(CQvnJObject* node, bool missing) { return node ? node->GetBool() : missing; }

template <> inline float As<float>(CQvnJObject* node, float missing) { return node ? node->GetFloat() : missing; }

template <> inline CQvnDate As<CQvnDate>(CQvnJObject* node, CQvnDate missing)
{
    if (!node || node->GetType() != CQvnJObject::E_DATE)
        return missing;
    const uint8_t* cell = node->GetValueCell();
    const int year = static_cast<int16_t>(uint16_t(cell[0]) | uint16_t(cell[1]) << 8);
    return CQvnDate(cell[3], cell[2], year);
}

template <> inline CQvEString As<CQvEString>(CQvnJObject* node, CQvEString missing)
{
    return node ? node->GetString() : missing;
}

// A number that never comes from a text node: saved text is not parsed as a
// number, it reads as `missing`.
template <class T> T AsNumber(CQvnJObject* node, T missing = T())
{
    return node && !IsText(node) ? As<T>(node, missing) : missing;
}

// The value under `key`.
template <class T> T Read(CQvnJObject* node, const char* key, T missing = T())
{
    return As<T>(Find(node, key), missing);
}

// A number under `key`, never read from a text node.
template <class T> T ReadNumber(CQvnJObject* node, const char* key, T missing = T())
{
    return AsNumber<T>(Find(node, key), missing);
}

inline uint32_t ReadUInt(CQvnJObject* node, const char* name) { return Read<uint32_t>(node, name); }
inline int32_t ReadInt(CQvnJObject* node, const char* name) { return Read<int32_t>(node, name); }
inline bool ReadBool(CQvnJObject* node, const char* name) { return Read<bool>(node, name); }
// A node that is not of date type reads as the unset date.
inline CQvnDate ReadDate(CQvnJObject* node, const char* name) { return Read<CQvnDate>(node, name); }
} // namespace QvnCompSaved
