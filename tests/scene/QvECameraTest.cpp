#include "scene/QvECamera.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/QvERenderContext.h"
#include "scene/SceneTestSupport.h"

#include <cmath>
#include <vector>

namespace {

struct SDeviceLog
{
    std::vector<int> transforms;
    std::vector<float> coords;
    int transformsDirty = 0;
};
SDeviceLog* g_pLog = nullptr;

class QvECameraTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        g_pLog = &m_tLog;
        g_tSceneHooks.setTransform = [](int which, const CQvEMatrix&) { g_pLog->transforms.push_back(which); };
        g_tSceneHooks.markTransformsDirty = []() { ++g_pLog->transformsDirty; };
        g_tSceneHooks.setCoordsResize = [](const float* f) { g_pLog->coords.assign(f, f + 3); };
    }
    void TearDown() override
    {
        g_pLog = nullptr;
        SceneStateTest::TearDown();
    }
    SDeviceLog m_tLog;
};

void ExpectMatrixNear(const CQvEMatrix& m, const float (&expected)[4][4], float tol = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], expected[r][c], tol) << "row " << r << " column " << c;
}

TEST_F(QvECameraTest, FreshCameraLooksDownZFromBehindTheOrigin)
{
    CQvECamera camera;
    EXPECT_EQ(camera.m_uCameraFlags, 0u);
    ExpectVec(camera.GetDirection(), 0, 0, 1);
    const float rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 1}};
    ExpectMatrixNear(camera.GetWorldMatrix(), rows, 0.0f);
    // 1024 x 768: the horizontal field follows the vertical one and the aspect.
    EXPECT_NEAR(camera.m_fFovV, 0.7853982f, 1e-7f);
    EXPECT_NEAR(camera.m_fFovH, 2.0f * std::atan(std::tan(0.3926991f) * 4.0f / 3.0f), 1e-6f);
    EXPECT_TRUE(QvIsInvalid(camera.m_mView.m[0][0]));
}

TEST_F(QvECameraTest, ViewAndProjectionMatrices)
{
    CQvECamera camera;
    camera.SetLookAt(CQvEVector3(0, 10, -10), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
    camera.SetNearFar(1.0f, 101.0f);
    camera.SetFovAspect(1.5707964f, 1.5707964f);
    m_tLog = SDeviceLog();
    camera.Update();
    const float r = 0.70710677f;
    // Columns are right (1, 0, 0), up (0, r, r) and direction (0, -r, r).
    const float view[4][4] = {{1, 0, 0, 0}, {0, r, -r, 0}, {0, r, r, 0}, {0, 0, 14.142136f, 1}};
    ExpectMatrixNear(camera.m_mView, view);
    // Field of view 90 degrees, aspect 4/3, clip 1 to 101.
    const float projection[4][4] = {{0.75f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.01f, 1}, {0, 0, -1.01f, 0}};
    ExpectMatrixNear(camera.m_mProjection, projection);
    EXPECT_EQ(camera.m_mViewProj, camera.m_mView * camera.m_mProjection);
    EXPECT_EQ(m_tLog.transforms, (std::vector<int>{3, 2}));
    // Half-field tangents of 1 over 1024 x 768 pixels, eye distance factor 0.005.
    ASSERT_EQ(m_tLog.coords.size(), 3u);
    EXPECT_NEAR(m_tLog.coords[0], 2.0f / 1024.0f / 0.005f, 1e-4f);
    EXPECT_NEAR(m_tLog.coords[1], -2.0f / 768.0f / 0.005f, 1e-4f);
    EXPECT_NEAR(m_tLog.coords[2], 200.0f, 1e-3f);
    EXPECT_EQ(camera.m_uCameraFlags, 0u);

    // A world point in front and above: the view keeps y up and z forward.
    CQvEVector3 p(0, 1, 0);
    p.TransformCoord(camera.m_mView);
    ExpectVec(p, 0, r, 14.142136f - r, 1e-5f);
}

TEST_F(QvECameraTest, LookAtStraightensAnUpThatLeans)
{
    CQvECamera camera;
    camera.SetLookAt(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 10), CQvEVector3(0, 1, 1));
    ExpectVec(camera.GetUp(), 0, 1, 0, 1e-6f);
    ExpectVec(camera.GetRight(), 1, 0, 0, 1e-6f);
    EXPECT_NEAR(Dot(camera.GetUp(), camera.GetDirection()), 0.0f, 1e-6f);

    // A roll turns the up vector about the direction, and is found again from it.
    camera.SetRoll(0.3f);
    const CQvEVector3 up = camera.GetUp();
    ExpectVec(up, -std::sin(0.3f), std::cos(0.3f), 0, 1e-6f);
    camera.SetLookAt(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 10), up);
    EXPECT_TRUE(QvIsInvalid(camera.m_fRoll));
    EXPECT_NEAR(camera.GetRoll(), 0.3f, 1e-5f);

    // A world rotation leaves a camera as it is.
    CQvEQuaternion q;
    q.FromAxisAngle(CQvEVector3(0, 1, 0), 1.0f);
    camera.SetRotation(q);
    ExpectVec(camera.GetDirection(), 0, 0, 1);
}

