// Support, covering and interposing runs: standing in the path between the
// ball and the own goal (and clearing long when the ball comes), pushing up
// level with the ball's side of play, the run to the rival by-line, the
// covering run behind a team-mate, and the clean-tackle test.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

// Succeeds once he clears the ball that reached him.
class CQvInterponerseTrayectoriaRivalPorteriaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvInterponerseTrayectoriaRivalPorteriaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvAdelantarPosicionAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAdelantarPosicionAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;

    // The advance point, recomputed at most every 0.33 s.
    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
    bool m_bTargetSet = false;
};

class CQvDesmarqueLineaFondoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDesmarqueLineaFondoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

// Succeeds at once when there is no team-mate to cover.
class CQvDesmarqueCoberturaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDesmarqueCoberturaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

// The clean-tackle animation towards a point 7 m ahead; succeeds once its
// time is over.
class CQvEntradaLimpiaPruebaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvEntradaLimpiaPruebaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float dt) override;

    // Match-clock seconds; 0 until a planned tackle sets it.
    float m_fEndTime = 0.0f;
};
