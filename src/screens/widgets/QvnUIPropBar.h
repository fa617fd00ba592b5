// A strip divided into three coloured segments (green, blue, orange) whose
// lengths follow three values: how a squad or a club's play splits into
// defence, midfield and attack. A redraw slides the segments into place.
#pragma once

#include "ui/QvEUIElement.h"

class CQvnEquipo;
class CQvnJugador;

class CQvnUIPropBar : public CQvEUIElement
{
public:
    CQvnUIPropBar(float width, float height);
    CQvnUIPropBar(CQvnEquipo* team, int32_t minimum, float width, float height);
    CQvnUIPropBar(CQvnJugador* player, float width, float height);

    // None of these redraws: the caller calls Redraw afterwards.
    void SetValues(float a, float b, float c);
    // The club's defence and attack shares, each raised to the minimum; no midfield.
    void SetEquipo(CQvnEquipo* team, int32_t minimum);
    void SetJugador(CQvnJugador* player);
    void SetOrientation(bool horizontal) { m_bHorizontal = horizontal; }
    void SetSpacing(float spacing) { m_fSpacing = spacing; }
    // Segment 1, 2 or 3; null for any other index.
    CQvEUIElement* GetBox(int32_t index) const;
    // Equal thirds, at once.
    void Layout();
    // Slides the segments to the values' proportions in 0.25 s.
    void Redraw();

    CQvEUIElement* m_pSegment1 = nullptr;
    CQvEUIElement* m_pSegment2 = nullptr;
    CQvEUIElement* m_pSegment3 = nullptr;
    float m_fValue1 = 1.0f;
    float m_fValue2 = 1.0f;
    float m_fValue3 = 1.0f;
    bool m_bHorizontal = true;
    float m_fSpacing = 0.0f;

private:
    void Build(float width, float height);
};
