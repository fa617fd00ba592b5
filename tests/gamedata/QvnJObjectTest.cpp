#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectPool.h"

namespace {
// Every test starts on an empty pool and hashed-text table.
class QvnJObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        CQvnJObject::FreeMemory_bc();
    }
    void TearDown() override
    {
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }
};

std::vector<uint32_t> Keys(const CQvnJObject& node)
{
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < node.GetNumChildren(); ++i)
        keys.push_back(node.GetChildAt(i)->GetKey());
    return keys;
}
} // namespace

TEST_F(QvnJObjectTest, HashesNamesWithSignedBytes)
{
    struct
    {
        const char* name;
        uint32_t hash;
    } cases[] = {
        {"", 0x811C9DC5u},
        {"\xE9", 0xEBF38B44u}, // textbook FNV-1a would give 0x6C0B6C44
        {"Velocidad", 0x297142CAu},
        {"a", 0xE40C292Cu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQvnJObject::HashKey(c.name), c.hash) << c.name;
    EXPECT_EQ(CQvnJObject().GetKey(), 0x811C9DC5u);
    EXPECT_EQ(CQvnJObject("Velocidad").GetKey(), 0x297142CAu);
}

TEST_F(QvnJObjectTest, ChildrenAndItemsShapeTheNode)
{
    CQvnJObject root;
    CQvnJObject* a = root.GetChild("a");
    EXPECT_EQ(root.GetType(), CQvnJObject::E_OBJECT);
    EXPECT_EQ(a->GetType(), CQvnJObject::E_NONE);
    EXPECT_EQ(root.GetChild("a"), a);
    EXPECT_EQ(root.GetNumChildren(), 1u);
    EXPECT_TRUE(root.HasChild("a"));
    EXPECT_FALSE(root.HasChild("b"));

    CQvnJObject array;
    for (int i = 0; i < 3; ++i)
        array.AddItem();
    EXPECT_EQ(array.GetType(), CQvnJObject::E_ARRAY);
    EXPECT_EQ(Keys(array), (std::vector<uint32_t>{0, 1, 2}));
    array.GetChild("x"); // a missing name turns an array into an object
    EXPECT_EQ(array.GetType(), CQvnJObject::E_OBJECT);
    array.AddItem();
    array.GetItem(40);
    EXPECT_EQ(array.GetType(), CQvnJObject::E_OBJECT);

    CQvnJObject sparse;
    sparse.AddItemAt(7);
    sparse.AddItem();
    EXPECT_EQ(Keys(sparse), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(sparse.GetItem(7), sparse.GetChildAt(0));
    EXPECT_TRUE(sparse.HasItem(8));
    EXPECT_FALSE(sparse.HasItem(9));
}

TEST_F(QvnJObjectTest, RemoveChildTakesEveryMatchAndKeepsOrder)
{
    CQvnJObject root;
    root.AddItemAt(1);
    root.AddItemAt(5);
    root.AddItemAt(5);
    root.AddItemAt(2);
    root.AddItemAt(5);
    root.RemoveChild(5u);
    EXPECT_EQ(Keys(root), (std::vector<uint32_t>{1, 2}));

    root.AddChild("x");
    root.AddChild("y");
    root.RemoveChild("x");
    EXPECT_EQ(Keys(root), (std::vector<uint32_t>{1, 2, CQvnJObject::HashKey("y")}));
}

TEST_F(QvnJObjectTest, ScalarsReadAsTheirCellBytesAndText)
{
    struct
    {
        const char* what;
        void (*store)(CQvnJObject&);
        int32_t asInt;
        const char* text;
    } cases[] = {
        {"bool", [](CQvnJObject& n) { n.SetBool(true); }, 1, "true"},
        {"bool false", [](CQvnJObject& n) { n.SetBool(false); }, 0, "false"},
        {"int8", [](CQvnJObject& n) { n.SetInt8(-5); }, 0xFB, "-5"},
        {"uint8", [](CQvnJObject& n) { n.SetUInt8(200); }, 200, "200"},
        {"int16", [](CQvnJObject& n) { n.SetInt16(-2); }, 0xFFFE, "-2"},
        {"uint16", [](CQvnJObject& n) { n.SetUInt16(65535); }, 65535, "65535"},
        {"int32", [](CQvnJObject& n) { n.SetInt(-7); }, -7, "-7"},
        {"uint32", [](CQvnJObject& n) { n.SetUInt(4000000000u); }, -294967296, "4000000000"},
        {"int64", [](CQvnJObject& n) { n.SetInt64(-3); }, -3, "-3"},
        {"uint64", [](CQvnJObject& n) { n.SetUInt64(18446744073709551615ull); }, -1, "18446744073709551615"},
        {"float", [](CQvnJObject& n) { n.SetFloat(1.5f); }, 0x3FC00000, "1.500000"},
        {"double", [](CQvnJObject& n) { n.SetDouble(2.25); }, 0, "2.250000"},
        {"date", [](CQvnJObject& n) { n.SetDate(2013, 8, 1); }, 0x010807DD, "17303517"},
        {"none", [](CQvnJObject&) {}, 0, ""},
    };
    for (const auto& c : cases)
    {
        CQvnJObject node;
        c.store(node);
        EXPECT_EQ(node.GetInt(), c.asInt) << c.what;
        EXPECT_STREQ(node.ToString().c_str(), c.text) << c.what;
        EXPECT_STREQ(node.GetString().c_str(), c.text) << c.what;
    }

    // No numeric conversion: a double read as a float gives its low bytes.
    CQvnJObject d;
    d.SetDouble(1.0);
    EXPECT_EQ(d.GetFloat(), 0.0f);
    EXPECT_EQ(d.GetInt64(), 0x3FF0000000000000ll);
}

TEST_F(QvnJObjectTest, TextNodesAreParsed)
{
    setenv("TZ", "UTC", 1);
    tzset();
    struct
    {
        const char* text;
        int32_t asInt;
        uint32_t asUInt;
        float asFloat;
        int64_t asInt64;
        bool asBool;
    } cases[] = {
        {"12abc", 12, 12, 12.0f, 0, true},
        {"0x1F", 0, 31, 31.0f, 0, false},
        {"010", 10, 8, 10.0f, 0, true},
        {" -4", -4, 0xFFFFFFFCu, -4.0f, 0, true},
        {"2.5e1", 2, 2, 25.0f, 0, true},
        {"99999999999", INT32_MAX, 0xFFFFFFFFu, 99999999999.0f, 0, true},
        {"2013-08-01", 2013, 2013, 2013.0f, 1375315200, true},
        {"2013-08-01 10:20:30", 2013, 2013, 2013.0f, 1375352430, true},
        {"2013-08", 2013, 2013, 2013.0f, 0, true},
        {"", 0, 0, 0.0f, 0, false},
    };
    for (const auto& c : cases)
    {
        CQvnJObject plain, hashed;
        plain.SetText(c.text);
        hashed.SetString(c.text);
        for (CQvnJObject* node : {&plain, &hashed})
        {
            EXPECT_EQ(node->GetInt(), c.asInt) << c.text;
            EXPECT_EQ(node->GetUInt(), c.asUInt) << c.text;
            EXPECT_EQ(node->GetUIntRaw(), 0u) << c.text;
            EXPECT_EQ(node->GetFloat(), c.asFloat) << c.text;
            EXPECT_EQ(node->GetInt64(), c.asInt64) << c.text;
            EXPECT_EQ(node->GetBool(), c.asBool) << c.text;
            EXPECT_STREQ(node->GetString().c_str(), c.text);
        }
    }
}

TEST_F(QvnJObjectTest, EmptyTextNodeGetsAZeroBuffer)
{
    CQvnJObject root;
    // A text node read from a file may come without bytes.
    const uint8_t zero[8] = {};
    TQvEDArray<unsigned char> none;
    CQvnJObject* a = root.AddNode(1, none, zero, CQvnJObject::E_TEXT);
    CQvnJObject* b = root.AddNode(2, none, zero, CQvnJObject::E_TEXT);
    CQvnJObject* c = root.AddNode(3, none, zero, CQvnJObject::E_TEXT);
    EXPECT_EQ(a->GetInt64(), 0);
    EXPECT_EQ(a->GetBytes().count, 8u);
    EXPECT_FALSE(b->GetBool());
    EXPECT_EQ(b->GetBytes().count, 1u);
    EXPECT_STREQ(c->GetString().c_str(), "");
    EXPECT_EQ(c->GetBytes().count, 1u);
}

TEST_F(QvnJObjectTest, ReadWithDefaultCreatesNothing)
{
    CQvnJObject root;
    root.GetChild("on")->SetBool(true);
    root.GetChild("n")->SetInt(9);
    EXPECT_EQ(root.ReadInt("missing", 5), 5);
    EXPECT_TRUE(root.ReadBool("missing", true));
    EXPECT_EQ(root.ReadInt("n", 5), 9);
    EXPECT_TRUE(root.ReadBool("on", false));
    EXPECT_EQ(root.GetNumChildren(), 2u);
}

TEST_F(QvnJObjectTest, HashedTextsLiveInTheTable)
{
    CQvnJObject root;
    root.GetChild("t")->SetString("Ca\xF1"
                                  "a");
    const uint32_t hash = CQvnJObject::HashKey("Ca\xF1"
                                               "a");
    uint32_t cell;
    memcpy(&cell, root.GetChild("t")->GetValueCell(), 4);
    EXPECT_EQ(cell, hash);
    EXPECT_EQ(root.GetChild("t")->GetUIntRaw(), 0u); // text nodes are not parsed
    EXPECT_STREQ(CQvnJObject::GetHashedString(hash).c_str(), "Ca\xF1"
                                                             "a");
    EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 1u);
    CQvnJObject::ClearHashedStrings();
    EXPECT_STREQ(root.GetChild("t")->GetString().c_str(), "");
}

TEST_F(QvnJObjectTest, CopyFromIsDeepAndCopyConstructionShares)
{
    CQvnJObject source;
    source.GetChild("a")->SetInt(1);
    source.GetChild("list")->AddItem()->SetText("x");

    CQvnJObject deep;
    deep.GetChild("old");
    deep.CopyFrom(source);
    EXPECT_EQ(deep.GetType(), CQvnJObject::E_OBJECT);
    ASSERT_EQ(deep.GetNumChildren(), 2u);
    EXPECT_NE(deep.GetChild("a"), source.GetChild("a"));
    EXPECT_EQ(deep.GetChild("a")->GetInt(), 1);
    EXPECT_STREQ(deep.GetChild("list")->GetItem(0)->GetString().c_str(), "x");
    EXPECT_EQ(deep.GetNextIndex(), source.GetNextIndex());

    CQvnJObject shallow(source);
    EXPECT_EQ(shallow.GetChild("a"), source.GetChild("a"));
}

TEST_F(QvnJObjectTest, PoolGrowsByBlocks)
{
    EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 0u);
    CQvnJObject::Preallocate(-1);
    EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 0u);
    CQvnJObject::Preallocate(0);
    EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 1u);
    CQvnJObject::Preallocate(65536);
    EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 3u);
    CQvnJObject::FreeMemory_bc();
    EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 0u);

    // Without preallocation the first node brings one block.
    CQvnJObject root;
    root.AddItem();
    EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 1u);
    EXPECT_EQ(CQvnJObject::GetPoolUsedCount(), 1u);
}

