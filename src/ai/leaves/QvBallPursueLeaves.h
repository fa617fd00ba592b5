// Going for the ball: the pursuit of the defensive sub-trees with its modes,
// the centre-forward's run to a loose ball that he shoots at once, and the
// test run towards the rival goal.
#pragma once

#include <cstdint>

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

class CQvBallPursueAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    // mode: which of the pursuits (0 the plain chase ... 10).
    CQvBallPursueAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, int32_t mode)
        : Action(owner, name), m_iMode(mode)
    {
    }

    // Lists him as going for the ball, and takes him off again.
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    // Always running.
    int32_t Update(float dt) override;

    int32_t m_iMode;
};

class CQvIrPorBalonEIntentarRematarComoSeaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrPorBalonEIntentarRematarComoSeaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }

    // Success once he has shot, or when a teammate has the ball.
    int32_t Update(float dt) override;
};

class CQvGoPorteriaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvGoPorteriaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    void OnEnter() override;
    // A run like the advancing leaves': of low priority once the tree is reset.
    void Reset() override;
    // Always running.
    int32_t Update(float dt) override;

    float m_fNextPlanTime = -3.4028235e38f;
    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
};
