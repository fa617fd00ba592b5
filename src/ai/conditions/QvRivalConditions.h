// The conditions on the rivals around a player: near him, ahead of him and
// behind him, between him and a goal, and their numbers in a part of the pitch.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// A rival, the goalkeeper too, strictly within 15 m.
class CQvHayRivalesCercaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival other than a goalkeeper strictly within 15 m.
class CQvAlgunRivalMenosQuinceMetrosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival strictly within the radius.
class CQvRivalesMuyCercaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvRivalesMuyCercaCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float radius)
        : Condition(owner, name), m_fRadius(radius)
    {
    }
    bool Evaluate(float dt) override;

    float m_fRadius;
};

// The rival nearest him strictly within the radius.
class CQvAnyOppNearCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvAnyOppNearCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float radius)
        : Condition(owner, name), m_fRadius(radius)
    {
    }
    bool Evaluate(float dt) override;

    float m_fRadius;
};

// An outfield rival just ahead of him (under 3 m) while he is not behind the ball point.
class CQvHayRivalPegadoAMiPosicionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival within 12 m ahead (his ahead survey, refreshed after 0.1 s).
class CQvRivalesDelanteCercaLejosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival within 12 m behind (his behind survey, refreshed after 0.1 s).
class CQvRivalesDetrasCercaLejosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival within 5 m behind (the same survey).
class CQvRivalesCercaDetrasCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// No outfield rival between him and the goal line he attacks.
class CQvNingunAdversarioEntreYoYLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Exactly one outfield rival between him and the goal line he attacks.
class CQvUnSoloAdversarioEntreYoYLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// An outfield rival has got behind him.
class CQvRivalMeHaSuperadoDefensaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// No outfield rival stands both nearer the goal he attacks and nearer him than 1.15 times his distance to it.
class CQvNingunRivalHastaPorteriaSalvoPorteroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival goal-side of the ball stands in his home zone.
class CQvRivalMasArribaBalonMiZonaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The rivals advance on his goal while his side has not got the ball (kept for 0.1 s).
class CQvRivalAvanzaAMiPorteriaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The rivals ahead of him are at least as many as his outfield team-mates behind him.
class CQvLowerMatesOutnumberedCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// More rivals than outfield players of his side, he included, in his side's initiation zone.
class CQvMasRivalesQueCompanerosIniciacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
