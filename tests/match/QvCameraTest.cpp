#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "editor/QvEObjectEditor.h"
#include "match/MatchViewFixture.h"
#include "match/pitch/QvGoal.h"
#include "match/view/QvCamera.h"
#include "match/view/QvStadiumModel.h"
#include "match/view/QvnIntroCameras.h"
#include "stadium/CameraFilter.h"
#include "support/TraceCapture.h"
#include "ui/UITestSupport.h"

namespace {

class QvCameraTest : public MatchViewFixture
{
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        StartMatch();
        // The opening kick-off's black screen would cut the view at every frame.
        CQvEScreenFade::Get().Reset();
    }
    // Updates of the camera alone, one rendered frame each.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Camera().Update(kFrame);
    }
};

} // namespace

// The smoothing rules on their own.
TEST(QvCameraHelpersTest, SmoothApproachLimitsSpeedingUpButStopsAtOnce)
{
    const CQvEVector3 zero(0.0f, 0.0f, 0.0f);
    CQvEVector3 p(0.0f, 0.0f, 0.0f), v(0.0f, 0.0f, 0.0f);
    // Far from the goal the velocity grows by the step limit only.
    SmoothApproach(p, v, CQvEVector3(100.0f, 0.0f, 0.0f), zero, 0.05f, 0.02f);
    EXPECT_FLOAT_EQ(v.x, 0.02f);
    EXPECT_FLOAT_EQ(p.x, 0.02f);
    // A goal right behind a fast point: the velocity takes the wanted one at once.
    p = CQvEVector3(10.0f, 0.0f, 0.0f);
    v = CQvEVector3(3.0f, 0.0f, 0.0f);
    SmoothApproach(p, v, CQvEVector3(10.0f, 0.0f, 0.0f), zero, 0.05f, 0.02f);
    EXPECT_EQ(v, zero);
    EXPECT_EQ(p, CQvEVector3(10.0f, 0.0f, 0.0f));
    // Small changes are taken whole.
    v = CQvEVector3(0.0f, 0.0f, 0.0f);
    SmoothApproach(p, v, CQvEVector3(10.2f, 0.0f, 0.0f), zero, 0.05f, 0.02f);
    EXPECT_NEAR(v.x, 0.01f, 1e-6f);
}

TEST(QvCameraHelpersTest, ApproachScalarNeverOvershoots)
{
    const struct
    {
        float from, to, step;
    } cases[] = {{1.57f, 60.0f, 0.004f}, {90.0f, 57.0f, 0.004f}, {10.0f, 10.5f, 0.3f}, {-5.0f, 5.0f, 1.0f}};
    for (const auto& c : cases)
    {
        float x = c.from, r = 0.0f;
        int steps = 0;
        while (x != c.to && steps < 100000)
        {
            const float before = x;
            ApproachScalar(x, r, c.to, c.step, FLT_MAX);
            // Never beyond the goal, whichever side it lies on.
            if (c.to > c.from)
                EXPECT_LE(x, c.to) << c.from << " to " << c.to;
            else
                EXPECT_GE(x, c.to) << c.from << " to " << c.to;
            EXPECT_NE(x, before);
            ++steps;
        }
        EXPECT_EQ(x, c.to);
        ApproachScalar(x, r, c.to, c.step, FLT_MAX);
        EXPECT_EQ(r, 0.0f);
    }
    EXPECT_TRUE(IsNotFinite(std::nan("")));
    EXPECT_TRUE(IsNotFinite(HUGE_VAL));
    EXPECT_FALSE(IsNotFinite(1e300));
}

TEST_F(QvCameraTest, InitStartsAerialAndRegistersTheOneCamera)
{
    EXPECT_EQ(g_pMatchCamera, &Camera());
    EXPECT_EQ(Camera().m_iMode, 1);
    EXPECT_EQ(Camera().GetStartMode(), 1);
    EXPECT_TRUE(IsUndefinedFloat(Camera().m_vReplayEye.x));
    EXPECT_EQ(Camera().m_fLastSeqTime, m_tApp.m_fTime);
    ASSERT_EQ(g_arrSequenceKinds.count, 3u);
    EXPECT_EQ(g_arrSequenceKinds[0], 0);
    EXPECT_EQ(g_arrSequenceKinds[2], 2);
    CQvCamera second;
    EXPECT_EQ(g_pMatchCamera, &Camera());
}

