// Binary trees of bounding spheres kept in one array, with 16-bit leaf ids;
// the Ex tree keeps each node's sphere in tree space and recomputes world
// spheres only when a visit finds them out of date; the ball tree is the
// Ex tree of a model, whose spheres can follow the bones of its owner.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "scene/QvETransform.h"

class CQvEHitInfo;
struct SSegment3D;

class CQvE3DObject;

class CQvESphere
{
public:
    CQvEVector3 m_vCenter;
    float m_fRadius = 0.0f;

    constexpr CQvESphere() = default;
    constexpr CQvESphere(const CQvEVector3& center, float radius) : m_vCenter(center), m_fRadius(radius) {}

    // Grows to enclose b.
    void Merge(const CQvESphere& b);
    // Distance from this sphere's surface to c's centre.
    float Distance(const CQvESphere& c) const;

    // The segment comes strictly within the radius.
    bool TouchesSegment(const SSegment3D& segment) const;
    // Touching counts.
    bool Overlaps(const CQvESphere& other) const;
    // The ball tree's leaf test of a segment: contact when the segment (cut
    // at the recorded hit with the nearest flag) passes strictly within the
    // radius; the value is the segment's length beyond the entry point, the
    // normal runs from the centre to it (not normalised).
    bool IntersectSegment(const SSegment3D& segment, CQvEHitInfo& hit) const;
    // This query sphere against a tree's node sphere: the value is the
    // depth, the point the query's deepest point in the node, the unit
    // normal faces the query sphere.
    bool IntersectSphere(const CQvESphere& node, CQvEHitInfo& hit) const;
    // Against a triangle's edge (see IntersectSphereEdge).
    bool IntersectEdge(const SSegment3D& edge, CQvEHitInfo& hit) const;

    bool operator==(const CQvESphere& o) const { return m_vCenter == o.m_vCenter && m_fRadius == o.m_fRadius; }
};

// A sphere and a child field: 0 or more names the first of two adjacent
// children; a negative field makes a leaf whose id is its complement.
template <class TShape> struct CQvEGeometryNode
{
    TShape m_tShape{CQvEVector3(), -QV_FLOAT_MAX};
    int16_t m_iChild = -1;

    bool IsLeaf() const { return m_iChild < 0; }
};

template <class T> struct TQvEObjectWithStamp : T
{
    int32_t m_iStamp = 0;
};

// A sphere in its bone's space.
struct CQvESpherePhysique
{
    CQvESphere m_tSphere;
    int32_t m_iBone = 0;
};

template <class TNode, class TShape> class CQvEGeometryTree
{
public:
    virtual ~CQvEGeometryTree() = default;

    // Empties the tree; the node storage is reallocated to `capacity` only
    // when it holds less.
    virtual void Reset(uint32_t capacity);
    virtual void AddLeaf(const TShape& shape, int16_t id);
    // Adds a leaf and links it in next to the node it suits best.
    virtual void Insert(const TShape& shape, int16_t id);
    // False (and nothing changes) when no leaf has that sphere and id.
    virtual bool Remove(const TShape& shape, int16_t id);
    // Brings one node's sphere up to date; only visits call it.
    virtual void RefreshNode(int16_t& index) { (void)index; }
    virtual void CopyFrom(const CQvEGeometryTree& other);

    // Brings a stamped node up to date before it is read.
    TNode& Visit(int16_t index);
    int16_t FindInsertNode(int16_t index, const TShape& shape);

    int32_t m_iStamp = 0;
    TQvEDArray<TNode> m_arrNodes;
    TQvEDArray<short> m_arrRoots;

protected:
    static constexpr bool kStamped = requires(TNode n) { n.m_iStamp; };
};

template <class TNode, class TShape> class CQvEGeometryTreeEx : public CQvEGeometryTree<TNode, TShape>
{
    using Base = CQvEGeometryTree<TNode, TShape>;

public:
    using LocalShape = TQvEObjectWithStamp<TShape>;

    CQvEGeometryTreeEx();

    void Reset(uint32_t capacity) override;
    // Ex trees are built whole; single inserts are ignored.
    void Insert(const TShape&, int16_t) override {}
    void RefreshNode(int16_t& index) override;
    using Base::CopyFrom;
    virtual const CQvEBox* GetWorldBox() { return nullptr; }
    virtual const CQvESphere* GetWorldSphere() { return nullptr; }
    virtual void SetMatrix(const CQvEMatrix& matrix, const CQvEVector3& scale);
    virtual void SetTransform(const CQvETransform& transform);
    // Every node and local sphere out of date.
    virtual int Invalidate();
    virtual const CQvETransform& GetTransform() const { return m_tAppliedTransform; }
    virtual int32_t GetStamp() const { return this->m_iStamp; }
    virtual int32_t GetLocalStamp() const { return m_iLocalStamp; }
    virtual TShape& GetRootSphere(TShape& out);
    virtual void RefreshLocal(int16_t& index) { (void)index; }
    virtual void CopyFrom(const CQvEGeometryTreeEx& other);

    CQvETransform m_tTransform;
    CQvETransform m_tAppliedTransform;
    TQvEDArray<LocalShape> m_arrLocalSpheres;
    int32_t m_iLocalStamp = 1;

protected:
    // Takes the current transform when its matrix changed.
    void Commit();
};

