// The actions of the pending-orders branch that carry out the manager's
// marking and ball-pursuit orders, and the receiver's run to the pass target.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;
struct SQueuedMessage;

// Shadows the rival named in his marking order for 6.5 s.
class CQvMarcajePrototipoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvMarcajePrototipoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    void OnEnter() override;
    int32_t Update(float dt) override;
    void OnExit(bool interrupted) override;

    float m_fDuration = 0.0f;
    float m_fEndTime = 0.0f;
};

// Goes for the ball for the parameter's seconds, leading a far ball along its flight.
class CQvPerseguirBalonPrototipoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvPerseguirBalonPrototipoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float duration)
        : Action(owner, name), m_fDuration(duration)
    {
    }

    void OnEnter() override;
    int32_t Update(float dt) override;

    float m_fDuration;
    float m_fEndTime = 0.0f;
};

// Runs the pass's receiver to the point his team plays the ball to.
class CQvGoToPassTargetAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvGoToPassTargetAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    int32_t Update(float dt) override;
};

// Where a ball pursuer at that squared distance runs: the point of the ball's
// predicted path (one point every 1/60 s) that far ahead, lifted to the ground.
// False when he is near enough (under 4 m) to go for the ball itself or the
// path is empty.
bool GetPursuitLeadPoint(const CQvEVector3* path, uint32_t count, float distanceSq, CQvEVector3& out);
