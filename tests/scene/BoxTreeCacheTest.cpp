#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/files/QvEFileManager.h"
#include "scene/BoxTreeSupport.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"

namespace {

// Little-endian fields, one by one.
struct SBytes
{
    std::string s;
    SBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    SBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    SBytes& I16(int16_t v)
    {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF));
        return *this;
    }
    SBytes& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
    SBytes& Node(int32_t child, int16_t axis, uint32_t cutBits, std::initializer_list<uint32_t> faces)
    {
        I32(child).I16(axis).U32(cutBits).U32(static_cast<uint32_t>(faces.size()));
        for (uint32_t f : faces)
            U32(f);
        return *this;
    }
};

constexpr uint32_t kNaN = 0xFFFFFFFFu;

// The record of the tree of the triangle (0,0,0) (1,0,0) (0,1,0), written by
// hand: version, mesh flags, build flags, box, three nodes.
SBytes OneTriangleHeader(uint32_t version = 133, uint32_t meshFlags = 0, float maxX = 1.0f)
{
    SBytes b;
    b.U32(version).U32(meshFlags).U32(4);
    b.F32(0).F32(0).F32(0).F32(maxX).F32(1).F32(0);
    return b;
}

SBytes OneTriangleRecord(uint32_t version = 133, uint32_t meshFlags = 0)
{
    SBytes b = OneTriangleHeader(version, meshFlags);
    b.U32(3).Node(1, 0, std::bit_cast<uint32_t>(1.0f), {}).Node(-1, -1, kNaN, {0}).Node(-1, -1, kNaN, {});
    return b;
}

SBytes& MeshBlock(SBytes& b, uint32_t badIndex = 2)
{
    b.U32(0x40).U32(3).U32(1).U32(0).U32(1).U32(badIndex).U32(3);
    b.F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0);
    return b;
}

// Writes any tree in the record's layout.
SBytes Record(const CQvEBoxTree& tree)
{
    SBytes b;
    b.U32(133).U32(tree.m_uMeshFlags & ~3u).U32(tree.m_uBuildFlags);
    b.F32(tree.m_tBox.min.x).F32(tree.m_tBox.min.y).F32(tree.m_tBox.min.z);
    b.F32(tree.m_tBox.max.x).F32(tree.m_tBox.max.y).F32(tree.m_tBox.max.z);
    b.U32(tree.m_arrNodes.count);
    for (const CQvEBoxTreeNode& n : tree.m_arrNodes)
    {
        b.I32(n.m_iChild).I16(n.m_sAxis).U32(std::bit_cast<uint32_t>(n.m_fCut)).U32(n.m_arrFaces.count);
        for (uint32_t f : n.m_arrFaces)
            b.U32(f);
    }
    return b;
}

class BoxTreeCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetModelDataRoot((dir.Program() + "\\").c_str());
        mesh.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        res.m_sName = "a\\b.qom";
        res.m_sKey = "c";
        for (const CQvEVector3& p : mesh.positions)
            res.m_tMesh.m_arrPositions.Append(p);
        for (uint32_t i : mesh.indices)
            res.m_tMesh.m_arrIndices.Append(i);
        res.m_tBox = CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 0));
    }
    void TearDown() override { SetModelDataRoot(""); }

    // The model file, and the cache written `age` seconds after it.
    void WriteFiles(const std::string& cache, int age = 10, bool withModel = true)
    {
        dir.Write("Models/a/b_c.boxt", cache);
        const auto when = std::filesystem::last_write_time(dir.Host("Models/a/b_c.boxt"));
        if (withModel)
        {
            dir.Write("Models/a/b.qom", "model");
            std::filesystem::last_write_time(dir.Host("Models/a/b.qom"), when - std::chrono::seconds(age));
        }
    }

    CTempFolder dir;
    STestMesh mesh;
    CQvEModelResource res;
};

TEST_F(BoxTreeCacheTest, PathBesideTheModel)
{
    CQvEString path;
    GetModelBoxTreeCachePath(res, path);
    EXPECT_EQ(std::string(path.c_str()), dir.Program() + "\\Models\\a\\b_c.boxt");
}

