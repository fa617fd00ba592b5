#pragma once
// The triangle box tree: an axis-aligned k-d style tree over the triangles of
// a mesh, for exact sphere, segment, triangle and oriented-box queries. A
// node's box is never stored: it is the tree's box cut down along the path
// from the root. Queries may run on any thread, each with its own working set.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "scene/model/QvEMeshInterface.h"

class CQvEFile;
class CQvEHitInfo;
class CQvEConvexoide2;
class CQvEOrientedBox;
class CQvEBoxTreeScratch;

// The version of the cache record.
inline constexpr uint32_t QV_BOXTREE_VERSION = 133;

// Build flags.
inline constexpr uint32_t QV_BOXTREE_QUICK = 0x2;
inline constexpr uint32_t QV_BOXTREE_SMART = 0x4;

class CQvEBoxTreeNode
{
public:
    int32_t m_iChild = -1; // low child; the high child follows it
    int16_t m_sAxis = -1;
    float m_fCut = QV_UNDEFINED_FLOAT_VALUE;
    TQvEDArray<uint32_t> m_arrFaces;

    CQvEBoxTreeNode() = default;
    CQvEBoxTreeNode(const CQvEBoxTreeNode& o) { *this = o; }
    CQvEBoxTreeNode(CQvEBoxTreeNode&& o) noexcept { *this = std::move(o); }
    CQvEBoxTreeNode& operator=(const CQvEBoxTreeNode& o)
    {
        m_iChild = o.m_iChild;
        m_sAxis = o.m_sAxis;
        m_fCut = o.m_fCut;
        m_arrFaces = o.m_arrFaces;
        return *this;
    }
    // Moving hands the face list over (node arrays grow without copying it).
    CQvEBoxTreeNode& operator=(CQvEBoxTreeNode&& o) noexcept
    {
        if (this == &o)
            return *this;
        m_iChild = o.m_iChild;
        m_sAxis = o.m_sAxis;
        m_fCut = o.m_fCut;
        m_arrFaces.Free();
        m_arrFaces.ShallowCopy(o.m_arrFaces);
        o.m_arrFaces.Forget();
        return *this;
    }

    bool IsLeaf() const { return m_iChild < 0; }
    void MakeLeaf()
    {
        m_iChild = -1;
        m_sAxis = -1;
        m_fCut = QV_UNDEFINED_FLOAT_VALUE;
    }
};

// The low and the high child box of a node being visited.
struct CQvEBoxPair
{
    CQvEBox low;
    CQvEBox high;
};

class CQvEBoxTree : public CQvEMeshInterfaceEx<CQvEVector3>
{
public:
    // One face with one of its extreme coordinates, for the build's sorted
    // lists.
    struct CQvEBoxTreeAssignCutFace
    {
        uint32_t face;
        float coord;
    };

    uint32_t m_uVersion = 0;
    uint32_t m_uBuildFlags = 0;
    CQvEBox m_tBox;
    TQvEDArray<CQvEBoxTreeNode> m_arrNodes;
    uint32_t m_uDepth = 0;

    CQvEBoxTree() = default;
    CQvEBoxTree(const CQvEBoxTree&) = delete;
    ~CQvEBoxTree() override = default;
    // The copy shares the source's index and position arrays, which must
    // outlive it.
    CQvEBoxTree& operator=(const CQvEBoxTree& src);

    // Builds the tree from the bound arrays; `limitDepth` sets the depth
    // limit from the triangle count. False (and an empty tree) when an
    // index points past the positions.
    bool Build(bool limitDepth);

    // Reads the cache record. False when the record is of another version,
    // cut short or damaged: the tree is then left empty with the empty box,
    // owning nothing.
    bool Read(CQvEFile* file);

    // Queries; shapes in world space. See the file for the flag words.
    bool IntersectSphere(const CQvEVector3& centre, float radius, CQvEHitInfo& hit);
    bool IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit);
    bool IntersectTriangle(const CQvETriangleEx& triangle, CQvEHitInfo& hit);
    bool IsIntersectingBox(const CQvEOrientedBox& box);

    // Collects in the working set the faces whose regions the query shape
    // (already in mesh space) reaches, through the filters of `filterFlags`
    // (1 outcodes, 2 normals, 8 blended materials). True when any remain.
    bool CollectFaces(CQvEBoxTreeScratch& scratch, uint32_t filterFlags);
    // The faces inside a convex volume (mesh space) in the calling thread's
    // working set; filters as above, the outcodes taken against the volume's
    // planes (at most 16). True when any remain.
    bool CollectInConvex(const CQvEConvexoide2& volume, uint32_t filterFlags);

    // Empties the nodes and the box.
    void Clear();

private:
    struct SBuildRange;
    // The two child ranges of the nodes of one depth, kept for the calling thread's next builds.
    static SBuildRange* BuildLevel(uint32_t depth);
    static void TrimBuildLevels();
    void BuildNode(CQvEBoxTreeScratch& scratch, uint32_t node, SBuildRange& range, bool forceLeaf);
    void ChooseCut(uint32_t node, const SBuildRange& range);
    void HoistSharedFaces(CQvEBoxTreeScratch& scratch, uint32_t node);
    void PruneEmptyLeaves();

    void Visit(CQvEBoxTreeScratch& scratch, uint32_t node, const CQvEBox& box);
    void AddNodeFaces(CQvEBoxTreeScratch& scratch, const CQvEBoxTreeNode& node);
    void OutcodeFilter(CQvEBoxTreeScratch& scratch);
    void NormalFilter(CQvEBoxTreeScratch& scratch);
    void TransparentFilter(CQvEBoxTreeScratch& scratch);
    bool ExactStage(CQvEBoxTreeScratch& scratch, CQvEHitInfo& local);
};

// Merges a hit found in a placed mesh's own space into the record: the value
// scaled by the placement's largest scale must beat the record's.
bool TakeLocalHit(CQvEHitInfo& hit, const CQvEHitInfo& local, CQvETransform& transform);
