// The match team's start through the pitch manager's start, the binding of
// match players to club players, the team's queries and orderings and its
// placement helpers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Lua/QvnEventFunction.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvEventManager.h"
#include "match/MatchFixture.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnMarcajes.h"
#include "support/TraceCapture.h"

namespace {
// An effect rule that takes 10 off whatever it is given.
const char kEffectScripts[] = R"(
function Event(flag)
  local e = {flag = flag}
  e.__call = function(self, v, a) if type(v) == 'number' then return v - 10 end return v end
  e.Clear = function(self) end
  return e
end
function Map() return {} end
)";

SPlayerList ListOf(std::initializer_list<CQvSoccerPlayer*> players)
{
    SPlayerList list;
    for (CQvSoccerPlayer* p : players)
        list.Add(p);
    return list;
}

bool HasLineWith(const CTraceCapture& trace, const std::string& text)
{
    for (const std::string& line : trace.Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void ExpectPoint(const CQvEVector3& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

// Two fixture clubs on a real pitch manager, started as the match load starts it.
class QvSoccerTeamStartTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        ASSERT_EQ(m_tHost.Run(kEffectScripts), "");
        CQvEventManager::Init();
        m_pCamp = std::make_unique<CQvCamp>();
    }
    void TearDown() override
    {
        m_pCamp->Stop();
        m_pCamp.reset();
        CQvEventManager::Shutdown();
        MatchFixture::TearDown();
    }

    CQvSoccerTeam* Team(int t) { return m_pCamp->m_pTeams[t]; }
    CQvSoccerPlayer* Player(int t, int i) { return Team(t)->m_tPlayers.m_arrPlayers[i]; }

    std::unique_ptr<CQvCamp> m_pCamp;
};
} // namespace

TEST_F(QvSoccerTeamStartTest, ThePitchStartBindsBothSidesToTheirClubs)
{
    // A forward of 95 with a training bonus of 10 rates 0.99; his teammate's
    // effect takes 10 off before the rating.
    CQvnJugador* fast = m_pHome->GetJugadorPorTitularidad(10);
    fast->m_aParametros[E_PARAM_VELOCIDAD].act = 95;
    fast->m_aParametros[E_PARAM_VELOCIDAD].mod = 10;
    CQvnJugador* slowed = m_pHome->GetJugadorPorTitularidad(9);
    slowed->m_aParametros[E_PARAM_VELOCIDAD].act = 95;
    slowed->m_aParametros[E_PARAM_VELOCIDAD].mod = 10;
    slowed->m_tEfectos.Get("Velocidad");

    m_pCamp->Start();

    ASSERT_EQ(m_pCamp->m_arrTeams.count, 2u);
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        CQvSoccerTeam* team = Team(t);
        CQvnEquipo* club = t == 0 ? m_pHome : m_pAway;
        EXPECT_EQ(team->m_pEquipo, club);
        ASSERT_EQ(team->m_tPlayers.Size(), 11);
        for (int i = 0; i < 11; ++i)
        {
            CQvSoccerPlayer* p = Player(t, i);
            CQvnJugador* j = club->GetJugadorPorTitularidad(static_cast<uint32_t>(i));
            EXPECT_EQ(p->m_pJugador, j);
            EXPECT_STREQ(p->GetName(), j->m_sNombreC.c_str());
            EXPECT_EQ(p->m_pTeam, team);
            EXPECT_EQ(p->m_iAgentId, i + 11 * t);
            EXPECT_EQ(p->m_iDemarcacion, CQvnTactica::GetDemarcacionFromEsquema(kScheme, i));
            EXPECT_EQ(p->m_iCurrentLineupIndex, i);
            EXPECT_EQ(p->m_iFirstLineupIndex, i);
            // He stands on the cell PlacePlayer gives his line-up index.
            int32_t x = 0, y = 0;
            CQvnTactica::GetCasillaFromEsquema(kScheme, i, x, y);
            EXPECT_EQ(p->m_uGridColumn, static_cast<uint32_t>(x));
            EXPECT_EQ(p->m_uGridRow, static_cast<uint32_t>(y));
            EXPECT_EQ(p->m_tFormationSlot.m_iEsquema, kScheme);
            EXPECT_EQ(p->m_tFormationSlot.m_iLineupIndex, i);
            EXPECT_FALSE(p->m_bWithdrawn);
        }
        EXPECT_EQ(team->m_pGoalkeeper, Player(t, 0));
        EXPECT_EQ(team->m_pGoalkeeper->m_iDemarcacion, QVN_DEMARCACION_PORTERO);
        EXPECT_EQ(team->m_pRivalGoal, Team(1 - t)->m_pOwnGoal);
        EXPECT_NE(team->m_pBallPursuers, nullptr);
        EXPECT_EQ(team->m_fMaxPlayerSpeed, CQvSoccerTeam::GetMaxSpeedInList(&team->m_tPlayers));
        // Nobody manages either side: ten cards of 10 s.
        EXPECT_EQ(team->m_arrCards.count, 10u);
        EXPECT_EQ(team->m_mapCardsByKind.size(), 10u);
        EXPECT_EQ(team->GetCardTime(0), 10.0f);
        // Without managers slot 0 is the computer's team, with the faded discs.
        EXPECT_STREQ(team->m_strDiscTexture.c_str(), t == 0 ? "ChapaAB" : "ChapaAA");
        EXPECT_EQ(team->m_bDiscHighlight, t == 1);
    }
    EXPECT_FLOAT_EQ(Player(0, 10)->m_fVelocidad, 0.99f);
    EXPECT_FLOAT_EQ(Player(0, 9)->m_fVelocidad, 0.89f);
    EXPECT_FLOAT_EQ(Player(0, 3)->m_fVelocidad, 0.60f);
    EXPECT_FLOAT_EQ(Player(1, 3)->m_fDefensa, 0.55f);
    EXPECT_EQ(Player(0, 10)->m_iTiroAttr, 60);

    // A second start re-uses the same players.
    std::vector<CQvSoccerPlayer*> before;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            before.push_back(Player(t, i));
    m_pCamp->Start();
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(Player(t, i), before[static_cast<size_t>(t * 11 + i)]);
}

TEST_F(QvSoccerTeamStartTest, PlayersAheadOfAPointAreMeasuredTowardsTheTeamsRivalGoal)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(0);
    const float towards = team->GetDefendedSide() == 0 ? -1.0f : 1.0f;
    SPlayerList all;
    for (int i = 1; i <= 3; ++i)
    {
        Player(0, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, towards * 10.0f * static_cast<float>(i - 2));
        Player(0, i)->SetPredictedPosition(CQvEVector3(0.0f, 0.0f, -towards * 10.0f * static_cast<float>(i - 2)));
        all.Add(Player(0, i));
    }
    SPlayerList predicted, current;
    team->GetPlayersAheadOf(all, CQvEVector3(0.0f, 0.0f, 0.0f), predicted, current, 1);
    ASSERT_EQ(current.Size(), 1);
    EXPECT_EQ(current.m_arrPlayers[0], Player(0, 3));
    ASSERT_EQ(predicted.Size(), 1);
    EXPECT_EQ(predicted.m_arrPlayers[0], Player(0, 1));
    // Nobody is ahead of a side without its keeper.
    team->m_pGoalkeeper = nullptr;
    team->GetPlayersAheadOf(all, CQvEVector3(0.0f, 0.0f, 0.0f), predicted, current, 1);
    EXPECT_EQ(current.Size() + predicted.Size(), 0);
}