using CQvEPlainSphereTree = CQvEGeometryTree<CQvEGeometryNode<CQvESphere>, CQvESphere>;
using CQvEStampedSphereNode = TQvEObjectWithStamp<CQvEGeometryNode<CQvESphere>>;
using CQvESphereTreeEx = CQvEGeometryTreeEx<CQvEStampedSphereNode, CQvESphere>;

// The sphere tree of a model; the object that uses it now is its owner.
class CQvEBallTree : public CQvESphereTreeEx
{
public:
    // The local spheres follow bones.
    static constexpr uint32_t FOLLOW_BONES = 0x8;
    // The tree's matrix follows the owner's first bone.
    static constexpr uint32_t FOLLOW_FIRST_BONE = 0x10;

    CQvEBallTree() = default;
    CQvEBallTree(const CQvEBallTree&) = default;
    CQvEBallTree& operator=(const CQvEBallTree&) = default;

    const CQvEBox* GetWorldBox() override;
    const CQvESphere* GetWorldSphere() override;
    void SetTransform(const CQvETransform& transform) override;
    int Invalidate() override;
    void RefreshLocal(int16_t& index) override;
    using CQvESphereTreeEx::CopyFrom;
    virtual bool IsDetached() const { return m_pOwner == nullptr; }
    virtual void CopyFrom(const CQvEBallTree& other);

    void SetOwner(CQvE3DObject* owner);
    // Reads the tree from its cache file, or builds it from the model file
    // (and writes the cache when `write` is set); false when neither worked.
    bool LoadOrBuild(const char* modelPath, const char* cachePath, bool write);
    // Queries of the placed tree (main thread only). The traversals visit
    // every branch the shape reaches; a leaf that reports contact becomes the
    // record's node. True when a leaf reported contact.
    bool QuerySegment(const SSegment3D& segment, CQvEHitInfo& hit);
    bool QuerySphere(const CQvESphere& sphere, CQvEHitInfo& hit);
    // Whether the sphere overlaps a leaf (touching counts); stops at the first (main thread only).
    bool Intersects(const CQvESphere& sphere);
    // QuerySegment, then with the face flag (0x4) the face detail.
    bool IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit);
    // The face of the record's node that the query (in world space) met,
    // looked for among the owner's model faces in model space.
    void DetailSegment(const SSegment3D& segment, CQvEHitInfo& hit);
    void DetailSphere(const CQvESphere& sphere, CQvEHitInfo& hit);
    // The faces of node k (model-space query) into a record of their own;
    // the caller's record takes only the face index. True when one was met.
    bool LeafSegmentFaces(const SSegment3D& segment, int32_t node, CQvEHitInfo& hit);
    bool LeafSphereFaces(const CQvESphere& sphere, int32_t node, CQvEHitInfo& hit);
    // Builds the tree (version 2) over the faces of a mesh: leaves of a few
    // neighbouring faces, each leaf listing its faces. False when the mesh has
    // no faces or more than the 16-bit ids can name.
    bool BuildFromMesh(const CQvEVector3* positions, uint32_t positionCount, const uint32_t* indices,
                       uint32_t faceCount);
    // The tree's record, as the cache file and the model twin hold it.
    void WriteRecord(std::vector<uint8_t>& out) const;
    // Reads a record; `used` gets its size. False (and the tree empty) on a record that is damaged or too large.
    bool ReadRecord(const uint8_t* data, size_t size, size_t& used);

    int32_t m_iVersion = 0;
    uint32_t m_uFlags = 0;
    TQvEDArray<CQvESpherePhysique> m_arrBoneSpheres;
    TQvEDArray<TQvEDArray<unsigned short>> m_arrNodeIds;
    CQvE3DObject* m_pOwner = nullptr;
    // The owner's pose stamp when the local spheres were last made out of date.
    uint32_t m_uOwnerPose = 0;

