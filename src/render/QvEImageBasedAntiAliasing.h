// Image-based anti-aliasing: the frame is drawn into a pooled screen texture
// and filtered back onto the back buffer after the main pass.
#pragma once

#include <cstdint>
#include <memory>

#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"

struct SQvERenderTargetState;

class CQvEImageBasedAntiAliasing : public CQvE3DObject
{
public:
    CQvEImageBasedAntiAliasing();
    ~CQvEImageBasedAntiAliasing() override;

    static int32_t s_iType;

    void ReInit() override;
    void Render() override;
    void RenderExtra() override;

    // The switch is on and the fill mode is not wireframe.
    static bool IsActive();
    // The reciprocal size of the filtered texture.
    static void InverseSize(uint32_t width, uint32_t height, float out[2]);

    CQvEShader m_hShader;
    CQvERenderTargetHandle m_iTarget;
    // The device's targets and viewport before the frame was redirected.
    std::unique_ptr<SQvERenderTargetState> m_tSaved;

private:
    bool m_bRedirected = false;
    uint32_t m_uSavedKey = 0;
};

// Key bit of the generated pixel stages that write the eye depth into alpha.
inline constexpr uint32_t QV_KEY_EYE_DEPTH_ALPHA = 0x800;
