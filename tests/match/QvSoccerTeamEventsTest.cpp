// What the 3-D match books in the match record: a player's events in place of
// the simulated ones, the team's bookings, assistants and trait announcements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lua/QvnTraits.h"
#include "club/QvnJugador.h"
#include "match/MatchFakes.h"
#include "match/MatchFixture.h"
#include "match/QvJugadaEnCurso.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"

namespace {
class QvSoccerTeamEventsTest : public MatchPitchFixture
{
protected:
    void SetUp() override
    {
        MatchPitchFixture::SetUp();
        m_tClock.m_fTime = 1500.0f;
        m_tClock.m_iMinute = 25;
        m_tSim.m_pScoreBoard = &m_tBoard;
        m_pPeriod = m_tFixture.GetUltimaParte();
        ASSERT_NE(m_pPeriod, nullptr);
    }
    void TearDown() override
    {
        m_tSim.m_pScoreBoard = nullptr;
        MatchPitchFixture::TearDown();
    }

    static int32_t Times(const CQvnJugador* j, const TEventos& list) { return CQvnPartePartido::TimesInside(j, list); }

    FakeScoreBoard m_tBoard;
    CQvnPartePartido* m_pPeriod = nullptr;
};
} // namespace

TEST_F(QvSoccerTeamEventsTest, AMatchEventReplacesOneSimulatedEventOfItsKind)
{
    CQvSoccerPlayer* p = Player(0, 9);
    CQvnJugador* j = p->m_pJugador;
    CQvnJugador* other = Player(0, 10)->m_pJugador;
    TEventos& goals = m_pPeriod->GetGoleadores(true);
    goals = {{j, 3, 0, nullptr}, {other, 5, 0, nullptr}, {j, 8, 0, nullptr}};

    // Two simulated goals: the first goes, the second stays, the new one is appended.
    EXPECT_TRUE(p->RegisterMatchEvent(4, j));
    ASSERT_EQ(goals.size(), 3u);
    EXPECT_EQ(goals[0].jugador, other);
    EXPECT_EQ(goals[1].minuto, 8);
    EXPECT_EQ(goals[2].jugador, j);
    EXPECT_EQ(goals[2].minuto, 25);
    // Without a simulated goal nothing goes.
    EXPECT_EQ(Times(other, goals), 1);
    CQvnJugador* newcomer = Player(0, 8)->m_pJugador;
    EXPECT_FALSE(Player(0, 8)->RegisterMatchEvent(4, newcomer));
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_EQ(goals[3].jugador, newcomer);
    EXPECT_TRUE(p->HasMatchEvent(4, j));
    EXPECT_FALSE(p->HasMatchEvent(1, j));
    EXPECT_EQ(p->CountMatchEvents(4), 2u);

    // A substitution the record already completed is not the one the match makes.
    TCambios& changes = m_pPeriod->GetCambios(true);
    changes.push_back({j, other, 20});
    EXPECT_FALSE(p->HasMatchEvent(3, j));
    EXPECT_FALSE(p->RegisterMatchEvent(3, j));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].jugadorEntra, nullptr);
    EXPECT_EQ(changes[1].minuto, 25);
    EXPECT_TRUE(p->HasMatchEvent(3, j));
    EXPECT_TRUE(p->RegisterMatchEvent(3, j));
    EXPECT_EQ(changes.size(), 2u);

    // Counting kind 3 reads the sent-off players: two yellow cards over the match.
    EXPECT_EQ(p->CountMatchEvents(3), 0u);
    m_pPeriod->GetAmarillas(true) = {{j, 1, 0, nullptr}, {j, 2, 0, nullptr}};
    EXPECT_EQ(p->CountMatchEvents(3), 1u);
    EXPECT_EQ(p->CountMatchEvents(0), 2u);

    // The visitor's player writes the visitor's lists.
    CQvSoccerPlayer* away = Player(1, 4);
    away->RegisterMatchEvent(2, away->m_pJugador);
    EXPECT_EQ(Times(away->m_pJugador, m_pPeriod->GetLesionados(false)), 1);
    EXPECT_TRUE(m_pPeriod->GetLesionados(true).empty());
}

TEST_F(QvSoccerTeamEventsTest, ResettingThePlayUnderWayEmptiesEveryPlayersStep)
{
    g_tJugadaEnCurso.m_fElapsed = 3.0f;
    g_tJugadaEnCurso.m_fTimeLimit = 9.0f;
    g_tJugadaEnCurso.m_arrSteps.Append(SRehearsedPlayOrder());
    Player(0, 3)->m_tRehearsedOrder.m_iMode = 2;
    Player(1, 7)->m_tRehearsedOrder.m_iLead = 5;
    g_tJugadaEnCurso.Reset();
    EXPECT_EQ(g_tJugadaEnCurso.m_fElapsed, 0.0f);
    EXPECT_EQ(g_tJugadaEnCurso.m_fTimeLimit, 0.0f);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    EXPECT_EQ(Player(0, 3)->m_tRehearsedOrder.m_iMode, 0);
    EXPECT_EQ(Player(1, 7)->m_tRehearsedOrder.m_iLead, 0);

    // Without a match under way only the record is cleared.
    m_tSim.m_pCamp = nullptr;
    Player(0, 3)->m_tRehearsedOrder.m_iMode = 2;
    g_tJugadaEnCurso.Reset();
    EXPECT_EQ(Player(0, 3)->m_tRehearsedOrder.m_iMode, 2);
    m_tSim.m_pCamp = m_pCamp.get();
}

