#include "core/QvEHelpers.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "core/QvEFormat.h"
#include "core/math/QvEGeometry.h"

namespace {

int FormatNV(char* buf, size_t size, const char* format, va_list args)
{
    if (size == 0)
    {
        return 0;
    }
    const int n = QvVsnprintf(buf, size, format, args);
    if (n < 0 || static_cast<size_t>(n) >= size)
    {
        buf[size - 1] = '\0';
        return static_cast<int>(size);
    }
    return n;
}

char g_formatStatic[1024];

} // namespace

int FormatN(char* buf, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatNV(buf, size, format, args);
    va_end(args);
    return n;
}

const char* FormatStatic(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatNV(g_formatStatic, sizeof(g_formatStatic), format, args);
    va_end(args);
    return g_formatStatic;
}

void MoveTowards(float& v, float step, float target)
{
    if (step >= std::fabs(target - v))
    {
        v = target;
    }
    else if (target > v)
    {
        v += step;
    }
    else
    {
        v -= step;
    }
}

int CompareFifthFloat(const void* a, const void* b)
{
    float ka = 0.0f;
    float kb = 0.0f;
    std::memcpy(&ka, static_cast<const unsigned char*>(a) + 4 * sizeof(float), sizeof(float));
    std::memcpy(&kb, static_cast<const unsigned char*>(b) + 4 * sizeof(float), sizeof(float));
    if (ka > kb)
        return 1;
    if (ka < kb)
        return -1;
    return 0;
}

float ApproxLength(const CQvEVector3& v)
{
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    const int32_t bits = std::bit_cast<int32_t>(s);
    return std::bit_cast<float>(static_cast<int32_t>((bits >> 1) + 0x1FC00000));
}

float InvertMatrix(CQvEMatrix& out, const CQvEMatrix& src)
{
    float det = 0.0f;
    if (!plat::D3DXMatrixInverse(&out, &det, &src))
    {
        return 0.0f;
    }
    return det;
}

bool CQvEOrientedBox::OverlapsOrientedBox(const CQvEOrientedBox& other) const
{
    float ea[3];
    float eb[3];
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
    {
        ea[i] = axis[i].extent;
        eb[i] = other.axis[i].extent;
        for (int j = 0; j < 3; ++j)
        {
            r[i][j] = Dot(axis[i].dir, other.axis[j].dir);
            absR[i][j] = std::fabs(r[i][j]);
        }
    }
    const CQvEVector3 tw = other.center - center;
    // The centres' offset in this box's frame.
    float t[3];
    for (int i = 0; i < 3; ++i)
    {
        t[i] = Dot(tw, axis[i].dir);
    }

    for (int i = 0; i < 3; ++i)
    {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
        {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j)
    {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(Dot(tw, other.axis[j].dir)) > ra + eb[j])
        {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb)
            {
                return false;
            }
        }
    }
    return true;
}
