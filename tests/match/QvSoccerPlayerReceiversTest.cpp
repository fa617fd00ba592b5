#include <gtest/gtest.h>

#include <cfloat>

#include "match/QueriesFixture.h"

namespace {

// Team 0 attacks the negative-z goal; everybody starts out of the way
// (team 0 behind the play, team 1 at the far end) unless a case moves him.
class QvSoccerPlayerReceiversTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        for (int i = 0; i < 11; ++i)
        {
            Put(P(0, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, 48.0f));
            Put(P(1, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, 51.0f));
        }
    }
    static void Face(CQvSoccerPlayer* p, float z) { p->m_tFacing = CQvEVector3(0.0f, 0.0f, z); }
};

// A rival facing the passer cuts lines within 1.25 m of him, one facing away
// only within 0.6; every line cut leaves nobody, none cut leaves everybody.
TEST_F(QvSoccerPlayerReceiversTest, BlockingSegments)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* mate = P(0, 10);
    CQvSoccerPlayer* other = P(0, 9);
    CQvSoccerPlayer* rival = P(1, 5);
    Put(me, CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(mate, CQvEVector3(0.0f, 0.0f, -20.0f));
    Put(other, CQvEVector3(20.0f, 0.0f, 0.0f));
    Put(rival, CQvEVector3(1.0f, 0.0f, -10.0f));
    SPlayerList rivals, mates, out;
    rivals.Add(rival);
    mates.Add(mate);
    mates.Add(other);
    float keys[SPlayerList::kCapacity];

    Face(rival, 1.0f);
    me->FilterUnblockedReceivers(out, rivals, mates, me->GetPosition(), false, keys);
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{9}));
    EXPECT_NEAR(keys[0], 0.25f * 0.25f, 1e-4f) << "0.25 from the segment's near end";
    EXPECT_EQ(keys[1], CQvSoccerPlayer::kLowest);
    EXPECT_FALSE(me->IsPointPassable(mate->GetPosition(), rivals, me->GetPosition(), false));

    Face(rival, -1.0f);
    me->FilterUnblockedReceivers(out, rivals, mates, me->GetPosition(), false, keys);
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{10, 9})) << "none cut: all of them";
    EXPECT_TRUE(me->IsPointPassable(mate->GetPosition(), rivals, me->GetPosition(), false));

    // Both lines cut: nobody.
    Face(rival, 1.0f);
    Put(P(1, 6), CQvEVector3(10.0f, 0.0f, 0.0f));
    rivals.Add(P(1, 6));
    me->FilterUnblockedReceivers(out, rivals, mates, me->GetPosition(), false, keys);
    EXPECT_EQ(out.Size(), 0);
}

// The best receiver: fewest rivals about him, then his wing, then level or
// ahead, in range, by the keys (or the organising midfielder).
TEST_F(QvSoccerPlayerReceiversTest, BestReceiver)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* a = P(0, 5);
    CQvSoccerPlayer* b = P(0, 6);
    CQvSoccerPlayer* marked = P(0, 8);
    Put(me, CQvEVector3(0.0f, 0.0f, 10.0f));
    Put(a, CQvEVector3(-5.0f, 0.0f, -5.0f));
    Put(b, CQvEVector3(5.0f, 0.0f, -15.0f));
    Put(marked, CQvEVector3(0.0f, 0.0f, 5.0f));
    Put(P(1, 3), CQvEVector3(1.0f, 0.0f, 5.0f));
    SPlayerList mates;
    mates.Add(marked);
    mates.Add(a);
    mates.Add(b);
    CQvSoccerPlayer* out = nullptr;
    SPlayerList none;
    EXPECT_EQ(me->ChooseBestReceiver(none, 3.0f, out), 0);
    EXPECT_EQ(out, nullptr);

    // Possession style, short passes, 62 m out: range 20; only a is within it.
    me->m_iEstilo = 0;
    me->m_iPases = 0;
    EXPECT_EQ(me->ChooseBestReceiver(mates, 3.0f, out), 0);
    EXPECT_EQ(out, a);
    // Range 30: in his own half the key is the gap along the length (a 15, b 25).
    me->m_iEstilo = 1;
    me->ChooseBestReceiver(mates, 3.0f, out);
    EXPECT_EQ(out, a);
    // In the rival half the key is the distance to the goal line: b is nearer.
    Put(me, CQvEVector3(0.0f, 0.0f, -1.0f));
    me->ChooseBestReceiver(mates, 3.0f, out);
    EXPECT_EQ(out, b);
    // An organising midfielder among them is preferred.
    Team(0)->m_bHasMediocentroOrganizador = true;
    a->m_iDemarcacion = 0x200;
    me->ChooseBestReceiver(mates, 3.0f, out);
    EXPECT_EQ(out, a);
    Team(0)->m_bHasMediocentroOrganizador = false;
    // On a wing, a mate down the same wing wins.
    CQvSoccerPlayer* winger = P(0, 9);
    Put(me, CQvEVector3(25.0f, 0.0f, -1.0f));
    Put(winger, CQvEVector3(22.0f, 0.0f, 10.0f));
    mates.Add(winger);
    me->ChooseBestReceiver(mates, 3.0f, out);
    EXPECT_EQ(out, winger);
    // Everybody marked: the count of the chosen group comes back.
    Put(P(1, 3), CQvEVector3(-10.0f, 0.0f, 51.0f));
    for (CQvSoccerPlayer* p : {a, b, marked, winger})
    {
        SPlayerList single;
        single.Add(p);
        Put(P(1, 4), p->GetPosition() + CQvEVector3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(me->ChooseBestReceiver(single, 3.0f, out), 1);
        EXPECT_EQ(out, p);
    }
}

