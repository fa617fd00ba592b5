// A polyline drawn as a textured band of constant width, with optional
// round knobs at its points and a faint fill below it, that can reveal
// itself from its first point to its last as if it were being traced.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "render/textures/QvETexture.h"
#include "ui/QvEUIElement.h"

class CQvnUILineTracer : public CQvEUIElement
{
public:
    // One segment's band in pixels: start-left, start-right, end-right and
    // end-left (seen along the segment), and twice its length in interface units.
    struct SRectangle
    {
        CQvEVector2 aCorners[4];
        float fLength2 = 0.0f;
    };

    // Points in interface units from the tracer's position.
    CQvnUILineTracer(const TQvEDArray<CQvEVector2>& points, float red, float green, float blue, float alpha,
                     bool fillBelow, bool knobs);
    ~CQvnUILineTracer() override;

    void SetPoints(const TQvEDArray<CQvEVector2>& points, float red, float green, float blue, float alpha,
                   bool fillBelow, bool knobs);
    void SetColor(float red, float green, float blue, float alpha);
    void SetWidth(float width);
    // The band's picture: a texture drawn through the instance of the shader "LineTracer".
    void SetLineLook(const char* instance, const char* texture);
    // 0 shows the first point only, 1 the whole line.
    void SetProgress(float progress);
    // Traces the line from nothing to its end over the duration (replacing any running animation).
    void AnimateProgress(float seconds);
    void Draw() override;

    // The shown part of the line for the progress, and its bands at the
    // screen factors (pixels per interface unit), mitred at the joints.
    void Compute(float scaleX, float scaleY);
    // A band's corners as drawn: with knobs it stops 10 units short of both ends.
    static void BandCorners(const SRectangle& quad, bool knobs, float scaleX, float scaleY, CQvEVector2 out[4]);

    const TQvEDArray<CQvEVector2>& GetPoints() const { return m_arrPoints; }
    const TQvEDArray<CQvEVector2>& GetVisiblePoints() const { return m_arrVisible; }
    const TQvEDArray<float>& GetFractions() const { return m_arrFractions; }
    const TQvEDArray<SRectangle>& GetQuads() const { return m_arrQuads; }
    float GetProgress() const { return m_fProgress; }
    float GetLineWidth() const { return m_fLineWidth; }
    const CQvEColor& GetColor() const { return m_tColour; }
    bool HasFillBelow() const { return m_bFillBelow; }
    bool HasKnobs() const { return m_bKnobs; }

private:
    CQvEColor m_tColour{1.0f, 1.0f, 1.0f, 1.0f};
    TQvEDArray<CQvEVector2> m_arrPoints;
    TQvEDArray<CQvEVector2> m_arrVisible;
    TQvEDArray<float> m_arrFractions;
    TQvEDArray<SRectangle> m_arrQuads;
    float m_fProgress = 0.0f;
    CQvETexture m_tTexture;
    float m_fLineWidth = 2.0f;
    bool m_bFillBelow = false;
    bool m_bKnobs = false;
};
