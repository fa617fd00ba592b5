// The lighting and weather sets of the match scene, the crowd's characters,
// the shader debug mode, the camera position and the players' boots. It puts
// the current set on the scene: lights, fog, the ball's glow, the baked light
// of the pitch and stadium, day or night flares and shadows, and rain or snow
// with thunder.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "effects/QvEEffect.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModel.h"

class CQvnParams : public CQvE3DObject
{
public:
    // One lighting and weather set.
    class LightParams
    {
    public:
        CQvEString m_Name;
        CQvEColor m_tLightDir{0.8f, 0.6f, 0.5f, 1.0f};
        CQvEColor m_tLightAmbient{0.6f, 0.6f, 0.6f, 1.0f};
        CQvEColor m_tLightGlows{0.8f, 0.6f, 0.5f, 1.0f};
        float m_fGlowsSize = 70.0f;
        CQvEColor m_tFogColor{0.0f, 0.0f, 0.0f, 0.0f};
        float m_fFogMinDist = 20.0f;
        float m_fFogMaxDist = 100.0f;
        // A day set: a sun with shadow maps; otherwise floodlights.
        bool m_bShadowMaps = false;
        float m_fContrast = 0.0f;
        float m_fGrayScale = 0.0f;
        float m_fSnow = 0.0f;
        float m_fRain = 0.0f;
        float m_fDropsAmount = 0.0f;
        float m_fDropsSizeMin = 0.025f;
        float m_fDropsSizeMax = 0.0375f;
        float m_fDropsRefraction = 0.025f;
        CQvEColor m_tColorBall{0.75f, 0.75f, 0.75f, 1.0f};
        CQvEString m_WeatherIcon;
    };

    // A colour of the players' boots and how often it is worn.
    class Boots
    {
    public:
        CQvEColor m_tColor{1.0f, 1.0f, 1.0f, 1.0f};
        float m_fProbability = 1.0f;
        // The probability over the sum of all (not saved).
        float m_fNormalized = 0.0f;
    };

    static constexpr uint32_t kRainQuads = 100000;
    static constexpr uint32_t kSnowQuads = 10000;

    CQvnParams();
    ~CQvnParams() override;

    static int32_t s_iType;

    // Init: puts the current set on the scene. The rain or snow model is built
    // when first drawn: a scene read or a dry match never pays for its quads.
    void ReInit() override;
    bool FrameMove(float dt) override;
    // Draws the falling rain or snow.
    void RenderExtra() override;

    // Puts the current set on the scene again, as after reading (the match start).
    void Apply() { ReInit(); }
    // Makes the set current and applies it (the editor's "activate").
    void Activate(uint32_t index);
    // The current set (the first when the index is out of range); null without sets.
    const LightParams* GetCurrent() const;
    // The light baked into the vertices at a world point: 1 by day; at night
    // it fades with the distance outside the pitch's floodlit rectangle.
    static float BakedLight(const CQvEVector3& position, bool day);
    // Bakes that light into the vertex colours of the object and its
    // descendants as grey levels; the alpha is the light itself (the
    // weather's own objects) or 1 (the match's composed stadium).
    static void BakeVertexLight(CQvE3DObject* object, bool day, bool alphaFromLight);
    // Whether the current set lights the scene by day (true without one).
    bool IsDay() const
    {
        const LightParams* light = GetCurrent();
        return !light || light->m_bShadowMaps;
    }
    // How many quads of a model of that many a rain factor shows.
    static uint32_t VisibleQuads(uint32_t quads, float factor);
    // The weather's light at a world point (the current set's day or night): 1 at full strength.
    float GetLightAt(const CQvEVector3& point) const { return BakedLight(point, IsDay()); }

    TQvEDArray<LightParams> m_arrLightParams;
    TQvEDArray<CQvEString> m_arrCrowdCharacters;
    TQvEDArray<CQvEString> m_arrCrowdCharactersPlayers;
    uint32_t m_uShaderMode = 0;
    float m_fCameraX = 50.0f;
    float m_fCameraY = 29.0f;
    TQvEDArray<Boots> m_arrBoots;

    // Index of the light set in use.
    int32_t m_iCurrentLightParams = 0;
    CQvEVector3 m_vLightDir{0.0f, -1.0f, 0.0f};
    CQvEModel m_tRainModel;
    CQvEModel m_tSnowModel;
    // The match minute of the last change of the rain's target.
    int32_t m_iLastRainMinute = 0;
    float m_fRainFactor = 0.0f;
    float m_fRainTarget = 0.0f;
    CQvEEffectHandle m_hRainSound;
    CQvEEffect m_tRainEffect;

private:
    // Builds the model the set draws (rain, else snow) unless it is built.
    void BuildWeatherModel(const LightParams& light);
    void BuildRain();
    void BuildSnow();
    void ApplyToMatch(const LightParams& light);
    void WriteModelConstant(const CQvEModel& model, const char* name, const float* value, uint32_t floats);
};
