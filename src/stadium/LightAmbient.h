// The ambient light of the match scene.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "scene/QvE3DObject.h"

class CLightAmbient : public CQvE3DObject
{
public:
    CLightAmbient();
    ~CLightAmbient() override;

    static int32_t s_iType;

    // Adds the colour to the frame's ambient term.
    bool FrameMove(float dt) override;

    CQvEColor m_tColor{0.3f, 0.3f, 0.3f, 1.0f};
};
