// The base of the nodes with children. The list does not own its children:
// DeleteChildren is what frees a subtree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bt/Subject.h"
#include "bt/TreeNode.h"
#include "core/QvECrc32.h"

namespace myBT {

template <class T> class TreeNodeComposite : public TreeNode<T>
{
public:
    TreeNodeComposite(Subject<T>* owner, const char* name) : TreeNode<T>(owner, name)
    {
        // Most have two children (a block's selector and assertion): their
        // list lies beside them.
        m_arrChildren.reserve(2);
    }

    TreeNode<T>* AddChild(TreeNode<T>* child) override
    {
        if (child)
        {
            m_arrChildren.push_back(child);
            child->SetParent(this);
        }
        return this;
    }
    void RemoveChild(TreeNode<T>* child) override
    {
        auto it = std::find(m_arrChildren.begin(), m_arrChildren.end(), child);
        if (!child || it == m_arrChildren.end())
            return;
        m_arrChildren.erase(it);
        child->SetParent(nullptr);
    }
    // Final, so that the composites' own ticks read their list directly.
    uint32_t GetChildCount() const final { return static_cast<uint32_t>(m_arrChildren.size()); }
    TreeNode<T>* GetChild(uint32_t index) const final { return m_arrChildren[index]; }
    void Restart() override
    {
        this->RestartSelf();
        for (TreeNode<T>* child : m_arrChildren)
            child->Restart();
    }
    // The run time's incremental shuffle: for each place i from 1 on, a place
    // j in 0..i drawn 15 bits at a time until the draw can reach i. Draws come
    // from the calling thread's own generator.
    void ShuffleChildren() override
    {
        for (uint32_t i = 1; i < m_arrChildren.size(); ++i)
        {
            uint32_t reach = QV_RAND_MAX;
            uint32_t draw = static_cast<uint32_t>(QvRand());
            while (reach < i && reach != 0xFFFFFFFFu)
            {
                reach = (reach << 15) | QV_RAND_MAX;
                draw = (draw << 15) | static_cast<uint32_t>(QvRand());
            }
            std::swap(m_arrChildren[i], m_arrChildren[draw % (i + 1)]);
        }
    }
    void ReverseChildren() override { std::reverse(m_arrChildren.begin(), m_arrChildren.end()); }
    void Reset() override
    {
        for (TreeNode<T>* child : m_arrChildren)
            child->Reset();
    }
    void PropagateHook() override
    {
        for (TreeNode<T>* child : m_arrChildren)
            child->PropagateHook();
    }
    void DeleteChildren() override
    {
        for (TreeNode<T>* child : m_arrChildren)
        {
            child->DeleteChildren();
            delete child;
        }
        m_arrChildren.clear();
    }

protected:
    // Puts a child on its owner's visited list before ticking it.
    static void Visit(TreeNode<T>* child)
    {
        if (child->m_pOwner)
            child->m_pOwner->AppendVisited(child);
    }
    // Visit(first), then Visit(second).
    static void VisitPair(TreeNode<T>* first, TreeNode<T>* second)
    {
        if (first->m_pOwner && first->m_pOwner == second->m_pOwner) [[likely]]
            first->m_pOwner->AppendVisitedPair(first, second);
        else
        {
            Visit(first);
            Visit(second);
        }
    }

public:
    NodeList<TreeNode<T>*> m_arrChildren;
};

} // namespace myBT
