// The render manager: once per frame it chooses the lights that light the
// objects, hands them to the shaders, draws the always-drawn objects and
// those inside the camera frustum, and lets special objects draw their pass.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEScene;
class CQvE3DObject;

// The application's dynamic-lighting level: 0 or less allows directional lights only.
extern int32_t g_iQvEDynamicLighting;
// The view-distance scale of the frame (largest float over the camera's
// vertical field of view) and its square.
extern float g_fQvEViewDistanceScale;
extern float g_fQvEViewDistanceScaleSq;

class CQvERenderManager
{
public:
    // A light as the shaders take it.
    struct Light
    {
        // 3: directional (unbounded); anything else a positional light with a range.
        uint32_t m_uType = 3;
        float m_fColor[3] = {0.0f, 0.0f, 0.0f};
        float m_fIntensity = 1.0f;
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vDirection{0.0f, -1.0f, 0.0f};
        float m_fRange = 0.0f;
        uint32_t m_uUnused[2] = {0, 0};
        uint8_t m_uFlag = 0;
        // Computed each frame.
        CQvEBox m_tBounds;

        bool IsDirectional() const { return m_uType == 3; }
    };

    explicit CQvERenderManager(CQvEScene* scene = nullptr);

    // The manager of a scene, made on first use and dropped with the scene.
    static CQvERenderManager* ForScene(CQvEScene* scene);
    static void ForgetScene(CQvEScene* scene);

    void Clear();
    void Render();
    void RenderObjects1();
    void RenderObjects2(TQvEDArray<CQvE3DObject*>& objects, uint32_t first);
    // Steps of the frame's light choice: the default light when none is
    // configured, culling against the last visible box, the ambient sum, the
    // placeholder point light and the cut to the light limit.
    void ChooseFrameLights();
    // Hands the first lights (at most the limit) to the shaders, directional first.
    void SetLights(const TQvEDArray<Light>& lights, const CQvEVector3* reference = nullptr);
    void SetDirectionalLightsOnly();
    void SetFirstLights();
    void SetNoLights();

    CQvEScene* m_pScene = nullptr;
    TQvEDArray<Light> m_arrLights;
    TQvEDArray<Light> m_arrWorking;
    CQvEBox m_tVisibleBox;
    // The objects of the frame's frustum query, kept for the passes after the main one.
    TQvEDArray<CQvE3DObject*> m_arrVisible;
    float m_fAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    TQvEDArray<Light> m_arrSelected;
    uint32_t m_uDirectionalCount = 0;
    uint32_t m_uOtherCount = 0;
    uint32_t m_uLightLimit = 5;
    float m_fAmbientSum[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Lowest floor-section height seen during the frame.
    static float s_fLowestFloor;
    // Sections farther than 1.3 times this draw their coarse models.
    static float s_fModelDetailDistance;
};

// Installs the scene's hooks that reach the render manager.
void QvEInstallRenderManagerHooks();
