#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "app/QvnProperties.h"
#include "core/QvETranslate.h"
#include "match/QueriesFixture.h"
#include "match/QvTemporaryConditions.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchStates.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "scene/QvEScene.h"
#include "stadium/QvnPlayerPositioning.h"

namespace {

bool g_bRivalControl = false;
const CQvSoccerPlayer* g_pInDanger = nullptr;

// The match's players with a formation object of one scheme whose every
// player stands at a depth that follows the ball along the pitch.
class QvSoccerPlayerDemarcationTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = new CQvEScene;
        m_pScene->MakeCurrent();
        m_tSaved = TemporaryConditions();
        TemporaryConditions().BalonControladoRival = [](const CQvSoccerPlayer&) { return g_bRivalControl; };
        TemporaryConditions().IsInDanger = [](const CQvSoccerPlayer& p) { return &p == g_pInDanger; };
        g_bRivalControl = false;
        g_pInDanger = nullptr;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                P(t, i)->m_tFormationSlot.m_iEsquema = 0;
                P(t, i)->m_tFormationSlot.m_iLineupIndex = i;
                for (int32_t g = 0; g < CQvSoccerPlayer::kGaitCount; ++g)
                    P(t, i)->m_mapGaitSpeeds[g + 1] = CQvSoccerPlayer::kGaitSpeeds[g];
            }
    }
    void TearDown() override
    {
        TemporaryConditions() = m_tSaved;
        delete m_pScene;
        CQvEScene::s_pCurrent = nullptr;
        delete m_pRegistry;
        QueriesFixture::TearDown();
        // The types the registry described go with it: a later suite's scene
        // would read its objects through the freed registry's structures.
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        CQvETranslateTable::Get().Clear();
    }

    // The scene's formation object with a 2 x 2 grid: entry i stands across
    // at 0.1 i, at depth 0.2 with the ball at his own end and 0.6 at the other
    // (0.1 deeper when defending); the far depth can be given.
    CQvnPlayerPositioning* Formation(float farDepth = 0.6f)
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(CQvnPlayerPositioning::s_iType);
        auto* object = static_cast<CQvnPlayerPositioning*>(
            list && list->count ? (*list)[0] : m_pScene->CreateObject(CQvnPlayerPositioning::s_iType));
        object->m_arrPositioning.SetCount(0);
        CQvnPlayerPositioning::Scheme& scheme = *object->m_arrPositioning.AddNew();
        scheme.m_tPositioning.Resize(2, 2);
        for (uint32_t c = 0; c < 4; ++c)
            for (int i = 0; i < 11; ++i)
            {
                const float depth = c / 2 == 0 ? 0.2f : farDepth;
                scheme.m_tPositioning.m_pCells[c].m_arrPlayers[i].m_vAttack = CQvEVector2(0.1f * i, depth);
                scheme.m_tPositioning.m_pCells[c].m_arrPlayers[i].m_vDefense = CQvEVector2(0.1f * i, depth - 0.1f);
            }
        return object;
    }

    CQvnProperties* m_pRegistry = nullptr;
    CQvEScene* m_pScene = nullptr;
    SQvTemporaryConditions m_tSaved{};
};

