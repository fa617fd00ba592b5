#pragma once
// A triangle mesh seen by the collision code: borrowed (or owned) index and
// position arrays, where the mesh stands in the world, per-face flag words
// and a set of faces switched off. The Ex form adds one handle per face into
// the shared ring of prepared triangles.
#include <cstdint>

#include "core/QvEArrayBit.h"
#include "core/QvEDArray.h"
#include "core/math/QvETriangleEx.h"
#include "scene/QvETransform.h"

class CQvE3DObject;

// Mesh flags.
inline constexpr uint32_t QV_MESH_OWNS_VERTICES = 0x1;
inline constexpr uint32_t QV_MESH_OWNS_ALL = 0x2; // indices and positions

// Per-face flag words: bit 31 marks a face that can be hit, bit 16 (with
// bit 31) a two-sided one.
inline constexpr uint32_t QV_FACE_HITTABLE = 0x80000000u;
inline constexpr uint32_t QV_FACE_TWO_SIDED = 0x10000u;

// The counter value at which a face's prepared triangle was made.
using CQvETriangleHandle = uint32_t;

template <class TVertex> class CQvEMeshInterface
{
public:
    uint32_t m_uMeshFlags = 0;
    CQvETransform m_tTransform;
    uint32_t m_uIndexCount = 0;
    uint32_t m_uTriangleCount = 0;
    uint32_t* m_pIndices = nullptr;
    int32_t* m_pFaceFlags = nullptr;
    CQvEArrayBit m_tDisabledFaces;
    uint32_t m_uVertexCount = 0;
    TVertex* m_pVertices = nullptr;
    CQvE3DObject* m_pOwner = nullptr;

    CQvEMeshInterface() { m_tTransform.SetIdentity(); }
    CQvEMeshInterface(const CQvEMeshInterface&) = delete;
    virtual ~CQvEMeshInterface() { FreeOwnedArrays(); }

    // The copy shares the source's arrays and owns none of them; it keeps
    // its own per-face flag pointer.
    CQvEMeshInterface& operator=(const CQvEMeshInterface& src)
    {
        if (this == &src)
            return *this;
        FreeOwnedArrays();
        m_uMeshFlags = 0;
        m_tTransform = src.m_tTransform;
        m_uIndexCount = src.m_uIndexCount;
        m_uTriangleCount = src.m_uTriangleCount;
        m_pIndices = src.m_pIndices;
        m_uVertexCount = src.m_uVertexCount;
        m_pVertices = src.m_pVertices;
        m_pOwner = src.m_pOwner;
        m_tDisabledFaces = src.m_tDisabledFaces;
        return *this;
    }

    virtual bool IsEmpty() const { return !m_pIndices || !m_pVertices; }

    // Forgets the arrays without freeing them; the transform stays.
    virtual void Reset()
    {
        m_uMeshFlags = 0;
        m_uIndexCount = 0;
        m_uTriangleCount = 0;
        m_pIndices = nullptr;
        m_uVertexCount = 0;
        m_pVertices = nullptr;
        m_pFaceFlags = nullptr;
        m_pOwner = nullptr;
        m_tDisabledFaces.Empty();
    }

    virtual void SetIndices(uint32_t* indices, const uint32_t* count)
    {
        m_pIndices = indices;
        m_uIndexCount = count ? *count : 0;
        m_uTriangleCount = m_uIndexCount / 3;
    }

    virtual void SetFaceFlags(int32_t* flags) { m_pFaceFlags = flags; }

    virtual void SetMatrix(const CQvEMatrix& m, const CQvEVector3& scale) { m_tTransform.Build(m, scale); }
    virtual void SetTransform(const CQvETransform& t) { m_tTransform = t; }
    virtual CQvETransform& ResetTransform()
    {
        m_tTransform.SetIdentity();
        return m_tTransform;
    }
    virtual void SetName(const char* /*name*/) {}
    virtual void SetOwner(CQvE3DObject* owner) { m_pOwner = owner; }

    void SetVertices(TVertex* vertices, uint32_t count)
    {
        m_pVertices = vertices;
        m_uVertexCount = count;
    }

    bool IsFaceDisabled(uint32_t face) const { return m_tDisabledFaces.Get(face); }

protected:
    void FreeOwnedArrays()
    {
        if (m_uMeshFlags & (QV_MESH_OWNS_VERTICES | QV_MESH_OWNS_ALL))
            delete[] m_pVertices;
        if (m_uMeshFlags & QV_MESH_OWNS_ALL)
            delete[] m_pIndices;
        m_uMeshFlags &= ~(QV_MESH_OWNS_VERTICES | QV_MESH_OWNS_ALL);
        m_pVertices = nullptr;
        m_pIndices = nullptr;
    }
};

template <class TVertex> class CQvEMeshInterfaceEx : public CQvEMeshInterface<TVertex>
{
public:
    TQvEDArray<CQvETriangleHandle> m_arrTriangleHandles;

    CQvEMeshInterfaceEx() = default;

    CQvEMeshInterfaceEx& operator=(const CQvEMeshInterfaceEx& src)
    {
        CQvEMeshInterface<TVertex>::operator=(src);
        m_arrTriangleHandles = src.m_arrTriangleHandles;
        return *this;
    }

    // Takes the face list (index count / 3 faces); every face's prepared
    // triangle is made afresh on its next use.
    void SetFaces(uint32_t* indices, uint32_t count)
    {
        CQvEMeshInterface<TVertex>::SetIndices(indices, &count);
        m_arrTriangleHandles.SetCountZeroed(0, false);
        m_arrTriangleHandles.SetCountZeroed(this->m_uTriangleCount, true);
    }
    void SetIndices(uint32_t* indices, const uint32_t* count) override { SetFaces(indices, count ? *count : 0); }

    // A copy of the face's prepared triangle from the shared ring, made
    // again when the ring has moved on since. With an owner object the
    // corners come from its model in its current pose.
    void GetTriangle(uint32_t face, CQvETriangleEx& out);
};

extern template class CQvEMeshInterfaceEx<CQvEVector3>;
