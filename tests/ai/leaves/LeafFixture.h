#pragma once
// The frozen formation of the query tests with leaves on top: a leaf made by
// its class name through the registry, as the trees make it, owned by one of
// the players and ticked as a tree ticks its leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bt/LeafRegistry.h"
#include "bt/TreeNodeLeaf.h"
#include "match/QueriesFixture.h"
#include "match/team/QvSoccerTeam.h"

class LeafFixture : public QueriesFixture
{
protected:
    using Leaf = myBT::TreeNodeLeaf<CQvSoccerPlayer>;
    struct SLeafDeleter
    {
        // An action stays its path's active leaf: the owner forgets it first.
        void operator()(Leaf* leaf) const
        {
            if (leaf && leaf->m_pOwner)
                leaf->m_pOwner->ClearActiveLeaves();
            delete leaf;
        }
    };
    using LeafPtr = std::unique_ptr<Leaf, SLeafDeleter>;

    void TearDown() override
    {
        m_arrLeaves.clear();
        QueriesFixture::TearDown();
    }

    // The leaf of that class owned by the player, its parameters written as a
    // tree writes them ("3", "1.5", "true"); fails the test when the class is
    // unknown or the parameters do not fit. The fixture keeps it.
    Leaf* Make(const char* className, CQvSoccerPlayer* owner, std::vector<std::string> args = {},
               const char* name = nullptr)
    {
        std::vector<myBT::SDescriptionArg> described;
        for (std::string& a : args)
            described.push_back({false, std::move(a)});
        Leaf* leaf = myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, owner, name ? name : className,
                                                                            described);
        EXPECT_NE(leaf, nullptr) << className;
        if (leaf)
            m_arrLeaves.emplace_back(leaf);
        return leaf;
    }

    // One tick on the path every leaf of a generated tree shares.
    static int32_t Tick(Leaf* leaf, float dt = 1.0f / 60.0f) { return leaf ? leaf->Tick("1.1", dt) : -1; }
    // A condition's answer for one tick: true on success.
    static bool Holds(Leaf* leaf, float dt = 1.0f / 60.0f) { return Tick(leaf, dt) == myBT::STATUS_SUCCESS; }

    std::vector<LeafPtr> m_arrLeaves;
};

// Puts a card of the kind in play for the team, dealing it a hand first.
inline void PlayTestCard(CQvSoccerTeam* team, int32_t kind)
{
    if (team->m_mapCardsByKind.empty())
        team->CreateCards();
    team->ActivateCard(kind);
}
