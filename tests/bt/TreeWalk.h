#pragma once
// Walking a built tree: nodes by kind, by name and by block number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bt/BT.h"

namespace treewalk {

// N of "selector_N", "asercion_N", "and_N" or "or_N"; -1 for any other name.
inline int32_t BlockNumber(const std::string& name)
{
    for (const char* prefix : {"selector_", "asercion_", "and_", "or_"})
    {
        const std::string head(prefix);
        if (name.size() > head.size() && name.compare(0, head.size(), head) == 0)
            return std::atoi(name.c_str() + head.size());
    }
    return -1;
}

struct SKinds
{
    int32_t m_iSelectors = 0, m_iAsercions = 0, m_iAnds = 0, m_iOrs = 0, m_iConditions = 0, m_iActions = 0;
    int32_t Leaves() const { return m_iConditions + m_iActions; }
    int32_t All() const { return m_iSelectors + m_iAsercions + m_iAnds + m_iOrs + Leaves(); }
};

// The nodes below `node`, by kind; anything else fails the test.
template <class T> void CountKinds(const myBT::TreeNode<T>* node, SKinds& kinds)
{
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        const myBT::TreeNode<T>* child = node->GetChild(i);
        switch (child->GetType())
        {
        case myBT::KIND_SELECTOR: ++kinds.m_iSelectors; break;
        case myBT::KIND_ASSERT: ++kinds.m_iAsercions; break;
        case myBT::KIND_AND: ++kinds.m_iAnds; break;
        case myBT::KIND_OR: ++kinds.m_iOrs; break;
        case myBT::KIND_CONDITION: ++kinds.m_iConditions; break;
        case myBT::KIND_ACTION: ++kinds.m_iActions; break;
        default: ADD_FAILURE() << "unexpected kind of " << child->GetName(); break;
        }
        CountKinds(child, kinds);
    }
}

// Every node below `node` with that name, depth first.
template <class T>
void FindAll(const myBT::TreeNode<T>* node, const std::string& name, std::vector<const myBT::TreeNode<T>*>& out)
{
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        const myBT::TreeNode<T>* child = node->GetChild(i);
        if (child->GetName() == name)
            out.push_back(child);
        FindAll(child, name, out);
    }
}

// The only node below `node` with that name; null (and a failure) otherwise.
template <class T> const myBT::TreeNode<T>* FindOne(const myBT::TreeNode<T>* node, const std::string& name)
{
    std::vector<const myBT::TreeNode<T>*> found;
    FindAll(node, name, found);
    EXPECT_EQ(found.size(), 1u) << name;
    return found.size() == 1 ? found[0] : nullptr;
}

// "name(child, child)", the whole shape of a node at a glance.
template <class T> std::string Shape(const myBT::TreeNode<T>* node)
{
    if (!node)
        return "<none>";
    std::string out = node->GetName();
    if (node->GetChildCount() == 0)
        return out;
    out += "(";
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        out += (i ? ", " : "") + Shape(node->GetChild(i));
    return out + ")";
}

// The block numbers of the selectors below `node`, depth first.
template <class T> void SelectorBlocks(const myBT::TreeNode<T>* node, std::vector<int32_t>& out)
{
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        const myBT::TreeNode<T>* child = node->GetChild(i);
        if (child->GetType() == myBT::KIND_SELECTOR)
            out.push_back(BlockNumber(child->GetName()));
        SelectorBlocks(child, out);
    }
}

} // namespace treewalk
