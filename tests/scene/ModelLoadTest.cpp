#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "scene/ModelFixtures.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

class ModelLoadTest : public CModelFileTest
{
protected:
    void Write(const std::string& name, const std::string& bytes) { dir.Write("Models/" + name, bytes); }
};

SQomMesh Triangle(const std::string& key)
{
    SQomMesh m;
    m.key = key;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.uv0 = {{0, 0}, {1, 0}, {0, 1}};
    m.indices = {0, 1, 2};
    m.groups = {{3, 0, 3, "plain"}};
    return m;
}

// A cube of 24 vertices (4 per face), faces 0-2 in one group, 3-5 in another.
SQomMesh Cube()
{
    SQomMesh m;
    m.key = "MOD_Cube";
    const float s[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        const CQvEVector3 n(s[f][0], s[f][1], s[f][2]);
        const CQvEVector3 u(n.y != 0 ? 1.0f : 0.0f, n.y != 0 ? 0.0f : 1.0f, 0);
        CQvEVector3 v;
        v.Cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (int c = 0; c < 4; ++c)
        {
            const float a = (c & 1) ? 1.0f : -1.0f, b = (c & 2) ? 1.0f : -1.0f;
            m.positions.push_back(n + u * a + v * b);
            m.normals.push_back(n);
            m.uv0.push_back({(c & 1) ? 1.0f : 0.0f, (c & 2) ? 1.0f : 0.0f});
        }
        for (uint32_t i : {0u, 1u, 3u, 0u, 3u, 2u})
            m.indices.push_back(base + i);
    }
    m.groups = {{18, 0, 12, "Wood"}, {18, 12, 12, "Metal"}};
    return m;
}

TEST_F(ModelLoadTest, OneTriangleLoadsAndIsSharedByNameAndKey)
{
    Write("tri.qom", WriteQom(8, {Triangle("MOD_tri")}, {}));
    CQvEModel a = CQvEModel::Load("tri.qom", "");
    const CQvEModelResource* res = a.GetResource();
    ASSERT_NE(res, nullptr);
    EXPECT_STREQ(a.GetKey(), "MOD_tri");
    ASSERT_EQ(res->m_tMesh.m_arrPositions.count, 3u);
    EXPECT_EQ(res->m_tMesh.m_arrPositions[1], CQvEVector3(1, 0, 0));
    EXPECT_EQ(res->m_tMesh.m_arrNormals[2], CQvEVector3(0, 0, 1));
    EXPECT_EQ(res->m_tMesh.m_arrUV0[2], CQvEVector2(0, 1));
    EXPECT_EQ(res->m_tMesh.m_arrUV1.count, 0u);
    ASSERT_EQ(res->m_arrGroups.count, 1u);
    EXPECT_STREQ(res->m_arrGroups[0].m_hShader.c_str(), "PLAIN");
    EXPECT_EQ(res->m_tBox, CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 0)));
    EXPECT_EQ(res->m_uFlags & QV_MODEL_NO_FILE, 0u);
    // Tangents follow u: +x.
    ASSERT_EQ(res->m_tMesh.m_arrTangents.count, 3u);
    EXPECT_NEAR(res->m_tMesh.m_arrTangents[0].x, 1.0f, 1e-6f);

    CQvEModel b = CQvEModel::Load("TRI.QOM", "mod_TRI");
    EXPECT_EQ(a, b);
    EXPECT_EQ(res->m_iRefs, 2);
    EXPECT_TRUE(CQvEModel::IsCached("tri.qom", ""));
    EXPECT_FALSE(CQvEModel::IsCached("tri.qom", "MOD_other"));

    // The last handle keeps a file-backed model cached until a purge.
    a.Clear();
    b.Clear();
    EXPECT_TRUE(CQvEModel::IsCached("tri.qom", ""));
    CQvEModel::PurgeCache(true);
    EXPECT_FALSE(CQvEModel::IsCached("tri.qom", ""));
}

