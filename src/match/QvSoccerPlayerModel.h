// The model of one player of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DPhysiqueObject.h"

// A skinned model: the match poses its bones. Pending: draws the player in his kit and animation.
class CQvSoccerPlayerModel : public CQvE3DPhysiqueObject
{
public:
    CQvSoccerPlayerModel();
    ~CQvSoccerPlayerModel() override;

    static int32_t s_iType;
};
