#include "scene/model/QvEMeshInterface.h"

#include "scene/QvE3DObject.h"

template <class TVertex> void CQvEMeshInterfaceEx<TVertex>::GetTriangle(uint32_t face, CQvETriangleEx& out)
{
    // The ring and the handles are shared by every thread that queries:
    // look up and prepare under the ring's lock, test on a copy.
    LockCollisionTriangleRing();
    SQvETriangleRing& ring = GetCollisionTriangleRing();
    CQvETriangleHandle& handle = m_arrTriangleHandles[face];
    // Unsigned: a handle from before a wrap of the counter reads as old.
    if (ring.m_uCounter - handle < QV_TRIANGLE_RING_SIZE)
    {
        out = ring.m_pSlots[handle & QV_TRIANGLE_RING_MASK];
        UnlockCollisionTriangleRing();
        return;
    }
    uint32_t kind = 0;
    if (this->m_pFaceFlags)
    {
        const uint32_t word = static_cast<uint32_t>(this->m_pFaceFlags[face]);
        if ((word & QV_FACE_HITTABLE) && (word & QV_FACE_TWO_SIDED))
            kind = QV_TRIANGLE_TWO_SIDED;
    }
    handle = ring.m_uCounter++;
    CQvETriangleEx& slot = ring.m_pSlots[handle & QV_TRIANGLE_RING_MASK];
    if (this->IsFaceDisabled(face))
    {
        // Far below anything a query reaches.
        slot.Build(CQvEVector3(0.0f, -10000.0f, 0.0f), CQvEVector3(0.1f, -10000.0f, 0.0f),
                   CQvEVector3(0.0f, -10000.0f, 0.1f), kind);
    }
    else
    {
        // An owner object whose pose moves these vertices gives their skinned positions.
        if (this->m_pOwner && this->m_pOwner->SkinsVertices(this->m_pVertices))
            this->m_pOwner->BuildFaceTriangle(face, slot, kind);
        else
        {
            const uint32_t* idx = this->m_pIndices + 3 * size_t(face);
            slot.Build(this->m_pVertices[idx[0]], this->m_pVertices[idx[1]], this->m_pVertices[idx[2]], kind);
        }
    }
    out = slot;
    UnlockCollisionTriangleRing();
}

template class CQvEMeshInterfaceEx<CQvEVector3>;
