// The blur chain: levels and kernels of regions, the Gaussian passes and the pyramid.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/QvELog.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvEScene.h"

using namespace plat;

namespace {

constexpr float kMargin = 10.0f;

void PutFloatPostProcessBlur(uint8_t*& p, float v)
{
    std::memcpy(p, &v, 4);
    p += 4;
}

void PutU32PostProcessBlur(uint8_t*& p, uint32_t v)
{
    std::memcpy(p, &v, 4);
    p += 4;
}

uint32_t TextureWidth(const CQvETexture& t) { return t.m_pResource ? t.m_pResource->m_uWidth : 0; }
uint32_t TextureHeight(const CQvETexture& t) { return t.m_pResource ? t.m_pResource->m_uHeight : 0; }
uint32_t TextureFormat(const CQvETexture& t) { return t.m_pResource ? uint32_t(t.m_pResource->m_eFormat) : 0; }

void SetShaderTexture(CQvEShader& shader, uint32_t stage, const CQvETexture& texture)
{
    CQvEShaderResource* res = shader.GetResource();
    if (!res)
        return;
    if (res->m_arrTextures.count <= stage)
        res->m_arrTextures.SetCount(stage + 1);
    res->m_arrTextures[stage].m_tTexture = texture;
}

void WriteShaderValue(CQvEShader& shader, CQvEPropertyInstance* field, const void* value)
{
    CQvEShaderResource* res = shader.GetResource();
    if (res && field)
        CQvEShader::WriteConstant(res->m_tEffect.m_arrParams, *field, value);
}

} // namespace

void CQvEBoxBlur::ComputeLevel()
{
    m_iLevel = 1;
    // An infinite radius would halve for ever and a NaN one would reach an undefined conversion.
    if (!std::isfinite(m_fRadius))
    {
        m_iKernel = 0;
        m_fWeight = 0.0f;
        return;
    }
    float b = m_fRadius * 0.5f;
    float c = b - 0.5f;
    while (c > 3.0f)
    {
        b *= 0.5f;
        c = b - 0.5f;
        ++m_iLevel;
    }
    m_iKernel = std::max(1, int(std::ceil(c)));
    m_fWeight = 1.0f - (float(m_iKernel) - c);
}

// ---------------------------------------------------------------------------
// Gaussian passes

void CQvEGaussianBlur::ComputeWeights(int kernel, std::vector<float>& w1, std::vector<float>& w2)
{
    const int k = std::max(1, kernel);
    const float root = std::sqrt(2.0f * 3.14159265358979f);
    const float s1 = float(k), s2 = float(k + 1);
    w1.assign(size_t(k) + 1, 0.0f);
    w2.assign(size_t(k) + 1, 0.0f);
    for (int i = 0; i <= k; ++i)
    {
        const float ii = float(i * i);
        if (i < k)
            w1[size_t(i)] = std::exp(-ii / (2.0f * s1 * s1)) / (root * s1);
        w2[size_t(i)] = std::exp(-ii / (2.0f * s2 * s2)) / (root * s2);
    }
    float sum1 = 0.0f, sum2 = 0.0f;
    for (int i = 0; i <= k; ++i)
    {
        sum1 += (i ? 2.0f : 1.0f) * w1[size_t(i)];
        sum2 += (i ? 2.0f : 1.0f) * w2[size_t(i)];
    }
    for (int i = 0; i <= k; ++i)
    {
        w1[size_t(i)] /= sum1;
        w2[size_t(i)] = w2[size_t(i)] / sum2 - w1[size_t(i)];
    }
}

