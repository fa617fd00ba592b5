// The pitch of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws the pitch and its lines.
class CQvCampModel : public CQvE3DObject
{
public:
    CQvCampModel();
    ~CQvCampModel() override;

    static int32_t s_iType;
};
