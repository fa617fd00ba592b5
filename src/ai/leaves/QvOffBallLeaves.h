// Placing a player who does not have the ball: getting free of markers, the
// centre-forward's place when his side defends, carrying out a go-to order,
// holding the defensive line, and the test walks at one haste each.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

class CQvDesmarcarseAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDesmarcarseAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvDelanteroCentroPosDefensivaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvDelanteroCentroPosDefensivaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    int32_t Update(float dt) override;
};

// Carries out the user's order to go to a point (kind 3), or, with the flag,
// to seek space while a team-mate has the ball (kind 4).
class CQvIrPosicionPrototipoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrPosicionPrototipoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float unused,
                                 bool mateHasBall)
        : Action(owner, name), m_fUnused(unused), m_bMateHasBall(mateHasBall)
    {
    }
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;

    float m_fRetargetTime = 3.4028235e38f;
    float m_fUnused;
    bool m_bMateHasBall;
    bool m_bGiveUp = false;
};

// Holds the defensive line with his team's line holder.
class CQvMantenerPosicionAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvMantenerPosicionAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnEnter() override { m_tPoint = CQvEVector3(0.0f, 0.0f, 0.0f); }
    int32_t Update(float dt) override;

    CQvEVector3 m_tPoint{0.0f, 0.0f, 0.0f};
};

// Walks 60 m ahead at its haste; succeeds 3 m short of the target.
class CQvAndarVelAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvAndarVelAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, int32_t haste)
        : Action(owner, name), m_iHaste(haste)
    {
    }
    void OnEnter() override;
    int32_t Update(float dt) override;

    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
    int32_t m_iHaste;
};

class CQvAndarVelLittleAction : public CQvAndarVelAction
{
public:
    CQvAndarVelLittleAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : CQvAndarVelAction(owner, name, 2)
    {
    }
};

class CQvAndarVelNormalAction : public CQvAndarVelAction
{
public:
    CQvAndarVelNormalAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : CQvAndarVelAction(owner, name, 3)
    {
    }
};

class CQvAndarVelGreatAction : public CQvAndarVelAction
{
public:
    CQvAndarVelGreatAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : CQvAndarVelAction(owner, name, 4)
    {
    }
};

class CQvAndarVelBlazingAction : public CQvAndarVelAction
{
public:
    CQvAndarVelBlazingAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : CQvAndarVelAction(owner, name, 5)
    {
    }
};
