// The vignette post effect of the match view.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: darkens the edges of the rendered match view.
class CQvnVignette : public CQvE3DObject
{
public:
    CQvnVignette();
    ~CQvnVignette() override;

    static int32_t s_iType;
};
