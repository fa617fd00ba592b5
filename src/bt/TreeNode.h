// The node base of the behaviour trees. The library is a set of templates
// over the tree's owner type (the match player); nothing here knows the match.
#pragma once

#include <cstdint>
#include <string>

#include "bt/NodeArena.h"
#include "bt/NodeTexts.h"

namespace myBT {

// What Tick returns.
enum EStatus : int32_t
{
    STATUS_RUNNING = 0,
    STATUS_SUCCESS = 1,
    STATUS_FAILURE = 2,
    // The node asks its parent to restart it.
    STATUS_RESTART = 3,
    // The tree is malformed at this node.
    STATUS_ERROR = 4,
};

// The kind numbers of GetType; several have no node class of their own.
enum EKind : int32_t
{
    KIND_ACTION = 0,
    KIND_ASSERT = 1,
    KIND_CONDITION = 2,
    KIND_FOR = 3,
    KIND_FORTIME = 4,
    KIND_PARALLEL = 5,
    KIND_SELECTOR = 6,
    KIND_SELECTOR_PROBABILIDAD = 7,
    KIND_SEMAFORO = 8,
    KIND_SEQUENCE = 9,
    KIND_WHILE = 10,
    KIND_TRUE = 11,
    KIND_FALSE = 12,
    KIND_AND = 13,
    KIND_OR = 14,
};

inline const char* GetKindName(int32_t kind)
{
    static const char* const kNames[] = {
        "Action",   "Assert",   "Condition", "For",  "Fortime", "Parallel", "Selector", "SelectorProbabilidad",
        "Semaforo", "Sequence", "While",     "True", "False",   "And",      "Or"};
    if (kind < 0 || kind >= static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0])))
        return "UNKNOWN";
    return kNames[kind];
}

template <class T> class Subject;

template <class T> class TreeNode
{
public:
    TreeNode(Subject<T>* owner, const char* name) : m_pOwner(owner), m_pTexts(NodeTextsPool::Take(name ? name : "")) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // From the arena of the tree being built, if any (bt/NodeArena.h).
    static void* operator new(size_t size) { return NodeArena::Allocate(size); }
    static void operator delete(void* node) { NodeArena::Free(node); }

    virtual int32_t GetType() const = 0;
    std::string GetTypeName() const { return GetKindName(GetType()); }
    virtual ~TreeNode() = default;
    // Returns this node, so that a builder can chain several children.
    virtual TreeNode* AddChild(TreeNode*) { return this; }
    virtual void RemoveChild(TreeNode*) {}
    virtual uint32_t GetChildCount() const { return 0; }
    virtual TreeNode* GetChild(uint32_t) const { return nullptr; }
    virtual void Restart() { RestartSelf(); }
    virtual void ShuffleChildren() {}
    virtual void ReverseChildren() {}
    virtual void Reset() {}
    virtual int32_t Tick(const std::string& path, float dt) = 0;
    virtual void PropagateHook() {}
    virtual void DeleteChildren() {}
    virtual bool IsCompleted() const { return false; }
    virtual void RestartSelf() {}

    // The composite that holds the node; null for the root. Kept with the
    // texts: only building and the tree's tools ask for it.
    TreeNode* GetParent() const { return static_cast<TreeNode*>(m_pTexts->m_pParent); }
    void SetParent(TreeNode* parent) { m_pTexts->m_pParent = parent; }
    const std::string& GetName() const { return m_pTexts->m_sName; }
    const std::string& GetLabel() const { return m_pTexts->m_sLabel; }
    Subject<T>* GetSubject() const { return m_pOwner; }
    // The owner as the player whose tree this is.
    T* GetOwner() const { return static_cast<T*>(m_pOwner); }

    // What a tick reads first.
    Subject<T>* m_pOwner;

    // The texts, which no tick reads, kept apart (bt/NodeTexts.h).
    NodeTextsPool::Ptr m_pTexts;

    // The library's own class whose Tick this node runs, for TickNode to call
    // it directly: set by the constructors of the classes whose Tick is
    // final, and by the builder for the selectors it makes. Last, so that a
    // derived class's first small fields take the bytes after it.
    enum ETickClass : uint8_t
    {
        TICK_VIRTUAL = 0,
        TICK_SELECTOR,
        TICK_ASERCION,
        TICK_AND,
        TICK_OR,
        TICK_PARALLEL,
        TICK_CONDITION,
        TICK_ACTION,
    };
    ETickClass m_eTickClass = TICK_VIRTUAL;
};

// Ticks the node: the library's own node classes directly, any other through
// its virtual Tick (bt/TickNode.h).
template <class T> int32_t TickNode(TreeNode<T>* node, const std::string& path, float dt);
template <class T> int32_t TickGuardNode(TreeNode<T>* node, const std::string& path, float dt);
template <class T> int32_t TickJoinChild(TreeNode<T>* node, const std::string& path, float dt);

} // namespace myBT
