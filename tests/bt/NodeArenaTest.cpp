#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

namespace {

// Larger than the arena's first chunks.
class BigCondition : public ScriptCondition
{
public:
    using ScriptCondition::ScriptCondition;
    char m_aPadding[300 << 10] = {};
};

} // namespace

TEST(NodeArenaTest, NodesMadeInAScopeComeFromItsArenaTheRestFromTheHeap)
{
    FakeOwner owner;
    NodeArena arena;
    std::unique_ptr<FakeNode> before(new ScriptCondition(&owner, "before", true));
    Selector<FakeOwner>* selector = nullptr;
    BigCondition* big = nullptr;
    FakeNode* kept = nullptr;
    {
        NodeArena::Scope scope(&arena);
        selector = new Selector<FakeOwner>(&owner, "selector");
        selector->AddChild(new ScriptCondition(&owner, "first", false));
        big = new BigCondition(&owner, "big", false);
        selector->AddChild(big);
        {
            // What outlives the tree is made outside it.
            NodeArena::Scope heap(nullptr);
            kept = new ScriptCondition(&owner, "kept", true);
        }
        selector->AddChild(new ScriptAction(&owner, "last"));
    }
    std::unique_ptr<FakeNode> after(new ScriptCondition(&owner, "after", true));
    EXPECT_EQ(NodeArena::Current(), nullptr);
    for (const FakeNode* node :
         std::initializer_list<const FakeNode*>{selector, selector->GetChild(0), big, selector->GetChild(2)})
        EXPECT_TRUE(arena.Contains(node)) << node->GetName();
    EXPECT_TRUE(arena.Contains(big->m_aPadding + sizeof(big->m_aPadding) - 1));
    EXPECT_TRUE(arena.Contains(selector->m_arrChildren.data()));
    for (const FakeNode* node : std::initializer_list<const FakeNode*>{before.get(), kept, after.get()})
        EXPECT_FALSE(arena.Contains(node)) << node->GetName();
    EXPECT_EQ(TickNode<FakeOwner>(selector, "1", 0.0f), STATUS_RUNNING);
    EXPECT_EQ(big->m_iTicks, 1);
    // Freed as heap nodes are: destructors run, the arena's memory stays until it goes.
    selector->DeleteChildren();
    delete selector;
    delete kept;
}

TEST(NodeArenaTest, ACompositesListStaysWhereTheCompositeWasMade)
{
    FakeOwner owner;
    ScriptCondition no(&owner, "no", false);
    ScriptCondition yes(&owner, "yes", true);
    std::unique_ptr<Selector<FakeOwner>> onHeap(new Selector<FakeOwner>(&owner, "heap"));
    auto arena = std::make_unique<NodeArena>();
    Selector<FakeOwner>* inArena = nullptr;
    {
        NodeArena::Scope scope(arena.get());
        inArena = new Selector<FakeOwner>(&owner, "arena");
        // Children added while another tree is built: the list grows on the heap all the same.
        for (int32_t i = 0; i < 5; ++i)
            onHeap->AddChild(&no);
        onHeap->AddChild(&yes);
    }
    // And the arena's node's list grows in its arena after the scope has closed.
    for (int32_t i = 0; i < 5; ++i)
        inArena->AddChild(&no);
    EXPECT_FALSE(arena->Contains(onHeap->m_arrChildren.data()));
    EXPECT_TRUE(arena->Contains(inArena->m_arrChildren.data()));
    delete inArena;
    arena.reset();
    // With the arena gone the heap selector's list is whole (the sanitizers see no use after free).
    EXPECT_EQ(TickNode<FakeOwner>(onHeap.get(), "1", 0.0f), STATUS_SUCCESS);
    EXPECT_EQ(no.m_iTicks, 5);
    EXPECT_EQ(yes.m_iTicks, 1);
}

namespace {

// A node whose type needs the heap's whole alignment, made after nodes of sizes that need only a word's.
class AlignedCondition : public ScriptCondition
{
public:
    using ScriptCondition::ScriptCondition;
    alignas(16) float m_aLanes[4] = {};
};

struct SWordSized
{
    void* m_pOne;
    void* m_pTwo;
    uint32_t m_uThree;
};

} // namespace

TEST(NodeArenaTest, EveryBlockIsAlignedAsItsTypeNeedsWhateverCameBefore)
{
    static_assert(sizeof(SWordSized) % 16 != 0);
    FakeOwner owner;
    NodeArena arena;
    NodeArena::Scope scope(&arena);
    for (int32_t i = 0; i < 64; ++i)
    {
        void* word = NodeArena::Allocate(sizeof(SWordSized));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(word) % alignof(SWordSized), 0u);
        std::unique_ptr<AlignedCondition> aligned(new AlignedCondition(&owner, "aligned", true));
        EXPECT_TRUE(arena.Contains(aligned.get()));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned.get()) % alignof(AlignedCondition), 0u) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned->m_aLanes) % 16, 0u) << i;
    }
    // Blocks of odd sizes do not overlap: each is written whole after the next is taken.
    auto* first = static_cast<char*>(NodeArena::Allocate(12));
    auto* second = static_cast<char*>(NodeArena::Allocate(20));
    std::memset(first, 1, 12);
    std::memset(second, 2, 20);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(first[i], 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % alignof(void*), 0u);
}

TEST(NodeArenaTest, ABlockWhoseAlignedPlaceLiesPastItsChunksEndTakesANewChunk)
{
    NodeArena arena;
    // A chunk of its own size, larger than the first ones and no multiple of
    // 16: its end lies 8 bytes past a 16-byte boundary, where the next 16-aligned
    // block would begin 8 bytes past the chunk.
    const size_t odd = (200 << 10) + 8;
    auto* whole = static_cast<std::byte*>(arena.Take(odd));
    ASSERT_TRUE(arena.Contains(whole + odd - 1));
    auto* next = static_cast<std::byte*>(arena.Take(48));
    EXPECT_TRUE(arena.Contains(next));
    EXPECT_TRUE(arena.Contains(next + 47));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next) % 16, 0u);
    EXPECT_TRUE(next + 48 <= whole || next >= whole + odd);
    std::memset(next, 3, 48);
}
