#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

using Log = std::vector<std::string>;

TEST(SubjectTest, EntriesAndExitsRunOnlyWhenThePathChangesLeaf)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A", STATUS_RUNNING);
    ScriptAction b(&owner, "B", STATUS_SUCCESS);
    for (ScriptAction* leaf : {&a, &a, &b, &a})
        leaf->Tick("1.1", 0.0f);
    // A was running when B took over; B had finished when A came back.
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A", "exit A interrupted", "enter B", "activated B", "exit B",
                                   "enter A", "activated A"}));
    const auto& slot = owner.m_mapActiveLeaves.at("1.1");
    EXPECT_EQ(slot.m_pActive, &a);
    EXPECT_EQ(slot.m_pPrevious, &b);
}

TEST(SubjectTest, TheFirstLeafOfAPathHasNoPredecessor)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A");
    a.Tick("1.2", 0.0f);
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A"}));
    EXPECT_EQ(owner.m_mapActiveLeaves.at("1.2").m_pPrevious, nullptr);
    EXPECT_EQ(owner.GetActiveLeaf("1.1"), nullptr);
}

TEST(SubjectTest, EachPathKeepsItsOwnLeafAndAClearedMapStartsAfresh)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A", STATUS_RUNNING);
    ScriptAction b(&owner, "B", STATUS_RUNNING);
    // Two paths in turn: each keeps its leaf, so neither enters again.
    for (int32_t round = 0; round < 2; ++round)
    {
        a.Tick("1.1", 0.0f);
        b.Tick("1.2", 0.0f);
    }
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A", "enter B", "activated B"}));
    b.Tick("1.1", 0.0f);
    EXPECT_EQ(owner.GetActiveLeaf("1.1"), &b);
    EXPECT_EQ(owner.GetActiveLeaf("1.2"), &b);
    // The entries are gone: the leaf enters again on a new one.
    owner.ClearActiveLeaves();
    owner.m_arrLog.clear();
    b.Tick("1.1", 0.0f);
    EXPECT_EQ(owner.m_arrLog, (Log{"enter B", "activated B"}));
    EXPECT_EQ(owner.m_mapActiveLeaves.at("1.1").m_pPrevious, nullptr);
}

TEST(SubjectTest, ConditionsAndNullLeavesLeaveTheMapAlone)
{
    FakeOwner owner;
    ScriptCondition condition(&owner, "C", true);
    condition.Tick("1.1", 0.0f);
    owner.SetActiveLeaf("1.1", nullptr);
    EXPECT_TRUE(owner.m_mapActiveLeaves.empty());
    EXPECT_TRUE(owner.m_arrLog.empty());
}

TEST(SubjectTest, AnAsercionWithStopRunsAndInterruptsTheRunningAction)
{
    for (int32_t previous : {STATUS_RUNNING, STATUS_SUCCESS})
    {
        FakeOwner owner;
        ScriptAction before(&owner, "Before", previous);
        before.Tick("1.1", 0.0f);
        Asercion<FakeOwner> asercion(&owner, "asercion_1");
        ScriptCondition guard(&owner, "G", true);
        Completed<FakeOwner> stop(&owner, "Stop");
        asercion.AddChild(&guard)->AddChild(&stop);
        owner.m_arrLog.clear();
        EXPECT_EQ(asercion.Tick("1.1", 0.0f), STATUS_RUNNING);
        EXPECT_EQ(owner.m_arrLog.front(), previous == STATUS_RUNNING ? "exit Before interrupted" : "exit Before");
        EXPECT_EQ(owner.GetActiveLeaf("1.1"), &stop);
    }
}

TEST(SubjectTest, TheVisitedListHoldsWhatSelectorsAsercionsAndParallelsTicked)
{
    FakeOwner owner;
    Parallel<FakeOwner> root(&owner, "root", 0, 0, 3);
    auto* selector = new Selector<FakeOwner>(&owner, "selector_1");
    auto* asercion = new Asercion<FakeOwner>(&owner, "asercion_1");
    auto* guard = new And<FakeOwner>(&owner, "and_1");
    auto* c1 = new ScriptCondition(&owner, "C1", true);
    auto* c2 = new ScriptCondition(&owner, "C2", true);
    auto* body = new ScriptAction(&owner, "Body");
    guard->AddChild(c1)->AddChild(c2);
    asercion->AddChild(guard)->AddChild(body);
    selector->AddChild(asercion);
    root.AddChild(selector);
    EXPECT_EQ(TickRoot<FakeOwner>(&root, 0.1f), STATUS_RUNNING);
    // The And's conditions are not recorded; the owner's own append (made
    // inside the lock when the body became active) comes between.
    const std::vector<FakeNode*> expected = {&root, selector, asercion, guard, body, body};
    EXPECT_EQ(owner.m_arrVisitedNodes, expected);
    EXPECT_EQ(body->FirstPaths()[0], "1.1");
    owner.ClearVisited();
    EXPECT_TRUE(owner.m_arrVisitedNodes.empty());
    root.DeleteChildren();
}