private:
    // The current transform rebuilt from the owner's first bone and scale.
    void FollowFirstBone(const CQvEVector3& scale);
    template <class TLeaf, class TInner> bool Traverse(TLeaf leaf, TInner inner, CQvEHitInfo& hit);
    // Detail steps 5 to 8 with the model-space sphere around the hit.
    template <class TLeafFaces> void DetailNode(TLeafFaces leafFaces, CQvEHitInfo& hit);
};

// ---------------------------------------------------------------------------

template <class TNode, class TShape> void CQvEGeometryTree<TNode, TShape>::Reset(uint32_t capacity)
{
    m_iStamp = 0;
    m_arrNodes.SetCount(0);
    m_arrRoots.SetCount(0);
    if (m_arrNodes.capacity < capacity)
        m_arrNodes.SetCapacity(capacity, false);
}

template <class TNode, class TShape> void CQvEGeometryTree<TNode, TShape>::AddLeaf(const TShape& shape, int16_t id)
{
    TNode* node = m_arrNodes.AddNew();
    *node = TNode();
    node->m_tShape = shape;
    node->m_iChild = static_cast<int16_t>(~id);
}

template <class TNode, class TShape> TNode& CQvEGeometryTree<TNode, TShape>::Visit(int16_t index)
{
    TNode& node = m_arrNodes[static_cast<uint16_t>(index)];
    if constexpr (kStamped)
    {
        if (node.m_iStamp != m_iStamp)
        {
            node.m_iStamp = m_iStamp;
            int16_t i = index;
            RefreshNode(i);
        }
    }
    return node;
}

template <class TNode, class TShape>
int16_t CQvEGeometryTree<TNode, TShape>::FindInsertNode(int16_t index, const TShape& shape)
{
    if (m_arrNodes[static_cast<uint16_t>(index)].IsLeaf())
        return index;
    const int16_t c1 = m_arrNodes[static_cast<uint16_t>(index)].m_iChild;
    const int16_t c2 = static_cast<int16_t>(c1 + 1);
    for (int16_t c : {c1, c2})
    {
        const TNode& child = Visit(c);
        if (shape.Distance(child.m_tShape) <= -child.m_tShape.m_fRadius && !child.IsLeaf())
            return FindInsertNode(c, shape);
    }
    TShape m1 = Visit(c1).m_tShape;
    TShape m2 = Visit(c2).m_tShape;
    m1.Merge(shape);
    m2.Merge(shape);
    return m2.m_fRadius > m1.m_fRadius ? c1 : c2;
}

template <class TNode, class TShape> void CQvEGeometryTree<TNode, TShape>::Insert(const TShape& shape, int16_t id)
{
    if (m_arrNodes.count == 0)
    {
        AddLeaf(shape, id);
        return;
    }
    // Node indices are 16-bit: a full tree takes no more.
    if (m_arrNodes.count + 2 > 0x7FFF)
        return;
    if (m_arrNodes.count + 2 > m_arrNodes.capacity)
        m_arrNodes.Reallocate(m_arrNodes.capacity / 8 + m_arrNodes.count + 6);
    const int16_t e = static_cast<int16_t>(m_arrNodes.count);
    *m_arrNodes.AddNew() = TNode();
    AddLeaf(shape, id);
    const int16_t f = FindInsertNode(0, shape);
    m_arrNodes[static_cast<uint16_t>(e)] = m_arrNodes[static_cast<uint16_t>(f)];
    Visit(e);
    TShape merged = shape;
    merged.Merge(m_arrNodes[static_cast<uint16_t>(e)].m_tShape);
    m_arrNodes[static_cast<uint16_t>(f)].m_tShape = merged;
    m_arrNodes[static_cast<uint16_t>(f)].m_iChild = e;
}

