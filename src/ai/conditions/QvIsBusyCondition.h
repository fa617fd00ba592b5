// Holds while the player's animation carries the "BUSY" event: he is down
// after a foul or a knock-down, and the tree's head branch keeps him still.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

class CQvIsBusyCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBusyCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};
