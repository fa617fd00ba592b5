// The shadows of the floodlights at night matches.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: renders the floodlight shadows at the configured quality.
class CNightShadows : public CQvE3DObject
{
public:
    CNightShadows();
    ~CNightShadows() override;

    static int32_t s_iType;
};
