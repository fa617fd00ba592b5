// The match's hierarchical state machine: leaf states do the work, composite
// states hold children and switch between them. Templates over the owner.
#pragma once

#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/math/QvEMath.h"

// A node of the debug view of the state tree: a text, its colour and the
// nodes under it.
struct SQvDebugTreeNode
{
    std::string sText;
    CQvEColor tColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<SQvDebugTreeNode>> arrChildren;

    SQvDebugTreeNode* AddChild(const std::string& text)
    {
        arrChildren.push_back(std::make_unique<SQvDebugTreeNode>());
        arrChildren.back()->sText = text;
        return arrChildren.back().get();
    }
};

template <class TOwner> class CQvnSM;

template <class TOwner> class CQvState
{
public:
    CQvState(const char* name, TOwner* owner) : m_sName(name ? name : ""), m_pOwner(owner) {}
    virtual ~CQvState() = default;
    CQvState(const CQvState&) = delete;
    CQvState& operator=(const CQvState&) = delete;

    virtual void AddChild(CQvState* child) = 0;
    virtual void RemoveChild(CQvState* child) = 0;
    virtual void Dump(int depth) = 0;
    virtual void BuildDebugTree(SQvDebugTreeNode* parent) = 0;
    virtual void SetDebugColours(SQvDebugTreeNode* node) = 0;
    virtual int GetChildCount() = 0;
    virtual void ChangeState(CQvState* target) = 0;
    virtual void RevertToPrevious() = 0;
    virtual void Start() = 0;
    virtual void Update(float dt) = 0;
    virtual void Exit() = 0;

    const std::string& GetName() const { return m_sName; }
    CQvState* GetParent() const { return m_pParent; }
    TOwner* GetOwner() const { return m_pOwner; }
    SQvDebugTreeNode* GetDebugNode() const { return m_pDebugNode; }

protected:
    // The debug log of the tree is silent in this build.
    static void DebugLog(const char*, ...) {}

    std::string m_sName;
    CQvState* m_pParent = nullptr;
    TOwner* m_pOwner;
    SQvDebugTreeNode* m_pDebugNode = nullptr;

    template <class> friend class CQvCompositeState;
};

template <class TOwner> class CQvLeafState : public CQvState<TOwner>
{
public:
    using Base = CQvState<TOwner>;
    using Base::Base;

    void AddChild(Base*) override {}
    void RemoveChild(Base*) override {}
    void Dump(int) override { Base::DebugLog("Hoja: %s", this->m_sName.c_str()); }
    void BuildDebugTree(SQvDebugTreeNode* parent) override
    {
        if (parent)
            this->m_pDebugNode = parent->AddChild(this->m_sName);
    }
    void SetDebugColours(SQvDebugTreeNode*) override {}
    int GetChildCount() override { return 0; }
    // A leaf asks its parent to switch to a sibling or back.
    void ChangeState(Base* target) override
    {
        if (this->m_pParent)
            this->m_pParent->ChangeState(target);
    }
    void RevertToPrevious() override
    {
        if (this->m_pParent)
            this->m_pParent->RevertToPrevious();
    }
    void Start() override {}
    void Update(float) override {}
    void Exit() override {}
};

template <class TOwner> class CQvnSM
{
public:
    explicit CQvnSM(TOwner* owner) : m_pOwner(owner) {}
    virtual ~CQvnSM() { m_bRunning = false; }
    CQvnSM(const CQvnSM&) = delete;
    CQvnSM& operator=(const CQvnSM&) = delete;

    TOwner* m_pOwner;
    CQvState<TOwner>* m_pInitial = nullptr;
    CQvState<TOwner>* m_pPrevious = nullptr;
    CQvState<TOwner>* m_pCurrent = nullptr;
    bool m_bRunning = false;
};

