#include "ai/conditions/QvIsBusyCondition.h"

#include "bt/LeafRegistry.h"
#include "match/player/QvSoccerPlayer.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvIsBusyCondition> s_tRegistration("CQvIsBusyCondition");
} // namespace

bool CQvIsBusyCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->IsAnimationBusy();
}
