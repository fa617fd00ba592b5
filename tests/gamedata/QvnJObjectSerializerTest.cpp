#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {
using Bytes = std::vector<uint8_t>;

class QvnJObjectSerializerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        CQvnJObject::FreeMemory_bc();
        CQvnJObject::Preallocate(1000);
    }
    void TearDown() override
    {
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }
};

// A temporary file that goes away when closed.
struct TempFile
{
    FILE* f = std::tmpfile();
    ~TempFile()
    {
        if (f)
            fclose(f);
    }
};

Bytes ReadAll(FILE* f)
{
    Bytes all;
    rewind(f);
    int c;
    while ((c = fgetc(f)) != EOF)
        all.push_back(static_cast<uint8_t>(c));
    return all;
}

Bytes DumpBytes(CQvnJObject& tree, int* count = nullptr)
{
    TempFile file;
    const int n = CQvnJObjectSerializer::Dump(tree, file.f);
    if (count)
        *count = n;
    return ReadAll(file.f);
}

void Put(FILE* f, const Bytes& bytes)
{
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    rewind(f);
}

void U32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Header(uint32_t key, uint32_t type)
{
    Bytes b;
    U32(b, key);
    U32(b, type);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Word(uint32_t v)
{
    Bytes b;
    U32(b, v);
    return b;
}

// Deep comparison: keys, types, cells, bytes and children in order.
void ExpectSameTree(CQvnJObject& a, CQvnJObject& b, const std::string& path = "root")
{
    EXPECT_EQ(a.GetKey(), b.GetKey()) << path;
    ASSERT_EQ(a.GetType(), b.GetType()) << path;
    EXPECT_EQ(0, memcmp(a.GetValueCell(), b.GetValueCell(), 8)) << path;
    ASSERT_EQ(a.GetBytes().count, b.GetBytes().count) << path;
    for (uint32_t i = 0; i < a.GetBytes().count; ++i)
        EXPECT_EQ(a.GetBytes()[i], b.GetBytes()[i]) << path;
    ASSERT_EQ(a.GetNumChildren(), b.GetNumChildren()) << path;
    for (uint32_t i = 0; i < a.GetNumChildren(); ++i)
        ExpectSameTree(*a.GetChildAt(i), *b.GetChildAt(i), path + "/" + std::to_string(i));
}

const uint32_t kEmpty = CQvnJObject::EMPTY_NAME_HASH;
} // namespace

