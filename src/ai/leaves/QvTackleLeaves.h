// Tackling the opponent on the ball: the trees' tackle, which chooses
// between a clean and a hard one and times its "ROBO" on the ball, and the
// test harness's hard tackle on the ball's path.
#pragma once

#include <string>

#include "bt/TreeNodeLeaf.h"
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvBall;
class CQvSoccerPlayer;

class CQvEntradaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    // The flag comes before the animation, as the trees give them.
    CQvEntradaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, bool force, const char* animation)
        : Action(owner, name), m_sAnimation(animation ? animation : ""), m_bForce(force)
    {
    }

    // Plans the tackle; nothing when nobody has the ball or it cannot be timed.
    void OnEnter() override;
    // Running while the tackle plays; then after the ball, success once it is off the field.
    int32_t Update(float dt) override;

    // The animation chosen on entry ("ENTRADA" or "ENTRADA_LIMPIA").
    std::string m_sAnimation;
    bool m_bForce;
};

class CQvEntradaFuertePruebaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    // The harness's extra argument is not used.
    CQvEntradaFuertePruebaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* = nullptr)
        : Action(owner, name)
    {
    }

    void OnEnter() override;
    // Success once the tackle has played.
    int32_t Update(float dt) override;

    std::string m_sAnimation;
};

// The chance (0.1 .. 0.5) that a player of that aggressiveness (0..1) goes in
// hard: 1 under the defence card, 0.2 more with aggressive tackling.
float HardTackleChance(float aggressiveness, bool defenceCard, bool aggressiveTackling);
// How far ahead of the holder, along his run, the tackle meets him: the run
// of the time left before 0.55 s (0.825 .. 2.5 m, 2.6 times that for a hard
// tackle) and more when he runs fast with the tackler off his line.
float TackleLead(bool hard, float remaining, float holderSpeed, bool fastAcross);
// Where the tackle's "ROBO" is planned to meet the ball: at the lead point
// ahead of a holder carrying it at his feet, else on the ball's own path.
TQvEDArray<CQvEVector3> TacklePath(CQvBall& ball, const CQvEVector3& leadPoint);
