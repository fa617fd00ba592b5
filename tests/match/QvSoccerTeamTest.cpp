#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "club/QvnTactica.h"
#include "match/BallFixture.h"
#include "match/MatchFixture.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
bool SameOf(const CQvEVector3& a, const CQvEVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::vector<int32_t> Values(const TQvEDArray<E_DEMARCACION>& row)
{
    return std::vector<int32_t>(row.data, row.data + row.count);
}

// Counts its destructions.
class CountedPlayer : public CQvSoccerPlayer
{
public:
    explicit CountedPlayer(int* deaths) : m_pDeaths(deaths) {}
    ~CountedPlayer() override { ++*m_pDeaths; }
    int* m_pDeaths;
};
} // namespace

TEST(QvSoccerTeamTest, ANewTeamHasEmptyListsStyleThreeAndTheFixedLists)
{
    CQvSoccerTeam team(1, nullptr, nullptr);
    EXPECT_EQ(team.m_iSide, 1);
    EXPECT_EQ(team.m_tPlayers.m_iCount, 0);
    EXPECT_EQ(team.m_tOffPitchPlayers.m_iCount, 0);
    EXPECT_EQ(team.m_tPlayersByBallTime.m_iCount, 0);
    EXPECT_EQ(team.m_tPlayersByDepth.m_iCount, 0);
    EXPECT_EQ(team.m_tBallPursuers.m_iCount, 0);
    EXPECT_TRUE(team.m_lstQueuedMessages.empty());
    EXPECT_TRUE(team.m_vecMarkingGroups.empty());
    EXPECT_TRUE(team.m_mapCardsByKind.empty());
    EXPECT_EQ(team.m_pBallPursuers, nullptr);
    EXPECT_EQ(team.m_pCutOpponentAskers, nullptr);
    EXPECT_EQ(team.m_iEstilo, 3);
    EXPECT_EQ(team.m_fSetPieceMarkDistance, 1.25f);
    EXPECT_EQ(team.m_fBallReachStamp, -3.4028235e38f);
    EXPECT_EQ(team.m_fMaxPlayerSpeed, 0.0f);
    EXPECT_FALSE(team.m_bSubstitutionRequest || team.m_bMarkingAlarm || team.m_bRehearsedPlayPending);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(team.m_tTacticMod.Get(i), 0) << i;

    std::vector<int32_t> schemes(team.m_arrSupportedEsquemas.data,
                                 team.m_arrSupportedEsquemas.data + team.m_arrSupportedEsquemas.count);
    EXPECT_EQ(schemes, (std::vector<int32_t>{0, 1, 6, 10, 11, 4, 2, 3, 5, 7, 8, 9, 12, 13}));

    // The rows: their lengths, and a few orders in full.
    const TQvEDArray<E_DEMARCACION>* rows[] = {
        &team.m_arrDemA, &team.m_arrDemB, &team.m_arrDemC, &team.m_arrDemD, &team.m_arrDemE, &team.m_arrDemF,
        &team.m_arrDemG, &team.m_arrDemH, &team.m_arrDemI, &team.m_arrDemJ, &team.m_arrDemK, &team.m_arrDemL,
        &team.m_arrDemM, &team.m_arrDemN, &team.m_arrDemO, &team.m_arrDemP, &team.m_arrDemQ, &team.m_arrDemR,
        &team.m_arrDemS, &team.m_arrDemT, &team.m_arrDemU, &team.m_arrDemV, &team.m_arrDemW};
    const uint32_t lengths[] = {6, 6, 7, 7, 5, 6, 11, 7, 9, 9, 10, 10, 4, 4, 11, 4, 4, 4, 4, 2, 2, 2, 2};
    for (size_t r = 0; r < 23; ++r)
    {
        EXPECT_EQ(rows[r]->count, lengths[r]) << "row " << char('A' + r);
        // Each element is one position bit, none twice.
        for (uint32_t i = 0; i < rows[r]->count; ++i)
        {
            const int32_t d = (*rows[r])[i];
            EXPECT_TRUE(d > 0 && d < 0x40000 && (d & (d - 1)) == 0) << char('A' + r) << i;
            for (uint32_t j = 0; j < i; ++j)
                EXPECT_NE((*rows[r])[j], d) << char('A' + r) << i;
        }
    }
    EXPECT_EQ(Values(team.m_arrDemO),
              (std::vector<int32_t>{0x100, 0x1000, 0x800, 0x2000, 0x8000, 0x10000, 2, 4, 32, 16, 8}));
    EXPECT_EQ(Values(team.m_arrDemH), (std::vector<int32_t>{1, 4, 2, 16, 32, 8, 0x4000}));
    EXPECT_EQ(Values(team.m_arrDemG),
              (std::vector<int32_t>{64, 128, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x8000, 0x10000, 0x20000}));
    EXPECT_EQ(Values(team.m_arrDelanteros), (std::vector<int32_t>{0x100, 0x2000, 0x800}));
    EXPECT_EQ(Values(team.m_arrMedios),
              (std::vector<int32_t>{0x8000, 0x1000, 0x10000, 0x200, 0x4000, 0x20000, 128, 0x400, 64}));
    EXPECT_EQ(Values(team.m_arrDefensas), (std::vector<int32_t>{16, 32, 4, 2, 8}));

    ASSERT_EQ(team.m_vecAllDemarcaciones.size(), 19u);
    EXPECT_EQ(team.m_vecAllDemarcaciones.front(), 1);
    EXPECT_EQ(team.m_vecAllDemarcaciones.back(), 0x40000);
    EXPECT_EQ(team.m_vecThreatOrder, (std::vector<int32_t>{0, 1, 4, 5, 2, 3}));
    ASSERT_EQ(team.m_arrDebugColors.count, 6u);
    EXPECT_FLOAT_EQ(team.m_arrDebugColors[0].b, 183.0f / 255.0f);
    EXPECT_FLOAT_EQ(team.m_arrDebugColors[5].g, 196.0f / 255.0f);
}