TEST_F(QvnJObjectTest, BackgroundReleaseEmptiesPoolAndTable)
{
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        CQvnJObject::SyncMemory();
        CQvnJObject::Preallocate(70000);
        CQvnJObject::ClearHashedStrings();
        {
            CQvnJObject root;
            for (int i = 0; i < 70000; ++i)
                root.AddItem()->SetString("shared");
            EXPECT_EQ(CQvnJObject::GetPoolUsedCount(), 70000u);
        }
        CQvnJObject::FreeMemory();
        EXPECT_EQ(CQvnJObject::GetPoolBlockCount(), 0u);
        EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 0u);
    }
    // A second release while the first may still run waits for it.
    CQvnJObject root;
    root.AddItem();
    CQvnJObject::FreeMemory();
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
    CQvnJObject::SyncMemory();
    EXPECT_EQ(CQvnJObject::GetPoolUsedCount(), 0u);
}

// A released cycle's storage serves the next one, which still gets new
// nodes; what is kept is bounded, and a release at shutdown frees it.
TEST_F(QvnJObjectTest, ReleasedStorageServesTheNextCycleWithNewNodes)
{
    CQvnJObjectPool& pool = CQvnJObjectPool::Get();
    CQvnJObject::Preallocate(70000);
    CQvnJObject::ClearHashedStrings();
    {
        CQvnJObject root;
        for (int i = 0; i < 70000; ++i)
        {
            CQvnJObject* item = root.AddItem();
            item->GetChild("name")->SetText("old");
            item->SetInt64(-1);
        }
    }
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
    // 140,000 nodes: three blocks.
    EXPECT_EQ(pool.GetKeptCount(), 3u);

    CQvnJObject::Preallocate(10);
    CQvnJObject::ClearHashedStrings();
    CQvnJObject root;
    for (int i = 0; i < 3; ++i)
    {
        CQvnJObject* node = root.AddItem();
        EXPECT_EQ(node->GetKey(), static_cast<uint32_t>(i));
        EXPECT_EQ(node->GetType(), CQvnJObject::E_NONE);
        EXPECT_EQ(node->GetNumChildren(), 0u);
        EXPECT_EQ(node->GetBytes().count, 0u);
        EXPECT_EQ(node->GetNextIndex(), 0);
        const uint8_t zero[8] = {};
        EXPECT_EQ(std::memcmp(node->GetValueCell(), zero, 8), 0);
    }
    EXPECT_EQ(pool.GetKeptCount(), 2u);
    root.Reset();
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
    EXPECT_EQ(pool.GetKeptCount(), 3u);

    // A tree larger than a saved game's preparation keeps no more than it.
    CQvnJObject::Preallocate(10);
    {
        CQvnJObject big;
        for (uint32_t i = 0; i < (CQvnJObjectPool::KEPT_BLOCKS + 1) * CQvnJObjectPool::BLOCK_SIZE; ++i)
            big.AddItem();
    }
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
    EXPECT_EQ(pool.GetKeptCount(), CQvnJObjectPool::KEPT_BLOCKS);

    CQvnJObject::FreeMemory_bc();
    EXPECT_EQ(pool.GetKeptCount(), 0u);
}