TEST(SubjectTest, ClearingTheActiveLeavesForgetsEveryPath)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A");
    a.Tick("1.1", 0.0f);
    owner.ClearActiveLeaves();
    EXPECT_EQ(owner.GetActiveLeaf("1.1"), nullptr);
    owner.m_arrLog.clear();
    // The same leaf on the same path enters again: nothing remembers it.
    a.Tick("1.1", 0.0f);
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A"}));
}

TEST(SubjectTest, ALeafMadeByNameIsMadeOnceForItsClassNameAndParameters)
{
    FakeOwner owner;
    int made = 0;
    auto make = [&] {
        ++made;
        return new ScriptCondition(&owner, "C", true);
    };
    const std::vector<SDescriptionArg> none;
    const std::vector<SDescriptionArg> ten{{false, "10"}};
    FakeNode* first = owner.FindNamedLeaf("CQvA", "", none, make);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(owner.FindNamedLeaf("CQvA", "", none, make), first);
    EXPECT_EQ(made, 1);
    // Another name, other parameters or another class is another leaf.
    EXPECT_NE(owner.FindNamedLeaf("CQvA", "A", none, make), first);
    EXPECT_NE(owner.FindNamedLeaf("CQvA", "", ten, make), first);
    EXPECT_NE(owner.FindNamedLeaf("CQvA", "", {{true, "10"}}, make), owner.FindNamedLeaf("CQvA", "", ten, make));
    EXPECT_NE(owner.FindNamedLeaf("CQvB", "", none, make), first);
    EXPECT_EQ(made, 5);
    // A class that made nothing is not looked for again.
    int unknown = 0;
    auto nothing = [&]() -> FakeNode* {
        ++unknown;
        return nullptr;
    };
    EXPECT_EQ(owner.FindNamedLeaf("CQvMissing", "", none, nothing), nullptr);
    EXPECT_EQ(owner.FindNamedLeaf("CQvMissing", "", none, nothing), nullptr);
    EXPECT_EQ(unknown, 1);
}

TEST(SubjectTest, APassLongerThanItsListsRoomKeepsEveryVisitInOrder)
{
    FakeOwner owner;
    std::vector<std::unique_ptr<ScriptCondition>> nodes;
    for (int i = 0; i < 1300; ++i)
        nodes.push_back(std::make_unique<ScriptCondition>(&owner, "C", true));
    // Passes of several lengths, the list's room growing under the longer ones, each handed over whole.
    for (size_t length : {size_t(3), size_t(1300), size_t(511), size_t(1025), size_t(0)})
    {
        owner.ClearVisited();
        std::vector<FakeNode*> expected;
        {
            Subject<FakeOwner>::TreePass pass(owner);
            for (size_t i = 0; i < length; ++i)
            {
                owner.AppendVisited(nodes[i].get());
                expected.push_back(nodes[i].get());
            }
            EXPECT_TRUE(owner.m_arrVisitedNodes.empty());
        }
        EXPECT_EQ(owner.m_arrVisitedNodes, expected) << length;
    }
    // After the pass a visit goes straight on the list.
    owner.AppendVisited(nodes[0].get());
    EXPECT_EQ(owner.m_arrVisitedNodes.back(), nodes[0].get());
}

TEST(SubjectTest, AnAskerByNumberGetsTheLeafItsTextsName)
{
    FakeOwner owner;
    FakeOwner other;
    int made = 0;
    auto make = [&] {
        ++made;
        return new ScriptCondition(&owner, "C", true);
    };
    const std::vector<SDescriptionArg> ten{{false, "10"}};
    const uint32_t site = Subject<FakeOwner>::NewNamedLeafSite();
    const uint32_t twin = Subject<FakeOwner>::NewNamedLeafSite();
    EXPECT_NE(site, twin);
    FakeNode* byTexts = owner.FindNamedLeaf("CQvA", "", ten, make);
    ASSERT_NE(byTexts, nullptr);
    // The same leaf by number, at every question, and for another place that asks the same.
    EXPECT_EQ(owner.FindNamedLeafAt(site, "CQvA", "", ten, make), byTexts);
    EXPECT_EQ(owner.FindNamedLeafAt(site, "CQvA", "", ten, make), byTexts);
    EXPECT_EQ(owner.FindNamedLeafAt(twin, "CQvA", "", ten, make), byTexts);
    // A number past the room is looked up by its texts.
    EXPECT_EQ(owner.FindNamedLeafAt(UINT32_MAX, "CQvA", "", ten, make), byTexts);
    EXPECT_EQ(made, 1);
    // Another owner asked by the same number has his own leaf, made for him.
    FakeNode* his = other.FindNamedLeafAt(site, "CQvA", "", ten, make);
    EXPECT_NE(his, byTexts);
    EXPECT_EQ(other.FindNamedLeaf("CQvA", "", ten, make), his);
    EXPECT_EQ(made, 2);
    // A class that made nothing: nothing, made once, by number and by texts.
    const uint32_t unknownSite = Subject<FakeOwner>::NewNamedLeafSite();
    int unknown = 0;
    auto nothing = [&]() -> FakeNode* {
        ++unknown;
        return nullptr;
    };
    EXPECT_EQ(owner.FindNamedLeafAt(unknownSite, "CQvMissing", "", {}, nothing), nullptr);
    EXPECT_EQ(owner.FindNamedLeafAt(unknownSite, "CQvMissing", "", {}, nothing), nullptr);
    EXPECT_EQ(owner.FindNamedLeaf("CQvMissing", "", {}, nothing), nullptr);
    EXPECT_EQ(unknown, 1);
}

