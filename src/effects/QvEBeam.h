// A textured beam that fades in and out.
#pragma once

#include <cstdint>

#include "render/QvETexture.h"
#include "scene/QvE3DObject.h"

// Pending: draws the beam between its ends with its fades.
class CQvEBeam : public CQvE3DObject
{
public:
    CQvEBeam();
    ~CQvEBeam() override;

    static int32_t s_iType;

    CQvETexture m_tBeamTexture;
    float m_fFadeInTime = 0.0f;
    float m_fFadeOutTime = 0.0f;
    float m_fCycleTime = 0.0f;
};
