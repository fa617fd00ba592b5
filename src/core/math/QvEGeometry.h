#pragma once
// Oriented boxes, contact records, segments and capsules; the polyline
// queries of CQvEVector3Array.
#include <cstdint>

#include "core/math/QvEMath.h"
#include "core/math/QvEVector3Array.h"

class CQvEHitInfo;

class CQvEHitInfo;
class CQvETriangleEx;

// Contact record flags.
inline constexpr uint32_t QV_CONTACT_UPDATED = 0x80; // the last test updated the record
inline constexpr uint32_t QV_CONTACT_HIT = 0x10;     // the record holds a contact
inline constexpr uint32_t QV_CONTACT_INSIDE = 0x20;  // the sphere's centre was inside the box
inline constexpr uint32_t QV_CONTACT_OTHER = 0x40;   // the owners' flag that a sphere contact clears

// The deepest contact found so far by a run of tests.
struct CQvEContact
{
    uint32_t flags = 0;
    float depth = 0.0f;
    CQvEVector3 point;
    float owner[3] = {0.0f, 0.0f, 0.0f}; // the owners' own fields
    CQvEVector3 normal;
};

// When depth is deeper than the record's: records it, flags 0x80 and 0x10,
// true. Otherwise clears 0x80 and gives false.
bool UpdateMaxFlagged(CQvEContact& contact, float depth);

// Segment a -> b with its unit direction and length; a zero-length segment
// points straight up (0, 1, 0).
struct SSegment3D
{
    CQvEVector3 a;
    CQvEVector3 b;
    CQvEVector3 dir;
    float length = 0.0f;

    SSegment3D() = default;
    SSegment3D(const CQvEVector3& from, const CQvEVector3& to);

    // The segment's point nearest p; returns the unclamped projection of p
    // on the line, measured from a along dir.
    float ClosestPoint(const CQvEVector3& p, CQvEVector3& out) const;
    float DistanceSq(const CQvEVector3& p) const;
    float Distance(const CQvEVector3& p) const;
    // True when the segment comes strictly closer to the centre than the
    // radius; the hit point is where the segment enters the sphere (its start
    // when it starts inside or the nearest point is the start).
    bool IntersectSphere(const CQvEVector3& centre, float radius, CQvEHitInfo& hit) const;

    // The points of p and q nearest each other (in double precision).
    static void ClosestPoints(const SSegment3D& p, const SSegment3D& q, CQvEVector3& onP, CQvEVector3& onQ);
};

// Points within `radius` of the segment.
struct SCapsule3D : SSegment3D
{
    float radius = 0.0f;

    // exact: the segment runs p0 -> p1. Otherwise p0 and p1 are the capsule's
    // extreme points and the segment is shortened by the radius at each end;
    // with limit the radius is first held to 0.499 of the length, so that a
    // segment of positive length remains.
    void Set(const CQvEVector3& p0, const CQvEVector3& p1, float r, bool exact, bool limit);
};

// Box with three unit axes, each with its half extent, about a centre.
class CQvEOrientedBox
{
public:
    struct Axis
    {
        CQvEVector3 dir;
        float extent = 0.0f;
    };
    Axis axis[3];
    CQvEVector3 center;

    // Bounds included.
    bool IsInside(const CQvEVector3& p) const;
    // this = src with d added to every half extent; a negative extent turns
    // positive and flips its axis.
    void Enlarged(const CQvEOrientedBox& src, float d);
    // Bit k of index set means the corner lies on the negative side of axis k.
    void GetCorner(unsigned int index, CQvEVector3& out) const;
    // The plane of the face of that axis that faces against the direction.
    void GetFacePlane(const CQvEVector3& direction, int axisIndex, CQvEPlane& out) const;
    // The box's point nearest p. Returns the squared distance for a point
    // outside or on the surface, minus the squared distance to the nearest
    // face for a point strictly inside.
    float ClosestPoint(const CQvEVector3& p, CQvEVector3& out) const;
    // Where the segment from -> to enters the box; the normal is that of the
    // face entered (the segment's direction when it starts inside).
    bool IntersectSegment(const CQvEVector3& from, const CQvEVector3& to, CQvEVector3& outPoint,
                          CQvEVector3& outNormal) const;
    // Records the sphere's penetration in the contact when it is the deepest
    // so far; false only when the sphere does not touch the box.
    bool SphereContact(const CQvEVector3& c, float r, CQvEContact& contact) const;
    // The axis-aligned box around the corners against the given box;
    // touching counts as overlapping.
    bool OverlapsBox(const CQvEBox& box) const;
    // Separating-axis test; boxes that only touch overlap.
    bool OverlapsOrientedBox(const CQvEOrientedBox& other) const;

    // Outcode bits of a point: 1 / 2 below / above axis 0, 4 / 8 axis 1,
    // 16 / 32 axis 2; the outside count is the number of axes with a bit.
    uint32_t GetOutcode(const CQvEVector3& p, uint32_t* outsideCount = nullptr) const;
    // The corner an outcode selects: the negative end of each axis whose
    // "below" bit is set, the positive end otherwise.
    CQvEVector3 GetCorner(uint32_t outcode) const;
    // For an outcode with two axes outside: the box edge along the third.
    bool GetEdge(uint32_t outcode, SSegment3D& out) const;
    // Separating-axis test against a prepared triangle; touching is apart.
    bool OverlapsTriangle(const CQvETriangleEx& triangle) const;
    // A sphere of the capsule's radius swept along its segment: depth, point
    // and normal of the contact go to the record when deeper than its value.
    bool IntersectSweptSphere(const SCapsule3D& capsule, CQvEHitInfo& hit) const;
};
