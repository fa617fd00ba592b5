// The line-up bound again after the substitution screen, the automatic
// substitution of an injured player, and the custom tactic's scheme cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "match/MatchFixture.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"
#include "support/TraceCapture.h"

namespace {
class QvSoccerTeamSubstitutionsTest : public MatchPitchFixture
{
protected:
    void SetUp() override
    {
        MatchPitchFixture::SetUp();
        m_tClock.m_iMinute = 60;
        for (int32_t i = 0; i < 11; ++i)
            Player(0, i)->m_aiStats[2] = 100 + i;
    }
    // A bench player of the home club, after the eleven starters.
    CQvnJugador* Bench(int32_t demarcation)
    {
        CQvnJugador* j = Jugador(demarcation, {60, 60, 60, 60, 60}, m_pHome->m_iId);
        m_pHome->AddJugador(j);
        return j;
    }
    CQvnJugador* Starter(uint32_t index) { return m_pHome->GetJugadorPorTitularidad(index); }
    CQvSoccerPlayer* BoundTo(const CQvnJugador* j) { return Team(0)->FindPlayerByJugador(j); }
};
} // namespace

TEST_F(QvSoccerTeamSubstitutionsTest, RetainedClubPlayersKeepTheirCountersAndTheNewOneStartsAtZero)
{
    CQvSoccerTeam* team = Team(0);
    CQvnJugador* forward = Starter(9);
    CQvnJugador* interior = Starter(6);
    CQvnJugador* other = Starter(7);
    CQvnJugador* injured = Starter(5);
    CQvnJugador* substitute = Bench(QVN_DEMARCACION_DELANTEROCENTRO);
    // The screen brought the substitute on for the forward, and swapped two starters.
    m_pHome->SwapTitularidades(forward, substitute);
    m_tFixture.GetUltimaParte()->GetCambios(true).push_back({forward, substitute, 60});
    m_pHome->SwapTitularidades(interior, other);
    // The injured player waits for the match state; he is bound all the same.
    injured->SetLesion(10.0f, 1);
    team->SetPendingInjured(injured);
    ASSERT_FALSE(injured->CanPlayPartido(&m_tFixture));

    team->ApplySubstitutions();

    ASSERT_EQ(team->m_tPlayers.Size(), 11);
    for (int32_t i = 0; i < 11; ++i)
    {
        SCOPED_TRACE(i);
        CQvSoccerPlayer* p = Player(0, i);
        EXPECT_EQ(p->m_pJugador, Starter(static_cast<uint32_t>(i)));
        EXPECT_EQ(p->m_iCurrentLineupIndex, i);
        EXPECT_EQ(p->m_iDemarcacion, team->GetDemarcacionParaIndice(i));
        EXPECT_NE(p->m_pBehaviour, nullptr);
    }
    // The counters follow the club players, wherever they now stand.
    EXPECT_EQ(BoundTo(substitute)->m_aiStats[2], 0);
    EXPECT_EQ(BoundTo(interior)->m_aiStats[2], 106);
    EXPECT_EQ(BoundTo(other)->m_aiStats[2], 107);
    EXPECT_EQ(BoundTo(injured)->m_aiStats[2], 105);
    EXPECT_EQ(BoundTo(forward), nullptr);
    EXPECT_EQ(team->m_pGoalkeeper, Player(0, 0));
    EXPECT_EQ(team->m_pHoldingPlayer, nullptr);
}

TEST_F(QvSoccerTeamSubstitutionsTest, ASubstitutedPlayerIsNotBoundAgainWhileTheRecordIsKept)
{
    CQvSoccerTeam* team = Team(0);
    CQvnJugador* forward = Starter(9);
    CQvnJugador* substitute = Bench(QVN_DEMARCACION_DELANTEROCENTRO);
    // The record says he went off, yet the line-up still names him first.
    m_tFixture.GetUltimaParte()->GetCambios(true).push_back({forward, substitute, 60});
    team->ApplySubstitutions();
    EXPECT_EQ(BoundTo(forward), nullptr);
    EXPECT_EQ(Player(0, 9)->m_pJugador, Starter(10));
    EXPECT_EQ(Player(0, 10)->m_pJugador, substitute);

    // With the recording switched off the list is not read: he plays again.
    m_pCamp->m_bRecordMatchEvents = false;
    team->ApplySubstitutions();
    EXPECT_EQ(Player(0, 9)->m_pJugador, forward);
    EXPECT_EQ(Player(0, 9)->m_aiStats[2], 0);
}

TEST_F(QvSoccerTeamSubstitutionsTest, FewerAvailablePlayersThanPlacesLeaveTheRestEmpty)
{
    CQvSoccerTeam* team = Team(0);
    Starter(3)->SetLesion(10.0f, 1);
    Starter(8)->SetLesion(10.0f, 1);
    CTraceCapture trace;
    team->ApplySubstitutions();
    int32_t lines = 0;
    for (const std::string& line : trace.Lines())
        lines += line.find("[ApplySubstitutions]") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2);
    ASSERT_EQ(team->m_tPlayers.Size(), 9);
    ASSERT_EQ(team->m_tOffPitchPlayers.Size(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(team->m_tOffPitchPlayers.m_arrPlayers[i]->m_pJugador, nullptr);
        EXPECT_TRUE(team->m_tOffPitchPlayers.m_arrPlayers[i]->m_bWithdrawn);
    }
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_NE(Player(0, i)->m_pJugador, nullptr);
}

