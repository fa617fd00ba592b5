#pragma once
// Rounding of single-precision values to whole numbers, halves away from zero.
#include <cstdint>

// x > 0: floor(x + 0.5), else ceil(x - 0.5), the sum rounded to single
// precision first. Values no 32-bit integer holds give the nearest limit.
int32_t Round(float x);