std::string CQvEGaussianBlur::BuildPixelFragment(int kernel)
{
    const int k = std::max(1, kernel);
    std::vector<float> w1, w2;
    ComputeWeights(k, w1, w2);
    std::string text = "void ps(out float4 vDiffuse,float2 vTexCoords0) {\n";
    text += "\tfloat4 sample0 = tex2D(g_texSampler0,vTexCoords0);\n";
    char line[160];
    std::snprintf(line, sizeof(line), "\tvDiffuse = sample0*(%.07f+g_fAlpha*%.07f);\n", double(w1[0]), double(w2[0]));
    text += line;
    for (int j = 1; j <= 2 * k; ++j)
    {
        const int i = (j + 1) / 2;
        const float offset = (j & 1) ? 0.5f - 2.0f * float(i) : 2.0f * float(i) - 0.5f;
        const size_t w = size_t((j - 1) / 2 + 1);
        std::snprintf(line, sizeof(line),
                      "\tfloat4 sample%d = tex2D(g_texSampler0,vTexCoords0+g_vKernelFactor*%.04f);\n", j,
                      double(offset));
        text += line;
        std::snprintf(line, sizeof(line), "\tvDiffuse += sample%d*(%.07f+g_fAlpha*%.07f);\n", j, double(w1[w]),
                      double(w2[w]));
        text += line;
    }
    text += "}\n";
    return text;
}

CQvEGaussianBlur::CQvEGaussianBlur(int kernel) : m_iKernel(kernel)
{
    char name[32];
    std::snprintf(name, sizeof(name), "BlurGaussian_%d", kernel);
    m_hShader = CQvEShader(name);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!m_hShader.Get() && scene && CQvEShaderEffectResource::s_iType >= 0 && CQvEShaderResource::s_iType >= 0)
    {
        const int type = CQvEShaderEffectResource::s_iType;
        auto* effect = static_cast<CQvEShaderEffectResource*>(scene->FindObject(name, type));
        if (!effect)
        {
            effect = static_cast<CQvEShaderEffectResource*>(scene->CreateObject(type));
            if (effect)
            {
                effect->SetName(name);
                effect->m_tConstants.AddMemberPackedKeepCase("g_fAlpha", 0, DescriptorForShaderType("float"));
                effect->m_tConstants.AddMemberPackedKeepCase("g_vKernelFactor", 0, DescriptorForShaderType("float2"));
                effect->m_tConstants.Repack();
                effect->m_iNumTextures = 1;
                effect->m_arrTechniques.SetCount(1);
                CQvETechnique& technique = effect->m_arrTechniques[0];
                technique.m_iLod = 0;
                technique.m_arrPass.SetCount(1);
                CQvEPass& pass = technique.m_arrPass[0];
                pass.m_tPSFragment.m_Source = BuildPixelFragment(kernel).c_str();
                pass.m_uFlags = 4;
                effect->Init();
            }
        }
        if (effect)
            if (auto* shader = static_cast<CQvEShaderResource*>(scene->CreateObject(CQvEShaderResource::s_iType)))
            {
                shader->SetName(name);
                shader->SetEffect(name);
                shader->Init();
                m_hShader.Set(shader);
                m_hShader.m_sName = name;
            }
    }
    if (CQvEShaderResource* res = m_hShader.GetResource())
        if (CQvEPropertyStruct* constants = res->GetConstants())
        {
            CQvEShader::FindConstant(*constants, "g_vKernelFactor", &m_pKernelFactor);
            CQvEShader::FindConstant(*constants, "g_fAlpha", &m_pAlpha);
        }
}

void CQvEGaussianBlur::Apply(const CQvERenderTargetHandle& source, CQvERenderTargetHandle& target,
                             const CQvEBoxBlur& region, int direction, float weight)
{
    const CQvETexture& src = source.GetTexture();
    const CQvETexture& dst = target.GetTexture();
    const uint32_t width = TextureWidth(dst), height = TextureHeight(dst);
    if (!width || !height)
        return;
    SetShaderTexture(m_hShader, 0, src);
    const float factor[2] = {direction == 0 ? 1.0f / float(width) : 0.0f, direction == 0 ? 0.0f : 1.0f / float(height)};
    WriteShaderValue(m_hShader, m_pKernelFactor, factor);
    WriteShaderValue(m_hShader, m_pAlpha, &weight);
    CQvERenderTargetScope scope;
    scope.Begin(dst, 0, 15, true);
    const float uv[4] = {region.m_fLeft, region.m_fTop, region.m_fRight, region.m_fBottom};
    CQvEPostProcess::Get().DrawRect(width, height, uv, 0xFFFFFFFF, &m_hShader);
    scope.End();
}

// ---------------------------------------------------------------------------
// Blit buffer

