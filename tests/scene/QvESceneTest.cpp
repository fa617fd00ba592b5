#include "scene/QvEScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/QvETranslate.h"
#include "core/math/QvEConvexoide.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/SceneFixture.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"
#include "ui/QvEMessenger.h"

namespace {

class QvESceneTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iProp = RegisterPropType("PROP", 0);
        m_iBlock = RegisterBlockType("BLOCK", 0);
        m_iSpecialA = RegisterBlockType("SPECIAL_A", 0x12);
        m_iSpecialB = RegisterBlockType("SPECIAL_B", 0x12);
        m_iResource = RegisterPropType("RES", 0x1);
        // B passes before A.
        g_tSceneCommon.m_arrSpecialTypes.Append(static_cast<uint32_t>(m_iSpecialB));
        g_tSceneCommon.m_arrSpecialTypes.Append(static_cast<uint32_t>(m_iSpecialA));
    }

    CTestProp* Prop(CQvEScene& scene) { return static_cast<CTestProp*>(scene.CreateObject(m_iProp)); }
    CTestBlock* Block(CQvEScene& scene, int type, const CQvEVector3& at)
    {
        CTestBlock* block = static_cast<CTestBlock*>(CreateObjectOfType(type));
        block->Place(at);
        scene.AddObject(block);
        return block;
    }

    int m_iProp = -1;
    int m_iBlock = -1;
    int m_iSpecialA = -1;
    int m_iSpecialB = -1;
    int m_iResource = -1;
};

TEST_F(QvESceneTest, UpdateSharesRoundHalvesTowardsZeroAndRotate)
{
    struct Case
    {
        float share;
        int objects;
        int updatesPerFrame;
    };
    const Case cases[] = {{0.5f, 3, 1}, {1.0f, 3, 3}, {0.5f, 1, 0}, {0.6f, 1, 1}, {0.0f, 4, 0}, {2.0f, 2, 4}};
    for (const Case& c : cases)
    {
        CQvEScene scene;
        CQvEObjectDesc::GetType(m_iProp)->m_fUpdateFraction = c.share;
        TQvEDArray<CTestProp*> props;
        for (int i = 0; i < c.objects; ++i)
            props.Append(Prop(scene));
        EXPECT_EQ(scene.UpdateObjects(0.1f, m_iProp), c.updatesPerFrame > 0) << c.share;
        int total = 0;
        for (CTestProp* p : props)
            total += p->m_iUpdates;
        EXPECT_EQ(total, c.updatesPerFrame) << c.share << " x " << c.objects;
    }

    // Share 0.5 over three objects: one per frame, each in turn.
    CQvEScene scene;
    CQvEObjectDesc::GetType(m_iProp)->m_fUpdateFraction = 0.5f;
    CTestProp* p[3] = {Prop(scene), Prop(scene), Prop(scene)};
    for (int frame = 0; frame < 3; ++frame)
    {
        scene.UpdateObjects(0.1f, m_iProp);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p[i]->m_iUpdates, i <= frame ? 1 : 0) << frame;
    }
}

TEST_F(QvESceneTest, FrameMoveScalesTimeAndLeavesPersistentTypesToTheMainScene)
{
    const int persistent = RegisterPropType("KEPT", 0x2000);
    CQvEScene main;
    CTestProp* kept = static_cast<CTestProp*>(main.CreateObject(persistent));
    CTestProp* own = Prop(main);
    {
        CQvEScene second;
        EXPECT_FALSE(second.m_bMainScene);
        // Both scenes share the persistent list.
        EXPECT_EQ(second.GetList(persistent), main.GetList(persistent));
        second.FrameMove(0.1f);
        EXPECT_EQ(kept->m_iUpdates, 0);
        EXPECT_EQ(own->m_iUpdates, 0);
    }
    EXPECT_TRUE(main.m_bMainScene);
    g_tSceneCommon.AddSlowMo(10.0f, 0.5f, 0.0f);
    main.FrameMove(0.1f);
    EXPECT_EQ(kept->m_iUpdates, 1);
    EXPECT_EQ(own->m_iUpdates, 1);
    EXPECT_FLOAT_EQ(own->m_fLastDt, 0.05f);
    EXPECT_FLOAT_EQ(main.m_fTime, 0.1f);
    EXPECT_EQ(main.m_uFrameCounter, 1u);
}

