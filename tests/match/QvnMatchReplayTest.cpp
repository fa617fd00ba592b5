#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "match/MatchViewFixture.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/view/QvnMatchReplay.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEScreenFade.h"
#include "support/TraceCapture.h"

namespace {

class QvnMatchReplayTest : public MatchViewFixture
{
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        StartMatch();
        m_pReplay = CQvnMatchReplay::Get(true);
        ASSERT_NE(m_pReplay, nullptr);
        // The first two players wear skinned models of the scene.
        for (int i = 0; i < 2; ++i)
        {
            auto* model = new CQvSoccerPlayerModel;
            model->m_iType = CQvSoccerPlayerModel::s_iType;
            m_pScene->AddObject(model);
            model->m_arrBones.SetCount(3);
            Player(0, i)->m_pModel = model;
            m_apModels[i] = model;
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            Player(0, i)->m_pModel = nullptr;
        MatchViewFixture::TearDown();
    }

    // Steps of 1/60 s; the models walk along x one metre a step and bend
    // their first bone with it.
    void Record(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            for (CQvE3DPhysiqueObject* model : m_apModels)
                if (model)
                {
                    model->SetPosition(CQvEVector3(static_cast<float>(m_iStep), 0.0f, 0.0f));
                    model->SetBoneLocalPosition(0, CQvEVector3(0.0f, static_cast<float>(m_iStep), 0.0f));
                }
            ++m_iStep;
            m_pReplay->FrameMove(1.0f / 60.0f);
        }
    }

    CQvnMatchReplay* m_pReplay = nullptr;
    CQvE3DPhysiqueObject* m_apModels[2] = {nullptr, nullptr};
    int m_iStep = 0;
};

CQvnMatchReplay::ObjSnapshot WithBones(CQvE3DObject* object, uint32_t bones, float value)
{
    CQvnMatchReplay::ObjSnapshot snapshot;
    snapshot.m_pObject = object;
    snapshot.m_vPosition = CQvEVector3(value, 0.0f, 0.0f);
    snapshot.m_arrBones.SetCount(bones);
    for (uint32_t i = 0; i < bones; ++i)
        snapshot.m_arrBones[i].m_vPosition = CQvEVector3(value + static_cast<float>(i), 0.0f, 0.0f);
    return snapshot;
}

} // namespace

// Thirty snapshots a second; after ten seconds the ring is full and each new
// snapshot replaces the oldest.
TEST_F(QvnMatchReplayTest, TheRingHoldsTheLastTenSeconds)
{
    g_arrGoalNetPushes.Append(CQvnGoalNetPush{CQvEVector4(0.0f, 1.0f, 52.0f, 1.5f), CQvEVector3(0.0f, 0.0f, 0.3f)});
    m_pBall->m_bTouched = true;
    Record(1);
    ASSERT_EQ(m_pReplay->m_uStored, 1u);
    const CQvnMatchReplay::MatchSnapshot& first = m_pReplay->m_arrRing[0];
    // The ball, then the models of the players that have one.
    ASSERT_EQ(first.m_arrObjects.count, 3u);
    EXPECT_EQ(first.m_arrObjects[0].m_pObject, m_pBall);
    EXPECT_EQ(first.m_arrObjects[1].m_pObject, m_apModels[0]);
    EXPECT_EQ(first.m_arrObjects[1].m_arrBones.count, 3u);
    EXPECT_EQ(first.m_arrObjects[0].m_arrBones.count, 0u);
    EXPECT_EQ(first.m_arrNetPushes.count, 1u);
    EXPECT_TRUE(first.m_bTouched);
    EXPECT_EQ(g_arrGoalNetPushes.count, 0u);
    EXPECT_FALSE(m_pBall->m_bTouched);

    Record(598);
    EXPECT_EQ(m_pReplay->m_uStored, 300u);
    EXPECT_EQ(m_pReplay->m_uStart, 0u);
    Record(2);
    EXPECT_EQ(m_pReplay->m_uStored, 300u);
    EXPECT_EQ(m_pReplay->m_uStart, 1u);
    // The newest snapshot sits where the oldest was.
    EXPECT_EQ(m_pReplay->m_arrRing[0].m_arrObjects[1].m_vPosition.x, 600.0f);

    // Nothing is recorded while the match is paused.
    g_pQvMatchGameState->m_bPaused = true;
    Record(10);
    EXPECT_EQ(m_pReplay->m_uStart, 1u);
    g_pQvMatchGameState->m_bPaused = false;
}

