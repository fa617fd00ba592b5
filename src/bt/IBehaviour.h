// Owns one player's tree: the root Parallel "root" and every node below it.
// The owner tears a tree down with the root's PropagateHook and
// DeleteChildren; a behaviour destroyed without that still frees its nodes.
#pragma once

#include "bt/Parallel.h"

namespace myBT {

template <class T> class IBehaviour
{
public:
    explicit IBehaviour(Subject<T>* owner)
        : m_pRoot(new Parallel<T>(owner, "root", Parallel<T>::POLICY_NONE, Parallel<T>::POLICY_NONE,
                                  Parallel<T>::POLICY_RESTART))
    {
    }
    virtual ~IBehaviour()
    {
        m_pRoot->DeleteChildren();
        delete m_pRoot;
    }
    IBehaviour(const IBehaviour&) = delete;
    IBehaviour& operator=(const IBehaviour&) = delete;

    // Fills the root.
    virtual void BuildTree() = 0;

    Parallel<T>* GetRoot() const { return m_pRoot; }

    Parallel<T>* m_pRoot;
};

} // namespace myBT
