#include <gtest/gtest.h>

#include <cmath>

#include "core/math/QvEHitInfo.h"
#include "scene/BoxTreeSupport.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEMessenger.h"

namespace {

// A unit cube with its own box tree, placed at the object, that answers
// segment tests itself.
class CTestCube : public CTestBlock
{
public:
    CTestCube()
    {
        m_tMesh.Bind(m_tTree);
        m_tTree.Build(false);
    }
    bool IntersectSegment(const CQvEVector3& from, const CQvEVector3& to, CQvEHitInfo& hit) override
    {
        m_tTree.SetMatrix(GetWorldMatrix(), GetWorldScale());
        return m_tTree.IntersectSegment(from, to, hit);
    }

    STestMesh m_tMesh = CubeMesh();
    CQvEBoxTree m_tTree;
};

// Keeps the messages it receives.
class CTestListener : public CTestBlock
{
public:
    bool OnMessage(CQvEMessage* message) override
    {
        m_arrKinds.Append(message->m_uKind);
        m_iSender = message->m_iSender;
        m_pData = message->m_pData;
        if (message->m_pData && message->m_uKind == 9)
            m_tNotice = *static_cast<SQvESoundNotice*>(message->m_pData);
        return true;
    }

    TQvEDArray<uint8_t> m_arrKinds;
    int32_t m_iSender = 0;
    void* m_pData = nullptr;
    SQvESoundNotice m_tNotice{};
};

class QvEScenePickTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iCube = RegisterSceneType("CUBE", 0, []() -> CQvEGenericObject* { return new CTestCube; });
        m_iOther = RegisterSceneType("OTHER_CUBE", 0, []() -> CQvEGenericObject* { return new CTestCube; });
        m_iListener = RegisterSceneType("LISTENER", 0, []() -> CQvEGenericObject* { return new CTestListener; });
    }

    template <class T> T* Place(CQvEScene& scene, int type, const CQvEVector3& at)
    {
        T* object = static_cast<T*>(CreateObjectOfType(type));
        object->Place(at);
        scene.AddObject(object);
        return object;
    }

    int m_iCube = -1, m_iOther = -1, m_iListener = -1;
};

TEST_F(QvEScenePickTest, SegmentsKeepTheNearestHitAndSkipMarkedObjects)
{
    CQvEScene scene;
    CTestCube* nearCube = Place<CTestCube>(scene, m_iCube, CQvEVector3(0.0f, 0.0f, 5.0f));
    CTestCube* farCube = Place<CTestCube>(scene, m_iOther, CQvEVector3(0.0f, 0.0f, 10.0f));
    const CQvEVector3 start(0.5f, 0.5f, 0.0f), end(0.5f, 0.5f, 20.0f);

    CQvEHitInfo hit;
    hit.Init();
    hit.m_fValue = 100.0f; // left over from an earlier query: reset first
    ASSERT_TRUE(scene.IntersectSegment(start, end, hit, true));
    EXPECT_EQ(hit.m_pObject, nearCube);
    EXPECT_FLOAT_EQ(hit.m_vPoint.z, 5.0f);
    EXPECT_FLOAT_EQ(hit.m_fValue, 15.0f);

    TQvEDArray<int32_t> types;
    types.Append(m_iOther);
    ASSERT_TRUE(scene.IntersectSegmentTypes(start, end, types, hit, true));
    EXPECT_EQ(hit.m_pObject, farCube);

    nearCube->m_uObjectFlags |= CQvE3DObject::OBJ_NO_SEGMENT_QUERIES;
    ASSERT_TRUE(scene.IntersectSegment(start, end, hit, true));
    EXPECT_EQ(hit.m_pObject, farCube);
    EXPECT_FLOAT_EQ(hit.m_vPoint.z, 10.0f);

    // Missing everything (and models without collision trees): the record
    // is left reset.
    struct Miss
    {
        CQvEVector3 from, to;
        bool useOverride;
    };
    const Miss misses[] = {{{3.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 20.0f}, true}, {start, end, false}};
    for (const Miss& m : misses)
    {
        EXPECT_FALSE(scene.IntersectSegment(m.from, m.to, hit, m.useOverride));
        EXPECT_EQ(hit.m_pObject, nullptr);
        EXPECT_EQ(hit.m_fValue, 0.0f);
        EXPECT_TRUE(std::isnan(hit.m_vPoint.x));
        EXPECT_EQ(hit.m_iFace, -1);
        EXPECT_EQ(hit.m_uFlags, QV_HIT_CULLING | QV_HIT_NEAREST);
    }
    EXPECT_FALSE(scene.IntersectTypesAlongSegment(start, end, types, hit));
}

