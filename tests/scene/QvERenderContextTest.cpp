#include "scene/QvERenderContext.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"
#include "render/shadows/ShadowEngine.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/SceneTestSupport.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_pScissorLog = nullptr;

class QvERenderContextTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        g_pScissorLog = &m_arrScissor;
        g_tSceneHooks.hasScissorTest = []() { return true; };
        g_tSceneHooks.setScissor = [](const int32_t* r) {
            g_pScissorLog->push_back(r ? std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                                             std::to_string(r[2]) + "," + std::to_string(r[3])
                                       : "off");
        };
        g_tSceneHooks.getViewport = [](float* x, float* y, float* w, float* h) {
            *x = 0;
            *y = 0;
            *w = 640;
            *h = 480;
        };
        m_pCamera = new CQvECamera;
        m_tContext.SetCamera(m_pCamera);
    }
    void TearDown() override
    {
        g_pScissorLog = nullptr;
        SceneStateTest::TearDown();
    }

    std::vector<std::string> m_arrScissor;
    CQvERenderContext m_tContext;
    CQvECamera* m_pCamera = nullptr;
};

TEST_F(QvERenderContextTest, StampsFollowThePushedCameras)
{
    EXPECT_EQ(g_pRenderContext, &m_tContext);
    m_tContext.BeginFrameCamera();
    EXPECT_EQ(m_tContext.m_uFrameStamp, 96u);
    EXPECT_EQ(m_tContext.m_uCurrentStamp, 97u);
    m_tContext.PushCamera(false);
    EXPECT_EQ(m_tContext.m_uCurrentStamp, 98u);
    m_tContext.PopCamera();
    m_tContext.PopCamera();
    EXPECT_EQ(m_tContext.m_uCurrentStamp, 96u);
    EXPECT_EQ(m_tContext.m_arrPushedCameras.count, 0u);
    // Nothing left to pop.
    m_tContext.PopCamera();
    EXPECT_EQ(m_tContext.m_uCurrentStamp, 96u);
    m_tContext.BeginFrameCamera();
    EXPECT_EQ(m_tContext.m_uFrameStamp, 128u);
}

