#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/ModelFixtures.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"

namespace {

class ModelSkinTest : public CModelFileTest
{
protected:
    CQvEModel Load(const std::string& bytes, const char* key)
    {
        dir.Write("Models/m.qom", bytes);
        CQvEModel::PurgeCache(true);
        return CQvEModel::Load("m.qom", key);
    }
};

void ExpectSkin(const CQvEVertexBone& s, std::initializer_list<float> regs, std::initializer_list<float> weights)
{
    int i = 0;
    for (float r : regs)
        EXPECT_FLOAT_EQ(s.m_fRegister[i++], r) << "register " << i - 1;
    i = 0;
    for (float w : weights)
        EXPECT_NEAR(s.m_fWeight[i++], w, 1e-6f) << "weight " << i - 1;
}

TEST_F(ModelSkinTest, InfluencesWeightsCopiesAndBindMatrices)
{
    SQomMesh m;
    m.key = "MOD_Strip";
    m.uvSets = 0;
    m.boneInfo = 6;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {9, 9, 9}, {5, 1, 0}, {4, 0, 0}, {5, 0, 1}};
    m.indices = {0, 1, 2, 1, 3, 2, 4, 5, 6};
    m.groups = {{9, 0, 7, "skin"}};
    const CQvEVector3 z(0, 0, 0);
    // Six influences on vertex 0; vertex 1 weighs nothing; vertex 2 alone on
    // bone 0; 4-6 on bone 5, their offsets turned a quarter about z and moved.
    std::vector<SSkinRecord> six = {
        {0, {0, 1, 2, 3, 4, 5}, {z, z, z, z, z, z}, {0.05f, 0.3f, 0.1f, 0.2f, 0.25f, 0.1f}}};
    std::vector<SSkinRecord> one = {{1, {2}, {z}, {0.0f}},
                                    {2, {0}, {{0.5f, 0.5f, 0}}, {1.0f}},
                                    {4, {5}, {{1, 0, 0}}, {1.0f}},
                                    {5, {5}, {{0, 1, 0}}, {1.0f}},
                                    {6, {5}, {{0, 0, 1}}, {1.0f}}};
    // Vertex 3 is a copy of vertex 2.
    m.skin = WriteSkin(4, 3, {six, one}, {0xFFFFF, 0xFFFFF, 3, 0xFFFFF, 0xFFFFF, 0xFFFFF, 0xFFFFF});
    CQvEModel model = Load(WriteQom(8, {m}, {}), "MOD_Strip");
    const CQvEModelResource& res = *model.GetResource();
    ASSERT_EQ(res.m_tMesh.m_arrSkin.count, 7u);
    ExpectSkin(res.m_tMesh.m_arrSkin[0], {3, 12, 9, 6}, {0.3f / 0.85f, 0.25f / 0.85f, 0.2f / 0.85f, 0.1f / 0.85f});
    ExpectSkin(res.m_tMesh.m_arrSkin[1], {6, 0, 0, 0}, {1, 0, 0, 0});
    ExpectSkin(res.m_tMesh.m_arrSkin[3], {0, 0, 0, 0}, {1, 0, 0, 0});
    EXPECT_EQ(res.m_tMesh.m_arrPositions[3], CQvEVector3(1, 1, 0));
    // A skinned mesh without UVs gets zero UVs.
    ASSERT_EQ(res.m_tMesh.m_arrUV0.count, 7u);
    EXPECT_EQ(res.m_tMesh.m_arrUV0[6], CQvEVector2(0, 0));

