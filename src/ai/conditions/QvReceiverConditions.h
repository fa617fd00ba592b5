// Whether a player has a team-mate to pass to, and the probes that the
// player's condition probe runs on the live match to try the passing and
// shooting services (three of them really ask for a kick).
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// A team-mate within the distance range can take a pass; his kick for the next contact becomes that pass.
class CQvCanPassCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvCanPassCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float minDistance, float maxDistance,
                        bool restrict)
        : Condition(owner, name), m_fMinDistance(minDistance), m_fMaxDistance(maxDistance), m_bRestrict(restrict)
    {
    }
    bool Evaluate(float dt) override;

    float m_fMinDistance;
    float m_fMaxDistance;
    bool m_bRestrict;
};

// Probe: asks for a lob to the nearest outfield team-mate; always true.
class CQvPaseInterceptableCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: the team-mates whose pass line no rival within 5 m cuts; always true.
class CQvFilterPassableMatesCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: splits the team-mates ahead for a pass along the ground; always true.
class CQvLowPassCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: the lead points of passes to the team-mates ahead; always true.
class CQvBallThroughPointsCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: the rivals beyond him towards the goal he attacks; always true.
class CQvPrueba1Condition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: asks for a pass to the team-mate nearest the ball; always true.
class CQvPruebaPasesRasosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: the pitch's decision on a shot of his; always true.
class CQvPruebaTiroAPuertaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Probe: asks for the through ball his team finds, if any; always true.
class CQvPruebaCorreccionPaseHuecoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