TEST_F(QvnJObjectSerializerTest, NodesDumpToExactBytes)
{
    struct
    {
        const char* what;
        void (*build)(CQvnJObject&);
        Bytes payload; // after key and type
        uint32_t type;
    } cases[] = {
        {"u32", [](CQvnJObject& n) { n.SetUInt(0xAABBCCDDu); }, {0xDD, 0xCC, 0xBB, 0xAA}, 10},
        {"bool", [](CQvnJObject& n) { n.SetBool(true); }, {0x01}, 4},
        {"int8", [](CQvnJObject& n) { n.SetInt8(-2); }, {0xFE}, 5},
        {"uint16", [](CQvnJObject& n) { n.SetUInt16(0x1234); }, {0x34, 0x12}, 8},
        {"int64", [](CQvnJObject& n) { n.SetInt64(-1); }, Bytes(8, 0xFF), 11},
        {"double", [](CQvnJObject& n) { n.SetDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 14},
        {"float", [](CQvnJObject& n) { n.SetFloat(1.0f); }, {0, 0, 0x80, 0x3F}, 13},
        {"date", [](CQvnJObject& n) { n.SetDate(CQvnDate(1, 8, 2013)); }, {0xDD, 0x07, 0x08, 0x01}, 15},
        {"text", [](CQvnJObject& n) { n.SetText("abc"); }, {4, 0, 0, 0, 'a', 'b', 'c', 0}, 3},
        {"none", [](CQvnJObject&) {}, {0, 0, 0, 0}, 0},
        {"empty object",
         [](CQvnJObject& n) {
             n.GetChild("x");
             n.RemoveChild("x");
         },
         {0, 0, 0, 0},
         2},
    };
    for (const auto& c : cases)
    {
        CQvnJObject::ClearHashedStrings();
        CQvnJObject root;
        c.build(root);
        int count = -2;
        const Bytes expected = Cat({Word(0), Header(kEmpty, c.type), c.payload});
        EXPECT_EQ(DumpBytes(root, &count), expected) << c.what;
        EXPECT_EQ(count, 0) << c.what;
    }
}

TEST_F(QvnJObjectSerializerTest, TreeDumpsTableThenNodesInPreOrder)
{
    CQvnJObject root;
    root.GetChild("b")->SetString("zz");
    CQvnJObject* list = root.GetChild("list");
    list->AddItem()->SetString("a");
    list->AddItem()->SetBool(false);
    root.GetChild("n")->SetInt(-1);

    int count = 0;
    const Bytes got = DumpBytes(root, &count);
    EXPECT_EQ(count, 5);

    const uint32_t ha = CQvnJObject::HashKey("a"), hzz = CQvnJObject::HashKey("zz");
    Bytes table = Word(2);
    // Ascending hash order.
    const uint32_t first = ha < hzz ? ha : hzz;
    const uint32_t second = ha < hzz ? hzz : ha;
    for (uint32_t h : {first, second})
    {
        const char* text = h == ha ? "a" : "zz";
        U32(table, h);
        U32(table, static_cast<uint32_t>(strlen(text)));
        table.insert(table.end(), text, text + strlen(text));
    }
    const Bytes expected = Cat({table,
                                Header(kEmpty, 2),
                                Word(3),
                                Header(CQvnJObject::HashKey("b"), 16),
                                Word(hzz),
                                Header(CQvnJObject::HashKey("list"), 1),
                                Word(2),
                                Header(0, 16),
                                Word(ha),
                                Header(1, 4),
                                {0},
                                Header(CQvnJObject::HashKey("n"), 9),
                                Word(0xFFFFFFFFu)});
    EXPECT_EQ(got, expected);
}

TEST_F(QvnJObjectSerializerTest, EveryTypeSurvivesTheRoundTrip)
{
    CQvnJObject root("save");
    root.GetChild("bool")->SetBool(true);
    root.GetChild("i8")->SetInt8(-8);
    root.GetChild("u8")->SetUInt8(250);
    root.GetChild("i16")->SetInt16(-1600);
    root.GetChild("u16")->SetUInt16(60000);
    root.GetChild("i32")->SetInt(-32);
    root.GetChild("u32")->SetUInt(0xFFFFFFF0u);
    root.GetChild("i64")->SetInt64(-6400000000ll);
    root.GetChild("u64")->SetUInt64(0x8000000000000001ull);
    root.GetChild("f")->SetFloat(0.1f);
    root.GetChild("d")->SetDouble(-0.3);
    root.GetChild("date")->SetDate(2012, 2, 29);
    root.GetChild("hashed")->SetString("Espa\xF1"
                                       "a");
    root.GetChild("empty hashed")->SetString("");
    root.GetChild("text")->SetText("plain");
    root.GetChild("none");
    CQvnJObject* deep = root.GetChild("deep");
    for (int i = 0; i < 20; ++i)
        deep = deep->AddItemAt(i * 3);
    deep->SetText("bottom");
    root.GetChild("empty array")->AddItem();
    root.GetChild("empty array")->RemoveChild(0u);

    TempFile file;
    const int written = CQvnJObjectSerializer::Dump(root, file.f);
    ASSERT_GT(written, 0);
    rewind(file.f);
    CQvnJObject::ClearHashedStrings();

    CQvnJObject loaded;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(loaded, file.f));
    ExpectSameTree(root, loaded);
    EXPECT_STREQ(loaded.GetChild("hashed")->GetString().c_str(), "Espa\xF1"
                                                                 "a");
    EXPECT_STREQ(loaded.GetChild("empty hashed")->GetString().c_str(), "");
    EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 2u);
    EXPECT_EQ(fgetc(file.f), EOF);
}

