// One node's tick. The trees are long chains of selectors, assertions and
// conditions, ticked every frame: a child of the library's own classes is
// ticked by a direct call of its class's Tick, which no node class overrides;
// any other node through its virtual Tick.
#pragma once

#include <string>

#include "bt/And.h"
#include "bt/Asercion.h"
#include "bt/Or.h"
#include "bt/Parallel.h"
#include "bt/Selector.h"
#include "bt/TreeNodeLeaf.h"

namespace myBT {

template <class T> int32_t TickNode(TreeNode<T>* node, const std::string& path, float dt)
{
    switch (node->m_eTickClass)
    {
    case TreeNode<T>::TICK_SELECTOR: return static_cast<Selector<T>*>(node)->Selector<T>::Tick(path, dt);
    case TreeNode<T>::TICK_ASERCION: return static_cast<Asercion<T>*>(node)->Asercion<T>::Tick(path, dt);
    case TreeNode<T>::TICK_AND: return static_cast<And<T>*>(node)->And<T>::Tick(path, dt);
    case TreeNode<T>::TICK_OR: return static_cast<Or<T>*>(node)->Or<T>::Tick(path, dt);
    case TreeNode<T>::TICK_PARALLEL: return static_cast<Parallel<T>*>(node)->Parallel<T>::Tick(path, dt);
    case TreeNode<T>::TICK_CONDITION: return static_cast<Condition<T>*>(node)->Condition<T>::Tick(path, dt);
    case TreeNode<T>::TICK_ACTION: return static_cast<Action<T>*>(node)->Action<T>::Tick(path, dt);
    default: return node->Tick(path, dt);
    }
}

// A join's child: most are conditions, whose tick is done here rather than
// through another call of the walk; the rest mostly the joins of an "or".
template <class T>
[[gnu::always_inline]] inline int32_t TickJoinChild(TreeNode<T>* node, const std::string& path, float dt)
{
    if (node->m_eTickClass == TreeNode<T>::TICK_CONDITION)
        return static_cast<Condition<T>*>(node)->Condition<T>::Tick(path, dt);
    if (node->m_eTickClass == TreeNode<T>::TICK_AND)
        return static_cast<And<T>*>(node)->And<T>::Tick(path, dt);
    return TickNode(node, path, dt);
}

// An assertion's guard: a condition, or mostly a join of conditions, which is
// ticked here too (most fail at their first child, so a call of the walk
// would cost about as much as the join itself).
template <class T>
[[gnu::always_inline]] inline int32_t TickGuardNode(TreeNode<T>* node, const std::string& path, float dt)
{
    if (node->m_eTickClass == TreeNode<T>::TICK_CONDITION)
        return static_cast<Condition<T>*>(node)->Condition<T>::Tick(path, dt);
    if (node->m_eTickClass == TreeNode<T>::TICK_AND)
        return static_cast<And<T>*>(node)->TickHere(path, dt);
    if (node->m_eTickClass == TreeNode<T>::TICK_OR)
        return static_cast<Or<T>*>(node)->Or<T>::Tick(path, dt);
    return TickNode(node, path, dt);
}

} // namespace myBT