// The team owns the players on the pitch; the ones taken off go back to the
// pitch list before the pitch deletes the team.
TEST(QvSoccerTeamTest, DestructionDeletesThePlayersOnThePitchOnce)
{
    int deaths = 0;
    auto* team = new CQvSoccerTeam;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(team->AddPlayer(new CountedPlayer(&deaths)));
    CountedPlayer off(&deaths);
    team->m_tOffPitchPlayers.Add(&off);
    delete team;
    EXPECT_EQ(deaths, 3);
}

TEST(QvSoccerTeamTest, EveryNameFunctionNamesItsValuesAndNoOthers)
{
    using Fn = CQvEString (*)(int32_t);
    const struct
    {
        Fn fn;
        std::vector<std::string> names;
    } cases[] = {
        {EstiloName, {"Posesion", "Contraataque", "Directo", "Mixto"}},
        {EntradasName, {"agresivas", "normal"}},
        {CornersName, {"en_corto", "primer_palo", "segundo_palo"}},
        {MarcajeName, {"individual", "zonal"}},
        {PresionName, {"campo_contrario", "medio_campo", "defensa"}},
        {PasesName, {"corto_seguro", "al_hueco", "largo"}},
        {TirosName, {"al_area", "media_distancia", "largo"}},
        {ConduccionName, {"a_menudo", "a_veces", "nunca"}},
        {DespejesName, {"balon_jugado", "balon_largo"}},
        {FinalizacionName, {"Pase_al_area", "Pared", "Tiro"}},
        {SideName, {"Local", "Visitante"}},
    };
    for (const auto& c : cases)
    {
        for (size_t v = 0; v < c.names.size(); ++v)
            EXPECT_EQ(std::string(c.fn(static_cast<int32_t>(v)).c_str()), c.names[v]);
        for (int32_t bad : {-1, static_cast<int32_t>(c.names.size()), 4, 1000, INT32_MIN, INT32_MAX})
            if (bad < 0 || bad >= static_cast<int32_t>(c.names.size()))
                EXPECT_STREQ(c.fn(bad).c_str(), "No_definido") << c.names[0] << " " << bad;
    }
}

class QvSoccerTeamReportTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        m_pCamp = new CQvCamp;
        g_pCamp = m_pCamp;
        m_pHome->m_sNombreLargo = "Atletico Ribera";
        for (int t = 0; t < 2; ++t)
        {
            m_apTeams[t] = new CQvSoccerTeam(t);
            m_apTeams[t]->m_pEquipo = t == 0 ? m_pHome : m_pAway;
            m_pCamp->m_pTeams[t] = m_apTeams[t];
        }
        m_pCamp->m_iLocalForecastGoals = 2;
        m_pCamp->m_iVisitorForecastGoals = 1;
        m_pCamp->m_iForecastDifference = -1;
    }
    void TearDown() override
    {
        m_pCamp->m_pTeams[0] = m_pCamp->m_pTeams[1] = nullptr;
        delete m_apTeams[0];
        delete m_apTeams[1];
        delete m_pCamp;
        g_pCamp = nullptr;
        MatchFixture::TearDown();
    }
    static std::vector<std::string> Lines(const CQvEString& text)
    {
        std::vector<std::string> out;
        std::string s = text.c_str(), line;
        for (char c : s)
            if (c == '\n')
                out.push_back(line), line.clear();
            else
                line += c;
        EXPECT_TRUE(line.empty()) << "every line ends with a break";
        return out;
    }
    CQvCamp* m_pCamp = nullptr;
    CQvSoccerTeam* m_apTeams[2] = {};
};

