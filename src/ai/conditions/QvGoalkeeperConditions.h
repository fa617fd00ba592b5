// The goalkeeper's decisions to come off his line and to make an ordinary
// save, who contests a ball in the air, and whether the result is bad enough
// late in the match to clear long at once.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// A high ball into his goal area, or a loose ball in his third that no
// teammate is there to take.
class CQvPorteroDeberiaIrPorBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPorteroDeberiaIrPorBalonCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// Not a high ball, and no holder running at him faster than 0.8 m/s.
class CQvPorteroParadaNormalCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPorteroParadaNormalCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// The nearest of his team to a loose ball, after a rival's kick until a
// second past its arrival, after his own side's kick once it has arrived.
class CQvCondicionJuegoAereoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvCondicionJuegoAereoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// The nearest of his team to a goalkeeper's long kick to nobody.
class CQvCondicionJuegoAereoPorteroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvCondicionJuegoAereoPorteroCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// From minute 80, a result that does not suit his side: a draw is bad for
// the pitch's first team only.
class CQvIsBadResultsCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBadResultsCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};
