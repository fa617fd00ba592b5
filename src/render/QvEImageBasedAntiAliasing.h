// Image-based anti-aliasing of the rendered frame.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: smooths the edges of the rendered frame.
class CQvEImageBasedAntiAliasing : public CQvE3DObject
{
public:
    CQvEImageBasedAntiAliasing();
    ~CQvEImageBasedAntiAliasing() override;

    static int32_t s_iType;
};