// The point comes from the formation, turned to the end the team defends,
// and follows the ball; without the store flag nothing of his changes.
TEST_F(QvSoccerPlayerDemarcationTest, FormationPointFollowsTheBall)
{
    Formation();
    CQvSoccerPlayer* p = P(1, 3); // side 1: own goal at -z.
    const CQvEVector3 before = p->m_tDemarcacionPoint;
    const float nextBefore = p->m_fNextDemarcacionTime;
    CQvEVector3 own, far;
    p->GetDemarcacionPoint(own, CQvEVector3(0.0f, 0.0f, -50.0f), true, true, false);
    p->GetDemarcacionPoint(far, CQvEVector3(0.0f, 0.0f, 50.0f), true, true, false);
    EXPECT_EQ(p->m_tDemarcacionPoint, before);
    EXPECT_EQ(p->m_fNextDemarcacionTime, nextBefore);
    // Across 0.3 from the touchline at x = -30 (the formation's frame).
    EXPECT_NEAR(own.x, -12.0f, 1e-3f);
    EXPECT_LT(own.z, far.z);
    EXPECT_GT(own.z, -52.45f + 0.2f * 104.9f - 1e-2f);
    EXPECT_LT(far.z, -52.45f + 0.6f * 104.9f + 1e-2f);
    // The defending position lies deeper.
    CQvEVector3 defending;
    p->GetDemarcacionPoint(defending, CQvEVector3(0.0f, 0.0f, 50.0f), false, true, false);
    EXPECT_NEAR(far.z - defending.z, 0.1f * 104.9f, 1e-2f);

    // The other side stands as the point reflection.
    CQvEVector3 mirrored;
    P(0, 3)->GetDemarcacionPoint(mirrored, CQvEVector3(0.0f, 0.0f, -50.0f), true, true, false);
    EXPECT_NEAR(mirrored.x, -own.x, 1e-3f);
    EXPECT_NEAR(mirrored.z, -far.z, 1e-3f);

    // Storing: the point and the reaction time, 0.2 + 0.01 x the distance to a near ball.
    PlaceBall(p->GetPosition() + CQvEVector3(10.0f, 0.0f, 0.0f));
    CQvEVector3 stored;
    p->GetDemarcacionPoint(stored, m_pBall->GetPosition(), true, true, true);
    EXPECT_EQ(p->m_tDemarcacionPoint, stored);
    EXPECT_NEAR(p->m_fNextDemarcacionTime, m_tClock.GetTime() + 0.2f + 0.01f * 10.0f, 1e-3f);
    // A ball 30 m or more along the length: 0.3 to 0.8 s.
    PlaceBall(p->GetPosition() + CQvEVector3(0.0f, 0.0f, 31.0f));
    p->GetDemarcacionPoint(stored, m_pBall->GetPosition(), true, true, true);
    EXPECT_GE(p->m_fNextDemarcacionTime, m_tClock.GetTime() + 0.3f);
    EXPECT_LE(p->m_fNextDemarcacionTime, m_tClock.GetTime() + 0.8f);
}

// An offset shifts the point and keeps it 0.5 inside the pitch; a goalkeeper
// with the ball in his hands centres the reference; no scheme, his position.
TEST_F(QvSoccerPlayerDemarcationTest, OffsetsKeeperInHandsAndBadInput)
{
    Formation();
    CQvSoccerPlayer* p = P(1, 0);
    p->m_tFormationSlot.m_fFormationOffsetV = -0.5f;
    CQvEVector3 out;
    p->GetDemarcacionPoint(out, CQvEVector3(0.0f, 0.0f, -50.0f), true, true, false);
    EXPECT_NEAR(out.z, -52.45f + 0.5f, 1e-3f);
    p->m_tFormationSlot.m_fFormationOffsetV = 0.0f;

    CQvSoccerPlayer* keeper = P(0, 0);
    m_pBall->SetOwner(keeper);
    m_pBall->m_bAttached = true;
    CQvEVector3 centred, given;
    P(0, 5)->GetDemarcacionPoint(centred, CQvEVector3(0.0f, 0.0f, 50.0f), true, false, false);
    m_pBall->SetOwner(nullptr);
    m_pBall->m_bAttached = false;
    P(0, 5)->GetDemarcacionPoint(given, CQvEVector3(0.0f, 0.0f, 0.0f), true, true, false);
    EXPECT_NEAR(centred.z, given.z, 1e-3f);

    p->m_tFormationSlot.m_iEsquema = 7;
    p->GetDemarcacionPoint(out, CQvEVector3(0.0f, 0.0f, 0.0f), true, true, true);
    EXPECT_EQ(out, p->GetPosition());
    EXPECT_EQ(p->m_tDemarcacionPoint, p->GetPosition());
}

