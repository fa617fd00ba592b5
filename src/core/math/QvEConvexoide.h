#pragma once
// Convex volumes given by planes whose normals point out of the volume.
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

// Planes only: the culling volume of a scissor.
class CQvEConvexoide
{
public:
    TQvEDArray<CQvEPlane> m_arrPlanes;

    // False when the box lies wholly outside one plane; a box touching a
    // plane is accepted, and so is every box by a volume without planes.
    bool TouchesBox(const CQvEBox& box) const;
};

// Planes, edges and corner points, as the frustum builder makes them.
class CQvEConvexoide2 : public CQvEConvexoide
{
public:
    struct Edge
    {
        CQvEVector3 a;
        CQvEVector3 b;
    };
    TQvEDArray<Edge> m_arrEdges;
    TQvEDArray<CQvEVector3> m_arrPoints;

    // The view volume from the eye along the direction between the near and
    // far distances, with the tangents of half the horizontal and vertical
    // fields of view: near, far, left, right, top and bottom planes, the 12
    // edges and the 8 corners (near ones first).
    void BuildFrustum(const CQvEVector3& eye, const CQvEVector3& direction, const CQvEVector3& up,
                      const CQvEVector3& right, float nearDistance, float farDistance, float tanHalfH, float tanHalfV);
    // Keeps the part on the inner side of the plane (n.p + d <= 0): edges are
    // cut, and the cut face's corners are joined into new edges.
    void ClipByPlane(const CQvEPlane& plane);
    // Clipped by the six faces of the box (+x, -x, +y, -y, +z, -z).
    void ClipByBox(const CQvEBox& box);
};
