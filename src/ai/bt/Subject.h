// The owner of a behaviour tree: which leaf is active on each path, the nodes
// ticked this frame, and the re-entrant lock that guards both. The player
// derives from it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ai/bt/TreeDescription.h"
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
        // Within a tree pass only the ticking thread touches the pass's own
        // list, which joins the visited list under the lock at the pass's end.
        if (m_bInTreePass)
        {
            m_arrPassVisits.push_back(node);
            return;
        }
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

    // A leaf made by class name for this owner, for the questions that
    // leaves ask of other conditions: made at the first question by `make`
    // and kept, rather than made and freed at each. Such a condition keeps
    // nothing of its own between questions (what it remembers lives in the
    // owner), and any thread may ask it. Null when `make` made nothing, so an
    // unknown class is looked up once. Its own lock, taken for the look-up
    // alone, so that a tree holding another owner's lock may still ask.
    template <class Make>
    TreeNode<T>* FindNamedLeaf(std::string_view className, std::string_view name,
                               const std::vector<SDescriptionArg>& args, Make&& make)
    {
        std::lock_guard<std::mutex> lock(m_tNamedLeavesLock);
        for (const SNamedLeaf& entry : m_arrNamedLeaves)
            if (entry.m_sClass == className && entry.m_sName == name && SameArgs(entry.m_arrArgs, args))
                return entry.m_pLeaf.get();
        m_arrNamedLeaves.push_back(
            SNamedLeaf{std::string(className), std::string(name), args, std::unique_ptr<TreeNode<T>>(make())});
        return m_arrNamedLeaves.back().m_pLeaf.get();
    }

    // One pass of the tree (TickRoot): the visits it makes are handed to the
    // visited list in one go, so the lock is taken once a pass rather than
    // once a node ticked. Passes do not nest; an inner one leaves it to the outer.
    class TreePass
    {
    public:
        explicit TreePass(Subject& subject) : m_rSubject(subject), m_bOwns(!subject.m_bInTreePass)
        {
            m_rSubject.m_bInTreePass = true;
        }
        ~TreePass()
        {
            if (!m_bOwns)
                return;
            m_rSubject.m_bInTreePass = false;
            Lock lock(m_rSubject);
            std::vector<TreeNode<T>*>& visits = m_rSubject.m_arrPassVisits;
            m_rSubject.m_arrVisitedNodes.insert(m_rSubject.m_arrVisitedNodes.end(), visits.begin(), visits.end());
            visits.clear();
        }
        TreePass(const TreePass&) = delete;
        TreePass& operator=(const TreePass&) = delete;

    private:
        Subject& m_rSubject;
        bool m_bOwns;
    };

    std::map<std::string, SActiveLeafSlot> m_mapActiveLeaves;
    std::vector<TreeNode<T>*> m_arrVisitedNodes;
    mutable CQvECriticalSection m_csSubject;

private:
    struct SNamedLeaf
    {
        std::string m_sClass;
        std::string m_sName;
        std::vector<SDescriptionArg> m_arrArgs;
        std::unique_ptr<TreeNode<T>> m_pLeaf;
    };
    static bool SameArgs(const std::vector<SDescriptionArg>& a, const std::vector<SDescriptionArg>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].m_bQuoted != b[i].m_bQuoted || a[i].m_sText != b[i].m_sText)
                return false;
        return true;
    }

    std::vector<SNamedLeaf> m_arrNamedLeaves;
    std::mutex m_tNamedLeavesLock;
    // The ticking thread's alone while a pass runs (one thread ticks a tree).
    bool m_bInTreePass = false;
    std::vector<TreeNode<T>*> m_arrPassVisits;
};

// Ticks a player's tree for one frame: the root goes on the visited list and
// is ticked with the path "1", all in one pass.
template <class T> int32_t TickRoot(TreeNode<T>* root, float dt)
{
    if (!root)
        return STATUS_ERROR;
    if (!root->m_pOwner)
        return root->Tick("1", dt);
    typename Subject<T>::TreePass pass(*root->m_pOwner);
    root->m_pOwner->AppendVisited(root);
    return root->Tick("1", dt);
}

} // namespace myBT
