#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

namespace {

struct SelectorCase
{
    FakeOwner owner;
    Selector<FakeOwner> selector{&owner, "selector_1"};
    ScriptChildren children;

    explicit SelectorCase(const std::vector<int32_t>& statuses) : children(&owner, selector, statuses) {}
    std::vector<int32_t> Ticks() const { return children.Ticks(); }
};

} // namespace

TEST(SelectorTest, TheFirstChildThatDoesNotFailDecidesTheTick)
{
    struct Case
    {
        std::vector<int32_t> statuses;
        int32_t expected;
        std::vector<int32_t> ticks;
    };
    const Case cases[] = {
        {{STATUS_FAILURE, STATUS_RUNNING}, STATUS_RUNNING, {1, 1}},
        {{STATUS_SUCCESS, STATUS_RUNNING}, STATUS_SUCCESS, {1, 0}},
        {{STATUS_FAILURE, STATUS_RESTART}, STATUS_RESTART, {1, 1}},
        {{STATUS_FAILURE, STATUS_FAILURE}, STATUS_FAILURE, {1, 1}},
        {{STATUS_ERROR, STATUS_RUNNING}, STATUS_ERROR, {1, 0}},
        {{7, STATUS_RUNNING}, STATUS_ERROR, {1, 0}},
        {{}, STATUS_ERROR, {}},
    };
    for (const Case& c : cases)
    {
        SelectorCase tree(c.statuses);
        EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), c.expected);
        EXPECT_EQ(tree.Ticks(), c.ticks);
    }
}

TEST(SelectorTest, WithRestartOnResultEveryTickBeginsAtTheFirstChild)
{
    SelectorCase tree({STATUS_FAILURE, STATUS_RUNNING});
    tree.selector.Tick("1.1", 0.0f);
    tree.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{2, 2}));
    // Without it the selector resumes at the child that last ran.
    SelectorCase resume({STATUS_FAILURE, STATUS_RUNNING});
    resume.selector.m_bRestartOnResult = false;
    resume.selector.Tick("1.1", 0.0f);
    resume.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(resume.Ticks(), (std::vector<int32_t>{1, 2}));
}

TEST(SelectorTest, ASelectorThatFailedThroughKeepsFailingUntilRestarted)
{
    SelectorCase tree({STATUS_FAILURE, STATUS_FAILURE});
    tree.selector.m_iFailureStatus = 9;
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), 9);
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), 9);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{1, 1}));
    tree.selector.Restart();
    tree.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{2, 2}));
    // With loop it restarts itself at the end and runs.
    SelectorCase loop({STATUS_FAILURE});
    loop.selector.m_bLoop = true;
    EXPECT_EQ(loop.selector.Tick("1.1", 0.0f), STATUS_RUNNING);
    EXPECT_FALSE(loop.selector.m_bStarted);
}

TEST(SelectorTest, AnErrorLeavesTheIndexAtTheChildThatErred)
{
    SelectorCase tree({STATUS_FAILURE, STATUS_ERROR, STATUS_RUNNING});
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), STATUS_ERROR);
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), STATUS_ERROR);
    // The higher-priority first child is skipped on the later tick.
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{1, 2, 0}));
}

TEST(SelectorTest, ShuffleAndReverseApplyWhenTheSelectorStarts)
{
    SelectorCase tree({STATUS_RUNNING, STATUS_RUNNING, STATUS_RUNNING});
    tree.selector.m_bReverse = true;
    tree.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(tree.selector.GetChild(0), tree.children.m_arrNodes[2].get());
}

