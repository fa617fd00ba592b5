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

// Finds children by key as FindChild does (the first child with the key), for
// a reader that asks for a few nodes' keys mostly in the order they were
// written: the child after the last one found is looked at first. It is the
// answer when it holds the key and no child before it can: a mark of every
// key before it is kept, and a key whose mark is there is searched for.
class CInOrderFinder
{
public:
    CQvnJObject* Find(CQvnJObject* node, uint32_t key)
    {
        SCursor& c = CursorOf(node);
        const uint32_t count = node->GetNumChildren();
        if (c.next < count)
        {
            CQvnJObject* child = node->GetChildAt(c.next);
            if (child->GetKey() == key && !c.Seen(key))
            {
                c.Mark(key);
                ++c.next;
                return child;
            }
        }
        CQvnJObject* found = node->FindChild(key);
        // Found a little past the cursor (keys left out, or read by another
        // reader): the keys up to it are marked and the cursor moves on.
        for (uint32_t i = c.next; found && i < count && i < c.next + kAhead; ++i)
            if (node->GetChildAt(i) == found)
            {
                for (; c.next <= i; ++c.next)
                    c.Mark(node->GetChildAt(c.next)->GetKey());
                break;
            }
        return found;
    }

private:
    static constexpr uint32_t kAhead = 4;
    struct SCursor
    {
        const CQvnJObject* node = nullptr;
        uint32_t count = 0;
        uint32_t next = 0;
        uint64_t marks[4] = {};
        bool Seen(uint32_t key) const { return (marks[(key >> 6) & 3] >> (key & 63)) & 1; }
        void Mark(uint32_t key) { marks[(key >> 6) & 3] |= uint64_t(1) << (key & 63); }
    };
    // The two nodes asked last (a node and one inside it, read in turn).
    SCursor& CursorOf(const CQvnJObject* node)
    {
        const uint32_t count = node->GetNumChildren();
        for (SCursor& c : m_aCursors)
            if (c.node == node && c.count == count)
                return c;
        m_aCursors[1] = m_aCursors[0];
        m_aCursors[0] = SCursor{node, count};
        return m_aCursors[0];
    }
    SCursor m_aCursors[2];
};

// Gets children by name as GetChild does (the first child with the key, or
// a new one), for a writer that adds many keys to a node: a mark of every
// child's key is kept, so that a key with no mark is known to be new and is
// added without a search through the children.
class CChildMarks
{
public:
    CQvnJObject* Get(CQvnJObject* node, const char* name)
    {
        const uint32_t key = CQvnJObject::HashKey(name);
        SCursor& c = CursorOf(node);
        const uint32_t count = node->GetNumChildren();
        // Children taken away or put in place of others: marked again.
        if (count < c.count ||
            (c.count != 0 && (node->GetChildAt(0) != c.first || node->GetChildAt(c.count - 1) != c.last)))
            c = SCursor{node};
        for (; c.count < count; ++c.count)
            c.Mark(node->GetChildAt(c.count)->GetKey());
        CQvnJObject* child = c.Seen(key) ? node->FindChild(key) : nullptr;
        if (!child)
        {
            child = node->AddChildHashed(key);
            c.Mark(key);
            ++c.count;
        }
        c.first = node->GetChildAt(0);
        c.last = node->GetChildAt(c.count - 1);
        return child;
    }

private:
    struct SCursor
    {
        const CQvnJObject* node = nullptr;
        // The children marked, the first and the last of them.
        uint32_t count = 0;
        const CQvnJObject* first = nullptr;
        const CQvnJObject* last = nullptr;
        uint64_t marks[16] = {};
        bool Seen(uint32_t key) const { return (marks[(key >> 6) & 15] >> (key & 63)) & 1; }
        void Mark(uint32_t key) { marks[(key >> 6) & 15] |= uint64_t(1) << (key & 63); }
    };
    // The two nodes written last (a node and one inside it, written in turn).
    SCursor& CursorOf(const CQvnJObject* node)
    {
        for (SCursor& c : m_aCursors)
            if (c.node == node)
                return c;
        m_aCursors[1] = m_aCursors[0];
        m_aCursors[0] = SCursor{node};
        return m_aCursors[0];
    }
    SCursor m_aCursors[2];
};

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
