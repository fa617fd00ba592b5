// A style of walls: the wall and joint models and the pit textures.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "render/QvETexture.h"

class CQvEWallStyle : public CQvEGenericObject
{
public:
    CQvEWallStyle();
    ~CQvEWallStyle() override;

    static int32_t s_iType;

    TQvEDArray<CQvEString> m_arrModels;
    TQvEDArray<CQvEString> m_arrJoints;
    CQvETexture m_tPitTexture;
    CQvETexture m_tPitNormal;
    bool m_bNatural = false;
    CQvEString m_PropDesc;
    float m_fNoise = 0.0f;
};
