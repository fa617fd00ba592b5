#include "render/shaders/QvEShaderResource.h"

#include "reflection/QvEPropertyStruct.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "scene/QvEScene.h"

int32_t CQvEShaderResource::s_iType = -1;

CQvEShaderResource::CQvEShaderResource() = default;

CQvEShaderResource::~CQvEShaderResource() = default;

CQvEShaderEffectResource* CQvEShaderResource::GetEffect() const
{
    return static_cast<CQvEShaderEffectResource*>(m_tEffect.m_Resource.Get());
}

CQvEPropertyStruct* CQvEShaderResource::GetConstants() const
{
    CQvEShaderEffectResource* effect = GetEffect();
    return effect ? &effect->m_tConstants : nullptr;
}

bool CQvEShaderResource::SetEffect(const char* name)
{
    CQvEResourcePtr found;
    if (!found.Find(CQvEShaderEffectResource::s_iType, name))
        return false;
    if (found.Get() == m_tEffect.m_Resource.Get())
        return true;
    m_tEffect.ClearBlock();
    m_tEffect.m_Resource = found;
    CQvEPropertyStruct* constants = GetConstants();
    if (unsigned char* block = m_tEffect.MakeBlock(constants))
        constants->SetDefaults(block);
    return true;
}

void CQvEShaderResource::Init()
{
    CQvEShaderEffectResource* effect = GetEffect();
    if (!effect)
        return;
    CQvEPropertyStruct* constants = &effect->m_tConstants;
    const uint32_t size = constants->GetValueSize();
    if (m_tEffect.m_pLayout != constants || m_tEffect.m_arrParams.count < size)
    {
        // Values already read keep their place; members past the old end take their defaults.
        CQvEPropertyValue kept;
        const bool had = m_tEffect.m_pLayout && m_tEffect.m_arrParams.count;
        if (had)
            m_tEffect.m_pLayout->ToValue(kept, &m_tEffect.m_arrParams[0]);
        if (unsigned char* block = m_tEffect.MakeBlock(constants))
        {
            constants->SetDefaults(block);
            if (had)
                constants->FromValue(kept, block);
        }
    }
    if (effect->m_iNumTextures >= 0 && effect->m_iNumTextures <= 16)
        m_arrTextures.SetCount(uint32_t(effect->m_iNumTextures), true);
    for (ShaderTexture& t : m_arrTextures)
        if (!t.m_tTexture.IsEmpty())
            t.m_tTexture.Request();
}