TEST_F(QvESceneTest, RecycledObjectsWaitInTheFreePoolAndComeBackAsTheyWere)
{
    CQvEScene scene;
    CTestProp* a = Prop(scene);
    CTestProp* b = Prop(scene);
    CTestProp* c = Prop(scene);
    b->SetName("middle");
    b->m_fWeight = 7.0f;
    CQvEObjectHandle handle(b, &b->m_iRefCount);
    b->m_bExpire = true;

    // The last object fills the hole and is still updated this frame.
    scene.UpdateObjects(0.1f, m_iProp);
    EXPECT_EQ(a->m_iUpdates, 1);
    EXPECT_EQ(b->m_iUpdates, 1);
    EXPECT_EQ(c->m_iUpdates, 1);
    const TQvEDArray<CQvEGenericObject*>& list = *scene.GetObjects(m_iProp);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], c);
    EXPECT_EQ(scene.FindByNameKey(m_iProp, "middle"), nullptr);
    EXPECT_EQ(handle.Get(), nullptr);

    const int32_t oldId = b->m_iId;
    CQvEGenericObject* again = scene.CreateObject(m_iProp);
    EXPECT_EQ(again, b);
    EXPECT_EQ(b->m_fWeight, 7.0f);
    EXPECT_GT(b->m_iId, oldId);
    EXPECT_EQ(CQvEObjectDesc::GetType(m_iProp)->m_arrFreePool.count, 0u);

    // Out of range, absent, revived.
    EXPECT_FALSE(scene.RecycleObject(m_iProp, 3));
    EXPECT_FALSE(scene.RecycleObject(-1, 0));
    EXPECT_TRUE(scene.RecycleObject(m_iProp, 0));
    EXPECT_FALSE(scene.RemoveObject(a));
    EXPECT_TRUE(scene.ReviveObject(a));
    EXPECT_FALSE(scene.ReviveObject(a));
    EXPECT_EQ(scene.GetObjects(m_iProp)->count, 3u);
}

TEST_F(QvESceneTest, AListThatRecyclingEmptiesEndsTheUpdate)
{
    CQvEScene scene;
    CQvEObjectDesc::GetType(m_iProp)->m_fUpdateFraction = 3.0f;
    CTestProp* a = Prop(scene);
    CTestProp* b = Prop(scene);
    a->m_bExpire = b->m_bExpire = true;
    EXPECT_TRUE(scene.UpdateObjects(0.1f, m_iProp));
    EXPECT_EQ(scene.GetObjects(m_iProp)->count, 0u);
    EXPECT_EQ(a->m_iUpdates + b->m_iUpdates, 2);
    EXPECT_FALSE(scene.UpdateObjects(0.1f, m_iProp));
}

