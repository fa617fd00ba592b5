// The description of a lens flare: its texture, bitmaps and lenses.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "render/QvETexture.h"

class CLensFlareDesc : public CQvEGenericObject
{
public:
    class Lens
    {
    public:
        CQvEString m_BitmapName;
        float m_fPos = 0.0f;
        float m_fScale = 0.0f;
        CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    class Bitmap
    {
    public:
        CQvEString m_Name;
        CQvEBox2 m_tCoords{0.0f, 0.0f, 0.0f, 0.0f};
    };

    CLensFlareDesc();
    ~CLensFlareDesc() override;

    static int32_t s_iType;

    CQvETexture m_tTexture;
    TQvEDArray<Bitmap> m_arrBitmaps;
    TQvEDArray<Lens> m_arrLenses;
    float m_fMinDist = 0.0f;
    float m_fMaxDist = 0.0f;
    float m_fLensFrom = 0.0f;
    CQvEColor m_tLensColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fFilterFrom = 0.0f;
    float m_fFilterAlpha = 0.0f;
    CQvEColor m_tFilterColor{0.0f, 0.0f, 0.0f, 0.0f};
};
