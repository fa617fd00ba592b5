// The floor's textures and the indices of the special floor kinds; one per scene.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "render/QvETexture.h"

// Pending: fills the floor-texture enumeration and prepares the floor's textures.
class CQvEFloorParams : public CQvEGenericObject
{
public:
    class FloorTexture
    {
    public:
        CQvEString m_Name;
        CQvETexture m_tTex;
        CQvETexture m_tTexNormal;
        CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
        float m_fDepth = 0.0f;
        float m_fSpecular = 0.0f;
        TQvEDArray<CQvEResourcePtr> m_arrEffects;
        TQvEDArray<CQvEString> m_arrQoms;
        CQvEString m_HoleQom;
        bool m_bIsAdd = false;
        bool m_bDiggable = false;
        int32_t m_iTexAdd = 0;
    };

    CQvEFloorParams();
    ~CQvEFloorParams() override;

    static int32_t s_iType;

    TQvEDArray<FloorTexture> m_arrTexs;
    CQvETexture m_tTexOuter;
    CQvETexture m_tTexOuterNormal;
    CQvETexture m_tTexMask;
    int32_t m_iFloorPit = 0;
    int32_t m_iFloorLava = 0;
    int32_t m_iFloorOil = 0;
    int32_t m_iFloorDefault = 0;
    int32_t m_iWallDefault = 0;
    int32_t m_iWallNaturalDefault = 0;
    bool m_bLavaGlow = false;
    bool m_bAutoSquare = false;
    CQvEResourcePtr m_tSmallSplash;
    CQvEResourcePtr m_tMediumSplash;
    CQvEResourcePtr m_tLargeSplash;
};