TEST_F(QvESceneTest, RemovedObjectsKeepTheOthersInOrderAndLeaveTheContainer)
{
    CQvEScene scene;
    CTestBlock* blocks[3];
    for (int i = 0; i < 3; ++i)
        blocks[i] = Block(scene, m_iBlock, CQvEVector3(static_cast<float>(i), 0.0f, 0.0f));
    CTestBlock* child = Block(scene, m_iBlock, CQvEVector3(5.0f, 0.0f, 0.0f));
    blocks[2]->AddChild(child);
    EXPECT_TRUE(scene.RemoveObject(blocks[0]));
    const TQvEDArray<CQvEGenericObject*>& list = *scene.GetObjects(m_iBlock);
    ASSERT_EQ(list.count, 3u);
    EXPECT_EQ(list[0], blocks[1]);
    EXPECT_EQ(list[1], blocks[2]);
    TQvEDArray<CQvE3DObject*> found;
    scene.GetObjectsInSphere(found, CQvEVector3(0.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_EQ(found.count, 0u);
    // Leaving the scene takes an object off its parent.
    EXPECT_TRUE(scene.RemoveObject(child));
    EXPECT_EQ(child->m_pParent, nullptr);
    EXPECT_EQ(blocks[2]->m_pFirstChild, nullptr);
    delete blocks[0];
    delete child;
}

TEST_F(QvESceneTest, OnlyFiledObjectsAreRefiledAfterAMove)
{
    CQvEScene scene;
    CTestBlock* filed = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, 0.0f));
    CTestBlock* loose = static_cast<CTestBlock*>(CreateObjectOfType(m_iBlock));
    loose->Place(CQvEVector3(1.0f, 0.0f, 0.0f));
    scene.InsertInContainer(loose);
    filed->Place(CQvEVector3(40.0f, 0.0f, 40.0f));
    scene.InsertInContainer(filed);
    TQvEDArray<CQvE3DObject*> found;
    scene.GetObjectsInSphere(found, CQvEVector3(0.0f, 0.0f, 0.0f), 3.0f);
    EXPECT_EQ(found.count, 0u);
    scene.GetObjectsInSphere(found, CQvEVector3(40.0f, 0.0f, 40.0f), 1.0f);
    ASSERT_EQ(found.count, 1u);
    EXPECT_EQ(found[0], filed);
    delete loose;
}

TEST_F(QvESceneTest, SpecialObjectsKeepTheSpecialOrderAndStayOutOfTheFrustumList)
{
    CQvEScene scene;
    CTestBlock* a = Block(scene, m_iSpecialA, CQvEVector3(0.0f, 0.0f, 5.0f));
    CTestBlock* plain = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, 6.0f));
    CTestBlock* b = Block(scene, m_iSpecialB, CQvEVector3(0.0f, 0.0f, 7.0f));
    CTestBlock* behind = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, -6.0f));
    CTestBlock* far = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, 60.0f));
    (void)behind;
    (void)far;
    ASSERT_EQ(scene.m_arrSpecialObjects.count, 2u);
    EXPECT_EQ(scene.m_arrSpecialObjects[0], b);
    EXPECT_EQ(scene.m_arrSpecialObjects[1], a);

    TQvEDArray<CQvE3DObject*> visible;
    visible.Append(nullptr); // entries already there stay
    CQvEBox box;
    scene.GetObjectsInFrustum(visible, box, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 1.0f),
                              CQvEVector3(0.0f, 1.0f, 0.0f), 50.0f, 1.0f, 1.0f, nullptr);
    ASSERT_EQ(visible.count, 2u);
    EXPECT_EQ(visible[1], plain);
    EXPECT_FLOAT_EQ(box.min.z, -0.1f);
    EXPECT_FLOAT_EQ(box.max.z, 50.1f);
    EXPECT_FLOAT_EQ(box.max.x, 50.1f);

    // With the editor's hide switch, types marked 0x10000 drop out too.
    CQvEObjectDesc::GetType(m_iBlock)->m_uFlags |= 0x10000;
    g_tSceneHooks.editorHideSwitch = []() { return true; };
    visible.SetCount(0);
    scene.GetObjectsInFrustum(visible, box, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 1.0f),
                              CQvEVector3(0.0f, 1.0f, 0.0f), 50.0f, 1.0f, 1.0f, nullptr);
    EXPECT_EQ(visible.count, 0u);

    // A recycled special object leaves the special list.
    int32_t index = -1;
    ASSERT_TRUE(scene.GetObjects(m_iSpecialB)->Find(b, index));
    scene.RecycleObject(m_iSpecialB, static_cast<uint32_t>(index));
    ASSERT_EQ(scene.m_arrSpecialObjects.count, 1u);
    EXPECT_EQ(scene.m_arrSpecialObjects[0], a);
}

