#include "core/math/QvEColorDifference.h"

#include <cmath>

namespace {
float Linear(float c)
{
    float v = c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f;
    return v * 100.0f;
}

float LabCurve(float t) { return t > 0.008856f ? std::pow(t, 1.0f / 3.0f) : 7.787f * t + 0.13793103f; }
} // namespace

void ColorToXyz(const CQvEColor& colour, float& x, float& y, float& z)
{
    float r = Linear(colour.r);
    float g = Linear(colour.g);
    float b = Linear(colour.b);
    x = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
}

void ColorToLab(const CQvEColor& colour, float& l, float& a, float& b)
{
    float x, y, z;
    ColorToXyz(colour, x, y, z);
    float u = LabCurve(x / 95.047f);
    float v = LabCurve(y / 100.0f);
    float w = LabCurve(z / 108.883f);
    l = 116.0f * v - 16.0f;
    a = 500.0f * (u - v);
    b = 200.0f * (v - w);
}

float ColorDistanceSq(const CQvEColor& colour, const CQvEColor& other)
{
    float l1, a1, b1, l2, a2, b2;
    ColorToLab(colour, l1, a1, b1);
    ColorToLab(other, l2, a2, b2);
    float dl = l1 - l2;
    float da = a1 - a2;
    float db = b1 - b2;
    return dl * dl + da * da + db * db;
}
