// The camera filter post effect of the match view.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: filters the colours of the rendered match view.
class CCameraFilter : public CQvE3DObject
{
public:
    CCameraFilter();
    ~CCameraFilter() override;

    static int32_t s_iType;
};
