// The particle images that the particle systems of a scene can use.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "effects/QvEParticleSystem.h"
#include "scene/QvE3DObject.h"

class CQvEParticleParams : public CQvE3DObject
{
public:
    CQvEParticleParams();
    ~CQvEParticleParams() override;

    static int32_t s_iType;

    TQvEDArray<CQvEParticleSystem::ParticleImage> m_arrImages;
    CQvEParticleSystem::ParticleImage m_tImageTornado;
};
