// An animation of a shader's constants over an effect's time.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffect.h"
#include "reflection/QvEGenericObject.h"

class CQvEShaderFX : public CQvESubEffect
{
public:
    enum Invisibilize : uint32_t
    {
        INVISIBILIZE_NO = 0,
        INVISIBILIZE_IF_CAM_FILTER = 1,
        INVISIBILIZE_YES = 2,
    };

    class FloatParam
    {
    public:
        CQvEString m_Name;
        CQvEFunctionEx m_tFunction;
        // Index of the shader constant of that name; -1 when the shader has none (or none was loaded).
        int32_t m_iConstant = -1;
    };

    class ColorParam
    {
    public:
        CQvEString m_Name;
        CQvEColorFunctionEx m_tFunction;
        int32_t m_iConstant = -1;
    };

    CQvEShaderFX();
    CQvEShaderFX(const CQvEShaderFX& other);
    ~CQvEShaderFX() override;

    // After reading: looks each parameter up among the constants of its
    // shader (when one is loaded) and stretches its curve to the duration.
    void AfterRead();

    CQvEResourcePtr m_tShader;
    TQvEDArray<FloatParam> m_arrFloatParams;
    TQvEDArray<ColorParam> m_arrColorParams;
    float m_fMaxSystemTime = 0.0f;
    bool m_bLoop = false;
    uint32_t m_uInvisibilize = 0;
    bool m_bUseBeetlesTex = false;
};
