// The swing of a line across the pitch and its place along it: towards the
// pitch's long axis, back to the tactical place, the height of the own
// penalty spot, either side of the halfway line. Every one keeps running.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

class CQvBascularHaciaCentroCampoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvBascularHaciaCentroCampoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvBascularHaciaPosicionBalonAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvBascularHaciaPosicionBalonAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void OnEnter() override;
    // Lowers the defending-zone flag again, so that the zone clamp does not
    // stay on the defending zone once he leaves.
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvBascularAlturaPuntoPenaltiAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvBascularAlturaPuntoPenaltiAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void OnEnter() override { m_fLateralAllowance = 0.0f; }
    int32_t Update(float dt) override;

    // Added to the 3 m limit from the long axis.
    float m_fLateralAllowance = 0.0f;
};

class CQvRetrasarPosicionCentroCampoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvRetrasarPosicionCentroCampoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    int32_t Update(float dt) override;
};

class CQvAdelantarPosCampoPropioAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAdelantarPosCampoPropioAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

class CQvAdelantarPosCampoContrarioAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAdelantarPosCampoContrarioAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    int32_t Update(float dt) override;
};

class CQvAdelantarHastaCampoContrarioAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAdelantarHastaCampoContrarioAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void OnExit(bool interrupted) override;
    void Reset() override { m_iExecutionClass = 0; }
    int32_t Update(float dt) override;
};

class CQvIrCentroGeometricoTerrenoJuegoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrCentroGeometricoTerrenoJuegoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float offset)
        : Action(owner, name), m_fOffset(offset)
    {
    }
    int32_t Update(float dt) override;

    // Metres towards the rival goal, whatever its sign.
    float m_fOffset;
};

class CQvIrCercaLineaDivisoriaCentroCampoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrCercaLineaDivisoriaCentroCampoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float offset)
        : Action(owner, name), m_fOffset(offset)
    {
    }
    int32_t Update(float dt) override;

    // Negative: into the rival half; positive: into the own half.
    float m_fOffset;
};