TEST_F(QvSoccerTeamReportTest, TheReportPrintsItsLinesInOrder)
{
    CQvSoccerTeam& team = *m_apTeams[0];
    team.StartStats(true);
    m_apTeams[1]->StartStats(true);
    CQvnTeamStats& stats = *team.m_pStats;
    const struct
    {
        int32_t kind, minute;
    } events[] = {
        {E_SIM_EVENT_GOL, 12}, {E_SIM_EVENT_TAMARILLA, 30}, {E_SIM_EVENT_GOL, 77}, {E_SIM_EVENT_FALTA_NORMAL, 5}};
    for (const auto& e : events)
    {
        CQvSimMatchEvent ev;
        ev.m_iKind = e.kind;
        ev.m_iMinute = e.minute;
        stats.m_arrEvents.Append(ev);
    }
    stats.m_iSteals = 4;
    stats.m_iPasses = 120;
    stats.m_iTackles = 9;
    stats.AddShot();
    stats.m_iSaves = 2;
    stats.AddPossessionTime(30.0f);
    stats.AddAttackTime(10.0f);
    m_apTeams[1]->m_pStats->AddPossessionTime(60.0f);
    team.m_fSimModifier = 0.0456f;
    team.m_iEstilo = 1;
    team.m_tTacticMod.entrada = 0;
    team.m_tTacticMod.corneres = 2;
    team.m_tTacticMod.marcajes = 1;
    team.m_tTacticMod.presion = 7; // out of range
    team.m_tTacticMod.pases = 1;
    team.m_tTacticMod.tiro = 2;
    team.m_tTacticMod.conduccion = 0;
    team.m_tTacticMod.despejes = 1;
    team.m_tTacticMod.finalizacion = 2;

    const float q = std::trunc(m_pHome->GetRendimientoTitulares() * 1000.0f) / 1000.0f;
    auto num = [](float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    const std::vector<std::string> expected = {
        "Atletico Ribera (Local)",
        "Goles: 2 Dif mngr: -1",
        "Goles:(2) 12, 77, ",
        "Lesiones:(0) ",
        "Amarillas:(1) 30, ",
        "Rojas:(0) ",
        "Expulsiones:(0) ",
        "Faltas leves:(1) ",
        "Calidad: " + num(q),
        "Mod simulador: 0.045",
        "Calidad final: " + num(std::trunc((q + 0.0456f) * 1000.0f) / 1000.0f),
        "Robos: 4",
        "Pases: 120",
        "Entradas: 9",
        "Tiros a puerta: 1",
        "Paradas: 2",
        "Posesion: 33%",
        "Ataque: 11%",
        "Estilo: Contraataque",
        "Entradas: agresivas",
        "Marcaje: zonal",
        "Corner: segundo_palo",
        "Presion: No_definido",
        "Pase: al_hueco",
        "Disparo: largo",
        "Conduccion: a_menudo",
        "Despejes: balon_largo",
        "Finalizacion: Tiro",
    };
    EXPECT_EQ(Lines(team.BuildDiagnosticReport()), expected);
}

// The visitor's goals come from the visitor count; with no events each of the
// six lines carries the count 0; without a rival's possession both shares are 0.
TEST_F(QvSoccerTeamReportTest, AVisitorWithoutEventsPrintsZeros)
{
    CQvSoccerTeam& team = *m_apTeams[1];
    team.StartStats(true);
    team.m_pStats->AddPossessionTime(20.0f);
    const std::vector<std::string> lines = Lines(team.BuildDiagnosticReport());
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_NE(lines[0].find(" (Visitante)"), std::string::npos);
    EXPECT_EQ(lines[1], "Goles: 1 Dif mngr: -1");
    const char* labels[] = {"Goles:", "Lesiones:", "Amarillas:", "Rojas:", "Expulsiones:", "Faltas leves:"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[2 + i], std::string(labels[i]) + "(0) ");
    EXPECT_EQ(lines[16], "Posesion: 0%");
    EXPECT_EQ(lines[17], "Ataque: 0%");
    EXPECT_EQ(lines[18], "Estilo: Mixto");
}

// The queued messages of the team and of its players.
class QvSoccerTeamMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pMatchClock = &m_tClock;
        m_tClock.m_fTime = 100.0f;
        for (int i = 0; i < 3; ++i)
        {
            m_apPlayers[i] = new CQvSoccerPlayer;
            m_apPlayers[i]->m_iAgentId = i;
            m_apPlayers[i]->m_pTeam = &m_tTeam;
            m_tTeam.AddPlayer(m_apPlayers[i]);
        }
    }
    void TearDown() override { g_pMatchClock = nullptr; }

    // Fills the player's list with messages of those steps and kinds.
    static void Queue(CQvSoccerPlayer* p, const std::vector<int32_t>& steps, const std::vector<int32_t>& kinds)
    {
        p->m_lstQueuedMessages.clear();
        for (size_t i = 0; i < steps.size(); ++i)
            p->m_lstQueuedMessages.emplace_back(nullptr, CQvEVector3(float(i), 0, 0), steps[i], 0.0f, kinds[i], p);
    }
    static std::vector<int32_t> Kinds(const std::list<SQueuedMessage>& messages)
    {
        std::vector<int32_t> out;
        for (const SQueuedMessage& m : messages)
            out.push_back(m.m_iKind);
        return out;
    }
    std::list<SQueuedMessage*> Refs(CQvSoccerPlayer* p)
    {
        std::list<SQueuedMessage*> refs;
        for (SQueuedMessage& m : p->m_lstQueuedMessages)
            refs.push_back(&m);
        return refs;
    }

    CQvMatchClock m_tClock;
    CQvSoccerTeam m_tTeam;
    CQvSoccerPlayer* m_apPlayers[3] = {};
};

