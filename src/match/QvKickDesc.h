// A kick as restarts, behaviour-tree actions and delayed kick messages
// prepare it and the footballer hands it to the ball.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvEMath.h"

class CQvSoccerPlayer;

struct CQvKickDesc
{
    CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vLaunch{0.0f, 0.0f, 0.0f};
    CQvSoccerPlayer* m_pReceiver = nullptr;
    std::string m_sAnimation;
    int32_t m_iKickType = 2;
    // 1.0 is 27.77 m/s.
    float m_fForce = 1.0f;
    int32_t m_iAimKind = 6;
    int32_t m_iPlayKind = 29;
    // Set on kicks the commentary leaves alone.
    bool m_bNoCommentary = false;
};
