#pragma once
// The two teams of eleven of the query tests, frozen on a real pitch, with the
// condition leaves made by their class names as the trees make them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"
#include "match/QvPlayerTimeRegistry.h"

class PlayerConditionFixture : public QueriesFixture
{
protected:
    using Leaf = myBT::TreeNodeLeaf<CQvSoccerPlayer>;

    // The leaf of the class for the player, with its parameters as a tree
    // description writes them; fails the test when the class is unknown.
    std::unique_ptr<Leaf> Make(const char* className, CQvSoccerPlayer* player, std::vector<std::string> params = {})
    {
        std::vector<myBT::SDescriptionArg> args;
        for (const std::string& p : params)
            args.push_back({false, p});
        std::unique_ptr<Leaf> leaf(
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, player, className, args));
        EXPECT_NE(leaf, nullptr) << className;
        return leaf;
    }

    // One tick of a new leaf of the class: whether it succeeded.
    bool Holds(const char* className, CQvSoccerPlayer* player, std::vector<std::string> params = {})
    {
        std::unique_ptr<Leaf> leaf = Make(className, player, std::move(params));
        return leaf && leaf->Tick("1", 1.0f / 60.0f) == myBT::STATUS_SUCCESS;
    }

    void SetNow(float t) { m_tClock.m_fTime = t; }

    // The ball at the player's feet.
    void GiveBall(CQvSoccerPlayer* p)
    {
        PlaceBall(CQvEVector3(p->GetPosition().x, 0.11f, p->GetPosition().z));
        m_pBall->SetOwner(p);
    }

    // A loose ball last kicked by the player at that time, moving at the
    // velocity, with the kick's receiver and trajectory mode.
    void KickedBall(const CQvEVector3& at, const CQvEVector3& velocity, CQvSoccerPlayer* kicker,
                    CQvSoccerPlayer* receiver, int32_t mode, float kickTime)
    {
        PlaceBall(at);
        m_pBall->m_pKicker = kicker;
        m_pBall->m_tKick = CQvKickDesc();
        m_pBall->m_tKick.m_pReceiver = receiver;
        m_pBall->m_tKick.m_iTrajectoryMode = mode;
        m_pBall->m_fLastKickTime = kickTime;
        m_pBall->m_tFlight.velocity = velocity;
        m_pBall->m_fSpeed = velocity.Length();
        m_pBall->m_iContactCount = 1;
        // A straight path at the velocity, one point per 1/60 s for 3 s.
        m_pBall->m_arrPath.SetCount(0);
        for (int32_t k = 1; k <= 180; ++k)
            m_pBall->m_arrPath.Append(at + velocity * (static_cast<float>(k) / 60.0f));
    }

    // The team's request registries as its start makes them.
    void MakeRegistries(int t) { Team(t)->ResetRegistries(); }
};