// The gantry follows the play along the touch line: (50, 29, 0) over the
// centre spot, 22.28 along when the ball lies on the +z goal line.
TEST_F(QvCameraTest, TheBroadcastEyeRunsAlongTheGantry)
{
    Camera().m_iMode = 0;
    const struct
    {
        CQvEVector3 ball;
        float eyeZ;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, 0.0f},
                 {{0.0f, 0.0f, 52.45f}, 22.28f},
                 {{0.0f, 0.0f, -52.45f}, -22.28f},
                 {{-20.0f, 8.0f, 10.0f}, 5.72f}};
    for (const auto& c : cases)
    {
        PlaceBall(c.ball);
        Run(1);
        EXPECT_FLOAT_EQ(Camera().m_vEye.x, 50.0f);
        EXPECT_FLOAT_EQ(Camera().m_vEye.y, 29.0f);
        EXPECT_NEAR(Camera().m_vEye.z, c.eyeZ, 0.005f) << c.ball.z;
        EXPECT_EQ(Camera().m_vTarget.y, 0.0f);
        EXPECT_EQ(Camera().m_vUp, CQvEVector3(0.0f, 1.0f, 0.0f));
    }
    // The close camera stands 20 m beside and 10 m above the play.
    Camera().m_iMode = 2;
    PlaceBall(CQvEVector3(5.0f, 0.0f, 0.0f));
    Run(1);
    EXPECT_EQ(Camera().m_vEye, CQvEVector3(25.0f, 10.0f, 0.0f));
    EXPECT_EQ(Camera().m_vTarget.x, 5.0f);
}

