// A lens flare in the match view.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws its lens flare description toward the light.
class CLensFlareInstance : public CQvE3DObject
{
public:
    CLensFlareInstance();
    ~CLensFlareInstance() override;

    static int32_t s_iType;
};
