// Model drawing on the null device (now or deferred to the batch renderer),
// the skeleton handed to the animation code, and model combos with their
// record lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderTestSupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvEModelCombo.h"
#include "render/QvERenderManager.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/model/QvESkeleton.h"

using namespace qvtest;

namespace {

// An empty procedural model under that key.
CQvEModel EmptyModel(const char* key)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    return model;
}

// A unit quad (two triangles) in the z = 0 plane from x on.
void AppendQuad(CQvESubModel& m, float x)
{
    const uint32_t base = m.m_arrPositions.count;
    for (CQvEVector3 p :
         {CQvEVector3(x, 0, 0), CQvEVector3(x + 1, 0, 0), CQvEVector3(x, 1, 0), CQvEVector3(x + 1, 1, 0)})
        m.m_arrPositions.Append(p);
    for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
        m.m_arrIndices.Append(base + i);
}

// A procedural model: one quad per group, the groups' shaders by name.
CQvEModel QuadModel(const char* key, std::vector<const char*> shaders, float x = 0.0f)
{
    CQvEModel model = EmptyModel(key);
    for (const char* shader : shaders)
    {
        AppendQuad(model.GetResource()->m_tMesh, x);
        model.CloseGroup(shader);
        x += 2.0f;
    }
    model.GetResource()->ComputeBounds();
    return model;
}

// A model of `quads` quads in one group: its draw is 2 x `quads` triangles.
CQvEModel QuadsModel(const char* key, const char* shader, uint32_t quads)
{
    CQvEModel model = EmptyModel(key);
    for (uint32_t q = 0; q < quads; ++q)
        AppendQuad(model.GetResource()->m_tMesh, 2.0f * float(q));
    model.CloseGroup(shader);
    model.GetResource()->ComputeBounds();
    return model;
}

class ModelDrawTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_TRUE(rig.Make());
        CQvEModel::CreateCache();
        m_pSaved = CQvEBatchRender::s_pDefault;
        batch = std::make_unique<CQvEBatchRender>(2);
        CQvEBatchRender::s_pDefault = batch.get();
        ClearDeviceRecord(rig.Raw());
        m_iBlock = RegisterBlockType("COMBO_BLOCK", 0);
    }
    void TearDown() override
    {
        CQvEBatchRender::s_pDefault = m_pSaved;
        batch.reset();
        SceneFixture::TearDown();
    }
    // The context's camera at the origin looking along +z, the render manager's hooks installed.
    static void LookAlongZ(CQvERenderContext& context)
    {
        CQvECamera* camera = new CQvECamera;
        context.SetCamera(camera);
        camera->SetFovAspect(1.2f, 1.2f);
        camera->SetLookAt(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 10), CQvEVector3(0, 1, 0));
        QvEInstallRenderManagerHooks();
    }
    size_t IndexedDraws() const
    {
        size_t n = 0;
        for (const SDeviceRecord& r : *GetDeviceRecord(rig.Raw()))
            n += r.kind == SDeviceRecord::DrawIndexed ? 1 : 0;
        return n;
    }
    CTestBlock* Block(CQvEScene& scene, const CQvEVector3& at, const CQvEModel& model)
    {
        CTestBlock* block = static_cast<CTestBlock*>(CreateObjectOfType(m_iBlock));
        block->Place(at);
        block->SetModel(model);
        scene.AddObject(block);
        return block;
    }

    // The triangle counts of the indexed draws, in order.
    std::vector<int64_t> DrawnTriangles() const
    {
        std::vector<int64_t> out;
        for (const SDeviceRecord& r : *GetDeviceRecord(rig.Raw()))
            if (r.kind == SDeviceRecord::DrawIndexed)
                out.push_back(r.args[2]);
        return out;
    }

    CDeviceRig rig;
    std::unique_ptr<CQvEBatchRender> batch;
    CQvEBatchRender* m_pSaved = nullptr;
    int m_iBlock = -1;
};

} // namespace

TEST_F(ModelDrawTest, OpaqueModelDrawsEachGroupNowAndTranslucentOneIsQueued)
{
    CQvEModel model = QuadModel("MOD_Two", {"A", "B"});
    model.Render(CQvEMatrix(), nullptr, 1.0f, CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING, nullptr);
    EXPECT_EQ(IndexedDraws(), 2u);
    EXPECT_EQ(batch->GetQueue().count, 0u);

    ClearDeviceRecord(rig.Raw());
    g_uShaderContextKey = 0x4;
    model.Render(CQvEMatrix(), nullptr, 0.5f, 3, nullptr);
    EXPECT_EQ(IndexedDraws(), 0u);
    ASSERT_EQ(batch->GetQueue().count, 1u);
    EXPECT_EQ(*batch->GetQueue()[0].m_hModel, model);
    EXPECT_EQ(batch->GetQueue()[0].m_uModelFlags, 3u);

    // The flush draws it at once, and the key is given back.
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_EQ(IndexedDraws(), 2u);
    EXPECT_EQ(g_uShaderContextKey, 0x4u);
    g_uShaderContextKey = 0;
}

