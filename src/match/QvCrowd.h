// The crowd in the stands of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws and animates the crowd at the configured level of detail.
class CQvCrowd : public CQvE3DObject
{
public:
    CQvCrowd();
    ~CQvCrowd() override;

    static int32_t s_iType;
};
