// The particle images that the particle systems of a scene can use.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "effects/QvEParticleSystem.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

class CQvEParticleParams : public CQvE3DObject
{
public:
    CQvEParticleParams();
    ~CQvEParticleParams() override;

    static int32_t s_iType;

    TQvEDArray<CQvEParticleSystem::ParticleImage> m_arrImages;
    CQvEParticleSystem::ParticleImage m_tImageTornado;

    // The index of the first image of that name (case-sensitive); -1 when none.
    int32_t FindImage(const char* name) const;
    // The scene's particle parameters (its first object of the type); null when none.
    static CQvEParticleParams* GetCurrent();
    // The atlas the images lie in and the material particles are drawn with.
    CQvETexture m_tAtlas;
    CQvEShader m_tMaterial;
};
