// The owner of a behaviour tree: which leaf is active on each path, the nodes
// ticked this frame, and the re-entrant lock that guards both. The player
// derives from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ai/bt/TreeNode.h"
#include "core/QvELocks.h"

namespace myBT {

template <class T> class TreeNodeLeaf;

template <class T> class Subject
{
public:
    struct SActiveLeafSlot
    {
        TreeNodeLeaf<T>* m_pPrevious = nullptr;
        TreeNodeLeaf<T>* m_pActive = nullptr;
    };

    // Holds the subject's lock for a scope; the lock is re-entrant.
    class Lock
    {
    public:
        explicit Lock(const Subject& subject) : m_rLock(subject.m_csSubject) { m_rLock.Enter(); }
        ~Lock() { m_rLock.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CQvECriticalSection& m_rLock;
    };

    Subject() = default;
    virtual ~Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Told, under the lock, when a path's active leaf changes.
    virtual void OnLeafActivated(TreeNodeLeaf<T>*) {}

    // Called by an action from its Tick. When the leaf is new on the path, the
    // old one leaves (interrupted when it was still running) before the new
    // one enters, all inside the lock.
    void SetActiveLeaf(const std::string& path, TreeNodeLeaf<T>* leaf)
    {
        if (!leaf)
            return;
        Lock lock(*this);
        SActiveLeafSlot& slot = m_mapActiveLeaves[path];
        if (slot.m_pActive == leaf)
            return;
        TreeNodeLeaf<T>* old = slot.m_pActive;
        slot.m_pPrevious = old;
        if (old)
            old->OnExit(old->GetStatus() == STATUS_RUNNING);
        leaf->OnEnter();
        slot.m_pActive = leaf;
        OnLeafActivated(leaf);
    }

    void AppendVisited(TreeNode<T>* node)
    {
        Lock lock(*this);
        m_arrVisitedNodes.push_back(node);
    }
    void ClearVisited()
    {
        Lock lock(*this);
        m_arrVisitedNodes.clear();
    }
    // Forgets every path's leaves (the tree they belonged to is gone).
    void ClearActiveLeaves()
    {
        Lock lock(*this);
        m_mapActiveLeaves.clear();
    }
    // The active leaf of a path, or null.
    TreeNodeLeaf<T>* GetActiveLeaf(const std::string& path) const
    {
        Lock lock(*this);
        auto it = m_mapActiveLeaves.find(path);
        return it == m_mapActiveLeaves.end() ? nullptr : it->second.m_pActive;
    }

    std::map<std::string, SActiveLeafSlot> m_mapActiveLeaves;
    std::vector<TreeNode<T>*> m_arrVisitedNodes;
    mutable CQvECriticalSection m_csSubject;
};

// Ticks a player's tree for one frame: the root goes on the visited list and
// is ticked with the path "1".
template <class T> int32_t TickRoot(TreeNode<T>* root, float dt)
{
    if (!root)
        return STATUS_ERROR;
    if (root->m_pOwner)
        root->m_pOwner->AppendVisited(root);
    return root->Tick("1", dt);
}

} // namespace myBT
