// A shader effect: its techniques, the number of textures it samples and the
// table of its shader constants.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderFunction.h"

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

    typedef CQvEPass Pass;
    typedef CQvETechnique Technique;

    CQvEShaderEffectResource();
    ~CQvEShaderEffectResource() override;

    static int32_t s_iType;

    // Constant defaults, technique, passes and the precompiled variants.
    void Init();
    void ReInit() override { Init(); }
    // Selects the last technique whose lod is at most the level (the first when none is).
    void SelectTechnique(int level);
    // Stores the level and makes every effect of the scene select again.
    static void SetDetailLevel(int level);
    static int GetDetailLevel();
    // The selected technique; null when the effect has none.
    CQvETechnique* GetTechnique();
    // Reads the precompiled variants, when a cache file for this device exists.
    void ReadCache();

    TQvEDArray<Technique> m_arrTechniques;
    int32_t m_iNumTextures = 0;
    // The shader's constants, read from the effect file; shaders that use the
    // effect lay their parameter blocks out by it.
    CQvEPropertyStruct m_tConstants;
    int32_t m_iTechnique = 0;
};
