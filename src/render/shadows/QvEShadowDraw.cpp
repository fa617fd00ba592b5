#include "render/shadows/QvEShadowDraw.h"

#include <memory>

#include "reflection/QvEPropertyStruct.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"

bool QvEWriteShaderValue(CQvEShader& shader, const char* name, const void* value, CQvEPropertyInstance** found)
{
    CQvEShaderResource* res = shader.GetResource();
    CQvEPropertyStruct* constants = res ? res->GetConstants() : nullptr;
    CQvEPropertyInstance* field = nullptr;
    if (!constants || !CQvEShader::FindConstant(*constants, name, &field) || !field)
        return false;
    CQvEShader::WriteConstant(res->m_tEffect.m_arrParams, *field, value);
    if (found)
        *found = field;
    return true;
}

void QvESetShaderTexture(CQvEShader& shader, uint32_t slot, const CQvETexture& texture)
{
    if (CQvEShaderResource* res = shader.GetResource())
    {
        if (res->m_arrTextures.count <= slot)
            res->m_arrTextures.SetCount(slot + 1);
        res->m_arrTextures[slot].m_tTexture = texture;
    }
}

uint8_t QvEShaderPassFlags(const CQvEShader& shader)
{
    const CQvEShaderResource* res = shader.GetResource();
    if (res && res->m_uPassFlags != 255)
        return res->m_uPassFlags;
    return shader.GetFirstPassFlags();
}

SQvEDepthStencilBlock QvEVolumeBlock(EQvEVolumeBlock which, uint8_t passFlags)
{
    SQvEDepthStencilBlock b;
    b.m_uZEnable = passFlags & 1;
    b.m_uZWrite = (passFlags >> 1) & 1;
    b.m_uZFunc = 2;
    b.m_uStencilEnable = 1;
    b.m_uStencilMask = 0xFF;
    b.m_uStencilWriteMask = 0xFF;
    b.m_uStencilFail = 1;
    b.m_uStencilZFail = 1;
    b.m_uStencilPass = which == EQvEVolumeBlock::Front ? 4 : which == EQvEVolumeBlock::Back ? 5 : 1;
    b.m_uStencilFunc = which == EQvEVolumeBlock::Dark ? 6 : 8;
    // Kept with the block; the two-sided stencil is never switched on.
    b.m_uCcwStencilFail = b.m_uCcwStencilZFail = b.m_uCcwStencilPass = 1;
    b.m_uCcwStencilFunc = which == EQvEVolumeBlock::Dark ? 1 : 8;
    return b;
}

void QvESetPassBlock(CQvEShader& shader, const SQvEDepthStencilBlock& block)
{
    CQvEShaderResource* res = shader.GetResource();
    CQvEShaderEffectResource* effect = res ? res->GetEffect() : nullptr;
    CQvETechnique* technique = effect ? effect->GetTechnique() : nullptr;
    if (!technique || technique->m_arrPass.count == 0)
        return;
    CQvEPass& pass = technique->m_arrPass[0];
    if (!pass.m_pDepthStencil)
        pass.m_pDepthStencil = std::make_unique<CQvEDepthStencilState>();
    pass.m_pDepthStencil->SetBlock(block);
}
