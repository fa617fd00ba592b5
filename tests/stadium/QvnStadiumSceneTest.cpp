#include <gtest/gtest.h>

#include <cmath>

#include "Lua/LuaTestHost.h"
#include "registry/RegistrySupport.h"
#include "scene/QvESceneCommon.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSlotGroup.h"

// The stadium view's angle helpers, its drag of the camera and the slot
// grid of the build mode.
TEST(QvnStadiumSceneTest, AnglesTurnTheShortWayRound)
{
    // 3.0 seen from -3.0 is just past -pi: the light turns through pi.
    EXPECT_NEAR(WrapAngleNear(3.0f, -3.0f), 3.0f - 6.2831855f, 1e-5f);
    EXPECT_NEAR(WrapAngleNear(0.5f, 0.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(AngleDifference(3.0f, -3.0f), 6.0f - 6.2831855f, 1e-5f);
    float yaw = 3.0f;
    for (int i = 0; i < 10; ++i)
    {
        yaw = ApproachAngle(yaw, 0.05f, -3.0f);
        // Never through zero: the angle stays beyond +-2.5.
        EXPECT_GT(std::fabs(yaw), 2.5f);
    }
    EXPECT_FLOAT_EQ(ApproachAngle(-2.99f, 0.5f, -3.0f), -3.0f);
}

TEST(QvnStadiumSceneTest, TheDragIsHeldWithinFiftyAndSpringsBackOnRelease)
{
    CQvnStadiumScene scene(nullptr);
    scene.m_bHasAnchor = true;
    scene.m_vDragAnchor = CQvEVector3(0.0f, 0.0f, 0.0f);
    // A ray that meets the ground far away: the pan is held at 50 on x and z.
    const CQvEVector3 eye(0.0f, 100.0f, 0.0f);
    scene.UpdateCameraDrag(eye, CQvEVector3(400.0f, -100.0f, -300.0f), true, false, true);
    EXPECT_FLOAT_EQ(scene.m_vCameraPan.x, -50.0f);
    EXPECT_FLOAT_EQ(scene.m_vCameraPan.z, 50.0f);
    // The camera glides toward goal + pan at 10 per second.
    scene.m_tCameraGoal.m_vPos = CQvEVector3(0.0f, 10.0f, 0.0f);
    scene.UpdateCameraAndLights(0.01f);
    EXPECT_NEAR(scene.m_tCameraNow.m_vPos.x, -5.0f, 1e-4f);
    // Released: no anchor, no pan; the camera glides back rather than jumps.
    scene.UpdateCameraDrag(eye, CQvEVector3(0.0f, -100.0f, 0.0f), false, false, true);
    EXPECT_FALSE(scene.m_bHasAnchor);
    EXPECT_FLOAT_EQ(scene.m_vCameraPan.x, 0.0f);
    scene.UpdateCameraAndLights(0.01f);
    EXPECT_NEAR(scene.m_tCameraNow.m_vPos.x, -4.5f, 1e-4f);
    // Without an anchor and without a press nothing happens.
    scene.UpdateCameraDrag(eye, CQvEVector3(0.0f, -100.0f, 0.0f), true, false, true);
    EXPECT_FALSE(scene.m_bHasAnchor);
}

TEST(QvnStadiumSceneTest, LightsGlideAndTheFourthComponentsFollowOnlyImmediateApplies)
{
    CQvnStadiumScene scene(nullptr);
    CQvnStadiumParams::LightDir goal;
    goal.m_fLightYaw = -3.0f;
    goal.m_tLightColor = CQvEColor(1.0f, 1.0f, 1.0f, 0.5f);
    CQvnStadiumParams::LightDir now;
    now.m_fLightYaw = 3.0f;
    now.m_tLightColor = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    scene.m_arrLightsGoal.Append(goal);
    scene.m_arrLightsNow.Append(now);
    scene.m_tFogColorGoal = CQvEColor(1.0f, 1.0f, 1.0f, 0.0f);
    scene.m_tFogColorNow = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    scene.UpdateCameraAndLights(0.1f);
    // From 3.0 to -3.0 through pi: wrapped to -3.28 and moving up toward -3.0.
    EXPECT_GT(scene.m_arrLightsNow[0].m_fLightYaw, 3.0f - 6.2831855f);
    EXPECT_LT(scene.m_arrLightsNow[0].m_fLightYaw, -3.0f);
    EXPECT_NEAR(scene.m_arrLightsNow[0].m_tLightColor.r, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(scene.m_arrLightsNow[0].m_tLightColor.a, 1.0f);
    EXPECT_FLOAT_EQ(scene.m_tFogColorNow.a, 1.0f);
    EXPECT_NEAR(scene.m_tFogColorNow.g, 0.25f, 1e-5f);
}

TEST(QvnStadiumSceneTest, SlotGroupsUseRowsTimesColumnsSlots)
{
    struct Case
    {
        uint32_t slots, rows, columns;
    } cases[] = {{5, 1, 5}, {6, 2, 3}, {7, 2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slots);
        CQvnStadiumSlotGroup group(nullptr, 1, c.slots);
        EXPECT_EQ(group.m_uRows, c.rows);
        EXPECT_EQ(group.m_uColumns, c.columns);
        EXPECT_EQ(group.m_arrSlotBoxes.count, c.rows * c.columns);
        // A seventh slot has no box, so it takes no facility.
        EXPECT_EQ(group.m_arrFacilities.count, c.rows * c.columns);
    }
    CQvnStadiumSlotGroup group(nullptr, 2, 6);
    // Slot 4 is the second row's second: x 12..24, z -13..-25.
    const CQvEVector3 centre = group.SlotCenter(4);
    EXPECT_FLOAT_EQ(centre.x, 18.0f);
    EXPECT_FLOAT_EQ(centre.z, -19.0f);
    EXPECT_FLOAT_EQ(group.SlotCenter(9).x, 0.0f);
}

TEST(QvnStadiumSceneTest, TheWorksFactorStopsShortOfTheTop)
{
    EXPECT_FLOAT_EQ(CQvnStadiumFacility::WorksFactor(4, 4), 10.9f);
    EXPECT_FLOAT_EQ(CQvnStadiumFacility::WorksFactor(4, 2), 5.5f);
    // Zero weeks counts as one.
    EXPECT_FLOAT_EQ(CQvnStadiumFacility::WorksFactor(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(CQvnStadiumFacility::WorksFactor(0, 1), 10.9f);
}

namespace {
class QvnStadiumSceneLevelTest : public RegistryTest
{
protected:
    // The view's shaders hold textures: they go before the textures' tables do.
    void TearDown() override
    {
        g_tSceneCommon.Clear();
        RegistryTest::TearDown();
    }
};
} // namespace

TEST_F(QvnStadiumSceneLevelTest, ALevelBeyondTheCamerasTakesTheLastAndBuildModeDropsTheFogAlphaLater)
{
    // The manager's club as the scripts see it, in place of the game's (there is none here).
    CLuaTestHost host{{{"scripts/club.lua", "qvn.GetCurrentEquipo = function() return { stadium = { stands = "
                                            "{ { level = 9 }, { level = 2 } } } } end\n"}}};
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    ASSERT_EQ(CQvnStadiumScene::GetStadiumLevel(), 9u);

    CQvnStadiumScene view(nullptr);
    view.GetScene().MakeCurrent();
    auto* params = dynamic_cast<CQvnStadiumParams*>(view.GetScene().CreateObject(CQvnStadiumParams::s_iType));
    ASSERT_NE(params, nullptr);
    for (float x : {1.0f, 2.0f})
    {
        CQvnStadiumParams::Camera camera;
        camera.m_vPos = CQvEVector3(x, 10.0f, 0.0f);
        camera.m_fFov = 0.8f;
        params->m_arrCamerasInfo.Append(camera);
        camera.m_vPos = CQvEVector3(x + 10.0f, 10.0f, 0.0f);
        params->m_arrCamerasBuild.Append(camera);
    }
    params->m_tFogColorInfo = CQvEColor(0.5f, 0.5f, 0.5f, 1.0f);
    view.ApplyStadiumParams(true);
    EXPECT_FLOAT_EQ(view.m_tCameraNow.m_vPos.x, 2.0f);
    EXPECT_FLOAT_EQ(view.m_tFogColorNow.a, 1.0f);
    // Build mode without an immediate apply: new goals, the fog's alpha stays until an immediate apply.
    view.m_bBuildMode = true;
    view.ApplyStadiumParams(false);
    EXPECT_FLOAT_EQ(view.m_tCameraGoal.m_vPos.x, 12.0f);
    EXPECT_FLOAT_EQ(view.m_tFogColorGoal.a, 0.0f);
    view.UpdateCameraAndLights(0.05f);
    EXPECT_FLOAT_EQ(view.m_tFogColorNow.a, 1.0f);
    EXPECT_GT(view.m_tCameraNow.m_vPos.x, 2.0f);
    CQvEScene::s_pCurrent = nullptr;
}
