// Models of a scene merged into shared buffers for drawing.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: merges the scene's static models into shared buffers and draws them.
class CQvEModelCombo : public CQvE3DObject
{
public:
    CQvEModelCombo();
    ~CQvEModelCombo() override;

    static int32_t s_iType;
};
