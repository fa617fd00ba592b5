// The floor's textures and the indices of the special floor kinds; one per scene.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "render/textures/QvETexture.h"

class CQvEPropertyEnumBase;

class CQvEFloorParams : public CQvEGenericObject
{
public:
    class FloorTexture
    {
    public:
        CQvEString m_Name;
        CQvETexture m_tTex;
        CQvETexture m_tTexNormal;
        CQvEColor m_tColor{1.0f, 1.0f, 1.0f, 1.0f};
        float m_fDepth = 1.0f;
        float m_fSpecular = 0.0f;
        TQvEDArray<CQvEResourcePtr> m_arrEffects;
        TQvEDArray<CQvEString> m_arrQoms;
        CQvEString m_HoleQom;
        bool m_bIsAdd = false;
        bool m_bDiggable = true;
        int32_t m_iTexAdd = 0;
    };

    CQvEFloorParams();
    ~CQvEFloorParams() override;

    static int32_t s_iType;
    // The editor's list of floor textures, which the first parameters fill
    // once a run; installed by the type registry.
    static CQvEPropertyEnumBase* s_pTextureEnum;
    static constexpr uint32_t TEXTURE_SLOTS = 16;

    // Pads the textures to 16, rebuilds the masks, fills the editor's list
    // and becomes the current parameters.
    void ReInit() override;
    // The parameters that the floor reads: the last ones initialised.
    static CQvEFloorParams* GetCurrent() { return s_pCurrent; }
    // The first three additive entries (an index equal to the entry count for none).
    void GetAddLayers(uint32_t layers[3]) const;

    TQvEDArray<FloorTexture> m_arrTexs;
    CQvETexture m_tTexOuter;
    CQvETexture m_tTexOuterNormal;
    CQvETexture m_tTexMask;
    int32_t m_iFloorPit = -1;
    int32_t m_iFloorLava = -1;
    int32_t m_iFloorOil = 2;
    int32_t m_iFloorDefault = 0;
    int32_t m_iWallDefault = 0;
    int32_t m_iWallNaturalDefault = 0;
    bool m_bLavaGlow = false;
    bool m_bAutoSquare = false;
    CQvEResourcePtr m_tSmallSplash;
    CQvEResourcePtr m_tMediumSplash;
    CQvEResourcePtr m_tLargeSplash;

    // Not stored: one mask texture per additive entry, in order.
    TQvEDArray<CQvETexture> m_arrMasks;
    CQvEColor m_tBaseColour{0.3f, 0.3f, 0.3f, 1.0f};
    CQvEColor m_tGodRayColour{0.87f, 0.82f, 1.0f, 1.0f};
    // What a lit tile adds to red, green and blue in the colour map.
    CQvEVector3 m_vLitTint{0.25f, 0.22f, 0.12f};

private:
    static CQvEFloorParams* s_pCurrent;
};
