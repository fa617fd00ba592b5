// The replays of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: records the match and plays replays back.
class CQvnMatchReplay : public CQvE3DObject
{
public:
    CQvnMatchReplay();
    ~CQvnMatchReplay() override;

    // Whether the match's replay object plays a replay back now.
    static bool IsPlayingBack();

    static int32_t s_iType;
};