TEST_F(ModelDrawTest, ObjectFadingOutIsQueuedWithEveryDeferredFlag)
{
    CQvEScene scene;
    scene.MakeCurrent();
    CQvEModel model = QuadModel("MOD_One", {"A"});
    CTestBlock* block = Block(scene, CQvEVector3(0, 0, 5), model);
    model.RenderObject(block, 0.5f, 3, nullptr);
    ASSERT_EQ(batch->GetQueue().count, 1u);
    EXPECT_EQ(batch->GetQueue()[0].m_pObject, block);
    EXPECT_EQ(batch->GetQueue()[0].m_uModelFlags, 0xFFFFFFFFu);
    EXPECT_EQ(IndexedDraws(), 0u);
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_EQ(IndexedDraws(), 1u);

    ClearDeviceRecord(rig.Raw());
    model.RenderObject(block, 1.0f, 3, nullptr);
    EXPECT_EQ(IndexedDraws(), 1u);
    EXPECT_EQ(batch->GetQueue().count, 0u);
}

TEST_F(ModelDrawTest, SkeletonComesFromTheModelsBones)
{
    CQvEModel model = QuadModel("MOD_Skinned", {"A"});
    CQvEModelResource& res = *model.GetResource();
    CQvEModelBone root, arm;
    root.m_vPosition = CQvEVector3(0, 1, 0);
    root.m_fLength = 1.0f;
    arm.m_iParent = 0;
    arm.m_vPosition = CQvEVector3(3, 0, 4);
    arm.m_fLength = 5.0f;
    arm.m_qRotation = CQvEQuaternion(0, 0.6f, 0, 0.8f);
    res.m_arrBones.Append(root);
    res.m_arrBones.Append(arm);
    res.m_uBoneInfo = 2 | QV_BONEINFO_BIPED;
    const CQvESkeleton* s = model.GetSkeleton();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_arrBones.count, 2u);
    EXPECT_EQ(s->m_arrBones[1].m_iParent, 0);
    EXPECT_EQ(s->m_arrBones[1].m_fLength, 5.0f);
    EXPECT_EQ(s->m_arrBones[1].m_vPosition, CQvEVector3(3, 0, 4));
    EXPECT_EQ(s->m_arrBones[1].m_qRotation.y, 0.6f);
    EXPECT_EQ(s->m_uBoneInfo & QV_BONES_BIPED_ORDER, QV_BONES_BIPED_ORDER);
    EXPECT_TRUE(s->m_bHasPositions);
    // Reordering the bones rebuilds it.
    res.SwapBones(0, 1);
    EXPECT_EQ(model.GetSkeleton()->m_arrBones[0].m_fLength, 5.0f);

    // A model that failed to load has a skeleton without positions.
    CQvEModel missing = CQvEModel::Load("Models\\NoSuchModel.qom", nullptr);
    ASSERT_NE(missing.GetSkeleton(), nullptr);
    EXPECT_FALSE(missing.GetSkeleton()->m_bHasPositions);
}