TEST_F(BoxTreeCacheTest, HandWrittenRecordEqualsTheBuiltTree)
{
    WriteFiles(OneTriangleRecord().s);
    ASSERT_TRUE(LoadModelBoxTreeCache(res));
    CQvEBoxTree* read = res.m_tTrees.m_pBoxTree;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_uVersion, 133u);
    EXPECT_EQ(read->m_uBuildFlags, 4u);
    EXPECT_EQ(read->m_pVertices, res.m_tMesh.m_arrPositions.data); // bound to the model's arrays
    EXPECT_EQ(read->m_pIndices, res.m_tMesh.m_arrIndices.data);
    EXPECT_EQ(read->m_uMeshFlags, 0u);

    CQvEBoxTree built;
    mesh.Bind(built);
    ASSERT_TRUE(built.Build(true));
    EXPECT_TRUE(SameNodes(*read, built));
    // GetBoxTree keeps the tree that was read.
    EXPECT_EQ(GetModelBoxTree(res), read);
}

TEST_F(BoxTreeCacheTest, RoundTripOfALargerTree)
{
    STestMesh soup = RandomSoup(3, 500, 30.0f, 2.0f);
    CQvEBoxTree built;
    soup.Bind(built);
    ASSERT_TRUE(built.Build(true));
    res.m_tMesh.m_arrPositions.SetCount(0);
    res.m_tMesh.m_arrIndices.SetCount(0);
    for (const CQvEVector3& p : soup.positions)
        res.m_tMesh.m_arrPositions.Append(p);
    for (uint32_t i : soup.indices)
        res.m_tMesh.m_arrIndices.Append(i);
    res.m_tBox = built.m_tBox;
    WriteFiles(Record(built).s);
    ASSERT_TRUE(LoadModelBoxTreeCache(res));
    EXPECT_TRUE(SameNodes(*res.m_tTrees.m_pBoxTree, built));
}

TEST_F(BoxTreeCacheTest, MeshBlockIsOwnedAndACopySharesIt)
{
    SBytes b = OneTriangleRecord(133, 2);
    MeshBlock(b);
    WriteFiles(b.s);
    ASSERT_TRUE(LoadModelBoxTreeCache(res));
    CQvEBoxTree* read = res.m_tTrees.m_pBoxTree;
    EXPECT_EQ(read->m_uMeshFlags, 0x43u); // the block's own word, plus ownership of both arrays
    EXPECT_NE(read->m_pVertices, res.m_tMesh.m_arrPositions.data);
    EXPECT_EQ(read->m_uTriangleCount, 1u);
    EXPECT_EQ(read->m_arrTriangleHandles.count, 1u);
    EXPECT_EQ(read->m_tTransform.m_uFlags, CQvETransform::IDENTITY_UNIT);

    {
        CQvEBoxTree copy;
        copy = *read;
        EXPECT_EQ(copy.m_uMeshFlags, 0u);
        EXPECT_EQ(copy.m_pVertices, read->m_pVertices);
        EXPECT_EQ(copy.m_pIndices, read->m_pIndices);
    }
    // The copy is gone; the source's arrays are intact.
    EXPECT_EQ(read->m_pVertices[1].x, 1.0f);
    EXPECT_EQ(read->m_pIndices[2], 2u);
}

TEST_F(BoxTreeCacheTest, RecordWithoutMeshNeverFreesTheModelArrays)
{
    // Bit 0 claims the position array, but no block follows: the arrays
    // stay the model's.
    WriteFiles(OneTriangleRecord(133, 1).s);
    ASSERT_TRUE(LoadModelBoxTreeCache(res));
    EXPECT_EQ(res.m_tTrees.m_pBoxTree->m_uMeshFlags, 0u);
    res.m_tTrees.DeleteBoxTree();
    EXPECT_EQ(res.m_tMesh.m_arrPositions[1].x, 1.0f);
}

