#include "effects/QvEParticleSystem.h"

#include "core/QvECase.h"
#include "effects/QvEParticleParams.h"
#include "scene/QvEScene.h"

CQvEParticleSystem::CQvEParticleSystem() = default;

CQvEParticleSystem::CQvEParticleSystem(const CQvEParticleSystem& other) = default;

CQvEParticleSystem::~CQvEParticleSystem() = default;

void CQvEParticleSystem::AfterRead()
{
    // What the emitter does over the system's time.
    for (CQvEFunctionEx* f :
         {&m_tStartRadius, &m_tStartVel, &m_tStartYaw, &m_tStartPitch, &m_tMaxPartTime, &m_tFrequency})
        QvEStretchKeyTimes(f->m_tFunction, m_fMaxSystemTime);
    // What a particle does over its own life.
    const float life = m_tMaxPartTime.m_fValue;
    for (CQvEFunctionEx* f : {&m_tExpansion, &m_tRotation, &m_tOrbit, &m_tColorA, &m_tSize})
        QvEStretchKeyTimes(f->m_tFunction, life);
    QvEStretchKeyTimes(m_tColor.m_tFunction, life);

    m_iImage = -1;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* params =
        scene && CQvEParticleParams::s_iType >= 0 ? scene->GetObjects(CQvEParticleParams::s_iType) : nullptr;
    if (!params || params->count == 0 || m_Image.IsEmpty())
        return;
    const auto* images = static_cast<const CQvEParticleParams*>((*params)[0]);
    for (uint32_t i = 0; i < images->m_arrImages.count; ++i)
        if (QvStrICmp(images->m_arrImages[i].m_BitmapName.c_str(), m_Image.c_str()) == 0)
        {
            m_iImage = static_cast<int32_t>(i);
            return;
        }
}
