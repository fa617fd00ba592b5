// The conditions the player's own code asks outside any tree: the leaves
// themselves, made by class name for the player and evaluated with the frame
// step. Each player keeps the leaves he has built, since none of them holds
// state of its own.
#include "match/QvTemporaryConditions.h"

#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "bt/LeafRegistry.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {

float FrameStep() { return g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f; }

// The leaf of that class made for the subject (kept in his cache slot) and
// evaluated with the frame step; false when no such class is registered.
bool EvaluateTemporaryLeaf(const CQvSoccerPlayer& subject, int32_t slot, const char* className, const char* name)
{
    auto& player = const_cast<CQvSoccerPlayer&>(subject);
    if (slot < 0 || slot >= static_cast<int32_t>(std::size(player.m_apTemporaryLeaves)))
        return false;
    myBT::Condition<CQvSoccerPlayer>* condition = nullptr;
    {
        // A pass plan of another player's tree may ask about him. A lock of the cache's own, not the
        // player's: a plan asks under its team's lock, and a leaf entering under the player's lock takes
        // the team's, so the two locks would be taken in both orders.
        static std::mutex cacheLock;
        std::lock_guard<std::mutex> lock(cacheLock);
        auto& cached = player.m_apTemporaryLeaves[slot];
        if (!cached)
        {
            std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
                myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, &player, name,
                                                                       std::vector<myBT::SLeafParam>{}));
            auto* made = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf.get());
            if (!made)
                return false;
            leaf.release();
            cached.reset(made);
        }
        condition = cached.get();
    }
    return condition->Evaluate(FrameStep());
}

// Slots of the player's cache of built leaves.
enum ETemporaryLeaf
{
    LEAF_HAS_BALL_MY_TEAM,
    LEAF_BALON_CONTROLADO_RIVAL,
    LEAF_PUEDO_LLEGAR_AREA,
    LEAF_IS_BUSY,
};

bool DefaultHasBallMyTeam(const CQvSoccerPlayer& subject)
{
    return EvaluateTemporaryLeaf(subject, LEAF_HAS_BALL_MY_TEAM, "CQvHasBallMyTeamCondition", "HasBallMyTeam");
}

bool DefaultBalonControladoRival(const CQvSoccerPlayer& subject)
{
    return EvaluateTemporaryLeaf(subject, LEAF_BALON_CONTROLADO_RIVAL, "CQvBalonControladoRivalCondition",
                                 "BalonControladoRival");
}

bool DefaultAmIPassTarget(const CQvSoccerPlayer& subject)
{
    // The pass-target leaf puts itself in this rule's place when the program starts; its rule without it.
    const CQvSoccerTeam* team = subject.m_pTeam;
    const float now = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
    return team && team->m_pPassReceiver == &subject && now < team->m_fPassArrivalTime &&
           team->m_vPassTarget != CQvEVector3(0.0f, 0.0f, 0.0f);
}

bool DefaultIsInDanger(const CQvSoccerPlayer&)
{
    // The pressure leaf puts itself in this rule's place when the program starts; nobody is in danger without it.
    return false;
}

bool DefaultPuedoLlegarArea(const CQvSoccerPlayer& subject)
{
    return EvaluateTemporaryLeaf(subject, LEAF_PUEDO_LLEGAR_AREA, "CQvPuedoLlegarAreaSinSerEntradoCondition",
                                 "PuedoLlegarAreaSinSerEntrado");
}

bool DefaultIsBusy(const CQvSoccerPlayer& subject)
{
    return EvaluateTemporaryLeaf(subject, LEAF_IS_BUSY, "CQvIsBusyCondition", "IsBusy");
}

// A constant, so that the installed copy is set before any start-up code may replace entries.
constexpr SQvTemporaryConditions kDefaults = {DefaultHasBallMyTeam, DefaultBalonControladoRival, DefaultAmIPassTarget,
                                              DefaultIsInDanger,    DefaultPuedoLlegarArea,      DefaultIsBusy};

SQvTemporaryConditions g_tInstalled = kDefaults;

} // namespace

SQvTemporaryConditions& TemporaryConditions() { return g_tInstalled; }

const SQvTemporaryConditions& DefaultTemporaryConditions() { return kDefaults; }