TEST_F(ModelDrawTest, ComboMergesOnceRebuildsOnMovesAndToleratesSomeStaleGeometry)
{
    CQvEScene scene;
    scene.MakeCurrent();
    CQvEModel model = QuadModel("MOD_Tile", {"A"});
    std::vector<CTestBlock*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(Block(scene, CQvEVector3(float(10 * i), 0, 0), model));
    CQvEModelCombo combo;
    auto submitAll = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            combo.AddObject(blocks[i], model);
    };
    submitAll(10);
    ASSERT_EQ(combo.m_mapShaders.size(), 1u);
    CQvEModelCombo::ShaderInfo& info = combo.m_mapShaders.begin()->second;
    ASSERT_EQ(info.m_arrModels.count, 1u);
    const CQvESubModel& merged = info.m_arrModels[0].GetResource()->m_tMesh;
    EXPECT_EQ(merged.m_arrPositions.count, 40u);
    // Members are kept in the order of their objects' addresses: look the corner up.
    const auto holds = [&](const CQvEVector3& p) {
        return std::find(merged.m_arrPositions.begin(), merged.m_arrPositions.begin() + merged.m_arrPositions.count,
                         p) != merged.m_arrPositions.begin() + merged.m_arrPositions.count;
    };
    EXPECT_TRUE(holds(CQvEVector3(10, 0, 0)));
    EXPECT_EQ(info.m_iTriangles, 20);
    EXPECT_TRUE(blocks[0]->m_uObjectFlags & CQvE3DObject::OBJ_IN_COMBO);
    combo.BatchRenderObjects(3, nullptr);
    EXPECT_EQ(IndexedDraws(), 1u);
    EXPECT_FALSE(blocks[0]->m_uObjectFlags & CQvE3DObject::OBJ_IN_COMBO);

    // Submitted again without moving: nothing is copied or uploaded again.
    const CQvEModelResource& mergedRes = *info.m_arrModels[0].GetResource();
    EXPECT_FALSE(mergedRes.m_uFlags & QV_MODEL_STREAMS_STALE);
    submitAll(10);
    combo.BatchRenderObjects(3, nullptr);
    EXPECT_FALSE(mergedRes.m_uFlags & QV_MODEL_STREAMS_STALE);
    EXPECT_EQ(merged.m_arrPositions.count, 40u);

    // A move rebuilds in the same frame with the new matrix.
    ++scene.m_uRenderCounter;
    blocks[1]->Place(CQvEVector3(15, 0, 0));
    blocks[1]->MarkMoved();
    submitAll(10);
    combo.BatchRenderObjects(3, nullptr);
    EXPECT_TRUE(holds(CQvEVector3(15, 0, 0)));
    EXPECT_FALSE(holds(CQvEVector3(10, 0, 0)));

    // Seven of ten still submitted: 7/10 >= 3/5, the stale geometry stays.
    submitAll(7);
    combo.BatchRenderObjects(3, nullptr);
    EXPECT_EQ(merged.m_arrPositions.count, 40u);
    EXPECT_EQ(info.m_mapMembers.size(), 7u);
    // Five of the seven: below 3/5 of the merged indices, rebuilt from five.
    submitAll(5);
    combo.BatchRenderObjects(3, nullptr);
    EXPECT_EQ(merged.m_arrPositions.count, 20u);

    // An object taken out of the scene makes its record dirty at once
    // (without it, 3 of 5 would still be enough).
    submitAll(3);
    scene.RemoveObject(blocks[3]);
    combo.BatchRenderObjects(3, nullptr);
    EXPECT_EQ(merged.m_arrPositions.count, 12u);
    delete blocks[3];
}

TEST_F(ModelDrawTest, RecordListsGroupByShaderAndGrowByTheArrayRule)
{
    TQvEDArray<CQvEModelCombo::ShaderInfo> list;
    CQvEModel three = QuadModel("MOD_Three", {"A", "B", "A2"});
    // The third group uses the first shader under another model's name.
    three.GetResource()->m_arrGroups[2].m_hShader = "A";
    CQvEModelCombo::AddModelToList(list, three, CQvEMatrix(), 7);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list[0].m_mapMembers.size(), 2u);
    EXPECT_EQ(list[0].m_iTriangles, 4);
    EXPECT_EQ(list[0].m_mapMembers.begin()->second.m_uValue, 7u);
    EXPECT_EQ(list[1].m_mapMembers.size(), 1u);

    for (const char* s : {"C", "D"})
        CQvEModelCombo::FindOrAddListRecord(list, CQvEShader(s));
    EXPECT_EQ(list.capacity, 4u);
    CQvEModelCombo::FindOrAddListRecord(list, CQvEShader("E"));
    EXPECT_EQ(list.count, 5u);
    EXPECT_EQ(list.capacity, 8u);

    // Built into a model of the editor's: both groups of "A" land in one group.
    CQvEModel target;
    target.CreateUnique();
    CQvEModelCombo::BuildModels(target, list);
    const CQvEModelResource& res = *target.GetResource();
    ASSERT_EQ(res.m_arrGroups.count, 2u);
    EXPECT_EQ(res.m_arrGroups[0].m_uIndexCount, 12u);
    EXPECT_EQ(res.m_tMesh.m_arrPositions.count, 12u);
    EXPECT_EQ(res.m_tMesh.m_arrPositions[4], CQvEVector3(4, 0, 0));
}

