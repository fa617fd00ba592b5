// Combination plays: the holder's decision to start one, and the tests that
// the team's trees ask while one runs.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

// Decides, for the holder, on a chip over a defender, a one-two, a wing move
// or a chip over the goalkeeper, and asks the main thread to write its steps
// into the combination record. True when it started one this tick.
class CQvActivateComboCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvActivateComboCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};

class CQvIsComboRunningCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsComboRunningCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};

// Whether a candidate partner (the owner) takes part in a static one-two; asked
// at most every 0.5 s of him.
class CQvPuedoHacerParedEstaticaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPuedoHacerParedEstaticaCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }

    bool Evaluate(float dt) override;
};

// Whether a step of the combination under way names the player.
bool IsComboStepFor(const CQvSoccerPlayer* player);
// The first rival of the player, in his team's order, whose body box lies
// strictly within the radius of the centre; null when none does.
CQvSoccerPlayer* FindRivalNearPoint(const CQvSoccerPlayer* player, const CQvEVector3& centre, float radius);
