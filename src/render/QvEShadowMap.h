// The shadow map of the scene's main light.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: renders the shadow map and feeds it to the shaders.
class CQvEShadowMap : public CQvE3DObject
{
public:
    CQvEShadowMap();
    ~CQvEShadowMap() override;

    static int32_t s_iType;
};