TEST_F(QvSoccerTeamStartTest, AnUnsupportedSchemePlaysAsSchemeOneWithATraceLine)
{
    m_pAway->GetTactica().m_iNumPredefEsquema = 15;
    CTraceCapture trace;
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(1);
    ASSERT_EQ(team->m_tPlayers.Size(), 11);
    for (int i = 0; i < 11; ++i)
    {
        CQvSoccerPlayer* p = Player(1, i);
        EXPECT_EQ(p->m_tFormationSlot.m_iEsquema, QVN_ESQPREDEF_442);
        EXPECT_EQ(p->m_iDemarcacion, CQvnTactica::GetDemarcacionFromEsquema(QVN_ESQPREDEF_442, i));
        int32_t x = 0, y = 0;
        CQvnTactica::GetCasillaFromEsquema(QVN_ESQPREDEF_442, i, x, y);
        EXPECT_EQ(p->m_uGridColumn, static_cast<uint32_t>(x));
    }
    EXPECT_EQ(team->m_pGoalkeeper, Player(1, 0));
    EXPECT_TRUE(HasLineWith(trace, "el esquema 15 no se juega en el partido; se usa el 1"));
}

TEST_F(QvSoccerTeamStartTest, AShortSquadLeavesTheEmptyPlaceUnboundAndWithdrawn)
{
    // The visitor's squad lost its last starter.
    m_pAway->m_arrJugadores.SetCount(10);
    CTraceCapture trace;
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(1);
    // He leaves the pitch at once.
    ASSERT_EQ(team->m_tPlayers.Size(), 10);
    ASSERT_EQ(team->m_tOffPitchPlayers.Size(), 1);
    CQvSoccerPlayer* empty = team->m_tOffPitchPlayers.m_arrPlayers[0];
    EXPECT_EQ(empty->m_pJugador, nullptr);
    EXPECT_EQ(empty->m_fVelocidad, 0.0f);
    EXPECT_TRUE(empty->m_bWithdrawn);
    EXPECT_EQ(empty->m_iAgentId, 21);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(Player(1, i)->m_bWithdrawn);
    EXPECT_TRUE(HasLineWith(trace, "no tiene jugador titular 10: sale sin jugador y se retira"));
}

TEST_F(QvSoccerTeamStartTest, AHumanTeamsCardValuesFollowTrainingAndPeriod)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(0);
    m_pCamp->m_pFirstHumanTeam = team;
    // Training of kinds 2 and 7 (slot 8): the halves add 30, later periods 10.
    m_pHome->m_tEntrenamientoColectivo.m_arrCartas.Append(2);
    m_pHome->m_tEntrenamientoColectivo.m_arrCartas.Append(7);
    struct Case
    {
        int32_t period;
        float trained;
    } cases[] = {{0, 40.0f}, {1, 40.0f}, {2, 20.0f}, {3, 20.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period);
        m_tSim.m_iPeriod = c.period;
        team->Start();
        for (int slot = 0; slot < CQvSoccerTeam::kCardSlots; ++slot)
            EXPECT_EQ(team->m_afCardValue[slot], slot == 2 || slot == 8 ? c.trained : 10.0f) << slot;
        for (int slot = 0; slot < CQvSoccerTeam::kCardSlots; ++slot)
            EXPECT_EQ(team->m_aiCardCount[slot], 1);
        EXPECT_EQ(team->GetCardTime(7), c.trained);
    }
    // The other side is still the computer's: 10 s everywhere.
    Team(1)->Start();
    EXPECT_EQ(Team(1)->m_afCardValue[2], 10.0f);
    EXPECT_EQ(Team(1)->m_aiCardCount[0], 1);
}

TEST_F(QvSoccerTeamStartTest, MarkingPairsFromTheRecordReachTheMatchPlayers)
{
    m_pCamp->Start();
    // The record keeps a pair only on cells that face each other.
    CQvnJugador* marker = nullptr;
    CQvnJugador* marked = nullptr;
    for (int a = 1; a < 11 && !marker; ++a)
        for (int b = 1; b < 11 && !marker; ++b)
        {
            int32_t xa, ya, xb, yb;
            CQvnTactica::GetCasillaFromEsquema(kScheme, a, xa, ya);
            CQvnTactica::GetCasillaFromEsquema(kScheme, b, xb, yb);
            if (std::abs(xa + xb - 11) <= 1 && std::abs(ya + yb - 10) <= 1)
            {
                marker = m_pHome->GetJugadorPorTitularidad(static_cast<uint32_t>(a));
                marked = m_pAway->GetJugadorPorTitularidad(static_cast<uint32_t>(b));
            }
        }
    ASSERT_NE(marker, nullptr);
    m_tFixture.GetMarcajes().AddMarcaje(marker, marked);
    ASSERT_EQ(m_tFixture.GetMarcajes().GetMarcajes(true).size(), 1u);
    for (int t = 0; t < 2; ++t)
        Team(t)->ApplyMarcajes();
    CQvSoccerPlayer* p = Team(0)->FindPlayerByJugador(marker);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_pMarkedRival, Team(1)->FindPlayerByJugador(marked));
    EXPECT_TRUE(p->m_bUsePairedFactor);
    EXPECT_GE(p->m_fPairedFactor, 0.1f);
    EXPECT_LE(p->m_fPairedFactor, 2.0f);
    CQvSoccerPlayer* r = Team(1)->FindPlayerByJugador(marked);
    EXPECT_TRUE(r->m_bUseMarkedFactor);
    ASSERT_EQ(Team(0)->m_vecMarkingGroups.size(), 1u);
    EXPECT_EQ(Team(0)->m_vecMarkingGroups[0].m_pMarked, r);
    EXPECT_TRUE(Team(1)->m_vecMarkingGroups.empty());
}

TEST_F(QvSoccerTeamStartTest, BindingRebindingAndTheRatingsRefresh)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(1);
    CQvSoccerPlayer* p = Player(1, 3);
    const int32_t demarcacion = p->m_iDemarcacion;
    // A club player from the bench comes on in his place: the demarcation and the cell stay.
    CQvnJugador* sub = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {80, 70, 70, 70, 70}, 2);
    const uint32_t column = p->m_uGridColumn;
    p->m_aiStats[2] = 5;
    team->RebindPlayer(p, sub);
    EXPECT_EQ(p->m_pJugador, sub);
    EXPECT_EQ(p->m_iDemarcacion, demarcacion);
    EXPECT_EQ(p->m_uGridColumn, column);
    EXPECT_EQ(p->m_aiStats[2], 0);
    EXPECT_FLOAT_EQ(p->m_fVelocidad, 0.80f);
    EXPECT_EQ(p->m_iAgentId, 14);

    // A full binding at another index moves him there.
    team->BindPlayer(p, sub, 3, 10);
    EXPECT_EQ(p->m_iDemarcacion, CQvnTactica::GetDemarcacionFromEsquema(kScheme, 10));
    EXPECT_EQ(p->m_iCurrentLineupIndex, 3);
    EXPECT_EQ(p->m_iFirstLineupIndex, 10);
    EXPECT_EQ(p->m_iAgentId, 21);

    sub->m_aParametros[E_PARAM_PASE].act = 91;
    sub->ClearCache();
    team->RefreshRatings();
    EXPECT_FLOAT_EQ(p->m_fPase, 0.91f);
}

