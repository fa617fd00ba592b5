// Tries its children in order until one does not fail.
#pragma once

#include "bt/TreeNodeComposite.h"

namespace myBT {

template <class T> class Selector : public TreeNodeComposite<T>
{
public:
    // Its Tick may be overridden: only whoever makes one of this class
    // exactly tags it for the direct call (the tree builder does).
    Selector(Subject<T>* owner, const char* name) : TreeNodeComposite<T>(owner, name) {}

    int32_t GetType() const override { return KIND_SELECTOR; }
    void RestartSelf() override { m_bStarted = false; }

    // With restart-on-result every tick starts again from the first child, so
    // a higher-priority child takes over at once. Past the last child without
    // loop it keeps failing, ticking nothing, until it is restarted.
    int32_t Tick(const std::string& path, float dt) override
    {
        if (!m_bStarted)
        {
            m_bStarted = true;
            m_uIndex = 0;
            if (m_bShuffle)
                this->ShuffleChildren();
            if (m_bReverse)
                this->ReverseChildren();
        }
        const uint32_t count = this->GetChildCount();
        if (count == 0)
            return STATUS_ERROR;
        for (;;)
        {
            if (m_uIndex >= count)
            {
                if (m_bLoop)
                {
                    this->Restart();
                    return STATUS_RUNNING;
                }
                return m_iFailureStatus;
            }
            TreeNode<T>* child = this->GetChild(m_uIndex);
            if (m_uIndex + 1 < count)
                this->Prefetch(this->GetChild(m_uIndex + 1));
            this->Visit(child);
            const int32_t status = TickBlockNode(child, path, dt);
            switch (status)
            {
            case STATUS_RUNNING:
            case STATUS_SUCCESS:
            case STATUS_RESTART:
                if (m_bRestartOnResult)
                    m_uIndex = 0;
                return status;
            case STATUS_FAILURE: ++m_uIndex; break;
            default: return STATUS_ERROR;
            }
        }
    }

    int32_t m_iFailureStatus = STATUS_FAILURE;
    bool m_bShuffle = false;
    bool m_bReverse = false;
    bool m_bLoop = false;
    bool m_bRestartOnResult = true;
    bool m_bStarted = false;
    // The child being tried; set at the first Tick.
    uint32_t m_uIndex = 0;
};

} // namespace myBT

#include "bt/TickNode.h"
