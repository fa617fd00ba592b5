// An effect drawn on the grass for a while (rings, arrows, crowns).
#pragma once

#include <cstdint>

class CQvFieldEffect
{
public:
    virtual ~CQvFieldEffect() = default;
    virtual void Draw() {}

    float m_fDuration = 0.0f;
    float m_fRemaining = 0.0f;
    // 1 ring, 2 pulse, 3 alpha circle, 4 side-play arrow, 5 player crown.
    int32_t m_iKind = 0;
};