// The aerial camera leads the play by at most 0.002 a frame and never goes
// past 30 m from the centre line.
TEST_F(QvCameraTest, TheAerialCameraLeadsSlowlyAndStaysOverThePitch)
{
    PlaceBall(CQvEVector3(10.0f, 0.0f, 52.45f));
    Run(100);
    EXPECT_NEAR(Camera().m_fAerialLead, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(Camera().m_vEye.z, 30.0f);
    EXPECT_FLOAT_EQ(Camera().m_vEye.x, 5.0f);
    EXPECT_FLOAT_EQ(Camera().m_vEye.y, 70.0f);
    EXPECT_EQ(Camera().m_vTarget, CQvEVector3(5.0f, 0.0f, 30.0f));
    EXPECT_EQ(Camera().m_vUp, CQvEVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Camera().m_fFov, 57.0f);

    // The side defending the +z end has the ball: the lead turns round.
    m_pCamp->m_pTeams[0]->m_pOwnGoal = m_pCamp->GetGoal(0);
    m_pCamp->m_pPossession = m_pCamp->m_pTeams[0];
    PlaceBall(CQvEVector3(0.0f, 0.0f, -52.45f));
    for (int i = 0; i < 1000; ++i)
    {
        const float before = Camera().m_fAerialLead;
        Run(1);
        ASSERT_NEAR(before - Camera().m_fAerialLead, 0.002f, 1e-5f);
        ASSERT_GE(Camera().m_vEye.z, -30.0f);
    }
    EXPECT_NEAR(Camera().m_fAerialLead, -1.8f, 2e-3f);

    // A long kick lifts the view by half its length beyond 10 m, at most 10 m.
    m_pBall->m_tKick.m_vTarget = CQvEVector3(0.0f, 0.0f, -32.45f);
    Run(1);
    EXPECT_FLOAT_EQ(Camera().m_vEye.y, 75.0f);
    EXPECT_FLOAT_EQ(Camera().m_vTarget.y, 5.0f);
}

// The shown view is handed to the scene and the render camera; an angle the
// render camera already has is not sent again.
TEST_F(QvCameraTest, TheShownViewReachesTheSceneAndTheRenderCamera)
{
    Camera().m_iMode = 0;
    Run(600);
    EXPECT_LT((g_tSceneCommon.m_vEye - Camera().m_vSmoothEye).Length(), 1e-5f);
    EXPECT_LT((Camera().m_vSmoothEye - Camera().m_vEye).Length(), 0.05f);
    EXPECT_FLOAT_EQ(m_pRenderCamera->m_fFovH, Camera().m_fSmoothFov * 0.017453292f);
    const float zFar = Camera().m_vSmoothEye.Length() + 1500.0f;
    EXPECT_NEAR(m_pRenderCamera->m_fFar, zFar, 0.2f);
    EXPECT_NEAR(m_pRenderCamera->m_fNear, m_pRenderCamera->m_fFar * 0.0001f, 1e-4f);

    // Vertical angle from the aspect; the same horizontal angle changes nothing.
    const float h = m_pRenderCamera->m_fFovH;
    EXPECT_NEAR(m_pRenderCamera->m_fFovV, 2.0f * std::atan(std::tan(h * 0.5f) * m_pRenderCamera->m_fInvAspect), 1e-6f);
    m_pRenderCamera->m_fFovV = 0.25f;
    m_pRenderCamera->SetHorizontalFov(h);
    EXPECT_EQ(m_pRenderCamera->m_fFovV, 0.25f);
    m_pRenderCamera->SetHorizontalFov(h + 0.1f);
    EXPECT_NE(m_pRenderCamera->m_fFovV, 0.25f);
}

// While a replay plays, the eye cuts to the replay's point but the look-at
// point is still smoothed.
TEST_F(QvCameraTest, TheReplayEyeIsNotSmoothedButItsTargetIs)
{
    Camera().m_iMode = 0;
    Run(10);
    CQvnMatchReplay* replay = CQvnMatchReplay::Get(false);
    ASSERT_NE(replay, nullptr);
    replay->m_bPlaying = true;
    replay->m_fEndTime = 100.0f;
    Camera().m_vReplayEye = CQvEVector3(40.0f, 20.0f, -45.0f);
    PlaceBall(CQvEVector3(10.0f, 0.0f, 30.0f));
    const CQvEVector3 shownTarget = Camera().m_vSmoothTarget;
    Run(1);
    EXPECT_EQ(Camera().m_vSmoothEye, CQvEVector3(40.0f, 20.0f, -45.0f));
    EXPECT_EQ(Camera().m_vEyeVel, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_NE(Camera().m_vSmoothTarget, Camera().m_vTarget);
    // A step of the smoothing, not the 31 m jump to the ball.
    EXPECT_LT((Camera().m_vSmoothTarget - shownTarget).Length(), 1.0f);
    // The view zooms on the ball by its distance.
    EXPECT_NEAR(Camera().m_fFov, CameraZoom(60.0f, (CQvEVector3(10.0f, 0.0f, 30.0f) - Camera().m_vEye).Length()),
                1e-4f);
    replay->m_bPlaying = false;
}

// A not-finite wanted view falls back to the previous one and cuts to it.
TEST_F(QvCameraTest, ANotFiniteViewFallsBackToThePreviousOne)
{
    Camera().m_iMode = 0;
    Run(5);
    const CQvEVector3 eye = Camera().m_vEye;
    PlaceBall(CQvEVector3(std::nanf(""), 0.0f, 0.0f));
    Run(1);
    EXPECT_EQ(Camera().m_vEye, eye);
    EXPECT_EQ(Camera().m_vSmoothEye, eye);
    EXPECT_EQ(Camera().m_vEyeVel, CQvEVector3(0.0f, 0.0f, 0.0f));
}

// The frame path updates the camera: a rendered frame of the match moves the shown view.
TEST_F(QvCameraTest, TheMatchFrameUpdatesTheCamera)
{
    const CQvEVector3 before = Camera().m_vSmoothEye;
    const float fov = Camera().m_fSmoothFov;
    m_tSim.Update(kFrame);
    EXPECT_NE(Camera().m_fSmoothFov, fov);
    EXPECT_EQ(Camera().m_vEye.y, 70.0f);
    EXPECT_GT(Camera().m_fAerialLead, 0.0f);
    EXPECT_NE(Camera().m_vSmoothEye, before);
}

// With the object editor open the match camera stands still, unless the game parameters it reads are
// selected for tuning.
TEST_F(QvCameraTest, WithTheObjectEditorOpenTheCameraRunsOnlyWhileTheGameParametersAreSelected)
{
    qvtest::CUIFixture ui;
    auto* editor = new CQvEObjectEditor;
    ASSERT_EQ(CQvEObjectEditor::s_pCurrent, editor);
    CQvnParams* params = CQvStadiumModel::SceneParams();
    ASSERT_NE(params, nullptr);

    const float fov = Camera().m_fSmoothFov;
    m_tSim.Update(kFrame);
    EXPECT_EQ(Camera().m_fSmoothFov, fov) << "nothing selected";

    editor->SelectOnly(params);
    m_tSim.Update(kFrame);
    EXPECT_NE(Camera().m_fSmoothFov, fov) << "the game parameters selected";

    delete editor;
    EXPECT_EQ(CQvEObjectEditor::s_pCurrent, nullptr);
}

// The roof fades out of the match views at 0.05 a frame, the further parts
// go at once unless the stadium keeps them; both come back during the hold
// after the intro.
TEST_F(QvCameraTest, TheRoofFadesOutOfTheBroadcastView)
{
    CQvE3DObject roof, part, child;
    part.AddChild(&child);
    m_pCamp->m_pStandRoof = &roof;
    m_pCamp->m_arrStadiumParts.Append(&part);
    Camera().m_iMode = 0;
    Camera().m_bKeepStandParts = false;
    Run(1);
    EXPECT_FLOAT_EQ(roof.m_fOpacity, 0.95f);
    EXPECT_EQ(part.m_fOpacity, 0.0f);
    EXPECT_EQ(child.m_fOpacity, 0.0f);
    Run(20);
    EXPECT_EQ(roof.m_fOpacity, 0.0f);
    // The view that follows the intro holds it all in sight.
    Camera().m_fHoldUntil = QvMatchTime() + 5.0f;
    Run(1);
    EXPECT_FLOAT_EQ(roof.m_fOpacity, 0.05f);
    EXPECT_EQ(part.m_fOpacity, 1.0f);
    EXPECT_EQ(child.m_fOpacity, 1.0f);
    part.RemoveChild(&child);
    m_pCamp->m_arrStadiumParts.SetCount(0);
    m_pCamp->m_pStandRoof = nullptr;
}

// ---------------------------------------------------------------------------
// Slow-motion sequences.

namespace {

class QvCameraSequenceTest : public QvCameraTest
{
protected:
    void SetUp() override
    {
        QvCameraTest::SetUp();
        Camera().m_iMode = 0;
        Run(120);
        // The pitch's start measures the goal mouths.
        for (int side = 0; side < 2; ++side)
            m_pCamp->GetGoal(side)->Start();
        // Running time well past the two minutes after the match loaded.
        m_tApp.m_fTime += 200.0f;
        // The home team attacks the -z goal; its player 9 strikes from 20 m.
        m_pCamp->m_pTeams[0]->m_pOwnGoal = m_pCamp->GetGoal(0);
        m_pCamp->m_pTeams[1]->m_pOwnGoal = m_pCamp->GetGoal(1);
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                Player(t, i)->m_tPosition = CQvEVector3(-25.0f + 2.5f * i, 0.0f, t == 0 ? 10.0f : -10.0f);
        Striker()->m_tPosition = CQvEVector3(0.0f, 0.0f, -32.45f);
        m_pCamp->m_pLastToucher = Striker();
        Striker()->m_tKick.m_vTarget = CQvEVector3(0.0f, 0.0f, -52.45f);
        Striker()->m_tKick.m_fForceFactor = 1.0f;
        Striker()->m_tKick.m_iCheckKind = CQvKickDesc::kAimOrdinary;
        PlaceBall(CQvEVector3(0.0f, 0.0f, -32.0f));
        // The kinds' turn lasts from match to match: start this test's from the first.
        g_arrSequenceKinds.SetCount(0);
        for (int32_t kind : {0, 1, 2})
            g_arrSequenceKinds.Append(kind);
    }
    FakePlayer* Striker() { return Player(0, 9); }
};

} // namespace

// A strike 20 m out at force 1.0 slows the game to 20 / 27.77 / 6 = 0.12
// for six seconds from the contact.
TEST_F(QvCameraSequenceTest, AQualifyingStrikeSlowsTheGameForSixSeconds)
{
    CTraceCapture trace;
    ASSERT_TRUE(Camera().ActivateBulletTimeSequence(0.5f));
    EXPECT_TRUE(Camera().IsSlowMotionRunning());
    EXPECT_EQ(Camera().m_pSeqPlayer, Striker());
    ASSERT_EQ(g_tSceneCommon.m_arrSlowMo.count, 1u);
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo[0].m_fDuration, 6.0f);
    EXPECT_NEAR(g_tSceneCommon.m_arrSlowMo[0].m_fFactor, 20.0f / 27.77f / 6.0f, 1e-4f);
    EXPECT_NEAR(g_tSceneCommon.m_arrSlowMo[0].m_fFactor, 0.12f, 0.001f);
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo[0].m_fDelay, 0.5f);
    EXPECT_EQ(Camera().m_fSeqRemaining, 6.5f);
    EXPECT_NEAR(Camera().m_vSeqUp.Length(), 1.0f, 1e-5f);
    // Kind 0 flew round the striker, starting where the eye is.
    EXPECT_EQ(Camera().m_iSeqKindIndex, 0);
    EXPECT_LT((Camera().m_tPath.GetPointAtDistance(0.0f) - Camera().m_vSmoothEye).Length(), 1e-3f);
    bool logged = false;
    for (const std::string& line : trace.Lines())
        logged = logged || line.find("[ActivateBulletTimeSequence]: ") != std::string::npos;
    EXPECT_TRUE(logged);

    // A running sequence refuses a second one for its timing.
    EXPECT_TRUE(Camera().ActivateBulletTimeSequence(0.5f));
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 1u);

    // The camera flies the curve and keeps the play in view; the sequence
    // ends after its real seconds and drops the slow-motion keys.
    float travelled = 0.0f;
    int frames = 0;
    while (Camera().IsSlowMotionRunning() && frames < 2000)
    {
        Run(1);
        ++frames;
        if (!Camera().IsSlowMotionRunning())
            break;
        EXPECT_GE(Camera().m_tPath.m_fTravelled + 1e-4f, travelled);
        EXPECT_LT(Camera().m_tPath.m_fTravelled, Camera().m_tPath.m_fTotalLength);
        travelled = Camera().m_tPath.m_fTravelled;
    }
    EXPECT_NEAR(frames, 6.5f * 60.0f, 2.0f);
    EXPECT_GT(travelled, 10.0f);
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 0u);
    EXPECT_EQ(Camera().m_fLastSeqTime, m_tApp.m_fTime);
}

