#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "core/QvECrc32.h"
#include "match/view/QvCamera.h"
#include "match/view/QvnIntroCameras.h"
#include "registry/RegistrySupport.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvEScreenFade.h"

namespace {

class QvnIntroCamerasTest : public RegistryTest
{
};

} // namespace

// The authored flights come from the file; a read or a reset chooses none
// and plays none.
TEST_F(QvnIntroCamerasTest, AResetKeepsTheFlightsAndForgetsTheChosenOnes)
{
    CQvEGenericObject* object =
        ReadObject(CQvnIntroCameras::s_iType, "{ array<intro_cameras_camera> cameras { { array<string> "
                                              "compatible_stands { \"Stand_A\" } } { } } }");
    auto* intro = dynamic_cast<CQvnIntroCameras*>(object);
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->m_arrCameras.count, 2u);
    EXPECT_EQ(intro->m_arrActiveCameras.count, 0u);

    intro->m_arrActiveCameras.Append(intro->m_arrCameras[0]);
    intro->m_uCurrent = 1;
    intro->m_fTime = 2.5f;
    intro->ReInit();
    EXPECT_EQ(intro->m_arrActiveCameras.count, 0u);
    EXPECT_EQ(intro->m_uCurrent, 0u);
    EXPECT_EQ(intro->m_fTime, 0.0f);
    ASSERT_EQ(intro->m_arrCameras.count, 2u);
    EXPECT_STREQ(intro->m_arrCameras[0].m_arrCompatibleStands[0].c_str(), "Stand_A");
    delete object;
}

namespace {

class QvnIntroCamerasFlightTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pContext = std::make_unique<CQvERenderContext>();
        // The context owns its camera.
        m_pRenderCamera = new CQvECamera;
        m_pContext->SetCamera(m_pRenderCamera);
        g_tSceneCommon.m_fTimeScale = 1.0f;
        CQvEScreenFade::Get().Reset();
        g_RandomState = 77;
    }
    void TearDown() override
    {
        CQvEScreenFade::Get().Reset();
        m_pContext.reset();
        RegistryTest::TearDown();
    }

    // A flight along x from `from` by one metre a waypoint, looking ahead.
    static CQvnIntroCameras::Camera Flight(std::initializer_list<const char*> stands, float from, int waypoints)
    {
        CQvnIntroCameras::Camera flight;
        for (const char* stand : stands)
            flight.m_arrCompatibleStands.Append(CQvEString(stand));
        for (int i = 0; i < waypoints; ++i)
        {
            CQvnIntroCameras::Waypoint w;
            w.m_vPos = CQvEVector3(from + static_cast<float>(i), 10.0f, 0.0f);
            w.m_vTarget = CQvEVector3(from + static_cast<float>(i) + 10.0f, 0.0f, 0.0f);
            w.m_vUp = CQvEVector3(0.0f, 2.0f, 0.0f);
            w.m_fFov = 0.5f + 0.1f * static_cast<float>(i);
            flight.m_arrWaypoints.Append(w);
        }
        return flight;
    }

    std::unique_ptr<CQvERenderContext> m_pContext;
    CQvECamera* m_pRenderCamera = nullptr;
    CQvnIntroCameras m_tIntro;
};

} // namespace

// Only flights that fit one of the stadium's stands (or every stadium) are
// candidates; at most two of them play, each once.
TEST_F(QvnIntroCamerasFlightTest, TheFlightsAreChosenByTheStands)
{
    m_tIntro.m_arrCameras.Append(Flight({"Stand_A"}, 100.0f, 3));
    m_tIntro.m_arrCameras.Append(Flight({}, 200.0f, 3));
    m_tIntro.m_arrCameras.Append(Flight({"Stand_X", "Stand_C"}, 300.0f, 3));
    m_tIntro.m_arrCameras.Append(Flight({"stand_a"}, 400.0f, 3));
    const CQvEString stands[] = {"Stand_A", "Stand_B", "Stand_C", "Stand_D"};
    for (int run = 0; run < 20; ++run)
    {
        m_tIntro.ActivateForStands(stands, 4);
        ASSERT_EQ(m_tIntro.m_arrActiveCameras.count, 2u);
        float starts[2];
        for (uint32_t i = 0; i < 2; ++i)
        {
            const auto& waypoints = m_tIntro.m_arrActiveCameras[i].m_arrWaypoints;
            // Forwards or backwards, but whole.
            starts[i] = std::fmin(waypoints[0].m_vPos.x, waypoints[2].m_vPos.x);
            EXPECT_EQ(waypoints[1].m_vPos.x, starts[i] + 1.0f);
            EXPECT_TRUE(starts[i] == 100.0f || starts[i] == 200.0f || starts[i] == 300.0f) << starts[i];
        }
        EXPECT_NE(starts[0], starts[1]);
    }
    // The fixture's own stadium: until its stands are known only the
    // flights that fit every stadium play.
    m_tIntro.Activate();
    ASSERT_EQ(m_tIntro.m_arrActiveCameras.count, 1u);
    EXPECT_EQ(std::fmin(m_tIntro.m_arrActiveCameras[0].m_arrWaypoints[0].m_vPos.x,
                        m_tIntro.m_arrActiveCameras[0].m_arrWaypoints[2].m_vPos.x),
              200.0f);
    // No fitting flight: nothing plays.
    m_tIntro.m_arrCameras.SetCount(1);
    m_tIntro.ActivateForStands(nullptr, 0);
    EXPECT_FALSE(m_tIntro.IsRunning());
}

