// A node's texts and its parent, which no tick reads, kept apart from the node
// so that the nodes a tick walks lie closer together. The leaves make other conditions
// on the stack to ask them a question, some seventy a match frame: each
// thread keeps a few freed texts for the next node it makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace myBT {

struct SNodeTexts
{
    explicit SNodeTexts(const char* name) : m_sName(name), m_sLabel(m_sName) {}
    void Reset(const char* name)
    {
        m_sName = name;
        m_sLabel = m_sName;
        m_arrFirstPath[0] = "none";
        m_arrFirstPath[1] = "none";
        m_pParent = nullptr;
    }

    // The name under which the trees refer to the node ("!" in front when negated).
    std::string m_sName;
    // The name as given at construction.
    std::string m_sLabel;
    // A leaf's first path (bt/TreeNodeLeaf.h).
    std::string m_arrFirstPath[2] = {"none", "none"};
    // The composite that holds the node (bt/TreeNode.h), as an untyped pointer.
    void* m_pParent = nullptr;
};

namespace detail {

// Plain, so that it can still be read once the thread's list has gone.
inline thread_local bool t_bNodeTextsGone = false;

struct SNodeTextsKept
{
    static constexpr uint32_t kKeep = 32;
    ~SNodeTextsKept()
    {
        t_bNodeTextsGone = true;
        while (m_uCount > 0)
            delete m_aTexts[--m_uCount];
    }
    SNodeTexts* m_aTexts[kKeep] = {};
    uint32_t m_uCount = 0;
};
inline thread_local SNodeTextsKept t_tNodeTextsKept;

} // namespace detail

class NodeTextsPool
{
public:
    struct Release
    {
        void operator()(SNodeTexts* texts) const { Give(texts); }
    };
    using Ptr = std::unique_ptr<SNodeTexts, Release>;

    static Ptr Take(const char* name)
    {
        if (!detail::t_bNodeTextsGone)
        {
            detail::SNodeTextsKept& kept = detail::t_tNodeTextsKept;
            if (kept.m_uCount > 0)
            {
                SNodeTexts* texts = kept.m_aTexts[--kept.m_uCount];
                texts->Reset(name);
                return Ptr(texts);
            }
        }
        return Ptr(new SNodeTexts(name));
    }
    static void Give(SNodeTexts* texts)
    {
        // A node freed while its thread ends, after the thread's list went, frees its texts.
        if (!detail::t_bNodeTextsGone)
        {
            detail::SNodeTextsKept& kept = detail::t_tNodeTextsKept;
            if (kept.m_uCount < detail::SNodeTextsKept::kKeep)
            {
                kept.m_aTexts[kept.m_uCount++] = texts;
                return;
            }
        }
        delete texts;
    }
};

} // namespace myBT
