// The stadium of a 3-D match: the root of its model parts, and the glows of
// the six floodlights.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

class CQvnParams;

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
    // How far in from every side of a cell of a 32-bit ARGB image (`pitch`
    // pixels a row), as a fraction of the cell, no texel that a bilinear
    // read there can reach has any alpha: an additive sprite of that cell
    // adds nothing there. 0.5 when nothing in the cell has alpha.
    static float ClearMargin(const uint32_t* argb, int width, int height, int pitch, const float rect[4]);
    // Reads the glow sprite's clear margin once its texture is built.
    void ReadGlowMargin();

    // The scene's game and weather parameters, made when the scene has none.
    static CQvnParams* SceneParams();
    // Empties a model: its mesh, draw groups, children and collision trees,
    // its device streams, and the flags that ask for them to be rebuilt.
    static void EmptyModel(CQvEModel& model);
    // The pitch model of a stadium's competition level ("Campo_3_A.qom"
    // for 3 and any level outside 0-5).
    static const char* PitchModelForLevel(int32_t level);
    // Whether the camera keeps the stand parts: the smallest n in 0..4 that
    // some grass name holds written with two digits is 0 or 1.
    static bool KeepsStandParts(const CQvEString* grass, uint32_t count);
    // A model name without its folders and its extension.
    static CQvEString BaseName(const CQvEString& name);

    // The pitch's grass textures, kept loaded while the stadium stands.
    CQvETexture m_atGrass[4];
    CQvEShader m_hGlowShader;
    float m_fGlowFade = 1.0f;
    // The glow billboards are trimmed by the sprite's clear margin while a
    // texel of the sprite covers at least a pixel (the filter then reads
    // only the first level); the texels of the cell across.
    float m_fGlowMargin = 0.0f;
    float m_fGlowCellTexels = 0.0f;
    bool m_bGlowMarginRead = false;

    static int32_t s_iType;
};
