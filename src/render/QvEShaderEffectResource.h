// A shader effect: its techniques, the number of textures it samples and the
// table of its shader constants.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvEShaderFunction.h"
#include "scene/QvEGenericObject.h"

// Blend operations and factors as the effect files name them; the numbers
// are those of the device's blend states, "no" is the engine's own.
enum _QVEBLENDOP : uint32_t
{
    QVEBLENDOP_ADD = 1,
    QVEBLENDOP_SUBTRACT = 2,
    QVEBLENDOP_REVSUBTRACT = 3,
    QVEBLENDOP_MIN = 4,
    QVEBLENDOP_MAX = 5,
    QVEBLENDOP_NO = 6,
};

enum _QVEBLEND : uint32_t
{
    QVEBLEND_ZERO = 1,
    QVEBLEND_ONE = 2,
    QVEBLEND_SRCCOLOR = 3,
    QVEBLEND_INVSRCCOLOR = 4,
    QVEBLEND_SRCALPHA = 5,
    QVEBLEND_INVSRCALPHA = 6,
    QVEBLEND_DESTALPHA = 7,
    QVEBLEND_INVDESTALPHA = 8,
    QVEBLEND_DESTCOLOR = 9,
    QVEBLEND_INVDESTCOLOR = 10,
    QVEBLEND_SRCALPHASAT = 11,
    QVEBLEND_BLENDFACTOR = 14,
    QVEBLEND_INVBLENDFACTOR = 15,
};

class CQvEShaderEffectResource : public CQvEGenericObject
{
public:
    // One vertex or pixel program fragment: its source and, once parsed, its entry and signature.
    typedef CQvEShaderFunction ShaderFragment;

    class Pass
    {
    public:
        ShaderFragment m_tVSFragment;
        ShaderFragment m_tPSFragment;
        // 255 in the alpha fields and the shader's overrides means "not set".
        uint32_t m_uBlendOp = 0;
        uint32_t m_uSrcBlend = 0;
        uint32_t m_uDestBlend = 0;
        uint32_t m_uBlendOpAlpha = 0;
        uint32_t m_uSrcBlendAlpha = 0;
        uint32_t m_uDestBlendAlpha = 0;
        uint8_t m_uFlags = 0;
    };

    class Technique
    {
    public:
        TQvEDArray<Pass> m_arrPass;
        int32_t m_iLod = 0;
    };

    CQvEShaderEffectResource();
    ~CQvEShaderEffectResource() override;

    static int32_t s_iType;

    TQvEDArray<Technique> m_arrTechniques;
    int32_t m_iNumTextures = 0;
    // The shader's constants, read from the effect file; shaders that use the
    // effect lay their parameter blocks out by it.
    CQvEPropertyStruct m_tConstants;
};