TEST_F(QvSoccerTeamStartTest, TheResetAndTheStartReleaseWhatTheLastPlacementHeld)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(0);
    CQvCampSide* side = team->m_pCampSide;
    ASSERT_NE(side, nullptr);
    side->BuildDeadBallTables();
    ASSERT_GT(side->GetTable(0).count, 0u);
    side->GetTable(0)[0].m_pPlayer = Player(0, 3);
    team->m_pRematador = Player(0, 9);
    team->m_bMarkingAlarm = true;
    team->m_fPassArrivalTime = 5.0f;
    team->m_tTacticMod.marcajes = 7;
    team->Reset();
    EXPECT_EQ(side->GetTable(0)[0].m_pPlayer, nullptr);
    EXPECT_EQ(team->m_pGoalkeeper, nullptr);
    EXPECT_EQ(team->m_pRematador, nullptr);
    EXPECT_FALSE(team->m_bMarkingAlarm);
    EXPECT_EQ(team->m_fPassArrivalTime, CQvSoccerTeam::kLowest);
    EXPECT_EQ(team->m_tTacticMod.marcajes, m_pHome->GetTactica().GetTacticMod(team->m_iEstilo).marcajes);
    // Placing the goalkeeper again gives the team its goalkeeper back.
    team->PlacePlayer(Player(0, 0), QVN_DEMARCACION_PORTERO, 0);
    EXPECT_EQ(team->m_pGoalkeeper, Player(0, 0));

    side->GetTable(5)[0].m_pPlayer = Player(0, 2);
    team->Start();
    EXPECT_EQ(side->GetTable(5)[0].m_pPlayer, nullptr);
}

TEST_F(QvSoccerTeamStartTest, PlayStyleFromTheTacticOrThePlayersOwnSettings)
{
    m_pHome->GetTactica().m_iEstiloJuego = E_ESTILO_JUEGO_DIRECTO;
    m_pCamp->Start();
    CQvSoccerPlayer* p = Player(0, 5);
    EXPECT_EQ(Team(0)->GetEstilo(), E_ESTILO_JUEGO_DIRECTO);
    EXPECT_EQ(p->m_iEstilo, E_ESTILO_JUEGO_DIRECTO);
    EXPECT_EQ(p->m_iPases, Team(0)->m_tTacticMod.pases);

    // The custom style derives it from his own pass and dribbling settings.
    m_pHome->GetTactica().m_iEstiloJuego = E_ESTILO_JUEGO_PERSONALIZADO;
    struct Case
    {
        int32_t pases, conduccion, estilo, finalizacion;
    } cases[] = {{0, 0, 3, 2}, {0, 1, 0, 1}, {0, 2, 0, 1}, {1, 0, 1, 1},
                 {1, 1, 1, 1}, {1, 2, 2, 2}, {2, 2, 2, 2}, {2, 0, 3, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pases << " " << c.conduccion);
        p->m_iPases = c.pases;
        p->m_iConduccion = c.conduccion;
        p->ComputeEstilo();
        EXPECT_EQ(p->m_iEstilo, c.estilo);
        EXPECT_EQ(p->m_iFinalizacion, c.finalizacion);
    }
    p->m_iEstilo = 7;
    p->m_iFinalizacion = 0;
    p->UpdateFinalizacion();
    EXPECT_EQ(p->m_iFinalizacion, 0);
}

TEST_F(QvSoccerTeamStartTest, FatigueFollowsTheLoadAndStaysFiniteAtFormZero)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(0);
    team->StartStats(true);
    CQvnJugador* j = m_pHome->GetJugadorPorTitularidad(5);
    CQvnJugador* tired = m_pHome->GetJugadorPorTitularidad(6);
    tired->m_tEstadoForma.m_uValorEstadoForma = 0;
    // Roles the club model gives an intensity for at their demarcations.
    for (CQvnJugador* who : {j, tired})
    {
        CQvSoccerPlayer* p = team->FindPlayerByJugador(who);
        who->m_iRol = p->m_iRol = CQvnTactica::GetRolDemarcacion(p->m_iDemarcacion, 0);
        ASSERT_GT(CQvnTactica::GetEsfuerzoRol(p->m_iDemarcacion, p->m_iRol), 0);
    }
    tired->ClearCache();
    const float start = j->GetCansancio().m_fCansancio, startTired = tired->GetCansancio().m_fCansancio;
    team->m_pStats->AddPlayerDistance(j->m_uId, 100.0f);
    team->m_pStats->AddPlayerDistance(tired->m_uId, 100.0f);
    team->UpdateFatigue();
    const float gained = j->GetCansancio().m_fCansancio - start;
    const float gainedTired = tired->GetCansancio().m_fCansancio - startTired;
    EXPECT_GT(gained, 0.0f);
    EXPECT_TRUE(std::isfinite(gainedTired));
    EXPECT_GT(gainedTired, gained);
    // The step was counted: the same update again adds nothing.
    const float after = j->GetCansancio().m_fCansancio;
    team->UpdateFatigue();
    EXPECT_EQ(j->GetCansancio().m_fCansancio, after);
    EXPECT_FLOAT_EQ(team->m_pStats->m_mapMatchDistance[j->m_uId], 100.0f);
}

TEST_F(QvSoccerTeamStartTest, EventsOfAClubPlayerAreCountedByKind)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(0);
    team->StartStats(true);
    CQvSoccerPlayer* p = Player(0, 4);
    team->RecordMatchEvent(E_SIM_EVENT_FALTA_NORMAL, p, Player(1, 4));
    team->RecordMatchEvent(E_SIM_EVENT_TAMARILLA, p, nullptr);
    team->RecordMatchEvent(E_SIM_EVENT_FALTA_NORMAL, Player(0, 5), Player(1, 4));
    EXPECT_EQ(team->CountMatchEventsOfJugador(E_SIM_EVENT_FALTA_NORMAL, p->m_pJugador), 1);
    EXPECT_EQ(team->CountMatchEventsOfJugador(E_SIM_EVENT_TAMARILLA, p->m_pJugador), 1);
    EXPECT_EQ(team->CountMatchEventsOfJugador(E_SIM_EVENT_EXPULSION, p->m_pJugador), 0);

    // A player the match record shows sent off is withdrawn at the next start.
    m_tFixture.SetGoles(0, 0);
    team->RecordMatchEvent(E_SIM_EVENT_TROJA, p, nullptr);
    CQvSoccerPlayer* next = Player(0, 5);
    team->WithdrawUnavailablePlayers();
    EXPECT_TRUE(p->m_bWithdrawn);
    EXPECT_TRUE(team->m_tOffPitchPlayers.Contains(p));
    EXPECT_FALSE(next->m_bWithdrawn);
}

