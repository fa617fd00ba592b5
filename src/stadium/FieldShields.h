// The two clubs' shields laid flat on the grass for the first seconds of
// the match view.
#pragma once

#include <cstdint>

#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

class CQvnEquipo;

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

    // Where each shield's centre lies on the grass, and the world units of
    // one interface unit.
    static const CQvEVector3 kCentres[2];
    static constexpr float kWorldPerUnit = 0.1f;
    // The interface units of the square each shield is drawn in.
    static constexpr float kLayoutSize = 105.0f;

    float m_fTimer = 0.0f;
    // The pitch's reference club and its rival.
    const CQvnEquipo* m_apClubs[2] = {nullptr, nullptr};

private:
    // Each shield drawn once into a texture of its own, laid on the grass each frame.
    void MakeTextures();
    void ReleaseTextures();

    CQvETexture m_atTextures[2];
    CQvEShader m_atShaders[2];
    bool m_bTexturesMade = false;
};