TEST_F(QvERenderContextTest, APushThatRestoresGivesTheViewBack)
{
    const float rect[4] = {1, 2, 3, 4};
    CQvEMatrix overrideView;
    overrideView.m[3][0] = 5.0f;
    m_pCamera->SetLookAt(CQvEVector3(1, 2, 3), CQvEVector3(1, 2, 13), CQvEVector3(0, 1, 0));
    m_pCamera->SetFovAspect(1.0f, 0.8f);
    m_pCamera->SetProjectionOverride(true, rect, overrideView);
    m_tContext.BeginFrameCamera();
    m_tContext.PushCamera(true);

    m_pCamera->SetLookAt(CQvEVector3(50, 0, 0), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
    m_pCamera->SetFovAspect(0.5f, 0.4f);
    m_pCamera->SetProjectionOverride(false, rect, CQvEMatrix());
    m_tContext.PopCamera();

    ExpectVec(m_pCamera->GetWorldPosition(), 1, 2, 3);
    ExpectVec(m_pCamera->GetDirection(), 0, 0, 1);
    ExpectVec(m_pCamera->GetUp(), 0, 1, 0);
    EXPECT_EQ(m_pCamera->m_fFovH, 1.0f);
    EXPECT_EQ(m_pCamera->m_fFovV, 0.8f);
    EXPECT_TRUE(m_pCamera->m_uCameraFlags & CQvECamera::USE_OVERRIDE_VIEW);
    EXPECT_EQ(m_pCamera->m_fOverrideRect[3], 4.0f);
    EXPECT_EQ(m_pCamera->m_mOverrideView, overrideView);
    // The override replaced the look-at in the rebuilt view.
    EXPECT_EQ(m_pCamera->m_mView, overrideView);

    // The frame's own entry was pushed without restore: popping it gives nothing back.
    m_pCamera->SetLookAt(CQvEVector3(9, 9, 9), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
    m_tContext.PopCamera();
    ExpectVec(m_pCamera->GetWorldPosition(), 9, 9, 9);
}

TEST_F(QvERenderContextTest, ScissorsReachTheDeviceOnlyWhenTheyChange)
{
    m_tContext.BeginFrameScissor();
    // The frame's scissor covers the viewport: the test goes off.
    EXPECT_EQ(m_arrScissor, (std::vector<std::string>{"off"}));
    EXPECT_EQ(m_tContext.m_iScissorRect[0], -1);

    const int32_t off[4] = {-1, 0, 0, 0};
    EXPECT_FALSE(m_tContext.SetScissorRect(off, false));
    EXPECT_EQ(m_arrScissor.size(), 1u);

    CQvEScissor* inner = m_tContext.m_arrScissors.AddNew();
    inner->m_fRect[0] = 10.4f;
    inner->m_fRect[1] = 20.6f;
    inner->m_fRect[2] = 100.5f;
    inner->m_fRect[3] = 200.2f;
    m_tContext.m_arrScissorStack.Append(1);
    inner->Apply();
    inner->Apply();
    m_tContext.PopScissor();
    EXPECT_EQ(m_arrScissor, (std::vector<std::string>{"off", "10,21,100,200", "10,21,100,200", "off"}));
    EXPECT_EQ(m_tContext.m_iPreviousScissorRect[0], 10);

    // The last pop leaves the device as it was.
    m_tContext.PopScissor();
    EXPECT_EQ(m_arrScissor.size(), 4u);
    EXPECT_EQ(m_tContext.GetScissor(), nullptr);

    // A new scissor is empty; its rectangle is held to the integer range.
    CQvEScissor empty;
    int32_t pixels[4];
    empty.GetPixelRect(pixels);
    EXPECT_EQ(pixels[0], INT32_MAX);
    EXPECT_EQ(pixels[2], INT32_MIN);

    // Without scissor support nothing is recorded.
    g_tSceneHooks.hasScissorTest = []() { return false; };
    const int32_t rect[4] = {1, 2, 3, 4};
    EXPECT_FALSE(m_tContext.SetScissorRect(rect, true));
    EXPECT_EQ(m_tContext.m_iScissorRect[0], -1);
}

TEST_F(QvERenderContextTest, ObjectsCacheTheirVisibilityPerPassAndFrame)
{
    CQvE3DObject object;
    object.SetPosition(CQvEVector3(0, 0, 10));
    m_tContext.BeginFrameScissor();
    EXPECT_TRUE(m_tContext.GetScissor()->IsBoxInside(CQvEBox(CQvEVector3(0, 0, 10), CQvEVector3(0, 0, 10))));
    EXPECT_FALSE(m_tContext.GetScissor()->IsBoxInside(CQvEBox(CQvEVector3(0, 0, -10), CQvEVector3(0, 0, -9))));

    m_tContext.BeginFrameCamera();
    EXPECT_TRUE(object.IsVisible());
    // Same pass: the stored answer, even though the box has moved behind the camera.
    object.m_tWorldBox = CQvEBox(CQvEVector3(0, 0, -10), CQvEVector3(0, 0, -9));
    EXPECT_TRUE(object.IsVisible());
    m_tContext.PushCamera(false);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_TRUE(object.m_bVisibleInFrame);
    m_tContext.PopCamera();
    m_tContext.PopCamera();
    // No pass: the frame's answer stands for the rest of the frame.
    EXPECT_TRUE(object.IsVisible());
    m_tContext.BeginFrameCamera();
    m_tContext.PopCamera();
    EXPECT_FALSE(object.IsVisible());
}

class CCountingEngine : public CShadowEngine
{
public:
    void Render() override { ++m_iRenders; }
    int m_iRenders = 0;
};

TEST_F(QvERenderContextTest, ShadowEngineBitsAndPasses)
{
    CCountingEngine engine;
    EXPECT_EQ(CQvEShadowEngine::s_pGlobal, &engine);
    engine.m_uState = 0x2000 | 0x400 | 0x10 | 0x80 | 0x100 | 0x200 | 0x800;
    engine.Init(0);
    EXPECT_EQ(engine.m_uState & CQvEShadowEngine::STATE_INITIALISED, 0u);
    engine.SetEnabledMode(true, 3);
    EXPECT_EQ(engine.m_uState, 0x2000u | 0x400u | 0x1000u | 0x20u | 0x40u);
    EXPECT_EQ(engine.m_iDrawMode, 3);

    CQvE3DObject plain;
    CQvE3DPhysiqueObject physique;
    EXPECT_FALSE(plain.CastsShadow());
    EXPECT_TRUE(physique.CastsShadow());
    EXPECT_FALSE(physique.ReceivesShadow());

    engine.Init(3);
    EXPECT_EQ(engine.m_uState & 0x3u, 0x3u);
    engine.SetEnabled(false);
    EXPECT_EQ(engine.m_uState & 0x3u, 0x1u);
    engine.SetEnabled(true);

    // The frame's first push opens the pass; from then each push and pop runs the engine.
    m_tContext.BeginFrameCamera();
    EXPECT_EQ(engine.m_iPassCounter, 0);
    EXPECT_TRUE(engine.m_uState & CQvEShadowEngine::STATE_IN_PASS);
    m_tContext.PushCamera(false);
    m_tContext.PopCamera();
    EXPECT_EQ(engine.m_iRenders, 2);
    m_tContext.PopCamera();
    EXPECT_EQ(engine.m_iRenders, 3);
    EXPECT_EQ(engine.m_iPassCounter, 1);
    EXPECT_FALSE(engine.m_uState & CQvEShadowEngine::STATE_IN_PASS);
}

TEST_F(QvERenderContextTest, PassListsTakeCastersThatCast)
{
    CShadowEngine engine;
    engine.Init(3);
    CQvE3DObject plain;
    CQvE3DPhysiqueObject physique;
    m_tContext.BeginFrameCamera();
    engine.AddCaster(&plain);
    engine.AddCaster(&physique);
    engine.AddPlane(CQvEPlane(0, 1, 0, 0));
    CQvEPushCamera* pass = m_tContext.GetTopCamera();
    ASSERT_EQ(pass->m_arrObjects.count, 1u);
    EXPECT_EQ(pass->m_arrObjects[0], &physique);
    EXPECT_EQ(pass->m_arrPlanes.count, 1u);
    engine.ClearPassLists();
    EXPECT_EQ(pass->m_arrObjects.count, 0u);
    EXPECT_EQ(pass->m_arrPlanes.count, 0u);
    m_tContext.PopCamera();
}

class CAskedObject : public CQvE3DObject
{
public:
    bool CastsShadow() override
    {
        ++m_iAsked;
        return true;
    }
    float GetShadowReachBelow() override
    {
        ++m_iAsked;
        return -1.0f;
    }
    int m_iAsked = 0;
};

TEST_F(QvERenderContextTest, ShadowLinkAsksOnceAndSmoothsItsPassValues)
{
    CAskedObject object;
    CQvEShadowLink& link = object.m_tShadowLink;
    for (float f : link.m_fCached)
        EXPECT_TRUE(IsUndefinedFloat(f));
    EXPECT_TRUE(link.Casts());
    EXPECT_TRUE(link.Casts());
    EXPECT_EQ(link.GetReachBelow(), -1.0f);
    EXPECT_EQ(link.GetReachBelow(), -1.0f);
    EXPECT_EQ(object.m_iAsked, 2);

    // Pass slot 0 without cameras, slot 1 inside the frame's pass.
    m_tContext.BeginFrameCamera();
    link.SetProjectedSize(0.51f);
    EXPECT_EQ(link.GetPush().m_fProjectedSize, 0.5f);
    link.SetProjectedSize(0.6f);
    EXPECT_EQ(link.GetPush().m_fProjectedSize, 0.6f);
    link.SetBlurRadius(6.0f);
    EXPECT_NEAR(link.GetPush().m_fBlurRadius, 3.0f + 3.0f * 0.33f, 1e-6f);
    link.SetSilhouetteRatio(2.0f);
    EXPECT_EQ(link.m_arrPushes[1].m_fSilhouetteRatio, 2.0f);
    EXPECT_EQ(link.m_arrPushes[0].m_fProjectedSize, 0.5f);
    m_tContext.PopCamera();
}

TEST_F(QvERenderContextTest, MergedBoundsGrowByChildrenUnlessTooLarge)
{
    CQvE3DObject owner;
    CQvE3DObject* near = new CQvE3DObject;
    owner.AddChild(near);
    near->m_tShadowLink.m_uFlags |= CQvEShadowLink::IN_PARENT_BOUNDS;
    near->SetLocalPosition(CQvEVector3(1, 0, 0));
    // Unit half extents (empty bounds) around each position.
    const CQvEOrientedBox& merged = owner.m_tShadowLink.GetMergedBounds();
    EXPECT_NEAR(merged.axis[0].extent, 1.5f, 1e-6f);
    ExpectVec(merged.center, 0.5f, 0, 0, 1e-6f);

    near->SetLocalPosition(CQvEVector3(10, 0, 0));
    owner.m_tShadowLink.m_uFlags |= CQvEShadowLink::MERGED_STALE;
    const CQvEOrientedBox& own = owner.m_tShadowLink.GetMergedBounds();
    EXPECT_NEAR(own.axis[0].extent, 1.0f, 1e-6f);
    ExpectVec(own.center, 0, 0, 0);
}

} // namespace
