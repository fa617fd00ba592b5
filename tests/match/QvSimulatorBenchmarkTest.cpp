// The developer benchmark file: records appended run after run and read back
// in order, the figures of each side, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/QvEFileManager.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "match/MatchFixture.h"
#include "match/QvSimulatorBenchmark.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartePartido.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {
class QvSimulatorBenchmarkTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        CQvSimulatorBenchmark::s_uMatchCounter = 0;
        m_pHome->m_sNombreLargo = "Atletico Brezo";
        m_pAway->m_sNombreLargo = "Real Sauce";
        m_pCamp = new CQvCamp;
        for (int t = 0; t < 2; ++t)
        {
            m_aTeams[t].m_pEquipo = t == 0 ? m_pHome : m_pAway;
            m_aTeams[t].StartStats(true);
            m_pCamp->m_pTeams[t] = &m_aTeams[t];
        }
        m_tSim.m_pCamp = m_pCamp;
        m_tSim.m_pScoreBoard = &m_tBoard;
    }

    void TearDown() override
    {
        m_pCamp->m_pTeams[0] = m_pCamp->m_pTeams[1] = nullptr;
        m_tSim.m_pScoreBoard = nullptr;
        MatchFixture::TearDown();
    }

    static bool Logged(const CTraceCapture& trace, const std::string& part)
    {
        for (const std::string& line : trace.Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // A new run of the program: the record counter starts again.
    static void NewRun() { CQvSimulatorBenchmark::s_uMatchCounter = 0; }

    static CQvSingleMatchData ReadOne(size_t index)
    {
        CQvSimulatorBenchmark read;
        EXPECT_TRUE(read.Load());
        return index < read.m_lstMatches.size() ? read.m_lstMatches[index] : CQvSingleMatchData();
    }

    CPackageFixture m_tFiles;
    CQvCamp* m_pCamp = nullptr;
    CQvSoccerTeam m_aTeams[2];
    CQvScoreBoard m_tBoard;
};
} // namespace

TEST_F(QvSimulatorBenchmarkTest, RecordsOfSeveralRunsAreAllReadBackInOrder)
{
    m_tBoard.m_aiScore[0] = 2;
    CQvnTeamStats& home = *m_aTeams[0].m_pStats;
    CQvnTeamStats& away = *m_aTeams[1].m_pStats;
    home.AddPossessionTime(50.0f);
    away.AddPossessionTime(30.0f);
    home.AddAttackTime(10.0f);
    away.AddAttackTime(6.0f);
    home.m_iPasses = 120;
    home.AddShot();
    away.m_iCorners = 5;
    m_aTeams[0].m_iEstilo = E_ESTILO_JUEGO_DIRECTO;
    m_aTeams[0].m_tTacticMod.entrada = 1;
    m_aTeams[1].m_tTacticMod.despejes = 4;

    CQvSimulatorBenchmark pitch;
    ASSERT_TRUE(pitch.RecordMatch());
    {
        // The first record has the name "Match0" and a line feed.
        CQvnJParam root;
        ASSERT_TRUE(CQvnJObjectSerializer::Load(root, CQvSimulatorBenchmark::kFileName));
        EXPECT_EQ(root.GetNumChildren(), 1u);
        EXPECT_TRUE(root.HasChild("Match0\n"));
    }
    m_tBoard.m_aiScore[1] = 1;
    ASSERT_TRUE(pitch.RecordMatch());
    NewRun();
    m_tBoard.m_aiScore[1] = 3;
    ASSERT_TRUE(pitch.RecordMatch());

    CQvSimulatorBenchmark read;
    ASSERT_TRUE(read.Load());
    ASSERT_EQ(read.m_lstMatches.size(), 3u);
    EXPECT_STREQ(read.m_lstMatches[0].m_sTeamsAndResult.c_str(), "Atletico Brezo - Real Sauce (2-0)");
    EXPECT_STREQ(read.m_lstMatches[1].m_sTeamsAndResult.c_str(), "Atletico Brezo - Real Sauce (2-1)");
    // The later run's record goes on after the earlier ones.
    EXPECT_STREQ(read.m_lstMatches[2].m_sTeamsAndResult.c_str(), "Atletico Brezo - Real Sauce (2-3)");

    const CQvSingleMatchData& m = read.m_lstMatches[0];
    EXPECT_STREQ(m.m_tLocal.m_sName.c_str(), "Atletico Brezo");
    // 62.5 % is written as 63; attack and defence over the same whole.
    EXPECT_EQ(m.m_tLocal.m_iPossession, 63);
    EXPECT_EQ(m.m_tVisitor.m_iPossession, 38);
    EXPECT_EQ(m.m_tLocal.m_iAttack, 13);
    EXPECT_EQ(m.m_tLocal.m_iDefence, 8);
    EXPECT_EQ(m.m_tLocal.m_iPasses, 120);
    EXPECT_EQ(m.m_tLocal.m_iShots, 1);
    EXPECT_EQ(m.m_tVisitor.m_iCorners, 5);
    EXPECT_GE(m.m_aiDate[5], 2020);
    EXPECT_GE(m.m_aiDate[4], 1);
    EXPECT_LE(m.m_aiDate[4], 12);
    // Each side's play style and then its nine settings from tackling to finishing.
    EXPECT_EQ(m.m_tLocal.m_aiTactics[0], E_ESTILO_JUEGO_DIRECTO);
    EXPECT_EQ(m.m_tLocal.m_aiTactics[1], 1);
    EXPECT_EQ(m.m_tVisitor.m_aiTactics[0], 3);
    EXPECT_EQ(m.m_tVisitor.m_aiTactics[8], 4);
    EXPECT_EQ(m.m_tVisitor.m_aiTactics[9], 0);
}