TEST_F(QvnJObjectTest, ParameterBagOwnsHeapNodes)
{
    const uint32_t used = CQvnJObject::GetPoolUsedCount();
    auto* bag = new CQvnJParam();
    bag->GetChild("tactics")->GetChild("changed")->SetBool(false);
    bag->GetChild("list")->AddItem()->SetInt(3);
    bag->GetChild("gone")->GetChild("deep");
    bag->RemoveChild("gone");
    EXPECT_EQ(bag->GetNumChildren(), 2u);
    EXPECT_EQ(CQvnJObject::GetPoolUsedCount(), used);

    CQvnJParam copy;
    copy.GetChild("old")->AddItem();
    copy.CopyFrom(*bag);
    delete bag;
    EXPECT_FALSE(copy.GetChild("tactics")->GetChild("changed")->GetBool());
    EXPECT_EQ(copy.GetChild("list")->GetItem(0)->GetInt(), 3);
    EXPECT_FALSE(copy.HasChild("old"));

    // A bag can become a copy of a part of itself.
    copy.CopyFrom(*copy.GetChild("tactics"));
    EXPECT_FALSE(copy.HasChild("tactics"));
    EXPECT_EQ(copy.GetChild("changed")->GetType(), CQvnJObject::E_BOOL);
    EXPECT_EQ(CQvnJObject::GetPoolUsedCount(), used);
}

