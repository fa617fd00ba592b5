// The two clubs' shields laid flat on the grass for the first seconds of
// the match view.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

class CFieldShields : public CQvE3DObject
{
public:
    CFieldShields();
    ~CFieldShields() override;

    static int32_t s_iType;

    void ReInit() override;
    // True (finished) once the time is up.
    bool FrameMove(float dt) override;
    void RenderExtra() override;

    // The shields' alpha for the time left.
    static float Alpha(float timer);

    float m_fTimer = 0.0f;
};
