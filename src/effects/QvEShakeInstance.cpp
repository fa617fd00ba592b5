#include "effects/QvEShakeInstance.h"

#include "effects/QvEShake.h"
#include "scene/QvESceneCommon.h"

namespace {

CQvESubEffectInstance* CreateShakePart(CQvESubEffect& subEffect, CQvEEffectInstance&)
{
    const auto* shake = dynamic_cast<const CQvEShake*>(&subEffect);
    return shake ? new CQvEShakeInstance(*shake) : nullptr;
}

const bool s_bRegisteredShakeInstance = (QvEAddSubEffectInstanceFactory(&CreateShakePart), true);

} // namespace

CQvEShakeInstance::CQvEShakeInstance(const CQvEShake& shake)
    : CQvESubEffectInstance(QVE_SUB_EFFECT_SHAKE), m_fTimeLeft(shake.m_fMaxSystemTime)
{
    if (shake.m_fCameraShake > 0.0f)
        g_tSceneCommon.m_tShake.Start(shake.m_fCameraShake, shake.m_fCameraShake);
}

bool CQvEShakeInstance::FrameMove(float dt)
{
    m_fTimeLeft -= dt;
    return m_fTimeLeft > 0.0f;
}
