#pragma once
// Reading the competitions' saved-data nodes without creating what is
// missing: an absent key reads as 0, false or the unset date.
#include <cstdint>

#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObject.h"

namespace QvnCompSaved {
inline CQvnJObject* Find(CQvnJObject* node, const char* name)
{
    return node ? node->FindChild(CQvnJObject::HashKey(name)) : nullptr;
}

inline uint32_t ReadUInt(CQvnJObject* node, const char* name)
{
    CQvnJObject* child = Find(node, name);
    return child ? child->GetUInt() : 0u;
}

inline int32_t ReadInt(CQvnJObject* node, const char* name)
{
    CQvnJObject* child = Find(node, name);
    return child ? child->GetInt() : 0;
}

inline bool ReadBool(CQvnJObject* node, const char* name)
{
    CQvnJObject* child = Find(node, name);
    return child ? child->GetBool() : false;
}

// A node that is not of date type reads as the unset date.
inline CQvnDate ReadDate(CQvnJObject* node, const char* name)
{
    CQvnJObject* child = Find(node, name);
    if (!child || child->GetType() != CQvnJObject::E_DATE)
        return CQvnDate();
    const uint8_t* cell = child->GetValueCell();
    const int year = static_cast<int16_t>(uint16_t(cell[0]) | uint16_t(cell[1]) << 8);
    return CQvnDate(cell[3], cell[2], year);
}

inline uint32_t NumChildren(CQvnJObject* node) { return node ? node->GetNumChildren() : 0u; }
} // namespace QvnCompSaved
