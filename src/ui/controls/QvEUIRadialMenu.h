// Places the items of a radial menu evenly on a circle around a point.
#pragma once

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEUIElement;

// What one item of the menu was given.
struct SQvEUIRadialPlacement
{
    CQvEVector2 m_vStart{0.0f, 0.0f};
    CQvEVector2 m_vCentre{0.0f, 0.0f};
    float m_fRadius = 0.0f;
    float m_fAngle = 0.0f;
    // Where the item's centre ends, relative to the origin.
    CQvEVector2 m_vEnd{0.0f, 0.0f};
};

// The circle's radius for that many items.
float RadialMenuRadius(uint32_t count);

// Spreads the elements from -pi/2 by 2 pi / count on a circle around `centre`
// (relative to `origin`, the window the items live in), the centre moved to
// stay radius + 80 units inside the screen; every element starts at the
// centre and grows out to its place. `out`, when given, gets each element's placement.
void ArrangeRadialMenu(const TQvEDArray<CQvEUIElement*>& elements, const CQvEVector2& centre, const CQvEVector2& origin,
                       TQvEDArray<SQvEUIRadialPlacement>* out = nullptr);
