// The stadium of a 3-D match: the root of its model parts, and the glows of
// the six floodlights.
#pragma once

#include <cstdint>

#include "render/QvEShader.h"
#include "scene/QvE3DObject.h"

class CQvStadiumModel : public CQvE3DObject
{
public:
    // Where the floodlights stand, in drawing order.
    static const CQvEVector3 s_aGlowPositions[6];
    // The glow's cell of the "Particles" texture (left, top, right, bottom).
    static const float s_aGlowRect[4];

    CQvStadiumModel();
    ~CQvStadiumModel() override;

    // Queues the floodlight glows of the current light set.
    void Render() override;
    // Queues one glow billboard: fully lit from its own size away from the
    // camera, fading to nothing as it comes nearer.
    void DrawGlow(const CQvEVector3& position, float size, uint32_t rgb, float fade);

    // The glow's ARGB colour at that depth along the view direction; the
    // alpha never goes below 0 (a glow behind the camera is not drawn).
    static uint32_t GlowColour(float depth, float size, uint32_t rgb, float fade);

    CQvEShader m_hGlowShader;
    float m_fGlowFade = 1.0f;

    static int32_t s_iType;
};