TEST_F(QvSoccerTeamStartTest, VeteransSpreadTheirInfluence)
{
    m_pCamp->Start();
    CQvSoccerTeam* team = Team(0);
    struct Case
    {
        int veterans;
        float others;
    } cases[] = {{0, 0.0f}, {1, 0.2f}, {2, 0.2f}, {3, 0.25f}, {5, 0.25f}, {6, 0.33f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.veterans);
        for (int i = 0; i < 11; ++i)
        {
            CQvnJugador* j = m_pHome->GetJugadorPorTitularidad(static_cast<uint32_t>(i));
            j->m_tFechaNac = i >= 1 && i <= c.veterans ? CQvnDate(1, 1, 1975) : CQvnDate(1, 1, 1987);
            j->ClearCache();
        }
        team->ApplyVeteranInfluence();
        for (int i = 0; i < 11; ++i)
        {
            const bool veteran = i >= 1 && i <= c.veterans;
            ASSERT_EQ(Player(0, i)->m_pJugador->GetRank(false) == 10, veteran) << i;
            EXPECT_FLOAT_EQ(Player(0, i)->m_fVeteranFactor, veteran ? 0.5f : c.others) << i;
            EXPECT_FLOAT_EQ(Player(0, i)->GetDisciplineFactor(), Player(0, i)->m_fVeteranFactor);
        }
    }
}