TEST_F(QvECameraTest, SameFieldOfViewTwiceChangesNothing)
{
    CQvECamera camera;
    camera.SetFovAspect(1.0f, 0.8f);
    EXPECT_EQ(camera.m_uCameraFlags & 0x5000u, 0x5000u);
    camera.Update();
    EXPECT_EQ(camera.m_uCameraFlags, 0u);
    const int dirty = m_tLog.transformsDirty;
    camera.SetFovAspect(1.0f, 0.8f);
    EXPECT_EQ(camera.m_uCameraFlags, 0u);
    EXPECT_EQ(m_tLog.transformsDirty, dirty);
    camera.SetVerticalFov(0.8f);
    EXPECT_EQ(camera.m_uCameraFlags, 0u);
}

TEST_F(QvECameraTest, BoxesAgainstTheFrustum)
{
    CQvECamera camera; // eye (0, 0, -1) looking down +z, clip 0.1 to 350
    auto box = [](float x0, float y0, float z0, float x1, float y1, float z1) {
        return CQvEBox(CQvEVector3(x0, y0, z0), CQvEVector3(x1, y1, z1));
    };
    struct Case
    {
        CQvEBox box;
        bool in, inside;
    } cases[] = {
        {box(-0.5f, -0.5f, 9.5f, 0.5f, 0.5f, 10.5f), true, true},
        // A face on the far plane from outside: outside.
        {box(-1, -1, 349, 1, 1, 360), false, false},
        // A face on the far plane from inside: in, but not wholly inside.
        {box(-1, -1, 348, 1, 1, 349), true, false},
        {box(-1, -1, -2, 1, 1, 0), true, false},
        {box(-1, -1, -5, 1, 1, -3), false, false},
        {box(-1000, 0, 10, -900, 1, 11), false, false},
        {box(0, 500, 10, 1, 600, 11), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.box.min.x << "," << c.box.min.y << "," << c.box.min.z);
        EXPECT_EQ(camera.IsBoxInFrustum(c.box), c.in);
        EXPECT_EQ(camera.IsBoxInsideFrustum(c.box), c.inside);
    }
    // The left side plane leans by half the horizontal field.
    const CQvEPlane& left = camera.GetFrustumPlane(2);
    const float half = camera.m_fFovH * 0.5f;
    EXPECT_NEAR(left.a, std::cos(half), 1e-5f);
    EXPECT_NEAR(left.c, std::sin(half), 1e-5f);
    EXPECT_NEAR(left.d, std::sin(half), 1e-5f);
    EXPECT_NEAR(camera.GetFrustumPlane(0).d, 0.9f, 1e-6f);
    EXPECT_NEAR(camera.GetFrustumPlane(1).d, 349.0f, 1e-4f);
}

TEST_F(QvECameraTest, CurrentCameraLeavesTheContextWhenDeleted)
{
    g_tAppView.m_bExists = true;
    CQvERenderContext context;
    CQvECamera* camera = new CQvECamera;
    camera->MakeCurrent(true);
    EXPECT_EQ(context.GetCamera(), camera);
    EXPECT_FALSE(QvIsInvalid(camera->m_mView.m[0][0]));
    delete camera;
    EXPECT_EQ(context.GetCamera(), nullptr);
}

} // namespace