TEST_F(QvnJObjectSerializerTest, DumpsFollowOneAnotherInOneFile)
{
    TempFile file;
    {
        CQvnJObject first;
        first.GetChild("x"); // an empty object root
        first.RemoveChild("x");
        CQvnJObject::ClearHashedStrings();
        ASSERT_EQ(CQvnJObjectSerializer::Dump(first, file.f), 0);
        CQvnJObject second;
        CQvnJObject::ClearHashedStrings();
        second.GetChild("name")->SetString("second");
        ASSERT_EQ(CQvnJObjectSerializer::Dump(second, file.f), 1);
    }
    rewind(file.f);
    CQvnJObject::ClearHashedStrings();
    CQvnJObject first, second;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(first, file.f));
    EXPECT_EQ(first.GetType(), CQvnJObject::E_OBJECT);
    EXPECT_EQ(first.GetNumChildren(), 0u);
    EXPECT_EQ(ftell(file.f), 16);
    ASSERT_TRUE(CQvnJObjectSerializer::Load(second, file.f));
    EXPECT_STREQ(second.GetChild("name")->GetString().c_str(), "second");
}

TEST_F(QvnJObjectSerializerTest, TruncatedDumpFailsAtEveryLengthAndLoadsNothing)
{
    CQvnJObject root;
    root.GetChild("team")->SetString("Real");
    root.GetChild("ids")->AddItem()->SetUInt(7);
    root.GetChild("ids")->AddItem()->SetText("x");
    root.GetChild("money")->SetInt64(5);
    const Bytes full = DumpBytes(root);
    ASSERT_GT(full.size(), 40u);

    CQvnJObject::ClearHashedStrings();
    CQvnJObject::GetHashedString(1) = "kept";
    for (size_t cut = 0; cut < full.size(); ++cut)
    {
        TempFile file;
        Put(file.f, Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        CQvnJObject loaded;
        loaded.SetInt(42);
        EXPECT_FALSE(CQvnJObjectSerializer::Load(loaded, file.f)) << "cut at " << cut;
        EXPECT_EQ(loaded.GetType(), CQvnJObject::E_INT32) << "cut at " << cut;
        EXPECT_EQ(loaded.GetInt(), 42) << "cut at " << cut;
        EXPECT_EQ(loaded.GetNumChildren(), 0u) << "cut at " << cut;
        EXPECT_EQ(loaded.GetKey(), kEmpty) << "cut at " << cut;
        EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 1u) << "cut at " << cut;
    }
    TempFile file;
    Put(file.f, full);
    CQvnJObject loaded;
    EXPECT_TRUE(CQvnJObjectSerializer::Load(loaded, file.f));
    ExpectSameTree(root, loaded);
}

TEST_F(QvnJObjectSerializerTest, DamagedDumpsAreRefused)
{
    Bytes tooDeep = Word(0);
    for (int i = 0; i < 600; ++i)
        tooDeep = Cat({tooDeep, Header(0, 1), Word(1)});
    tooDeep = Cat({tooDeep, Header(0, 9), Word(1)});

    struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"text length of 0xFFFFFFFF",
         Cat({Word(1), Word(5), Word(0xFFFFFFFFu), {'a', 'b'}, Header(kEmpty, 0), Word(0)})},
        {"more texts than the file holds", Cat({Word(0x10000000u), Word(5), Word(0)})},
        {"child count past the end", Cat({Word(0), Header(kEmpty, 2), Word(1000000), Header(1, 9), Word(3)})},
        {"child count past the end of a nested node",
         Cat({Word(0), Header(kEmpty, 1), Word(1), Header(0, 1), Word(0x7FFFFFFFu), Header(1, 9), Word(3)})},
        {"text node longer than the file", Cat({Word(0), Header(kEmpty, 3), Word(0xFFFFFFFFu), {'a', 0}})},
        {"unknown type code", Cat({Word(0), Header(kEmpty, 2), Word(1), Header(1, 17), Word(0)})},
        {"type code far out", Cat({Word(0), Header(kEmpty, 0xFFFFFFFFu), Word(0)})},
        {"nested too deep", tooDeep},
    };
    CTraceCapture trace;
    for (const auto& c : cases)
    {
        const size_t linesBefore = trace.Lines().size();
        CQvnJObject::ClearHashedStrings();
        TempFile file;
        Put(file.f, c.bytes);
        CQvnJObject loaded;
        EXPECT_FALSE(CQvnJObjectSerializer::Load(loaded, file.f)) << c.what;
        const std::vector<std::string> lines = trace.Lines();
        EXPECT_TRUE(std::any_of(lines.begin() + static_cast<long>(linesBefore), lines.end(), [](const std::string& l) {
            return l.rfind("#\xA1[JObject] Load: ", 0) == 0;
        })) << c.what;
        EXPECT_EQ(loaded.GetType(), CQvnJObject::E_NONE) << c.what;
        EXPECT_EQ(loaded.GetNumChildren(), 0u) << c.what;
        EXPECT_EQ(CQvnJObject::GetHashedStringCount(), 0u) << c.what;
    }

    // A parameter bag given damaged data deletes the nodes it made.
    TempFile file;
    Put(file.f,
        Cat({Word(0), Header(kEmpty, 2), Word(2), Header(1, 1), Word(1), Header(0, 9), Word(3), Header(2, 17)}));
    CQvnJParam bag;
    EXPECT_FALSE(CQvnJObjectSerializer::Load(bag, file.f));
    EXPECT_EQ(bag.GetNumChildren(), 0u);
}

