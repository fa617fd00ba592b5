// The post effect of the 3-D match: the scene is drawn into a screen target
// and composed with a blurred copy by one full-screen pass (motion blur,
// depth of field around the ball, grey grading, contrast and a vignette);
// in rain, water drops on the lens refract the picture. During a bullet-time
// sequence it eases into a randomly chosen look.
#pragma once

#include <cstdint>
#include <memory>

#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

struct SQvERenderTargetState;
class CQvnParams;

class CCameraFilter : public CQvE3DObject
{
public:
    CCameraFilter();
    ~CCameraFilter() override;

    static int32_t s_iType;

    void ReInit() override;
    void Done() override;
    bool FrameMove(float dt) override;
    // Redirects the rest of the scene into the screen target.
    void Render() override;
    // Composes the captured scene onto the back buffer.
    void RenderExtra() override;
    bool IsLoaded() const override;

    // One frame of the look: towards a drawn stylised look while a sequence
    // plays, back towards the preset's grading otherwise.
    void UpdateLook(bool sequence, float presetGray, float presetContrast);
    // Zero while the camera looks less than 30 degrees down, 1 straight down.
    static float Vignette(float forwardY);
    // How many new drops a frame adds for one uniform draw.
    static int32_t DropCount(float u, float dropsAmount, float rainFactor);

    static constexpr int kConstantCount = 11;
    static const char* const s_aConstantNames[kConstantCount];

    CQvEShader m_hPostShader;
    CQvERenderTargetHandle m_iSceneTarget;
    std::unique_ptr<SQvERenderTargetState> m_tSaved;
    bool m_aHasConstant[kConstantCount] = {};

    float m_fIntensity = 0.0f;
    float m_fDofAlpha = 0.0f;
    float m_fGrayNear = 0.0f;
    float m_fGrayFar = 0.0f;
    float m_fContrast = 0.0f;
    float m_fBallDir = 0.0f;

    bool m_bSequence = false;
    float m_fTargetGrayNear = 0.0f;
    float m_fTargetGrayFar = 0.0f;
    float m_fTargetContrast = 0.0f;
    float m_fTargetBallDir = 0.0f;

    CQvETexture m_tDrops;
    CQvEShader m_hDropsShader;
    CQvEShader m_hDropsAddShader;
    CQvEShader m_hSubtractShader;

private:
    bool Active() const;
    void DrawDrops(const CQvnParams& params, float rainFactor, bool newDrops);
    bool m_bRedirected = false;
};