TEST_F(QvSoccerTeamStartTest, AreasHalvesCornersAndGoalPointsFollowTheDefendedEnd)
{
    m_pCamp->Start();
    // Period 0: the home side defends side 1's goal (negative z).
    CQvSoccerTeam* home = Team(0);
    CQvSoccerTeam* away = Team(1);
    ASSERT_EQ(home->GetDefendedSide(), 1);
    ASSERT_EQ(away->GetDefendedSide(), 0);
    // The boundaries as the pitch's own thirds hold them.
    const float b1 = home->GetAreaZone(1)->m_vMax.z, b2 = away->GetAreaZone(1)->m_vMin.z;
    ASSERT_NEAR(b1, -52.45f + 0.28f * 104.9f, 1e-3f);
    ASSERT_NEAR(b2, -52.45f + 0.72f * 104.9f, 1e-3f);
    // A point on a boundary belongs to the lower code of each team.
    struct Case
    {
        float z;
        int32_t home, away;
    } cases[] = {{-52.0f, 1, 3},     {b1 - 0.01f, 1, 3}, {b1, 1, 2},         {b1 + 0.01f, 2, 2}, {0.0f, 2, 2},
                 {b2 - 0.01f, 2, 2}, {b2, 2, 1},         {b2 + 0.01f, 3, 1}, {52.0f, 3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.z);
        const CQvEVector3 p(3.0f, 0.0f, c.z);
        EXPECT_EQ(home->GetAreaOfPoint(p), c.home);
        EXPECT_EQ(away->GetAreaOfPoint(p), c.away);
    }
    EXPECT_EQ(home->GetAreaZone(0), nullptr);
    EXPECT_EQ(home->GetAreaZone(4), nullptr);
    EXPECT_TRUE(home->IsInOwnHalf(CQvEVector3(0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(away->IsInOwnHalf(CQvEVector3(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(home->IsInOwnHalf(CQvEVector3(0.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(away->IsInOwnHalf(CQvEVector3(0.0f, 0.0f, -1.0f)));

    CQvEVector3 a, b;
    away->GetOwnCorners(a, b);
    ExpectPoint(a, 30.0f, 0.0f, 52.45f);
    ExpectPoint(b, -30.0f, 0.0f, 52.45f);
    ExpectPoint(away->m_vOwnCornerA, 30.0f, 0.0f, 52.45f);
    home->GetOwnCorners(a, b);
    ExpectPoint(a, 30.0f, 0.0f, -52.45f);
    ExpectPoint(b, -30.0f, 0.0f, -52.45f);
    ExpectPoint(home->GetNearestOwnCorner(CQvEVector3(10.0f, 0.0f, 0.0f)), 30.0f, 0.0f, -52.45f);
    ExpectPoint(home->GetFarthestOwnCorner(CQvEVector3(10.0f, 0.0f, 0.0f)), -30.0f, 0.0f, -52.45f);
    // Equal distances: the nearer is the second, the farther the first.
    ExpectPoint(home->GetNearestOwnCorner(CQvEVector3(0.0f, 0.0f, 0.0f)), -30.0f, 0.0f, -52.45f);
    ExpectPoint(home->GetFarthestOwnCorner(CQvEVector3(0.0f, 0.0f, 0.0f)), 30.0f, 0.0f, -52.45f);

    // The home side attacks the positive-z goal.
    const CQvEVector3 goal = home->GetNearestRivalGoalPoint(CQvEVector3(0.0f, 0.0f, 40.0f));
    EXPECT_NEAR(goal.z, 52.45f, 0.5f);
    EXPECT_NEAR(goal.x, 0.0f, 1e-4f);
    // Off to one side the nearer post wins.
    EXPECT_NEAR(std::fabs(home->GetNearestRivalGoalPoint(CQvEVector3(20.0f, 0.0f, 40.0f)).x), 3.66f, 0.2f);

    // A rival standing in the home side's own third.
    Player(1, 9)->m_tPosition = CQvEVector3(0.0f, 0.0f, -50.0f);
    for (int i = 0; i < 11; ++i)
        if (i != 9)
            Player(1, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, 5.0f);
    EXPECT_TRUE(home->AnyRivalInArea(1));
    EXPECT_FALSE(home->AnyRivalInArea(3));
    SPlayerList in;
    home->FilterInAreaZone(in, away->m_tPlayers, 1);
    ASSERT_EQ(in.Size(), 1);
    EXPECT_EQ(in.m_arrPlayers[0], Player(1, 9));
    SPlayerList half;
    away->FilterInRivalHalf(half, away->m_tPlayers);
    EXPECT_EQ(half.Size(), 1);
}

TEST_F(QvSoccerTeamStartTest, TablesOfLineupMirrorsLoadsRolesAndColours)
{
    struct Mirror
    {
        int32_t in, out;
    } mirrors[] = {{0, 0}, {3, 3}, {5, 5}, {7, 3}, {10, 0}, {11, -1}};
    for (const Mirror& m : mirrors)
        EXPECT_EQ(CQvSoccerTeam::GetMirroredLineupIndex(m.in), m.out) << m.in;

    struct Load
    {
        int32_t demarcacion, role, load;
    } loads[] = {{QVN_DEMARCACION_PORTERO, 0, 4600},
                 {QVN_DEMARCACION_PORTERO, 1, 4800},
                 {QVN_DEMARCACION_LATERALIZQUIERDO, 2, 11400},
                 {QVN_DEMARCACION_LATERALDERECHO, 3, 10200},
                 {QVN_DEMARCACION_LIBERO, 4, 10100},
                 {QVN_DEMARCACION_CENTRALDERECHO, 5, 9200},
                 {QVN_DEMARCACION_INTERIORIZQUIERDO, 6, 11400},
                 {QVN_DEMARCACION_PIVOTEDERECHO, 8, 11400},
                 {QVN_DEMARCACION_PIVOTEIZQUIERDO, 9, 11800},
                 {QVN_DEMARCACION_DELANTEROCENTRO, 11, 9100},
                 {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, 12, 12000},
                 {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, 13, 11900},
                 {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, 14, 12100},
                 {QVN_DEMARCACION_EXTREMODERECHO, 15, 8400},
                 {QVN_DEMARCACION_MEDIAPUNTACENTRO, 16, 10500},
                 {QVN_DEMARCACION_MEDIOCENTRODEFENSIVO, 19, 11800},
                 {QVN_DEMARCACION_INDEFINIDA, 0, 0}};
    for (const Load& l : loads)
        EXPECT_EQ(CQvSoccerTeam::GetRunningLoad(l.demarcacion, l.role), l.load) << l.demarcacion << " " << l.role;

    EXPECT_EQ(CQvSoccerTeam::GetSidePlayRole(QVN_DEMARCACION_LATERALDERECHO), 2);
    EXPECT_EQ(CQvSoccerTeam::GetSidePlayRole(QVN_DEMARCACION_INTERIORIZQUIERDO), 6);
    EXPECT_EQ(CQvSoccerTeam::GetSidePlayRole(QVN_DEMARCACION_PIVOTEDERECHO), 8);
    EXPECT_EQ(CQvSoccerTeam::GetSidePlayRole(QVN_DEMARCACION_EXTREMOIZQUIERDO), 16);
    EXPECT_EQ(CQvSoccerTeam::GetSidePlayRole(QVN_DEMARCACION_MEDIAPUNTADERECHO), 18);
    EXPECT_EQ(CQvSoccerTeam::GetSidePlayRole(QVN_DEMARCACION_DELANTEROCENTRO), 19);

    CQvSoccerTeam team;
    struct Colour
    {
        int32_t demarcacion, r, g, b;
    } colours[] = {{QVN_DEMARCACION_LIBERO, 198, 228, 44},
                   {QVN_DEMARCACION_MEDIAPUNTACENTRO, 16, 200, 254},
                   {QVN_DEMARCACION_EXTREMODERECHO, 255, 180, 0},
                   {QVN_DEMARCACION_PORTERO, 252, 255, 0}};
    for (const Colour& c : colours)
    {
        const CQvEColor colour = team.GetDemarcacionColor(c.demarcacion);
        EXPECT_FLOAT_EQ(colour.r * 255.0f, static_cast<float>(c.r));
        EXPECT_FLOAT_EQ(colour.g * 255.0f, static_cast<float>(c.g));
        EXPECT_FLOAT_EQ(colour.b * 255.0f, static_cast<float>(c.b));
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
    }
    EXPECT_EQ(CQvSoccerTeam::GetMaxSpeedInList(nullptr), CQvSoccerTeam::kLowest);
    SPlayerList none;
    EXPECT_EQ(CQvSoccerTeam::GetMaxSpeedInList(&none), CQvSoccerTeam::kLowest);
}

namespace {
// Players owned by the test, on a team that is not started.
class QvSoccerTeamStartListsTest : public ::testing::Test
{
protected:
    CQvSoccerPlayer* Make(int32_t demarcacion, int32_t agentId, float x = 0.0f, float z = 0.0f)
    {
        m_arrPlayers.push_back(std::make_unique<CQvSoccerPlayer>());
        CQvSoccerPlayer* p = m_arrPlayers.back().get();
        p->m_iDemarcacion = demarcacion;
        p->m_iAgentId = agentId;
        p->m_tPosition = CQvEVector3(x, 0.0f, z);
        p->m_pTeam = &m_tTeam;
        return p;
    }
    CQvSoccerTeam m_tTeam;
    std::vector<std::unique_ptr<CQvSoccerPlayer>> m_arrPlayers;
};
} // namespace

TEST_F(QvSoccerTeamStartListsTest, GridAndDemarcationQueries)
{
    CQvSoccerPlayer* a = Make(QVN_DEMARCACION_DELANTEROCENTRO, 0);
    CQvSoccerPlayer* b = Make(QVN_DEMARCACION_PORTERO, 1);
    CQvSoccerPlayer* c = Make(QVN_DEMARCACION_DELANTEROCENTRO, 2);
    a->m_uGridColumn = 5, a->m_uGridRow = 5;
    b->m_uGridColumn = 1, b->m_uGridRow = 5;
    c->m_uGridColumn = 8, c->m_uGridRow = 2;
    const SPlayerList all = ListOf({a, b, c});

    SPlayerList out;
    m_tTeam.FilterGridColumnsAhead(out, all, a);
    ASSERT_EQ(out.Size(), 1);
    EXPECT_EQ(out.m_arrPlayers[0], c);
    a->m_uGridColumn = 13;
    m_tTeam.FilterGridColumnsAhead(out, all, a);
    EXPECT_EQ(out.Size(), 0);
    a->m_uGridColumn = 5;
    m_tTeam.FilterGridColumnsAhead(out, all, nullptr);
    EXPECT_EQ(out.Size(), 0);
    // The given player himself may be the nearest.
    EXPECT_EQ(m_tTeam.GetNearestByGridCell(all, a), a);
    EXPECT_EQ(m_tTeam.GetNearestByGridCell(ListOf({b, c}), a), b);
    EXPECT_EQ(m_tTeam.GetNearestByGridCell(SPlayerList(), a), nullptr);

    EXPECT_EQ(m_tTeam.CountDemarcacion(all, QVN_DEMARCACION_DELANTEROCENTRO), 2);
    EXPECT_TRUE(m_tTeam.ListHasDemarcacion(all, QVN_DEMARCACION_PORTERO));
    m_tTeam.FilterByDemarcacion(out, all, QVN_DEMARCACION_DELANTEROCENTRO);
    ASSERT_EQ(out.Size(), 2);
    EXPECT_EQ(out.m_arrPlayers[1], c);
    // Only the common prefix counts.
    EXPECT_FALSE(m_tTeam.DemarcacionesDiffer(ListOf({a, b}), ListOf({c, b, a})));
    EXPECT_TRUE(m_tTeam.DemarcacionesDiffer(ListOf({a, b}), ListOf({b})));
    EXPECT_FALSE(m_tTeam.DemarcacionesDiffer(ListOf({a}), SPlayerList()));
    EXPECT_TRUE(m_tTeam.AllSetPiecePlaced(SPlayerList()));
    TQvEDArray<E_DEMARCACION> keepOut;
    keepOut.Append(QVN_DEMARCACION_PORTERO);
    m_tTeam.FilterOutDemarcaciones(out, all, keepOut);
    EXPECT_EQ(out.Size(), 2);
    EXPECT_TRUE(m_tTeam.IsDelantero(a));
    EXPECT_FALSE(m_tTeam.IsMedio(a));

    // Without a goalkeeper nobody is ahead, and nothing is read through him.
    SPlayerList predicted, current;
    predicted.Add(a);
    m_tTeam.GetPlayersAheadOf(all, CQvEVector3(0.0f, 0.0f, 0.0f), predicted, current, 0);
    EXPECT_EQ(predicted.Size(), 0);
    EXPECT_EQ(current.Size(), 0);
}

TEST_F(QvSoccerTeamStartListsTest, EqualSortKeysComeOutByAgentId)
{
    CQvSoccerPlayer* late = Make(QVN_DEMARCACION_LIBERO, 7);
    CQvSoccerPlayer* early = Make(QVN_DEMARCACION_LIBERO, 2);
    CQvSoccerPlayer* far = Make(QVN_DEMARCACION_LIBERO, 1);
    late->m_tSetPiecePosition = CQvEVector3(3.0f, 0.0f, 0.0f);
    early->m_tSetPiecePosition = CQvEVector3(-3.0f, 0.0f, 0.0f);
    far->m_tSetPiecePosition = CQvEVector3(9.0f, 0.0f, 0.0f);
    const CQvEVector3 origin(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_tTeam.GetNearestBySetPiecePosition(ListOf({late, early, far}), origin), early);
    EXPECT_EQ(m_tTeam.GetNearestBySetPiecePosition(ListOf({far, early, late}), origin), early);
    EXPECT_EQ(m_tTeam.GetNearestBySetPiecePosition(SPlayerList(), origin), nullptr);

    late->m_fBallReachTime = early->m_fBallReachTime = 1.0f;
    far->m_fBallReachTime = 0.5f;
    CQvSoccerPlayer* order[] = {late, early, far};
    std::qsort(order, 3, sizeof(order[0]), ComparePlayersByBallTime);
    EXPECT_EQ(order[0], far);
    EXPECT_EQ(order[1], early);
    EXPECT_EQ(order[2], late);
    float values[] = {3.0f, -1.0f, 2.0f};
    std::qsort(values, 3, sizeof(float), CompareFloatAscending);
    EXPECT_EQ(values[0], -1.0f);
    EXPECT_EQ(values[2], 3.0f);

    // The first of equal distances in list order.
    late->m_tPosition = CQvEVector3(1.0f, 0.0f, 0.0f);
    early->m_tPosition = CQvEVector3(-1.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_tTeam.GetNearestInList(ListOf({late, early}), origin, false), late);
    EXPECT_EQ(m_tTeam.GetNearestInList(SPlayerList(), origin, false), nullptr);
    EXPECT_TRUE(CQvSoccerTeam::IsWithinDistance(origin, 1.0f, late->m_tPosition));
    EXPECT_FALSE(CQvSoccerTeam::IsWithinDistance(origin, 0.99f, late->m_tPosition));
}

TEST_F(QvSoccerTeamStartListsTest, RecordHelpersTrimSnapshotAndMatchSchemeCells)
{
    TQvEDArray<int32_t> values;
    auto fill = [&](uint32_t n) {
        values.SetCount(0);
        for (uint32_t i = 0; i < n; ++i)
            values.Append(static_cast<int32_t>(i));
    };
    struct Trim
    {
        uint32_t count;
        float fraction;
        uint32_t kept;
    } trims[] = {{7, 0.5f, 3}, {7, 1.0f, 7}, {7, 1.5f, 7}, {1, 0.0f, 1}, {4, 0.3f, 1}, {3, -0.1f, 3}};
    for (const Trim& t : trims)
    {
        fill(t.count);
        m_tTeam.KeepLeadingFraction(values, t.fraction);
        EXPECT_EQ(values.count, t.kept) << t.count << " " << t.fraction;
    }

    // A demarcation that no supported scheme uses.
    TQvEDArray<QVN_ESQUEMA> exact;
    exact.Append(QVN_ESQPREDEF_433);
    EXPECT_EQ(m_tTeam.CollectSchemeCellMatches(QVN_DEMARCACION_INDEFINIDA, 3, 3, 0, exact).count, 0u);
    EXPECT_EQ(exact.count, 0u);
    SSchemeCellMatch match;
    m_tTeam.FindNearestSchemeCell(match, QVN_ESQPREDEF_433, QVN_DEMARCACION_INDEFINIDA, 4, 5, 9);
    EXPECT_EQ(match.m_iLineupIndex, 0);
    EXPECT_EQ(match.m_tBestCell.x, -1);
    EXPECT_EQ(match.m_tBestCell.y, -1);
    EXPECT_FALSE(match.m_bExact);
    // The goalkeeper's own cell is an exact match in every scheme.
    int32_t gx = 0, gy = 0;
    CQvnTactica::GetCasillaFromEsquema(QVN_ESQPREDEF_433, 0, gx, gy);
    const TQvEDArray<SSchemeCellMatch> matches =
        m_tTeam.CollectSchemeCellMatches(QVN_DEMARCACION_PORTERO, gx, gy, 4, exact);
    EXPECT_EQ(matches.count, m_tTeam.m_arrSupportedEsquemas.count);
    EXPECT_EQ(exact.count, matches.count);
    EXPECT_TRUE(CQvSoccerTeam::HasExactMatch(matches));
    EXPECT_EQ(matches[0].m_iExtra, 4);
    TQvEDArray<QVN_ESQUEMA> preference;
    preference.Append(QVN_ESQPREDEF_4411);
    ASSERT_TRUE(CQvSoccerTeam::FirstExactMatchByPreference(matches, preference, match));
    EXPECT_EQ(match.m_iEsquema, QVN_ESQPREDEF_4411);
    ASSERT_TRUE(CQvSoccerTeam::FindMatchByWantedCell(matches, gx, gy, match));
    EXPECT_FALSE(CQvSoccerTeam::FindMatchByWantedCell(matches, gx + 1, gy, match));
    ASSERT_TRUE(CQvSoccerTeam::FirstMatchByPreference(matches, preference, match));

    CQvSoccerPlayer* p = Make(QVN_DEMARCACION_LIBERO, 0, 2.0f, 3.0f);
    p->m_aiStats[4] = 6;
    for (int i = 0; i < 11; ++i)
        m_tTeam.AddPlayer(i == 0 ? p : Make(QVN_DEMARCACION_LIBERO, i));
    const TQvEDArray<SPlayerStatsSnapshot> snapshots = m_tTeam.SnapshotPlayers();
    ASSERT_EQ(snapshots.count, 11u);
    EXPECT_EQ(snapshots[0].m_aiStats[4], 6);
    EXPECT_FALSE(snapshots[10].m_bFlag);
    EXPECT_TRUE(CQvSoccerTeam::SnapshotHasJugador(snapshots, 0));
    EXPECT_FALSE(CQvSoccerTeam::SnapshotHasJugador(snapshots, 5));
    CQvSoccerPlayer* q = m_arrPlayers.back().get();
    CQvSoccerTeam::ApplyStatsSnapshot(q, snapshots[0]);
    EXPECT_EQ(q->m_aiStats[4], 6);
    // The team does not own them here.
    m_tTeam.m_tPlayers.Clear();

    TRatedReceivers rated{{2, {p, 4.0f}}, {1, {q, 9.0f}}, {2, {q, 1.0f}}};
    SPlayerList level;
    CQvSoccerTeam::CollectRatedOfLevel(level, rated, 2);
    ASSERT_EQ(level.Size(), 2);
    EXPECT_EQ(level.m_arrPlayers[0], p);
    EXPECT_EQ(q->m_fSortKey, 1.0f);
    SPlayerList keys;
    CollectRatedByKeys(rated, {1, 2}, keys);
    EXPECT_EQ(keys.Size(), 3);

    TQvEDArray<CQvSimMatchEvent> events;
    events.Append(CQvSimMatchEvent(6, 1, nullptr, nullptr));
    events.Append(CQvSimMatchEvent(0, 2, nullptr, nullptr));
    events.Append(CQvSimMatchEvent(6, 3, nullptr, nullptr));
    const TQvEDArray<CQvSimMatchEvent> fouls = FilterSimEventsByKind(events, 6);
    ASSERT_EQ(fouls.count, 2u);
    EXPECT_EQ(fouls[1].m_iMinute, 3);
}

TEST_F(QvSoccerTeamStartListsTest, ASegmentCrossesAZoneOnlyThroughAnEdge)
{
    SZona zone;
    zone.SetCorners(CQvEVector3(0, 0, 0), CQvEVector3(10, 0, 0), CQvEVector3(10, 0, 10), CQvEVector3(0, 0, 10));
    // Points are (z, x).
    EXPECT_TRUE(CrossesZoneEdges(zone, CQvEVector2(5.0f, -5.0f), CQvEVector2(5.0f, 5.0f)));
    EXPECT_FALSE(CrossesZoneEdges(zone, CQvEVector2(2.0f, 2.0f), CQvEVector2(8.0f, 8.0f)));
    EXPECT_FALSE(CrossesZoneEdges(zone, CQvEVector2(20.0f, 0.0f), CQvEVector2(20.0f, 10.0f)));
}

namespace {
// Two unstarted teams on a pitch manager: the attacking home side (index 0,
// defending the positive-z goal) and the defending visitor.
class QvSoccerTeamStartPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCamp = std::make_unique<CQvCamp>();
        for (int t = 0; t < 2; ++t)
        {
            auto* team = new CQvSoccerTeam(t, m_pCamp->m_apGoals[t], &m_pCamp->m_aSides[t]);
            m_pCamp->m_arrTeams.Append(team);
            m_pCamp->m_pTeams[t] = team;
            for (int i = 0; i < 4; ++i)
            {
                auto* p = new CQvSoccerPlayer;
                p->m_pTeam = team;
                p->m_iAgentId = i + 11 * t;
                p->m_iDemarcacion = i == 0 ? QVN_DEMARCACION_PORTERO : QVN_DEMARCACION_CENTRALDERECHO;
                p->m_tDemarcacionPoint = CQvEVector3(static_cast<float>(i), 0.0f, 20.0f);
                team->AddPlayer(p);
            }
        }
    }
    CQvSoccerTeam* Team(int t) { return m_pCamp->m_pTeams[t]; }
    CQvSoccerPlayer* P(int t, int i) { return Team(t)->m_tPlayers.m_arrPlayers[i]; }
    std::unique_ptr<CQvCamp> m_pCamp;
};
} // namespace

TEST_F(QvSoccerTeamStartPlacementTest, AFreeSpotTakesTheAttackerAndItsFirstFreeOutfieldMarker)
{
    CQvDeadBallPosition spot;
    spot.m_vPosition = CQvEVector3(1.0f, 0.0f, -40.0f);
    CQvSoccerTeam* home = Team(0);
    home->AssignDeadBallPosition(&spot, P(0, 1), nullptr, CQvEVector3());
    EXPECT_TRUE(spot.m_bTaken);
    EXPECT_EQ(spot.m_pPlayer, P(0, 1));
    EXPECT_TRUE(P(0, 1)->m_bSetPiecePlaced);
    EXPECT_TRUE(P(0, 1)->m_bSetPieceMarked);
    ExpectPoint(P(0, 1)->m_tSetPiecePosition, 1.0f, 0.0f, -40.0f);
    ExpectPoint(P(0, 1)->m_tDemarcacionPoint, 1.0f, 0.0f, -40.0f);
    // Not the goalkeeper: the first outfield rival, on his own goal's side (the visitor defends -z).
    EXPECT_EQ(P(1, 0)->m_pSetPieceMarkTarget, nullptr);
    EXPECT_EQ(P(1, 1)->m_pSetPieceMarkTarget, P(0, 1));
    ExpectPoint(P(1, 1)->m_tSetPiecePosition, 1.0f, 0.0f, -41.25f);

    // When every outfield rival is placed and marks somebody, nobody marks.
    for (int i = 1; i < 4; ++i)
    {
        P(1, i)->m_bSetPiecePlaced = true;
        P(1, i)->m_pSetPieceMarkTarget = P(0, 3);
    }
    CQvDeadBallPosition second;
    home->AssignDeadBallPosition(&second, P(0, 2), nullptr, CQvEVector3());
    EXPECT_TRUE(P(0, 2)->m_bSetPiecePlaced);
    EXPECT_FALSE(P(0, 2)->m_bSetPieceMarked);

    // A zonal-marking rival assigns no marker at all.
    home->ClearSetPiecePlacement();
    Team(1)->ClearSetPiecePlacement();
    Team(1)->m_tTacticMod.marcajes = E_MOD_MARCAJES_ZONAL;
    CQvDeadBallPosition third;
    home->AssignDeadBallPosition(&third, P(0, 3), nullptr, CQvEVector3());
    EXPECT_EQ(third.m_pPlayer, P(0, 3));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(P(1, i)->m_pSetPieceMarkTarget, nullptr);
}

TEST_F(QvSoccerTeamStartPlacementTest, ATakenSpotSwapsByTheMarkedAndUnmarkedRows)
{
    const CQvEVector3 spotPoint(0.0f, 0.0f, -30.0f), elsewhere(5.0f, 0.0f, -20.0f);
    struct Case
    {
        const char* name;
        bool newcomerMarked, occupantMarked, newcomerPlaced;
        bool newcomerTakesSpot;
        // Where the old occupant ends: 0 his demarcation point, 1 the newcomer's old spot, 2 unchanged.
        int occupantEnds;
    } cases[] = {
        {"unmarked on marked", false, true, false, true, 0},
        {"unmarked unplaced on unmarked", false, false, false, true, 0},
        {"unmarked placed on unmarked", false, false, true, true, 1},
        {"marked on marked", true, true, true, true, 1},
        {"marked on unmarked", true, false, true, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Team(0)->ClearSetPiecePlacement();
        Team(1)->ClearSetPiecePlacement();
        CQvSoccerPlayer* newcomer = P(0, 1);
        CQvSoccerPlayer* occupant = P(0, 2);
        CQvSoccerPlayer* occupantMarker = P(1, 1);
        CQvSoccerPlayer* newcomerMarker = P(1, 2);
        CQvDeadBallPosition spot;
        spot.m_vPosition = spotPoint;
        spot.m_bTaken = true;
        spot.m_pPlayer = occupant;
        occupant->m_tSetPiecePosition = occupant->m_tDemarcacionPoint = spotPoint;
        occupant->m_bSetPiecePlaced = true;
        occupant->m_bSetPieceMarked = c.occupantMarked;
        if (c.occupantMarked)
            occupantMarker->m_pSetPieceMarkTarget = occupant;
        newcomer->m_bSetPieceMarked = c.newcomerMarked;
        if (c.newcomerMarked)
            newcomerMarker->m_pSetPieceMarkTarget = newcomer;
        newcomer->m_bSetPiecePlaced = c.newcomerPlaced;
        newcomer->m_tSetPiecePosition = newcomer->m_tDemarcacionPoint = elsewhere;
        const CQvEVector3 occupantDemarcacion(7.0f, 0.0f, 7.0f);

        Team(0)->AssignDeadBallPosition(&spot, newcomer, nullptr, CQvEVector3());
        if (c.occupantEnds == 0)
        {
            // Placed again from his demarcation point: here the spot's point, which he held.
            EXPECT_FALSE(occupant->m_bSetPiecePlaced);
        }
        EXPECT_EQ(spot.m_pPlayer, c.newcomerTakesSpot ? newcomer : occupant);
        if (c.newcomerTakesSpot)
            ExpectPoint(newcomer->m_tSetPiecePosition, spotPoint.x, spotPoint.y, spotPoint.z);
        else
            ExpectPoint(newcomer->m_tSetPiecePosition, elsewhere.x, elsewhere.y, elsewhere.z);
        if (c.occupantEnds == 1)
            ExpectPoint(occupant->m_tSetPiecePosition, elsewhere.x, elsewhere.y, elsewhere.z);
        (void)occupantDemarcacion;
        if (c.newcomerMarked && c.occupantMarked)
        {
            EXPECT_EQ(occupantMarker->m_pSetPieceMarkTarget, newcomer);
            EXPECT_EQ(newcomerMarker->m_pSetPieceMarkTarget, occupant);
        }
        if (!c.newcomerMarked && c.occupantMarked)
        {
            EXPECT_EQ(occupantMarker->m_pSetPieceMarkTarget, newcomer);
            EXPECT_TRUE(newcomer->m_bSetPieceMarked);
            EXPECT_FALSE(occupant->m_bSetPieceMarked);
        }
        if (!c.newcomerMarked && !c.occupantMarked && !c.newcomerPlaced)
            EXPECT_TRUE(newcomer->m_bSetPiecePlaced);
        occupantMarker->m_pSetPieceMarkTarget = newcomerMarker->m_pSetPieceMarkTarget = nullptr;
    }
}

TEST_F(QvSoccerTeamStartPlacementTest, WallPointPredictionsAndTheAreaFront)
{
    CQvSoccerTeam* defending = Team(1);
    CQvEVector3 dir(1.0f, 1.0f, 1.0f);
    const CQvEVector3 a(3.0f, 0.0f, -25.0f);
    CQvEVector3 wall;
    defending->ComputeWallPoint(wall, a, a, 9.0f, dir);
    ExpectPoint(wall, 3.0f, 0.0f, -25.0f);
    ExpectPoint(dir, 0.0f, 0.0f, 0.0f);
    // 9 along the line to the goal, turned towards the far own corner.
    const CQvEVector3 goal(0.0f, 0.0f, -52.45f);
    defending->ComputeWallPoint(wall, CQvEVector3(0.0f, 0.0f, -30.0f), goal, 9.0f, dir);
    ExpectPoint(wall, 0.0f, 0.0f, -39.0f);
    EXPECT_NEAR(std::fabs(dir.x), 1.0f, 1e-5f);

    CQvSoccerPlayer* p = P(0, 1);
    p->m_tPrevPosition = CQvEVector3(0.0f, 0.0f, 10.0f);
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, 10.0f);
    p->m_tFacing = CQvEVector3(0.0f, 0.0f, -1.0f);
    Team(0)->UpdatePredictedPositions(ListOf({p}), 2.0f, false);
    ExpectPoint(p->GetPredictedPosition(), 0.0f, 0.0f, 10.0f);
    p->m_bInRun = true;
    p->SetPredictedPosition(CQvEVector3(9.0f, 9.0f, 9.0f));
    Team(0)->UpdatePredictedPositions(ListOf({p}), 2.0f, false);
    ExpectPoint(p->GetPredictedPosition(), 9.0f, 9.0f, 9.0f);

    // Inside the rival's big area: moved to its front line, 4 further out.
    m_pCamp->m_aSides[1].BuildDeadBallTables();
    const CQvEVector3 corner = m_pCamp->m_aSides[1].GetPenaltyAreaCornerA();
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, -50.0f);
    if (m_pCamp->m_aSides[1].IsInAreaBig(p->m_tPosition))
    {
        Team(0)->PlaceOnAreaFront(p, 4.0f);
        EXPECT_NEAR(p->m_tSetPiecePosition.z, corner.z + 4.0f, 1e-4f);
    }
    p->m_tSetPiecePosition = CQvEVector3();
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    Team(0)->PlaceOnAreaFront(p, 4.0f);
    ExpectPoint(p->m_tSetPiecePosition, 0.0f, 0.0f, 0.0f);

    // A placed player keeps his place.
    p->m_bSetPiecePlaced = true;
    p->m_tSetPiecePosition = CQvEVector3(1.0f, 2.0f, 3.0f);
    Team(0)->PlaceAtDemarcacionPoint(p, P(0, 2), CQvEVector3());
    ExpectPoint(p->m_tSetPiecePosition, 1.0f, 2.0f, 3.0f);

    Team(0)->SetLowPriorityHold(true, 12.5f);
    EXPECT_TRUE(P(0, 3)->m_bLowPriorityHold);
    EXPECT_EQ(P(0, 3)->m_fLowPriorityHoldUntil, 12.5f);
}

TEST_F(QvSoccerTeamStartTest, ResetPlacesEveryPlayerAndTheCentreForwardWhoDoesNotKickOffOnTheSpot)
{
    m_pCamp->Start();
    ASSERT_NE(m_tSim.m_pKickOffTeam, nullptr);
    auto* reset = CQvEventManager::GetEvent<CQvEVector3>("IN_RESET");
    ASSERT_NE(reset, nullptr);
    const SZona& pitch = m_pCamp->GetZone(CQvCamp::kWholePitchZone);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
        {
            CQvSoccerPlayer* p = Player(t, i);
            p->m_fBaseU = 0.1f + 0.05f * static_cast<float>(i);
            p->m_fBaseV = t == 0 ? 0.3f : 0.7f;
            p->m_bPassPending = true;
            p->m_tSeek.m_bActive = true;
        }
    reset->Fire(CQvEVector3(0.0f, 0.0f, 0.0f));
    int centreForwards = 0;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
        {
            SCOPED_TRACE(t * 11 + i);
            CQvSoccerPlayer* p = Player(t, i);
            const bool onSpot =
                p->m_iDemarcacion == QVN_DEMARCACION_DELANTEROCENTRO && p->m_pTeam != m_tSim.m_pKickOffTeam;
            centreForwards += onSpot;
            CQvEVector3 expected;
            ASSERT_TRUE(
                m_pCamp->GetRelativePoint(pitch, onSpot ? 0.5f : p->m_fBaseU, onSpot ? 0.5f : p->m_fBaseV, expected));
            EXPECT_NEAR(p->m_tPosition.x, expected.x, 1e-4f);
            EXPECT_NEAR(p->m_tPosition.z, expected.z, 1e-4f);
            EXPECT_EQ(p->m_tPrevPosition, p->m_tPosition);
            EXPECT_FALSE(p->m_bPassPending);
            EXPECT_FALSE(p->m_tSeek.m_bActive);
        }
    EXPECT_EQ(centreForwards, 1);
}

TEST_F(QvSoccerTeamStartTest, AWithdrawnPlayerStoppedAndDeletedNeverHearsAReset)
{
    m_pCamp->Start();
    auto* reset = CQvEventManager::GetEvent<CQvEVector3>("IN_RESET");
    ASSERT_NE(reset, nullptr);
    const size_t listening = reset->GetListenerCount();

    // Walking off he keeps his reset; the team's stop drops it.
    CQvSoccerTeam* team = m_pCamp->m_pTeams[0];
    CQvSoccerPlayer* withdrawn = Player(0, 7);
    withdrawn->m_bWithdrawn = true;
    withdrawn->Stop();
    EXPECT_EQ(reset->GetListenerCount(), listening);
    EXPECT_EQ(CQvEventManager::GetEvent<CQvKickDesc>("IN_PASS")->GetListenerCount(), 21u);
    withdrawn->Stop();
    EXPECT_EQ(reset->GetListenerCount(), listening - 1);

    // One stopped once, taken off and deleted: his destructor lets go.
    CQvSoccerPlayer* other = Player(0, 8);
    other->m_bWithdrawn = true;
    other->Stop();
    team->m_tPlayers.Remove(withdrawn, true);
    team->m_tPlayers.Remove(other, true);
    delete withdrawn;
    delete other;
    EXPECT_EQ(reset->GetListenerCount(), listening - 2);
    reset->Fire(CQvEVector3(0.0f, 0.0f, 0.0f));
}