// Pressing: the high press takes a forward up to the rival on the ball; the
// defensive press pulls midfielders back 5 and forwards 9.
TEST_F(QvSoccerPlayerDemarcationTest, PressingAdjustments)
{
    Formation(0.95f);
    CQvKickOffGameState kickOff(&m_tSim);
    CQvKickOffGameState* saved = g_pQvKickOffGameState;
    g_pQvKickOffGameState = &kickOff;
    kickOff.m_bPeriodStarted = true;
    g_bRivalControl = true;
    CQvSoccerTeam* team = Team(0); // attacks -z
    CQvSoccerPlayer* forward = P(0, 10);
    team->m_arrDelanteros.SetCount(0);
    team->m_arrDelanteros.Append(static_cast<E_DEMARCACION>(0x100));
    // A rival carries the ball in the team's attacking third, the forward stands beyond it.
    CQvSoccerPlayer* carrier = P(1, 5);
    Put(carrier, CQvEVector3(0.0f, 0.0f, -35.0f));
    Put(forward, CQvEVector3(0.0f, 0.0f, -48.0f));
    PlaceBall(carrier->GetPosition());
    m_pBall->SetOwner(carrier);
    ASSERT_EQ(forward->GetAreaOfPoint(m_pBall->GetPosition()), 3);
    team->m_tTacticMod.presion = 0;
    forward->ComputeDemarcation();
    EXPECT_NEAR(forward->m_tDemarcacionPoint.z, -35.0f + 2.0f, 1e-3f);

    // The defensive press with the ball in the middle: the base moved back.
    Put(carrier, CQvEVector3(0.0f, 0.0f, 0.0f));
    PlaceBall(carrier->GetPosition());
    m_pBall->SetOwner(carrier);
    team->m_tTacticMod.presion = 2;
    forward->ComputeDemarcation();
    EXPECT_NEAR(forward->m_tDemarcacionPoint.z - forward->GetDemarcacionBase().z, 9.0f, 1e-3f);
    // Not before the match is under way.
    kickOff.m_bPeriodStarted = false;
    forward->ComputeDemarcation();
    EXPECT_EQ(forward->m_tDemarcacionPoint, forward->GetDemarcacionBase());
    g_pQvKickOffGameState = saved;
}

// The offside trap holds the target 1 m short of the rivals' deepest player;
// a centre-forward is not clamped to a zone.
TEST_F(QvSoccerPlayerDemarcationTest, ZoneClampAndOffsideTrap)
{
    CQvSoccerPlayer* back = P(0, 3);
    back->ComputeZones();
    ASSERT_EQ(back->m_iDemarcacion, 0x20);
    CQvEVector3 target(50.0f, 0.0f, -50.0f);
    back->ClampTargetToZone(target);
    EXPECT_TRUE(back->m_tZonaE.ContainsXZ(target));
    EXPECT_NEAR(target.x, back->m_tZonaE.m_vMax.x - 1.0f, 1e-4f);
    CQvSoccerPlayer* forward = P(0, 10);
    forward->ComputeZones();
    CQvEVector3 free(29.0f, 0.0f, 40.0f);
    forward->ClampTargetToZone(free);
    EXPECT_EQ(free, CQvEVector3(29.0f, 0.0f, 40.0f));
    EXPECT_FALSE(forward->m_bOffsideHeld);

    SPlayerList& depth = Team(1)->m_tPlayersByDepth;
    depth.Clear();
    depth.Add(P(1, 10));
    Put(P(1, 10), CQvEVector3(0.0f, 0.0f, 20.0f));
    CQvEVector3 deep(0.0f, 0.0f, 30.0f);
    EXPECT_TRUE(back->HoldOffsideTrapLine(deep));
    EXPECT_FLOAT_EQ(deep.z, 19.0f);
    CQvEVector3 up(0.0f, 0.0f, 10.0f);
    back->m_bOffsideHeld = false;
    EXPECT_FALSE(back->HoldOffsideTrapLine(up));
    EXPECT_FLOAT_EQ(up.z, 10.0f);
}

