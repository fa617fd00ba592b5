// A player leaving the pitch during a match: the team's reorganisation, what
// still names him afterwards, and the team's line queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/QvEvent.h"
#include "match/MatchFixture.h"
#include "match/QvMessageQueue.h"
#include "match/QvPhysicsManager.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPlayerCrownEffect.h"
#include "matchsim/QvnPartePartido.h"

namespace {
using D = E_DEMARCACION;

class QvSoccerTeamReorgTest : public MatchPitchFixture
{
protected:
    void SetUp() override
    {
        MatchPitchFixture::SetUp();
        m_tClock.m_fTime = 600.0f;
        m_tClock.m_iMinute = 10;
    }
    // Both teams as a new match load leaves them, the home side run by its
    // user; every player's steering marked, which only a rebuilt tree clears.
    void Restart()
    {
        m_pCamp->Start();
        m_pCamp->m_pFirstHumanTeam = Team(0);
        for (int t = 0; t < 2; ++t)
            for (int32_t i = 0; i < Team(t)->m_tPlayers.Size(); ++i)
                Player(t, i)->m_tSeek.m_bActive = true;
    }
};
} // namespace

TEST_F(QvSoccerTeamReorgTest, ALeavingPlayerIsReplacedByTheTableOfHisLine)
{
    // Scheme 0: POR, LD, CD, CI, LI, ID, MCO, II, ED, DC, EI.
    struct Change
    {
        D from;
        D to;
    };
    const struct
    {
        D leaving;
        std::vector<Change> changes;
    } cases[] = {
        // The left centre-back: the left interior drops back, the left winger comes into midfield.
        {QVN_DEMARCACION_CENTRALIZQUIERDO,
         {{QVN_DEMARCACION_INTERIORIZQUIERDO, QVN_DEMARCACION_CENTRALIZQUIERDO},
          {QVN_DEMARCACION_EXTREMOIZQUIERDO, QVN_DEMARCACION_INTERIORIZQUIERDO}}},
        {QVN_DEMARCACION_CENTRALDERECHO,
         {{QVN_DEMARCACION_INTERIORDERECHO, QVN_DEMARCACION_CENTRALDERECHO},
          {QVN_DEMARCACION_EXTREMODERECHO, QVN_DEMARCACION_INTERIORDERECHO}}},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR,
         {{QVN_DEMARCACION_DELANTEROCENTRO, QVN_DEMARCACION_MEDIOCENTROORGANIZADOR}}},
        // A forward leaves a hole.
        {QVN_DEMARCACION_EXTREMODERECHO, {}},
        // The goalkeeper: the first of the pitch's priority order goes in goal.
        {QVN_DEMARCACION_PORTERO, {{QVN_DEMARCACION_DELANTEROCENTRO, QVN_DEMARCACION_PORTERO}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.leaving);
        Restart();
        CQvSoccerTeam* team = Team(1);
        CQvSoccerPlayer* leaving = Find(1, c.leaving);
        ASSERT_NE(leaving, nullptr);
        std::vector<CQvSoccerPlayer*> movers;
        for (const Change& change : c.changes)
            movers.push_back(Find(1, change.from));
        leaving->m_bSentOff = true;
        leaving->LeavePitch();

        EXPECT_FALSE(leaving->m_bSentOff);
        EXPECT_FALSE(team->m_tPlayers.Contains(leaving));
        EXPECT_TRUE(team->m_tOffPitchPlayers.Contains(leaving));
        ASSERT_EQ(team->m_tPlayers.Size(), 10);
        for (size_t k = 0; k < movers.size(); ++k)
        {
            ASSERT_NE(movers[k], nullptr);
            EXPECT_EQ(movers[k]->m_iDemarcacion, c.changes[k].to);
            // He can go back to his own place later.
            EXPECT_TRUE(movers[k]->m_bSavedPlacement);
            EXPECT_EQ(movers[k]->m_iSavedDemarcacion, c.changes[k].from);
        }
        // Exactly the players who changed got a new tree.
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* p = Player(1, i);
            const bool moved = std::find(movers.begin(), movers.end(), p) != movers.end();
            EXPECT_EQ(p->m_tSeek.m_bActive, !moved) << p->m_iDemarcacion;
            EXPECT_EQ(p->m_iCurrentLineupIndex, i);
        }
        if (c.leaving == QVN_DEMARCACION_PORTERO)
        {
            EXPECT_EQ(team->m_pGoalkeeper, movers[0]);
        }
    }
}

