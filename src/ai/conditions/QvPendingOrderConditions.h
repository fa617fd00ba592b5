// Whether the manager's or the team's orders wait for the subject: the guards
// of the pending-orders branch, and the two tests that serve carrying them out.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// His first pending order is of one kind (2 marking, 3 move to a point, 4 seek
// space while a teammate has the ball) and still the first when asked again.
class CQvOwnPendingOrderCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvOwnPendingOrderCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, int32_t kind)
        : Condition(owner, name), m_iKind(kind)
    {
    }

    bool Evaluate(float dt) override;

    int32_t m_iKind;
};

class CQvMarcajeIndividualPendienteCondition : public CQvOwnPendingOrderCondition
{
public:
    CQvMarcajeIndividualPendienteCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : CQvOwnPendingOrderCondition(owner, name, 2)
    {
    }
};

class CQvMoverseZonaPendienteCondition : public CQvOwnPendingOrderCondition
{
public:
    CQvMoverseZonaPendienteCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : CQvOwnPendingOrderCondition(owner, name, 3)
    {
    }
};

class CQvSeekWhileMateOwnsBallPendingCondition : public CQvOwnPendingOrderCondition
{
public:
    CQvSeekWhileMateOwnsBallPendingCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : CQvOwnPendingOrderCondition(owner, name, 4)
    {
    }
};

// A shot order of his own, or one given to the whole side.
class CQvTirarPendienteCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvTirarPendienteCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};

// A pass order of his own, or a side's pass order that nobody else has taken up.
class CQvPasarPendienteCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPasarPendienteCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}

    bool Evaluate(float dt) override;
};

// His current order and the next one are both pending moves to a point.
class CQvBetweenTwoSeekCommandsCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBetweenTwoSeekCommandsCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name)
    {
    }

    bool Evaluate(float dt) override;
};

// After an ordered kick only the players it was meant for may play the ball.
class CQvRTTBallInteractionAllowedCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvRTTBallInteractionAllowedCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }

    bool Evaluate(float dt) override;
};