TEST_F(ModelLoadTest, KeysAreDerivedFromTheFileTitle)
{
    const struct
    {
        const char* file;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Estadio.qom", "", "MOD_Estadio"},
        {"Campo\\Estadio.qom", nullptr, "MOD_Estadio"},
        {"a/b.qom", "", "MOD_a/b"},
        {"noext", "", "MOD_noext"},
        {"x.qom", "MOD_Given", "MOD_Given"},
        {"abcdefghijklmnopqrstuvwxyz0123456789.qom", "", "MOD_abcdefghijklmnopqrstuvwxyz0"},
        {"x.qom", "0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CQvEModel::MakeKey(c.file, c.key).c_str(), c.expected) << c.file;
}

TEST_F(ModelLoadTest, NewHandlesShareTheEmptyModelAndMissingFilesRecycle)
{
    // Long-lived objects made by earlier tests may hold the empty model too.
    CQvEModel a;
    ASSERT_NE(a.GetResource(), nullptr);
    const int32_t others = a.GetResource()->m_iRefs - 1;
    CQvEModel b;
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a.GetKey(), "MOD_");
    EXPECT_EQ(a.GetResource()->m_iRefs, others + 2);

    CQvEModel missing = CQvEModel::Load("nothing.qom", "");
    ASSERT_NE(missing.GetResource(), nullptr);
    EXPECT_NE(missing.GetResource()->m_uFlags & QV_MODEL_NO_FILE, 0u);
    EXPECT_EQ(missing.GetResource()->m_tMesh.m_arrPositions.count, 0u);
    EXPECT_TRUE(CQvEModel::IsCached("nothing.qom", ""));
    missing.Clear();
    EXPECT_FALSE(CQvEModel::IsCached("nothing.qom", ""));
}

TEST_F(ModelLoadTest, CubeWithTwoGroupsReadsAlikeInVersions7And8)
{
    Write("v7.qom", WriteQom(7, {Cube()}, {}));
    Write("v8.qom", WriteQom(8, {Cube()}, {}));
    CQvEModel v7 = CQvEModel::Load("v7.qom", "MOD_Cube");
    CQvEModel v8 = CQvEModel::Load("v8.qom", "MOD_Cube");
    ASSERT_NE(v7, v8);
    for (const CQvEModel* m : {&v7, &v8})
    {
        const CQvEModelResource& res = *m->GetResource();
        ASSERT_EQ(res.m_tMesh.m_arrPositions.count, 24u);
        ASSERT_EQ(res.m_tMesh.m_arrIndices.count, 36u);
        ASSERT_EQ(res.m_arrGroups.count, 2u);
        EXPECT_STREQ(res.m_arrGroups[0].m_hShader.c_str(), "WOOD");
        EXPECT_STREQ(res.m_arrGroups[1].m_hShader.c_str(), "METAL");
        EXPECT_EQ(res.m_arrGroups[1].m_uFirstIndex, 18u);
        EXPECT_EQ(res.m_arrGroups[1].m_uBaseVertex, 12u);
        EXPECT_EQ(res.m_arrGroups[1].m_uVertexCount, 12u);
        EXPECT_EQ(res.m_tBox, CQvEBox(CQvEVector3(-1, -1, -1), CQvEVector3(1, 1, 1)));
        EXPECT_NEAR(res.m_tSphere.m_fRadius, std::sqrt(3.0f), 1e-5f);
        EXPECT_EQ(res.m_tMesh.m_arrIndices[35], 22u);
    }
}

TEST_F(ModelLoadTest, HierarchyHangsChildrenOnBonesOnce)
{
    SQomMesh body = Triangle("MOD_Body");
    body.boneInfo = 2;
    // Every vertex fully on bone 0.
    std::vector<SSkinRecord> records;
    for (uint32_t v = 0; v < 3; ++v)
        records.push_back({v, {0}, {{0, 0, 0}}, {1.0f}});
    body.skin = WriteSkin(4, 3, {records}, {0xFFFFF, 0xFFFFF, 0xFFFFF});
    SQomMesh hat = Triangle("MOD_Hat");
    SQomMesh far = Triangle("MOD_Far");

    SQomNode root;
    root.name = "Body";
    SQomNode hatNode;
    hatNode.name = "Hat";
    hatNode.attach = 0x1000 | 1;
    hatNode.translation = {0, 2, 0};
    SQomNode farNode;
    farNode.name = "Far";
    farNode.attach = 0x1000 | 45; // beyond the bones
    SQomNode again = hatNode;     // the same model met twice
    root.children = {hatNode, farNode, again};
    root.bones = {{0, "Root", {0, 0, 0}, {}, 255}, {0, "Top", {0, 3, 4}, {}, 0}};
    Write("h.qom", WriteQom(8, {body, hat, far}, {root}));

    CQvEModel model = CQvEModel::Load("h.qom", "MOD_Body");
    const CQvEModelResource& res = *model.GetResource();
    ASSERT_EQ(res.m_arrBones.count, 2u);
    EXPECT_STREQ(res.m_arrBones[1].m_szName, "Top");
    EXPECT_EQ(res.m_arrBones[1].m_iParent, 0);
    EXPECT_FLOAT_EQ(res.m_arrBones[1].m_fLength, 5.0f);
    ASSERT_EQ(res.m_arrChildren.count, 2u);
    EXPECT_STREQ(res.m_arrChildren[0].m_hModel.GetKey(), "MOD_Hat");
    EXPECT_EQ(res.m_arrChildren[0].m_iBone, 1);
    EXPECT_EQ(res.m_arrChildren[0].m_hModel.GetParentBone(), 1);
    EXPECT_FLOAT_EQ(res.m_arrChildren[0].m_mLocal.m[3][1], 2.0f);
    EXPECT_STREQ(res.m_arrChildren[1].m_hModel.GetKey(), "MOD_Far");
    EXPECT_EQ(res.m_arrChildren[1].m_iBone, -1);
    EXPECT_EQ(res.m_arrChildren[0].m_hModel.GetResource()->m_tMesh.m_arrPositions.count, 3u);
}

TEST_F(ModelLoadTest, MoreThanSixtyFourRootsAreNotSearched)
{
    std::vector<SQomNode> roots(65);
    for (size_t i = 0; i < roots.size(); ++i)
        roots[i].name = "R" + std::to_string(i);
    roots[63].translation = {0, 0, 7};
    roots[64].translation = {0, 0, 9};
    Write("r.qom", WriteQom(8, {}, roots));
    CQvEModel found = CQvEModel::Load("r.qom", "MOD_R63");
    CQvEModel lost = CQvEModel::Load("r.qom", "MOD_R64");
    EXPECT_FLOAT_EQ(found.GetLocalMatrix().m[3][2], 7.0f);
    EXPECT_TRUE(lost.GetLocalMatrix().IsIdentity());
}

bool Refused(const CQvEModel& m)
{
    const CQvEModelResource* res = m.GetResource();
    return res && (res->m_uFlags & QV_MODEL_NO_FILE) && res->m_tMesh.m_arrPositions.count == 0 &&
           res->m_arrGroups.count == 0 && res->m_arrChildren.count == 0;
}

TEST_F(ModelLoadTest, DamagedFilesAreRefusedCleanly)
{
    SQomMesh skinned = Triangle("MOD_S");
    skinned.boneInfo = 1;
    std::vector<SSkinRecord> records = {{0, {0}, {{0, 0, 0}}, {1.0f}}};
    skinned.skin = WriteSkin(4, 3, {records}, {0xFFFFF, 0xFFFFF, 0xFFFFF});
    SQomNode root;
    root.name = "S";
    root.bones = {{0, "Root", {}, {}, 255}};
    const std::string good = WriteQom(8, {skinned}, {root});
    {
        Write("d.qom", good);
        CQvEModel whole = CQvEModel::Load("d.qom", "MOD_S");
        ASSERT_EQ(whole.GetResource()->m_tMesh.m_arrPositions.count, 3u);
        ASSERT_STREQ(whole.GetResource()->m_arrBones[0].m_szName, "Root");
    }
    CQvEModel::PurgeCache(true);
    // Every cut of the file that loses a part the mesh needs is refused.
    const size_t meshStart = 4 + 2 + 40 + 2 + 40;
    for (size_t cut = 0; cut < good.size(); ++cut)
    {
        Write("d.qom", good.substr(0, cut));
        CQvEModel m = CQvEModel::Load("d.qom", "MOD_S");
        if (cut < meshStart + 8)
            EXPECT_EQ(m.GetResource()->m_tMesh.m_arrPositions.count, 0u) << cut;
        else
            EXPECT_TRUE(Refused(m)) << cut;
        m.Clear();
        CQvEModel::PurgeCache(true);
    }

    // Hostile fields: each names a count, offset or index past what is there.
    const auto patch = [&](size_t at, uint32_t value, int bytes) {
        std::string b = good;
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    const size_t vertexCountAt = meshStart + 8;
    const size_t indexCountAt = vertexCountAt + 4 + 3 * 32;
    const size_t groupsAt = indexCountAt + 4 + 12;
    const size_t skinAt = groupsAt + 2 + 12 + 1 + 6 + 4;
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"directory offset past the end", patch(4 + 2 + 32, 0x7FFFFFF0, 4)},
        {"vertex count past the end", patch(vertexCountAt, 0x40000000, 4)},
        {"index count past the end", patch(indexCountAt, 0x10000000, 4)},
        {"index past the vertices", patch(indexCountAt + 4 + 8, 3, 4)},
        {"group past the indices", patch(groupsAt + 2, 6, 4)},
        {"group past the vertices", patch(groupsAt + 2 + 8, 4, 4)},
        {"vertex format smaller than its planes", patch(meshStart, 0x002 | (1 << 8), 4)},
        {"skin primaries past the vertices", patch(skinAt, 4, 4)},
        {"skin influences above eight", patch(skinAt + 8, 9, 4)},
        {"skin record count past the end", patch(skinAt + 12, 0x00FFFFFF, 4)},
        {"skin vertex past the vertices", patch(skinAt + 16, 3, 4)},
        {"skin bone past the skeleton", patch(skinAt + 20, 1, 1)},
        {"root offset past the end", patch(4 + 2 + 40 + 2 + 32, 0x00FFFFF0, 4)},
    };
    for (const auto& c : cases)
    {
        Write("d.qom", c.bytes);
        CQvEModel m = CQvEModel::Load("d.qom", "MOD_S");
        EXPECT_TRUE(Refused(m)) << c.what;
        m.Clear();
        CQvEModel::PurgeCache(true);
    }
}