// The in-order finder answers every question as FindChild does, whatever
// the children's order, their repeated keys or the order of the questions.
TEST_F(QvnJObjectTest, InOrderFinderAnswersAsFindChild)
{
    struct SCase
    {
        const char* what;
        std::vector<uint32_t> children;
        std::vector<uint32_t> asked;
    };
    // 1 and 257 share their mark; 5 comes twice.
    const SCase cases[] = {
        {"in order", {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"one left out", {10, 20, 30, 40}, {10, 30, 40, 20}},
        {"backwards", {10, 20, 30, 40}, {40, 30, 20, 10}},
        {"asked twice", {10, 20, 30}, {10, 10, 20, 20, 30, 30}},
        {"missing keys", {10, 20, 30}, {11, 10, 21, 20, 31, 30}},
        {"a key twice, the second in the cursor's way", {5, 6, 5, 7}, {5, 6, 5, 7}},
        {"a key twice, jumped to", {5, 6, 7, 5, 8}, {7, 5, 8, 5}},
        {"shared marks", {1, 257, 2, 1}, {1, 257, 2, 1, 257}},
        {"hashes",
         {CQvnJObject::HashKey("id"), CQvnJObject::HashKey("equipo"), CQvnJObject::HashKey("id")},
         {CQvnJObject::HashKey("id"), CQvnJObject::HashKey("equipo"), CQvnJObject::HashKey("id")}},
    };
    for (const SCase& c : cases)
    {
        CQvnJObject node;
        for (uint32_t key : c.children)
            node.AddItemAt(static_cast<int32_t>(key));
        CQvnJObject other;
        other.AddItemAt(static_cast<int32_t>(c.children[0]));
        QvnCompSaved::CInOrderFinder finder;
        for (size_t i = 0; i < c.asked.size(); ++i)
        {
            EXPECT_EQ(finder.Find(&node, c.asked[i]), node.FindChild(c.asked[i])) << c.what << ", question " << i;
            // A question about another node in between changes nothing.
            EXPECT_EQ(finder.Find(&other, c.children[0]), other.GetChildAt(0)) << c.what;
        }
    }
}

// The writer's marks get every child as GetChild does: a key asked again,
// keys already there, keys sharing a mark, and children taken away or put in
// place of others between two questions, on pool nodes and on a bag's own.
TEST_F(QvnJObjectTest, ChildMarksGetAsGetChild)
{
    // More names than marks, so that some share theirs.
    std::vector<std::string> names;
    for (int i = 0; i < 1500; ++i)
        names.push_back("k" + std::to_string(i));
    enum EStep
    {
        Get,
        Remove,
        ResetNode,
        AddOutside
    };
    struct SStep
    {
        EStep step;
        const char* name;
    };
    struct SCase
    {
        const char* what;
        std::vector<const char*> before;
        std::vector<SStep> steps;
    };
    const SCase cases[] = {
        {"new keys", {}, {{Get, "a"}, {Get, "b"}, {Get, "c"}}},
        {"asked twice", {}, {{Get, "a"}, {Get, "b"}, {Get, "a"}, {Get, "b"}}},
        {"keys already there", {"b", "a"}, {{Get, "a"}, {Get, "c"}, {Get, "b"}}},
        {"a key there twice", {"a", "b", "a"}, {{Get, "a"}, {Get, "b"}}},
        {"added by another", {}, {{Get, "a"}, {AddOutside, "b"}, {Get, "b"}, {Get, "c"}}},
        {"one taken away", {}, {{Get, "a"}, {Get, "b"}, {Remove, "a"}, {Get, "a"}, {Get, "b"}}},
        {"the node reset and filled again",
         {},
         {{Get, "a"}, {Get, "b"}, {ResetNode, nullptr}, {AddOutside, "c"}, {AddOutside, "d"}, {Get, "c"}, {Get, "a"}}},
    };
    auto run = [](CQvnJObject& marked, CQvnJObject& plain, const SCase& c) {
        QvnCompSaved::CChildMarks marks;
        for (const char* name : c.before)
        {
            marked.AddChild(name);
            plain.AddChild(name);
        }
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const SStep& s = c.steps[i];
            switch (s.step)
            {
            case Get:
            {
                CQvnJObject* got = marks.Get(&marked, s.name);
                CQvnJObject* expected = plain.GetChild(s.name);
                ASSERT_EQ(Keys(marked), Keys(plain)) << c.what << ", step " << i;
                uint32_t at = 0;
                while (plain.GetChildAt(at) != expected)
                    ++at;
                EXPECT_EQ(got, marked.GetChildAt(at)) << c.what << ", step " << i;
                EXPECT_EQ(marked.GetType(), plain.GetType()) << c.what;
                break;
            }
            case Remove:
                marked.RemoveChild(s.name);
                plain.RemoveChild(s.name);
                break;
            case ResetNode:
                marked.Reset();
                plain.Reset();
                break;
            case AddOutside:
                marked.AddChild(s.name);
                plain.AddChild(s.name);
                break;
            }
        }
    };
    for (const SCase& c : cases)
    {
        CQvnJObject marked, plain;
        run(marked, plain, c);
        CQvnJParam markedBag, plainBag;
        run(markedBag, plainBag, c);
    }

    // Many keys, every one asked twice: each asked again finds the first.
    CQvnJObject node;
    QvnCompSaved::CChildMarks marks;
    std::vector<CQvnJObject*> first;
    for (const std::string& name : names)
        first.push_back(marks.Get(&node, name.c_str()));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(marks.Get(&node, names[i].c_str()), first[i]) << names[i];
    EXPECT_EQ(node.GetNumChildren(), names.size());
    // Two nodes written in turn keep their marks apart.
    CQvnJObject a, b;
    QvnCompSaved::CChildMarks turns;
    for (int i = 0; i < 3; ++i)
    {
        turns.Get(&a, "x");
        turns.Get(&b, "x");
        turns.Get(&a, "y");
    }
    EXPECT_EQ(Keys(a), (std::vector<uint32_t>{CQvnJObject::HashKey("x"), CQvnJObject::HashKey("y")}));
    EXPECT_EQ(Keys(b), (std::vector<uint32_t>{CQvnJObject::HashKey("x")}));
}