template <class TOwner> class CQvCompositeState : public CQvState<TOwner>
{
public:
    using Base = CQvState<TOwner>;

    CQvCompositeState(const char* name, TOwner* owner, Base* initial = nullptr)
        : Base(name, owner), m_pSM(std::make_unique<CQvnSM<TOwner>>(owner))
    {
        m_pSM->m_pInitial = initial;
    }

    void AddChild(Base* child) override
    {
        if (!child || Contains(child))
            return;
        child->m_pParent = this;
        m_lstChildren.push_back(child);
    }
    void RemoveChild(Base* child) override
    {
        auto it = std::find(m_lstChildren.begin(), m_lstChildren.end(), child);
        if (it == m_lstChildren.end())
            return;
        child->m_pParent = nullptr;
        m_lstChildren.erase(it);
    }
    void Dump(int depth) override
    {
        Base::DebugLog("Compuesto: %s, (%d hijos)", this->m_sName.c_str(), GetChildCount());
        for (Base* child : m_lstChildren)
            child->Dump(depth + 1);
    }
    void BuildDebugTree(SQvDebugTreeNode* parent) override
    {
        if (!parent)
            return;
        this->m_pDebugNode = parent->AddChild(this->m_sName + " (" + std::to_string(GetChildCount()) + " hijos)");
        for (Base* child : m_lstChildren)
            child->BuildDebugTree(this->m_pDebugNode);
    }
    void SetDebugColours(SQvDebugTreeNode*) override
    {
        if (this->m_pDebugNode)
            this->m_pDebugNode->tColor = CQvEColor{1.0f, 0.0f, 0.0f, 1.0f};
        const float grey = static_cast<float>(static_cast<int>(0.3 * 255.0)) / 255.0f;
        for (Base* child : m_lstChildren)
        {
            child->SetDebugColours(this->m_pDebugNode);
            if (SQvDebugTreeNode* node = child->GetDebugNode())
            {
                const bool current = m_pSM->m_bRunning && child == m_pSM->m_pCurrent;
                node->tColor = current ? CQvEColor{1.0f, 1.0f, 1.0f, 1.0f} : CQvEColor{grey, grey, grey, 1.0f};
            }
        }
    }
    int GetChildCount() override { return static_cast<int>(m_lstChildren.size()); }

    void ChangeState(Base* target) override
    {
        if (!Contains(target) || !m_pSM->m_bRunning || !target || target == m_pSM->m_pCurrent)
            return;
        m_pSM->m_pPrevious = m_pSM->m_pCurrent;
        if (m_pSM->m_pCurrent)
            m_pSM->m_pCurrent->Exit();
        // The new child's Start still sees the old child as current.
        target->Start();
        m_pSM->m_pCurrent = target;
    }
    void RevertToPrevious() override
    {
        Base* previous = m_pSM->m_pPrevious;
        if (!m_pSM->m_bRunning || !previous || previous == m_pSM->m_pCurrent)
            return;
        m_pSM->m_pPrevious = m_pSM->m_pCurrent;
        if (m_pSM->m_pCurrent)
            m_pSM->m_pCurrent->Exit();
        previous->Start();
        m_pSM->m_pCurrent = previous;
    }
    void Start() override
    {
        m_pSM->m_bRunning = true;
        Base* initial = m_pSM->m_pInitial;
        if (!initial || initial == m_pSM->m_pCurrent)
            return;
        m_pSM->m_pPrevious = m_pSM->m_pCurrent;
        if (m_pSM->m_pCurrent)
            m_pSM->m_pCurrent->Exit();
        initial->Start();
        m_pSM->m_pCurrent = initial;
    }
    void Update(float dt) override
    {
        if (m_pSM->m_bRunning && m_pSM->m_pCurrent)
            m_pSM->m_pCurrent->Update(dt);
    }
    // Leaves the current child as it is: a later Start with the same initial
    // child neither exits nor restarts it.
    void Exit() override { m_pSM->m_bRunning = false; }

    CQvnSM<TOwner>* GetSM() const { return m_pSM.get(); }
    const std::list<Base*>& GetChildren() const { return m_lstChildren; }

private:
    bool Contains(Base* state) const
    {
        return std::find(m_lstChildren.begin(), m_lstChildren.end(), state) != m_lstChildren.end();
    }

    std::list<Base*> m_lstChildren;
    std::unique_ptr<CQvnSM<TOwner>> m_pSM;
};
