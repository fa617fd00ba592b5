#pragma once
// A tree owner that is not the match player, and scripted leaves that log
// what the tree does to them.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bt/BT.h"
#include "bt/LeafRegistry.h"

struct FakeOwner;
using FakeNode = myBT::TreeNode<FakeOwner>;
using FakeLeaf = myBT::TreeNodeLeaf<FakeOwner>;

struct FakeOwner : myBT::Subject<FakeOwner>
{
    void OnLeafActivated(FakeLeaf* leaf) override
    {
        // The lock is re-entrant: the owner may touch his lists here.
        AppendVisited(leaf);
        m_arrLog.push_back("activated " + leaf->GetName());
    }
    std::vector<std::string> m_arrLog;
    // The labels of the test conditions that hold.
    std::set<std::string> m_setHolding;
};

// An action that returns a set status and logs its entries and exits.
class ScriptAction : public myBT::Action<FakeOwner>
{
public:
    ScriptAction(FakeOwner* owner, const char* name, int32_t status = myBT::STATUS_RUNNING)
        : Action(owner, name), m_iResult(status)
    {
    }
    void OnEnter() override { Log("enter " + GetName()); }
    void OnExit(bool interrupted) override { Log("exit " + GetName() + (interrupted ? " interrupted" : "")); }
    int32_t Update(float) override
    {
        ++m_iTicks;
        return m_iResult;
    }
    void Log(const std::string& line) { static_cast<FakeOwner*>(m_pOwner)->m_arrLog.push_back(line); }

    int32_t m_iResult;
    int32_t m_iTicks = 0;
};

// A condition with a set answer that counts its evaluations.
class ScriptCondition : public myBT::Condition<FakeOwner>
{
public:
    ScriptCondition(FakeOwner* owner, const char* name, bool value) : Condition(owner, name), m_bValue(value) {}
    bool Evaluate(float) override
    {
        ++m_iTicks;
        return m_bValue;
    }
    bool m_bValue;
    int32_t m_iTicks = 0;
};

// A node that returns whatever status it is told, outside 0-4 too.
class ScriptNode : public FakeNode
{
public:
    ScriptNode(FakeOwner* owner, int32_t status) : FakeNode(owner, "script"), m_iResult(status) {}
    int32_t GetType() const override { return myBT::KIND_ACTION; }
    int32_t Tick(const std::string&, float) override
    {
        ++m_iTicks;
        return m_iResult;
    }
    int32_t m_iResult;
    int32_t m_iTicks = 0;
};

// Script nodes with the given statuses, added to a composite in order.
struct ScriptChildren
{
    ScriptChildren(FakeOwner* owner, FakeNode& parent, const std::vector<int32_t>& statuses)
    {
        for (int32_t status : statuses)
        {
            m_arrNodes.push_back(std::make_unique<ScriptNode>(owner, status));
            parent.AddChild(m_arrNodes.back().get());
        }
    }
    std::vector<int32_t> Ticks() const
    {
        std::vector<int32_t> ticks;
        for (const auto& node : m_arrNodes)
            ticks.push_back(node->m_iTicks);
        return ticks;
    }
    std::vector<std::unique_ptr<ScriptNode>> m_arrNodes;
};

// Counts the nodes of a tree, the node itself included.
inline int CountNodes(FakeNode* node)
{
    int count = 1;
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        count += CountNodes(node->GetChild(i));
    return count;
}

// Leaves as a tree description makes them: by class name, with the
// parameters of their fields.
class TestCondition : public myBT::Condition<FakeOwner>
{
public:
    TestCondition(myBT::Subject<FakeOwner>* owner, const char* name) : Condition(owner, name) {}
    // The answer comes from the owner's set of holding conditions.
    bool Evaluate(float) override;
};

class TestRangeCondition : public TestCondition
{
public:
    TestRangeCondition(myBT::Subject<FakeOwner>* owner, const char* name, float low, float high, bool flag)
        : TestCondition(owner, name), m_fLow(low), m_fHigh(high), m_bFlag(flag)
    {
    }
    float m_fLow, m_fHigh;
    bool m_bFlag;
};

class TestAction : public myBT::Action<FakeOwner>
{
public:
    TestAction(myBT::Subject<FakeOwner>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float) override { return myBT::STATUS_RUNNING; }
};

class TestPassAction : public TestAction
{
public:
    TestPassAction(myBT::Subject<FakeOwner>* owner, const char* name, const char* animation, float low, float high,
                   bool flag)
        : TestAction(owner, name), m_sAnimation(animation), m_fLow(low), m_fHigh(high), m_bFlag(flag)
    {
    }
    std::string m_sAnimation;
    float m_fLow, m_fHigh;
    bool m_bFlag;
};

// Its constructor takes the int before the bool; its fields hold the bool first.
class TestGoToAction : public TestAction
{
public:
    TestGoToAction(myBT::Subject<FakeOwner>* owner, const char* name, const int32_t& mode, const bool& flag)
        : TestAction(owner, name), m_bFlag(flag), m_iMode(mode)
    {
    }
    bool m_bFlag;
    int32_t m_iMode;
};

inline bool TestCondition::Evaluate(float)
{
    const auto* owner = static_cast<const FakeOwner*>(m_pOwner);
    return owner->m_setHolding.count(GetLabel()) != 0;
}

// The test leaves' registry: conditions IsBusy, HasBall, IsPlaying, Near and
// CanPass(f, f, b); actions Go, BallPass(s, f, f, b) and GoToDemarcation(b, i).
inline const myBT::LeafRegistry<FakeOwner>& TestLeaves()
{
    static const myBT::LeafRegistry<FakeOwner> s_tRegistry = [] {
        using namespace myBT;
        LeafRegistry<FakeOwner> registry;
        for (const char* name :
             {"CQvIsBusyCondition", "CQvHasBallCondition", "CQvIsPlayingCondition", "CQvNearCondition"})
            LeafClass<FakeOwner, TestCondition>::Register(registry, name);
        LeafClass<FakeOwner, TestRangeCondition, float, float, bool>::Register(registry, "CQvCanPassCondition");
        LeafClass<FakeOwner, TestAction>::Register(registry, "CQvGoAction");
        LeafClass<FakeOwner, TestPassAction, const char*, float, float, bool>::Register(registry, "CQvBallPassAction");
        registry.Add("CQvGoToDemarcationAction", "bi",
                     [](Subject<FakeOwner>* owner, const char* name,
                        const std::vector<SLeafParam>& params) -> TreeNodeLeaf<FakeOwner>* {
                         return new TestGoToAction(owner, name, params[1].m_iValue, params[0].m_bValue);
                     });
        return registry;
    }();
    return s_tRegistry;
}
