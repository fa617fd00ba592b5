#include "render/QvEShaderCalls.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "render/QvEAppContext.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvEShader.h"
#include "render/QvEShaderConstants.h"

const void* QvEShaderIdentity(const CQvEShader& shader)
{
    // Pending: a counted handle's resource address; until handles are counted, one interned record per name and texture.
    static std::mutex lock;
    static std::map<std::pair<std::string, const void*>, std::unique_ptr<char>> interned;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<char>& slot = interned[{shader.m_sName.c_str(), shader.m_tTexture.m_pResource}];
    if (!slot)
        slot = std::make_unique<char>(0);
    return slot.get();
}

bool QvEShaderBlends(const CQvEShader&)
{
    // Pending: true when a pass of the selected technique has a blend operation other than 6.
    return false;
}

uint8_t QvEShaderObjectFlags(const CQvEShader&)
{
    // Pending: the shader object's "flags".
    return 0;
}

CQvEBatchRender* QvEShaderBatchRender(const CQvEShader&)
{
    // Pending: the shader object's "batch_render".
    return CQvEBatchRender::s_pDefault;
}

bool QvEShaderIsLoaded(const CQvEShader&)
{
    // Pending: every texture of the shader resident.
    return true;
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

void QvEShaderOverlayValues(CQvEShader&, const uint8_t*, std::vector<uint8_t>& saved)
{
    // Pending: the shader's value block is saved and the request's bytes copied over it (the block's length).
    saved.clear();
}

void QvEShaderRestoreValues(CQvEShader&, const std::vector<uint8_t>&)
{
    // Pending: the saved values go back into the shader's value block.
}

uint32_t QvEAlphaBlendMask() { return CQvEAppContext::GetMask("alpha_blend"); }

void QvESetAlphaBlendValue(float alpha)
{
    const int index = QvEGetGlobalConstantIndex("g_fAlphaBlend");
    if (index >= 0)
        QvESetGlobalConstantValue(index, &alpha, sizeof(alpha));
}
