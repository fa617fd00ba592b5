#pragma once
// A prepared collision triangle: its face plane, the three planes through its
// edges (normals pointing out of the triangle) and its edges with their unit
// directions, so that segment and sphere tests need no square roots. Also the
// shared ring of prepared triangles that meshes reuse between queries.
#include <cstdint>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEMath.h"

class CQvEHitInfo;

// Kind flags.
inline constexpr uint32_t QV_TRIANGLE_OBTUSE = 0x1;
inline constexpr uint32_t QV_TRIANGLE_TWO_SIDED = 0x2;

// How far outside an edge plane a crossing point still counts as inside.
inline constexpr float QV_TRIANGLE_EDGE_SLACK = 0.001f;

class CQvETriangleEx
{
public:
    CQvEPlane m_tPlane;
    CQvEPlane m_tEdgePlanes[3];
    // A to B, B to C, C to A.
    SSegment3D m_tEdges[3];
    uint32_t m_uFlags = 0;

    CQvETriangleEx() = default;
    CQvETriangleEx(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, uint32_t kind = 0)
    {
        Build(a, b, c, kind);
    }

    // Keeps the two-sided bit of `kind`; the obtuse bit is computed.
    void Build(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, uint32_t kind);
    void ComputePlanes();
    void ComputeObtuseBit();

    const CQvEVector3& GetVertex(int i) const { return m_tEdges[i].a; }
    CQvEVector3 GetNormal() const { return {m_tPlane.a, m_tPlane.b, m_tPlane.c}; }

    bool IsOutsideEdge(int edge, const CQvEVector3& c) const { return m_tEdgePlanes[edge].Distance(c) > 0.0f; }
    // Crossing from the front of the face plane to its back, both strict.
    bool CrossFront(const CQvEVector3& a, const CQvEVector3& b, CQvEVector3& point) const;
    // Within all three edge planes, with the slack.
    bool IsInsideEdges(const CQvEVector3& p) const;
    // Crosses the plane from either side inside the triangle; records nothing.
    bool IsSegmentThrough(const CQvEVector3& a, const CQvEVector3& b) const;

    // Segment tests: true when the segment crosses the triangle, whether or
    // not the record improved. With the nearest flag and a recorded hit the
    // segment ends at the recorded point; the value is measured from `end`.
    bool IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit) const;
    bool IntersectSegmentTwoSided(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit) const;
    // Sphere tests: true when the sphere touches the triangle; the value is
    // the penetration depth.
    bool IntersectSphere(const CQvEVector3& c, float r, CQvEHitInfo& hit) const;
    bool IntersectSphereNoCulling(const CQvEVector3& c, float r, CQvEHitInfo& hit) const;

private:
    // The depth gate, then the edges: 1 contact through an edge, 0 no
    // contact, -1 the centre lies over the face.
    int EdgeWalk(const CQvEVector3& c, float r, float depth, CQvEHitInfo& hit) const;
};

// Whether the segment a -> b with signed plane distances d0, d1 crosses the
// plane (a zero distance counts as the front side); point and parameter.
bool SegmentPlaneCrossing(const CQvEVector3& a, const CQvEVector3& b, float d0, float d1, CQvEVector3& point, float& t);
// The same, only from the front to the back, both strictly.
bool SegmentEntersPlane(const CQvEVector3& a, const CQvEVector3& b, float d0, float d1, CQvEVector3& point, float& t);

// A sphere (centre c, radius r) against an edge: its depth below the edge's
// nearest point when deeper than the record's (with the nearest flag, deeper
// than the recorded depth before it is measured); the normal runs from the
// edge to the centre and is not normalised.
bool IntersectSphereEdge(const CQvEVector3& c, float r, const SSegment3D& edge, CQvEHitInfo& hit);

// Triangle A (the mesh's face) against triangle B (the query): false when the
// three corners of one lie beyond `tolerance` on one side of the other's
// plane, or when the two do not meet. On contact the value is the largest
// distance from the contact point to B's corners; a better value is recorded
// with A's plane. `flags` is reserved and passed as 0.
bool IntersectTriangleTriangle(const CQvETriangleEx& a, const CQvETriangleEx& b, CQvEHitInfo& hit, float tolerance,
                               uint32_t flags);

// A sphere of radius r swept along `path` against the point k.
bool IntersectCapsulePoint(const SSegment3D& path, const CQvEVector3& k, float r, CQvEHitInfo& hit);

// The shared ring of prepared triangles and its build counter. A handle is
// the counter value at which a face's triangle was prepared; the triangle is
// still in its slot while the counter has moved on by less than the ring size.
inline constexpr uint32_t QV_TRIANGLE_RING_SIZE = 16384;
inline constexpr uint32_t QV_TRIANGLE_RING_MASK = QV_TRIANGLE_RING_SIZE - 1;

struct SQvETriangleRing
{
    CQvETriangleEx* m_pSlots = nullptr;
    uint32_t m_uCounter = QV_TRIANGLE_RING_SIZE; // a handle of 0 is always stale
};

// The process-wide ring; queries take its lock around a lookup.
SQvETriangleRing& GetCollisionTriangleRing();
void LockCollisionTriangleRing();
void UnlockCollisionTriangleRing();
