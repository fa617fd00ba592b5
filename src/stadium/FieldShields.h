// The club shields painted on the pitch.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws the clubs' shields on the pitch.
class CFieldShields : public CQvE3DObject
{
public:
    CFieldShields();
    ~CFieldShields() override;

    static int32_t s_iType;
};