TEST_F(QvSoccerTeamMessagesTest, ReleasingHeldMessagesArmsThemAndWhatFollowsASequence)
{
    const struct
    {
        std::vector<int32_t> steps, kinds, released;
    } cases[] = {
        {{0, 0, 3, 4, 5}, {1, 2, 1, 1, 1}, {4, 2, 4, 4, 4}},
        // Whatever follows the step-5 message waits for its kick.
        {{0, 0, 3, 4, 5, 0}, {1, 2, 1, 1, 1, 2}, {4, 2, 4, 4, 4, 4}},
        {{3, 4, 5, 1, 3, 4, 5}, {2, 3, 2, 2, 3, 2, 1}, {2, 2, 2, 4, 4, 4, 4}},
        // No complete sequence: the kinds only.
        {{3, 4, 0, 5}, {1, 3, 2, 1}, {4, 2, 2, 4}},
        {{}, {}, {}},
    };
    for (const auto& c : cases)
    {
        Queue(m_apPlayers[1], c.steps, c.kinds);
        m_tTeam.ReleaseHeldMessages();
        EXPECT_EQ(Kinds(m_apPlayers[1]->m_lstQueuedMessages), c.released);
        for (const SQueuedMessage& m : m_apPlayers[1]->m_lstQueuedMessages)
            EXPECT_EQ(m.m_fExpiry, 130.0f);
    }
    // The team's own list: held to 4, the rest to 2.
    m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, CQvEVector3(), 3, 0.0f, 1, nullptr));
    m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, CQvEVector3(), 4, 0.0f, 3, nullptr));
    m_tTeam.ReleaseHeldMessages();
    EXPECT_EQ(Kinds(m_tTeam.m_lstQueuedMessages), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(m_tTeam.m_lstQueuedMessages.front().m_fExpiry, 130.0f);
}

