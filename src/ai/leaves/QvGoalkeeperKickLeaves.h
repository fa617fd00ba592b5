// The goalkeeper puts the ball back into play: the kick from his hands after
// a walk to the edge of his area or from the ground, and the clearance that
// may wait while he bounces the ball.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// What both kicks share: done once he no longer holds the ball.
class CQvGoalkeeperKickAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvGoalkeeperKickAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void Reset() override { m_iExecutionClass = 0; }
    int32_t Update(float dt) override;

protected:
    // When his kick was last asked for: a kick taken back after it is asked
    // for again.
    float m_fAskedAt = 0.0f;
};

class CQvPosicionaPorteroSaquePieAction : public CQvGoalkeeperKickAction
{
public:
    CQvPosicionaPorteroSaquePieAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : CQvGoalkeeperKickAction(owner, name)
    {
    }
    void OnEnter() override;
    // How far he walks along the pitch to the line 2 m inside the front edge
    // of his area (edges at the two z values): 0 when he already stands nearer
    // the halfway line than it.
    static float ComputeWalkDistance(float keeperZ, float areaMinZ, float areaMaxZ);
};

class CQvPosicionaPorteroDespejeAction : public CQvGoalkeeperKickAction
{
public:
    CQvPosicionaPorteroDespejeAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : CQvGoalkeeperKickAction(owner, name)
    {
    }
    void OnEnter() override;
};
