#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "scene/ModelFixtures.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"

namespace {

uint32_t UpperHash(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return Crc32(s.data(), static_cast<uint32_t>(s.size()));
}

void Str(SModelBytes& b, const std::string& s)
{
    b.U32(static_cast<uint32_t>(s.size()));
    b.s += s;
}

struct STwinExtras
{
    std::string boxTree;  // the tree record after a set flag
    std::string children; // count and entries, already encoded
    std::string shadow;   // presence byte and record
};

// A twin record of a resource, field by field.
std::string WriteTwin(const CQvEModelResource& r, const std::string& name, const std::string& key,
                      const STwinExtras& extras = {}, uint32_t flags = 0)
{
    SModelBytes b;
    b.U32(202);
    Str(b, name);
    Str(b, key);
    b.U32(UpperHash(name)).U32(UpperHash(key)).U32(flags ? flags : r.m_uFlags);
    const CQvESubModel& m = r.m_tMesh;
    auto vecs = [&](const CQvEVector3Array& a) {
        b.U32(a.count);
        for (const CQvEVector3& v : a)
            b.Vec(v);
    };
    auto uvs = [&](const CQvEVector2Array& a) {
        b.U32(a.count);
        for (const CQvEVector2& v : a)
            b.F32(v.x).F32(v.y);
    };
    vecs(m.m_arrPositions);
    vecs(m.m_arrNormals);
    vecs(m.m_arrTangents);
    b.U32(m.m_arrColors.count);
    for (uint32_t c : m.m_arrColors)
        b.U32(c);
    uvs(m.m_arrUV0);
    uvs(m.m_arrUV1);
    uvs(m.m_arrUV2);
    b.U32(m.m_arrSkin.count);
    for (const CQvEVertexBone& s : m.m_arrSkin)
    {
        for (float f : s.m_fRegister)
            b.F32(f);
        for (float f : s.m_fWeight)
            b.F32(f);
    }
    b.U32(m.m_arrIndices.count);
    for (uint32_t i : m.m_arrIndices)
        b.U32(i);
    b.U32(r.m_arrGroups.count);
    for (const CQvEModelResource::IndexGroup& g : r.m_arrGroups)
    {
        b.U32(g.m_uFirstIndex).U32(g.m_uBaseVertex).U32(g.m_uIndexCount).U32(g.m_uVertexCount).U8(0);
        Str(b, g.m_hShader.c_str());
    }
    b.Vec(r.m_tBox.min).Vec(r.m_tBox.max).Vec(r.m_tSphere.m_vCenter).F32(r.m_tSphere.m_fRadius);
    b.U8(extras.boxTree.empty() ? 0 : 1).U8(0);
    b.s += extras.boxTree;
    if (extras.children.empty())
        b.U32(0);
    else
        b.s += extras.children;
    if (extras.shadow.empty())
        b.U8(0);
    else
        b.s += extras.shadow;
    b.U32(r.m_uBoneInfo).U32(r.m_arrBones.count);
    for (const CQvEModelBone& bone : r.m_arrBones)
    {
        b.U32(bone.m_uFlags).Name(std::string(bone.m_szName, strnlen(bone.m_szName, 12)), 12).Vec(bone.m_vPosition);
        b.F32(bone.m_qRotation.x).F32(bone.m_qRotation.y).F32(bone.m_qRotation.z).F32(bone.m_qRotation.w);
        b.U32(static_cast<uint32_t>(bone.m_iParent));
        for (const auto& row : bone.m_mBind.m)
            for (float f : row)
                b.F32(f);
        b.Vec(bone.m_vExtent).F32(bone.m_fLength);
    }
    return b.s;
}

using ModelTwinTest = CModelFileTest;

void ExpectSameModel(const CQvEModelResource& a, const CQvEModelResource& b)
{
    const CQvESubModel &x = a.m_tMesh, &y = b.m_tMesh;
    ASSERT_EQ(x.m_arrPositions.count, y.m_arrPositions.count);
    EXPECT_EQ(0, std::memcmp(x.m_arrPositions.data, y.m_arrPositions.data, x.m_arrPositions.count * 12));
    ASSERT_EQ(x.m_arrNormals.count, y.m_arrNormals.count);
    ASSERT_EQ(x.m_arrTangents.count, y.m_arrTangents.count);
    EXPECT_EQ(0, std::memcmp(x.m_arrTangents.data, y.m_arrTangents.data, x.m_arrTangents.count * 12));
    ASSERT_EQ(x.m_arrSkin.count, y.m_arrSkin.count);
    EXPECT_EQ(0, std::memcmp(x.m_arrSkin.data, y.m_arrSkin.data, x.m_arrSkin.count * 32));
    ASSERT_EQ(x.m_arrIndices.count, y.m_arrIndices.count);
    EXPECT_EQ(0, std::memcmp(x.m_arrIndices.data, y.m_arrIndices.data, x.m_arrIndices.count * 4));
    ASSERT_EQ(a.m_arrGroups.count, b.m_arrGroups.count);
    EXPECT_STREQ(a.m_arrGroups[0].m_hShader.c_str(), b.m_arrGroups[0].m_hShader.c_str());
    EXPECT_EQ(a.m_tBox, b.m_tBox);
    ASSERT_EQ(a.m_arrBones.count, b.m_arrBones.count);
    EXPECT_TRUE(a.m_arrBones[0].m_mBind == b.m_arrBones[0].m_mBind);
    EXPECT_EQ(a.m_uBoneInfo, b.m_uBoneInfo);
}

TEST_F(ModelTwinTest, TwinBesideTheModelGivesTheSameResource)
{
    SQomNode root;
    root.name = "Src";
    root.bones = {{1, "Root", {0, 1, 0}, {}, 255}};
    dir.Write("Models/src.qom", WriteQom(8, {SkinnedTriangle()}, {root}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    ASSERT_EQ(source.GetResource()->m_tMesh.m_arrPositions.count, 3u);

    // A ".bin" twin beside a model file, and a model file that is a twin.
    dir.Write("Models/tw.qom", "not read");
    dir.Write("Models/tw.bin", WriteTwin(*source.GetResource(), "tw.qom", "MOD_tw", {}, 0x02400000));
    dir.Write("Models/inner.qom", WriteTwin(*source.GetResource(), "inner.qom", "MOD_inner"));
    CQvEModel twin = CQvEModel::Load("tw.qom", "");
    CQvEModel inner = CQvEModel::Load("inner.qom", "MOD_inner");
    for (const CQvEModel* m : {&twin, &inner})
        ExpectSameModel(*source.GetResource(), *m->GetResource());
    EXPECT_EQ(twin.GetResource()->m_uFlags, 0x02000000u);
    EXPECT_STREQ(twin.GetResource()->m_arrBones[0].m_szName, "Root");
    EXPECT_EQ(twin.GetResource()->m_mLocal, CQvEMatrix());
    EXPECT_EQ(twin.GetResource()->m_iParentBone, -1);
}

TEST_F(ModelTwinTest, NestedChildrenAndShadowModelsEnterTheCache)
{
    dir.Write("Models/src.qom", WriteQom(8, {SkinnedTriangle()}, {}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    const CQvEModelResource& r = *source.GetResource();

    STwinExtras extras;
    SModelBytes children;
    children.U32(2);
    children.s += WriteTwin(r, "kid.qom", "MOD_kid");
    CQvEMatrix local;
    local.m[3][2] = 4.0f;
    for (const auto& row : local.m)
        for (float f : row)
            children.F32(f);
    children.U32(0);
    // A child of the wrong version refers to the empty model.
    children.U32(201);
    for (int i = 0; i < 16; ++i)
        children.F32(i % 5 == 0 ? 1.0f : 0.0f);
    children.U32(0xFFFFFFFFu);
    extras.children = children.s;
    SModelBytes shadow;
    shadow.U8(1);
    shadow.s += WriteTwin(r, "shadow.qom", "MOD_shadow");
    extras.shadow = shadow.s;
    dir.Write("Models/p.qom", WriteTwin(r, "p.qom", "MOD_p", extras));

    CQvEModel parent = CQvEModel::Load("p.qom", "");
    const CQvEModelResource& p = *parent.GetResource();
    ASSERT_EQ(p.m_arrChildren.count, 2u);
    EXPECT_STREQ(p.m_arrChildren[0].m_hModel.GetKey(), "MOD_kid");
    EXPECT_EQ(p.m_arrChildren[0].m_iBone, 0);
    EXPECT_FLOAT_EQ(p.m_arrChildren[0].m_mLocal.m[3][2], 4.0f);
    EXPECT_EQ(p.m_arrChildren[0].m_hModel.GetResource()->m_tMesh.m_arrPositions.count, 3u);
    EXPECT_TRUE(CQvEModel::IsCached("kid.qom", "MOD_kid"));
    EXPECT_EQ(p.m_arrChildren[1].m_hModel, CQvEModel());
    EXPECT_EQ(p.m_arrChildren[1].m_iBone, -1);
    ASSERT_NE(p.m_pShadowModel, nullptr);
    EXPECT_STREQ(p.m_pShadowModel->GetKey(), "MOD_shadow");
    EXPECT_EQ(p.m_pShadowModel->GetResource()->m_iRefs, 1);
}

TEST_F(ModelTwinTest, DamagedTwinsAreRefused)
{
    dir.Write("Models/src.qom", WriteQom(8, {SkinnedTriangle()}, {}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    const std::string good = WriteTwin(*source.GetResource(), "d.qom", "MOD_d");
    for (size_t cut = 4; cut < good.size(); ++cut)
    {
        dir.Write("Models/d.qom", good.substr(0, cut));
        CQvEModel m = CQvEModel::Load("d.qom", "");
        EXPECT_EQ(m.GetResource()->m_tMesh.m_arrPositions.count, 0u) << cut;
        EXPECT_NE(m.GetResource()->m_uFlags & QV_MODEL_NO_FILE, 0u) << cut;
        m.Clear();
        CQvEModel::PurgeCache(true);
    }
    // An index past the positions.
    std::string bad = good;
    const size_t indexAt = good.find(std::string("\x03\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00", 12));
    ASSERT_NE(indexAt, std::string::npos);
    bad[indexAt + 4] = 9;
    dir.Write("Models/d.qom", bad);
    CQvEModel m = CQvEModel::Load("d.qom", "");
    EXPECT_EQ(m.GetResource()->m_tMesh.m_arrPositions.count, 0u);
}

// Child entries: the count, then each record with an identity placement and no bone.
std::string ChildEntries(const std::vector<std::string>& records)
{
    SModelBytes b;
    b.U32(static_cast<uint32_t>(records.size()));
    for (const std::string& record : records)
    {
        b.s += record;
        for (int i = 0; i < 16; ++i)
            b.F32(i % 5 == 0 ? 1.0f : 0.0f);
        b.U32(0xFFFFFFFFu);
    }
    return b.s;
}

// Whether a resource can be reached again from its own children.
bool ReachesItself(const CQvEModelResource* start)
{
    std::vector<const CQvEModelResource*> stack{start};
    for (size_t steps = 0; !stack.empty() && steps < 1000; ++steps)
    {
        const CQvEModelResource* res = stack.back();
        stack.pop_back();
        for (const CQvEModelChild& child : res->m_arrChildren)
        {
            const CQvEModelResource* next = child.m_hModel.GetResource();
            if (next == start)
                return true;
            if (next)
                stack.push_back(next);
        }
    }
    return !stack.empty();
}

TEST_F(ModelTwinTest, ChildRecordsThatWouldHangAModelUnderItselfRefuseTheTwin)
{
    dir.Write("Models/src.qom", WriteQom(8, {SkinnedTriangle()}, {}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    const CQvEModelResource& r = *source.GetResource();
    auto record = [&](const std::string& name, const std::vector<std::string>& children = {}) {
        STwinExtras extras;
        if (!children.empty())
            extras.children = ChildEntries(children);
        return WriteTwin(r, name, "MOD_" + name.substr(0, name.find('.')), extras);
    };
    struct SCase
    {
        const char* what;
        std::string children;
    };
    const SCase cases[] = {
        {"the model itself", ChildEntries({record("p.qom")})},
        {"a child under itself", ChildEntries({record("kid.qom", {record("kid.qom")})})},
        {"the model two levels down", ChildEntries({record("a.qom", {record("b.qom", {record("p.qom")})})})},
    };
    for (const SCase& c : cases)
    {
        STwinExtras extras;
        extras.children = c.children;
        dir.Write("Models/p.qom", WriteTwin(r, "p.qom", "MOD_p", extras));
        CQvEModel model = CQvEModel::Load("p.qom", "");
        CQvEModelResource* res = model.GetResource();
        ASSERT_FALSE(ReachesItself(res)) << c.what;
        EXPECT_EQ(res->m_tMesh.m_arrPositions.count, 0u) << c.what;
        EXPECT_NE(res->m_uFlags & QV_MODEL_NO_FILE, 0u) << c.what;
        for (const char* name : {"kid", "a", "b"})
        {
            const std::string file = std::string(name) + ".qom", key = std::string("MOD_") + name;
            if (!CQvEModel::IsCached(file.c_str(), key.c_str()))
                continue;
            ASSERT_FALSE(ReachesItself(CQvEModel::Load(file.c_str(), key.c_str()).GetResource())) << c.what;
        }
        // An object built from the model stops at the model's own children.
        CQvE3DObject object(nullptr);
        object.LoadModelWithChildren("p.qom", "");
        model.Clear();
        CQvEModel::PurgeCache(true);
    }

    // One resource hung twice, and a grandchild named like its uncle, are no loop.
    STwinExtras extras;
    extras.children = ChildEntries({record("kid.qom"), record("kid.qom"), record("a.qom", {record("kid.qom")})});
    dir.Write("Models/p.qom", WriteTwin(r, "p.qom", "MOD_p", extras));
    CQvEModel model = CQvEModel::Load("p.qom", "");
    const CQvEModelResource& p = *model.GetResource();
    ASSERT_EQ(p.m_arrChildren.count, 3u);
    EXPECT_EQ(p.m_arrChildren[0].m_hModel, p.m_arrChildren[1].m_hModel);
    EXPECT_EQ(p.m_arrChildren[2].m_hModel.GetResource()->m_arrChildren[0].m_hModel, p.m_arrChildren[0].m_hModel);
    EXPECT_EQ(p.m_tMesh.m_arrPositions.count, 3u);
}

// The tree record of the triangle (0,0,0) (1,0,0) (0,1,0): a root and two leaves, and
// when asked, a mesh block of the tree's own.
std::string TriangleTreeRecord(bool ownMesh)
{
    SModelBytes t;
    t.U32(133).U32(ownMesh ? 2 : 0).U32(4).F32(0).F32(0).F32(0).F32(1).F32(1).F32(0).U32(3);
    t.U32(1).U16(0).F32(1.0f).U32(0);
    t.U32(0xFFFFFFFFu).U16(0xFFFF).U32(0xFFFFFFFFu).U32(1).U32(0);
    t.U32(0xFFFFFFFFu).U16(0xFFFF).U32(0xFFFFFFFFu).U32(0);
    if (ownMesh)
    {
        t.U32(0).U32(3).U32(1).U32(0).U32(1).U32(2);
        t.U32(3).Vec({0, 0, 0}).Vec({1, 0, 0}).Vec({0, 1, 0});
    }
    return t.s;
}

// The tree answers from arrays that are still there.
void ExpectTriangleTree(const CQvEBoxTree* tree, const char* what)
{
    ASSERT_NE(tree, nullptr) << what;
    ASSERT_EQ(tree->m_uVertexCount, 3u) << what;
    ASSERT_EQ(tree->m_uIndexCount, 3u) << what;
    EXPECT_EQ(tree->m_pVertices[1].x, 1.0f) << what;
    EXPECT_EQ(tree->m_pVertices[2].y, 1.0f) << what;
    EXPECT_EQ(tree->m_pIndices[2], 2u) << what;
}

TEST_F(ModelTwinTest, ACopiedBoxTreeOutlivesTheModelItWasCopiedFrom)
{
    SQomMesh tri = SkinnedTriangle();
    tri.boneInfo = 0;
    tri.skin.clear();
    dir.Write("Models/src.qom", WriteQom(8, {tri}, {}));
    for (bool ownMesh : {false, true})
    {
        const char* what = ownMesh ? "a tree with its own mesh" : "a tree over the model's arrays";
        CQvEModel copy;
        {
            CQvEModel source = CQvEModel::Load("src.qom", "");
            STwinExtras extras;
            extras.boxTree = TriangleTreeRecord(ownMesh);
            dir.Write("Models/t.qom", WriteTwin(*source.GetResource(), "t.qom", "MOD_t", extras));
            CQvEModel twin = CQvEModel::Load("t.qom", "");
            ExpectTriangleTree(twin.GetBoxTree(), what);
            copy.CreateUnique();
            copy.CopyWithOwnShaders(twin);
        }
        CQvEModel::PurgeCache(true);
        ExpectTriangleTree(copy.GetBoxTree(), what);
        copy.Clear();
        CQvEModel::PurgeCache(true);
    }

    // A child record of a model already cached hands its tree over and goes.
    CQvEModel source = CQvEModel::Load("src.qom", "");
    dir.Write("Models/kid.qom", WriteTwin(*source.GetResource(), "kid.qom", "MOD_kid"));
    CQvEModel kid = CQvEModel::Load("kid.qom", "");
    STwinExtras kidExtras;
    kidExtras.boxTree = TriangleTreeRecord(false);
    STwinExtras extras;
    extras.children = ChildEntries({WriteTwin(*source.GetResource(), "kid.qom", "MOD_kid", kidExtras)});
    dir.Write("Models/p.qom", WriteTwin(*source.GetResource(), "p.qom", "MOD_p", extras));
    CQvEModel parent = CQvEModel::Load("p.qom", "");
    ASSERT_EQ(parent.GetResource()->m_arrChildren.count, 1u);
    ExpectTriangleTree(kid.GetResource()->m_tTrees.m_pBoxTree, "a child record");
}

TEST_F(ModelTwinTest, ARefusedTwinLeavesTheCacheInOrder)
{
    dir.Write("Models/src.qom", WriteQom(8, {SkinnedTriangle()}, {}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    const CQvEModelResource& r = *source.GetResource();
    // Children without files of their own, then bones cut short.
    STwinExtras extras;
    extras.children = ChildEntries(
        {WriteTwin(r, "kid.qom", "MOD_kid"), WriteTwin(r, "k2.qom", "MOD_k2"), WriteTwin(r, "k3.qom", "MOD_k3")});
    std::string cut = WriteTwin(r, "p.qom", "MOD_p", extras);
    cut.resize(cut.size() - 4);
    dir.Write("Models/p.qom", cut);
    // The first read leaves the children cached; later reads copy into them, let them go
    // and load them again, and refusing then lets go of them, which moves the model in
    // the cache: it must still leave the cache whole when it is let go.
    for (const char* key : {"", "MOD_again", "MOD_b", "MOD_c"})
    {
        CQvEModel p = CQvEModel::Load("p.qom", key);
        EXPECT_NE(p.GetResource()->m_uFlags & QV_MODEL_NO_FILE, 0u) << key;
        EXPECT_EQ(p.GetResource()->m_arrChildren.count, 0u) << key;
    }
    // Reusing resources and purging then touch each one once.
    std::vector<CQvEModel> fresh;
    for (const char* name : {"x.qom", "y.qom", "z.qom"})
        fresh.push_back(CQvEModel::Load(name, ""));
    fresh.clear();
    source.Clear();
    CQvEModel::PurgeCache(true);
    EXPECT_FALSE(CQvEModel::IsCached("p.qom", "MOD_again"));
}

TEST_F(ModelTwinTest, RecordsNamedLikeTheModelBeingReadRefuseTheTwin)
{
    dir.Write("Models/src.qom", WriteQom(8, {SkinnedTriangle()}, {}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    const CQvEModelResource& r = *source.GetResource();
    auto shadowOf = [](const std::string& record) {
        SModelBytes b;
        b.U8(1);
        b.s += record;
        return b.s;
    };
    STwinExtras withChild;
    withChild.children = ChildEntries({WriteTwin(r, "p.qom", "MOD_p")});
    STwinExtras nested;
    nested.children = ChildEntries({WriteTwin(r, "a.qom", "MOD_a", withChild)});
    struct
    {
        const char* what;
        std::string shadow;
    } cases[] = {
        {"the model as its own shadow", shadowOf(WriteTwin(r, "p.qom", "MOD_p"))},
        {"the model below its shadow", shadowOf(WriteTwin(r, "s.qom", "MOD_s", withChild))},
        {"the model two levels below its shadow", shadowOf(WriteTwin(r, "s.qom", "MOD_s", nested))},
    };
    for (const auto& c : cases)
    {
        STwinExtras extras;
        extras.shadow = c.shadow;
        dir.Write("Models/p.qom", WriteTwin(r, "p.qom", "MOD_p", extras));
        {
            CQvEModel model = CQvEModel::Load("p.qom", "");
            const CQvEModelResource* res = model.GetResource();
            EXPECT_EQ(res->m_tMesh.m_arrPositions.count, 0u) << c.what;
            EXPECT_NE(res->m_uFlags & QV_MODEL_NO_FILE, 0u) << c.what;
            EXPECT_EQ(res->m_pShadowModel, nullptr) << c.what;
        }
        CQvEModel::PurgeCache(true);
        EXPECT_FALSE(CQvEModel::IsCached("p.qom", "MOD_p")) << c.what;
    }
}

TEST_F(ModelTwinTest, BoxTreeIsReadOverTheTwinsArrays)
{
    SQomMesh tri = SkinnedTriangle();
    tri.boneInfo = 0;
    tri.skin.clear();
    dir.Write("Models/src.qom", WriteQom(8, {tri}, {}));
    CQvEModel source = CQvEModel::Load("src.qom", "");
    // The tree of the triangle (0,0,0) (1,0,0) (0,1,0), written by hand:
    // version, mesh flags, build flags, box, then a root and two leaves.
    SModelBytes t;
    t.U32(133).U32(0).U32(4).F32(0).F32(0).F32(0).F32(1).F32(1).F32(0).U32(3);
    t.U32(1).U16(0).F32(1.0f).U32(0);
    t.U32(0xFFFFFFFFu).U16(0xFFFF).U32(0xFFFFFFFFu).U32(1).U32(0);
    t.U32(0xFFFFFFFFu).U16(0xFFFF).U32(0xFFFFFFFFu).U32(0);
    STwinExtras extras;
    extras.boxTree = t.s;
    dir.Write("Models/bt.qom", WriteTwin(*source.GetResource(), "bt.qom", "MOD_bt", extras));
    CQvEModel model = CQvEModel::Load("bt.qom", "");
    const CQvEModelResource& res = *model.GetResource();
    ASSERT_NE(res.m_tTrees.m_pBoxTree, nullptr);
    EXPECT_EQ(res.m_tTrees.m_pBoxTree->m_arrNodes.count, 3u);
    EXPECT_EQ(res.m_tTrees.m_pBoxTree->m_pVertices, res.m_tMesh.m_arrPositions.data);
    EXPECT_EQ(model.GetBoxTree(), res.m_tTrees.m_pBoxTree);

    // A tree with a mesh of its own keeps it, and frees only that.
    extras.boxTree = TriangleTreeRecord(true);
    dir.Write("Models/own.qom", WriteTwin(*source.GetResource(), "own.qom", "MOD_own", extras));
    {
        CQvEModel own = CQvEModel::Load("own.qom", "");
        const CQvEBoxTree* tree = own.GetResource()->m_tTrees.m_pBoxTree;
        ASSERT_NE(tree, nullptr);
        EXPECT_NE(tree->m_pVertices, own.GetResource()->m_tMesh.m_arrPositions.data);
        ExpectTriangleTree(tree, "a tree with its own mesh");
    }
    CQvEModel::PurgeCache(true);

    // A tree whose face is past the twin's triangles refuses the twin.
    t.s[t.s.size() - 14 - 4] = 5;
    extras.boxTree = t.s;
    dir.Write("Models/bad.qom", WriteTwin(*source.GetResource(), "bad.qom", "MOD_bad", extras));
    CQvEModel bad = CQvEModel::Load("bad.qom", "");
    EXPECT_EQ(bad.GetResource()->m_tMesh.m_arrPositions.count, 0u);
}

} // namespace