TEST_F(QvSoccerTeamMessagesTest, AKickReactivatesWhatLiesBetweenTheCancelledAndTheWaitingSequence)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> steps, kinds, after;
    } cases[] = {
        {"between the two", {3, 4, 5, 0, 1, 3, 4, 5}, {3, 3, 3, 1, 4, 4, 4, 4}, {3, 3, 3, 2, 2, 4, 4, 4}},
        {"no waiting sequence: to the end", {3, 4, 5, 0, 0}, {3, 3, 3, 1, 3}, {3, 3, 3, 2, 2}},
        {"the last cancelled sequence counts",
         {3, 4, 5, 0, 3, 4, 5, 7},
         {3, 3, 3, 1, 3, 3, 3, 1},
         {3, 3, 3, 1, 3, 3, 3, 2}},
        {"the waiting sequence comes first",
         {3, 4, 5, 0, 3, 4, 5, 0},
         {4, 4, 4, 1, 3, 3, 3, 1},
         {4, 4, 4, 1, 3, 3, 3, 1}},
        {"a mixed sequence is none", {3, 4, 5, 0}, {3, 2, 3, 1}, {3, 2, 3, 1}},
        {"no cancelled sequence", {0, 3, 4, 5}, {1, 4, 4, 4}, {1, 4, 4, 4}},
    };
    for (const auto& c : cases)
    {
        Queue(m_apPlayers[2], c.steps, c.kinds);
        std::list<SQueuedMessage*> refs = Refs(m_apPlayers[2]);
        // Referenced twice: the player counts once.
        refs.push_back(refs.front());
        m_tTeam.ReactivateAfterKick(refs);
        EXPECT_EQ(Kinds(m_apPlayers[2]->m_lstQueuedMessages), c.after) << c.name;
    }
}

// After a kick the referenced active messages are cancelled, the follow-ups
// reactivated, and the references go.
TEST_F(QvSoccerTeamMessagesTest, TheKickFlushCancelsReactivatesAndForgetsTheReferences)
{
    Queue(m_apPlayers[0], {3, 4, 5, 0, 0}, {2, 2, 2, 1, 2});
    m_tTeam.m_lstKickMessageRefs = Refs(m_apPlayers[0]);
    m_tTeam.FlushSetPieceLists();
    EXPECT_EQ(Kinds(m_apPlayers[0]->m_lstQueuedMessages), (std::vector<int32_t>{3, 3, 3, 2, 2}));
    EXPECT_TRUE(m_tTeam.m_lstKickMessageRefs.empty());
}

TEST_F(QvSoccerTeamMessagesTest, TheFindersAnswerTheFirstMatchOrNull)
{
    EXPECT_EQ(m_tTeam.GetLastTeamMessage(), nullptr);
    EXPECT_EQ(m_tTeam.GetActiveTeamMessage(), nullptr);
    const CQvEVector3 spot(3.0f, 0.0f, -7.5f);
    SQueuedMessage* stepped = m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, spot, 4, 0.0f, 1, nullptr));
    SQueuedMessage* near =
        m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, CQvEVector3(3.0f, 0.0f, -7.4f), 0, 0.0f, 2, nullptr));
    SQueuedMessage* atSpot = m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, spot, 0, 0.0f, 2, nullptr));
    SQueuedMessage* last = m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, spot, 9, 0.0f, 3, nullptr));
    EXPECT_NE(stepped, nullptr);
    EXPECT_EQ(m_tTeam.GetLastTeamMessage(), last);
    // A stored copy: later pushes leave earlier pointers valid.
    EXPECT_EQ(stepped->m_iStep, 4);
    EXPECT_EQ(m_tTeam.FindTeamMessageAtPoint(m_tTeam.m_lstQueuedMessages, spot), atSpot);
    EXPECT_EQ(m_tTeam.FindTeamMessageAtPoint(m_tTeam.m_lstQueuedMessages, CQvEVector3(0, 0, 0)), nullptr);
    // Step 9 is not compared.
    EXPECT_EQ(m_tTeam.GetActiveTeamMessage(), near);
    EXPECT_EQ(m_tTeam.FindActiveMessage(0, true, m_tTeam.m_lstQueuedMessages), near);
    EXPECT_EQ(m_tTeam.FindActiveMessage(9, true, m_tTeam.m_lstQueuedMessages), nullptr);
    std::list<SQueuedMessage> none;
    EXPECT_EQ(m_tTeam.FindActiveMessage(0, false, none), nullptr);
}

TEST_F(QvSoccerTeamMessagesTest, OnlyTheFirstActiveMessageCountsAsActive)
{
    Queue(m_apPlayers[0], {0, 1, 2}, {4, 2, 2});
    const SQueuedMessage second = *std::next(m_apPlayers[0]->m_lstQueuedMessages.begin(), 2);
    const SQueuedMessage first = *std::next(m_apPlayers[0]->m_lstQueuedMessages.begin(), 1);
    EXPECT_TRUE(m_tTeam.IsActiveQueuedMessage(&first, m_apPlayers[0]->m_lstQueuedMessages));
    // Equal to a queued kind-2 message, but behind another one.
    EXPECT_FALSE(m_tTeam.IsActiveQueuedMessage(&second, m_apPlayers[0]->m_lstQueuedMessages));
    EXPECT_FALSE(m_tTeam.IsActiveQueuedMessage(nullptr, m_apPlayers[0]->m_lstQueuedMessages));
    std::list<SQueuedMessage> empty;
    EXPECT_FALSE(m_tTeam.IsActiveQueuedMessage(&first, empty));

    m_tTeam.PushQueuedMessage(first);
    EXPECT_TRUE(m_tTeam.IsActiveTeamMessage(&first));
    EXPECT_FALSE(m_tTeam.IsActiveTeamMessage(&second));
    EXPECT_TRUE(m_tTeam.HasTeamMessage(&first));
    EXPECT_FALSE(m_tTeam.HasTeamMessage(&second));
    EXPECT_FALSE(m_tTeam.HasTeamMessage(nullptr));
}

