// Going for a ball he can intercept, marking his man, taking his place in
// his side's marking group, and his place in the press the pressing card
// orders.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

class CQvInterceptarPelotaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvInterceptarPelotaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

// Succeeds when he marks nobody.
class CQvMarcajeAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvMarcajeAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

// Counts him among the markers of his marked rival while it is the active leaf.
class CQvMarcajeManagerAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvMarcajeManagerAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, int32_t unused)
        : Action(owner, name), m_iUnused(unused)
    {
    }
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    void Reset() override { m_iExecutionClass = 3; }
    int32_t Update(float dt) override;

    int32_t m_iUnused;
};

class CQvIrPosicionPresionAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrPosicionPresionAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void Reset() override { m_iExecutionClass = 3; }
    int32_t Update(float dt) override;
};