TEST_F(ModelLoadTest, HandlesMayBeCopiedAndReleasedOnAnyThread)
{
    Write("t.qom", WriteQom(8, {Triangle("MOD_t")}, {}));
    CQvEModel shared = CQvEModel::Load("t.qom", "");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 2000; ++i)
            {
                CQvEModel copy = shared;
                CQvEModel other;
                other = copy;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(shared.GetResource()->m_iRefs, 1);
}

} // namespace

// A hierarchy that leads back to a model still being read, or that nests
// past any model's need (each node's model is loaded while its parent's walk
// is still under way), is refused with one trace line: the model is empty,
// and nothing of the refused chain is written through.
TEST_F(ModelLoadTest, AHierarchyThatLeadsBackOrNestsTooDeepIsRefusedWithOneLine)
{
    const auto node = [](const std::string& name, std::vector<SQomNode> children = {}) {
        SQomNode n;
        n.name = name;
        n.children = std::move(children);
        return n;
    };
    // N0 holds N1, which holds N2, ... each a model of its own.
    const auto chain = [](int from, int to) {
        SQomNode root;
        root.name = "N" + std::to_string(from);
        SQomNode* at = &root;
        for (int i = from + 1; i <= to; ++i)
        {
            at->children.push_back(SQomNode());
            at = &at->children.back();
            at->name = "N" + std::to_string(i);
        }
        return root;
    };
    const struct
    {
        const char* file;
        SQomNode root;
        const char* key;
    } cases[] = {
        {"self.qom", node("Self", {node("Self")}), "MOD_Self"},
        {"back.qom", node("Top", {node("Mid", {node("Top")})}), "MOD_Top"},
        {"chain.qom", chain(0, 300), "MOD_N0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        Write(c.file, WriteQom(8, {Triangle(c.key)}, {c.root}));
        CTraceCapture trace;
        CQvEModel model = CQvEModel::Load(c.file, c.key);
        ASSERT_NE(model.GetResource(), nullptr);
        EXPECT_TRUE(Refused(model));
        EXPECT_EQ(trace.Count("[CQvEModel::Load]"), 1u);
        EXPECT_EQ(trace.Count("vuelve a un modelo que se est"), 1u);
    }
    // A chain within the limit loads whole.
    Write("short.qom", WriteQom(8, {Triangle("MOD_N0")}, {chain(0, 20)}));
    CQvEModel whole = CQvEModel::Load("short.qom", "MOD_N0");
    int depth = 0;
    for (const CQvEModelResource* r = whole.GetResource(); r && r->m_arrChildren.count;
         r = r->m_arrChildren[0].m_hModel.GetResource())
        ++depth;
    EXPECT_EQ(depth, 20);
    EXPECT_EQ(whole.GetResource()->m_tMesh.m_arrPositions.count, 3u);
}
