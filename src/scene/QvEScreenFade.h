// The scene's full-screen colour overlay "Fade": a colour moved towards a
// target colour over a remaining time, drawn after the scene.
#pragma once

#include "core/math/QvEMath.h"

class CQvEScreenFade
{
public:
    // The one overlay of the program.
    static CQvEScreenFade& Get();

    // Towards opaque black over the time; below 1.1920929e-7 s at once.
    void FadeToBlack(float seconds);
    // Towards the current colour with alpha 0 over the time; below
    // 1.1920929e-7 s clear at once.
    void FadeOut(float seconds);
    // One frame of the fade.
    void FrameMove(float dt);
    float GetAlpha() const { return m_tColour.a; }
    // Clear and idle.
    void Reset();

    CQvEColor m_tColour{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColor m_tTarget{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fRemaining = 0.0f;
    // 1 towards opaque black, -1 towards clear, 0 idle.
    int m_iDirection = 0;
};
