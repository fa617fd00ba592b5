// The vignette of the stadium screen's 3-D view: with the post-render switch
// on, the scene is captured, blurred and composed so that it blurs and
// darkens towards the edges; with it off only the lights overlay is laid
// over the screen.
#pragma once

#include <cstdint>
#include <memory>

#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"

struct SQvERenderTargetState;

class CQvnVignette : public CQvE3DObject
{
public:
    CQvnVignette();
    ~CQvnVignette() override;

    static int32_t s_iType;
    // The post-render switch: the stadium scene sets it to the engine's
    // high-quality rendering flag when it is built.
    static bool s_bPostRender;
    // The part of the "lights" texture laid over the screen with the switch off.
    static const float s_aOverlayRect[4];

    void ReInit() override;
    void Render() override;
    void RenderExtra() override;

    CQvEShader m_hVignetteShader;
    CQvEShader m_hOverlayShader;
    CQvERenderTargetHandle m_iTarget;
    std::unique_ptr<SQvERenderTargetState> m_tSaved;

private:
    bool m_bRedirected = false;
};
