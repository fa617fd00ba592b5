#include "render/shaders/QvEShaderCalls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "render/QvEAppContext.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"

namespace {

CQvETechnique* Technique(const CQvEShaderResource* resource)
{
    CQvEShaderEffectResource* effect = resource ? resource->GetEffect() : nullptr;
    return effect ? effect->GetTechnique() : nullptr;
}

} // namespace

const void* QvEShaderIdentity(const CQvEShader& shader)
{
    if (const CQvEShaderResource* resource = shader.GetResource())
        return resource;
    // A handle without a shader object (no scene holds it) is told apart by its name and texture.
    static std::mutex lock;
    static std::map<std::pair<std::string, const void*>, std::unique_ptr<char>> interned;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<char>& slot = interned[{shader.m_sName.c_str(), shader.m_tTexture.m_pResource}];
    if (!slot)
        slot = std::make_unique<char>(0);
    return slot.get();
}

bool QvEShaderBlends(const CQvEShader& shader)
{
    const CQvEShaderResource* resource = shader.GetResource();
    // The shader's own blend operation stands for every pass.
    if (resource && resource->m_uPassBlendOp <= 6)
        return resource->m_uPassBlendOp != 6;
    const CQvETechnique* technique = Technique(resource);
    if (!technique)
        return false;
    for (const CQvEPass& pass : technique->m_arrPass)
        if (pass.Blends())
            return true;
    return false;
}

uint8_t QvEShaderObjectFlags(const CQvEShader& shader)
{
    const CQvEShaderResource* resource = shader.GetResource();
    return resource ? resource->m_uFlags : 0;
}

CQvEBatchRender* QvEShaderBatchRender(const CQvEShader& shader)
{
    const CQvEShaderResource* resource = shader.GetResource();
    return resource && resource->m_pBatchRender ? resource->m_pBatchRender : CQvEBatchRender::s_pDefault;
}

bool QvEShaderIsLoaded(const CQvEShader& shader)
{
    CQvEShader handle = shader;
    return handle.IsLoaded();
}

void QvEShaderDrawIndexed(CQvEShader& shader, INT baseVertex, UINT minIndex, UINT vertexCount, UINT startIndex,
                          UINT triangles)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || d->m_bLost || triangles == 0)
        return;
    const uint32_t passes = shader.GetPassCount();
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        if (!shader.ApplyPass(pass, d->m_uCurrentFVF, d->m_uStreamBits))
            continue;
        const HRESULT hr =
            d->DrawIndexedPrimitive(plat::D3DPT_TRIANGLELIST, baseVertex, minIndex, vertexCount, startIndex, triangles);
        if (hr != plat::D3DERR_DEVICELOST)
            d->CheckResult(hr, "CQvEShader haciendo DrawIndexedPrimitive");
    }
}

void QvEShaderOverlayValues(CQvEShader& shader, const uint8_t* block, std::vector<uint8_t>& saved)
{
    saved.clear();
    CQvEShaderResource* resource = shader.GetResource();
    if (!resource || !block)
        return;
    TQvEDArray<uint8_t>& values = resource->m_tEffect.m_arrParams;
    saved.assign(values.begin(), values.begin() + values.count);
    std::memcpy(values.begin(), block, values.count);
}

void QvEShaderRestoreValues(CQvEShader& shader, const std::vector<uint8_t>& saved)
{
    CQvEShaderResource* resource = shader.GetResource();
    if (!resource)
        return;
    TQvEDArray<uint8_t>& values = resource->m_tEffect.m_arrParams;
    // The block may have been resized by a draw in between (an effect loaded again); only what fits goes back.
    std::memcpy(values.begin(), saved.data(), std::min<size_t>(saved.size(), values.count));
}

uint32_t QvEAlphaBlendMask() { return CQvEAppContext::GetMask("alpha_blend"); }

void QvESetAlphaBlendValue(float alpha)
{
    const int index = QvEGetGlobalConstantIndex("g_fAlphaBlend");
    if (index >= 0)
        QvESetGlobalConstantValue(index, &alpha, sizeof(alpha));
}
