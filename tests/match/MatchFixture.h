#pragma once
// A headless match: the game's main object with a current fixture between
// two clubs of eleven, the match controller, a seeded generator and a clock
// the test sets. Later match tests extend it with the pitch, the ball and the
// match teams.
#include <initializer_list>
#include <memory>

#include "club/ClubTestWorld.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "match/QvPhysicsManager.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartido.h"
#include "scene/model/QvEModel.h"

class MatchFixture : public ClubWorld
{
protected:
    static constexpr int32_t kScheme = 0;

    void SetUp() override
    {
        ClubWorld::SetUp();
        m_pHome = EquipoCompleto(kScheme, {60, 60, 60, 60, 60}, 1);
        m_pAway = EquipoCompleto(kScheme, {55, 55, 55, 55, 55}, 2);
        m_tFixture.Init(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga", 1);
        m_tMain.m_pPartidoActual = &m_tFixture;
        g_pQvnMain = &m_tMain;
        g_pQvnSimMain = &m_tSim;
        Seed(1234);
    }

    void TearDown() override
    {
        m_tSim.Shutdown();
        // A match left mid-play keeps its delayed-message queues and its physics
        // until the next load; the next suite's own queue of a payload type would
        // not install, and its physics would start on a manager with bodies.
        DeleteMatchMessageQueues();
        CQvPhysicsManager::Destroy();
        // The players' dressed models, built on whatever folder this test had,
        // are not found by the next test under the same key.
        CQvEModel::PurgeCache(true);
        g_pQvnSimMain = nullptr;
        g_pQvnMain = nullptr;
        ClubWorld::TearDown();
    }

    // The same draws on every run: the engine's generator and the C one.
    static void Seed(uint32_t seed)
    {
        g_RandomState = seed;
        QvSRand(seed);
    }

    // The time a test gives the match, in seconds.
    float Now() const { return m_fClock; }
    void Advance(float seconds) { m_fClock += seconds; }

    CQvnMain m_tMain;
    CQvnSimMain m_tSim;
    CQvnPartido m_tFixture;
    CQvnEquipo* m_pHome = nullptr;
    CQvnEquipo* m_pAway = nullptr;
    float m_fClock = 0.0f;
};

// A dead-ball spot of a fixture table: its role, whether it is for the side
// taking the set piece, and its point on the ground.
struct SFixtureSpot
{
    int32_t role;
    bool attacking;
    float x, z;
};

// The side record's table replaced by the fixture's spots, in order, all free.
inline void SetDeadBallTable(CQvCampSide& side, int32_t table, std::initializer_list<SFixtureSpot> spots)
{
    TQvEDArray<CQvDeadBallPosition>& t = side.GetTable(table);
    t.SetCount(0);
    for (const SFixtureSpot& s : spots)
    {
        CQvDeadBallPosition spot;
        spot.m_vPosition = CQvEVector3(s.x, 0.0f, s.z);
        spot.m_iRoleMask = s.role;
        spot.m_bAttacking = s.attacking;
        t.Append(spot);
    }
}

// The same match on a real pitch manager, both teams started from the two
// fixture clubs as the match load starts them, in the fixture's first period.
class MatchPitchFixture : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        // Effects that leave every value as it is; traits the tests can add.
        ASSERT_EQ(m_tHost.Run(R"(
function Event(flag)
  local e = {flag = flag}
  e.__call = function(self, v, a) return v end
  e.Clear = function(self) end
  return e
end
function Map() return {} end
local T = getmetatable(TraitList())
function T:Add(n) self.names[#self.names + 1] = n end
function T:Eval(n) end
)"),
                  "");
        CQvEventManager::Init();
        // The first period, without goals.
        m_tFixture.SetGoles(0, 0);
        g_pMatchClock = &m_tClock;
        m_pCamp = std::make_unique<CQvCamp>();
        m_tSim.m_pCamp = m_pCamp.get();
        m_pCamp->Start();
    }
    void TearDown() override
    {
        // As the match unload does: the players taken off come back to be deleted with their team.
        m_pCamp->Stop();
        m_tSim.m_pCamp = nullptr;
        m_pCamp.reset();
        g_pMatchClock = nullptr;
        CQvEventManager::Shutdown();
        MatchFixture::TearDown();
    }

    CQvSoccerTeam* Team(int t) { return m_pCamp->m_pTeams[t]; }
    CQvSoccerPlayer* Player(int t, int i) { return Team(t)->m_tPlayers.m_arrPlayers[i]; }
    // The first player of the team in that demarcation, or null.
    CQvSoccerPlayer* Find(int t, int32_t demarcation)
    {
        for (int32_t i = 0; i < Team(t)->m_tPlayers.Size(); ++i)
            if (Player(t, i)->m_iDemarcacion == demarcation)
                return Player(t, i);
        return nullptr;
    }

    // The match clock the test sets.
    CQvMatchClock m_tClock;
    std::unique_ptr<CQvCamp> m_pCamp;
};
