// A material: the effect it uses with its parameter block, its textures,
// the render contexts it takes part in, its batch renderer and the overrides
// of the effect's pass states.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyMisc.h"
#include "render/textures/QvETexture.h"

class CQvEBatchRender;

// Shader flag: groups drawn with the shader are skipped.
inline constexpr uint8_t QV_SHADER_HIDDEN = 0x20;

class CQvEShaderResource : public CQvEGenericObject
{
public:
    class ShaderTexture
    {
    public:
        CQvETexture m_tTexture;
    };

    CQvEShaderResource();
    ~CQvEShaderResource() override;

    static int32_t s_iType;

    // Attaches the effect of that name; false when there is none.
    bool SetEffect(const char* name);
    // Grows the value block to the effect's constants, sizes the textures and asks for them.
    void Init();
    void ReInit() override { Init(); }
    class CQvEShaderEffectResource* GetEffect() const;
    // The effect's constants (null without an effect).
    CQvEPropertyStruct* GetConstants() const;

    // The effect and the values of its constants, laid out as the effect's
    // constant table describes them.
    SQvEResourceEx m_tEffect;
    TQvEDArray<ShaderTexture> m_arrTextures;
    int32_t m_iContextMask = -1;
    uint8_t m_uFlags = 0;
    CQvEBatchRender* m_pBatchRender = nullptr;
    // 255: the effect's own pass state is kept.
    uint8_t m_uPassFlags = 255;
    uint32_t m_uPassBlendOp = 255;
    uint32_t m_uPassSrcBlend = 255;
    uint32_t m_uPassDestBlend = 255;
    uint32_t m_uPassBlendOpAlpha = 255;
    uint32_t m_uPassSrcBlendAlpha = 255;
    uint32_t m_uPassDestBlendAlpha = 255;
};
