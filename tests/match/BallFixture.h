#pragma once
// The match of the state tests with the real ball in place of the fake one:
// its events reach the real Match state, its contacts the fake players.
#include <memory>
#include <string>
#include <vector>

#include "core/QvEventManager.h"
#include "match/MatchFakes.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvPitchGrid.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "scene/ModelFixtures.h"
#include "scene/QvE3DObject.h"
#include "scene/trees/QvEGeometryTree.h"

class BallFixture : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        delete m_pBall;
        m_pBall = nullptr;
        m_pReal = new CQvBall;
        m_pReal->m_fRadius = kRadius;
        m_pReal->m_tGridBox.halfX = m_pReal->m_tGridBox.halfZ = kRadius;
        m_tSim.m_pBall = m_pReal;
        StartMatch();
        for (auto& p : m_arrPlayers)
            p->m_bBehaviour = false;
        // Every player far away from the play unless a test moves him.
        for (auto& p : m_arrPlayers)
            p->m_tPosition = CQvEVector3(-25.0f, 0.0f, -40.0f);
        m_pCamp->m_pGrid->Build();
    }

    void TearDown() override
    {
        for (auto& body : m_arrBodies)
            body->SetModel(CQvEModel());
        m_arrBodies.clear();
        m_tSim.Shutdown();
        m_tSim.m_pBall = nullptr;
        delete m_pReal;
        m_pReal = nullptr;
        MatchStatesFixture::TearDown();
    }

    CQvBall& Ball() { return *m_pReal; }

    // Places the ball at rest at the point.
    void PlaceBall(const CQvEVector3& at, const CQvEVector3& velocity = CQvEVector3(0, 0, 0))
    {
        CQvBall& b = Ball();
        b.ResetFlight();
        b.m_tFlight.outPosition = at;
        b.m_tFlight.prevOutPosition = at;
        b.m_tFlight.position = at;
        b.m_tFlight.SetVelocity(velocity);
        b.m_tFlight.force = CQvEVector3(0, 0, 0);
        b.PredictPath();
    }

    // Gives the player a body at his position that the ball can touch: a
    // triangle 2 m wide and 2 m high facing along z, filed in the pitch grid
    // under his body index as his own update will.
    void GiveBody(int team, int slot)
    {
        FakePlayer* player = Player(team, slot);
        const int32_t cell = m_pCamp->m_pGrid->GetCellIndex(player->m_tPosition);
        m_pCamp->m_pGrid->m_lstCells[static_cast<size_t>(cell)].m_setOccupants.insert(player->m_iAgentId);
        CQvEModel model = SkinnedModel(("MOD_Body" + std::to_string(m_arrBodies.size())).c_str(), 1,
                                       {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{}, {}, {}});
        auto body = std::make_unique<CQvSoccerPlayerModel>();
        body->SetModel(model);
        body->SetPosition(player->m_tPosition);
        auto* tree = new CQvEBallTree;
        tree->SetOwner(body.get());
        tree->LoadOrBuild("", "", false);
        model.SetBallTree(tree);
        player->m_pModel = body.get();
        m_arrBodies.push_back(std::move(body));
    }

    void SetNow(float t) { g_pMatchClock->m_fTime = t; }

    static constexpr float kRadius = 0.11f;
    CQvBall* m_pReal = nullptr;
    std::vector<std::unique_ptr<CQvSoccerPlayerModel>> m_arrBodies;
};
