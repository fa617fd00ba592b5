// Moving up the pitch, with or without the ball: straight at the rival goal,
// towards its goal line round the opponents ahead, down the wing, and to a
// better angle for a shot. Each stands still for the tick in which a
// combination play takes the player over.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

class CQvAvanzarPorteriaContrariaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAvanzarPorteriaContrariaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name);

    void OnExit(bool interrupted) override;
    void Reset() override;
    int32_t Update(float dt) override;
};

class CQvAvanzarAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAvanzarAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name);

    void OnExit(bool interrupted) override;
    // Plans again on the next update.
    void Reset() override;
    int32_t Update(float dt) override;

    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
    // Unset: the first update plans.
    float m_fNextPlanTime = -3.4028235e38f;
};

class CQvAvanzarLineaFondoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAvanzarLineaFondoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name);

    void Reset() override;
    int32_t Update(float dt) override;
};

class CQvBuscarAnguloTiroAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvBuscarAnguloTiroAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name);

    void OnEnter() override;
    void OnExit(bool interrupted) override;
    void Reset() override;
    int32_t Update(float dt) override;

    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
};
