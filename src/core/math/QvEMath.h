#pragma once
// The engine's small value types of single-precision floats. No virtual
// operations; each has the layout of its extension-library record, so a
// pointer to one can be handed to the math layer and the device directly.
#include <bit>
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

namespace pugi {
class xml_node;
}

class CQvEMatrix;
class CQvEQuaternion;
class CQvEOrientedBox;
class CQvEConvexoide;
class CQvEConvexoide2;
class CQvEPlane;
class CQvETriangleEx;
class CQvEHitInfo;
struct SSegment3D;

// Largest finite float: the corners of the empty box.
inline constexpr float QV_FLOAT_MAX = 3.4028235e38f;

class CQvEVector2 : public plat::D3DXVECTOR2
{
public:
    constexpr CQvEVector2() = default;
    constexpr CQvEVector2(float fx, float fy) : plat::D3DXVECTOR2{fx, fy} {}

    constexpr CQvEVector2 operator+(const CQvEVector2& o) const { return {x + o.x, y + o.y}; }
    constexpr CQvEVector2 operator-(const CQvEVector2& o) const { return {x - o.x, y - o.y}; }
    constexpr CQvEVector2 operator-() const { return {-x, -y}; }
    constexpr CQvEVector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr CQvEVector2 operator/(float s) const { return {x / s, y / s}; }
    CQvEVector2& operator+=(const CQvEVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    CQvEVector2& operator-=(const CQvEVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    CQvEVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    CQvEVector2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr bool operator==(const CQvEVector2& o) const { return x == o.x && y == o.y; }

    float LengthSq() const { return x * x + y * y; }
    float Length() const;
    // this = u + (w - u) * t per component; t is not clamped.
    CQvEVector2& Lerp(const CQvEVector2& u, const CQvEVector2& w, float t);
};

inline constexpr CQvEVector2 operator*(float s, const CQvEVector2& v) { return v * s; }

class CQvEVector3 : public plat::D3DXVECTOR3
{
public:
    // Every component the "not set" pattern 0xFFFFFFFF.
    static const CQvEVector3 Invalid;

    constexpr CQvEVector3() = default;
    constexpr CQvEVector3(float fx, float fy, float fz) : plat::D3DXVECTOR3{fx, fy, fz} {}

    constexpr CQvEVector3 operator+(const CQvEVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr CQvEVector3 operator-(const CQvEVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr CQvEVector3 operator-() const { return {-x, -y, -z}; }
    constexpr CQvEVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr CQvEVector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    CQvEVector3& operator+=(const CQvEVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    CQvEVector3& operator-=(const CQvEVector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    CQvEVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    CQvEVector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison of all three components.
    constexpr bool operator==(const CQvEVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    // True when any component differs.
    constexpr bool operator!=(const CQvEVector3& o) const { return x != o.x || y != o.y || z != o.z; }

    float LengthSq() const { return x * x + y * y + z * z; }
    float Length() const;

    // this = a x b.
    CQvEVector3& Cross(const CQvEVector3& a, const CQvEVector3& b);
    // this = normalise(a x b); a zero cross product gives the zero vector.
    CQvEVector3& NormalizedCross(const CQvEVector3& a, const CQvEVector3& b);
    // this = normalise(this) * length.
    CQvEVector3& NormalizeToLength(float length);
    // Normalises this and stores its former length; a length of at most 1e-7
    // gives the direction straight up (0, 1, 0).
    void NormalizeKeepLength(float& length);
    // this = u + (w - u) * t per component; t is not clamped.
    CQvEVector3& Lerp(const CQvEVector3& u, const CQvEVector3& w, float t);
    // Turns about the vertical axis: x' = cos x + sin z, z' = cos z - sin x.
    CQvEVector3& RotateY(float angle);
    // this transformed as a direction (no translation).
    CQvEVector3& TransformNormal(const CQvEMatrix& m);
    // this transformed as a point.
    CQvEVector3& TransformCoord(const CQvEMatrix& m);
    // this rotated by q (q not renormalised); a near-identity q or a
    // near-zero vector leaves it unchanged.
    CQvEVector3& Rotate(const CQvEQuaternion& q);
    // this is the wanted direction; turns at most maxAngle from `from`
    // towards it. True when the turn was limited.
    bool RotateTowardsLimited(const CQvEVector3& from, float maxAngle);
    // The angle from a to b, negative when (a x b) points against the axis.
    static float SignedAngle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& axis);
    // this = normalise(b - a); a length of at most 1e-7 is scaled by 1e7 instead.
    CQvEVector3& SetDirection(const CQvEVector3& a, const CQvEVector3& b);
    // Shorter than r: scaled to length r, true. Otherwise unchanged, false.
    bool ExtendToLength(float r);
};

inline constexpr CQvEVector3 operator*(float s, const CQvEVector3& v) { return v * s; }

class CQvEVector4 : public plat::D3DXVECTOR4
{
public:
    // All four components the "not set" pattern.
    static const CQvEVector4 Invalid;
    // x, y and z the "not set" pattern, w 0.
    static const CQvEVector4 InvalidXYZ;

    constexpr CQvEVector4() = default;
    constexpr CQvEVector4(float fx, float fy, float fz, float fw) : plat::D3DXVECTOR4{fx, fy, fz, fw} {}

    constexpr CQvEVector4 operator+(const CQvEVector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr CQvEVector4 operator-(const CQvEVector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr CQvEVector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const CQvEVector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// The shortest-arc rotation that turns the direction `from` onto `to`.
// Opposite directions turn half a circle about an axis square to `from`;
// a zero-length input gives the identity.
void QuaternionRotationArc(CQvEQuaternion& out, const CQvEVector3& from, const CQvEVector3& to);

class CQvEQuaternion : public plat::D3DXQUATERNION
{
public:
    // The identity (0, 0, 0, 1).
    constexpr CQvEQuaternion() = default;
    constexpr CQvEQuaternion(float fx, float fy, float fz, float fw) : plat::D3DXQUATERNION{fx, fy, fz, fw} {}

    // The rotation of `angle` radians about the normalised axis.
    CQvEQuaternion& FromAxisAngle(const CQvEVector3& axis, float angle);
    // The rotation this followed by o.
    CQvEQuaternion operator*(const CQvEQuaternion& o) const;
    constexpr bool operator==(const CQvEQuaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// r, g, b, a, nominally 0 to 1 each; nothing clamps them.
class CQvEColor : public plat::D3DXCOLOR
{
public:
    static const CQvEColor DebugCyan;

    constexpr CQvEColor() = default;
    constexpr CQvEColor(float fr, float fg, float fb, float fa) : plat::D3DXCOLOR{fr, fg, fb, fa} {}
    // From a packed A8R8G8B8 value, each byte times 1/255.
    explicit CQvEColor(uint32_t argb) { SetARGB(argb); }

    void Set(float fr, float fg, float fb, float fa)
    {
        r = fr;
        g = fg;
        b = fb;
        a = fa;
    }
    void SetARGB(uint32_t argb);
    // Packs as A8R8G8B8, each channel times 255 truncated toward zero and
    // its low 8 bits kept; alpha is not masked.
    uint32_t ToARGB() const;
    // RRGGBB hexadecimal text of the node's attribute; alpha 1. A missing
    // attribute or text that is not hexadecimal gives black.
    void FromXmlHex(const pugi::xml_node& node, const char* attribute);

    constexpr bool operator==(const CQvEColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Axis-aligned 3-D box; starts empty, so the first added point sets both corners.
class CQvEBox
{
public:
    CQvEVector3 min{QV_FLOAT_MAX, QV_FLOAT_MAX, QV_FLOAT_MAX};
    CQvEVector3 max{-QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX};

    constexpr CQvEBox() = default;
    constexpr CQvEBox(const CQvEVector3& vmin, const CQvEVector3& vmax) : min(vmin), max(vmax) {}

    void AddPoint(const CQvEVector3& p);
    // The eight corners, in index order.
    void AddOrientedBox(const CQvEOrientedBox& box);
    // Grows to enclose the other box.
    void Merge(const CQvEBox& o);
    CQvEVector3 GetCenter() const;
    // 0 inside the box or on a face; else the squared distance to the nearest point.
    float GetSquaredDistanceToPoint(const CQvEVector3& p) const;
    // Overlapping or touching on all three axes; a NaN coordinate gives false.
    bool Intersects(const CQvEBox& o) const
    {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    static CQvEBox FromSphere(const CQvEVector3& centre, float radius)
    {
        const CQvEVector3 r(radius, radius, radius);
        return CQvEBox(centre - r, centre + r);
    }

    // Where the segment s -> e enters the box (slab test; a start inside
    // gives fraction 0 and the start itself).
    bool IntersectSegment(const CQvEVector3& s, const CQvEVector3& e, CQvEVector3& point, float& fraction) const;
    static CQvEBox FromSegment(const CQvEVector3& a, const CQvEVector3& b);
    // The box of the volume's corner points; empty when it has none.
    static CQvEBox FromVolumePoints(const CQvEConvexoide2& volume);
    // The box around `box` rotated by `rotation` and then moved by `translation`.
    static CQvEBox FromTransformedBox(const CQvEBox& box, const CQvEQuaternion& rotation,
                                      const CQvEVector3& translation);
    bool TouchesVolume(const CQvEConvexoide& volume) const;
    // Face i as a plane whose normal points out (0 +x, 1 -x, 2 +y, 3 -y,
    // 4 +z, 5 -z): points inside give n.p + d <= 0.
    CQvEPlane GetFacePlane(int index) const;
    // Whether the triangle touches the box (bounds included).
    bool OverlapsTriangle(const CQvETriangleEx& triangle) const;

    constexpr bool operator==(const CQvEBox& o) const { return min == o.min && max == o.max; }
};

// 2-D box (rectangle); nothing keeps min at or below max.
class CQvEBox2
{
public:
    CQvEVector2 min;
    CQvEVector2 max;

    constexpr CQvEBox2() = default;
    constexpr CQvEBox2(const CQvEVector2& vmin, const CQvEVector2& vmax) : min(vmin), max(vmax) {}
    constexpr CQvEBox2(float minX, float minY, float maxX, float maxY) : min(minX, minY), max(maxX, maxY) {}

    // Edges count as inside.
    bool Contains(const CQvEVector2& p) const;
    // Squared distance from p to the rectangle, 0 inside or on an edge.
    float GetDistanceSq(const CQvEVector2& p) const;
    CQvEVector2 GetCenter() const;
    // Per axis min when min - p > 0, else max when p - max > 0, else p.
    void ClampPoint(const CQvEVector2& p, CQvEVector2& out) const;
    void GetNearestPointInside(const CQvEVector2& p, CQvEVector2& out) const { ClampPoint(p, out); }
    // Grows to enclose the other box.
    void Join(const CQvEBox2& o);
    void AddPoint(const CQvEVector2& p);

    constexpr bool operator==(const CQvEBox2& o) const { return min == o.min && max == o.max; }
};

// Plane a x + b y + c z + d = 0 with (a, b, c) the unit normal.
class CQvEPlane : public plat::D3DXPLANE
{
public:
    constexpr CQvEPlane() = default;
    constexpr CQvEPlane(float fa, float fb, float fc, float fd) : plat::D3DXPLANE{fa, fb, fc, fd} {}

    // Signed distance of the point (for a unit normal).
    float Distance(const CQvEVector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    // The plane through a and b that contains `direction`:
    // normal = normalise(direction x (b - a)), d = -(normal . a).
    static CQvEPlane FromEdgeAndDirection(const CQvEVector3& direction, const CQvEVector3& a, const CQvEVector3& b);
    // normal = normalise(edge1 x edge2), d = -(normal . point).
    void Init(const CQvEVector3& point, const CQvEVector3& edge1, const CQvEVector3& edge2);
    // The plane of a triangle: Init at p1 with the edges p2 - p1 and p3 - p1.
    static void FromPoints(CQvEPlane& plane, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& p3);
    // (n, -n . p), n normalised first when asked.
    static CQvEPlane FromNormalPoint(const CQvEVector3& normal, const CQvEVector3& point, bool normalise);
    // Where the segment a -> b crosses the plane (a start on the plane
    // counts as in front).
    bool CrossSegment(const CQvEVector3& a, const CQvEVector3& b, CQvEVector3& point, float& t) const;
    // The crossing offered to the record; with culling (flag 0x1) only a
    // segment that starts in front of the plane hits it.
    bool IntersectSegment(const SSegment3D& segment, CQvEHitInfo& hit) const;
};

// 16 floats, row-major; starts as the identity.
class CQvEMatrix : public plat::D3DXMATRIX
{
public:
    constexpr CQvEMatrix() = default;

    // The transform this followed by o.
    CQvEMatrix operator*(const CQvEMatrix& o) const
    {
        CQvEMatrix r;
        plat::D3DXMatrixMultiply(&r, this, &o);
        return r;
    }
    // All sixteen elements equal the identity's exactly.
    bool IsIdentity() const;
    constexpr bool operator==(const CQvEMatrix& o) const
    {
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                if (m[i][j] != o.m[i][j])
                {
                    return false;
                }
            }
        }
        return true;
    }
};

// ((p.x - min.x) / (max.x - min.x), (p.z - min.z) / (max.z - min.z)); not clamped.
CQvEVector2 GetNormalizedXZ(const CQvEVector3& p, const CQvEVector3& boxMin, const CQvEVector3& boxMax);

// The lengths of the first three rows: the scale of a world transform.
CQvEVector3 GetMatrixRowLengths(const CQvEMatrix& m);

// a when b > a, else b (ties give b).
template <typename T> T& MinRef(T& a, T& b) { return b > a ? a : b; }

// a when a > b, else b (ties give b).
template <typename T> T& MaxRef(T& a, T& b) { return a > b ? a : b; }

template <typename T> bool UpdateMax(T& target, const T& x)
{
    if (x > target)
    {
        target = x;
        return true;
    }
    return false;
}

// Clears pending floating-point status and masks every floating-point
// exception for the calling thread. Always true.
bool QvResetFpuControl();

// The "not set" float: all 32 bits set (a NaN). Tested by its bit pattern,
// never by a float comparison.
inline constexpr uint32_t QV_UNDEFINED_BITS = 0xFFFFFFFFu;
inline constexpr float QV_UNDEFINED_FLOAT_VALUE = std::bit_cast<float>(QV_UNDEFINED_BITS);

inline bool IsUndefinedFloat(float f) { return std::bit_cast<uint32_t>(f) == QV_UNDEFINED_BITS; }

inline constexpr CQvEVector3 CQvEVector3::Invalid{QV_UNDEFINED_FLOAT_VALUE, QV_UNDEFINED_FLOAT_VALUE,
                                                  QV_UNDEFINED_FLOAT_VALUE};
inline constexpr CQvEVector4 CQvEVector4::Invalid{QV_UNDEFINED_FLOAT_VALUE, QV_UNDEFINED_FLOAT_VALUE,
                                                  QV_UNDEFINED_FLOAT_VALUE, QV_UNDEFINED_FLOAT_VALUE};
inline constexpr CQvEVector4 CQvEVector4::InvalidXYZ{QV_UNDEFINED_FLOAT_VALUE, QV_UNDEFINED_FLOAT_VALUE,
                                                     QV_UNDEFINED_FLOAT_VALUE, 0.0f};
inline constexpr CQvEColor CQvEColor::DebugCyan{0.0f, 1.0f, 1.0f, 0.6f};
