// The pitch of a 3-D match: a plain scene object showing the pitch model,
// whose pattern variant the stadium composition swaps.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

class CQvCampModel : public CQvE3DObject
{
public:
    CQvCampModel();
    ~CQvCampModel() override;

    static int32_t s_iType;
};
