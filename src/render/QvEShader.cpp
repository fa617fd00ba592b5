#include "render/QvEShader.h"

#include <cstdio>
#include <cstring>

#include "reflection/QvEPropertyStruct.h"
#include "render/QvED3DDevice.h"
#include "render/QvEShaderConstants.h"
#include "render/QvEShaderSignature.h"

CQvEShader::CQvEShader(const char* name) : m_sName(name ? name : "") {}

CQvEShader CQvEShader::CreateFromTexture(const CQvETexture& texture)
{
    char name[128];
    std::snprintf(name, sizeof(name), "Tex_%s", texture.GetName());
    CQvEShader s(name);
    s.m_tTexture = texture;
    return s;
}

CQvEShader CQvEShader::CreateFromTextureT(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend, DWORD blendOp)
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

bool CQvEShader::FindConstant(CQvEPropertyStruct& table, const char* name, CQvEPropertyInstance** out)
{
    return table.FindField(name, out);
}

void CQvEShader::WriteConstant(TQvEDArray<uint8_t>& block, const CQvEPropertyInstance& descriptor, const void* value)
{
    if (!descriptor.m_pProperty || !value || descriptor.m_iOffset < 0)
        return;
    const uint32_t size = descriptor.m_pProperty->GetValueSize();
    const uint32_t end = uint32_t(descriptor.m_iOffset) + size;
    if (block.count < end)
    {
        const uint32_t old = block.count;
        block.SetCount(end, true);
        std::memset(block.begin() + old, 0, end - old);
    }
    std::memcpy(block.begin() + descriptor.m_iOffset, value, size);
}

int CQvEShader::GetGlobalConstantIndex(const char* name) { return QvEGetGlobalConstantIndex(name); }

bool CQvEShader::BindConstant(SQvEConstantBinding& binding, uint32_t handle, const char* name,
                              CQvEPropertyStruct* effect)
{
    binding.uHandle = handle;
    binding.pDescriptor = nullptr;
    binding.iGlobalIndex = QvEGetGlobalConstantIndex(name);
    if (binding.iGlobalIndex >= 0)
    {
        binding.pDescriptor = &QvEGlobalShaderConstants()->GetField(uint32_t(binding.iGlobalIndex));
        return true;
    }
    CQvEPropertyInstance* field = nullptr;
    if (effect && effect->FindField(name, &field))
    {
        binding.pDescriptor = field;
        return true;
    }
    return false;
}
