// The directional light of the match scene (the sun or the floodlights).
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "scene/QvE3DObject.h"

// Pending: lights the scene from its direction and colour.
class CLightDir : public CQvE3DObject
{
public:
    CLightDir();
    ~CLightDir() override;

    static int32_t s_iType;

    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bSolar = false;
    bool m_bTurn = false;
};
