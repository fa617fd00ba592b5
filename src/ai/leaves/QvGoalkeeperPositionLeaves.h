// The goalkeeper's place between his goal and the ball while nothing more
// urgent applies: deep, on his line or far out, by the danger of the play.
#pragma once

#include <cstdint>

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

class CQvPosicionaPorteroAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    // Mode 2 or more: 3 yards out; 1: half a metre; 0 or less: 18 yards out.
    CQvPosicionaPorteroAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, int32_t mode)
        : Action(owner, name), m_iMode(mode)
    {
    }
    void Reset() override { m_iExecutionClass = 0; }
    // Never ends by itself.
    int32_t Update(float dt) override;

    // The point he goes to and the haste, for the goal point, the ball point and where he stands.
    static CQvEVector3 ComputeTarget(int32_t mode, const CQvEVector3& goal, const CQvEVector3& ball);
    static int32_t ComputeHaste(int32_t mode, const CQvEVector3& target, const CQvEVector3& goal,
                                const CQvEVector3& ball, const CQvEVector3& keeper);

    int32_t m_iMode;
};