TEST_F(QvESceneTest, FrustumVolumeAndSphereQueriesTestTheObjectsThemselves)
{
    CQvEConvexoide2 volume;
    volume.BuildFrustum(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 1), CQvEVector3(0, 1, 0), CQvEVector3(1, 0, 0), 1.0f,
                        10.0f, 0.5f, 0.25f);
    ASSERT_EQ(volume.m_arrPoints.count, 8u);
    EXPECT_EQ(volume.m_arrEdges.count, 12u);
    EXPECT_EQ(volume.m_arrPoints[5], CQvEVector3(5.0f, 2.5f, 10.0f));
    struct Point
    {
        CQvEVector3 p;
        bool inside;
    };
    const Point points[] = {{{0, 0, 5}, true},     {{2.4f, 0, 5}, true},   {{2.6f, 0, 5}, false}, {{0, 1.3f, 5}, false},
                            {{0, 0, 0.5f}, false}, {{0, 0, 10.5f}, false}, {{0, -1.2f, 5}, true}};
    for (const Point& t : points)
    {
        const CQvEBox single(t.p, t.p);
        EXPECT_EQ(volume.TouchesBox(single), t.inside) << t.p.x << " " << t.p.y << " " << t.p.z;
    }

    CQvEScene scene;
    // Both stand in cells the volume reaches; only one is inside it.
    CTestBlock* in = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, 5.0f));
    Block(scene, m_iBlock, CQvEVector3(2.7f, 0.0f, 5.0f));
    TQvEDArray<CQvE3DObject*> found;
    scene.GetObjectsInConvex(found, volume);
    ASSERT_EQ(found.count, 1u);
    EXPECT_EQ(found[0], in);

    found.SetCount(0);
    scene.GetObjectsInSphere(found, CQvEVector3(2.0f, 0.0f, 5.0f), 1.99f);
    EXPECT_EQ(found.count, 1u);
    scene.GetObjectsInSphere(found, CQvEVector3(2.0f, 0.0f, 5.0f), 2.01f);
    EXPECT_EQ(found.count, 3u) << "a second call appends again";
}

