// The ambient light of the match scene.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "scene/QvE3DObject.h"

// Pending: sets the scene's ambient light.
class CLightAmbient : public CQvE3DObject
{
public:
    CLightAmbient();
    ~CLightAmbient() override;

    static int32_t s_iType;

    CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
};