void SetPixelRectFromUV(uint32_t width, uint32_t height, const float* uv, uint32_t colour)
{
    CQvEVertexBuffer& buffer = CQvEPostProcess::Get().m_tBlitBuffer;
    const float rect[4] = {float(width) * uv[0], float(height) * uv[1], float(width) * uv[2], float(height) * uv[3]};
    CQvE2DTools::DrawQuad(buffer, rect, uv, colour);
}

void CQvEPostProcess::DrawRect(uint32_t width, uint32_t height, const float* uv, uint32_t colour, CQvEShader* shader)
{
    if (!m_tBlitBuffer.m_pBuffer)
        return;
    SetPixelRectFromUV(width, height, uv, colour);
    m_tBlitBuffer.DrawPrimitive(QV_FVF_BLIT, D3DPT_TRIANGLESTRIP, 2, shader);
}

void CQvEPostProcess::ComputeMarginFan(uint32_t width, uint32_t height, const float* uv, float out[8][4])
{
    const float W = float(width), H = float(height);
    const float L = uv[0], T = uv[1], R = uv[2], B = uv[3];
    const float x0 = W * L - 0.5f, y0 = H * T - 0.5f, x1 = W * R - 0.5f, y1 = H * B - 0.5f;
    const float xm = x1 + 1.0f + kMargin, ym = y1 + 1.0f + kMargin;
    const float v[8][4] = {{x1, y1, R, B}, {x0, y1, L, B}, {x0, y0, L, T}, {x1, y0, R, T},
                           {xm, y0, R, T}, {xm, ym, R, B}, {x0, ym, L, B}, {x0, y1, L, B}};
    std::memcpy(out, v, sizeof(v));
}

void CQvEPostProcess::DrawMarginFan(uint32_t width, uint32_t height, const float* uv, uint32_t colour,
                                    CQvEShader* shader)
{
    if (!m_tBlitBuffer.m_pBuffer)
        return;
    float v[8][4];
    ComputeMarginFan(width, height, uv, v);
    m_tBlitBuffer.m_iFVF = int32_t(QV_FVF_BLIT);
    auto* p = static_cast<uint8_t*>(m_tBlitBuffer.Lock(QV_BLIT_BUFFER_BYTES));
    if (!p)
        return;
    for (const auto& vertex : v)
    {
        PutFloatPostProcessBlur(p, vertex[0]);
        PutFloatPostProcessBlur(p, vertex[1]);
        PutFloatPostProcessBlur(p, 0.5f);
        PutFloatPostProcessBlur(p, 0.5f);
        PutU32PostProcessBlur(p, colour);
        PutFloatPostProcessBlur(p, vertex[2]);
        PutFloatPostProcessBlur(p, vertex[3]);
    }
    m_tBlitBuffer.Unlock();
    m_tBlitBuffer.DrawPrimitive(QV_FVF_BLIT, D3DPT_TRIANGLEFAN, 6, shader);
}

// ---------------------------------------------------------------------------
// Pyramid and blur

CQvEGaussianBlur* CQvEPostProcess::GetGaussian(int kernel)
{
    if (kernel < 0)
        return nullptr;
    if (m_arrGaussians.size() <= size_t(kernel))
        m_arrGaussians.resize(size_t(kernel) + 1, nullptr);
    if (!m_arrGaussians[size_t(kernel)])
        m_arrGaussians[size_t(kernel)] = new CQvEGaussianBlur(kernel);
    return m_arrGaussians[size_t(kernel)];
}

