#include "scene/QvEMatrixHelpers.h"

#include <cmath>

CQvEQuaternion QuaternionFromMatrix(const CQvEMatrix& mat)
{
    const float(&m)[4][4] = mat.m;
    CQvEQuaternion q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = CQvEQuaternion((m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s);
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = CQvEQuaternion(0.25f * s, (m[0][1] + m[1][0]) / s, (m[2][0] + m[0][2]) / s, (m[1][2] - m[2][1]) / s);
    }
    else if (m[1][1] > m[2][2])
    {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = CQvEQuaternion((m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = CQvEQuaternion((m[2][0] + m[0][2]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s);
    }
    plat::D3DXQuaternionNormalize(&q, &q);
    return q;
}

CQvEQuaternion QuaternionConjugate(const CQvEQuaternion& q) { return CQvEQuaternion(-q.x, -q.y, -q.z, q.w); }

CQvEMatrix MatrixFromRotationTranslation(const CQvEQuaternion& q, const CQvEVector3& t)
{
    CQvEMatrix m;
    plat::D3DXMatrixRotationQuaternion(&m, &q);
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

CQvEVector3 Normalized(const CQvEVector3& v)
{
    CQvEVector3 n;
    plat::D3DXVec3Normalize(&n, &v);
    return n;
}

float Dot(const CQvEVector3& a, const CQvEVector3& b) { return plat::D3DXVec3Dot(&a, &b); }

CQvEVector3 Cross(const CQvEVector3& a, const CQvEVector3& b)
{
    CQvEVector3 c;
    c.Cross(a, b);
    return c;
}

CQvEMatrix MatrixLookAtLH(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up)
{
    const CQvEVector3 z = Normalized(target - eye);
    const CQvEVector3 x = Normalized(Cross(up, z));
    const CQvEVector3 y = Cross(z, x);
    CQvEMatrix m;
    m.m[0][0] = x.x;
    m.m[0][1] = y.x;
    m.m[0][2] = z.x;
    m.m[0][3] = 0.0f;
    m.m[1][0] = x.y;
    m.m[1][1] = y.y;
    m.m[1][2] = z.y;
    m.m[1][3] = 0.0f;
    m.m[2][0] = x.z;
    m.m[2][1] = y.z;
    m.m[2][2] = z.z;
    m.m[2][3] = 0.0f;
    m.m[3][0] = -Dot(x, eye);
    m.m[3][1] = -Dot(y, eye);
    m.m[3][2] = -Dot(z, eye);
    m.m[3][3] = 1.0f;
    return m;
}

CQvEMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    CQvEMatrix m;
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    m.m[2][2] = zFar / (zFar - zNear);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zNear * zFar / (zFar - zNear);
    m.m[3][3] = 0.0f;
    return m;
}