TEST(SubjectTest, NodesTickedOutsideATreePassGoStraightOnTheVisitedList)
{
    FakeOwner owner;
    Selector<FakeOwner> selector(&owner, "selector_1");
    auto* leaf = new ScriptAction(&owner, "A", STATUS_SUCCESS);
    selector.AddChild(leaf);
    selector.Tick("1", 0.0f);
    // The selector's visit, then the owner's own when the leaf became active.
    EXPECT_EQ(owner.m_arrVisitedNodes, (std::vector<FakeNode*>{leaf, leaf}));
    // A pass inside a pass leaves the hand-over to the outer one.
    owner.ClearVisited();
    {
        Subject<FakeOwner>::TreePass outer(owner);
        TickRoot<FakeOwner>(&selector, 0.0f);
        EXPECT_TRUE(owner.m_arrVisitedNodes.empty());
    }
    EXPECT_EQ(owner.m_arrVisitedNodes, (std::vector<FakeNode*>{&selector, leaf}));
    selector.DeleteChildren();
}

TEST(SubjectThreadsTest, TreesTickOnTheirOwnThreadsWhileTheirListsAreEmptied)
{
    // Each owner's tree ticks on a thread of its own; the main thread empties
    // the visited lists meanwhile, under each owner's lock.
    constexpr int kOwners = 4;
    struct Player
    {
        FakeOwner owner;
        Parallel<FakeOwner> root{&owner, "root", 0, 0, 3};
        ~Player() { root.DeleteChildren(); }
    };
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kOwners; ++i)
    {
        players.push_back(std::make_unique<Player>());
        auto* selector = new Selector<FakeOwner>(&players.back()->owner, "selector_1");
        auto* asercion = new Asercion<FakeOwner>(&players.back()->owner, "asercion_1");
        asercion->AddChild(new ScriptCondition(&players.back()->owner, "G", true))
            ->AddChild(new ScriptAction(&players.back()->owner, "A"));
        selector->AddChild(asercion)->AddChild(new ScriptAction(&players.back()->owner, "B"));
        players.back()->root.AddChild(selector);
    }
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (auto& player : players)
        threads.emplace_back([&player, &finished] {
            auto* guard = static_cast<ScriptCondition*>(player->root.GetChild(0)->GetChild(0)->GetChild(0));
            for (int frame = 0; frame < 2000; ++frame)
            {
                guard->m_bValue = frame % 3 != 0;
                TickRoot<FakeOwner>(&player->root, 1.0f / 60.0f);
            }
            ++finished;
        });
    while (finished < kOwners)
    {
        for (auto& player : players)
            player->owner.ClearVisited();
        std::this_thread::yield();
    }
    for (auto& thread : threads)
        thread.join();
    for (auto& player : players)
    {
        // The last frame's guard held; every switch logged its exit, entry and activation.
        EXPECT_EQ(player->owner.GetActiveLeaf("1.1")->GetName(), "A");
        EXPECT_EQ(player->owner.m_arrLog.size(), 2u + 3u * 1333u);
    }
}

TEST(SubjectThreadsTest, OtherTreesAskTheSameOwnerForLeavesByNameAtOnce)
{
    // Each class is made once however many threads ask for it together.
    FakeOwner owner;
    constexpr int kThreads = 4;
    constexpr int kClasses = 7;
    std::atomic<int> made{0};
    std::vector<std::vector<FakeNode*>> seen(kThreads, std::vector<FakeNode*>(kClasses, nullptr));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&owner, &made, &seen, t] {
            for (int i = 0; i < 500; ++i)
            {
                const std::string name = "CQvClass" + std::to_string(i % kClasses);
                seen[t][i % kClasses] = owner.FindNamedLeaf(name, "", {}, [&owner, &made] {
                    ++made;
                    return new ScriptCondition(&owner, "C", true);
                });
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(made.load(), kClasses);
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
}