void CQvEPostProcess::BuildPyramid(const CQvERenderTargetHandle& source, const CQvEBoxBlur& rectangle, int levels,
                                   std::vector<CQvERenderTargetHandle>& list, uint32_t flags)
{
    list.clear();
    list.push_back(source);
    const float uv[4] = {rectangle.m_fLeft, rectangle.m_fTop, rectangle.m_fRight, rectangle.m_fBottom};
    for (int i = 1; i < levels; ++i)
    {
        CQvETexture previous = list[size_t(i - 1)].GetTexture();
        previous.ResolveMultisample();
        const uint32_t width = TextureWidth(previous) / 2, height = TextureHeight(previous) / 2;
        CQvERenderTargetHandle level;
        GetRenderTarget(level, width, height, TextureFormat(list[0].GetTexture()), 0, 0);
        list.push_back(level);
        CQvETexture target = list.back().Acquire();
        CQvERenderTargetScope scope;
        scope.Begin(target, 0, 15, true);
        CQvEShader shader;
        CQvEShader* use = &shader;
        if ((flags & QV_BLUR_BLEND_LEVELS) && i >= 2)
        {
            use = &m_aStoreShaders[2];
            SetShaderTexture(*use, 0, list[size_t(i - 2)].GetTexture());
            SetShaderTexture(*use, 1, previous);
        }
        else
        {
            shader = CQvEShader::CreateFromTexture(previous);
        }
        if (flags & QV_BLUR_MARGIN)
            DrawMarginFan(width, height, uv, 0xFFFFFFFF, use);
        else
            DrawRect(width, height, uv, 0xFFFFFFFF, use);
        scope.End();
        list.back().ReleaseOwnership();
    }
}

void CQvEPostProcess::BlurRegions(CQvERenderTargetHandle& out, const CQvERenderTargetHandle& source,
                                  std::vector<CQvEBoxBlur>& regions, uint32_t flags)
{
    out.Release();
    const auto notFinite = [](const CQvEBoxBlur& r) { return !std::isfinite(r.m_fRadius); };
    if (std::any_of(regions.begin(), regions.end(), notFinite))
    {
        LogPrintf("#![CQvEPostProcess::BlurRegions] Radio de desenfoque no válido: se ignora la región.\n");
        regions.erase(std::remove_if(regions.begin(), regions.end(), notFinite), regions.end());
    }
    if (regions.empty())
        return;
    const CQvETexture& sourceTexture = source.GetTexture();
    const uint32_t sw = TextureWidth(sourceTexture), sh = TextureHeight(sourceTexture);
    CQvEBoxBlur all = regions[0];
    float radius = 0.0f;
    for (const CQvEBoxBlur& r : regions)
    {
        all.m_fLeft = std::min(all.m_fLeft, r.m_fLeft);
        all.m_fTop = std::min(all.m_fTop, r.m_fTop);
        all.m_fRight = std::max(all.m_fRight, r.m_fRight);
        all.m_fBottom = std::max(all.m_fBottom, r.m_fBottom);
        radius = std::max(radius, r.m_fRadius);
    }
    if (!(flags & QV_BLUR_MARGIN) && std::max(sw, sh) > 0)
    {
        const float grow = 2.0f * radius / float(std::max(sw, sh));
        all.m_fLeft = std::clamp(all.m_fLeft - grow, 0.0f, 1.0f);
        all.m_fTop = std::clamp(all.m_fTop - grow, 0.0f, 1.0f);
        all.m_fRight = std::clamp(all.m_fRight + grow, 0.0f, 1.0f);
        all.m_fBottom = std::clamp(all.m_fBottom + grow, 0.0f, 1.0f);
    }
    for (CQvEBoxBlur& r : regions)
    {
        r.ComputeLevel();
        GetGaussian(r.m_iKernel);
    }
    std::stable_sort(regions.begin(), regions.end(), [](const CQvEBoxBlur& a, const CQvEBoxBlur& b) {
        return a.m_iLevel != b.m_iLevel ? a.m_iLevel < b.m_iLevel : a.m_iKernel < b.m_iKernel;
    });
    BuildPyramid(source, all, regions.back().m_iLevel + 1, m_arrLevels, flags);
    std::vector<CQvEBoxBlur> saved = regions;
    if (flags & QV_BLUR_MARGIN)
        for (CQvEBoxBlur& r : regions)
        {
            const uint32_t lw = sw >> r.m_iLevel, lh = sh >> r.m_iLevel;
            if (lw)
                r.m_fRight += kMargin / float(lw);
            if (lh)
                r.m_fBottom += kMargin / float(lh);
        }
    for (size_t first = 0; first < regions.size();)
    {
        const int level = regions[first].m_iLevel;
        size_t end = first;
        while (end < regions.size() && regions[end].m_iLevel == level)
            ++end;
        if (size_t(level) < m_arrLevels.size())
        {
            CQvERenderTargetHandle& levelHandle = m_arrLevels[size_t(level)];
            const CQvETexture& lt = levelHandle.GetTexture();
            CQvERenderTargetHandle temp;
            GetRenderTarget(temp, TextureWidth(lt), TextureHeight(lt), TextureFormat(lt), 0, 0);
            levelHandle.Acquire();
            temp.Acquire();
            for (size_t i = first; i < end; ++i)
                if (regions[i].m_iKernel > 0)
                    GetGaussian(regions[i].m_iKernel)->Apply(levelHandle, temp, regions[i], 0, regions[i].m_fWeight);
            for (size_t i = first; i < end; ++i)
                if (regions[i].m_iKernel > 0)
                    GetGaussian(regions[i].m_iKernel)->Apply(temp, levelHandle, regions[i], 1, regions[i].m_fWeight);
            levelHandle.ReleaseOwnership();
            temp.ReleaseOwnership();
        }
        first = end;
    }
    if (flags & QV_BLUR_MARGIN)
        regions = saved;
    const int firstLevel = regions[0].m_iLevel;
    if (size_t(firstLevel) >= m_arrLevels.size())
        return;
    size_t other = 0;
    while (other < regions.size() && regions[other].m_iLevel == firstLevel)
        ++other;
    if (other < regions.size())
    {
        CQvERenderTargetHandle& levelHandle = m_arrLevels[size_t(firstLevel)];
        CQvETexture target = levelHandle.Acquire();
        const uint32_t lw = TextureWidth(target), lh = TextureHeight(target);
        CQvERenderTargetScope scope;
        scope.Begin(target, 0, 15, true);
        for (size_t i = other; i < regions.size(); ++i)
        {
            if (size_t(regions[i].m_iLevel) >= m_arrLevels.size())
                continue;
            CQvEShader shader = CQvEShader::CreateFromTexture(m_arrLevels[size_t(regions[i].m_iLevel)].GetTexture());
            const float uv[4] = {regions[i].m_fLeft, regions[i].m_fTop, regions[i].m_fRight, regions[i].m_fBottom};
            DrawRect(lw, lh, uv, 0xFFFFFFFF, &shader);
        }
        scope.End();
        levelHandle.ReleaseOwnership();
    }
    out = m_arrLevels[size_t(firstLevel)];
}