TEST_F(QvSoccerTeamSubstitutionsTest, AnInjuredPlayersSubstituteMustBeFreeToComeOn)
{
    CQvSoccerTeam* team = Team(0);
    CQvSoccerPlayer* injured = Player(0, 4);
    CQvnJugador* bench = Bench(QVN_DEMARCACION_LATERALIZQUIERDO);
    CQvnJugador* sentOff = Bench(QVN_DEMARCACION_LATERALIZQUIERDO);
    CQvnJugador* wentOff = Bench(QVN_DEMARCACION_LATERALIZQUIERDO);
    CQvnJugador* stranger = Jugador(QVN_DEMARCACION_LATERALIZQUIERDO, {60, 60, 60, 60, 60}, 7);
    m_tFixture.GetUltimaParte()->GetRojas(true).push_back({sentOff, 20, 0, nullptr});
    m_tFixture.GetUltimaParte()->GetCambios(true).push_back({wentOff, nullptr, 0});
    injured->m_aiStats[2] = 55;

    CTraceCapture trace;
    for (CQvnJugador* refused : {stranger, sentOff, wentOff, Starter(5)})
    {
        team->Substitute(injured, refused);
        EXPECT_EQ(injured->m_pJugador, Starter(4));
        EXPECT_EQ(injured->m_aiStats[2], 55);
    }
    int32_t refusals = 0;
    for (const std::string& line : trace.Lines())
        refusals += line.find("[Substitute]") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 4);

    const int32_t demarcation = injured->m_iDemarcacion;
    team->Substitute(injured, bench);
    EXPECT_EQ(injured->m_pJugador, bench);
    EXPECT_EQ(injured->m_iDemarcacion, demarcation);
    EXPECT_EQ(injured->m_iCurrentLineupIndex, 4);
    EXPECT_EQ(injured->m_aiStats[2], 0);
}

TEST_F(QvSoccerTeamSubstitutionsTest, CustomCellsPreferTheSchemesWithMostExactCells)
{
    // A custom tactic on scheme 0's cells.
    CQvnTactica& tactic = m_pHome->m_tTactica;
    TQvEDArray<TPlayerPos> cells;
    for (int32_t i = 0; i < 11; ++i)
    {
        TPlayerPos c;
        CQvnTactica::GetCasillaFromEsquema(0, i, c.x, c.y);
        cells.Append(c);
    }
    tactic.m_arrTacticaPers.SetCount(0);
    tactic.m_arrTacticaPers.Append(cells);
    tactic.m_uEsquemaPersSel = 0;
    tactic.m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
    CQvSoccerTeam* team = Team(0);
    team->BuildCustomCells();

    // The exact cells of each scheme, counted from the searches the cells come from.
    std::vector<int32_t> exact(14, 0);
    for (int32_t i = 0; i < 11; ++i)
    {
        const int32_t d = tactic.GetDemarcacionParaIndice(i);
        if (d == QVN_DEMARCACION_PORTERO)
            continue;
        TQvEDArray<QVN_ESQUEMA> schemes;
        team->CollectSchemeCellMatches(d, cells[i].x, cells[i].y, i, schemes);
        for (QVN_ESQUEMA s : schemes)
            ++exact[static_cast<size_t>(s)];
    }
    ASSERT_EQ(team->m_arrCustomEsquemas.count, 14u);
    const int32_t first = team->m_arrCustomEsquemas[0];
    EXPECT_EQ(exact[static_cast<size_t>(first)], 10);
    bool sawTie = false;
    for (uint32_t k = 1; k < 14; ++k)
    {
        const int32_t a = team->m_arrCustomEsquemas[k - 1];
        const int32_t b = team->m_arrCustomEsquemas[k];
        ASSERT_GE(exact[static_cast<size_t>(a)], exact[static_cast<size_t>(b)]);
        if (exact[static_cast<size_t>(a)] == exact[static_cast<size_t>(b)])
        {
            sawTie = true;
            EXPECT_GT(a, b);
        }
    }
    EXPECT_TRUE(sawTie);
    // One exact record per outfield index, on the preferred scheme.
    ASSERT_EQ(team->m_arrCustomCells.count, 10u);
    for (const SSchemeCellMatch& m : team->m_arrCustomCells)
    {
        EXPECT_TRUE(m.m_bExact);
        EXPECT_EQ(m.m_iEsquema, first);
    }

    // Back on a predefined scheme nothing is kept.
    tactic.m_iNumPredefEsquema = 0;
    team->BuildCustomCells();
    EXPECT_EQ(team->m_arrCustomCells.count, 0u);
    EXPECT_EQ(team->m_arrCustomEsquemas.count, 0u);
}
