#pragma once
// The shared model resource: file name and sub-model key, cache slot and
// references, the mesh arrays, draw groups, bounds, collision trees, child
// models and skeleton.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "core/math/QvEVector2Array.h"
#include "core/math/QvEVector3Array.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvESkeleton.h"
#include "scene/trees/QvEGeometryTree.h"

class CQvEBoxTree;
class CQvEBallTree;
class CQvEArrayBit;
class CQvE3DObject;
class CQvEVertexStreams;

// Resource flags read by the collision code.
inline constexpr uint32_t QV_MODEL_QUICK_BOXTREE = 0x04000000; // build with the quick method
inline constexpr uint32_t QV_MODEL_TREES_DIRTY = 0x08000000;   // travels with copied trees
// Other resource flags.
inline constexpr uint32_t QV_MODEL_STREAMS_STALE = 0x00400000;    // device streams must be filled again
inline constexpr uint32_t QV_MODEL_DYNAMIC_STREAMS = 0x02000000;  // handed to the stream upload
inline constexpr uint32_t QV_MODEL_NO_FILE = 0x10000000;          // missing, procedural or copied
inline constexpr uint32_t QV_MODEL_NO_SHADOW_VOLUME = 0x20000000; // key on the shadow black list
inline constexpr uint32_t QV_MODEL_COPIED = 0x40000000;
// m_uBoneInfo: bone count in the low byte, bit 17 asks for the biped order.
inline constexpr uint32_t QV_BONEINFO_BIPED = 0x20000;

