// Whether the player on the ball is pressed: the pressure test and the two
// conditions that ask it of whoever holds the ball.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// Rivals close enough to press the owner, less the ones he has just beaten
// and the ones on the ground; a good dribbler shakes pressure off now and then.
class CQvIsInDangerCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsInDangerCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};

// The ball's holder, of either team, is in danger; false for a loose ball.
class CQvPoseedorPresionadoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPoseedorPresionadoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};

// The same for a holder of the subject's own team (the subject included).
class CQvPoseedorMiEquipoPresionadoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPoseedorMiEquipoPresionadoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }

    bool Evaluate(float dt) override;
};

// The pressure test for any player, as a temporary leaf owned by him.
bool IsPlayerInDanger(CQvSoccerPlayer& player, float dt);

// qsort comparator: the largest float first; equal values and NaNs compare 0.
int CompareFloatsDescending(const void* a, const void* b);
