// A player's behaviour: the tree of his demarcation. The tree builders live
// above the match (ai/) and install themselves here at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ai/bt/IBehaviour.h"

// The behaviour types: one for each single bit 0..17 of a demarcation mask.
inline constexpr int32_t kQvBehaviourTypeCount = 18;

template <class T> class CQvBehaviour : public myBT::IBehaviour<T>
{
public:
    // Fills a root with the tree of a behaviour type.
    using PFNBuildTree = void (*)(int32_t type, myBT::TreeNode<T>* root);

    CQvBehaviour(myBT::Subject<T>* owner, int32_t type) : myBT::IBehaviour<T>(owner), m_iType(type) {}

    // The tree of the behaviour's type; types above 17 (and a program whose
    // builders are not installed) build nothing.
    void BuildTree() override
    {
        if (s_pfnBuildTree && m_iType >= 0 && m_iType < kQvBehaviourTypeCount)
            s_pfnBuildTree(m_iType, this->m_pRoot);
    }
    int32_t GetBehaviourType() const { return m_iType; }

    static void InstallTreeBuilder(PFNBuildTree build) { s_pfnBuildTree = build; }
    static PFNBuildTree GetTreeBuilder() { return s_pfnBuildTree; }

    // The bit index of the demarcation mask.
    int32_t m_iType;

private:
    static inline PFNBuildTree s_pfnBuildTree = nullptr;
};

// The behaviour type of a demarcation mask: the index of its single bit
// 0..17; -1 for any other mask (none, several bits, "Indefinida").
inline int32_t GetBehaviourTypeForDemarcacion(uint32_t mask)
{
    for (int32_t bit = 0; bit < kQvBehaviourTypeCount; ++bit)
        if (mask == (1u << bit))
            return bit;
    return -1;
}

// The text of the path down to a leaf, top first, for the debug overlay: a
// selector left through its second child shows its failed guard as "->!g"
// ("[...]" after it when it has more children), an Asercion passed through
// its guard as "->|g|", any other node but the root as "->name".
template <class T> std::string ComposeActivePath(const myBT::TreeNode<T>* leaf)
{
    std::string path;
    const myBT::TreeNode<T>* below = nullptr;
    for (const myBT::TreeNode<T>* node = leaf; node; below = node, node = node->m_pParent)
    {
        const int32_t kind = node->GetType();
        if (kind == myBT::KIND_SELECTOR && node->GetChildCount() > 0 &&
            node->GetChild(0)->GetType() == myBT::KIND_ASSERT)
        {
            const myBT::TreeNode<T>* asercion = node->GetChild(0);
            if (below && below->GetType() == myBT::KIND_ASSERT)
                continue;
            const std::string guard = asercion->GetChildCount() > 0 ? asercion->GetChild(0)->GetName() : "";
            path.insert(0, "->!" + guard + (node->GetChildCount() > 2 ? "[...]" : ""));
        }
        else if (kind == myBT::KIND_ASSERT)
            path.insert(0, "->|" + (node->GetChildCount() > 0 ? node->GetChild(0)->GetName() : std::string()) + "|");
        else if (node->GetName() != "root")
            path.insert(0, "->" + node->GetName());
    }
    return path;
}

// The debug lines of a header and path: the "!!" of a failed negated guard
// cancel out; then the guards passed (between "|") and, of the last stretch,
// the last failed guard and the leaf.
std::vector<std::string> SplitActivePathLines(const std::string& header, const std::string& path);
