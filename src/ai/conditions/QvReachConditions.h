// The conditions that weigh whether a player gets somewhere in time: to a
// loose or a high ball, to the rival with the ball, into the rival area, and
// whether a team-mate stands ready to finish.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// He can get to the loose ball before it passes; writes where he meets it.
class CQvBalonInterceptableCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A high ball from a kicker at least 20 m away comes down near him.
class CQvBalonAltoCercaHaciaJugadorCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBalonAltoCercaHaciaJugadorCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float radius,
                                           float height, bool creationZone)
        : Condition(owner, name), m_fRadius(radius), m_fHeight(height), m_bCreationZone(creationZone)
    {
    }
    bool Evaluate(float dt) override;

    float m_fRadius;
    float m_fHeight;
    bool m_bCreationZone;
};

// He stands where he may tackle the rival holding the ball.
class CQvPuedoEntrarRivalConBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He can carry the ball into the rival penalty area before a rival gets across his run (kept for 0.5 s).
class CQvPuedoLlegarAreaSinSerEntradoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A team-mate stands ready for a pass for a finish; names him his side's finisher.
class CQvCompaneroCercaParaRemateCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
