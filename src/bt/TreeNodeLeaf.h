// The leaves of the behaviour trees: actions, which become their path's
// active leaf when ticked, and conditions, which only answer.
#pragma once

#include <cstdint>
#include <string>

#include "bt/Subject.h"
#include "bt/TreeNode.h"

namespace myBT {

template <class T> class TreeNodeLeaf : public TreeNode<T>
{
public:
    TreeNodeLeaf(Subject<T>* owner, const char* name) : TreeNode<T>(owner, name) {}

    virtual void OnEnter() {}
    // interrupted: the leaf was still running when another replaced it.
    virtual void OnExit(bool) {}
    virtual int32_t GetStatus() const { return m_iStatus; }
    virtual int32_t Update(float) { return STATUS_SUCCESS; }

    // Execution class 2 unless the leaf class's Reset says otherwise; read
    // by the low-priority minimum-run-time test.
    int32_t GetExecutionClass() const { return m_iExecutionClass; }
    const std::string& GetFirstPath() const { return FirstPaths()[0]; }

private:
    // Every tick asks it; first, in the bytes after the node's tick class.
    bool m_bFirstPathNoted = false;

public:
    int32_t m_iStatus = STATUS_RUNNING;
    int32_t m_iExecutionClass = 2;

    // Both "none" until the first Tick copies its path into them; kept with
    // the node's texts.
    std::string (&FirstPaths())[2] { return this->m_pTexts->m_arrFirstPath; }
    const std::string (&FirstPaths() const)[2] { return this->m_pTexts->m_arrFirstPath; }

protected:
    void NoteFirstPath(const std::string& path)
    {
        // Every tick asks; a flag answers without comparing texts.
        if (!m_bFirstPathNoted)
        {
            m_bFirstPathNoted = true;
            FirstPaths()[0] = path;
            FirstPaths()[1] = path;
        }
    }
};

template <class T> class Action : public TreeNodeLeaf<T>
{
public:
    Action(Subject<T>* owner, const char* name) : TreeNodeLeaf<T>(owner, name)
    {
        this->m_eTickClass = TreeNode<T>::TICK_ACTION;
    }

    int32_t GetType() const override { return KIND_ACTION; }
    int32_t Tick(const std::string& path, float dt) final
    {
        this->NoteFirstPath(path);
        if (this->m_pOwner)
            this->m_pOwner->SetActiveLeaf(path, this);
        this->m_iStatus = this->Update(dt);
        return this->m_iStatus;
    }
};

template <class T> class Condition : public TreeNodeLeaf<T>
{
public:
    Condition(Subject<T>* owner, const char* name) : TreeNodeLeaf<T>(owner, name)
    {
        this->m_eTickClass = TreeNode<T>::TICK_CONDITION;
    }

    int32_t GetType() const override { return KIND_CONDITION; }
    // A condition answers; it never becomes its path's active leaf.
    int32_t Tick(const std::string& path, float dt) final
    {
        this->NoteFirstPath(path);
        bool value = EvaluateNow(dt);
        if (m_bNegate)
            value = !value;
        this->m_iStatus = value ? STATUS_SUCCESS : STATUS_FAILURE;
        return this->m_iStatus;
    }
    virtual bool Evaluate(float) { return true; }
    // Evaluate as the leaf's own class answers it: through the function its
    // maker bound, without the virtual table, a load of its own in the walk.
    bool EvaluateNow(float dt) { return m_pfnEvaluate(this, dt); }

    // Turns the answer round; the name gets "!" in front, the label stays.
    void Negate()
    {
        m_bNegate = true;
        this->m_pTexts->m_sName.insert(0, "!");
    }

    bool m_bNegate = false;
    // The Evaluate of the class the node was made as, set by its maker
    // (LeafClass) to a direct call of it; otherwise the virtual call.
    using EvaluateFn = bool (*)(Condition*, float);
    EvaluateFn m_pfnEvaluate = &EvaluateVirtual;

private:
    static bool EvaluateVirtual(Condition* condition, float dt) { return condition->Evaluate(dt); }
};

// The completed leaf ("Stop"): succeeds at once and never counts as the
// player's current action.
template <class T> class Completed : public Action<T>
{
public:
    Completed(Subject<T>* owner, const char* name) : Action<T>(owner, name) {}

    bool IsCompleted() const override { return true; }
};

} // namespace myBT

#include "bt/TickNode.h"
