// A guarded body: child 0 is the guard, child 1 the body. It never succeeds:
// a finished body reports running, which ends the parent selector's tick.
#pragma once

#include "bt/TreeNodeComposite.h"

namespace myBT {

template <class T> class Asercion : public TreeNodeComposite<T>
{
public:
    Asercion(Subject<T>* owner, const char* name) : TreeNodeComposite<T>(owner, name)
    {
        this->m_eTickClass = TreeNode<T>::TICK_ASERCION;
    }

    int32_t GetType() const override { return KIND_ASSERT; }
    void RestartSelf() override { m_bStarted = false; }

    int32_t Tick(const std::string& path, float dt) final
    {
        if (this->GetChildCount() != 2)
            return STATUS_ERROR;
        TreeNode<T>* guard = this->GetChild(0);
        this->Visit(guard);
        return TickGuarded(guard, path, dt);
    }

    // As a selector's child: its own visit, then the tick, whose visit of the
    // guard goes on the list with its own in one step.
    [[gnu::always_inline]] int32_t TickVisited(const std::string& path, float dt)
    {
        if (this->GetChildCount() != 2)
        {
            this->Visit(this);
            return STATUS_ERROR;
        }
        TreeNode<T>* guard = this->GetChild(0);
        this->VisitPair(this, guard);
        return TickGuarded(guard, path, dt);
    }

    int32_t m_iFailureStatus = STATUS_FAILURE;
    bool m_bNegate = false;
    // Set by the first Tick, cleared by a restart; no decision reads it.
    bool m_bStarted = false;

private:
    // The tick from its guard's visit on.
    [[gnu::always_inline]] int32_t TickGuarded(TreeNode<T>* guard, const std::string& path, float dt)
    {
        m_bStarted = true;
        const int32_t verdict = TickGuardNode(guard, path, dt);
        if (verdict != STATUS_SUCCESS && verdict != STATUS_FAILURE)
            return STATUS_ERROR;
        bool holds = verdict == STATUS_SUCCESS;
        if (m_bNegate)
            holds = !holds;
        if (!holds)
            return m_iFailureStatus;
        TreeNode<T>* body = this->GetChild(1);
        this->Visit(body);
        switch (TickNode(body, path, dt))
        {
        case STATUS_RUNNING:
        case STATUS_SUCCESS: return STATUS_RUNNING;
        case STATUS_FAILURE: return STATUS_FAILURE;
        case STATUS_RESTART: return STATUS_RESTART;
        default: return STATUS_ERROR;
        }
    }
};

} // namespace myBT

#include "bt/TickNode.h"
