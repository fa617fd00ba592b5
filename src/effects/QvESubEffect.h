// Base of every part of a visual or sound effect (particles, a sound, a
// camera shake, a snake, a light, lightning bolts, a shader animation).
#pragma once

#include <cstdint>

class CQvESubEffect
{
public:
    CQvESubEffect() = default;
    CQvESubEffect(const CQvESubEffect&) = default;
    CQvESubEffect& operator=(const CQvESubEffect&) = default;
    virtual ~CQvESubEffect();

    // The kind id that the object-list descriptor stores at creation; it
    // stays the first data member.
    int32_t m_iKind = -1;
};
