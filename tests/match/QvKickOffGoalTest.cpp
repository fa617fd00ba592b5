// The goal sequence on the match fakes, through the Match state's "ON_GOAL":
// who celebrates and where the runs end, the late-winner variants, the
// replays, and the scored kicks of a shoot-out.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "match/MatchFakes.h"
#include "match/QvMatchEvents.h"
#include "match/pitch/QvGoal.h"

namespace {
const char* const kNames[] = {"APLAUDE",       "CELEBRA_FINAL",   "CELEBRA_FINAL_FINAL", "CELEBRA_FINAL_BR",
                              "DECEPCION",     "DECEPCION_FINAL", "ABOUT_TO_KICKOFF",    "STOP_ATENTO",
                              "CALENTAMIENTO", "SAQUE",           "PASS_FRONT",          "PASS_BAND"};

// What the player's animation queue was told, by name; "path" for a run.
std::vector<std::string> Queued(const CQvSoccerPlayer* player)
{
    std::vector<std::string> out;
    for (const CQvEAnimCommand& command : player->m_tAnimQueue.m_arrCommands)
    {
        if (command.m_uKind == QVANIMCMD_PATH)
        {
            out.push_back("path");
            continue;
        }
        std::string name = "?";
        for (const char* known : kNames)
            if (Crc32String(CQvEString(known)) == command.m_uAnim)
                name = known;
        out.push_back(name + (command.m_uFlagA ? "+" : "") + (command.m_uFlagB ? "!" : ""));
    }
    return out;
}

const CQvEAnimCommand* FindPath(const CQvSoccerPlayer* player)
{
    for (const CQvEAnimCommand& command : player->m_tAnimQueue.m_arrCommands)
        if (command.m_uKind == QVANIMCMD_PATH)
            return &command;
    return nullptr;
}
} // namespace

// The home team (0) defends side 1 at negative z, the visitors side 0.
class QvKickOffGoalTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartPlaying();
        m_tCommentary.m_arrCodes.clear();
        if (CQvEvent<int>* finish = CQvEventManager::GetEvent<int>("ON_FINISH"))
            finish->SubscribeFn(this, [this](const int& period) { m_arrFinished.push_back(period); });
    }

    // The player at the index scores: the ball lies in the other team's net.
    void Score(int team, int index, const CQvEVector3& from = CQvEVector3(5.0f, 0.0f, 20.0f))
    {
        Play();
        FakePlayer* scorer = Player(team, index);
        scorer->m_tPosition = team == 0 ? from : CQvEVector3(-from.x, from.y, -from.z);
        Team(team)->m_pLastOnBall = scorer;
        m_pBall->m_tFlight.outPosition = CQvEVector3(0.0f, 1.0f, team == 0 ? 53.0f : -53.0f);
        for (FakePlayer* p : m_arrPlayers)
            p->m_tAnimQueue.m_arrCommands.SetCount(0);
        QvFireMatchEvent<int>("ON_GOAL", team == 0 ? 0 : 1);
    }
    static CQvKickOffGameState& KickOff() { return *g_pQvKickOffGameState; }

    std::vector<int> m_arrFinished;
};

TEST_F(QvKickOffGoalTest, AScorerListedFirstCelebratesAloneWhateverTheDraw)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        g_RandomState = seed * 7919u;
        Score(0, 0);
        EXPECT_EQ(Queued(Player(0, 0)).front(), "path");
        for (int i = 1; i < 11; ++i)
            EXPECT_EQ(Queued(Player(0, i)), (std::vector<std::string>{"APLAUDE+"})) << "player " << i;
        EXPECT_EQ(m_pCamp->m_pCelebratingScorer, Player(0, 0));
    }
}

TEST_F(QvKickOffGoalTest, UpToFourPlayersListedBeforeTheScorerRunWithHimAndEndNearTheCornerFlag)
{
    std::map<int, int> sizes;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        g_RandomState = seed * 104729u;
        Score(0, 8, CQvEVector3(6.0f, 0.0f, 30.0f));
        int runners = 0;
        for (int i = 0; i < 11; ++i)
        {
            const std::vector<std::string> queued = Queued(Player(0, i));
            if (queued.empty() || queued.front() != "path")
            {
                EXPECT_EQ(queued, (std::vector<std::string>{"APLAUDE+"}));
                continue;
            }
            // The group runs without gaps up to the scorer.
            EXPECT_GE(i, 4);
            EXPECT_LE(i, 8);
            EXPECT_EQ(queued.back(), i == 8 ? "CELEBRA_FINAL!" : "APLAUDE!");
            ++runners;
        }
        ASSERT_GE(runners, 1);
        ASSERT_LE(runners, 5);
        ++sizes[runners];
        // The scorer stood at x > 0 and the ball is in the +z net: the
        // celebration point is (21, 0, 47.2); the last of the group is the scorer.
        const int first = 8 - (runners - 1);
        const CQvEVector3 offsets[5] = {
            {-2.0f, 0.0f, -2.0f}, {-2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, -2.0f}, {-4.0f, 0.0f, 2.0f}};
        for (int i = first; i <= 8; ++i)
        {
            const CQvEAnimCommand* path = FindPath(Player(0, i));
            ASSERT_NE(path, nullptr);
            ASSERT_GT(path->m_arrPath.count, 2u);
            const CQvEVector3 end = path->m_arrPath[path->m_arrPath.count - 1];
            const CQvEVector3 target = CQvEVector3(21.0f, 0.0f, 47.205f) + offsets[i - first];
            EXPECT_LT((end - target).Length(), 1.5f) << "runner " << i;
            // One point a metre.
            for (uint32_t k = 1; k < path->m_arrPath.count; ++k)
                EXPECT_NEAR((path->m_arrPath[k] - path->m_arrPath[k - 1]).Length(), 1.0f, 0.25f);
        }
    }
    EXPECT_GE(sizes.size(), 4u) << "the group size follows the draw";
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Queued(Player(1, i)), (std::vector<std::string>{"DECEPCION+"}));
}