TEST_F(QvSoccerTeamEventsTest, TheAnnouncedTraitIsTheNewestByPrecedence)
{
    const struct
    {
        bool hadCan, hasCan, hadHat, hasHat, hasRacha;
        int32_t run;
        bool teamHadAbre, hasAbre;
        const char* expected;
    } cases[] = {
        {false, true, false, true, false, 4, false, true, "canonero"},
        {true, true, false, true, false, 4, false, true, "hat_trick"},
        // Both already held: at most the run or the team's first opener.
        {true, true, true, true, false, 4, false, true, "en_racha"},
        {true, true, true, true, true, 4, false, true, "abrelatas"},
        {true, true, true, true, false, 3, false, true, "abrelatas"},
        // Another player of the team already had it.
        {true, true, true, true, false, 3, true, true, nullptr},
        {false, false, false, false, false, 0, false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        const char* got = CQvSoccerTeam::ChooseAnnouncedTrait(c.hadCan, c.hasCan, c.hadHat, c.hasHat, c.hasRacha, c.run,
                                                              c.teamHadAbre, c.hasAbre);
        EXPECT_EQ(std::string(got ? got : "-"), std::string(c.expected ? c.expected : "-"));
    }
}

TEST_F(QvSoccerTeamEventsTest, AGoalIsBookedWithItsAssistantAndAnnouncesTheHatTrick)
{
    CQvSoccerTeam* team = Team(0);
    team->StartStats(true);
    CQvSoccerPlayer* scorer = Player(0, 9);
    CQvSoccerPlayer* passer = Player(0, 6);
    CQvnJugador* j = scorer->m_pJugador;
    m_pPeriod->GetGoleadores(true) = {{j, 3, 0, nullptr}, {j, 9, 0, nullptr}};
    m_pCamp->m_pPreviousToucher = passer;

    team->RecordGoal(4, scorer, nullptr);
    const TEventos& goals = m_pPeriod->GetGoleadores(true);
    ASSERT_EQ(goals.size(), 3u);
    EXPECT_EQ(goals[2].asistente, passer->m_pJugador);
    EXPECT_EQ(goals[2].tipoGol, 0);
    ASSERT_TRUE(j->m_pTraits && j->m_pTraits->Has("hat_trick"));
    EXPECT_EQ(m_tBoard.m_arrTraits, std::vector<std::string>{std::string("hat_trick ") + scorer->GetName()});
    EXPECT_EQ(m_tBoard.m_iShowTeams, 1);
    // The statistics receive it against the rival goalkeeper.
    ASSERT_EQ(team->m_pStats->m_arrEvents.count, 1u);
    EXPECT_EQ(team->m_pStats->m_arrEvents[0].m_iKind, E_SIM_EVENT_GOL);
    EXPECT_EQ(team->m_pStats->m_arrEvents[0].m_pReceiver, Team(1)->m_pGoalkeeper->m_pJugador);

    // A penalty kick's goal credits no assistant and announces nothing.
    m_pCamp->m_pPreviousToucher = scorer;
    team->RecordMatchEvent(E_SIM_EVENT_GOL_PENALTI, Player(0, 10), nullptr);
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_EQ(goals[3].asistente, nullptr);
    EXPECT_EQ(goals[3].tipoGol, 1);
    EXPECT_EQ(m_tBoard.m_arrTraits.size(), 1u);
    // The scorer himself is never his own assistant.
    team->RecordMatchEvent(E_SIM_EVENT_GOL, scorer, nullptr);
    EXPECT_EQ(goals.back().asistente, nullptr);
}

TEST_F(QvSoccerTeamEventsTest, ASecondYellowIsBookedWithoutTheScoreRefresh)
{
    CQvSoccerTeam* team = Team(1);
    CQvSoccerPlayer* fouler = Player(1, 5);
    team->RecordMatchEvent(E_SIM_EVENT_TAMARILLA, fouler, Player(0, 9));
    EXPECT_EQ(m_tBoard.m_iShowTeams, 1);
    team->RecordMatchEvent(E_SIM_EVENT_TAMARILLA, fouler, Player(0, 9));
    EXPECT_EQ(Times(fouler->m_pJugador, m_pPeriod->GetAmarillas(false)), 2);
    EXPECT_EQ(fouler->CountMatchEvents(3), 1u);
    EXPECT_EQ(m_tBoard.m_iShowTeams, 1);

    // A red card refreshes, unless a team waits for its substitution screen.
    CQvSoccerPlayer* other = Player(1, 6);
    Team(0)->SetSubstitutionRequest(true);
    team->RecordMatchEvent(E_SIM_EVENT_TROJA, other, nullptr);
    EXPECT_EQ(Times(other->m_pJugador, m_pPeriod->GetRojas(false)), 1);
    EXPECT_EQ(m_tBoard.m_iShowTeams, 1);
    Team(0)->SetSubstitutionRequest(false);
    // An injury is booked for the record only; a foul only counts.
    team->RecordMatchEvent(E_SIM_EVENT_LESION, other, nullptr);
    team->RecordMatchEvent(E_SIM_EVENT_FALTA_NORMAL, other, Player(0, 2));
    EXPECT_EQ(Times(other->m_pJugador, m_pPeriod->GetLesionados(false)), 1);
    EXPECT_EQ(m_tBoard.m_iShowTeams, 1);
    EXPECT_EQ(m_pPeriod->m_iMinuto, g_pMatchClock->GetDisplayMinute());
}