TEST_F(QvESceneTest, ResourcesInTheNameMapNeverReachTheFileSystem)
{
    CPackageFixture fixture;
    fixture.Dir().Write("RESs/glow.qobj", "RES { weight 3 }");
    fixture.Dir().Write("RESs/odd.qobj", "PROP { weight 3 }");
    CQvEScene scene;
    CQvEGenericObject* glow = scene.FindResource(m_iResource, "Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(static_cast<CTestProp*>(glow)->m_fWeight, 3.0f);
    EXPECT_EQ(glow->m_iRefCount, 0);
    EXPECT_EQ(glow->GetName(), "Glow");
    std::filesystem::remove(fixture.Dir().Host("RESs/glow.qobj"));
    EXPECT_EQ(scene.FindResource(m_iResource, "GLOW"), glow);
    EXPECT_EQ(scene.FindResource(m_iResource, "missing"), nullptr);
    EXPECT_EQ(GetObjectFileLoadTimes().count("RESS\\GLOW.QOBJ"), 1u);

    CTraceCapture trace;
    EXPECT_EQ(scene.FindResource(m_iResource, "odd"), nullptr);
    EXPECT_TRUE(trace.Contains("#\xA1[Engine] En 'RESs\\odd.qobj' tipo de objeto 'PROP' no esperado."));
    EXPECT_EQ(scene.FindResource(m_iResource, "..\\..\\secret"), nullptr);
    EXPECT_EQ(scene.GetObjects(m_iResource)->count, 1u);
}

TEST_F(QvESceneTest, TexturesArePreloadedOnlyAfterTheCameraMovedFiveUnits)
{
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    CQvEScene scene;
    CTestBlock* nearBlock = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, 1.0f));
    CTestBlock* farBlock = Block(scene, m_iBlock, CQvEVector3(0.0f, 0.0f, 30.0f));
    static int s_iDone = 0;
    s_iDone = 0;
    g_tSceneHooks.preloadDone = []() { ++s_iDone; };

    struct Step
    {
        float z;
        bool preloads;
    };
    // The distance counts from the last preload, which starts at the origin.
    const Step steps[] = {{4.9f, false}, {5.0f, true}, {9.9f, false}, {10.0f, true}};
    int preloads = 0;
    for (const Step& s : steps)
    {
        camera.SetLookAt(CQvEVector3(0.0f, 0.0f, s.z), CQvEVector3(0.0f, 0.0f, 100.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
        const int asked = nearBlock->m_iLoadAsks;
        scene.PreloadTexturesNearCamera("test");
        preloads += s.preloads ? 1 : 0;
        EXPECT_EQ(nearBlock->m_iLoadAsks - asked, s.preloads ? 1 : 0) << s.z;
        EXPECT_EQ(s_iDone, preloads) << s.z;
    }

    // The nearest object first; the first one not loaded stops the pass.
    nearBlock->m_bLoaded = false;
    camera.SetLookAt(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 100.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    const int farAsked = farBlock->m_iLoadAsks;
    scene.PreloadTexturesNearCamera("test");
    EXPECT_EQ(farBlock->m_iLoadAsks, farAsked);
    EXPECT_EQ(s_iDone, preloads);

    // Disabled: only the hook runs.
    scene.m_bPreloadEnabled = false;
    camera.SetLookAt(CQvEVector3(0.0f, 0.0f, 20.0f), CQvEVector3(0.0f, 0.0f, 100.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    const int nearAsked = nearBlock->m_iLoadAsks;
    scene.PreloadTexturesNearCamera("test");
    EXPECT_EQ(nearBlock->m_iLoadAsks, nearAsked);
    EXPECT_EQ(s_iDone, preloads + 1);
}

TEST_F(QvESceneTest, ResetReachesPooledObjectsAndSnapshotsTakeMarkedTypes)
{
    CQvEScene scene;
    CTestProp* live = Prop(scene);
    CTestProp* pooled = Prop(scene);
    live->m_fWeight = 2.0f;
    scene.RecycleObject(m_iProp, 1);
    scene.OnResetDevice();
    EXPECT_EQ(live->m_iResets, 1);
    EXPECT_EQ(pooled->m_iResets, 1);

    std::map<int32_t, CQvEObjectState> snapshot;
    scene.CaptureEditorSnapshot(snapshot);
    EXPECT_TRUE(snapshot.empty());
    CQvEObjectDesc::GetType(m_iProp)->m_uFlags |= 0x800;
    static int s_iHook = 0;
    scene.m_pSnapshotHook = [](int value) { s_iHook = value; };
    scene.CaptureEditorSnapshot(snapshot);
    EXPECT_EQ(s_iHook, 1);
    ASSERT_EQ(snapshot.count(live->m_iId), 1u);
    live->m_fWeight = 9.0f;
    CQvEObjectState::Restore(snapshot[live->m_iId], live, true);
    EXPECT_EQ(live->m_fWeight, 2.0f);

    CQvEVector3 where(1.0f, 1.0f, 1.0f);
    CQvEPropertyValue values;
    EXPECT_FALSE(CQvEObjectState::GetInitialPosition(values, where));
    EXPECT_EQ(where, CQvEVector3(0.0f, 0.0f, 0.0f));
    CQvEObjectState::SetInitialPosition(values, CQvEVector3(1.0f, 2.0f, 3.0f));
    CQvEObjectState::SetInitialPosition(values, CQvEVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(values.GetChildCount(), 1u);
    EXPECT_TRUE(CQvEObjectState::GetInitialPosition(values, where));
    EXPECT_EQ(where, CQvEVector3(4.0f, 5.0f, 6.0f));
}

TEST_F(QvESceneTest, TypesAreFoundByStoredNameAndByDisplayText)
{
    EXPECT_EQ(CQvEScene::FindTypeByName("PROP"), m_iProp);
    EXPECT_EQ(CQvEScene::FindTypeByName("prop"), -1);
    CQvETranslateTable::Get().Insert("OBJNAME_BLOCK", "Bloque");
    EXPECT_EQ(CQvEScene::FindTypeByDisplayName("Bloque"), m_iBlock);
    EXPECT_EQ(CQvEScene::FindTypeByDisplayName("bloque"), -1);
    CQvETranslateTable::Get().Clear();
    EXPECT_FALSE(CQvEScene::IsTypeEditable(m_iBlock));
    g_tSceneHooks.editorIsOpen = []() { return true; };
    EXPECT_TRUE(CQvEScene::IsTypeEditable(m_iBlock));
}

} // namespace
