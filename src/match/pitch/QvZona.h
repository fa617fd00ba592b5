// A rectangle of the pitch given by four corners in the ground plane, with
// its bounds and, for the whole-pitch zone, the frame of relative points.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

struct SZona
{
    CQvEVector3 m_avCorners[4] = {};
    CQvEVector3 m_vCenter{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vMax{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vMin{0.0f, 0.0f, 0.0f};
    // Origin, long-edge end and short-edge end of relative points; zero on
    // every zone but the whole pitch.
    CQvEVector3 m_vOrigin{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vLongEnd{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vShortEnd{0.0f, 0.0f, 0.0f};

    // Stores the corners and derives the centre and the bounds.
    void SetCorners(const CQvEVector3& c0, const CQvEVector3& c1, const CQvEVector3& c2, const CQvEVector3& c3)
    {
        m_avCorners[0] = c0;
        m_avCorners[1] = c1;
        m_avCorners[2] = c2;
        m_avCorners[3] = c3;
        m_vCenter = (c0 + c1 + c2 + c3) * 0.25f;
        m_vMax = c0;
        m_vMin = c0;
        for (const CQvEVector3& c : m_avCorners)
        {
            m_vMax = CQvEVector3(c.x > m_vMax.x ? c.x : m_vMax.x, c.y > m_vMax.y ? c.y : m_vMax.y,
                                 c.z > m_vMax.z ? c.z : m_vMax.z);
            m_vMin = CQvEVector3(c.x < m_vMin.x ? c.x : m_vMin.x, c.y < m_vMin.y ? c.y : m_vMin.y,
                                 c.z < m_vMin.z ? c.z : m_vMin.z);
        }
    }

    // x and z against the bounds, edges included.
    bool ContainsXZ(const CQvEVector3& p) const
    {
        return p.x >= m_vMin.x && p.x <= m_vMax.x && p.z >= m_vMin.z && p.z <= m_vMax.z;
    }
    // All three coordinates against the bounds, edges included.
    bool Contains(const CQvEVector3& p) const { return ContainsXZ(p) && p.y >= m_vMin.y && p.y <= m_vMax.y; }
    // p brought margin m inside each bound it crosses (x above, z above, x
    // below, z below, in that order); y and points inside stay as they are.
    CQvEVector3 ClampXZ(CQvEVector3 p, float m) const;
    // nu x nv points of the relative frame, u outer: interior points at
    // i / (nu + 1), or with edges from 0 to 1 at i / (nu - 1). Empty with
    // fewer than two a side or without a frame.
    TQvEDArray<CQvEVector3> SampleGrid(int32_t nu, int32_t nv, bool includeEdges) const;
    // The first crossing of the ground segment with the edges 0-1, 1-2, 2-3,
    // 3-0 (in that order); false when it crosses none.
    bool IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEVector3& out) const;
};