    ASSERT_EQ(res.m_arrBones.count, 6u);
    // One influence: the translation between position and offset.
    const CQvEMatrix& b0 = res.m_arrBones[0].m_mBind;
    EXPECT_FLOAT_EQ(b0.m[3][0], -0.5f);
    EXPECT_FLOAT_EQ(b0.m[3][1], -0.5f);
    EXPECT_FLOAT_EQ(b0.m[0][0], 1.0f);
    // Bone 5 takes each position into the bone's space, onto its offset.
    const CQvEMatrix& b5 = res.m_arrBones[5].m_mBind;
    const CQvEVector3 offsets[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
    {
        CQvEVector3 p = res.m_tMesh.m_arrPositions[4 + i];
        p.TransformCoord(b5);
        const CQvEVector3 want = offsets[i];
        EXPECT_NEAR(p.x, want.x, 1e-4f);
        EXPECT_NEAR(p.y, want.y, 1e-4f);
        EXPECT_NEAR(p.z, want.z, 1e-4f);
    }
    // The extent: the offset farthest from the y axis, times 1.1.
    EXPECT_NEAR(res.m_arrBones[5].m_vExtent.x, 1.1f, 1e-6f);
    EXPECT_NEAR(res.m_arrBones[0].m_vExtent.y, 0.55f, 1e-6f);
}

TEST_F(ModelSkinTest, BipedBonesTakeTheStandardOrder)
{
    SQomMesh m;
    m.key = "MOD_Biped";
    m.uvSets = 0;
    m.boneInfo = 4 | QV_BONEINFO_BIPED;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    m.groups = {{3, 0, 3, "skin"}};
    const CQvEVector3 z(0, 0, 0);
    std::vector<SSkinRecord> one = {{0, {1}, {z}, {1.0f}}, {1, {3}, {z}, {1.0f}}, {2, {2}, {z}, {1.0f}}};
    m.skin = WriteSkin(4, 3, {one}, {0xFFFFF, 0xFFFFF, 0xFFFFF});
    SQomMesh child = m;
    child.key = "MOD_Cap";
    child.boneInfo = 0;
    child.skin.clear();
    SQomNode root;
    root.name = "Biped";
    SQomNode cap;
    cap.name = "Cap";
    cap.attach = 0x1000 | 2;
    root.children = {cap};
    root.bones = {
        {0, "Spine", {}, {}, 1}, {0, "Root", {}, {}, 255}, {0, "Pelvis", {}, {}, 1}, {0, "R Hand", {}, {}, 0}};
    CQvEModel model = Load(WriteQom(8, {m, child}, {root}), "MOD_Biped");
    const CQvEModelResource& res = *model.GetResource();
    ASSERT_EQ(res.m_arrBones.count, 22u);
    const struct
    {
        uint32_t index;
        const char* name;
        int32_t parent;
    } want[] = {{0, "Root", -1}, {1, "Pelvis", 0}, {2, "Spine", 0},
                {3, "empty", 0}, {20, "empty", 0}, {21, "R Hand", 2}};
    for (const auto& w : want)
    {
        EXPECT_STREQ(res.m_arrBones[w.index].m_szName, w.name) << w.index;
        EXPECT_EQ(res.m_arrBones[w.index].m_iParent, w.parent) << w.index;
    }
    EXPECT_FLOAT_EQ(res.m_tMesh.m_arrSkin[0].m_fRegister[0], 0.0f);
    EXPECT_FLOAT_EQ(res.m_tMesh.m_arrSkin[1].m_fRegister[0], 63.0f);
    EXPECT_FLOAT_EQ(res.m_tMesh.m_arrSkin[2].m_fRegister[0], 3.0f);
    ASSERT_EQ(res.m_arrChildren.count, 1u);
    EXPECT_EQ(res.m_arrChildren[0].m_iBone, 1);
}

TEST_F(ModelSkinTest, MirroredUVsSplitSharedVerticesOnce)
{
    SQomMesh m;
    m.key = "MOD_Quad";
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.uv0 = {{0, 0}, {1, 0}, {0, 1}, {-1, 1}};
    // The second and third triangles mirror u.
    m.indices = {0, 1, 2, 1, 3, 2, 1, 3, 2};
    m.groups = {{9, 0, 4, "plain"}};
    CQvEModel model = Load(WriteQom(8, {m}, {}), "MOD_Quad");
    const CQvEModelResource& res = *model.GetResource();
    const CQvESubModel& mesh = res.m_tMesh;
    ASSERT_EQ(mesh.m_arrPositions.count, 6u);
    const uint32_t indices[9] = {0, 1, 3, 2, 5, 4, 2, 5, 4};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(mesh.m_arrIndices[i], indices[i]) << i;
    const CQvEVector3 positions[6] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 1, 0}};
    const float tangentX[6] = {1, 1, -1, 1, -1, -1};
    for (uint32_t v = 0; v < 6; ++v)
    {
        EXPECT_EQ(mesh.m_arrPositions[v], positions[v]) << v;
        EXPECT_NEAR(mesh.m_arrTangents[v].x, tangentX[v], 1e-6f) << v;
        EXPECT_EQ(mesh.m_arrNormals[v], CQvEVector3(0, 0, 1)) << v;
    }
    EXPECT_EQ(mesh.m_arrUV0[2], CQvEVector2(1, 0));
    EXPECT_EQ(res.m_arrGroups[0].m_uVertexCount, 6u);
}

TEST_F(ModelSkinTest, SkinPointBlendsItsBonesBindMatrices)
{
    CQvEModel model = CQvEModel::Load("", "MOD_Posed");
    CQvEModelResource& res = *model.GetResource();
    res.m_arrBones.SetCount(2);
    res.m_arrBones[0] = CQvEModelBone();
    res.m_arrBones[1] = CQvEModelBone();
    res.m_arrBones[0].m_mBind.m[3][0] = 2.0f;
    res.m_arrBones[1].m_mBind.m[3][1] = 4.0f;
    CQvE3DPhysiqueObject object;
    object.SetModel(model);
    const struct
    {
        CQvEVertexBone skin;
        CQvEVector3 want;
    } cases[] = {
        {{{0, 0, 0, 0}, {1, 0, 0, 0}}, {3, 1, 1}},
        {{{0, 3, 0, 0}, {0.5f, 0.5f, 0, 0}}, {2, 3, 1}},
        // A register past the skeleton is skipped.
        {{{3, 300, 0, 0}, {0.5f, 0.5f, 0, 0}}, {0.5f, 2.5f, 0.5f}},
    };
    for (const auto& c : cases)
    {
        CQvEVector3 out;
        c.skin.SkinPoint(&object, CQvEVector3(1, 1, 1), out);
        EXPECT_EQ(out, c.want);
    }
}

} // namespace