// An object deleted while the shadow pass's combo holds it leaves the combo,
// which would otherwise read it at the next draw.
TEST_F(ModelDrawTest, ADeletedObjectLeavesTheShadowCombo)
{
    QvEInstallRenderManagerHooks();
    const int32_t savedType = CQvEAdvancedShadows::s_iType;
    CQvEAdvancedShadows::s_iType =
        RegisterSceneType("ADVANCED_SHADOWS", 0, []() -> CQvEGenericObject* { return new CQvEAdvancedShadows; });
    {
        CQvEScene scene;
        scene.MakeCurrent();
        auto* shadows = static_cast<CQvEAdvancedShadows*>(CreateObjectOfType(CQvEAdvancedShadows::s_iType));
        ASSERT_NE(shadows, nullptr);
        scene.AddObject(shadows);
        CQvEModel model = QuadModel("MOD_Tile", {"A"});
        CTestBlock* gone = Block(scene, CQvEVector3(0, 0, 0), model);
        CTestBlock* kept = Block(scene, CQvEVector3(10, 0, 0), model);
        shadows->m_tCombo.AddObject(gone, model);
        shadows->m_tCombo.AddObject(kept, model);
        ASSERT_EQ(shadows->m_tCombo.m_mapShaders.size(), 1u);
        CQvEModelCombo::ShaderInfo& info = shadows->m_tCombo.m_mapShaders.begin()->second;
        ASSERT_EQ(info.m_mapMembers.size(), 2u);
        info.m_bDirty = false;
        delete gone;
        EXPECT_EQ(info.m_mapMembers.size(), 1u);
        EXPECT_EQ(info.m_mapMembers.count(kept), 1u);
        EXPECT_TRUE(info.m_bDirty);
        shadows->m_tCombo.BatchRenderObjects(3, nullptr);
        EXPECT_EQ(IndexedDraws(), 1u);
        // The shadows object goes first (its combo dies with it), then the block.
        delete shadows;
        delete kept;
    }
    CQvEAdvancedShadows::s_iType = savedType;
}

TEST_F(ModelDrawTest, SceneRenderDrawsWhatTheCameraSeesAndHandsTheLightsOver)
{
    CQvERenderContext context;
    LookAlongZ(context);
    const int32_t level = g_iQvEDynamicLighting;
    g_iQvEDynamicLighting = 1;
    {
        CQvEScene scene;
        scene.MakeCurrent();
        CQvEModel opaque = QuadModel("MOD_Front", {"A"});
        CQvEModel faded = QuadModel("MOD_Faded", {"B"});
        Block(scene, CQvEVector3(0, 0, 5), opaque);
        Block(scene, CQvEVector3(1, 0, 8), faded)->m_fOpacity = 0.5f;
        Block(scene, CQvEVector3(0, 0, -20), opaque); // behind the camera
        g_uShaderContextKey = 0;
        scene.Render();
        // The front block now, the faded one at the manager's flush.
        EXPECT_EQ(IndexedDraws(), 2u);
        EXPECT_EQ(batch->GetQueue().count, 0u);
        // One black light pointing down and the placeholder point light.
        EXPECT_EQ(g_uShaderContextKey & QV_KEY_LIGHT_BITS, (((1u << 4) | 1u) << 2));
        // The frustum query left the visible box for the next frame's culling.
        const CQvERenderManager* manager = CQvERenderManager::ForScene(&scene);
        EXPECT_LE(manager->m_tVisibleBox.min.z, 5.0f);
    }
    g_iQvEDynamicLighting = level;
    g_uShaderContextKey = 0;
}

// A sky is drawn after the scene's opaque objects, whatever their order in the scene, so that what stands in front
// of it hides it before it is shaded; and before the blended requests, which lie over it.
TEST_F(ModelDrawTest, AnObjectDrawnBehindComesAfterTheOpaqueObjectsAndBeforeTheBlendedOnes)
{
    CQvERenderContext context;
    LookAlongZ(context);
    for (const bool child : {false, true})
    {
        SCOPED_TRACE(child ? "a child drawn behind" : "an object drawn behind");
        ClearDeviceRecord(rig.Raw());
        CQvEScene scene;
        scene.MakeCurrent();
        // The sky first in the scene (three quads), an opaque block (one) and a faded one (two) in front of it.
        CTestBlock* sky = Block(scene, CQvEVector3(0, 0, 9), child ? CQvEModel() : QuadsModel("MOD_Sky", "SKY", 3));
        if (child)
        {
            auto* dome = new CQvE3DObject;
            dome->SetModel(QuadsModel("MOD_Sky", "SKY", 3));
            sky->AddChild(dome);
            dome->m_uObjectFlags |= CQvE3DObject::OBJ_DRAWN_BEHIND;
        }
        else
            sky->m_uObjectFlags |= CQvE3DObject::OBJ_DRAWN_BEHIND;
        Block(scene, CQvEVector3(0, 0, 5), QuadsModel("MOD_Front", "A", 1));
        Block(scene, CQvEVector3(0, 0, 3), QuadsModel("MOD_Faded", "B", 2))->m_fOpacity = 0.5f;
        scene.Render();
        EXPECT_EQ(DrawnTriangles(), (std::vector<int64_t>{2, 6, 4}));
        EXPECT_EQ(batch->GetQueue().count, 0u);
    }
    g_uShaderContextKey = 0;
}