// Forward receivers: "corto_seguro" keeps only those within 20 m; behind
// him, 25 m count in his own half and 15 m in the rival half.
TEST_F(QvSoccerPlayerReceiversTest, ForwardReceiver)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* mate = P(0, 10);
    Put(me, CQvEVector3(0.0f, 0.0f, 10.0f));
    Put(mate, CQvEVector3(0.0f, 0.0f, -11.0f));
    bool found = true;
    me->m_iPases = 0;
    EXPECT_EQ(me->ChooseForwardReceiver(found, false, SPlayerList()), nullptr);
    EXPECT_FALSE(found);
    me->m_iPases = 1;
    EXPECT_EQ(me->ChooseForwardReceiver(found, false, SPlayerList()), mate);
    EXPECT_TRUE(found);

    Put(mate, CQvEVector3(5.0f, 0.0f, 33.0f));
    EXPECT_EQ(me->ChooseForwardReceiver(found, false, SPlayerList()), mate) << "23 m behind in his own half";
    Put(me, CQvEVector3(0.0f, 0.0f, -10.0f));
    Put(mate, CQvEVector3(5.0f, 0.0f, 6.0f));
    EXPECT_EQ(me->ChooseForwardReceiver(found, false, SPlayerList()), nullptr) << "16 m behind in the rival half";
    // A given list is taken as it is.
    SPlayerList list;
    list.Add(mate);
    EXPECT_EQ(me->ChooseForwardReceiver(found, true, list), mate);
}

// The unmarking point: lanes from b that a rival in the circle cuts are
// dropped; mode 0 takes the point nearest the rival goal line, mode 1 the
// one with most room from the teammates near him, other modes the points
// away from every teammate.
TEST_F(QvSoccerPlayerReceiversTest, UnmarkingPoint)
{
    CQvSoccerPlayer* me = P(0, 8);
    CQvSoccerPlayer* holder = P(0, 7);
    CQvSoccerPlayer* rival = P(1, 5);
    Put(me, CQvEVector3(10.0f, 0.0f, 0.0f));
    Put(holder, CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(rival, CQvEVector3(2.5f, 0.0f, -10.0f));
    const CQvEVector3 a(10.0f, 0.0f, -5.0f), b(0.0f, 0.0f, 0.0f);
    const CQvEVector3 c1(10.0f, 0.0f, -15.0f), c2(15.0f, 0.0f, -10.0f), c3(5.0f, 0.0f, -20.0f);
    TQvEDArray<CQvEVector3> candidates;
    candidates.Append(c1);
    candidates.Append(c2);
    candidates.Append(c3);
    CQvEVector3 out;
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, candidates, 1.0f, a, b, nullptr, 0), c1) << "c3 is cut off";

    Put(P(0, 9), CQvEVector3(10.0f, 0.0f, -14.0f));
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, candidates, 1.0f, a, b, nullptr, 1), c2);
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, candidates, 1.0f, a, b, nullptr, 2), c2);
    // Crowded everywhere: his demarcation point moved ahead.
    Put(P(0, 4), c2);
    me->m_tDemarcacionPoint = CQvEVector3(8.0f, 0.0f, 2.0f);
    const CQvEVector3 moved = me->m_tDemarcacionPoint + me->GetAttackDirection() * me->GetMaxSpeed();
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, candidates, 1.0f, a, b, nullptr, 2), moved);
    // Mode 0 with a teammate on a run: points near his run are left out.
    P(0, 9)->m_bInRun = true;
    P(0, 9)->SetPredictedPosition(c1);
    Put(P(0, 4), CQvEVector3(-25.0f, 0.0f, 48.0f));
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, candidates, 1.0f, a, b, nullptr, 0), c2);
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, candidates, 1.0f, a, b, P(0, 9), 0), c1) << "the excluded runner";
    P(0, 9)->m_bInRun = false;
    // No candidates: mode 1 stays at a.
    TQvEDArray<CQvEVector3> empty;
    EXPECT_EQ(me->ChooseUnmarkingPoint(out, empty, 1.0f, a, b, nullptr, 1), a);
}

} // namespace
