// A playing instance of an effect in the scene.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: plays the sub-effects of its effect and stops them on request.
class CQvEEffectInstance : public CQvE3DObject
{
public:
    CQvEEffectInstance();
    ~CQvEEffectInstance() override;

    static int32_t s_iType;
};