// Two flights last eight seconds, each ending in a white flash; the match
// camera then starts from an establishing view above the pitch and holds it.
TEST_F(QvnIntroCamerasFlightTest, TwoFlightsPlayForEightSecondsWithFlashes)
{
    CQvCamera camera;
    camera.Init();
    ASSERT_EQ(g_pMatchCamera, &camera);
    m_tIntro.m_arrCameras.Append(Flight({}, 100.0f, 3));
    m_tIntro.m_arrCameras.Append(Flight({}, 200.0f, 1));
    m_tIntro.ActivateForStands(nullptr, 0);
    ASSERT_EQ(m_tIntro.m_arrActiveCameras.count, 2u);
    const bool threeFirst = m_tIntro.m_arrActiveCameras[0].m_arrWaypoints.count == 3;
    int flashes = 0;
    int frames = 0;
    while (m_tIntro.IsRunning() && frames < 1000)
    {
        const uint32_t current = m_tIntro.m_uCurrent;
        EXPECT_FALSE(m_tIntro.FrameMove(1.0f / 60.0f));
        ++frames;
        if (m_tIntro.m_uCurrent != current)
        {
            ++flashes;
            EXPECT_EQ(CQvEScreenFade::Get().m_tColour, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
            EXPECT_EQ(CQvEScreenFade::Get().m_iDirection, -1);
            EXPECT_EQ(CQvEScreenFade::Get().m_fRemaining, 0.3f);
        }
        else if (frames == (threeFirst ? 120 : 360))
        {
            // Half-way through the three-point flight: its middle waypoint, forwards or backwards.
            EXPECT_NEAR(g_tSceneCommon.m_vEye.x, 101.0f, 0.05f);
            EXPECT_NEAR(m_pRenderCamera->m_fFovH, 0.6f, 0.01f);
            EXPECT_NEAR(g_tSceneCommon.m_vUp.Length(), 1.0f, 1e-5f);
        }
        else if (frames == (threeFirst ? 300 : 60))
        {
            // The one-point flight holds its view.
            EXPECT_LT((g_tSceneCommon.m_vEye - CQvEVector3(200.0f, 10.0f, 0.0f)).Length(), 1e-3f);
        }
    }
    EXPECT_NEAR(frames, 480, 2);
    EXPECT_EQ(flashes, 2);
    // 30 m out, 30 to 40 degrees up, looking at the centre 15 m high, held 5 s.
    EXPECT_NEAR(camera.m_vSmoothTarget.y, 15.0f, 1e-6f);
    EXPECT_EQ(camera.m_fSmoothFov, 90.0f);
    EXPECT_GE(camera.m_vSmoothEye.y, 30.0f * std::sin(0.5235988f) - 1e-3f);
    EXPECT_LE(camera.m_vSmoothEye.y, 30.0f * std::sin(0.6981317f) + 1e-3f);
    EXPECT_EQ(camera.m_fHoldUntil, 5.0f);
    // Done: further frames do nothing.
    const CQvEVector3 eye = g_tSceneCommon.m_vEye;
    m_tIntro.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(g_tSceneCommon.m_vEye, eye);
}

TEST(QvnIntroCamerasSplineTest, TheCardinalSplineRunsThroughItsInnerPoints)
{
    const CQvEVector3 p0(0, 0, 0), p1(1, 0, 0), p2(2, 1, 0), p3(3, 3, 0);
    EXPECT_EQ(CardinalSplinePoint(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(CardinalSplinePoint(p0, p1, p2, p3, 1.0f), p2);
    // The mid point with the tension 0.165: (p1 + p2) / 2 + 3/8 k ((p2 - p0) - (p3 - p1)).
    const CQvEVector3 mid = CardinalSplinePoint(p0, p1, p2, p3, 0.5f);
    EXPECT_NEAR(mid.x, 1.5f, 1e-6f);
    EXPECT_NEAR(mid.y, 0.5f + 0.375f * 0.165f * (1.0f - 3.0f), 1e-6f);
}
