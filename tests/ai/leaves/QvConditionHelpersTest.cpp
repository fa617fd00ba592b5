#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/conditions/QvConditionHelpers.h"
#include "ai/leaves/LeafFixture.h"
#include "match/QvJugadaEnCurso.h"

TEST(QvConditionHelpersTest, TheSquaredDistanceToABoxIsZeroOnItAndSumsTheAxesOutside)
{
    const CQvEBox box(CQvEVector3(-1.0f, 0.0f, -2.0f), CQvEVector3(1.0f, 2.0f, 2.0f));
    struct Case
    {
        CQvEVector3 p;
        float expected;
    };
    const Case cases[] = {
        {{4.0f, 1.0f, 6.0f}, 25.0f},   // 3 m past +x and 4 m past +z: beyond the corner edge
        {{-4.0f, 1.0f, -6.0f}, 25.0f}, // the same below both minima
        {{1.0f, 1.0f, 0.0f}, 0.0f},    // on a face
        {{0.0f, 1.0f, 0.0f}, 0.0f},    // inside
        {{0.0f, 5.0f, 0.0f}, 9.0f},    // above the top only
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(box.GetSquaredDistanceToPoint(c.p), c.expected) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(QvConditionHelpersTest, PointEntriesCompareByTheirOwnSpanAndSortAscending)
{
    const SPointSortEntry zero;
    EXPECT_EQ(zero.m_vPoint, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(zero.m_vReference, CQvEVector3(0.0f, 0.0f, 0.0f));
    // Equally far from their own references, wherever they are.
    const SPointSortEntry a{{10.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}};
    const SPointSortEntry b{{-5.0f, 0.0f, 20.0f}, {-5.0f, 0.0f, 23.0f}};
    EXPECT_EQ(ComparePointSortEntries(&a, &b), 0);
    SPointSortEntry entries[] = {{{0.0f, 0.0f, 9.0f}, {}}, {{1.0f, 0.0f, 0.0f}, {}}, {{0.0f, 4.0f, 0.0f}, {}}};
    EXPECT_EQ(ComparePointSortEntries(&entries[0], &entries[1]), 1);
    EXPECT_EQ(ComparePointSortEntries(&entries[1], &entries[0]), -1);
    std::qsort(entries, 3, sizeof(SPointSortEntry), ComparePointSortEntries);
    EXPECT_EQ(entries[0].m_vPoint.x, 1.0f);
    EXPECT_EQ(entries[1].m_vPoint.y, 4.0f);
    EXPECT_EQ(entries[2].m_vPoint.z, 9.0f);
}

TEST(QvConditionHelpersTest, TheBoundsOfAnIntervalLieInsideIt)
{
    const float lo = 1.0f, hi = 2.0f;
    EXPECT_FALSE(IsOutsideInterval(1.0f, lo, hi));
    EXPECT_FALSE(IsOutsideInterval(2.0f, lo, hi));
    EXPECT_FALSE(IsOutsideInterval(1.5f, lo, hi));
    EXPECT_TRUE(IsOutsideInterval(0.999f, lo, hi));
    EXPECT_TRUE(IsOutsideInterval(2.001f, lo, hi));
}

class QvConditionHelpersMatchTest : public LeafFixture
{
};

TEST_F(QvConditionHelpersMatchTest, AppendingAnArrayStopsWhenTheListIsFull)
{
    SPlayerList list;
    TQvEDArray<CQvSoccerPlayer*> none;
    EXPECT_EQ(list.AppendArray(none), 0);
    TQvEDArray<CQvSoccerPlayer*> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Append(P(1, i));
    list.Add(P(0, 0));
    EXPECT_EQ(list.AppendArray(eleven), 11);
    EXPECT_EQ(list.Size(), 12);
    EXPECT_EQ(list.m_arrPlayers[1], P(1, 0));
    EXPECT_EQ(list.m_arrPlayers[11], P(1, 10));
    // Only ten more fit.
    EXPECT_EQ(list.AppendArray(eleven), 10);
    EXPECT_EQ(list.Size(), SPlayerList::kCapacity);
    EXPECT_EQ(list.m_arrPlayers[21], P(1, 9));
    EXPECT_EQ(list.AppendArray(eleven), 0);
}

TEST_F(QvConditionHelpersMatchTest, TheHalfwayLineBelongsToTheFirstGoalsHalf)
{
    const std::pair<float, bool> cases[] = {{0.0f, true}, {10.0f, true}, {-0.5f, false}, {-40.0f, false}};
    for (const auto& [z, first] : cases)
    {
        PlaceBall(CQvEVector3(0.0f, 0.11f, z));
        m_pBall->CheckOutOfPlay();
        EXPECT_EQ(m_pBall->IsInFirstGoalHalf(), first) << z;
    }
    m_pBall->m_vNormalised.y = 0.5f;
    EXPECT_TRUE(m_pBall->IsInFirstGoalHalf());
}

TEST_F(QvConditionHelpersMatchTest, OnlyTheStepsStillToPlayNameTheirPlayers)
{
    g_tJugadaEnCurso.m_arrSteps.SetCount(0);
    EXPECT_FALSE(g_tJugadaEnCurso.HasStepFor(P(0, 5)));
    EXPECT_FALSE(g_tJugadaEnCurso.HasStepFor(nullptr));
    g_tJugadaEnCurso.m_arrSteps.Append(CQvJugadaEnCurso::MakeStep(P(0, 5), 2, CQvKickDesc()));
    g_tJugadaEnCurso.m_arrSteps.Append(CQvJugadaEnCurso::MakeStep(P(0, 8), 2, CQvKickDesc()));
    EXPECT_TRUE(g_tJugadaEnCurso.HasStepFor(P(0, 5)));
    EXPECT_TRUE(g_tJugadaEnCurso.HasStepFor(P(0, 8)));
    EXPECT_FALSE(g_tJugadaEnCurso.HasStepFor(P(1, 5)));
    // Once every step has been played, nobody has one.
    g_tJugadaEnCurso.m_arrSteps.RemoveAt(0, false);
    EXPECT_FALSE(g_tJugadaEnCurso.HasStepFor(P(0, 5)));
    g_tJugadaEnCurso.m_arrSteps.RemoveAt(0, false);
    EXPECT_FALSE(g_tJugadaEnCurso.HasStepFor(P(0, 8)));
}

TEST_F(QvConditionHelpersMatchTest, ACachedAnswerHoldsForItsIntervalAndServesOnlyItsClassAndPlayer)
{
    static const int tagA = 0, tagB = 0;
    int computed = 0;
    bool answer = true;
    auto compute = [&] {
        ++computed;
        return answer;
    };
    CQvSoccerPlayer& p = *P(0, 5);
    m_tClock.m_fTime = 100.0f;
    EXPECT_TRUE(EvaluateCached(p, &tagA, 1.0f, 0.05f, compute));
    answer = false;
    // Kept through the whole second, including its last instant.
    m_tClock.m_fTime = 101.0f;
    EXPECT_TRUE(EvaluateCached(p, &tagA, 1.0f, 0.05f, compute));
    EXPECT_EQ(computed, 1);
    // Another class and another player each compute their own.
    EXPECT_FALSE(EvaluateCached(p, &tagB, 1.0f, 0.05f, compute));
    EXPECT_FALSE(EvaluateCached(*P(0, 6), &tagA, 1.0f, 0.05f, compute));
    EXPECT_EQ(computed, 3);
    m_tClock.m_fTime = 101.01f;
    EXPECT_FALSE(EvaluateCached(p, &tagA, 1.0f, 0.05f, compute));
    answer = true;
    m_tClock.m_fTime = 101.05f;
    EXPECT_FALSE(EvaluateCached(p, &tagA, 1.0f, 0.05f, compute));
    m_tClock.m_fTime = 101.07f;
    EXPECT_TRUE(EvaluateCached(p, &tagA, 1.0f, 0.05f, compute));
    EXPECT_EQ(computed, 5);
}