// Plays that do not qualify leave the camera as it was.
TEST_F(QvCameraSequenceTest, RefusedPlaysLeaveTheViewAlone)
{
    const struct
    {
        const char* what;
        bool answer;
    } cases[] = {
        {"a slow ball over a long way (q above 0.5)", false},
        {"a shot at goal outside the shoot-out", false},
        {"a target far off the goal mouth", false},
        {"no target", false},
        {"a striker within 6 m of the goal mouth", false},
        {"a player in the way", false},
        {"running time within two minutes of the last", true},
        {"the match at speed 2", true},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        const CQvEVector3 eye = Camera().m_vEye, shown = Camera().m_vSmoothEye;
        const float lastTime = m_tApp.m_fTime;
        const CQvKickDesc kick = Striker()->m_tKick;
        const CQvEVector3 striker = Striker()->m_tPosition;
        switch (index++)
        {
        case 0: Striker()->m_tKick.m_fForceFactor = 0.2f; break;
        case 1: Striker()->m_tKick.m_iCheckKind = CQvKickDesc::kAimShotAtGoal; break;
        case 2: Striker()->m_tKick.m_vTarget = CQvEVector3(15.0f, 0.0f, -52.45f); break;
        case 3: Striker()->m_tKick.m_vTarget = CQvEVector3(0.0f, 0.0f, 0.0f); break;
        case 4: Striker()->m_tPosition = CQvEVector3(0.0f, 0.0f, -47.0f); break;
        case 5:
        {
            // Just past the striker as the camera sees him.
            CQvEVector3 d = striker - Camera().m_vSmoothEye;
            d.y = 0.0f;
            Player(1, 3)->m_tPosition = striker + d * (0.6f / d.Length());
            break;
        }
        case 6: m_tApp.m_fTime -= 150.0f; break;
        default: g_pQvMatchGameState->m_iSpeed = 2; break;
        }
        EXPECT_EQ(Camera().ActivateBulletTimeSequence(0.5f), c.answer) << c.what;
        EXPECT_FALSE(Camera().IsSlowMotionRunning()) << c.what;
        EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 0u) << c.what;
        EXPECT_EQ(Camera().m_vEye, eye);
        EXPECT_EQ(Camera().m_vSmoothEye, shown);
        Striker()->m_tKick = kick;
        Striker()->m_tPosition = striker;
        Player(1, 3)->m_tPosition = CQvEVector3(-17.5f, 0.0f, -10.0f);
        m_tApp.m_fTime = lastTime;
        g_pQvMatchGameState->m_iSpeed = 1;
    }
    // And the same play qualifies once nothing is changed.
    EXPECT_TRUE(Camera().ActivateBulletTimeSequence(0.5f));
    EXPECT_TRUE(Camera().IsSlowMotionRunning());
}

