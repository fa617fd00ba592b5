#pragma once
// Pitch arrows and 3-D labels that the match's behaviour asks for, often from
// worker jobs. They are always queued on the debug renderer, never drawn on
// the asking thread; a duration of 0 means the current frame only, and the
// render pass draws the queue on the main thread.
#include <cstdint>

#include "core/math/QvEMath.h"

// A flat arrow along the ground; with two colours its tail takes the second.
void AddPlanarArrow(const CQvEVector3& start, const CQvEVector3& end, float duration, uint32_t colour,
                    const char* texture, float width, float headLength, bool twoColour, uint32_t secondColour);
// An arc over a faint planar arrow: its height is the arc height with the
// fixed-height flag, else a tenth of its length (at most 2 m); with two
// colours it blends from one to the other.
void AddCurvedArrow(const CQvEVector3& start, const CQvEVector3& end, float duration, uint32_t colour,
                    const char* texture, float width, float headLength, float arcHeight, bool fixedHeight,
                    bool twoColour, uint32_t secondColour);
// A text at a point of the world.
void AddDebugString3D(const CQvEVector3& position, const char* text, float duration, const CQvEColor& colour,
                      float size);