TEST_F(QvSoccerTeamMessagesTest, CancellingEverythingLeavesNoPendingKick)
{
    EXPECT_FALSE(m_tTeam.HasPendingKickMessage());
    for (int32_t kind : {2, 4, 5})
    {
        Queue(m_apPlayers[1], {0, 0}, {1, kind});
        EXPECT_TRUE(m_tTeam.HasPendingKickMessage()) << kind;
    }
    m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, CQvEVector3(), 0, 0.0f, 5, nullptr));
    m_tTeam.CancelAllQueuedMessages();
    EXPECT_TRUE(m_tTeam.m_bMessagesCancelled);
    EXPECT_EQ(Kinds(m_apPlayers[1]->m_lstQueuedMessages), (std::vector<int32_t>{3, 3}));
    EXPECT_FALSE(m_tTeam.HasPendingKickMessage());
    // A message of a player off the pitch does not count.
    CQvSoccerPlayer off;
    Queue(&off, {0}, {2});
    m_tTeam.m_tOffPitchPlayers.Add(&off);
    EXPECT_FALSE(m_tTeam.HasPendingKickMessage());
    m_tTeam.m_tOffPitchPlayers.Clear();
    m_tTeam.PushQueuedMessage(SQueuedMessage(nullptr, CQvEVector3(), 0, 0.0f, 4, nullptr));
    EXPECT_TRUE(m_tTeam.HasPendingKickMessage());
    m_tTeam.CancelQueuedMessages();
    EXPECT_FALSE(m_tTeam.HasPendingKickMessage());
}

// The marking groups: where each marker stands, who leaves, who is near.
class QvSoccerTeamMarkingTest : public QvSoccerTeamMessagesTest
{
protected:
    void SetUp() override
    {
        QvSoccerTeamMessagesTest::SetUp();
        m_tRival.m_tPosition = CQvEVector3(10.0f, 0.0f, 20.0f);
        m_tSide.m_iSide = 1;
        m_tTeam.m_pCampSide = &m_tSide;
        SMarkingGroup group;
        group.m_iShape = 1;
        group.m_pMarked = &m_tRival;
        group.m_pTeam = &m_tTeam;
        for (CQvSoccerPlayer* p : m_apPlayers)
        {
            p->m_pMarkedRival = &m_tRival;
            group.m_lstMarkers.push_back(p);
        }
        m_tTeam.m_vecMarkingGroups.push_back(group);
    }
    CQvSoccerPlayer m_tRival;
    CQvCampSide m_tSide;
};

TEST_F(QvSoccerTeamMarkingTest, MarkersStandAtTheirSlotsAroundTheRival)
{
    CQvEVector3 at;
    // The third marker of shape 1 stands at direction 0 on both sides; the first moves from 6 to 2.
    for (int32_t side : {1, 0})
    {
        m_tSide.m_iSide = side;
        m_tTeam.GetMarkingPosition(at, m_apPlayers[2]);
        EXPECT_TRUE(SameOf(at, CQvEVector3(9.0f, 0.0f, 20.0f))) << side;
        m_tTeam.GetMarkingPosition(at, m_apPlayers[0]);
        EXPECT_TRUE(SameOf(at, CQvEVector3(10.0f, 0.0f, side == 1 ? 19.0f : 21.0f))) << side;
    }
    // A player whose rival has no group, and a player not among the markers.
    CQvSoccerPlayer stranger;
    EXPECT_TRUE(SameOf(m_tTeam.GetMarkingPosition(at, &stranger), CQvEVector3(0, 0, 0)));
    stranger.m_pMarkedRival = &m_tRival;
    EXPECT_TRUE(SameOf(m_tTeam.GetMarkingPosition(at, &stranger), CQvEVector3(0, 0, 0)));
    m_tTeam.m_vecMarkingGroups[0].m_iShape = 0;
    EXPECT_TRUE(SameOf(m_tTeam.GetMarkingPosition(at, m_apPlayers[0]), CQvEVector3(0, 0, 0)));
}

