// Tries its children in order until one does not fail.
#pragma once

#include "bt/TreeNodeComposite.h"

namespace myBT {

template <class T> class Asercion;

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
    int32_t Tick(const std::string& path, float dt) override { return TickChain(this, path, dt); }

    int32_t m_iFailureStatus = STATUS_FAILURE;
    bool m_bShuffle = false;
    bool m_bReverse = false;
    bool m_bLoop = false;
    bool m_bRestartOnResult = true;
    bool m_bStarted = false;
    // The child being tried; set at the first Tick.
    uint32_t m_uIndex = 0;

    // The chain's selector two blocks further on, set by the tree's builder:
    // asked for ahead of time, since walking the chain is mostly waiting for
    // its nodes. Only ever prefetched, never followed, so a tree changed
    // after its build walks the same, only with misses.
    const TreeNode<T>* m_pAhead = nullptr;

private:
    // A chain of blocks is a selector whose last child is the next block's
    // selector, hundreds deep: a child selector of this class exactly (tagged
    // for the direct call) is entered in this loop, its parents kept on a
    // stack of our own, rather than by a call of the walk for each block. Each
    // selector does exactly what its own Tick would, in the same order.
    static int32_t TickChain(Selector* top, const std::string& path, float dt)
    {
        static constexpr uint32_t kDepth = 128;
        struct SLevel
        {
            Selector* m_pSelector;
            uint32_t m_uCount;
        };
        SLevel parents[kDepth];
        uint32_t depth = 0;
        Selector* s = top;
        uint32_t count = 0;
        int32_t status = STATUS_ERROR;
        bool entering = true;
        // Each selector asks for the block two further on; the chain's second
        // block is asked for here (its first is the caller's).
        if (const uint32_t children = top->GetChildCount(); children > 1)
            PrefetchBlock(top->GetChild(children - 1));
        for (;;)
        {
            if (entering)
            {
                // As s's Tick begins.
                if (!s->m_bStarted)
                {
                    s->m_bStarted = true;
                    s->m_uIndex = 0;
                    if (s->m_bShuffle)
                        s->ShuffleChildren();
                    if (s->m_bReverse)
                        s->ReverseChildren();
                }
                count = s->GetChildCount();
                if (s->m_pAhead)
                    PrefetchBlock(s->m_pAhead);
            }
            entering = false;
            if (count == 0)
                status = STATUS_ERROR;
            else
            {
                // s tries its children from its index on.
                for (;;)
                {
                    if (s->m_uIndex >= count)
                    {
                        if (s->m_bLoop)
                        {
                            s->Restart();
                            status = STATUS_RUNNING;
                        }
                        else
                            status = s->m_iFailureStatus;
                        break;
                    }
                    TreeNode<T>* child = s->GetChild(s->m_uIndex);
                    // In a chain of blocks most children are assertions, which visit themselves.
                    if (child->m_eTickClass == TreeNode<T>::TICK_ASERCION)
                        status = static_cast<Asercion<T>*>(child)->TickVisited(path, dt);
                    else
                    {
                        s->Visit(child);
                        if (child->m_eTickClass == TreeNode<T>::TICK_SELECTOR && depth < kDepth)
                        {
                            parents[depth++] = {s, count};
                            s = static_cast<Selector*>(child);
                            entering = true;
                            break;
                        }
                        status = TickNode(child, path, dt);
                    }
                    if (!s->Follow(status))
                        break;
                }
            }
            if (entering)
                continue;
            // s is done with `status`: its parent takes it as any child's
            // status, and either tries its next child or is done as well.
            // A result that is not a failure ends every parent's tick with it,
            // as Follow would, one after another.
            if (status == STATUS_RUNNING || status == STATUS_SUCCESS || status == STATUS_RESTART)
            {
                while (depth > 0)
                {
                    Selector* parent = parents[--depth].m_pSelector;
                    if (parent->m_bRestartOnResult)
                        parent->m_uIndex = 0;
                }
                return status;
            }
            for (;;)
            {
                if (depth == 0)
                    return status;
                --depth;
                s = parents[depth].m_pSelector;
                count = parents[depth].m_uCount;
                if (s->Follow(status))
                    break;
            }
        }
    }

    // A block's first lines: its selector, the assertion and the guard made right after it.
    static void PrefetchBlock(const TreeNode<T>* selector)
    {
        const char* at = reinterpret_cast<const char*>(selector);
        for (int32_t line = 0; line < 6; ++line)
            __builtin_prefetch(at + 64 * line);
    }

    // A child's status: true when the next child is to be tried; otherwise
    // `status` is what this selector returns.
    bool Follow(int32_t& status)
    {
        switch (status)
        {
        case STATUS_RUNNING:
        case STATUS_SUCCESS:
        case STATUS_RESTART:
            if (m_bRestartOnResult)
                m_uIndex = 0;
            return false;
        case STATUS_FAILURE: ++m_uIndex; return true;
        default: status = STATUS_ERROR; return false;
        }
    }
};

} // namespace myBT

#include "bt/TickNode.h"
