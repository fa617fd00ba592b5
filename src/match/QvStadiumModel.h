// The stadium building of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws the stadium with its built facilities.
class CQvStadiumModel : public CQvE3DObject
{
public:
    CQvStadiumModel();
    ~CQvStadiumModel() override;

    static int32_t s_iType;
};
