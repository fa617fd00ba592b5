// Places for the attack: the most advanced finishing position, the edge of
// the rival penalty area, the most advanced attacking position, the band
// between the area's front and the penalty spot, and the holding position
// goal-side of the rival's most advanced man. Every one keeps running.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

class CQvIrPosicionRemateMasAvanzadaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrPosicionRemateMasAvanzadaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void OnEnter() override { m_iExecutionClass = 0; }
    int32_t Update(float dt) override;
};

class CQvIrPosicionRemateBordeAreaGrandeAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrPosicionRemateBordeAreaGrandeAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float backOff)
        : Action(owner, name), m_fBackOff(backOff)
    {
    }
    int32_t Update(float dt) override;

    // Metres short of the area line while the ball is nearer the own goal.
    float m_fBackOff;
};

class CQvIrPosicionAtaqueMasAvanzadaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrPosicionAtaqueMasAvanzadaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void OnEnter() override { m_iExecutionClass = 0; }
    int32_t Update(float dt) override;
};

class CQvIrEntreAreaGrandeYPuntoPenaltiAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrEntreAreaGrandeYPuntoPenaltiAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }
    int32_t Update(float dt) override;
};

class CQvIrCampoRivalMasCercaQueOponenteAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrCampoRivalMasCercaQueOponenteAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }
    void Reset() override { m_iExecutionClass = 0; }
    int32_t Update(float dt) override;
};