template <class TNode, class TShape> bool CQvEGeometryTree<TNode, TShape>::Remove(const TShape& shape, int16_t id)
{
    const int16_t leafField = static_cast<int16_t>(~id);
    int32_t e = -1;
    for (uint32_t i = 0; i < m_arrNodes.count; ++i)
    {
        if (m_arrNodes[i].m_iChild == leafField && m_arrNodes[i].m_tShape == shape)
        {
            e = static_cast<int32_t>(i);
            break;
        }
    }
    if (e < 0)
        return false;
    int32_t parent = -1;
    int32_t c = 0;
    for (uint32_t i = 0; i < m_arrNodes.count; ++i)
    {
        const int32_t child = m_arrNodes[i].m_iChild;
        if (child >= 0 && (child == e || child + 1 == e))
        {
            parent = static_cast<int32_t>(i);
            c = child;
            break;
        }
    }
    if (parent < 0)
    {
        if (m_arrNodes.count == 1)
        {
            m_arrNodes.SetCount(0);
            return true;
        }
        // A root of a forest: taking it out would leave its siblings'
        // indices unaccounted for, so the tree stays as it is.
        return false;
    }
    const int32_t sibling = e == c ? c + 1 : c;
    m_arrNodes[static_cast<uint32_t>(parent)] = m_arrNodes[static_cast<uint32_t>(sibling)];
    m_arrNodes.RemoveAt(static_cast<uint32_t>(c), false);
    m_arrNodes.RemoveAt(static_cast<uint32_t>(c), false);
    for (TNode& node : m_arrNodes)
        if (node.m_iChild >= 0 && node.m_iChild >= c)
            node.m_iChild = static_cast<int16_t>(node.m_iChild - 2);
    for (uint32_t i = 0; i < m_arrNodes.count; ++i)
    {
        const int32_t g = m_arrNodes[i].m_iChild;
        if (g >= 0 && (g == parent || g + 1 == parent))
        {
            Visit(static_cast<int16_t>(g + 1));
            TShape merged = Visit(static_cast<int16_t>(g)).m_tShape;
            merged.Merge(m_arrNodes[static_cast<uint32_t>(g + 1)].m_tShape);
            m_arrNodes[i].m_tShape = merged;
        }
    }
    return true;
}

template <class TNode, class TShape> void CQvEGeometryTree<TNode, TShape>::CopyFrom(const CQvEGeometryTree& other)
{
    m_arrNodes = other.m_arrNodes;
    m_arrRoots = other.m_arrRoots;
}

template <class TNode, class TShape> CQvEGeometryTreeEx<TNode, TShape>::CQvEGeometryTreeEx()
{
    this->m_iStamp = 1;
    m_tTransform.SetIdentity();
    m_tAppliedTransform.SetIdentity();
}

template <class TNode, class TShape> void CQvEGeometryTreeEx<TNode, TShape>::Reset(uint32_t capacity)
{
    Base::Reset(capacity);
    m_iLocalStamp = 0;
    m_arrLocalSpheres.SetCount(0);
}

template <class TNode, class TShape> void CQvEGeometryTreeEx<TNode, TShape>::RefreshNode(int16_t& index)
{
    const uint32_t i = static_cast<uint16_t>(index);
    // Nodes added without a local sphere keep the sphere they were given.
    if (i >= m_arrLocalSpheres.count)
        return;
    LocalShape& local = m_arrLocalSpheres[i];
    if (local.m_iStamp != m_iLocalStamp)
    {
        local.m_iStamp = m_iLocalStamp;
        RefreshLocal(index);
    }
    TShape& world = this->m_arrNodes[i].m_tShape;
    world.m_vCenter = m_arrLocalSpheres[i].m_vCenter;
    world.m_vCenter.TransformCoord(m_tAppliedTransform.m_mMatrix);
    world.m_fRadius = m_tAppliedTransform.m_fMaxScale * m_arrLocalSpheres[i].m_fRadius;
}

template <class TNode, class TShape> void CQvEGeometryTreeEx<TNode, TShape>::Commit()
{
    if (std::memcmp(&m_tTransform.m_mMatrix, &m_tAppliedTransform.m_mMatrix, sizeof(CQvEMatrix)) != 0)
    {
        m_tAppliedTransform = m_tTransform;
        ++this->m_iStamp;
    }
}

template <class TNode, class TShape>
void CQvEGeometryTreeEx<TNode, TShape>::SetMatrix(const CQvEMatrix& matrix, const CQvEVector3& scale)
{
    m_tTransform.Build(matrix, scale);
    Commit();
}

template <class TNode, class TShape>
void CQvEGeometryTreeEx<TNode, TShape>::SetTransform(const CQvETransform& transform)
{
    m_tTransform = transform;
    Commit();
}

template <class TNode, class TShape> int CQvEGeometryTreeEx<TNode, TShape>::Invalidate()
{
    ++this->m_iStamp;
    ++m_iLocalStamp;
    return 1;
}

template <class TNode, class TShape> TShape& CQvEGeometryTreeEx<TNode, TShape>::GetRootSphere(TShape& out)
{
    // Only built trees have roots; an empty one leaves `out` alone.
    if (this->m_arrRoots.count == 0)
        return out;
    const int16_t root = this->m_arrRoots[0];
    if (root < 0 || static_cast<uint32_t>(root) >= this->m_arrNodes.count)
        return out;
    out = this->Visit(root).m_tShape;
    return out;
}

template <class TNode, class TShape> void CQvEGeometryTreeEx<TNode, TShape>::CopyFrom(const CQvEGeometryTreeEx& other)
{
    Base::CopyFrom(other);
    m_arrLocalSpheres = other.m_arrLocalSpheres;
}
