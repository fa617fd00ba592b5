// Whether a player should shoot, whether a teammate is better placed to,
// whether a pass for a finish, a first-time clearance or a bicycle kick is
// on, the wide players' by-line tests, and two small ball tests.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// The shot at goal: a random share of the chances by the angle, the rivals in
// the way and where he stands; quiet 5 s of every 20 and throttled to 0.25 s.
class CQvAnguloDeTiroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvAnguloDeTiroCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
    // The decision itself for the player, without the throttle.
    static bool Decide(CQvSoccerPlayer* player, float dt);
};

// Some teammate outside his initiation zone, neither the goalkeeper nor the
// subject, has a shot; throttled to 1 s.
class CQvAlgunCompaneroConAnguloTiroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvAlgunCompaneroConAnguloTiroCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// In the rival area with nobody before the goal line and the keeper 4 m or
// more away, a teammate ready for a pass for a finish; throttled to 0.33 s.
class CQvSituacionPaseParaRemateCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvSituacionPaseParaRemateCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// A loose, interceptable ball in his initiation zone that neither a shot nor
// a goalkeeper's kick sent there.
class CQvOneTouchClearShotCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvOneTouchClearShotCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// His bicycle-kick window of every 10 s, never after a shot or a clearance.
class CQvPuedoHacerChilenaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPuedoHacerChilenaCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// Nobody between him and the rival goal line, and 8 m or more to run to it.
class CQvEspacioLibreHastaLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvEspacioLibreHastaLineaFondoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// The ball outside the rival area, less than 20 m from the rival goal line.
class CQvBalonFueraAreaCercaLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBalonFueraAreaCercaLineaFondoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// The last kick was a shot.
class CQvIsBallShotCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBallShotCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// The ball's own test of whether he may go for it now.
class CQvIsBallInterceptableCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBallInterceptableCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};
