// Ticks every child every time, each on a path of its own ("1.1", "1.2"...).
// Policy 1: when any child does so; 2: when all do; 3: restart that child.
#pragma once

#include <string>
#include <vector>

#include "bt/TreeNodeComposite.h"

namespace myBT {

template <class T> class Parallel : public TreeNodeComposite<T>
{
public:
    enum EPolicy : int32_t
    {
        POLICY_NONE = 0,
        POLICY_ANY = 1,
        POLICY_ALL = 2,
        POLICY_RESTART = 3,
    };

    Parallel(Subject<T>* owner, const char* name, int32_t failurePolicy, int32_t successPolicy, int32_t restartPolicy)
        : TreeNodeComposite<T>(owner, name), m_iFailurePolicy(failurePolicy), m_iSuccessPolicy(successPolicy),
          m_iRestartPolicy(restartPolicy)
    {
        this->m_eTickClass = TreeNode<T>::TICK_PARALLEL;
    }

    int32_t GetType() const override { return KIND_PARALLEL; }

    // Success wins over failure; otherwise running.
    int32_t Tick(const std::string& path, float dt) final
    {
        bool anyFailed = false;
        bool allFailed = true;
        bool anySucceeded = false;
        bool allSucceeded = true;
        const uint32_t count = this->GetChildCount();
        for (m_uIndex = 0; m_uIndex < count; ++m_uIndex)
        {
            TreeNode<T>* child = this->GetChild(m_uIndex);
            this->Visit(child);
            const int32_t status = TickNode(child, ChildPath(path, m_uIndex), dt);
            Follow(m_iFailurePolicy, STATUS_FAILURE, status, anyFailed, allFailed, child);
            Follow(m_iSuccessPolicy, STATUS_SUCCESS, status, anySucceeded, allSucceeded, child);
            if (m_iRestartPolicy == POLICY_RESTART && status == STATUS_RESTART)
                child->Restart();
        }
        int32_t result = STATUS_RUNNING;
        if ((m_iFailurePolicy == POLICY_ANY && anyFailed) || (m_iFailurePolicy == POLICY_ALL && allFailed))
            result = STATUS_FAILURE;
        if ((m_iSuccessPolicy == POLICY_ANY && anySucceeded) || (m_iSuccessPolicy == POLICY_ALL && allSucceeded))
            return STATUS_SUCCESS;
        return result;
    }

    int32_t m_iFailurePolicy;
    int32_t m_iSuccessPolicy;
    int32_t m_iRestartPolicy;
    // The child being ticked.
    uint32_t m_uIndex = 0;

private:
    // "path.n" of the child at index n - 1. The tree is ticked every frame
    // with the same path: the texts are made again only when it changes.
    const std::string& ChildPath(const std::string& path, uint32_t index)
    {
        if (m_sChildPathsOf != path)
        {
            m_sChildPathsOf = path;
            m_arrChildPaths.clear();
        }
        while (m_arrChildPaths.size() <= index)
            m_arrChildPaths.push_back(path + "." + std::to_string(m_arrChildPaths.size() + 1));
        return m_arrChildPaths[index];
    }

    std::string m_sChildPathsOf;
    std::vector<std::string> m_arrChildPaths;

    // One child's status against one policy: the "any" flag is settled by
    // the first match, the "all" flag by the first miss.
    static void Follow(int32_t policy, int32_t watched, int32_t status, bool& any, bool& all, TreeNode<T>* child)
    {
        if (policy == POLICY_ANY)
        {
            if (!any)
                any = status == watched;
        }
        else if (policy == POLICY_ALL)
        {
            if (all)
                all = status == watched;
        }
        else if (policy == POLICY_RESTART && status == watched)
            child->Restart();
    }
};

} // namespace myBT

#include "bt/TickNode.h"
