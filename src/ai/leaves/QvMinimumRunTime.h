// Keeps a low-priority positioning action for a minimum time instead of
// letting the tree switch to another one on every tick.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// Always used negated: false only while his current action is a positioning
// one (execution class 0) younger than its minimum run time, or once right
// after a rival's pass of less than a second ago.
class CQvTiempoDeEjecucionMinimoBajaPrioridadCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvTiempoDeEjecucionMinimoBajaPrioridadCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }

    bool Evaluate(float dt) override;
};
