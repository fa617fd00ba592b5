// Holds when every child succeeds; running, restart and error count as false.
#pragma once

#include "bt/TreeNodeComposite.h"

namespace myBT {

template <class T> class And : public TreeNodeComposite<T>
{
public:
    And(Subject<T>* owner, const char* name) : TreeNodeComposite<T>(owner, name)
    {
        this->m_eTickClass = TreeNode<T>::TICK_AND;
    }

    int32_t GetType() const override { return KIND_AND; }

    int32_t Tick(const std::string& path, float dt) final { return TickHere(path, dt); }

    // The tick itself, inline where a guard's join is ticked (TickGuardNode).
    [[gnu::always_inline]] int32_t TickHere(const std::string& path, float dt)
    {
        const uint32_t count = this->GetChildCount();
        if (count == 0)
            return STATUS_ERROR;
        if (m_bShortCircuit) [[likely]]
        {
            // Most guards' joins end at their first condition.
            for (uint32_t i = 0; i < count; ++i)
                if (TickJoinChild(this->GetChild(i), path, dt) != STATUS_SUCCESS)
                    return m_bNegate ? STATUS_SUCCESS : STATUS_FAILURE;
            return m_bNegate ? STATUS_FAILURE : STATUS_SUCCESS;
        }
        bool all = true;
        for (uint32_t i = 0; i < count; ++i)
            if (TickJoinChild(this->GetChild(i), path, dt) != STATUS_SUCCESS)
                all = false;
        if (m_bNegate)
            all = !all;
        return all ? STATUS_SUCCESS : STATUS_FAILURE;
    }

    bool m_bNegate = false;
    bool m_bShortCircuit = true;
};

} // namespace myBT

#include "bt/TickNode.h"
