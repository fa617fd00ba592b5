// Conditions on the tactic cards, marking and the match situation.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// His team's aggression card (kind 0) is in play.
class CQvCartaDefensaActivadaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team's press card (kind 1) is in play.
class CQvCartaPresionActivadaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team's side-play card (kind 3) is in play.
class CQvSidePlayCardActiveCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team's possession card (kind 4) is in play.
class CQvBallPossessionCardActiveCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team's clear card (kind 8) is in play.
class CQvClearShotCardActiveCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team's press card is in play and counts him among its pressers.
class CQvSoyJugadorPresionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team's press card is in play and its press is set up.
class CQvPresionArmadaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He is the most advanced man of a group of his team's side-play card.
class CQvAmISidePlayCardMostForwardCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The marking manager gave him a rival to mark.
class CQvMarcajeManagerAsignadoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His marked rival is nearer than the square root of the limit (a squared
// distance).
class CQvMarcajeManagerCercaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvMarcajeManagerCercaCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float distanceSq)
        : Condition(owner, name), m_fDistanceSq(distanceSq)
    {
    }
    bool Evaluate(float dt) override;
    float m_fDistanceSq;
};

// His marked rival holds the ball.
class CQvBalonControladoOpMarcadoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team marks man to man, he has a man to mark and the ball lies in that
// rival's finishing zone.
class CQvCondicionMarcajeAlHombreCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// More than the given seconds have passed since his team last slowed the game.
class CQvLastSlowdownTimeCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvLastSlowdownTimeCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float seconds)
        : Condition(owner, name), m_fSeconds(seconds)
    {
    }
    bool Evaluate(float dt) override;
    float m_fSeconds;
};

// The score suits his team: ahead over both legs of a tie (away goals break
// a level aggregate), or level while his club is clearly the weaker.
class CQvIsGoodResultsCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