// The kinds take turns: 0, 1, 2 becomes 1, 2, 0 after a sequence of kind 0
// ran 2 s; kind 2 needs a camera filter and otherwise gives way to the next.
TEST_F(QvCameraSequenceTest, TheSequenceKindsTakeTurns)
{
    auto play = [&](float seconds) {
        const bool started = Camera().ActivateBulletTimeSequence(0.0f);
        const int32_t kind = g_arrSequenceKinds[static_cast<uint32_t>(Camera().m_iSeqKindIndex)];
        Run(static_cast<int>(seconds * 60.0f));
        Camera().StopHeartbeat();
        Run(61);
        m_tApp.m_fTime += 200.0f;
        return started ? kind : -1;
    };
    auto list = [] {
        std::string s;
        for (int32_t k : g_arrSequenceKinds)
            s += std::to_string(k);
        return s;
    };
    EXPECT_EQ(play(2.5f), 0);
    EXPECT_EQ(list(), "120");
    EXPECT_EQ(play(2.5f), 1);
    EXPECT_EQ(list(), "201");
    // No camera filter: kind 2 declines and kind 0 plays.
    EXPECT_EQ(play(2.5f), 0);
    EXPECT_EQ(list(), "210");
    // A sequence cut before 2 s does not count and keeps the order.
    const float before = Camera().m_fLastSeqTime;
    EXPECT_EQ(play(0.5f), 1);
    EXPECT_EQ(list(), "210");
    EXPECT_EQ(Camera().m_fLastSeqTime, before);

    // With a camera filter in the scene and the ball on the near half, kind 2 flies from the stand.
    ASSERT_GE(CCameraFilter::s_iType, 0);
    ASSERT_NE(m_pScene->EnsureObjectOfType("QVN_CAMERA_FILTER", true), nullptr);
    PlaceBall(CQvEVector3(3.0f, 0.0f, -32.0f));
    ASSERT_TRUE(Camera().ActivateBulletTimeSequence(0.0f));
    EXPECT_EQ(Camera().m_iSeqKindIndex, 0);
    EXPECT_EQ(Camera().m_fSeqFov, 80.0f);
    EXPECT_EQ(Camera().m_fSeqSpeed, 35.0f);
    EXPECT_EQ(Camera().m_vSeqTargetOffset, CQvEVector3(0.0f, -10.0f, 0.0f));
    Run(30);
    EXPECT_EQ(Camera().m_fFov, 80.0f);
}

// StopHeartbeat leaves at most a second of the sequence.
TEST_F(QvCameraSequenceTest, StopHeartbeatCutsTheSequenceShort)
{
    ASSERT_TRUE(Camera().ActivateBulletTimeSequence(0.5f));
    Camera().StopHeartbeat();
    EXPECT_EQ(Camera().m_fSeqRemaining, 1.0f);
    Run(61);
    EXPECT_FALSE(Camera().IsSlowMotionRunning());
    EXPECT_EQ(g_tSceneCommon.m_arrSlowMo.count, 0u);
    // Nothing to cut: the call changes nothing.
    Camera().StopHeartbeat();
    EXPECT_FALSE(Camera().IsSlowMotionRunning());
}

// No sequence in the first two minutes of running time after a load.
TEST_F(QvCameraTest, NoSequenceInTheFirstTwoMinutes)
{
    m_tApp.m_fTime += 119.0f;
    EXPECT_TRUE(Camera().ActivateBulletTimeSequence(0.5f));
    EXPECT_FALSE(Camera().IsSlowMotionRunning());
}