// A replay plays the recording back interpolated and, at its end, puts every
// object back where the match left it.
TEST_F(QvnMatchReplayTest, APlaybackBlendsTheSnapshotsAndStopRestoresTheLiveState)
{
    Record(120);
    CTraceCapture trace;
    ASSERT_TRUE(m_pReplay->StartReplay(1.0f, FLT_MAX));
    EXPECT_TRUE(CQvnMatchReplay::IsPlayingBack());
    EXPECT_FLOAT_EQ(m_pReplay->m_fPlayTime, 1.0f);
    EXPECT_FLOAT_EQ(m_pReplay->m_fEndTime, 2.0f);
    EXPECT_FALSE(IsUndefinedFloat(Camera().m_vReplayEye.x));
    // The camera stands 50 to 60 m from the ball, on the gantry's side.
    const float distance = (Camera().m_vReplayEye - m_pBall->GetPosition()).Length();
    EXPECT_GE(distance, 49.9f);
    EXPECT_LE(distance, 60.1f);
    // A white flash.
    EXPECT_EQ(CQvEScreenFade::Get().m_tColour, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(CQvEScreenFade::Get().m_iDirection, -1);
    bool logged = false;
    for (const std::string& line : trace.Lines())
        logged = logged || line.find("CQvnMatchReplay::StartReplay 1.00 1.00 2.00") != std::string::npos;
    EXPECT_TRUE(logged);

    // Half-way between snapshots 30 and 31 (steps 60 and 62), a quarter frame on.
    m_pReplay->m_fPlayTime = 1.0f + 0.25f / 30.0f;
    m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_NEAR(m_apModels[0]->m_vLocalPosition.x, 60.5f, 1e-3f);
    EXPECT_NEAR(m_apModels[1]->m_arrBones[0].m_vLocalPosition.y, 60.5f, 1e-3f);
    EXPECT_TRUE(m_apModels[1]->AreBonesDirty());
    // No recording while playing back.
    EXPECT_EQ(m_pReplay->m_uStored, 60u);

    // The rendered frame skips the match frames while the replay plays.
    const float clock = QvMatchTime();
    m_tSim.Update(kFrame);
    EXPECT_EQ(QvMatchTime(), clock);

    for (int i = 0; i < 200 && m_pReplay->IsPlaying(); ++i)
        m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_FALSE(m_pReplay->IsPlaying());
    EXPECT_EQ(m_apModels[0]->m_vLocalPosition.x, 118.0f);
    EXPECT_TRUE(IsUndefinedFloat(Camera().m_vReplayEye.x));
}

// Edge cases of the start: a start beyond the record begins at the oldest
// snapshot, and a record of one snapshot stops at once.
TEST_F(QvnMatchReplayTest, ShortRecordsStartAtTheOldestAndStopAtOnce)
{
    Record(1);
    ASSERT_TRUE(m_pReplay->StartReplay(5.0f, FLT_MAX));
    EXPECT_EQ(m_pReplay->m_fPlayTime, 0.0f);
    m_apModels[0]->SetPosition(CQvEVector3(7.0f, 0.0f, 0.0f));
    m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_FALSE(m_pReplay->IsPlaying());
    EXPECT_EQ(m_apModels[0]->m_vLocalPosition.x, 0.0f);

    Record(59);
    ASSERT_TRUE(m_pReplay->StartReplay(100.0f, 0.2f));
    EXPECT_EQ(m_pReplay->m_fStartTime, 0.0f);
    EXPECT_FLOAT_EQ(m_pReplay->m_fEndTime, 0.2f);
    m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_NEAR(m_apModels[0]->m_vLocalPosition.x, 0.0f, 1e-4f);
    int frames = 0;
    while (m_pReplay->IsPlaying() && frames < 100)
    {
        m_pReplay->FrameMove(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1);
}

// A model deleted since its snapshots is left alone; the others still play.
TEST_F(QvnMatchReplayTest, AnObjectDeletedDuringAReplayIsSkipped)
{
    Record(60);
    ASSERT_TRUE(m_pReplay->StartReplay(1.0f, FLT_MAX));
    Player(0, 0)->m_pModel = nullptr;
    ASSERT_TRUE(m_pScene->RemoveObject(m_apModels[0]));
    delete m_apModels[0];
    m_apModels[0] = nullptr;
    m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_NEAR(m_apModels[1]->m_vLocalPosition.x, 0.0f, 1e-4f);
    while (m_pReplay->IsPlaying())
        m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_EQ(m_apModels[1]->m_vLocalPosition.x, 58.0f);
    // Recording goes on without it.
    Record(2);
    EXPECT_EQ(m_pReplay->m_arrRing[m_pReplay->m_uStored - 1].m_arrObjects.count, 2u);
}

// Two snapshots of a model whose skeleton changed: the bones both have are
// blended, the rest come from the nearer snapshot, nothing is read past either.
TEST_F(QvnMatchReplayTest, DifferentBoneCountsBlendWhatBothHave)
{
    CQvnMatchReplay::MatchSnapshot a, b, out;
    CQvE3DObject* model = m_apModels[0];
    a.m_arrObjects.Append(WithBones(model, 5, 0.0f));
    b.m_arrObjects.Append(WithBones(model, 2, 10.0f));
    const struct
    {
        float t;
        uint32_t bones;
        float lastBone;
    } cases[] = {{0.25f, 5u, 4.0f}, {0.75f, 2u, 8.5f}};
    for (const auto& c : cases)
    {
        CQvnMatchReplay::Blend(a, b, c.t, out);
        ASSERT_EQ(out.m_arrObjects.count, 1u);
        const CQvnMatchReplay::ObjSnapshot& r = out.m_arrObjects[0];
        EXPECT_FLOAT_EQ(r.m_vPosition.x, 10.0f * c.t);
        ASSERT_EQ(r.m_arrBones.count, c.bones);
        EXPECT_FLOAT_EQ(r.m_arrBones[1].m_vPosition.x, 1.0f + 10.0f * c.t);
        EXPECT_FLOAT_EQ(r.m_arrBones[c.bones - 1].m_vPosition.x, c.lastBone);
    }
    // The other way round, and an object missing from the second snapshot.
    CQvnMatchReplay::Blend(b, a, 0.75f, out);
    ASSERT_EQ(out.m_arrObjects[0].m_arrBones.count, 5u);
    EXPECT_FLOAT_EQ(out.m_arrObjects[0].m_arrBones[4].m_vPosition.x, 4.0f);
    b.m_arrObjects[0].m_pObject = m_apModels[1];
    CQvnMatchReplay::Blend(a, b, 0.5f, out);
    EXPECT_EQ(out.m_arrObjects[0].m_vPosition.x, 0.0f);
    EXPECT_EQ(out.m_arrObjects[0].m_arrBones.count, 5u);
}

// The scene's frame records the match: the replay is on the rendered frame's path.
TEST_F(QvnMatchReplayTest, TheSceneFrameRecordsTheMatch)
{
    m_pScene->m_bMainScene = true;
    for (int i = 0; i < 10; ++i)
        m_pScene->FrameMove(1.0f / 60.0f);
    EXPECT_EQ(m_pReplay->m_uStored, 5u);
}

// The replay object outlives the match: the next part's load empties its
// record, and a goal-net push the last part left unrecorded stays out of it.
// A replay early in the new part goes back no further than its start.
TEST_F(QvnMatchReplayTest, TheNextPartRecordsAfreshWithoutTheLastPartsNetPushes)
{
    Record(120);
    ASSERT_EQ(m_pReplay->m_uStored, 60u);
    g_arrGoalNetPushes.Append(CQvnGoalNetPush{CQvEVector4(0.0f, 1.0f, 52.0f, 1.5f), CQvEVector3(0.0f, 0.0f, 0.3f)});

    m_tSim.Shutdown();
    StartMatch();
    EXPECT_EQ(CQvnMatchReplay::Get(false), m_pReplay);
    EXPECT_EQ(m_pReplay->m_uStored, 0u);
    EXPECT_EQ(g_arrGoalNetPushes.count, 0u);

    Record(60);
    ASSERT_EQ(m_pReplay->m_uStored, 30u);
    EXPECT_EQ(m_pReplay->m_arrRing[m_pReplay->m_uStart].m_arrNetPushes.count, 0u);
    ASSERT_TRUE(m_pReplay->StartReplay(5.0f, FLT_MAX));
    m_pReplay->FrameMove(1.0f / 60.0f);
    EXPECT_NEAR(m_apModels[0]->m_vLocalPosition.x, 120.0f, 1e-3f);
    m_pReplay->Stop();
}