TEST_F(QvSoccerTeamMarkingTest, ALeavingMarkerGoesAndTheOthersMoveUp)
{
    SMarkingGroup& group = m_tTeam.m_vecMarkingGroups[0];
    group.m_lstMarkers.push_back(m_apPlayers[0]);
    m_tTeam.RemoveMarker(m_apPlayers[0]);
    EXPECT_EQ(group.m_lstMarkers, (std::vector<CQvSoccerPlayer*>{m_apPlayers[1], m_apPlayers[2]}));
    CQvEVector3 at;
    m_tTeam.GetMarkingPosition(at, m_apPlayers[1]);
    EXPECT_TRUE(SameOf(at, CQvEVector3(10.0f, 0.0f, 19.0f)));
    m_tTeam.RemoveMarker(nullptr);
}

TEST_F(QvSoccerTeamMarkingTest, AMarkerIsNearOnlyStrictlyWithinTheRadius)
{
    for (CQvSoccerPlayer* p : m_apPlayers)
        p->m_tPosition = CQvEVector3(10.0f, 0.0f, 30.0f);
    m_apPlayers[1]->m_tPosition = CQvEVector3(10.0f, 0.0f, 25.0f);
    EXPECT_FALSE(m_tTeam.IsMarkerNear(&m_tRival, 5.0f));
    EXPECT_TRUE(m_tTeam.IsMarkerNear(&m_tRival, 5.001f));
    EXPECT_FALSE(m_tTeam.IsMarkerNear(nullptr, 100.0f));
    EXPECT_FALSE(m_tTeam.IsMarkerNear(m_apPlayers[0], 100.0f));
}

TEST_F(QvSoccerTeamMarkingTest, ExcludingADemarcationKeepsTheListOrder)
{
    m_apPlayers[0]->m_iDemarcacion = 0x100;
    m_apPlayers[1]->m_iDemarcacion = 1;
    m_apPlayers[2]->m_iDemarcacion = 2;
    SPlayerList out;
    out.m_iCount = 5;
    m_tTeam.ExcludeDemarcacion(out, m_tTeam.m_tPlayers, 1);
    ASSERT_EQ(out.m_iCount, 2);
    EXPECT_EQ(out.m_arrPlayers[0], m_apPlayers[0]);
    EXPECT_EQ(out.m_arrPlayers[1], m_apPlayers[2]);
    // A count past the list's room reads as full, never beyond it.
    SPlayerList odd = m_tTeam.m_tPlayers;
    odd.m_iCount = 40;
    for (int32_t i = 3; i < SPlayerList::kCapacity; ++i)
        odd.m_arrPlayers[i] = m_apPlayers[0];
    m_tTeam.ExcludeDemarcacion(out, odd, 1);
    EXPECT_EQ(out.m_iCount, SPlayerList::kCapacity - 1);
}

TEST_F(QvSoccerTeamMarkingTest, BeyondTheBallAreTheOutfieldersNearerTheAttackedGoal)
{
    // No goals: the own goal's centre is the origin, so the attacked goal is
    // at z 0 too and nearer means a smaller |z| than the ball's.
    m_apPlayers[0]->m_iDemarcacion = 1;
    m_apPlayers[0]->m_iRol = E_ROL_PORTERO;
    m_apPlayers[1]->m_iDemarcacion = 0x100;
    m_apPlayers[1]->m_iRol = E_ROL_PORTERO_ADELANTADO;
    m_apPlayers[2]->m_iDemarcacion = 2;
    for (CQvSoccerPlayer* p : m_apPlayers)
        p->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 5.0f);
    m_apPlayers[2]->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 25.0f);
    SPlayerList out;
    m_tTeam.GetPlayersBeyondBall(out, CQvEVector3(0.0f, 0.0f, 20.0f));
    // The keeper by his demarcation is left out, an outfielder whose squad
    // role reads 1 is kept, and one farther than the ball is not beyond it.
    ASSERT_EQ(out.Size(), 1);
    EXPECT_EQ(out.m_arrPlayers[0], m_apPlayers[1]);
}

