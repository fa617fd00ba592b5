// The model of one player of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws the player in his kit and animation.
class CQvSoccerPlayerModel : public CQvE3DObject
{
public:
    CQvSoccerPlayerModel();
    ~CQvSoccerPlayerModel() override;

    static int32_t s_iType;
};
