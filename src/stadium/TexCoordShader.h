// Animates one constant of a shader along a curve (scrolling textures).
#pragma once

#include <cstdint>

#include "core/QvEVector2Array.h"
#include "reflection/QvEGenericObject.h"

// Pending: feeds the curve's value to the shader's constant as time passes.
class CTexCoordShader : public CQvEGenericObject
{
public:
    CTexCoordShader();
    ~CTexCoordShader() override;

    static int32_t s_iType;

    CQvEResourcePtr m_tShader;
    int32_t m_iConstant = 0;
    CQvEVector2Array m_tFunction;
    bool m_bStep = false;
    float m_fGlobalSpeed = 0.0f;
    float m_fGlobalDelay = 0.0f;
};