// The advance limit answers within 0.25 s without work; gait reach outside
// the levels is -1; without a rival goalkeeper the target stands.
TEST_F(QvSoccerPlayerDemarcationTest, AdvanceLimitAndGaits)
{
    CQvSoccerPlayer* p = P(0, 8);
    Put(p, CQvEVector3(15.0f, 0.0f, -5.0f));
    SPlayerList& depth = Team(1)->m_tPlayersByDepth;
    depth.Clear();
    for (int i = 10; i >= 0; --i)
        depth.Add(P(1, i));
    CQvEVector3 target(15.0f, 0.0f, -20.0f);
    ASSERT_TRUE(p->LimitAdvanceTarget(target));
    EXPECT_EQ(p->m_tAdvanceTarget, target);
    EXPECT_FLOAT_EQ(p->m_fAdvanceCheckUntil, m_tClock.GetTime() + 0.25f);
    CQvEVector3 wild(0.0f, 0.0f, 999.0f);
    EXPECT_TRUE(p->LimitAdvanceTarget(wild));
    EXPECT_EQ(wild, CQvEVector3(0.0f, 0.0f, 999.0f));

    m_tClock.m_fTime += 1.0f;
    depth.Clear();
    depth.Add(P(1, 5));
    CQvEVector3 kept(15.0f, 0.0f, -20.0f);
    EXPECT_TRUE(p->LimitAdvanceTarget(kept));
    EXPECT_EQ(kept, CQvEVector3(15.0f, 0.0f, -20.0f));
    // The ball at his feet: no advance.
    m_tClock.m_fTime += 1.0f;
    m_pBall->SetOwner(p);
    EXPECT_FALSE(p->LimitAdvanceTarget(kept));
    m_pBall->SetOwner(nullptr);

    for (int gait : {0, 1, 6})
        EXPECT_EQ(p->GetGaitReach(gait), -1.0f);
    const SGaitSpeed& run = CQvSoccerPlayer::kGaitSpeeds[1]; // level 3 without the ball: key 2
    EXPECT_FLOAT_EQ(p->GetGaitReach(3), run.m_fValue / (run.m_fDivisor * run.m_fDivisor));
    EXPECT_FLOAT_EQ(p->GetGaitSpeed(3, false), run.m_fValue / run.m_fDivisor);
}

// The free organiser is the nearest organising midfielder out of danger,
// then a holding one; pressing estimates are made when missing.
TEST_F(QvSoccerPlayerDemarcationTest, OrganizerAndPressEstimates)
{
    CQvSoccerPlayer* me = P(0, 10);
    P(0, 5)->m_iDemarcacion = 0x200;
    P(0, 6)->m_iDemarcacion = 0x200;
    P(0, 7)->m_iDemarcacion = 0x4000;
    Put(P(0, 5), me->GetPosition() + CQvEVector3(20.0f, 0.0f, 0.0f));
    Put(P(0, 6), me->GetPosition() + CQvEVector3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(me->GetFreeOrganizer(), P(0, 6));
    g_pInDanger = P(0, 6);
    EXPECT_EQ(me->GetFreeOrganizer(), P(0, 5));
    P(0, 5)->m_iDemarcacion = 0x40;
    EXPECT_EQ(me->GetFreeOrganizer(), P(0, 7));
    P(0, 7)->m_iDemarcacion = 0x40;
    EXPECT_EQ(me->GetFreeOrganizer(), nullptr);

    CQvSoccerTeam* team = Team(0);
    SPlayerList others;
    others.Add(P(0, 9));
    PlaceBall(P(1, 10)->GetPosition());
    m_pBall->SetOwner(P(1, 10));
    ASSERT_EQ(team->GetEstimateTime(P(0, 9)), FLT_MAX);
    me->CheckPressEstimates(others, 0.5f, 0.0f);
    EXPECT_EQ(team->GetEstimateTime(P(0, 9)), m_tClock.GetTime());
    EXPECT_EQ(team->GetEstimateTime(me), m_tClock.GetTime());
}

} // namespace