TEST_F(QvEScenePickTest, TheMouseRayGoesThroughThePixelWithUnitDepth)
{
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    camera.SetLookAt(CQvEVector3(0.0f, 5.0f, 0.0f), CQvEVector3(0.0f, 5.0f, 10.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    camera.SetFovAspect(1.5707964f, 1.5707964f);
    struct Pixel
    {
        float x, y;
        CQvEVector3 ray;
    };
    // 1024 x 768 display: the corners lie one unit off the axis per unit of depth.
    const Pixel pixels[] = {{512.0f, 384.0f, {0.0f, 0.0f, 1.0f}},
                            {1024.0f, 0.0f, {1.0f, 1.0f, 1.0f}},
                            {0.0f, 768.0f, {-1.0f, -1.0f, 1.0f}},
                            {768.0f, 576.0f, {0.5f, -0.5f, 1.0f}}};
    for (const Pixel& p : pixels)
    {
        const CQvEVector3 ray = camera.UnprojectScreenPoint(p.x, p.y);
        EXPECT_NEAR(ray.x, p.ray.x, 1e-5f) << p.x << "," << p.y;
        EXPECT_NEAR(ray.y, p.ray.y, 1e-5f) << p.x << "," << p.y;
        EXPECT_NEAR(ray.z, p.ray.z, 1e-5f) << p.x << "," << p.y;
    }

    static float s_fMouse[2] = {768.0f, 384.0f};
    g_tSceneHooks.uiMousePosition = [](float* x, float* y) {
        *x = s_fMouse[0];
        *y = s_fMouse[1];
    };
    const CQvEVector3 ray = CQvEScene::GetMouseRayDirection();
    EXPECT_NEAR(ray.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ray.z, 1.0f, 1e-5f);

    // Nothing under the mouse: the point 10 units along the ray.
    CQvEScene scene;
    const CQvEVector3 picked = scene.PickPoint();
    EXPECT_NEAR(picked.x, 5.0f, 1e-4f);
    EXPECT_NEAR(picked.y, 5.0f, 1e-4f);
    EXPECT_NEAR(picked.z, 10.0f, 1e-4f);
    CQvEHitInfo hit;
    EXPECT_FALSE(scene.PickObject(hit));
    EXPECT_EQ(hit.m_pObject, nullptr);
}

TEST_F(QvEScenePickTest, MessagesReachTheObjectsInASphereButTheSender)
{
    g_tMessenger.InstallSceneHooks();
    CQvEScene scene;
    CTestListener* sender = Place<CTestListener>(scene, m_iListener, CQvEVector3(0.0f, 0.0f, 0.0f));
    CTestListener* inside = Place<CTestListener>(scene, m_iListener, CQvEVector3(1.0f, 0.0f, 0.0f));
    CTestListener* outside = Place<CTestListener>(scene, m_iListener, CQvEVector3(9.0f, 0.0f, 0.0f));
    CTestListener* silent = Place<CTestListener>(scene, m_iListener, CQvEVector3(0.0f, 1.0f, 0.0f));
    for (CTestListener* l : {sender, inside, outside, silent})
        g_tMessenger.Register(l);
    EXPECT_GT(sender->m_iMessengerId, 0);

    int payload = 0;
    g_tMessenger.SendToObjectsInSphere(CQvEVector3(0.0f, 0.0f, 0.0f), 2.0f, 4, sender->m_iMessengerId, &payload);
    EXPECT_EQ(sender->m_arrKinds.count, 0u);
    ASSERT_EQ(inside->m_arrKinds.count, 1u);
    EXPECT_EQ(inside->m_arrKinds[0], 4);
    EXPECT_EQ(inside->m_iSender, sender->m_iMessengerId);
    EXPECT_EQ(inside->m_pData, &payload);
    EXPECT_EQ(outside->m_arrKinds.count, 0u);

    // A sound alerts everything in its sphere as kind 9 from nobody.
    g_tMessenger.SetIgnoredKind(silent->m_iMessengerId, 9);
    CQvEScene::NotifySoundInSphere(CQvEVector3(1.0f, 0.0f, 0.0f), 1.5f, 0.75f);
    ASSERT_EQ(inside->m_arrKinds.count, 2u);
    EXPECT_EQ(inside->m_arrKinds[1], 9);
    EXPECT_EQ(inside->m_iSender, -1);
    EXPECT_EQ(inside->m_tNotice.m_fValue, 0.75f);
    EXPECT_EQ(inside->m_tNotice.m_fRadius, 1.5f);
    EXPECT_EQ(sender->m_arrKinds.count, 1u);
    ASSERT_EQ(silent->m_arrKinds.count, 1u) << "the kind-4 message only";
    EXPECT_EQ(silent->m_arrKinds[0], 4);

    // Delayed messages wait for full steps; a dead receiver gets nothing.
    CQvEMessage later;
    later.m_uKind = 5;
    later.m_iReceiver = outside->m_iMessengerId;
    later.m_fDelay = 0.03f;
    g_tMessenger.Send(later);
    later.m_iReceiver = inside->m_iMessengerId;
    g_tMessenger.Send(later);
    g_tMessenger.FrameMove(0.01f);
    g_tMessenger.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(outside->m_arrKinds.count, 0u);
    delete inside;
    scene.FrameMove(1.0f / 60.0f);
    ASSERT_EQ(outside->m_arrKinds.count, 1u);
    EXPECT_EQ(outside->m_arrKinds[0], 5);
    EXPECT_FALSE(g_tMessenger.Post(1, 0, -1, nullptr, -1, -1));
}

} // namespace
