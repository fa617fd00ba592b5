#pragma once
// How different two colours look: the CIE 1976 difference in L*a*b*, all in
// single precision; alpha takes no part.
#include "core/math/QvEMath.h"

void ColorToXyz(const CQvEColor& colour, float& x, float& y, float& z);
void ColorToLab(const CQvEColor& colour, float& l, float& a, float& b);
// (L1 - L2)^2 + (a1 - a2)^2 + (b1 - b2)^2, no square root.
float ColorDistanceSq(const CQvEColor& colour, const CQvEColor& other);