TEST_F(QvSoccerTeamMarkingTest, TheRegistriesAreMadeOnceThenExpired)
{
    m_tTeam.ResetRegistries();
    CQvPlayerTimeRegistry* pursuers = m_tTeam.m_pBallPursuers;
    ASSERT_NE(pursuers, nullptr);
    ASSERT_NE(m_tTeam.m_pCutOpponentAskers, nullptr);
    EXPECT_EQ(pursuers->GetKind(), 0);
    EXPECT_EQ(m_tTeam.m_pCutOpponentAskers->GetKind(), 1);
    pursuers->Register(m_apPlayers[0], 100.0f);
    EXPECT_EQ(pursuers->CountRecent(nullptr, 1.0f), 1u);
    m_tTeam.ResetRegistries();
    EXPECT_EQ(m_tTeam.m_pBallPursuers, pursuers);
    EXPECT_EQ(pursuers->CountRecent(nullptr, 1.0f), 0u);

    m_tTeam.m_mapPlayerEstimates[2] = SPlayerEstimate{1.0f, 2.0f};
    m_tTeam.ClearPlayerEstimates();
    EXPECT_TRUE(m_tTeam.m_mapPlayerEstimates.empty());
}

// The players' trees reach the team's records from the worker threads at
// once; the team lock is taken again inside the callees.
class QvSoccerTeamThreadsTest : public QvSoccerTeamMarkingTest
{
};

TEST_F(QvSoccerTeamThreadsTest, ThreadsShareTheTeamRecordsReentrantly)
{
    m_tTeam.ResetRegistries();
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> activeSeen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            CQvSoccerPlayer* me = m_apPlayers[t % 3];
            for (int i = 0; i < kRounds; ++i)
            {
                const SQueuedMessage message(me, CQvEVector3(float(t), 0.0f, float(i)), t, 0.0f, 2, nullptr);
                {
                    // Held around callees that take it again.
                    CQvSoccerTeam::Lock lock(m_tTeam);
                    SQueuedMessage* stored = m_tTeam.PushQueuedMessage(message);
                    if (m_tTeam.IsActiveTeamMessage(stored))
                        ++activeSeen;
                    m_tTeam.HasTeamMessage(stored);
                }
                m_tTeam.HasPendingKickMessage();
                CQvEVector3 at;
                m_tTeam.GetMarkingPosition(at, me);
                m_tTeam.IsMarkerNear(&m_tRival, 5.0f);
                SPlayerList out;
                m_tTeam.ExcludeDemarcacion(out, m_tTeam.m_tPlayers, 1);
                m_tTeam.m_pBallPursuers->Register(me, float(i));
                m_tTeam.m_pBallPursuers->CountRecent(me, 1.0f);
                m_tTeam.m_pCutOpponentAskers->GetRecent(out, me, 1.0f);
                if (i % 50 == 0)
                    m_tTeam.m_pCutOpponentAskers->ExpireAll();
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(m_tTeam.m_lstQueuedMessages.size(), size_t(kThreads * kRounds));
    // The first message pushed is the only one that was ever the first active one.
    EXPECT_EQ(activeSeen.load(), 1);
    EXPECT_EQ(m_tTeam.m_pBallPursuers->GetEntryCount(), 3u);
}

// A kick of any kind but a touch expires the rival's cut-opponent askers and
// clears his estimates; his ball pursuers stay.
class QvSoccerTeamKickTest : public BallFixture
{
};

TEST_F(QvSoccerTeamKickTest, AKickResetsTheRivalsAskersAndEstimates)
{
    for (int32_t kind : {29, 27})
    {
        PlaceBall(CQvEVector3(0, kRadius, 0));
        SetNow(20.0f);
        CQvSoccerTeam* rival = Team(1);
        rival->ResetRegistries();
        rival->m_pCutOpponentAskers->Register(Player(1, 3), 20.0f);
        rival->m_pBallPursuers->Register(Player(1, 4), 20.0f);
        rival->m_mapPlayerEstimates[Player(1, 3)->m_iAgentId] = SPlayerEstimate{19.0f, 0.5f};
        CQvKickDesc d;
        d.m_vTarget = CQvEVector3(0, 0, 10);
        d.m_iKickKind = kind;
        Ball().Kick(Player(0, 6), d);
        const bool touch = kind == 27;
        EXPECT_EQ(rival->m_pCutOpponentAskers->CountRecent(nullptr, 1.0f), touch ? 1u : 0u) << kind;
        EXPECT_EQ(rival->m_mapPlayerEstimates.size(), touch ? 1u : 0u) << kind;
        EXPECT_EQ(rival->m_pBallPursuers->CountRecent(nullptr, 1.0f), 1u) << kind;
    }
}
