// Conditions on where the ball and the player are on the pitch.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// The ball point, kept 1 m inside the pitch, lies in his side's initiation zone.
class CQvBalonEnZonaIniciacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The same point lies in his side's creation zone.
class CQvBalonEnZonaCreacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The same point lies in neither.
class CQvBalonEnZonaFinalizacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball itself (not its point, not kept inside) lies in neither zone.
class CQvEnZonaFinalizacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball's third along the pitch, from his own goal: the nearest.
class CQvHasBallAreaIniciacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The middle third; a ball on either boundary belongs to it.
class CQvHasBallAreaCreacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The third at the rival goal.
class CQvHasBallAreaFinalizacionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball is strictly past the halfway line, in the rival half.
class CQvBalonEnCampoContrarioCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball lies in the rival half more than 10 m past the halfway line.
class CQvBalonEnCampoContrarioMas10mCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He is farther from the rival goal line than the ball.
class CQvMasAbajoBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point lies between the line of his own penalty spot and his goal line.
class CQvBalonEntrePuntoPenaltiYMiLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He stands in his own penalty area.
class CQvIsInAreaBigCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He stands in the rival penalty area.
class CQvIsInAreaBigContraryCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point lies in the rival goal area.
class CQvBalonEnAreaRivalPequCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He stands in the central band of the pitch's width.
class CQvInCentralBandCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He stands in his side's long-distance shooting zone.
class CQvEnZonaTiroLargaDistCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He stands in his side's medium-distance shooting zone.
class CQvEnZonaTiroMediaDistCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point and he stand in opposite wing bands.
class CQvBalonEnBandaContrariaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point lies in his home zone.
class CQvBalonEnMiZonaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The loose ball's predicted path crosses his home zone.
class CQvTrayectoriaBalonPasaMiZonaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A loose high ball (2 m or more, now or on its path) comes into his home
// zone or is in his influence zone.
class CQvBalonAltoHaciaMiZonaInfluenciaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The ball point lies outside his home zone and farther than 15 m (central
// midfielders) or 20 m (the others) from its corners and centre.
class CQvBalonLejosZonaInfluenciaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// For interiors and wingers: the ball is away from his zone, in a third he
// leaves to others or on the far flank.
class CQvBalonLejosMiZonaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He is within the goal area's depth of the rival goal line; a weak passer,
// or a weak dribbler with rivals near, gets up to the penalty area's depth.
class CQvCercaLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He does not stand offside.
class CQvPosicionSinFueraJuegoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Always true.
class CQvNearestBandQuadCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// No rival level with him or ahead within 15 m stands nearer the touchline
// than he does (with 1 m of margin).
class CQvNoOppsNearBandCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