namespace {

// The selector's tick as the rules give it, one call a child: what the chain
// walk of the library's selector (a loop with its own stack) must match.
class RecursiveSelector : public Selector<FakeOwner>
{
public:
    using Selector::Selector;
    int32_t Tick(const std::string& path, float dt) override
    {
        if (!m_bStarted)
        {
            m_bStarted = true;
            m_uIndex = 0;
            if (m_bShuffle)
                ShuffleChildren();
            if (m_bReverse)
                ReverseChildren();
        }
        const uint32_t count = GetChildCount();
        if (count == 0)
            return STATUS_ERROR;
        if (m_uIndex >= count)
        {
            if (m_bLoop)
            {
                Restart();
                return STATUS_RUNNING;
            }
            return m_iFailureStatus;
        }
        FakeNode* child = GetChild(m_uIndex);
        if (child->m_pOwner)
            child->m_pOwner->AppendVisited(child);
        const int32_t status = TickNode(child, path, dt);
        switch (status)
        {
        case STATUS_RUNNING:
        case STATUS_SUCCESS:
        case STATUS_RESTART:
            if (m_bRestartOnResult)
                m_uIndex = 0;
            return status;
        case STATUS_FAILURE: ++m_uIndex; return Tick(path, dt);
        default: return STATUS_ERROR;
        }
    }
};

// A leaf whose answers follow a pattern, tick after tick, and that logs its ticks.
class PatternNode : public FakeNode
{
public:
    PatternNode(FakeOwner* owner, const std::string& name, std::vector<int32_t> statuses)
        : FakeNode(owner, name.c_str()), m_arrStatuses(std::move(statuses))
    {
    }
    int32_t GetType() const override { return KIND_ACTION; }
    int32_t Tick(const std::string&, float) override
    {
        static_cast<FakeOwner*>(m_pOwner)->m_arrLog.push_back(GetName());
        return m_arrStatuses[m_uTicks++ % m_arrStatuses.size()];
    }
    std::vector<int32_t> m_arrStatuses;
    uint32_t m_uTicks = 0;
};

// A condition whose answers follow a pattern, tick after tick, and that logs its ticks.
class PatternCondition : public Condition<FakeOwner>
{
public:
    PatternCondition(FakeOwner* owner, const std::string& name, std::vector<bool> answers)
        : Condition(owner, name.c_str()), m_arrAnswers(std::move(answers))
    {
    }
    bool Evaluate(float) override
    {
        static_cast<FakeOwner*>(m_pOwner)->m_arrLog.push_back(GetName());
        return m_arrAnswers[m_uTicks++ % m_arrAnswers.size()];
    }
    std::vector<bool> m_arrAnswers;
    uint32_t m_uTicks = 0;
};

// Random chains of blocks, the same for both selector classes: every node's
// name is its place in the making, so two trees compare by names.
struct ChainTree
{
    uint32_t m_uFailOdds;
    // Odd seeds tick inside a tree pass, as the match does.
    bool m_bInPass;
    FakeOwner owner;
    // Now and then a node of another owner, whose visits go on his list.
    FakeOwner stranger;
    std::vector<std::unique_ptr<FakeNode>> nodes;
    std::vector<Selector<FakeOwner>*> selectors;
    FakeNode* top = nullptr;

    // One guard in `failOdds` may hold: with long odds a tick walks deep, and
    // chains without an else fail through to their parents.
    ChainTree(uint32_t seed, bool recursive, int32_t blocks, int32_t nesting, uint32_t failOdds)
        : m_uFailOdds(failOdds), m_bInPass(seed % 2 == 1)
    {
        std::mt19937 random(seed);
        top = Chain(random, recursive, blocks, nesting);
    }

    std::string Name() { return "n" + std::to_string(nodes.size()); }
    template <class N, class... A> N* Make(A&&... args)
    {
        auto node = std::make_unique<N>(std::forward<A>(args)...);
        N* out = node.get();
        nodes.push_back(std::move(node));
        return out;
    }
    FakeNode* Pattern(std::mt19937& random, bool guard)
    {
        // Guards mostly answer success or failure; bodies anything, now and then a status past the table.
        static const int32_t kGuard[] = {STATUS_SUCCESS, STATUS_SUCCESS, STATUS_SUCCESS, STATUS_FAILURE,
                                         STATUS_RUNNING};
        static const int32_t kBody[] = {
            STATUS_RUNNING, STATUS_SUCCESS, STATUS_FAILURE, STATUS_FAILURE, STATUS_RESTART, STATUS_ERROR, 7};
        std::vector<int32_t> statuses(1 + random() % 4);
        for (int32_t& status : statuses)
            status = !guard ? kBody[random() % 7] : random() % m_uFailOdds ? STATUS_FAILURE : kGuard[random() % 5];
        return Make<PatternNode>(&owner, Name(), statuses);
    }
    FakeNode* MakeCondition(std::mt19937& random, FakeOwner* of)
    {
        std::vector<bool> answers(1 + random() % 4);
        for (size_t i = 0; i < answers.size(); ++i)
            answers[i] = random() % m_uFailOdds == 0 && random() % 5 != 0;
        return Make<PatternCondition>(of, Name(), answers);
    }
    // A guard as the trees write them: mostly a condition or a join of
    // conditions, now and then another node or one of another owner.
    FakeNode* Guard(std::mt19937& random)
    {
        switch (random() % 6)
        {
        case 0: return Pattern(random, true);
        case 1: return MakeCondition(random, &owner);
        case 2: return MakeCondition(random, &stranger);
        default:
        {
            auto* join = Make<And<FakeOwner>>(&owner, Name().c_str());
            join->m_bShortCircuit = random() % 4 != 0;
            // A negated guard mostly holds: only where guards hold often anyway.
            join->m_bNegate = m_uFailOdds < 10 && random() % 5 == 0;
            for (uint32_t n = 1 + random() % 3; n > 0; --n)
                join->AddChild(random() % 4 ? MakeCondition(random, &owner) : Pattern(random, true));
            return join;
        }
        }
    }
    Selector<FakeOwner>* NewSelector(std::mt19937& random, bool recursive)
    {
        Selector<FakeOwner>* s = recursive ? Make<RecursiveSelector>(&owner, Name().c_str())
                                           : Make<Selector<FakeOwner>>(&owner, Name().c_str());
        if (!recursive)
            s->m_eTickClass = FakeNode::TICK_SELECTOR;
        // Most as the builder makes them; some with the other settings.
        switch (random() % 12)
        {
        case 0: s->m_bRestartOnResult = false; break;
        case 1: s->m_bLoop = true; break;
        case 2: s->m_iFailureStatus = 9; break;
        case 3: s->m_iFailureStatus = STATUS_RUNNING; break;
        default: break;
        }
        selectors.push_back(s);
        return s;
    }
    FakeNode* Chain(std::mt19937& random, bool recursive, int32_t blocks, int32_t nesting)
    {
        FakeNode* first = nullptr;
        FakeNode* attach = nullptr;
        for (int32_t b = 0; b < blocks; ++b)
        {
            Selector<FakeOwner>* s = NewSelector(random, recursive);
            if (attach)
                attach->AddChild(s);
            else
                first = s;
            auto* block = Make<Asercion<FakeOwner>>(random() % 10 ? &owner : &stranger, Name().c_str());
            block->m_bNegate = m_uFailOdds < 10 && random() % 8 == 0;
            s->AddChild(block);
            block->AddChild(Guard(random));
            // Now and then, in a short chain, a block without its body, which errs.
            if (blocks > 12 || random() % 16 != 0)
                block->AddChild(nesting > 0 && random() % 4 == 0
                                    ? Chain(random, recursive, 1 + random() % 6, nesting - 1)
                                    : Pattern(random, false));
            // Now and then a plain child between the block and the next one,
            // answering as guards do.
            if (random() % 8 == 0)
                s->AddChild(Pattern(random, true));
            attach = s;
        }
        // Most chains end in an else; some end in an empty selector.
        const uint32_t end = random() % 6;
        if (end == 0)
            attach->AddChild(NewSelector(random, recursive));
        else if (end != 1)
            attach->AddChild(Pattern(random, false));
        return first;
    }

