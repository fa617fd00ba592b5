// The scene's advanced shadow settings.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: holds and applies the scene's advanced shadow settings.
class CQvEAdvancedShadows : public CQvE3DObject
{
public:
    CQvEAdvancedShadows();
    ~CQvEAdvancedShadows() override;

    static int32_t s_iType;
};