TEST_F(QvKickOffGoalTest, TheLateWinnerFlagTestsTheScoringTeam)
{
    struct Case
    {
        bool anyMinuteFinal, firstScored;
        int first, second, minute;
        bool expected;
    };
    const Case cases[] = {
        {false, true, 1, 0, 10, true},   {false, true, 2, 0, 85, false},  {false, true, 1, 1, 85, false},
        {false, false, 0, 1, 85, true},  {false, false, 0, 1, 79, false}, {false, false, 1, 2, 80, true},
        {true, false, 0, 1, 20, true},   {true, false, 1, 0, 85, false},  {true, true, 1, 0, 5, true},
        {false, false, 0, 2, 88, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFinalMinuteGoal(c.anyMinuteFinal, c.firstScored, c.first, c.second, c.minute), c.expected)
            << c.anyMinuteFinal << c.firstScored << " " << c.first << "-" << c.second << " at " << c.minute;

    // On the path: the visitors' late winner.
    g_pMatchClock->m_iMinute = 88;
    m_pScoreBoard->m_aiScore[0] = 1;
    m_pScoreBoard->m_aiScore[1] = 2;
    Score(1, 0);
    EXPECT_EQ(Queued(Player(1, 0)), (std::vector<std::string>{"path", "CELEBRA_FINAL_FINAL!"}));
    EXPECT_EQ(Queued(Player(0, 3)), (std::vector<std::string>{"DECEPCION_FINAL+"}));
}

TEST_F(QvKickOffGoalTest, AGoalWaitsEightSecondsAndIsReplayedOnlyAtSpeedOne)
{
    Score(0, 0);
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_CENTRO);
    EXPECT_FLOAT_EQ(KickOff().m_fTimer, -8.0f);
    EXPECT_FLOAT_EQ(KickOff().m_fWhistleDelay, 10.0f);
    EXPECT_EQ(KickOff().m_iPendingReplays, m_tSim.m_pCamera && m_tSim.m_pCamera->m_iMode == 1 ? 1u : 2u);
    ASSERT_FALSE(m_tCommentary.m_arrCodes.empty());
    EXPECT_EQ(m_tCommentary.m_arrCodes.front(), "GOLENT");
    g_pQvMatchGameState->m_iSpeed = 2;
    Score(0, 0);
    EXPECT_EQ(KickOff().m_iPendingReplays, 0u);
    g_pQvMatchGameState->m_iSpeed = 4;
    Score(1, 2);
    EXPECT_EQ(KickOff().m_iPendingReplays, 0u);
}

TEST_F(QvKickOffGoalTest, AScorerFromCountry54DancesOnAboutOneGoalInTwenty)
{
    Player(0, 0)->m_pJugador->m_uPais = 54;
    int dances = 0;
    const int goals = 400;
    for (int i = 0; i < goals; ++i)
    {
        g_RandomState = static_cast<uint32_t>(i) * 2654435761u + 1u;
        Score(0, 0);
        const std::vector<std::string> queued = Queued(Player(0, 0));
        if (queued == std::vector<std::string>{"path", "CELEBRA_FINAL_BR", "CELEBRA_FINAL!"})
            ++dances;
        else
            EXPECT_EQ(queued, (std::vector<std::string>{"path", "CELEBRA_FINAL!"}));
    }
    EXPECT_GE(dances, 8);
    EXPECT_LE(dances, 36);
}

TEST_F(QvKickOffGoalTest, AShootOutGoalThatDecidesEndsItAndOtherwiseTheScorerOnlyApplauds)
{
    m_tSim.m_iPeriod = 4;
    Team(0)->m_iPenaltiesTaken = 2;
    Team(1)->m_iPenaltiesTaken = 2;
    m_pScoreBoard->m_aiScore[0] = 2;
    m_pScoreBoard->m_aiScore[1] = 1;
    m_pCamp->m_pPenaltyTaker = Player(0, 7);
    Score(0, 7);
    EXPECT_TRUE(m_arrFinished.empty());
    EXPECT_EQ(KickOff().m_eKind, E_TIPO_SAQUE_PENALTI);
    EXPECT_EQ(Queued(Player(0, 7)), (std::vector<std::string>{"APLAUDE+"}));
    EXPECT_EQ(m_pCamp->m_pCelebratingScorer, nullptr);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(FindPath(Player(0, i)), nullptr);
    EXPECT_EQ(m_tCommentary.m_arrCodes, (std::vector<std::string>{"PENGOL"}));

    // 4-1 after four kicks each: the visitors cannot catch up.
    Team(0)->m_iPenaltiesTaken = 4;
    Team(1)->m_iPenaltiesTaken = 4;
    m_pScoreBoard->m_aiScore[0] = 4;
    Score(0, 7);
    EXPECT_EQ(m_arrFinished, std::vector<int>{4});
    EXPECT_TRUE(Queued(Player(0, 7)).empty()) << "no celebration";
}
