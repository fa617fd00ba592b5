// Animates one float constant of a shader along a curve of (time, value)
// points, stepped or interpolated (scrolling and flickering textures).
#pragma once

#include <cstdint>

#include "core/math/QvEVector2Array.h"
#include "reflection/QvEGenericObject.h"

class CTexCoordShader : public CQvEGenericObject
{
public:
    CTexCoordShader();
    ~CTexCoordShader() override;

    static int32_t s_iType;

    // Writes the curve's value at the application time into the constant.
    bool FrameMove(float dt) override;

    // The curve's value at a time: the time wraps over the last point's
    // time; stepped, the value of the last point at or before it, else
    // interpolated. A curve whose last time is 0 or less (the single
    // default point) has that point's value at every time.
    static float Evaluate(const CQvEVector2Array& function, bool step, float time);

    CQvEResourcePtr m_tShader;
    // Byte offset of the float in the shader's constant buffer.
    int32_t m_iConstant = 0;
    CQvEVector2Array m_tFunction;
    bool m_bStep = false;
    float m_fGlobalSpeed = 1.0f;
    float m_fGlobalDelay = 0.0f;
};
