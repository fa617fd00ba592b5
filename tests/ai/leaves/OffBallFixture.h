#pragma once
// Twenty-two players on a real pitch for the leaves that place a player
// without the ball: every zone of every player is the whole pitch (the zone
// clamp keeps what lies inside), each stands on his demarcation point, and a
// leaf is made by its class name through the leaf registry, as the trees
// and the probe make it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"

class OffBallFixture : public QueriesFixture
{
protected:
    using Leaf = std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>>;

    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_tClock.m_fTime = 100.0f;
        for (int t = 0; t < 2; ++t)
        {
            OpenZones(t);
            for (int i = 0; i < 11; ++i)
                P(t, i)->m_tDemarcacionPoint = P(t, i)->m_tDemarcacionBase = P(t, i)->GetPosition();
        }
    }

    // The leaf of that class with its parameters as a tree description writes them.
    static Leaf Make(CQvSoccerPlayer* owner, const char* className, std::vector<std::string> args = {})
    {
        std::vector<myBT::SDescriptionArg> described;
        for (const std::string& a : args)
            described.push_back({false, a});
        return Leaf(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, owner, className, described));
    }
    // Enters the leaf and runs one step: its status.
    static int32_t Step(const Leaf& leaf, float dt = 0.02f)
    {
        leaf->OnEnter();
        return leaf->Update(dt);
    }
    static CQvEVector3 Target(const CQvSoccerPlayer* p) { return p->m_tSeek.m_tTarget; }
    static int32_t Haste(const CQvSoccerPlayer* p) { return p->m_iHasteRequest; }
    // The player, his demarcation point and his position both at the point.
    static void Stand(CQvSoccerPlayer* p, const CQvEVector3& at)
    {
        Put(p, at);
        p->m_tDemarcacionPoint = p->m_tDemarcacionBase = at;
    }
    // Side 1 stands where side 0 stands, turned through the centre spot; the
    // goal centres differ by 0.1 m, hence the tolerance.
    static void ExpectMirrored(const CQvEVector3& side0, const CQvEVector3& side1, const std::string& what)
    {
        EXPECT_NEAR(side0.x, -side1.x, 0.15f) << what;
        EXPECT_NEAR(side0.z, -side1.z, 0.15f) << what;
    }
};