TEST_F(QvSoccerTeamReorgTest, TheUsersOwnSideIsNeverReorganised)
{
    Restart();
    Find(0, QVN_DEMARCACION_CENTRALIZQUIERDO)->LeavePitch();
    ASSERT_EQ(Team(0)->m_tPlayers.Size(), 10);
    for (int32_t i = 0; i < 10; ++i)
    {
        EXPECT_TRUE(Player(0, i)->m_tSeek.m_bActive);
        EXPECT_EQ(Player(0, i)->m_iDemarcacion, CQvnTactica::GetDemarcacionFromEsquema(0, i < 3 ? i : i + 1));
    }
}

TEST_F(QvSoccerTeamReorgTest, WithoutAUserOpponentOnlyTheListsChange)
{
    Restart();
    m_pCamp->m_pFirstHumanTeam = nullptr;
    CQvSoccerTeam* team = Team(1);
    CQvSoccerPlayer* keeper = team->m_pGoalkeeper;
    ASSERT_EQ(keeper, Player(1, 0));
    keeper->LeavePitch();
    // The first player left in the list is the goalkeeper before any replacement.
    EXPECT_EQ(team->m_pGoalkeeper, Player(1, 0));
    EXPECT_EQ(Player(1, 0)->m_iDemarcacion, QVN_DEMARCACION_LATERALDERECHO);
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        EXPECT_TRUE(Player(1, i)->m_tSeek.m_bActive);

    // He goes off as a substitution in this period, no injury booked.
    const TCambios& changes = m_tFixture.GetUltimaParte()->GetCambios(false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].jugadorSale, keeper->m_pJugador);
    EXPECT_EQ(changes[0].jugadorEntra, nullptr);
    EXPECT_EQ(changes[0].minuto, 10);

    // The match's end brings him back into the list and stops everybody.
    team->StopPlayers();
    EXPECT_EQ(team->m_tPlayers.Size(), 11);
    EXPECT_EQ(team->m_tOffPitchPlayers.Size(), 0);
    EXPECT_EQ(keeper->m_pBehaviour, nullptr);
}

