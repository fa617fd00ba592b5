// Holds when any child succeeds; running, restart and error count as false.
#pragma once

#include "bt/TreeNodeComposite.h"

namespace myBT {

template <class T> class Or : public TreeNodeComposite<T>
{
public:
    Or(Subject<T>* owner, const char* name) : TreeNodeComposite<T>(owner, name)
    {
        this->m_eTickClass = TreeNode<T>::TICK_OR;
    }

    int32_t GetType() const override { return KIND_OR; }

    int32_t Tick(const std::string& path, float dt) final
    {
        const uint32_t count = this->GetChildCount();
        if (count == 0)
            return STATUS_ERROR;
        bool any = false;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (TickJoinChild(this->GetChild(i), path, dt) == STATUS_SUCCESS)
            {
                any = true;
                if (m_bShortCircuit)
                    break;
            }
        }
        if (m_bNegate)
            any = !any;
        return any ? STATUS_SUCCESS : STATUS_FAILURE;
    }

    bool m_bNegate = false;
    bool m_bShortCircuit = true;
};

} // namespace myBT

#include "bt/TickNode.h"