TEST_F(QvnJObjectSerializerTest, FailedWritesAndMissingFilesAreReported)
{
    CQvnJObject root;
    root.GetChild("a")->SetInt(1);
    // A full device takes nothing.
    FILE* full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(CQvnJObjectSerializer::Dump(root, full), -1);
    fclose(full);

    CQvnJObject loaded;
    EXPECT_FALSE(CQvnJObjectSerializer::Load(loaded, "no\\such\\folder\\file.sav"));
    EXPECT_FALSE(CQvnJObjectSerializer::Load(loaded, static_cast<FILE*>(nullptr)));
}

TEST_F(QvnJObjectSerializerTest, NonContainerNodesDumpWithoutChildren)
{
    // A node given children and then a scalar value keeps the dump readable.
    CQvnJObject root;
    CQvnJObject* odd = root.GetChild("odd");
    odd->GetChild("hidden")->SetInt(1);
    odd->SetInt(5);
    root.GetChild("after")->SetInt(6);
    int count = 0;
    const Bytes bytes = DumpBytes(root, &count);
    EXPECT_EQ(count, 2);
    TempFile file;
    Put(file.f, bytes);
    CQvnJObject loaded;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(loaded, file.f));
    EXPECT_EQ(loaded.GetChild("odd")->GetInt(), 5);
    EXPECT_EQ(loaded.GetChild("after")->GetInt(), 6);
    EXPECT_EQ(loaded.GetNumChildren(), 2u);
}

TEST_F(QvnJObjectSerializerTest, LoadsByProgramPath)
{
    CQvnJObject root;
    root.GetChild("name")->SetString("Ana");
    const Bytes bytes = DumpBytes(root);
    CQvnJObject::ClearHashedStrings();

    CTempFolder dir;
    dir.Write("Saves/Slot1.sav", std::string(bytes.begin(), bytes.end()));
    CQvnJObject loaded;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(loaded, dir.Program("SAVES\\slot1.SAV").c_str()));
    EXPECT_STREQ(loaded.GetChild("name")->GetString().c_str(), "Ana");
}

// A dump larger than the writer's buffer, with a text longer than the buffer
// between small nodes, comes out as the bytes of its nodes one after another.
TEST_F(QvnJObjectSerializerTest, DumpsLargerThanTheBufferKeepEveryByte)
{
    CQvnJObject root;
    std::string longText(100000, 'a');
    for (size_t i = 0; i < longText.size(); ++i)
        longText[i] = static_cast<char>('a' + i % 26);
    Bytes expected = Cat({Word(0), Header(kEmpty, 1), Word(30001)});
    for (uint32_t i = 0; i < 30001; ++i)
    {
        CQvnJObject* item = root.AddItem();
        if (i == 15000)
        {
            item->SetText(longText.c_str());
            Bytes text(longText.begin(), longText.end());
            text.push_back(0);
            const Bytes node = Cat({Header(i, 3), Word(static_cast<uint32_t>(text.size())), text});
            expected.insert(expected.end(), node.begin(), node.end());
        }
        else
        {
            item->SetUInt(i * 7u);
            const Bytes node = Cat({Header(i, 10), Word(i * 7u)});
            expected.insert(expected.end(), node.begin(), node.end());
        }
    }
    int count = 0;
    EXPECT_EQ(DumpBytes(root, &count), expected);
    EXPECT_EQ(count, 30001);

    TempFile file;
    Put(file.f, expected);
    CQvnJObject back;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(back, file.f));
    ExpectSameTree(root, back);
}

