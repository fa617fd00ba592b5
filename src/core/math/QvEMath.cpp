#include "core/math/QvEMath.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>

namespace {

// Smallest length that still gives a direction.
constexpr float kMinLengthMath = 1e-7f;

// Float to int as the x86 truncating conversion does it: out of range and
// NaN give the "integer indefinite" value instead of undefined behaviour.
int32_t TruncToInt32(float f)
{
    if (!(f > -2147483904.0f && f < 2147483648.0f))
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(f);
}

} // namespace

float CQvEVector2::Length() const { return std::sqrt(LengthSq()); }

CQvEVector2& CQvEVector2::Lerp(const CQvEVector2& u, const CQvEVector2& w, float t)
{
    x = u.x + (w.x - u.x) * t;
    y = u.y + (w.y - u.y) * t;
    return *this;
}

float CQvEVector3::Length() const { return std::sqrt(LengthSq()); }

CQvEVector3& CQvEVector3::Cross(const CQvEVector3& a, const CQvEVector3& b)
{
    plat::D3DXVec3Cross(this, &a, &b);
    return *this;
}

CQvEVector3& CQvEVector3::NormalizedCross(const CQvEVector3& a, const CQvEVector3& b)
{
    Cross(a, b);
    plat::D3DXVec3Normalize(this, this);
    return *this;
}

CQvEVector3& CQvEVector3::NormalizeToLength(float length)
{
    plat::D3DXVec3Normalize(this, this);
    *this *= length;
    return *this;
}

void CQvEVector3::NormalizeKeepLength(float& length)
{
    length = Length();
    if (length > kMinLengthMath)
    {
        *this *= 1.0f / length;
    }
    else
    {
        *this = CQvEVector3(0.0f, 1.0f, 0.0f);
    }
}

CQvEVector3& CQvEVector3::Lerp(const CQvEVector3& u, const CQvEVector3& w, float t)
{
    x = u.x + (w.x - u.x) * t;
    y = u.y + (w.y - u.y) * t;
    z = u.z + (w.z - u.z) * t;
    return *this;
}

CQvEVector3& CQvEVector3::TransformNormal(const CQvEMatrix& m)
{
    plat::D3DXVec3TransformNormal(this, this, &m);
    return *this;
}

CQvEVector3& CQvEVector3::TransformCoord(const CQvEMatrix& m)
{
    plat::D3DXVec3TransformCoord(this, this, &m);
    return *this;
}

CQvEVector3& CQvEVector3::Rotate(const CQvEQuaternion& q)
{
    if (std::fabs(q.w) >= 0.9999999f)
    {
        return *this;
    }
    if (std::fabs(x) < 0.0001f && std::fabs(y) < 0.0001f && std::fabs(z) < 0.0001f)
    {
        return *this;
    }
    // t = q v, then the vector part of t q-conjugate.
    const float tw = -(q.x * x + q.y * y + q.z * z);
    const float tx = q.w * x + q.y * z - q.z * y;
    const float ty = q.w * y + q.z * x - q.x * z;
    const float tz = q.w * z + q.x * y - q.y * x;
    const float rx = -tw * q.x + q.w * tx - (ty * q.z - tz * q.y);
    const float ry = -tw * q.y + q.w * ty - (tz * q.x - tx * q.z);
    const float rz = -tw * q.z + q.w * tz - (tx * q.y - ty * q.x);
    x = rx;
    y = ry;
    z = rz;
    return *this;
}

void QuaternionRotationArc(CQvEQuaternion& out, const CQvEVector3& from, const CQvEVector3& to)
{
    const float lengths = std::sqrt(from.LengthSq() * to.LengthSq());
    if (lengths == 0.0f)
    {
        out = CQvEQuaternion();
        return;
    }
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z;
    const float w = lengths + dot;
    if (w <= 1e-6f * lengths)
    {
        // Opposite: any axis square to `from` serves.
        CQvEVector3 axis;
        axis.Cross(from, CQvEVector3(1.0f, 0.0f, 0.0f));
        if (axis.LengthSq() <= 1e-12f * from.LengthSq())
        {
            axis.Cross(from, CQvEVector3(0.0f, 1.0f, 0.0f));
        }
        plat::D3DXVec3Normalize(&axis, &axis);
        out = CQvEQuaternion(axis.x, axis.y, axis.z, 0.0f);
        return;
    }
    CQvEVector3 c;
    c.Cross(from, to);
    out = CQvEQuaternion(c.x, c.y, c.z, w);
    plat::D3DXQuaternionNormalize(&out, &out);
}

