#include "stadium/TexCoordShader.h"

#include <cmath>
#include <cstring>

#include "render/shaders/QvEShaderResource.h"
#include "stadium/MatchSceneEffects.h"

int32_t CTexCoordShader::s_iType = -1;

CTexCoordShader::CTexCoordShader() { m_tFunction.Append(CQvEVector2(0.0f, 0.0f)); }

CTexCoordShader::~CTexCoordShader() = default;

float CTexCoordShader::Evaluate(const CQvEVector2Array& f, bool step, float time)
{
    if (f.count == 0)
        return 0.0f;
    const float last = f[f.count - 1].x;
    // fmod by a period of 0 has no value: such a curve is constant.
    if (!(last > 0.0f))
        return f[f.count - 1].y;
    const float t = std::fmod(time, last);
    if (t <= f[0].x)
        return f[0].y;
    if (t >= last)
        return f[f.count - 1].y;
    // The last point at or before t, by bisection.
    uint32_t lo = 0, hi = f.count - 1;
    while (hi - lo > 1)
    {
        const uint32_t mid = (lo + hi) / 2;
        if (f[mid].x <= t)
            lo = mid;
        else
            hi = mid;
    }
    if (step)
        return f[lo].y;
    const float span = f[hi].x - f[lo].x;
    return span > 0.0f ? f[lo].y + (f[hi].y - f[lo].y) * (t - f[lo].x) / span : f[hi].y;
}

bool CTexCoordShader::FrameMove(float dt)
{
    CQvEGenericObject::FrameMove(dt);
    auto* shader = dynamic_cast<CQvEShaderResource*>(m_tShader.Get());
    if (!shader || m_iConstant < 0)
        return false;
    TQvEDArray<uint8_t>& block = shader->m_tEffect.m_arrParams;
    if (uint64_t(m_iConstant) + 4 > block.count)
        return false;
    const float now = qvfx::ApplicationTime();
    const float value = Evaluate(m_tFunction, m_bStep, now * m_fGlobalSpeed + m_fGlobalDelay);
    std::memcpy(block.data + m_iConstant, &value, 4);
    return false;
}
