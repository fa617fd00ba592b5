// The sun's shadow map: the depth of the casters in the camera's view, seen
// from the sun, in a square floating-point target that the generated shaders
// sample; or, in screen-space mode, a blurred shadow laid over the scene.
#pragma once

#include <cstdint>

#include "core/math/QvEConvexoide.h"
#include "core/math/QvEMath.h"
#include "render/QvEModelCombo.h"
#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

class CQvEPropertyInstance;

class CQvEShadowMap : public CQvE3DObject
{
public:
    CQvEShadowMap();
    ~CQvEShadowMap() override;

    static int32_t s_iType;

    void ReInit() override;
    void Render() override;
    void RenderExtra() override;

    void FitAndRenderCasters(CQvEMatrix& out, const CQvEVector3& sunDir, float fadeDistance);

    // The sun's view-projection over the points: a view from the first point
    // along the sun, its box grown to multiples of 30 units and its offsets
    // snapped to whole texels of a map of mapSize texels. False without points.
    static bool ComputeLightProjection(const TQvEDArray<CQvEVector3>& points, const CQvEVector3& sunDir,
                                       int32_t mapSize, CQvEMatrix& projection);
    // Clip space to texture coordinates: u = (x + 1) / 2, v = (1 - y) / 2.
    static CQvEMatrix ToTextureMatrix(const CQvEMatrix& projection);
    // The next multiple of 30 above the extent (a multiple grows by 30).
    static float SnapExtent(float extent);
    // PCF samples per axis for the shadow quality setting.
    static int32_t SamplesForQuality(int32_t quality);
    // Whether an object casts into the map: geometry, visible and not hidden
    // from the map (flags 0x400, 0x1000) unless forced (0x800), not special.
    static bool IsCaster(bool hasGeometry, float opacity, uint32_t objectFlags, bool special);
    // The alpha a caster draws with: 1 when forced, else its opacity.
    static float CasterAlpha(float opacity, uint32_t objectFlags);
    // The scene's objects in the light volume and their descendants touching it, filtered.
    void CollectCasters(const CQvEBox& casterBox, TQvEDArray<CQvE3DObject*>& out);
    // The volume cut by the box's six faces (left alone for an empty box).
    static void ClipVolumeByBox(CQvEConvexoide2& volume, const CQvEBox& box);
    // The volume swept by moving it along the vector (a convex superset).
    static void ExtendVolume(const CQvEConvexoide2& volume, const CQvEVector3& by, CQvEConvexoide2& out);

    int32_t m_iSamples = 2;
    int32_t m_iMapSize = 1024;
    float m_fBias = 0.0f;
    CQvEBox m_tEmptyBox;
    CQvEConvexoide2 m_tFrustum;
    CQvEConvexoide2 m_tLightVolume;
    CQvEShader m_hShadowShader;
    CQvEPropertyInstance* m_pMatConstant = nullptr;
    uint32_t m_eFormat = 114;
    CQvEModelCombo m_tCombo;
    CQvEVector3 m_vSunColor{0.0f, 0.0f, 0.0f};
    float m_fSunIntensity = 1.0f;
    CQvEVector3 m_vSunDir{0.0f, -1.0f, 0.0f};
    CQvERenderTargetHandle m_iTarget;
    CQvEMatrix m_mShadowMap;
    float m_fFadeDistance = 0.0f;
    uint32_t m_uKeyBit = 0;
    uint32_t m_uAlphaContext = 0;
    int32_t m_iActiveSamples = 0;
    bool m_bScreenSpace = false;
    // Off: no map is made; the sun lights the scene as a plain light.
    bool m_bEnabled = true;
    CQvEShader m_hPreBlurShader;

    TQvEDArray<CQvE3DObject*> m_arrCasters;
    // The map's texture while it is rendered and sampled this frame.
    CQvETexture m_tMap;

private:
    // "Shadow_map" with culling off and its "g_mat", the pre-blur shader, the translucent casters' context.
    void LoadShaders();
    // Render steps 5 to 8: the map target, the view volume and the casters.
    void MakeMap();
};

// Key bit of the generated shaders that sample the sun's map.
inline constexpr uint32_t QV_KEY_SUN_SHADOW = 0x200000;
// The view volume's reach from the camera, its extension towards the sun, the screen-space blur.
inline constexpr float QV_SHADOW_VIEW_DISTANCE = 1000.0f;
inline constexpr float QV_SHADOW_SUN_EXTENSION = 500.0f;
inline constexpr float QV_SHADOW_SCREEN_BLUR = 3.0f;
