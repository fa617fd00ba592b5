#pragma once
// The working memory of box-tree builds and queries, one per thread, kept
// from the thread's first use to the end of the program. Nothing in it
// outlives a query but its capacities and its settings.
#include <cstdint>

#include "core/QvEArrayBit.h"
#include "core/QvEDArray.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvETriangleEx.h"
#include "scene/trees/QvEBoxTree.h"

// The face mask a working set starts with and callers restore.
inline constexpr uint32_t QV_BOXTREE_FACE_MASK = 0x8FFFFF00u;

class CQvEBoxTreeScratch
{
public:
    enum EShape
    {
        SHAPE_NONE,
        SHAPE_BOX, // the box around a sphere
        SHAPE_SEGMENT,
        SHAPE_TRIANGLE,
        SHAPE_ORIENTED_BOX,
        SHAPE_CONVEX
    };

    uint32_t m_uDepthLimit = 31;
    TQvEDArray<CQvEBoxPair> m_arrStack;
    CQvEArrayBit m_tMarks;
    TQvEDArray<uint32_t> m_arrCandidates;
    TQvEDArray<uint32_t>* m_pCurrent = &m_arrCandidates;
    TQvEDArray<uint16_t> m_arrOutcodes;
    TQvEDArray<CQvETriangleEx> m_arrTriangles;

    // The running query's shape, in the tree's own space.
    EShape m_eShape = SHAPE_NONE;
    CQvEBox m_tQueryBox;
    CQvEVector3 m_vSphereCentre;
    float m_fSphereRadius = 0.0f;
    SSegment3D m_tSegment;
    CQvETriangleEx m_tTriangle;
    CQvEOrientedBox m_tOrientedBox;
    const CQvEConvexoide* m_pConvex = nullptr;

    uint32_t m_uFaceMask = QV_BOXTREE_FACE_MASK;
    CQvEVector3 m_vReferencePoint = CQvEVector3::Invalid;

    // Build only: where each face goes at the node being split, and where
    // each face sits in a child's list while shared faces are hoisted.
    TQvEDArray<uint8_t> m_arrSides;
    TQvEDArray<uint32_t> m_arrSlots;
    // Build only: each face's smallest and largest coordinate on each axis,
    // six a face (2 * axis, 2 * axis + 1).
    TQvEDArray<float> m_arrFaceExtents;

    CQvEBoxTreeScratch() { m_arrStack.SetCapacity(128, false); }
    CQvEBoxTreeScratch(const CQvEBoxTreeScratch&) = delete;
    CQvEBoxTreeScratch& operator=(const CQvEBoxTreeScratch&) = delete;

    // The calling thread's working set.
    static CQvEBoxTreeScratch& Get();

private:
    // Looks the thread up in the map of working sets, adding it when new.
    static CQvEBoxTreeScratch& Find();
};