// Skinning of one vertex: bone index times 3 (the first constant register of
// the bone's 4x3 matrix) and the weights, four influences each.
struct CQvEVertexBone
{
    float m_fRegister[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fWeight[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // Where the object's current pose moves the model-space point p.
    void SkinPoint(CQvE3DObject* object, const CQvEVector3& p, CQvEVector3& out) const;
};

// Triangle adjacency record: one entry per corner.
struct CQvESubModelTri
{
    int32_t e[3];
};

// CPU-side vertex and index arrays of a mesh.
class CQvESubModel
{
public:
    using Tri = CQvESubModelTri;

    CQvEVector3Array m_arrPositions;
    CQvEVector3Array m_arrNormals;
    CQvEVector3Array m_arrTangents;
    TQvEDArray<uint32_t> m_arrColors;
    CQvEVector2Array m_arrUV0;
    CQvEVector2Array m_arrUV1;
    CQvEVector2Array m_arrUV2;
    TQvEDArray<CQvEVertexBone> m_arrSkin;
    TQvEDArray<uint32_t> m_arrIndices;

    void Clear();
    void SetFromRange(const CQvESubModel& src, uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
                      uint32_t indexCount);
    void AppendTransformed(const CQvESubModel& src, const CQvEMatrix& m, uint32_t firstVertex, uint32_t count);
    void AppendSelected(const CQvESubModel& src, const CQvEMatrix& m, TQvEDArray<int32_t>& selection,
                        uint32_t firstVertex);
    void InsertArrays(const CQvESubModel& src, uint32_t vertexPos, uint32_t indexPos);
    void PadToPositions();
    void ResizeLike(uint32_t count, const CQvESubModel& tmpl);
    void RemoveUnusedVertices();
    void RemoveTriangles(const CQvEArrayBit& bits, TQvEDArray<Tri>& adjacency);
    void ComputeTriangleAdjacency(TQvEDArray<Tri>& adjacency) const;
    void JoinChains(TQvEDArray<TQvEDArray<uint32_t>>& chains) const;
    void GetOpenEdgeChains(TQvEDArray<TQvEDArray<uint32_t>>& chains, TQvEDArray<Tri>& adjacency) const;
    // Keeps the marked vertices in order in every array and renumbers the indices.
    void KeepVertices(const CQvEArrayBit& marks);
};

// The collision trees a resource owns; either may be absent.
class CQvEObjTreesList
{
public:
    CQvEBoxTree* m_pBoxTree = nullptr;
    CQvEBallTree* m_pBallTree = nullptr;

    CQvEObjTreesList() = default;
    CQvEObjTreesList(const CQvEObjTreesList&) = delete;
    CQvEObjTreesList& operator=(const CQvEObjTreesList&) = delete;
    ~CQvEObjTreesList();

    void DeleteBoxTree();
    void DeleteBallTree();
};

// A child model hung on this model or on one of its bones.
class CQvEModelChild
{
public:
    CQvEModel m_hModel;
    CQvEMatrix m_mLocal;
    int32_t m_iBone = -1;
};

// One bone of a skeleton (128 bytes in the binary twin).
class CQvEModelBone
{
public:
    uint32_t m_uFlags = 0;
    char m_szName[12] = {};
    CQvEVector3 m_vPosition;
    CQvEQuaternion m_qRotation;
    int32_t m_iParent = -1;
    CQvEMatrix m_mBind;
    CQvEVector3 m_vExtent;
    float m_fLength = 0.0f;
};

class CQvEModelResource
{
public:
    // A draw group: a run of indices drawn with one shader.
    class IndexGroup
    {
    public:
        uint32_t m_uFirstIndex = 0;
        uint32_t m_uBaseVertex = 0;
        uint32_t m_uIndexCount = 0;
        uint32_t m_uVertexCount = 0;
        // The shader's upper-cased name: cached models outlive the scene whose shader objects a
        // counted handle would hold, so each draw finds the shader by name.
        CQvEString m_hShader;

        void ComputeVertexRange(const CQvESubModel& mesh);
        // Draws the group from the bound streams when the flags ask for its kind (opaque or blending).
        void Draw(uint32_t flags) const;
    };

    int32_t m_iIndex = 0;
    int32_t m_iRefs = 0;
    CQvEString m_sName;
    CQvEString m_sKey;
    uint32_t m_uNameHash = 0;
    uint32_t m_uKeyHash = 0;
    uint32_t m_uFlags = 0;
    CQvESubModel m_tMesh;
    TQvEDArray<IndexGroup> m_arrGroups;
    CQvEBox m_tBox;
    CQvESphere m_tSphere;
    CQvEObjTreesList m_tTrees;
    TQvEDArray<CQvEModelChild> m_arrChildren;
    CQvEMatrix m_mLocal;
    int32_t m_iParentBone = -1;
    CQvEModel* m_pShadowModel = nullptr;
    uint32_t m_uBoneInfo = 0;
    TQvEDArray<CQvEModelBone> m_arrBones;
    // The mesh on the device; made by the renderer on the first draw.
    CQvEVertexStreams* m_pStreams = nullptr;
    // The bones as the animation code reads them; rebuilt when the bones change.
    CQvESkeleton m_tSkeleton;
    bool m_bSkeletonBuilt = false;

    CQvEModelResource() = default;
    CQvEModelResource(const CQvEModelResource&) = delete;
    CQvEModelResource& operator=(const CQvEModelResource&) = delete;
    ~CQvEModelResource();

    uint32_t GetBoneCount() const { return m_uBoneInfo & 0xFF; }
    // Back to a freshly loaded state (no geometry, no children, no trees).
    void Reset();
    void ComputeBounds();
    void RemoveChild(uint32_t index, bool swapWithLast);
    // Makes this resource a copy of another (marked as having no file).
    void Copy(const CQvEModelResource& source);
    void CopyTrees(const CQvEModelResource& source);

    // Load-time preparation of skinned meshes and tangents.
    void FixSkinnedNormals();
    void ReorderBipedBones();
    void SwapBones(uint32_t i, uint32_t j);
    void ComputeTangents();

    // The skeleton built from the bones (under the cache's lock).
    const CQvESkeleton& BuildSkeleton();
    void ReleaseStreams();
};
