#include "effects/QvELightEffectInstance.h"

#include <cmath>

#include "effects/QvELightEffect.h"

namespace {

CQvESubEffectInstance* CreateLightPart(CQvESubEffect& subEffect, CQvEEffectInstance&)
{
    const auto* light = dynamic_cast<const CQvELightEffect*>(&subEffect);
    return light ? new CQvELightEffectInstance(*light) : nullptr;
}

const bool s_bRegistered = (QvEAddSubEffectInstanceFactory(&CreateLightPart), true);

} // namespace

CQvELightEffectInstance::CQvELightEffectInstance(const CQvELightEffect& light)
    : CQvESubEffectInstance(QVE_SUB_EFFECT_LIGHT_EFFECT), m_fDuration(light.m_fMaxSystemTime), m_bLoop(light.m_bLoop)
{
}

bool CQvELightEffectInstance::FrameMove(float dt)
{
    if (m_bFinished)
        return false;
    m_fTime += dt;
    if (m_fTime < m_fDuration)
        return true;
    // A looping light without a time of its own would wrap forever in place: it ends like any other.
    if (m_bLoop && m_fDuration > 0.0f)
    {
        m_fTime = std::fmod(m_fTime, m_fDuration);
        return true;
    }
    m_bFinished = true;
    return false;
}

bool CQvELightEffectInstance::Stop()
{
    m_bFinished = true;
    return true;
}