bool CQvEVector3::RotateTowardsLimited(const CQvEVector3& from, float maxAngle)
{
    CQvEQuaternion arc;
    QuaternionRotationArc(arc, from, *this);
    plat::D3DXQuaternionNormalize(&arc, &arc);
    CQvEVector3 axis;
    float angle = 0.0f;
    plat::D3DXQuaternionToAxisAngle(&arc, &axis, &angle);
    if (-maxAngle <= angle && angle <= maxAngle)
    {
        return false;
    }
    angle = angle < 0.0f ? -maxAngle : maxAngle;
    const float len = axis.Length();
    if (len > kMinLengthMath)
    {
        axis *= 1.0f / len;
    }
    else
    {
        axis = CQvEVector3(1.0f, 0.0f, 0.0f);
    }
    CQvEQuaternion step;
    step.FromAxisAngle(axis, angle);
    *this = from;
    Rotate(step);
    return true;
}

CQvEQuaternion& CQvEQuaternion::FromAxisAngle(const CQvEVector3& axis, float angle)
{
    CQvEVector3 n;
    plat::D3DXVec3Normalize(&n, &axis);
    plat::D3DXQuaternionRotationAxis(this, &n, angle);
    return *this;
}

CQvEQuaternion CQvEQuaternion::operator*(const CQvEQuaternion& o) const
{
    CQvEQuaternion r;
    plat::D3DXQuaternionMultiply(&r, this, &o);
    return r;
}

void CQvEColor::SetARGB(uint32_t argb)
{
    constexpr float kInv255 = 1.0f / 255.0f;
    r = static_cast<float>((argb >> 16) & 0xFFu) * kInv255;
    g = static_cast<float>((argb >> 8) & 0xFFu) * kInv255;
    b = static_cast<float>(argb & 0xFFu) * kInv255;
    a = static_cast<float>((argb >> 24) & 0xFFu) * kInv255;
}

uint32_t CQvEColor::ToARGB() const
{
    const uint32_t ua = static_cast<uint32_t>(TruncToInt32(a * 255.0f));
    const uint32_t ur = static_cast<uint32_t>(TruncToInt32(r * 255.0f)) & 0xFFu;
    const uint32_t ug = static_cast<uint32_t>(TruncToInt32(g * 255.0f)) & 0xFFu;
    const uint32_t ub = static_cast<uint32_t>(TruncToInt32(b * 255.0f)) & 0xFFu;
    return (ua << 24) | (ur << 16) | (ug << 8) | ub;
}

void CQvEColor::FromXmlHex(const pugi::xml_node& node, const char* attribute)
{
    const char* text = node.attribute(attribute).as_string();
    unsigned int rgb = 0;
    if (std::sscanf(text, "%6x", &rgb) != 1)
    {
        rgb = 0;
    }
    SetARGB(0xFF000000u | (rgb & 0xFFFFFFu));
}

void CQvEBox::AddPoint(const CQvEVector3& p)
{
    if (min.x > p.x)
        min.x = p.x;
    if (p.x > max.x)
        max.x = p.x;
    if (min.y > p.y)
        min.y = p.y;
    if (p.y > max.y)
        max.y = p.y;
    if (min.z > p.z)
        min.z = p.z;
    if (p.z > max.z)
        max.z = p.z;
}

void CQvEBox::Merge(const CQvEBox& o)
{
    if (o.min.x < min.x)
        min.x = o.min.x;
    if (o.min.y < min.y)
        min.y = o.min.y;
    if (o.min.z < min.z)
        min.z = o.min.z;
    if (o.max.x > max.x)
        max.x = o.max.x;
    if (o.max.y > max.y)
        max.y = o.max.y;
    if (o.max.z > max.z)
        max.z = o.max.z;
}

CQvEVector3 CQvEBox::GetCenter() const
{
    return CQvEVector3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
}

float CQvEBox::GetSquaredDistanceToPoint(const CQvEVector3& p) const
{
    const auto term = [](float lo, float hi, float c) {
        if (c < lo)
            return (lo - c) * (lo - c);
        if (c > hi)
            return (c - hi) * (c - hi);
        return 0.0f;
    };
    return term(min.x, max.x, p.x) + term(min.y, max.y, p.y) + term(min.z, max.z, p.z);
}

bool CQvEBox2::Contains(const CQvEVector2& p) const
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

namespace {

float OutsideExcess(float lo, float hi, float p)
{
    if (lo - p > 0.0f)
        return lo - p;
    if (p - hi > 0.0f)
        return p - hi;
    return 0.0f;
}

float ClampAxis(float lo, float hi, float p)
{
    if (lo - p > 0.0f)
        return lo;
    if (p - hi > 0.0f)
        return hi;
    return p;
}

} // namespace

