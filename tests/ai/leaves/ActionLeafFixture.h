#pragma once
// The frozen formations of the query tests with what the action leaves need
// of a started match: every player's gait table, a player on the ball, the
// leaves made by their registered names, and the movement each one asked for.
#include <memory>
#include <string>
#include <vector>

#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"

class ActionLeafFixture : public QueriesFixture
{
protected:
    using TLeaf = std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>>;

    void SetUp() override
    {
        QueriesFixture::SetUp();
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                for (int32_t k = 0; k < CQvSoccerPlayer::kGaitCount; ++k)
                    P(t, i)->m_mapGaitSpeeds[k + 1] = CQvSoccerPlayer::kGaitSpeeds[k];
                P(t, i)->ComputeZones();
            }
        Freeze();
    }

    // Everybody's predicted position is where he stands.
    void Freeze()
    {
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                P(t, i)->SetPredictedPosition(P(t, i)->GetPosition());
    }

    // The player has the ball at his feet.
    void GiveBall(CQvSoccerPlayer* player)
    {
        PlaceBall(player->GetPosition() + CQvEVector3(0.0f, 0.11f, 0.0f));
        m_pBall->SetOwner(player);
    }

    // A leaf made by its class name as the trees make it; fails the test when it is not registered.
    static TLeaf Make(const char* className, CQvSoccerPlayer* owner, std::vector<myBT::SLeafParam> params = {})
    {
        TLeaf leaf(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, owner, "", params));
        EXPECT_NE(leaf, nullptr) << className;
        return leaf;
    }
    static myBT::SLeafParam Int(int32_t value)
    {
        myBT::SLeafParam p;
        p.m_cType = 'i';
        p.m_iValue = value;
        return p;
    }
    static myBT::SLeafParam Text(const char* text)
    {
        myBT::SLeafParam p;
        p.m_cType = 's';
        p.m_sText = text;
        return p;
    }
    static myBT::SLeafParam Bool(bool value)
    {
        myBT::SLeafParam p;
        p.m_cType = 'b';
        p.m_bValue = value;
        return p;
    }
    // Whether the other class of that name is in the program yet.
    static bool IsRegistered(const char* className)
    {
        return myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Find(className) != nullptr;
    }

    // The go-to request of his last tick; false when he asked for none.
    static bool GoesTo(const CQvSoccerPlayer* p, CQvEVector3& target)
    {
        target = p->m_tSeek.m_tTarget;
        return p->m_tSeek.m_bActive && !p->m_tPursue.m_bActive;
    }
    static bool IsStopped(const CQvSoccerPlayer* p) { return !p->m_tSeek.m_bActive && !p->m_tPursue.m_bActive; }
    static void ClearRequests(CQvSoccerPlayer* p)
    {
        p->m_tSeek.m_bActive = p->m_tPursue.m_bActive = false;
        p->m_iHasteRequest = -1;
    }
};
