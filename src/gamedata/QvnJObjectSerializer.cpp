#include "gamedata/QvnJObjectSerializer.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectPool.h"
#include "platform/win/Files.h"

namespace {
// Payload width of a scalar type code; 0 for containers and byte strings.
uint32_t ScalarWidth(uint32_t type)
{
    switch (type)
    {
    case CQvnJObject::E_BOOL:
    case CQvnJObject::E_INT8:
    case CQvnJObject::E_UINT8: return 1;
    case CQvnJObject::E_INT16:
    case CQvnJObject::E_UINT16: return 2;
    case CQvnJObject::E_INT32:
    case CQvnJObject::E_UINT32:
    case CQvnJObject::E_FLOAT:
    case CQvnJObject::E_DATE:
    case CQvnJObject::E_HASHED: return 4;
    case CQvnJObject::E_INT64:
    case CQvnJObject::E_UINT64:
    case CQvnJObject::E_DOUBLE: return 8;
    default: return 0;
    }
}

bool IsContainer(uint32_t type) { return type == CQvnJObject::E_ARRAY || type == CQvnJObject::E_OBJECT; }

// Collects the dump in memory and hands it to the file in large pieces.
class CWriter
{
public:
    explicit CWriter(FILE* file) : m_file(file), m_buffer(new uint8_t[CHUNK]) {}

    void U32(uint32_t v)
    {
        if (m_used + 4 > CHUNK)
            Flush();
        QvEPutU32LE(m_buffer.get() + m_used, v);
        m_used += 4;
    }
    void Bytes(const void* data, size_t size)
    {
        if (size == 0)
            return;
        if (m_used + size > CHUNK)
        {
            Flush();
            if (size > CHUNK)
            {
                // Longer than the buffer: straight to the file.
                if (m_ok && fwrite(data, 1, size, m_file) != size)
                    m_ok = false;
                return;
            }
        }
        memcpy(m_buffer.get() + m_used, data, size);
        m_used += size;
    }
    bool Finish()
    {
        Flush();
        if (m_ok && fflush(m_file) != 0)
            m_ok = false;
        return m_ok;
    }
    bool Ok() const { return m_ok; }

private:
    void Flush()
    {
        if (m_ok && m_used != 0 && fwrite(m_buffer.get(), 1, m_used, m_file) != m_used)
            m_ok = false;
        m_used = 0;
    }

    static constexpr size_t CHUNK = 64 * 1024;
    FILE* m_file;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_used = 0;
    bool m_ok = true;
};
} // namespace

// --- Writing ------------------------------------------------------------------

int CQvnJObjectSerializer::Dump(CQvnJObject& tree, FILE* file)
{
    CQvEProfileScope scope("CQvnJObjectSerializer::Dump");
    if (!file)
        return -1;
    CWriter out(file);

    // The hashed-text table, ascending by hash.
    const uint32_t entries = CQvnJObject::GetHashedStringCount();
    out.U32(entries);
    CQvnJObject::ForEachHashedString([&out](uint32_t hash, const CQvEString& text) {
        out.U32(hash);
        out.U32(text.Length());
        out.Bytes(text.c_str(), text.Length());
    });

    // The nodes in pre-order, without recursion.
    struct SOpen
    {
        const CQvnJObject* node;
        uint32_t next;
    };
    std::vector<SOpen> open;
    int written = 0;
    const CQvnJObject* node = &tree;
    for (;;)
    {
        if (node)
        {
            const uint32_t type = node->m_uType;
            if (type > CQvnJObject::E_LAST_TYPE)
            {
                LogPrintf("#![JObject] Dump: type code %u is not a saved-data type\n", type);
                return -1;
            }
            out.U32(node->m_uKey);
            out.U32(type);
            if (IsContainer(type))
            {
                if (open.size() >= MAX_DEPTH)
                {
                    LogPrintf("#![JObject] Dump: the tree is nested deeper than %u levels\n", MAX_DEPTH);
                    return -1;
                }
                out.U32(node->m_arrChildren.count);
                open.push_back({node, 0});
            }
            else if (const uint32_t width = ScalarWidth(type))
                out.Bytes(node->m_value, width);
            else
            {
                const uint32_t n = node->m_arrBytes.count;
                out.U32(n);
                if (n)
                    out.Bytes(&node->m_arrBytes[0], n);
            }
            if (!out.Ok())
                break;
        }
        if (open.empty())
            break;
        SOpen& top = open.back();
        if (top.next < top.node->m_arrChildren.count)
        {
            node = top.node->m_arrChildren[top.next++];
            ++written;
        }
        else
        {
            open.pop_back();
            node = nullptr;
            if (open.empty())
                break;
        }
    }
    return out.Finish() ? written : -1;
}

