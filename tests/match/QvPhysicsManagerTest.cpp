#include "match/QvPhysicsManager.h"

#include <gtest/gtest.h>

#include "match/QvAvoidanceSim.h"
#include "match/QvnSimMain.h"

namespace {

// The one manager of a loaded match, freed with the fixture.
class QvPhysicsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvPhysicsManager::Create();
        g_pPhysicsManager->Init();
        // Players standing apart along the touchline, at rest.
        for (int i = 0; i < CQvPhysicsManager::kBodyCount; ++i)
            g_pPhysicsManager->SetPosition(i, CQvEVector3(-30.0f, 0.0f, static_cast<float>(i) * 2.0f - 21.0f));
    }
    void TearDown() override { CQvPhysicsManager::Destroy(); }
};

TEST_F(QvPhysicsManagerTest, CreateAndDestroyAreIdempotent)
{
    CQvPhysicsManager* first = g_pPhysicsManager;
    CQvPhysicsManager::Create();
    EXPECT_EQ(g_pPhysicsManager, first);
    EXPECT_EQ(first->m_pSimulation->GetBodyCount(), 22u);
    EXPECT_EQ(first->m_pSimulation->GetTimeStep(), 1.0f / 60.0f);
    EXPECT_EQ(first->m_pSimulation->GetBody(21).m_fMaxSpeed, g_fWorldScale5);
    EXPECT_EQ(first->m_pSimulation->GetBody(21).m_fRadius, 0.41f);
    CQvPhysicsManager::Destroy();
    EXPECT_EQ(g_pPhysicsManager, nullptr);
    CQvPhysicsManager::Destroy();
    CQvPhysicsManager::Create();
    EXPECT_NE(g_pPhysicsManager, nullptr);
    EXPECT_EQ(g_pPhysicsManager->m_pSimulation->GetBodyCount(), 0u);
    g_pPhysicsManager->Init();
}

TEST_F(QvPhysicsManagerTest, HeightsAreDroppedOnTheWayIn)
{
    g_pPhysicsManager->SetPosition(7, CQvEVector3(1.5f, 2.0f, -3.25f));
    EXPECT_EQ(g_pPhysicsManager->GetPosition(7), CQvEVector3(1.5f, 0.0f, -3.25f));
    g_pPhysicsManager->Update(0.5f);
    EXPECT_EQ(g_pPhysicsManager->GetPosition(7), CQvEVector3(1.5f, 0.0f, -3.25f)); // at rest, alone
    EXPECT_EQ(g_pPhysicsManager->GetPosition(8), CQvEVector3(-30.0f, 0.0f, -5.0f));
}

// A lone player moves by his wished velocity times the scaled step.
TEST_F(QvPhysicsManagerTest, LoneBodyMovesByItsVelocityTimesTheStep)
{
    for (float scale : {1.0f, 0.3f})
    {
        SCOPED_TRACE(scale);
        g_pPhysicsManager->SetTimeStep(scale / 60.0f);
        g_pPhysicsManager->SetPosition(0, CQvEVector3(0.0f, 0.0f, 0.0f));
        g_pPhysicsManager->SetPreferredVelocity(0, CQvEVector3(3.0f, 9.0f, -1.5f));
        g_pPhysicsManager->Update(1.0f);
        const CQvEVector3 p = g_pPhysicsManager->GetPosition(0);
        EXPECT_FLOAT_EQ(p.x, 3.0f * scale / 60.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_FLOAT_EQ(p.z, -1.5f * scale / 60.0f);
    }
}

TEST_F(QvPhysicsManagerTest, PlayersHalfAMetreApartArePushedApart)
{
    g_pPhysicsManager->SetPosition(3, CQvEVector3(10.0f, 0.0f, 0.0f));
    g_pPhysicsManager->SetPosition(14, CQvEVector3(10.0f, 0.0f, 0.5f));
    g_pPhysicsManager->Update(0.0f);
    const CQvEVector3 home = g_pPhysicsManager->GetPosition(3);
    const CQvEVector3 away = g_pPhysicsManager->GetPosition(14);
    EXPECT_GT(away.z - home.z, 0.5f);
    EXPECT_NEAR(home.x, 10.0f, 1e-5f);
    EXPECT_NEAR(away.x, 10.0f, 1e-5f);
}

} // namespace
