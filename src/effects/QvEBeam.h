// A textured beam that fades in and out: the values that object files give
// it (no part of the program draws one).
#pragma once

#include <cstdint>

#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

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
