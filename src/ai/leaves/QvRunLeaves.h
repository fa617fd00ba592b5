// Runs off the ball that a team-mate can pass into: the short support run,
// the diagonal run between the rival defenders, getting free in front of
// the defensive midfielder; and a very slow walk with the ball.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

// Plans at most once a second, in the player, so that every node of the
// kind in his tree shares the plan.
class CQvDesmarquePaseCortoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDesmarquePaseCortoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;

    // The planned target clamped and corrected this tick.
    CQvEVector3 m_tCurrentTarget{0.0f, 0.0f, 0.0f};
};

class CQvDesmarqueCruzadoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDesmarqueCruzadoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

// Succeeds at once without a defensive midfielder in his team.
class CQvDesmarqueDelanteMedDefensivoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDesmarqueDelanteMedDefensivoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;

    // Metres in front of the defensive midfielder, drawn on entry.
    float m_fGap = 10.0f;
};

// Succeeds 20 m from where it started or at the pitch's line.
class CQvAndarMuyDespacioConBalonAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAndarMuyDespacioConBalonAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float dt) override;

    CQvEVector3 m_tStart{0.0f, 0.0f, 0.0f};
};