TEST_F(BoxTreeCacheTest, DamagedOrForeignRecordsAreIgnored)
{
    auto withNodes = [](std::function<void(SBytes&)> nodes) {
        SBytes b = OneTriangleHeader();
        nodes(b);
        return b.s;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another version", OneTriangleRecord(132).s},
        {"a box that differs from the model's",
         [] {
             SBytes b = OneTriangleHeader(133, 0, 2.0f);
             b.U32(1).Node(-1, -1, kNaN, {0});
             return b.s;
         }()},
        {"empty file", ""},
        {"cut inside the header", OneTriangleRecord().s.substr(0, 20)},
        {"cut inside a node", OneTriangleRecord().s.substr(0, 50)},
        {"node count past the file", withNodes([](SBytes& b) { b.U32(0xFFFFFFFFu); })},
        {"face count past the file", withNodes([](SBytes& b) { b.U32(1).I32(-1).I16(-1).U32(kNaN).U32(0x40000000u); })},
        {"face past the triangles", withNodes([](SBytes& b) { b.U32(1).Node(-1, -1, kNaN, {1}); })},
        {"child pointing back",
         withNodes([](SBytes& b) { b.U32(3).Node(0, 0, 0, {}).Node(-1, -1, kNaN, {0}).Node(-1, -1, kNaN, {}); })},
        {"child pair past the end",
         withNodes([](SBytes& b) { b.U32(3).Node(2, 0, 0, {}).Node(-1, -1, kNaN, {0}).Node(-1, -1, kNaN, {}); })},
        {"negative child", withNodes([](SBytes& b) { b.U32(1).Node(-7, 0, 0, {0}); })},
        {"inner node without an axis",
         withNodes([](SBytes& b) { b.U32(3).Node(1, 3, 0, {}).Node(-1, -1, kNaN, {0}).Node(-1, -1, kNaN, {}); })},
        {"two parents of one pair", withNodes([](SBytes& b) {
             b.U32(5).Node(1, 0, 0, {}).Node(3, 0, 0, {}).Node(3, 0, 0, {});
             b.Node(-1, -1, kNaN, {0}).Node(-1, -1, kNaN, {});
         })},
        {"mesh block index past its positions",
         [] {
             SBytes b = OneTriangleRecord(133, 2);
             return MeshBlock(b, 3).s;
         }()},
        {"mesh block index count past the file",
         [] {
             SBytes b = OneTriangleRecord(133, 2);
             b.U32(0).U32(0xFFFFFFF0u).U32(0);
             return b.s;
         }()},
        {"mesh block cut short",
         [] {
             SBytes b = OneTriangleRecord(133, 2);
             std::string s = MeshBlock(b).s;
             return s.substr(0, s.size() - 5);
         }()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFiles(c.bytes);
        EXPECT_FALSE(LoadModelBoxTreeCache(res));
        EXPECT_EQ(res.m_tTrees.m_pBoxTree, nullptr);
    }
    // A deep chain of nodes is refused before a query could recurse down it.
    SBytes chain = OneTriangleHeader();
    const uint32_t pairs = 100;
    chain.U32(1 + 2 * pairs);
    for (uint32_t i = 0; i < pairs; ++i)
    {
        chain.Node(static_cast<int32_t>(2 * i + 1), 0, 0, {});
        chain.Node(-1, -1, kNaN, {0});
    }
    chain.Node(-1, -1, kNaN, {});
    WriteFiles(chain.s);
    EXPECT_FALSE(LoadModelBoxTreeCache(res));
    // The tree is then built on request.
    ASSERT_NE(GetModelBoxTree(res), nullptr);
    EXPECT_EQ(res.m_tTrees.m_pBoxTree->m_arrNodes.count, 3u);
}

TEST_F(BoxTreeCacheTest, FreshnessAgainstTheModelFile)
{
    // Older than the model: not even opened.
    WriteFiles(OneTriangleRecord().s, -10);
    EXPECT_FALSE(LoadModelBoxTreeCache(res));
    // Same age or newer: used.
    WriteFiles(OneTriangleRecord().s, 0);
    EXPECT_TRUE(LoadModelBoxTreeCache(res));
    res.m_tTrees.DeleteBoxTree();
    // No model file: used.
    std::filesystem::remove(dir.Host("Models/a/b.qom"));
    WriteFiles(OneTriangleRecord().s, 0, false);
    EXPECT_TRUE(LoadModelBoxTreeCache(res));
    res.m_tTrees.DeleteBoxTree();
    // No cache: nothing.
    std::filesystem::remove(dir.Host("Models/a/b_c.boxt"));
    EXPECT_FALSE(LoadModelBoxTreeCache(res));
}

TEST_F(BoxTreeCacheTest, BuildMethodFollowsTheModelFlag)
{
    res.m_uFlags = QV_MODEL_QUICK_BOXTREE;
    CQvEBoxTree* quick = GetModelBoxTree(res);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->m_uBuildFlags, 2u);
    CQvEBoxTree quickCopy;
    quickCopy = *quick;
    res.m_tTrees.DeleteBoxTree();

    res.m_uFlags = QV_MODEL_TREES_DIRTY;
    CQvEBoxTree* smart = GetModelBoxTree(res);
    EXPECT_EQ(smart->m_uBuildFlags, 4u);
    EXPECT_TRUE(SameNodes(*smart, quickCopy));

    RebuildModelBoxTree(res, false);
    EXPECT_EQ(res.m_tTrees.m_pBoxTree, smart);
    EXPECT_EQ(smart->m_uBuildFlags, 2u);
    EXPECT_EQ(res.m_uFlags & QV_MODEL_TREES_DIRTY, 0u);
    EXPECT_TRUE(SameNodes(*smart, quickCopy));
}

} // namespace
