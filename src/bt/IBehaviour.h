// Owns one player's tree: the root Parallel "root" and every node below it,
// laid out in the behaviour's arena as they are made.
// The owner tears a tree down with the root's PropagateHook and
// DeleteChildren; a behaviour destroyed without that still frees its nodes.
#pragma once

#include "bt/Parallel.h"

namespace myBT {

template <class T> class IBehaviour
{
public:
    explicit IBehaviour(Subject<T>* owner) : m_pRoot(MakeRoot(owner, m_tArena)) {}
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

    // The tree's nodes, made while a scope of it is open (BuildTree's);
    // declared first, so that it goes after the nodes.
    NodeArena m_tArena;
    Parallel<T>* m_pRoot;

private:
    static Parallel<T>* MakeRoot(Subject<T>* owner, NodeArena& arena)
    {
        NodeArena::Scope scope(&arena);
        return new Parallel<T>(owner, "root", Parallel<T>::POLICY_NONE, Parallel<T>::POLICY_NONE,
                               Parallel<T>::POLICY_RESTART);
    }
};

} // namespace myBT
