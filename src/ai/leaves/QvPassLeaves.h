// The passes of the player on the ball: each builds a kick description,
// fills it by its own rule or from one of his team's pass choosers and hands
// it to his kick request.
#pragma once

#include <string>

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;
struct SPlayerList;

// A plate over the player with the translated text of the key, shown by the
// main thread; his last plate time becomes now.
void ShowLeafPlate(CQvSoccerPlayer* player, const char* key);

// The pass within a distance range, or the goalkeeper's hand throw.
class CQvBallPassAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvBallPassAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation, float minimum,
                      float maximum, bool relief)
        : Action(owner, name), m_sAnimation(animation ? animation : ""), m_fMinimum(minimum), m_fMaximum(maximum),
          m_bRelief(relief)
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;
    // The animation of the distance-range pass for the leaf's own, the
    // receiver's and the target's squared distances from the passer.
    static const char* PickAnimation(const std::string& animation, float receiverDistSq, float targetDistSq);
    std::string m_sAnimation;
    float m_fMinimum;
    float m_fMaximum;
    bool m_bRelief;
    // A kick asked for and not yet seen through: once it is taken back at
    // contact and he still holds the ball, the leaf asks again.
    bool m_bRequested = false;
};

// The team's short pass, else to the nearest player of either side.
class CQvDoPassAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDoPassAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override { m_bIssued = false; }
    int32_t Update(float dt) override;
    bool m_bIssued = false;
};

// The team's long ball; retried every tick until the chooser finds one, or
// his team's pass once he has held the ball too long.
class CQvPaseLargoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvPaseLargoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation)
        : Action(owner, name), m_sAnimation(animation ? animation : "")
    {
    }
    void OnEnter() override { m_bIssued = false; }
    int32_t Update(float dt) override;
    void OnExit(bool interrupted) override;
    std::string m_sAnimation;
    bool m_bIssued = false;
};

// The team's pass by the cards and the tactic; retried until it finds one,
// or to the nearest player once he has held the ball too long.
class CQvPaseDelanteroCentroAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvPaseDelanteroCentroAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override { m_bIssued = false; }
    int32_t Update(float dt) override;
    bool m_bIssued = false;
};

// The pass into the run of the team's finisher.
class CQvPaseParaRemateAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvPaseParaRemateAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation)
        : Action(owner, name), m_sAnimation(animation ? animation : "")
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;
    std::string m_sAnimation;
    // A kick asked for and not yet seen through: once it is taken back at
    // contact and he still holds the ball, the leaf asks again.
    bool m_bRequested = false;

private:
    void Request();
};

// The cross to a teammate in the rival area, else near the penalty spot.
class CQvCentrarAlAreaContrariaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvCentrarAlAreaContrariaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation)
        : Action(owner, name), m_sAnimation(animation ? animation : "")
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;
    void OnExit(bool interrupted) override;
    // Orders the candidates farthest from the passer first and picks the
    // receiver: the farthest of one or two, else one of the farther half.
    static CQvSoccerPlayer* PickReceiver(SPlayerList& candidates, const CQvEVector3& passer);
    std::string m_sAnimation;
    // A kick asked for and not yet seen through: once it is taken back at
    // contact and he still holds the ball, the leaf asks again.
    bool m_bRequested = false;

private:
    void Request();
};

// The long-pass card's pass, else to the nearest player's reception point.
class CQvLongPassCardAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvLongPassCardAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float) override { return myBT::STATUS_SUCCESS; }
};

// The team's through ball, when it finds one.
class CQvThroughBallPassAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvThroughBallPassAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float) override { return myBT::STATUS_SUCCESS; }
};

// The team's through ball, forced.
class CQvThroughBallForcedPassAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvThroughBallForcedPassAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float) override { return myBT::STATUS_SUCCESS; }
};