TEST_F(QvSoccerTeamReorgTest, NothingNamesAPlayerWhoLeftThePitch)
{
    Restart();
    CQvSoccerTeam* team = Team(1);
    CQvSoccerTeam* rival = Team(0);
    CQvSoccerPlayer* him = Find(1, QVN_DEMARCACION_DELANTEROCENTRO);
    CQvSoccerPlayer* mate = Find(1, QVN_DEMARCACION_EXTREMOIZQUIERDO);
    CQvSoccerPlayer* marker = Find(0, QVN_DEMARCACION_CENTRALDERECHO);

    // Delayed kicks: one to him, one to a teammate passing to him, one that
    // has nothing to do with him.
    CQvMessageQueue<CQvKickDesc> queue;
    CQvEvent<CQvKickDesc> pass(1, "IN_PASS_REORG");
    std::vector<CQvSoccerPlayer*> delivered;
    pass.SubscribeFn(him, [&delivered](const CQvKickDesc& k) { delivered.push_back(k.m_pReceiver); });
    pass.SubscribeFn(mate, [&delivered](const CQvKickDesc& k) { delivered.push_back(k.m_pReceiver); });
    CQvKickDesc toHim, aboutHim, other;
    aboutHim.m_pReceiver = him;
    other.m_pReceiver = mate;
    pass.SendDelayed(him, toHim, 1.0f, 0);
    pass.SendDelayed(mate, aboutHim, 1.0f, 0);
    pass.SendDelayed(mate, other, 1.0f, 0);
    ASSERT_EQ(queue.GetCount(), 3u);

    // The pitch, the team, the rival's marking and the registries name him.
    m_pCamp->GetFieldEffects().push_back(new CQvPlayerCrownEffect(5.0f, him));
    m_pCamp->GetFieldEffects().push_back(new CQvPlayerCrownEffect(5.0f, mate));
    m_pCamp->m_pLastOutfieldOwner = m_pCamp->m_pPassReceiver = m_pCamp->m_pHighlightedPlayer = him;
    m_pCamp->m_pBusyPlayer = m_pCamp->m_pCornerTaker = m_pCamp->m_pCornerReceiver = him;
    team->m_pPassReceiver = team->m_pOffsidePlayer = team->m_pRematador = team->m_pHoldingPlayer = him;
    team->m_tBallPursuers.Add(him);
    team->m_pBallPursuers->Register(him, 600.0f);
    team->m_pCutOpponentAskers->Register(him, 600.0f);
    rival->m_vecMarkingGroups.push_back({0, him, {marker}, rival});
    marker->m_pMarkedRival = him;
    team->m_vecMarkingGroups.push_back({0, marker, {him, mate}, team});
    him->m_pMarkedRival = marker;

    him->LeavePitch();

    EXPECT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(m_pCamp->GetFieldEffects().size(), 1u);
    EXPECT_EQ(him->m_uCrownFlag, 0);
    EXPECT_EQ(mate->m_uCrownFlag, 1);
    for (CQvSoccerPlayer* slot :
         {m_pCamp->m_pLastOutfieldOwner, m_pCamp->m_pPassReceiver, m_pCamp->m_pHighlightedPlayer,
          m_pCamp->m_pBusyPlayer, m_pCamp->m_pCornerTaker, m_pCamp->m_pCornerReceiver, team->m_pPassReceiver,
          team->m_pOffsidePlayer, team->m_pRematador, team->m_pHoldingPlayer})
        EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(team->m_tBallPursuers.Contains(him));
    EXPECT_FALSE(team->m_tPlayersByBallTime.Contains(him));
    EXPECT_FALSE(team->m_tPlayersByDepth.Contains(him));
    EXPECT_EQ(team->m_pBallPursuers->GetEntryCount(), 0u);
    EXPECT_EQ(team->m_pCutOpponentAskers->GetEntryCount(), 0u);
    EXPECT_TRUE(rival->m_vecMarkingGroups.empty());
    EXPECT_EQ(marker->m_pMarkedRival, nullptr);
    ASSERT_EQ(team->m_vecMarkingGroups.size(), 1u);
    EXPECT_EQ(team->m_vecMarkingGroups[0].m_lstMarkers, std::vector<CQvSoccerPlayer*>{mate});

    // What is left is delivered and names only the teammate.
    m_tClock.m_fTime += 2.0f;
    queue.Deliver();
    EXPECT_EQ(delivered, std::vector<CQvSoccerPlayer*>{mate});
    // Leaving twice changes nothing more.
    him->LeavePitch();
    EXPECT_EQ(team->m_tOffPitchPlayers.Size(), 1);
}

// A restart stands the players where it places them: after a player has
// left, those after him in the list still move their own bodies, which their
// update reads back, on either side.
TEST_F(QvSoccerTeamReorgTest, AfterAPlayerLeftEachPlacedPlayerMovesHisOwnBody)
{
    const bool created = g_pPhysicsManager == nullptr;
    if (created)
    {
        CQvPhysicsManager::Create();
        g_pPhysicsManager->Init();
    }
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        Restart();
        m_pCamp->m_pFirstHumanTeam = nullptr;
        Find(t, QVN_DEMARCACION_CENTRALIZQUIERDO)->LeavePitch();
        ASSERT_EQ(Team(t)->m_tPlayers.Size(), 10);
        // Every body of both sides somewhere no placement puts anybody.
        for (int b = 0; b < CQvPhysicsManager::kBodyCount; ++b)
            g_pPhysicsManager->SetPosition(b, CQvEVector3(-40.0f, 0.0f, static_cast<float>(b)));
        for (int32_t i = 0; i < Team(t)->m_tPlayers.Size(); ++i)
            Player(t, i)->Teleport(CQvEVector3(static_cast<float>(i), 0.0f, 10.0f + static_cast<float>(t)));
        for (int32_t i = 0; i < Team(t)->m_tPlayers.Size(); ++i)
        {
            const CQvEVector3 body = g_pPhysicsManager->GetPosition(Player(t, i)->m_iAgentId);
            EXPECT_FLOAT_EQ(body.x, static_cast<float>(i)) << "player " << i;
            EXPECT_FLOAT_EQ(body.z, 10.0f + static_cast<float>(t)) << "player " << i;
        }
        // The rival side's bodies are left alone.
        for (int32_t i = 0; i < Team(1 - t)->m_tPlayers.Size(); ++i)
            EXPECT_FLOAT_EQ(g_pPhysicsManager->GetPosition(Player(1 - t, i)->m_iAgentId).x, -40.0f);
        Team(t)->StopPlayers();
    }
    if (created)
        CQvPhysicsManager::Destroy();
}

