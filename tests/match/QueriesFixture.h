#pragma once
// Two real match teams of eleven in a fixed formation on a real pitch, with a
// ball and a settable clock: the frozen formations of the player and team
// query tests.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "match/MatchFixture.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

// A formation of eleven for the side defending the positive-z goal (side 0);
// side 1 stands mirrored through the centre spot. Slot 0 is the goalkeeper.
struct SSlot
{
    float x, z;
    int32_t demarcation;
};
inline constexpr SSlot kFormation[11] = {
    {0.0f, 50.0f, 0x1},   {20.0f, 35.0f, 0x2},    {-20.0f, 35.0f, 0x4},   {6.0f, 38.0f, 0x20},
    {-6.0f, 38.0f, 0x10}, {12.0f, 20.0f, 0x40},   {-12.0f, 20.0f, 0x400}, {0.0f, 22.0f, 0x4000},
    {15.0f, 5.0f, 0x800}, {-15.0f, 5.0f, 0x2000}, {0.0f, 3.0f, 0x100},
};

// Two real match teams of eleven on a real pitch, a ball and a clock; the
// pitch owns the teams, the teams their players.
class QueriesFixture : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        g_pMatchClock = &m_tClock;
        m_tClock.m_fTime = 100.0f;
        BuildPitch(false);
    }

    void TearDown() override
    {
        FreePitch();
        g_pMatchClock = nullptr;
        MatchFixture::TearDown();
    }

    // The team of side t; a fixture may give it its own kind of team.
    virtual CQvSoccerTeam* MakeTeam(int32_t t, CQvGoal* goal, CQvCampSide* side)
    {
        return new CQvSoccerTeam(t, goal, side);
    }

    // A new pitch, ball and teams in the formation. The players' addresses
    // rise with their line-up order, or fall with it when backwards.
    void BuildPitch(bool backwards)
    {
        m_pCamp = new CQvCamp;
        m_pBall = new CQvBall;
        g_pBall = m_pBall;
        for (int32_t t = 0; t < 2; ++t)
        {
            CQvSoccerTeam* team = MakeTeam(t, m_pCamp->m_apGoals[t], &m_pCamp->m_aSides[t]);
            team->m_pStats = new CQvnTeamStats;
            CQvSoccerPlayer* players[11];
            for (int32_t k = 0; k < 11; ++k)
                players[k] = new CQvSoccerPlayer;
            std::sort(players, players + 11, std::less<CQvSoccerPlayer*>());
            if (backwards)
                std::reverse(players, players + 11);
            for (int32_t i = 0; i < 11; ++i)
            {
                CQvSoccerPlayer* p = players[i];
                p->m_pTeam = team;
                p->m_iAgentId = t * 11 + i;
                p->m_iDemarcacion = kFormation[i].demarcation;
                p->m_strName = ((t == 0 ? "a" : "b") + std::to_string(i)).c_str();
                team->AddPlayer(p);
            }
            team->m_pGoalkeeper = team->m_tPlayers.m_arrPlayers[0];
            m_pCamp->m_pTeams[t] = team;
            m_pCamp->m_arrTeams.Append(team);
        }
        Form();
        PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    }

    void FreePitch()
    {
        delete m_pBall;
        m_pBall = nullptr;
        g_pBall = nullptr;
        delete m_pCamp;
        m_pCamp = nullptr;
    }

    CQvSoccerTeam* Team(int t) { return m_pCamp->m_pTeams[t]; }
    CQvSoccerPlayer* P(int t, int i) { return Team(t)->m_tPlayers.m_arrPlayers[i]; }
    // The formation: side 1 (team 1) is side 0's mirror image.
    void Form()
    {
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                Put(P(t, i), Mirror(t, CQvEVector3(kFormation[i].x, 0.0f, kFormation[i].z)));
    }
    static CQvEVector3 Mirror(int t, const CQvEVector3& v) { return t == 0 ? v : CQvEVector3(-v.x, v.y, -v.z); }
    static void Put(CQvSoccerPlayer* p, const CQvEVector3& at)
    {
        p->m_tPosition = p->m_tPrevPosition = at;
        p->m_tFacing = CQvEVector3(0.0f, 0.0f, p->m_pTeam->GetDefendedSide() == 0 ? -1.0f : 1.0f);
    }
    // Every player of the team far away at the positive-z end, behind the play of team 0.
    void Clear(int t)
    {
        for (int i = 0; i < 11; ++i)
            Put(P(t, i), CQvEVector3(-28.0f + 5.0f * i, 0.0f, 51.0f));
    }
    // Every zone of every player of side t spans the whole pitch, so that a
    // pass to him is decided by the lanes alone.
    void OpenZones(int t)
    {
        SZona pitch;
        pitch.SetCorners(CQvEVector3(-30.0f, 0.0f, 52.45f), CQvEVector3(30.0f, 0.0f, 52.45f),
                         CQvEVector3(30.0f, 0.0f, -52.45f), CQvEVector3(-30.0f, 0.0f, -52.45f));
        for (int i = 0; i < 11; ++i)
        {
            CQvSoccerPlayer* p = P(t, i);
            p->m_tZona = p->m_tZonaInfluencia = p->m_tZonaB = p->m_tZonaD = p->m_tZonaE = pitch;
        }
    }
    void PlaceBall(const CQvEVector3& at)
    {
        m_pBall->SetOwner(nullptr);
        m_pBall->m_tFlight.outPosition = at;
        m_pBall->SetPosition(at);
    }
    static std::vector<int32_t> Ids(const SPlayerList& list)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < list.Size(); ++i)
            ids.push_back(list.m_arrPlayers[i]->m_iAgentId % 11);
        return ids;
    }

    CQvMatchClock m_tClock;
    CQvCamp* m_pCamp = nullptr;
    CQvBall* m_pBall = nullptr;
};
