// The shadow map of the scene's main light.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "render/QvETexture.h"
#include "scene/QvE3DObject.h"

// Pending: renders the shadow map and feeds it to the shaders.
class CQvEShadowMap : public CQvE3DObject
{
public:
    CQvEShadowMap();
    ~CQvEShadowMap() override;

    static int32_t s_iType;

    // What the shaders read of the map (world to map, samples per axis, bias, fade, sun).
    CQvETexture m_tMap;
    CQvEMatrix m_mShadowMap;
    int32_t m_iActiveSamples = 0;
    float m_fBias = 0.0f;
    float m_fFadeDistance = 0.0f;
    CQvEVector3 m_vSunColor{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vSunDir{0.0f, -1.0f, 0.0f};
};
