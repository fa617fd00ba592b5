// A directional light of the match scene: the sun (which casts the shadow
// map's shadows) or a plain directional light for the frame.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "scene/QvE3DObject.h"

class CLightDir : public CQvE3DObject
{
public:
    CLightDir();
    ~CLightDir() override;

    static int32_t s_iType;

    // Direction from yaw and pitch.
    void ReInit() override;
    bool FrameMove(float dt) override;

    // Colour, yaw and pitch of a light driven by the program: the main light
    // casts the shadows; it does not turn.
    void SetLight(const CQvEColor& colour, float yaw, float pitch, bool main);

    // The turning light's direction at a time.
    static CQvEVector3 TurningDirection(float time);

    float m_fYaw = -1.5707964f;
    float m_fPitch = -0.7853982f;
    CQvEColor m_tColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bSolar = true;
    bool m_bTurn = false;
    CQvEVector3 m_vDirection{0.0f, -1.0f, 0.0f};
};