// --- Reading ------------------------------------------------------------------

namespace {
const char* const kLoadError = "#¡[JObject] Load: %s\n";
// Longest child list reserved at once; with MAX_DEPTH open containers a
// damaged file reserves a few megabytes at most.
constexpr uint32_t MAX_RESERVED = 1024;
} // namespace

bool CQvnJObjectSerializer::Load(CQvnJObject& tree, FILE* file)
{
    CQvEProfileScope scope("CQvnJObjectSerializer::Load");
    if (!file)
        return false;
    // Fields of a few bytes each: read ahead (the file outlives the reader).
    CQvEByteReader in(file, true);

    // The text table goes into a table of its own first, so that a damaged
    // dump leaves the global one as it was.
    std::map<uint32_t, CQvEString> texts;
    uint32_t entries = 0;
    if (!in.U32(entries))
    {
        LogPrintf(kLoadError, "the file ends before the text table");
        return false;
    }
    if (entries > in.Left() / 8)
    {
        LogPrintf(kLoadError, "the text table counts more entries than the file holds");
        return false;
    }
    for (uint32_t i = 0; i < entries; ++i)
    {
        uint32_t hash = 0, length = 0;
        if (!in.U32(hash) || !in.U32(length))
        {
            LogPrintf(kLoadError, "the file ends inside the text table");
            return false;
        }
        if (length > in.Left())
        {
            LogPrintf(kLoadError, "a text of the text table is longer than the file");
            return false;
        }
        CQvEString& text = texts[hash];
        std::vector<char> bytes(length);
        if (length && !in.Bytes(bytes.data(), length))
        {
            LogPrintf(kLoadError, "the file ends inside a text");
            return false;
        }
        text.AssignSubstring(length ? bytes.data() : "", 0, length);
    }

    // What the root was, to put it back when the nodes are damaged.
    const uint32_t oldKey = tree.m_uKey;
    const uint32_t oldType = tree.m_uType;
    const TQvEDArray<unsigned char> oldBytes(tree.m_arrBytes);
    uint8_t oldValue[8];
    memcpy(oldValue, tree.m_value, 8);
    const int32_t oldNext = tree.m_iNextIndex;
    const uint32_t oldChildren = tree.m_arrChildren.count;

    struct SParent
    {
        CQvnJObject* node;
        uint32_t left;
    };
    std::vector<SParent> stack;
    const char* problem = nullptr;

    // A pool node's bytes and child list come from the reader's storage,
    // which the pool gives back with its nodes; the root's are its own, and
    // so are those of a parameter bag's nodes, which outlive the pool.
    CQvnJObjectPool& pool = CQvnJObjectPool::Get();

    // Reads one node's fields; a container's child count is checked and returned.
    auto readNode = [&](CQvnJObject& node, uint32_t& children, bool pooled) -> bool {
        uint32_t key = 0, type = 0;
        if (!in.U32(key) || !in.U32(type))
            return (problem = "the file ends inside a node"), false;
        if (type > CQvnJObject::E_LAST_TYPE)
            return (problem = "a node has an unknown type code"), false;
        node.m_uKey = key;
        node.m_uType = type;
        memset(node.m_value, 0, 8);
        children = 0;
        if (IsContainer(type))
        {
            if (!in.U32(children))
                return (problem = "the file ends inside a node"), false;
            if (children > in.Left() / 8)
                return (problem = "a node counts more children than the file holds"), false;
            return true;
        }
        if (const uint32_t width = ScalarWidth(type))
        {
            if (!in.Bytes(node.m_value, width))
                return (problem = "the file ends inside a value"), false;
            return true;
        }
        uint32_t n = 0;
        if (!in.U32(n))
            return (problem = "the file ends inside a node"), false;
        if (n > in.Left())
            return (problem = "a text node is longer than the file"), false;
        if (n)
        {
            if (pooled && node.m_arrBytes.data == nullptr)
                if (void* storage = pool.TakeArena(n))
                {
                    node.m_arrBytes.data = static_cast<unsigned char*>(storage);
                    node.m_arrBytes.capacity = n;
                }
            node.m_arrBytes.SetCount(n);
            if (!in.Bytes(&node.m_arrBytes[0], n))
                return (problem = "the file ends inside a text"), false;
        }
        return true;
    };

    // A container's list takes its counted children at once rather than
    // growing a step at a time; up to a bound, so that the open containers of
    // a damaged file, each counting the whole rest of it, reserve little.
    auto reserve = [&pool](CQvnJObject& node, uint32_t children, bool pooled) {
        if (pooled && children != 0 && node.m_arrChildren.data == nullptr)
            if (void* storage = pool.TakeArena(size_t(children) * sizeof(CQvnJObject*)))
            {
                node.m_arrChildren.data = static_cast<CQvnJObject**>(storage);
                node.m_arrChildren.capacity = children;
                return;
            }
        const uint64_t want = uint64_t(node.m_arrChildren.count) + children;
        if (children > 4 && children <= MAX_RESERVED && node.m_arrChildren.capacity < want)
            node.m_arrChildren.Reallocate(static_cast<uint32_t>(want));
    };

    uint32_t rootChildren = 0;
    bool ok = readNode(tree, rootChildren, false);
    if (ok && IsContainer(tree.m_uType))
    {
        reserve(tree, rootChildren, false);
        stack.push_back({&tree, rootChildren});
    }
    while (ok && !stack.empty())
    {
        SParent& top = stack.back();
        if (top.left == 0)
        {
            stack.pop_back();
            continue;
        }
        CQvnJObject* parent = top.node;
        --top.left;
        CQvnJObject* node = parent->NewNode();
        const bool pooled = !parent->OwnsChildren();
        uint32_t children = 0;
        ok = readNode(*node, children, pooled);
        if (!ok)
        {
            if (parent->OwnsChildren())
                delete node;
            break;
        }
        parent->AppendNode(node);
        if (IsContainer(node->m_uType))
        {
            if (stack.size() >= MAX_DEPTH)
            {
                problem = "the data is nested too deep";
                ok = false;
            }
            else
            {
                reserve(*node, children, pooled);
                stack.push_back({node, children});
            }
        }
    }

    if (!ok)
    {
        LogPrintf(kLoadError, problem ? problem : "damaged data");
        // Put the root back as it was; nodes of a parameter bag are its own.
        tree.TruncateChildren(oldChildren);
        tree.m_uKey = oldKey;
        tree.m_uType = oldType;
        tree.m_arrBytes = oldBytes;
        memcpy(tree.m_value, oldValue, 8);
        tree.m_iNextIndex = oldNext;
        return false;
    }

    for (auto& [hash, text] : texts)
        CQvnJObject::GetHashedString(hash) = text;
    return true;
}

bool CQvnJObjectSerializer::Load(CQvnJObject& tree, const char* path)
{
    // Program paths use backslashes and may differ from the disk in case.
    FILE* file = path ? fopen(plat::ResolveDiskPath(path).c_str(), "rb") : nullptr;
    if (!file)
    {
        LogPrintf("#¡[JObject] Load: cannot open '%s'\n", path ? path : "");
        return false;
    }
    const bool ok = Load(tree, file);
    fclose(file);
    return ok;
}