float CQvEBox2::GetDistanceSq(const CQvEVector2& p) const
{
    const float ex = OutsideExcess(min.x, max.x, p.x);
    const float ey = OutsideExcess(min.y, max.y, p.y);
    return ex * ex + ey * ey;
}

CQvEVector2 CQvEBox2::GetCenter() const { return CQvEVector2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }

void CQvEBox2::ClampPoint(const CQvEVector2& p, CQvEVector2& out) const
{
    out.x = ClampAxis(min.x, max.x, p.x);
    out.y = ClampAxis(min.y, max.y, p.y);
}

void CQvEBox2::Join(const CQvEBox2& o)
{
    if (min.x > o.min.x)
        min.x = o.min.x;
    if (min.y > o.min.y)
        min.y = o.min.y;
    if (o.max.x > max.x)
        max.x = o.max.x;
    if (o.max.y > max.y)
        max.y = o.max.y;
}

void CQvEBox2::AddPoint(const CQvEVector2& p)
{
    if (min.x > p.x)
        min.x = p.x;
    if (p.x > max.x)
        max.x = p.x;
    if (min.y > p.y)
        min.y = p.y;
    if (p.y > max.y)
        max.y = p.y;
}

bool CQvEMatrix::IsIdentity() const { return *this == CQvEMatrix(); }

CQvEVector2 GetNormalizedXZ(const CQvEVector3& p, const CQvEVector3& boxMin, const CQvEVector3& boxMax)
{
    return CQvEVector2((p.x - boxMin.x) / (boxMax.x - boxMin.x), (p.z - boxMin.z) / (boxMax.z - boxMin.z));
}

CQvEVector3 GetMatrixRowLengths(const CQvEMatrix& m)
{
    CQvEVector3 r;
    r.x = CQvEVector3(m.m[0][0], m.m[0][1], m.m[0][2]).Length();
    r.y = CQvEVector3(m.m[1][0], m.m[1][1], m.m[1][2]).Length();
    r.z = CQvEVector3(m.m[2][0], m.m[2][1], m.m[2][2]).Length();
    return r;
}

bool QvResetFpuControl()
{
    // x86-64 does its float math in SSE, which has no precision control:
    // clearing the status and masking every exception is all there is to set.
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    return true;
}

float CQvEVector3::SignedAngle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& axis)
{
    CQvEVector3 c;
    c.Cross(a, b);
    const float s = plat::D3DXVec3Dot(&c, &axis) < 0.0f ? -1.0f : 1.0f;
    return std::atan2(s * c.Length(), plat::D3DXVec3Dot(&a, &b));
}

CQvEPlane CQvEBox::GetFacePlane(int index) const
{
    switch (index)
    {
    case 0: return CQvEPlane(1.0f, 0.0f, 0.0f, -max.x);
    case 1: return CQvEPlane(-1.0f, 0.0f, 0.0f, min.x);
    case 2: return CQvEPlane(0.0f, 1.0f, 0.0f, -max.y);
    case 3: return CQvEPlane(0.0f, -1.0f, 0.0f, min.y);
    case 4: return CQvEPlane(0.0f, 0.0f, 1.0f, -max.z);
    default: return CQvEPlane(0.0f, 0.0f, -1.0f, min.z);
    }
}

CQvEVector3& CQvEVector3::RotateY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float nx = c * x + s * z;
    z = c * z - s * x;
    x = nx;
    return *this;
}

void CQvEPlane::Init(const CQvEVector3& point, const CQvEVector3& edge1, const CQvEVector3& edge2)
{
    CQvEVector3 n;
    n.NormalizedCross(edge1, edge2);
    *this = CQvEPlane(n.x, n.y, n.z, -(n.x * point.x + n.y * point.y + n.z * point.z));
}

void CQvEPlane::FromPoints(CQvEPlane& plane, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& p3)
{
    plane.Init(p1, p2 - p1, p3 - p1);
}

CQvEPlane CQvEPlane::FromNormalPoint(const CQvEVector3& normal, const CQvEVector3& point, bool normalise)
{
    CQvEVector3 n = normal;
    if (normalise)
    {
        float length = 0.0f;
        n.NormalizeKeepLength(length);
    }
    return CQvEPlane(n.x, n.y, n.z, -(n.x * point.x + n.y * point.y + n.z * point.z));
}

CQvEPlane CQvEPlane::FromEdgeAndDirection(const CQvEVector3& direction, const CQvEVector3& a, const CQvEVector3& b)
{
    CQvEVector3 n;
    n.NormalizedCross(direction, b - a);
    return CQvEPlane(n.x, n.y, n.z, -(n.x * a.x + n.y * a.y + n.z * a.z));
}
