#include "render/QvEShader.h"

#include <cstdio>

#include "render/QvED3DDevice.h"
#include "render/QvEShaderSignature.h"

CQvEShader::CQvEShader(const char* name)
    : m_sName(name ? name : "")
{
}

CQvEShader CQvEShader::CreateFromTexture(const CQvETexture& texture)
{
    char name[128];
    std::snprintf(name, sizeof(name), "Tex_%s", texture.GetName());
    CQvEShader s(name);
    s.m_tTexture = texture;
    return s;
}

CQvEShader CQvEShader::CreateFromTextureT(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend,
                                          DWORD blendOp)
{
    char name[128];
    std::snprintf(name, sizeof(name), "TexT%u%u%u_%s", unsigned(srcBlend), unsigned(destBlend), unsigned(blendOp),
                  texture.GetName());
    CQvEShader s(name);
    s.m_tTexture = texture;
    return s;
}

bool CQvEShader::ApplyPass(uint32_t pass, DWORD fvf, uint32_t streamBits)
{
    CQvED3DDevice* device = g_pQvED3DDevice;
    if (pass >= GetPassCount() || !device || !device->m_pDevice)
        return false;
    if (device->m_pSignature)
        device->m_pSignature->Set(fvf, streamBits);
    const CQvETextureResource* res = m_tTexture.m_pResource;
    if (res && res->m_pTexture)
        device->m_pDevice->SetTexture(0, res->m_pTexture);
    return true;
}
