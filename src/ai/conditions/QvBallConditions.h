// Conditions on the ball: who holds it, its last kick, its speed and how near it is.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// The ball is at the subject's feet or in his hands.
class CQvHasBallCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The holder has the subject's match index.
class CQvTengoBalonControladoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Nobody holds the ball.
class CQvIsBallFreeCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A player of the other team holds the ball.
class CQvBalonControladoPorRivalCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The pitch's last possessor is a teammate (not the subject).
class CQvHasBallMyTeamCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He heads his team's line-up (the goalkeeper's slot) and the ball is loose.
class CQvCanCatchBallCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He does not head his team's line-up.
class CQvHaveHelpCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A rival outfield player holds the ball, or kicked it in open play and
// it arrived less than 1.5 s ago.
class CQvBalonControladoRivalCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The loose ball was last kicked by another player, in trajectory mode 0.
class CQvPorteroParadaAltaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The loose ball's last kick arrived more than 1 s ago, or was a restart.
class CQvBallFreeAndOverCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The loose ball is a teammate's prototype-order pass still on its way.
class CQvBallInBTPassCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The loose ball is a cross into the area.
class CQvEsCentroAlAreaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A pass for a finish was played to him and is not yet stale.
class CQvHeRecibidoPaseParaRemateCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He may volley the ball: never a cleared ball or a shot; a good shooter
// always, others only a loose pass for a finish.
class CQvPuedoRematarEmpalmeCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball moves at 5 m/s or less across the ground.
class CQvBalonLentoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball moves no faster across the ground than the limit.
class CQvBalonPocaVelocidadCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBalonPocaVelocidadCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float speedLimit)
        : Condition(owner, name), m_fSpeedLimit(speedLimit)
    {
    }
    bool Evaluate(float dt) override;
    float m_fSpeedLimit;
};

// The ball point lies within 5 m (exclusive).
class CQvBalonAMenosCincoMetrosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point on the ground lies within 15 m (inclusive).
class CQvBalonAMenos15mCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point lies within 20 m (exclusive).
class CQvBalonAMenosVeinteMetrosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball on the ground lies within 3 m, or sqrt(20) m while his team's
// aggression card, or its press card with him pressing, is in play. The
// parameter does not enter the test.
class CQvBalonCercanoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBalonCercanoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float unused)
        : Condition(owner, name), m_fUnused(unused)
    {
    }
    bool Evaluate(float dt) override;
    float m_fUnused;
};

// The ball point lies within 25 m and nearer the rival goal line than he does.
class CQvBalonEntreYoYRivalCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball's path approaches his own goal centre; kept 1 s when true,
// 0.05 s when false.
class CQvBalonHaciaPorteriaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He carries the selection mark.
class CQvIsSelectedCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The match is in play; during a shoot-out only for goalkeepers.
class CQvIsPlayingCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His pitch coordinates lie in [0, 1], the lines included.
class CQvIsInCampCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