    // One tick's trace: the status, the leaves ticked in order, the nodes
    // visited and every selector's state after it.
    std::string Tick()
    {
        std::string out;
        for (FakeOwner* of : {&owner, &stranger})
        {
            of->m_arrLog.clear();
            of->ClearVisited();
        }
        if (m_bInPass)
        {
            Subject<FakeOwner>::TreePass pass(owner);
            Subject<FakeOwner>::TreePass strangers(stranger);
            out = std::to_string(top->Tick("1.1", 0.0f));
        }
        else
            out = std::to_string(top->Tick("1.1", 0.0f));
        for (FakeOwner* of : {&owner, &stranger})
        {
            out += " |";
            for (const std::string& leaf : of->m_arrLog)
                out += " " + leaf;
            out += " | visited";
            for (const FakeNode* node : of->m_arrVisitedNodes)
                out += " " + node->GetName();
        }
        out += " | selectors";
        for (const Selector<FakeOwner>* s : selectors)
            out += " " + std::to_string(s->m_uIndex) + (s->m_bStarted ? "s" : "");
        return out;
    }
};

} // namespace

TEST(SelectorTest, AChainOfBlocksTicksAsTheSelectorsCallingEachOther)
{
    struct Case
    {
        int32_t blocks;
        int32_t nesting;
        int32_t seeds;
        uint32_t failOdds;
    };
    // Short chains with bodies that are chains again; long ones past the walk's own stack.
    const Case cases[] = {{1, 0, 40, 2},   {4, 2, 120, 2},  {4, 2, 120, 6},   {12, 3, 80, 3},
                          {12, 3, 80, 40}, {60, 1, 20, 20}, {300, 2, 10, 400}};
    for (const Case& c : cases)
    {
        size_t deepest = 0;
        for (int32_t seed = 0; seed < c.seeds; ++seed)
        {
            ChainTree walked(static_cast<uint32_t>(seed), false, c.blocks, c.nesting, c.failOdds);
            ChainTree reference(static_cast<uint32_t>(seed), true, c.blocks, c.nesting, c.failOdds);
            ASSERT_EQ(walked.nodes.size(), reference.nodes.size());
            for (int32_t tick = 0; tick < 12; ++tick)
            {
                ASSERT_EQ(walked.Tick(), reference.Tick()) << c.blocks << " blocks, nesting " << c.nesting << ", odds "
                                                           << c.failOdds << ", seed " << seed << ", tick " << tick;
                // Now and then the whole tree restarts, as a parallel's policy does.
                if (tick == 7)
                {
                    walked.top->Restart();
                    reference.top->Restart();
                }
                deepest = std::max(deepest, walked.owner.m_arrVisitedNodes.size());
            }
        }
        // The long chains' ticks do go past the walk's own stack of 128 selectors.
        if (c.blocks == 300)
            EXPECT_GT(deepest, 2u * 200u);
    }
}
