#pragma once
// Small helpers used everywhere: bounded formatting, scalar steps, and a few
// vector, plane and matrix operations.
#include <cstddef>

#include "core/math/QvEMath.h"

// printf-style formatting into buf of `size` bytes. The result is always
// terminated; returns the text's length, or size when the text was cut (or
// filled the buffer exactly).
int FormatN(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Formats into one process-wide 1,024-byte buffer and returns it. Each call
// overwrites the last result, on every thread: not for use off the main thread.
const char* FormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// min(max(value, low), high): with low above high the result is high.
inline float Clamp(float value, float low, float high)
{
    const float raised = value > low ? value : low;
    return raised < high ? raised : high;
}

// std::fmin without the library call, its result bit for bit: a number beats a NaN,
// and of two equal values (+0 and -0) the second is returned, as the C library does.
inline float MinOf(float a, float b) { return a < b || b != b ? a : b; }

// Moves v by at most step towards target, landing on it when in reach.
void MoveTowards(float& v, float step, float target);

// qsort comparison of records by their fifth float: 1, -1, or 0 when equal or
// either is not a number.
int CompareFifthFloat(const void* a, const void* b);

// Fast length: the bit pattern of the squared length halved plus 0x1FC00000.
// Exact for the even powers of two, within about 6 % elsewhere.
float ApproxLength(const CQvEVector3& v);

inline float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Writes the inverse and returns the determinant; 0 when the matrix cannot
// be inverted (out is then not defined).
float InvertMatrix(CQvEMatrix& out, const CQvEMatrix& src);
