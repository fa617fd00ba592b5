#pragma once
// The frozen formations of the match queries with the leaves of the ball
// play made as the trees make them: by class name, with written parameters.
#include <memory>
#include <string>
#include <vector>

#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/QueriesFixture.h"

class PlayLeafFixture : public QueriesFixture
{
protected:
    using Leaf = myBT::TreeNodeLeaf<CQvSoccerPlayer>;
    // An action stays its path's active leaf: its owner forgets it first.
    struct SLeafDeleter
    {
        void operator()(Leaf* leaf) const
        {
            if (CQvSoccerPlayer* owner = leaf ? leaf->GetOwner() : nullptr)
            {
                owner->ClearActiveLeaves();
                owner->m_pActiveLeaf = owner->m_pPrevLeaf = nullptr;
            }
            delete leaf;
        }
    };
    using LeafPtr = std::unique_ptr<Leaf, SLeafDeleter>;

    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_uSavedSeed = g_RandomState.load();
        g_RandomState.store(12345u);
    }
    void TearDown() override
    {
        g_RandomState.store(m_uSavedSeed);
        QueriesFixture::TearDown();
    }

    // The registered leaf of the class for the player; each argument as a
    // tree description writes it (texts quoted).
    static LeafPtr Make(const char* className, CQvSoccerPlayer* player, const char* name,
                        const std::vector<std::string>& args = {})
    {
        std::vector<myBT::SDescriptionArg> written;
        for (const std::string& a : args)
            written.push_back(
                {a.size() > 1 && a.front() == '"', a.size() > 1 && a.front() == '"' ? a.substr(1, a.size() - 2) : a});
        LeafPtr leaf(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, player, name, written));
        EXPECT_NE(leaf, nullptr) << className;
        return leaf;
    }
    static bool Holds(Leaf* leaf) { return leaf->Tick("1", 1.0f / 60.0f) == myBT::STATUS_SUCCESS; }
    // The last kick the ball keeps, by its kicker.
    void SetLastKick(CQvSoccerPlayer* kicker, const CQvKickDesc& kick)
    {
        m_pBall->m_pKicker = kicker;
        m_pBall->m_tKick = kick;
    }

    uint32_t m_uSavedSeed = 0;
};