void CQvEPostProcess::BlurRect(CQvERenderTargetHandle& out, CQvERenderTargetHandle& source, const float* rect,
                               float radius)
{
    CQvEBoxBlur region;
    region.m_fLeft = rect[0];
    region.m_fTop = rect[1];
    region.m_fRight = rect[2];
    region.m_fBottom = rect[3];
    region.m_fRadius = radius;
    source.ReleaseOwnership();
    Blur(out, source, region, 1.0f, 0);
}

void CQvEPostProcess::Blur(CQvERenderTargetHandle& out, const CQvERenderTargetHandle& source, const CQvEBoxBlur& region,
                           float amount, uint32_t flags)
{
    m_arrRegions.assign(1, region);
    CQvERenderTargetHandle result;
    BlurRegions(result, source, m_arrRegions, flags);
    result.Release();
    if (m_arrLevels.empty())
    {
        out = source;
        return;
    }
    if (amount < 0.9999999f && m_arrLevels.size() >= 2)
    {
        CQvETexture target = m_arrLevels[0].GetTexture();
        CQvERenderTargetHandle last = m_arrLevels.back();
        m_arrLevels.pop_back();
        SetShaderTexture(m_aStoreShaders[0], 0, last.GetTexture());
        const uint32_t colour = uint32_t(amount * 255.0f) << 24 | 0xFFFFFF;
        if (m_bBlendFactor && g_pQvED3DDevice)
            g_pQvED3DDevice->SetRenderState(D3DRS_BLENDFACTOR, colour);
        CQvERenderTargetScope scope;
        scope.Begin(target, 0, 15, true);
        const float uv[4] = {region.m_fLeft, region.m_fTop, region.m_fRight, region.m_fBottom};
        DrawRect(TextureWidth(target), TextureHeight(target), uv, colour, &m_aStoreShaders[0]);
        scope.End();
        out = m_arrLevels[0];
        return;
    }
    out = m_arrLevels.back();
}
