// Screen-space ambient occlusion: while active every generated shader also
// writes normal and eye depth into a second colour target; after the main
// pass the occlusion term is rendered from it, blurred and laid over the scene.
#pragma once

#include <cstdint>

#include "render/QvEModelCombo.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"

class CQvEPropertyInstance;

class CQvEAdvancedShadows : public CQvE3DObject
{
public:
    CQvEAdvancedShadows();
    ~CQvEAdvancedShadows() override;

    static int32_t s_iType;
    // Runs the stencil-volume pass each frame; off unless switched on (needs a stencil on the target).
    static bool s_bVolumesSwitch;

    void ReInit() override;
    void Render() override;
    void OnResetDevice() override;
    void RenderExtra() override;

    void PrepareNormalTarget();
    // The stencil volumes of the frame's casters drawn with the shader, and
    // their darkening of the target for one point light.
    void RenderShadowVolumes(CQvEShader& shader);
    void RenderLightVolumes(const CQvETexture& target, const CQvERenderManager::Light& light, float scale);
    // Loads the three volume shaders and gives them their stencil blocks.
    void PrepareVolumeShaders();

    // Environment quality 4 or more, pixel shaders 3.0, independent bit depths
    // of several targets, and no multisampling.
    static bool IsAmbientOcclusionOn();
    static bool IsAmbientOcclusionOn(int32_t environmentQuality, int32_t antialiasing, bool pixelShader3,
                                     uint32_t primitiveMiscCaps);
    // The volume pass's light factor: what the sun's colour leaves of the strength.
    static float VolumeScale(float strength, const CQvEVector3& sunColour);

    CQvEShader m_hAOShader;
    CQvEPropertyInstance* m_pBlurConstant = nullptr;
    float m_fVolumeStrength = 3.0f;
    float m_fBlurDefault = 4.0f;
    float m_fVolumeScale = 0.0f;
    bool m_bVolumes = false;
    CQvEModelCombo m_tCombo;
    CQvERenderTargetHandle m_iNormalTarget;
    bool m_bActive = false;
    CQvEShader m_hCompositeShader;
    CQvEShader m_hVolumeFront;
    CQvEShader m_hVolumeBack;
    CQvEShader m_hVolumeDark;
};

// Key bit of the generated shaders that write normal and depth to the second target.
inline constexpr uint32_t QV_KEY_NORMAL_DEPTH = 0x400000;
// Format of the normal-and-depth target: four 16-bit floats.
inline constexpr uint32_t QV_FORMAT_NORMAL_DEPTH = 113;
