// The lighting and weather sets of the match scene, the crowd's characters,
// the shader debug mode, the camera position and the players' boots.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "scene/QvE3DObject.h"

class CQvnParams : public CQvE3DObject
{
public:
    // One lighting and weather set.
    class LightParams
    {
    public:
        CQvEString m_Name;
        CQvEColor m_tLightDir{0.0f, 0.0f, 0.0f, 0.0f};
        CQvEColor m_tLightAmbient{0.0f, 0.0f, 0.0f, 0.0f};
        CQvEColor m_tLightGlows{0.0f, 0.0f, 0.0f, 0.0f};
        float m_fGlowsSize = 0.0f;
        CQvEColor m_tFogColor{0.0f, 0.0f, 0.0f, 0.0f};
        float m_fFogMinDist = 0.0f;
        float m_fFogMaxDist = 0.0f;
        bool m_bShadowMaps = false;
        float m_fContrast = 0.0f;
        float m_fGrayScale = 0.0f;
        float m_fSnow = 0.0f;
        float m_fRain = 0.0f;
        float m_fDropsAmount = 0.0f;
        float m_fDropsSizeMin = 0.0f;
        float m_fDropsSizeMax = 0.0f;
        float m_fDropsRefraction = 0.0f;
        CQvEColor m_tColorBall{0.0f, 0.0f, 0.0f, 0.0f};
        CQvEString m_WeatherIcon;
    };

    // A colour of the players' boots and how often it is worn.
    class Boots
    {
    public:
        CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
        float m_fProbability = 0.0f;
    };

    CQvnParams();
    ~CQvnParams() override;

    static int32_t s_iType;

    // Pending: applies the current light set to the scene, as after reading.
    void Apply();
    // The weather's light at a world point: 1 at full strength.
    float GetLightAt(const CQvEVector3& /*point*/) const
    {
        // Pending: the light value of the weather's lights at the point, with the match-scene effects.
        return 1.0f;
    }

    TQvEDArray<LightParams> m_arrLightParams;
    TQvEDArray<CQvEString> m_arrCrowdCharacters;
    TQvEDArray<CQvEString> m_arrCrowdCharactersPlayers;
    uint32_t m_uShaderMode = 0;
    float m_fCameraX = 0.0f;
    float m_fCameraY = 0.0f;
    TQvEDArray<Boots> m_arrBoots;

    // Index of the light set in use.
    int32_t m_iCurrentLightParams = 0;
};