namespace {
// A small tree of lists and texts, dumped into a file of its own.
void DumpSample(TempFile& file)
{
    CQvnJObject tree;
    CQvnJObject* squad = tree.GetChild("squad");
    for (int i = 0; i < 6; ++i)
    {
        CQvnJObject* item = squad->AddItem();
        item->GetChild("name")->SetText(("player " + std::to_string(i)).c_str());
        item->GetChild("number")->SetInt(i);
    }
    tree.GetChild("club")->SetText("club");
    ASSERT_EQ(CQvnJObjectSerializer::Dump(tree, file.f), 20);
    rewind(file.f);
}
} // namespace

TEST_F(QvnJObjectSerializerTest, LoadedPoolNodesTakeTheReadersStorage)
{
    TempFile file;
    DumpSample(file);
    CQvnJObject tree;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(tree, file.f));
    // The pool's nodes, given back with the pool, hold the reader's storage;
    // the caller's root and a bag's nodes, which outlive the pool, do not.
    CQvnJObject* name = tree.GetChild("squad")->GetChildAt(0)->GetChild("name");
    EXPECT_TRUE(qvn_jobject_detail::InArena(name->GetBytes().data));
    EXPECT_STREQ(name->GetString().c_str(), "player 0");

    rewind(file.f);
    CQvnJParam bag;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(bag, file.f));
    CQvnJObject* bagName = bag.GetChild("squad")->GetChildAt(5)->GetChild("name");
    EXPECT_FALSE(qvn_jobject_detail::InArena(bagName->GetBytes().data));
    CQvnJObject::FreeMemory_bc();
    EXPECT_STREQ(bagName->GetString().c_str(), "player 5");
    EXPECT_STREQ(bag.GetChild("club")->GetString().c_str(), "club");
}

TEST_F(QvnJObjectSerializerTest, LoadedNodesGrowAndChangeOverTheReadersStorage)
{
    // The reader's lists are exactly full and its texts exactly long: what
    // grows or shrinks them moves to the heap, and a release, in the
    // background or at once, frees only what the heap gave.
    for (const bool background : {true, false})
    {
        CQvnJObject::Preallocate(1000);
        TempFile file;
        DumpSample(file);
        CQvnJObject tree;
        ASSERT_TRUE(CQvnJObjectSerializer::Load(tree, file.f));
        CQvnJObject* squad = tree.GetChild("squad");
        for (int i = 0; i < 20; ++i)
            squad->AddItem()->SetInt(i);
        CQvnJObject* first = squad->GetChildAt(0);
        first->GetChild("added")->SetText("a longer text than the loaded one");
        first->GetChild("name")->SetText("a name longer than it was when loaded");
        squad->GetChildAt(1)->GetChild("name")->SetText("x");
        squad->GetChildAt(2)->RemoveChild("name");
        squad->GetChildAt(3)->Reset();
        squad->GetChildAt(4)->CopyFrom(*first);
        EXPECT_EQ(squad->GetNumChildren(), 26u);
        EXPECT_STREQ(squad->GetChildAt(4)->GetChild("name")->GetString().c_str(),
                     "a name longer than it was when loaded");
        EXPECT_STREQ(squad->GetChildAt(1)->GetChild("name")->GetString().c_str(), "x");
        EXPECT_EQ(squad->GetChildAt(25)->GetInt(), 19);
        tree.Reset();
        if (background)
        {
            CQvnJObject::FreeMemory();
            CQvnJObject::SyncMemory();
        }
        else
            CQvnJObject::FreeMemory_bc();
    }
    // The next cycle's loads read their own data where the last ones were.
    CQvnJObject::Preallocate(1000);
    TempFile file;
    DumpSample(file);
    CQvnJObject again;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(again, file.f));
    EXPECT_STREQ(again.GetChild("squad")->GetChildAt(5)->GetChild("name")->GetString().c_str(), "player 5");
    EXPECT_EQ(again.GetChild("squad")->GetChildAt(5)->GetChild("number")->GetInt(), 5);
}