TEST_F(QvSimulatorBenchmarkTest, EventListsAndForecastsRoundTripPerSide)
{
    CQvSoccerPlayer scorer, keeper, injured;
    scorer.m_pJugador = m_pHome->m_arrJugadores[9];
    scorer.m_pJugador->m_sNombreC = "Vidal";
    scorer.m_pJugador->m_iRol = 4;
    keeper.m_pJugador = m_pAway->m_arrJugadores[0];
    keeper.m_pJugador->m_sNombreC = "Ortiz";
    injured.m_pJugador = m_pAway->m_arrJugadores[3];
    injured.m_pJugador->m_sNombreC = "Pardo";
    m_aTeams[0].m_pStats->m_arrEvents.Append(CQvSimMatchEvent(E_SIM_EVENT_GOL, 12, &scorer, &keeper));
    m_aTeams[1].m_pStats->m_arrEvents.Append(CQvSimMatchEvent(E_SIM_EVENT_LESION, 40, &injured, nullptr));
    m_aTeams[1].m_pStats->m_arrEvents.Append(CQvSimMatchEvent(E_SIM_EVENT_FALTA_NORMAL, 41, &keeper, &scorer));

    // The period simulation's goals of each side are its forecast.
    m_tFixture.SetGoles(0, 0);
    CQvnPartePartido* first = m_tFixture.GetPrimeraParte();
    ASSERT_NE(first, nullptr);
    first->GetGoleadores(true).push_back(SEventoPartido{scorer.m_pJugador, 10, 0, nullptr});
    first->GetGoleadores(true).push_back(SEventoPartido{scorer.m_pJugador, 30, 0, nullptr});
    first->GetGoleadores(false).push_back(SEventoPartido{keeper.m_pJugador, 20, 1, nullptr});
    SQvBenchmarkMatch match;
    ASSERT_TRUE(CQvSimulatorBenchmark::GatherMatch(match));
    match.perfEvents.resize(2);
    match.perfEvents[1].m_iReason = 8;
    match.perfEvents[1].m_uMinute = 30;
    match.perfEvents[1].m_fLocalAdd = 0.25f;
    match.perfEvents[1].m_uVisitorForecastGoals = 2;
    CQvSimulatorBenchmark pitch;
    ASSERT_TRUE(pitch.RecordMatch(match));

    const CQvSingleMatchData m = ReadOne(0);
    const CQvSingleTeamData& home = m.m_tLocal;
    const CQvSingleTeamData& away = m.m_tVisitor;
    // Each side keeps its own forecast.
    EXPECT_EQ(home.m_iForecastGoals, 2);
    EXPECT_EQ(away.m_iForecastGoals, 1);
    ASSERT_EQ(home.m_arrEventLists[E_LIST_GOL].count, 1u);
    EXPECT_EQ(home.m_aiEventCounts[E_LIST_GOL], 1);
    const CQvSimMatchEvent& goal = home.m_arrEventLists[E_LIST_GOL][0];
    EXPECT_EQ(goal.m_iMinute, 12);
    EXPECT_STREQ(goal.m_sDoerName.c_str(), "Vidal");
    EXPECT_STREQ(goal.m_sReceiverName.c_str(), "Ortiz");
    // The file keeps the club players' own role and demarcations.
    EXPECT_EQ(goal.m_iDoerRole, 4);
    EXPECT_EQ(goal.m_iDoerDemarcation, scorer.m_pJugador->m_aDemarcaciones[0]);
    // An injury reads back whole, its missing receiver as the defaults.
    ASSERT_EQ(away.m_arrEventLists[E_LIST_LESION].count, 1u);
    EXPECT_EQ(away.m_aiEventCounts[E_LIST_LESION], 1);
    const CQvSimMatchEvent& injury = away.m_arrEventLists[E_LIST_LESION][0];
    EXPECT_EQ(injury.m_iMinute, 40);
    EXPECT_STREQ(injury.m_sDoerName.c_str(), "Pardo");
    EXPECT_TRUE(injury.m_sReceiverName.IsEmpty());
    EXPECT_EQ(injury.m_iReceiverDemarcation, 0x40000);
    EXPECT_EQ(injury.m_iReceiverRole, 20);
    EXPECT_EQ(away.m_arrEventLists[E_LIST_FALTA_NORMAL].count, 1u);
    EXPECT_EQ(away.m_arrEventLists[E_LIST_EXPULSION].count, 0u);
    // No one had the ball: no shares.
    EXPECT_EQ(home.m_iPossession, 0);
    EXPECT_EQ(away.m_iAttack, 0);
    EXPECT_EQ(away.m_iDefence, 0);

    ASSERT_EQ(m.m_arrPerfEvents.count, 2u);
    EXPECT_EQ(m.m_arrPerfEvents[0].m_iReason, 10);
    EXPECT_EQ(m.m_arrPerfEvents[0].m_iPlayerDemarcation, 0x40000);
    EXPECT_EQ(m.m_arrPerfEvents[1].m_iReason, 8);
    EXPECT_EQ(m.m_arrPerfEvents[1].m_uMinute, 30u);
    EXPECT_FLOAT_EQ(m.m_arrPerfEvents[1].m_fLocalAdd, 0.25f);
    EXPECT_EQ(m.m_arrPerfEvents[1].m_uVisitorForecastGoals, 2u);
    {
        // A record without a player stores its name as the empty hashed text.
        CQvnJParam root;
        ASSERT_TRUE(CQvnJObjectSerializer::Load(root, CQvSimulatorBenchmark::kFileName));
        CQvnJObject* names = root.GetChild("Match0\n")->GetChild("DiscreteEvent")->GetChild("PlayerName");
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->GetItem(0)->GetType(), uint32_t(CQvnJObject::E_HASHED));
    }
}