TEST_F(QvSoccerTeamReorgTest, LineQueriesReadTheLastLineAndTheLinesAhead)
{
    Restart();
    CQvSoccerTeam* team = Team(0);
    // The home side defends the goal at negative z in the first period.
    ASSERT_EQ(team->GetDefendedSide(), 1);
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        Player(0, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, -40.0f + static_cast<float>(i));
    CQvSoccerPlayer* rightBack = Find(0, QVN_DEMARCACION_LATERALDERECHO);
    // The goalkeeper and the agent asked about are left out.
    EXPECT_EQ(team->GetLastLineDepth(-1), -39.0f);
    EXPECT_EQ(team->GetLastLineDepth(rightBack->m_iAgentId), -38.0f);
    EXPECT_EQ(team->GetLastLineDepthExcluding(rightBack), -38.0f);

    // Forwards have nobody ahead; a right-back's nearest cell ahead is the right interior's.
    EXPECT_EQ(team->GetNearestPlayerAhead(Find(0, QVN_DEMARCACION_DELANTEROCENTRO)), nullptr);
    EXPECT_EQ(team->GetNearestPlayerAhead(rightBack), Find(0, QVN_DEMARCACION_INTERIORDERECHO));
    EXPECT_EQ(team->GetNearestPlayerAhead(Find(0, QVN_DEMARCACION_INTERIORDERECHO)),
              Find(0, QVN_DEMARCACION_EXTREMODERECHO));

    // Points by their distance to the rival goal line (positive z for the home side).
    TQvEDArray<CQvEVector3> points;
    EXPECT_TRUE(team->PickPointByGoalLineDistance(points, false) == CQvEVector3(0.0f, 0.0f, 0.0f));
    for (float z : {10.0f, 30.0f, -5.0f, 30.0f})
        points.Append(CQvEVector3(z, 0.0f, z));
    EXPECT_TRUE(team->PickPointByGoalLineDistance(points, false) == CQvEVector3(30.0f, 0.0f, 30.0f));
    EXPECT_TRUE(team->PickPointByGoalLineDistance(points, true) == CQvEVector3(-5.0f, 0.0f, -5.0f));

    // Only the goalkeeper left: no last line.
    while (team->m_tPlayers.Size() > 1)
    {
        team->m_tOffPitchPlayers.Add(Player(0, 1));
        team->m_tPlayers.RemoveAt(1, false);
    }
    EXPECT_EQ(team->GetLastLineDepth(-1), 0.0f);
}

TEST_F(QvSoccerTeamReorgTest, APlayerSentOffEarlierStartsTheNextPeriodOffThePitch)
{
    CQvnJugador* sentOff = m_pAway->GetJugadorPorTitularidad(3);
    m_tFixture.GetUltimaParte()->GetRojas(false).push_back({sentOff, 30, 0, nullptr});
    Restart();
    CQvSoccerTeam* team = Team(1);
    ASSERT_EQ(team->m_tPlayers.Size(), 10);
    ASSERT_EQ(team->m_tOffPitchPlayers.Size(), 1);
    CQvSoccerPlayer* off = team->m_tOffPitchPlayers.m_arrPlayers[0];
    EXPECT_EQ(off->m_pJugador, sentOff);
    EXPECT_TRUE(off->m_bWithdrawn);
    EXPECT_EQ(off->m_pBehaviour, nullptr);
    EXPECT_EQ(team->FindPlayerByJugador(sentOff), nullptr);
}
