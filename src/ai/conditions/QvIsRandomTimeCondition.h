// Holds during a fixed window of every period of match-clock time.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// lower <= value <= upper.
bool IsInRange(float value, float lower, float upper);

class CQvIsRandomTimeCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    // The window [minimum, maximum] of every period; a factor other than 1
    // stretches it from the minimum, and a window that then passes the
    // period's end is moved back to end there.
    CQvIsRandomTimeCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float minimum, float maximum,
                             float period, float factor);

    bool Evaluate(float dt) override;
    // What a condition made with these bounds answers now, without making one.
    static bool IsNow(float minimum, float maximum, float period, float factor);

    float m_fWindowStart;
    float m_fWindowEnd;
    float m_fPeriod;
};