// Each run of the pitch's balance becomes one performance record, in order,
// with no club player named.
TEST_F(QvSimulatorBenchmarkTest, TheBalanceRunsOfThePitchAreGathered)
{
    SQvBalanceRecord start;
    start.m_iEventReason = 0;
    SQvBalanceRecord checkpoint;
    checkpoint.m_iEventReason = 8;
    checkpoint.m_iMinute = 21;
    checkpoint.m_fLocalPerf = 0.7f;
    checkpoint.m_fVisitorAdd = -0.05f;
    checkpoint.m_iLocalForecastGoals = 2;
    m_pCamp->AddBalanceRecord(start);
    m_pCamp->AddBalanceRecord(checkpoint);
    SQvBenchmarkMatch match;
    ASSERT_TRUE(CQvSimulatorBenchmark::GatherMatch(match));
    ASSERT_EQ(match.perfEvents.size(), 2u);
    EXPECT_EQ(match.perfEvents[0].m_iReason, 0);
    EXPECT_EQ(match.perfEvents[1].m_iReason, 8);
    EXPECT_EQ(match.perfEvents[1].m_uMinute, 21u);
    EXPECT_FLOAT_EQ(match.perfEvents[1].m_fLocalPerf, 0.7f);
    EXPECT_FLOAT_EQ(match.perfEvents[1].m_fVisitorAdd, -0.05f);
    EXPECT_EQ(match.perfEvents[1].m_uLocalForecastGoals, 2u);
    EXPECT_TRUE(match.perfEvents[1].m_sPlayerName.IsEmpty());
}

TEST_F(QvSimulatorBenchmarkTest, ACutOrHostileFileIsRefusedAndKeptAside)
{
    CQvSimulatorBenchmark pitch;
    ASSERT_TRUE(pitch.RecordMatch());
    const std::string path = m_tFiles.Dir().Host(CQvSimulatorBenchmark::kFileName);
    const std::string whole = m_tFiles.Dir().Read(CQvSimulatorBenchmark::kFileName);
    ASSERT_GT(whole.size(), 40u);

    // Cut in the middle, and a text table that claims far more than the file holds.
    std::string hostile = whole;
    hostile[0] = hostile[1] = hostile[2] = '\xff';
    for (const std::string& bad : {whole.substr(0, whole.size() / 2), hostile})
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        CTraceCapture trace;
        CQvSimulatorBenchmark read;
        EXPECT_FALSE(read.Load());
        EXPECT_TRUE(read.m_lstMatches.empty());
        EXPECT_TRUE(Logged(trace, "no se puede leer"));

        // Writing again keeps the damaged file aside and starts a new one.
        NewRun();
        ASSERT_TRUE(pitch.RecordMatch());
        EXPECT_EQ(m_tFiles.Dir().Read(std::string(CQvSimulatorBenchmark::kFileName) + ".bad"), bad);
        EXPECT_TRUE(Logged(trace, "SimulatorBenchmark.bad"));
        CQvSimulatorBenchmark again;
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.m_lstMatches.size(), 1u);
    }

    // A damaged file that cannot be kept aside is not written over.
    const std::string aside = m_tFiles.Dir().Host(std::string(CQvSimulatorBenchmark::kFileName) + ".bad");
    std::filesystem::remove(aside);
    std::filesystem::create_directories(aside + "/in-the-way");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << hostile;
    EXPECT_FALSE(pitch.RecordMatch());
    EXPECT_EQ(m_tFiles.Dir().Read(CQvSimulatorBenchmark::kFileName), hostile);
}
