// The strikes away from the player's own goal and at the rival goal: the
// shot, the clearance, the header clearance and the user's shoot order.
#pragma once

#include <string>

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// Shoots at the best point of the rival goal, from his feet or first time;
// runs until the ball has left him.
class CQvDoShotAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDoShotAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation)
        : Action(owner, name), m_sAnimation(animation ? animation : "")
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;
    std::string m_sAnimation;

private:
    // Orders the shot at goal; the side counts it when the ball takes it.
    void OrderShot();
};

// Gets rid of the ball: a clearance, a safe pass or, under the possession
// card, a pass that keeps the ball.
class CQvDespejeAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDespejeAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, const char* animation)
        : Action(owner, name), m_sAnimation(animation ? animation : "")
    {
    }
    int32_t Update(float dt) override;
    std::string m_sAnimation;
};

// Heads a high ball away, up the pitch or towards a wing.
class CQvDespejarDeCabezaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDespejarDeCabezaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

// Carries out the user's pending shoot order.
class CQvTiroAPuertaPrototipoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvTiroAPuertaPrototipoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    int32_t Update(float dt) override;
};
