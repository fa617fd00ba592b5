// The goalkeeper's reading of the ball and the rivals, the outfield trees'
// small ball tests, the goalkeeper's run off his line, the two leaves through
// which every tree plays the ball with an animation, the always-completed
// hold of the minimum run time, and two leaves of the test-action mode.
#pragma once

#include <cstdint>
#include <string>

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// The ball's keeper check: he may hold the ball rather than parry it.
class CQvGoalKeeperCanCatchBallCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvGoalKeeperCanCatchBallCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// Not yet in his hands, and the last outfield player on the ball was none or a rival.
class CQvGoalKeeperCanTakeBallInHandsCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvGoalKeeperCanTakeBallInHandsCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

class CQvHasBallInHandsCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvHasBallInHandsCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// His perceived nearest rival stands strictly within the radius.
class CQvHaveContraryNearCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvHaveContraryNearCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float radius)
        : Condition(owner, name), m_fRadius(radius)
    {
    }
    bool Evaluate(float dt) override;
    float m_fRadius;
};

// The last player to take the ball was a rival, or the keeper himself.
class CQvIsContraryLastPlayerWithBallCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsContraryLastPlayerWithBallCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// The ball strictly within the squared radius of him (3-D).
class CQvIsNearBallCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsNearBallCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float radiusSq)
        : Condition(owner, name), m_fRadiusSq(radiusSq)
    {
    }
    bool Evaluate(float dt) override;
    float m_fRadiusSq;
};

// A loose ball strictly faster than the speed.
class CQvIsBallFastCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBallFastCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float speed)
        : Condition(owner, name), m_fSpeed(speed)
    {
    }
    bool Evaluate(float dt) override;
    float m_fSpeed;
};

// The last kick was a penalty kick (pass kind 0).
class CQvEsPenaltiCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvEsPenaltiCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// The last kick was a restart (any pass kind but open play's 6).
class CQvBalonEsSaqueLanzamientoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBalonEsSaqueLanzamientoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// A header chance: in front of the rival goal in his timed window, or a loose
// pass for a finish.
class CQvPuedoRematarCabezaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPuedoRematarCabezaCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// Whether he can play the ball now with an animation of the group.
class CQvCanInteractWithBallCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvCanInteractWithBallCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation,
                                    const char* event, int32_t mode)
        : Condition(owner, name), m_sAnimation(animation ? animation : ""), m_sEvent(event ? event : ""), m_iMode(mode)
    {
    }
    bool Evaluate(float dt) override;
    std::string m_sAnimation;
    std::string m_sEvent;
    int32_t m_iMode;
};

// Always true: a probe of the test-action mode.
class CQvPrueba2Condition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPrueba2Condition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
};

// The goalkeeper goes for the ball: calmly when a rival carries it along the
// line to his goal near him, at full pace otherwise.
class CQvGoalKeeperPursueBallAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvGoalKeeperPursueBallAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

// Plays the ball with an animation of the group; runs while he plays it.
class CQvInteractWithBallAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvInteractWithBallAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation,
                              const char* event, int32_t mode, bool oneTouch)
        : Action(owner, name), m_sAnimation(animation ? animation : ""), m_sEvent(event ? event : ""), m_iMode(mode),
          m_bOneTouch(oneTouch)
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;
    std::string m_sAnimation;
    std::string m_sEvent;
    int32_t m_iMode;
    bool m_bOneTouch;
    // Match time of the last start asked for.
    float m_fAskedAt = 0.0f;

private:
    bool Start();
};

// The test-action mode's control of the ball.
class CQvRegatearAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvRegatearAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float dt) override;
    void OnExit(bool interrupted) override;
    // Stays empty: the leaf succeeds at once.
    std::string m_sAnimation;
};

// The body of the minimum-run-time hold: succeeds at once and never becomes
// the player's current action.
class CQvEjecutarHastaTiempoMinimoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvEjecutarHastaTiempoMinimoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    bool IsCompleted() const override { return true; }
    void Reset() override { m_iExecutionClass = 0; }
};
