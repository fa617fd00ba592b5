// The advertising boards around the pitch.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws and scrolls the advertising around the pitch.
class CAdvertisingTexture : public CQvE3DObject
{
public:
    CAdvertisingTexture();
    ~CAdvertisingTexture() override;

    static int32_t s_iType;
};
