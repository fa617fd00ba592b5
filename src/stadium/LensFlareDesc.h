// The look of a lens flare: its texture, bitmaps and lenses. A chain of
// sprites lies along the line through the light's screen point and the
// screen centre, with a coloured wash when the camera looks into the light.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"

class CLensFlareDesc : public CQvEGenericObject
{
public:
    class Lens
    {
    public:
        CQvEString m_BitmapName;
        float m_fPos = 1.0f;
        float m_fScale = 1.0f;
        CQvEColor m_tColor{1.0f, 1.0f, 1.0f, 1.0f};
        // The bitmap of that name (-1: none), found at Init.
        int32_t m_iBitmap = -1;
    };

    class Bitmap
    {
    public:
        CQvEString m_Name;
        CQvEBox2 m_tCoords{0.0f, 0.0f, 1.0f, 1.0f};
    };

    // What one light gives for a camera: the overall strength a, the lens
    // alpha and the wash alpha (all 0 when nothing is drawn).
    struct SLook
    {
        float m_fAlpha = 0.0f;
        float m_fLensAlpha = 0.0f;
        float m_fFilterAlpha = 0.0f;
    };

    CLensFlareDesc();
    ~CLensFlareDesc() override;

    static int32_t s_iType;

    // Init: lens bitmaps by name, the two shaders, the reciprocals.
    void ReInit() override;

    // The strengths for a light at toLight from the camera, looking along forward.
    SLook Evaluate(const CQvEVector3& toLight, const CQvEVector3& forward, float fade) const;
    // A lens's centre on the screen: the mirror point plus pos times the way to the light's point.
    static CQvEVector2 LensCentre(const CQvEVector2& light, const CQvEVector2& mirror, float pos);
    // Draws the flare of a light at the position with the fade.
    void Draw(const CQvEVector3& position, float fade);
    // The editor's "random": 15 to 25 new lenses sorted by position.
    void Randomize();

    CQvETexture m_tTexture;
    TQvEDArray<Bitmap> m_arrBitmaps;
    TQvEDArray<Lens> m_arrLenses;
    float m_fMinDist = 50.0f;
    float m_fMaxDist = 100.0f;
    float m_fLensFrom = 0.5f;
    CQvEColor m_tLensColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFilterFrom = 0.5f;
    float m_fFilterAlpha = 1.0f;
    CQvEColor m_tFilterColor{1.0f, 1.0f, 1.0f, 1.0f};

    CQvEShader m_hLensShader;
    CQvEShader m_hFilterShader;
    float m_fInvDistRange = 0.02f;
    float m_fInvLensRange = 2.0f;
    float m_fInvFilterRange = 2.0f;
};