TEST_F(QvnJObjectTest, HashedTextsOfNearHashesAndAfterAClearAreTheirOwn)
{
    // Hashes that share their low bits, read in turn, and a table cleared
    // under texts read a moment before: each read gives its own entry.
    const uint32_t hashes[] = {7u, 7u + 1024u, 7u + 4096u, 0x80000007u};
    for (const uint32_t h : hashes)
        CQvnJObject::GetHashedString(h) = ("text " + std::to_string(h)).c_str();
    for (int round = 0; round < 2; ++round)
        for (const uint32_t h : hashes)
            EXPECT_STREQ(CQvnJObject::GetHashedString(h).c_str(), ("text " + std::to_string(h)).c_str());
    EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 4u);
    for (const bool background : {false, true})
    {
        if (background)
        {
            CQvnJObject::GetHashedString(7u) = "again";
            CQvnJObject::FreeMemory();
            CQvnJObject::SyncMemory();
        }
        else
            CQvnJObject::ClearHashedStrings();
        EXPECT_STREQ(CQvnJObject::GetHashedString(7u).c_str(), "");
        EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 1u);
        CQvnJObject::GetHashedString(7u + 1024u) = "new";
        EXPECT_STREQ(CQvnJObject::GetHashedString(7u + 1024u).c_str(), "new");
        EXPECT_STREQ(CQvnJObject::GetHashedString(7u).c_str(), "");
    }
}
