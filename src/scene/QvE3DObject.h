// Every object placed in the 3-D scene: transform, hierarchy, model, bounds.
// Such objects hold matrices, so they are allocated on a 16-byte boundary
// (new and delete pick the aligned forms from the class's alignment).
#pragma once

#include <cstdint>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "scene/QvEShadowLink.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEGeometryTree.h"

class CQvE3DPhysiqueObject;
struct CQvEPhysicsData;
class CQvEBoxTree;
class CQvEHitInfo;
class CQvETriangleEx;
template <class TVertex> class CQvEMeshInterfaceEx;

class alignas(16) CQvE3DObject : public CQvEGenericObject
{
public:
    // Object flag bits.
    enum : uint32_t
    {
        OBJ_IN_FLOOR = 0x4,
        OBJ_NO_SEGMENT_QUERIES = 0x8,
        OBJ_SECTION = 0x10,
        OBJ_IN_COMBO = 0x40,
        OBJ_SUN_CAST_GATED = 0x400,
        OBJ_SUN_FULL_ALPHA = 0x800,
        OBJ_SUN_CAST_GATED2 = 0x1000,
        OBJ_MOVED = 0x2000,
        // Farther than everything else (a sky): its model joins the render lists behind every other
        // request instead of drawing in the walk, so what stands in front of it is drawn first and hides
        // it before it is shaded.
        OBJ_DRAWN_BEHIND = 0x4000,
        OBJ_HAS_MODEL = 0x20000000,
    };

    explicit CQvE3DObject(CQvE3DObject* parent = nullptr);
    CQvE3DObject(const CQvE3DObject& other);
    CQvE3DObject& operator=(const CQvE3DObject&) = delete;
    ~CQvE3DObject() override;

    CQvE3DObject* Get3DObject() override { return this; }
    int GetTag() const override;
    int GetSubTag() const override { return static_cast<int>(m_uTagWord & 0xFFFFu); }

    // Forgets the editor's hold, leaves the parent, deletes the children,
    // the model and the physics data.
    virtual void ClearHierarchy();
    virtual void SetModel(CQvEModel model);
    virtual void LoadModel(const char* file, const char* key);
    // LoadModel, unless the object already shows that file's model.
    void SetModelByName(const char* file, const char* key);
    // Attaches the model and one child object per child model.
    virtual void SetModelWithChildren(CQvEModel model);
    virtual void LoadModelWithChildren(const char* file, const char* key);
    virtual void RenderExtra() {}
    // Draws the model, then the children, then the following siblings.
    virtual void SubmitRender(const float* parentOpacity, const bool* fade, const void* shader);
    virtual void SetPosition(const CQvEVector3& world);
    virtual void SetRotation(const CQvEQuaternion& world);
    virtual void SetWorldMatrix(const CQvEMatrix& matrix);
    virtual CQvEVector3 GetDirection();
    // Object space; meaningful only with physics data.
    virtual void GetPivot(CQvEVector3& out);
    virtual void GetWorldPivot(CQvEVector3& out);
    virtual void GetLocalRotation(CQvEQuaternion& out) const { out = m_qLocalRotation; }
    // Sets the world rotation and puts the pivot on the point.
    virtual void PlaceAtPivot(const CQvEVector3& point, const CQvEQuaternion& rotation);
    virtual CQvE3DObject* FindChild(const char* name, int tag);
    // Rebuilt when stale.
    virtual const CQvEMatrix& GetWorldMatrix();
    virtual CQvE3DPhysiqueObject* GetPhysique() { return nullptr; }
    virtual const CQvEBox& GetLocalBounds();
    virtual const CQvESphere& GetBoundingSphere();
    virtual const CQvESphere& GetBoundingSphereCopy();
    virtual void InvalidatePosition();
    virtual void InvalidateRotation();
    virtual void InvalidateTransform();
    virtual bool IsLoaded() const;
    virtual bool IsVisible();
    virtual bool CastsShadow();
    virtual bool ReceivesShadow() { return false; }
    // How far below the world box, and behind the light-frame box, receivers
    // still take the shadow; used when above 0.
    virtual float GetShadowReachBelow() { return 1.0f; }
    virtual float GetShadowReachBehind() { return -1.0f; }
    // Vertical capsule of the 2-D body simulation.
    virtual void GetCapsule(SCapsule3D& out);
    virtual bool OverlapsBox(const CQvEBox& box);
    virtual bool OverlapsOrientedBox(const CQvEOrientedBox& box);
    virtual bool IntersectsBoxTree(const CQvEBoxTree& tree);
    virtual bool IntersectSegmentBounds(const CQvEVector3& from, const CQvEVector3& to, CQvEVector3& point,
                                        CQvEVector3& normal);
    virtual bool IntersectSegment(const CQvEVector3& from, const CQvEVector3& to, CQvEHitInfo& hit);
    virtual bool IntersectCapsule(const SCapsule3D& capsule, CQvEHitInfo& hit);
    virtual void GetCachedWorldPosition(CQvEVector3& out) const { out = m_vWorldPosition; }
    virtual void EnsureLocalBounds();
    virtual void ComputeWorldBounds();
    virtual void EnsureWorldBounds();
    virtual void EnsureBoundingSphere();
    virtual void CopyBoundingSphere() { m_tSphereCopy = m_tSphere; }
    // The animation's scalar channels A and B: what they mean is the object's business; a plain object keeps them.
    // Marks the object in the floor's walk grid itself; false leaves it to the floor.
    virtual bool StampIntoWalkGrid() { return false; }
    virtual void SetScalarA(float value) { m_fScalarA = value; }
    virtual void SetScalarB(float value) { m_fScalarB = value; }

    void AddChild(CQvE3DObject* child);
    // Takes the child out of the child list; it becomes a root.
    void RemoveChild(CQvE3DObject* child);
    void SetParentBone(CQvE3DObject* parent, int32_t bone);
    void SetLocalPosition(const CQvEVector3& position);
    void SetLocalRotation(const CQvEQuaternion& rotation);
    // A scale within 0.0001 of (1, 1, 1) is stored as exactly (1, 1, 1).
    void SetScale(const CQvEVector3& scale);
    void SetUniformScale(float scale);
    // Clamped to [0, 1], on the object and every attached child below it.
    void SetOpacityRecursive(float opacity);
    void SetWorldTransform(const CQvEMatrix& matrix);
    void SetTag(int tag) { m_uTagWord = (m_uTagWord & 0xFFFFu) | (static_cast<uint32_t>(tag) << 16); }
    CQvEVector3 GetWorldPosition();
    CQvEVector3 GetWorldScale();
    CQvE3DObject* FindByModelKey(const char* key);
    // Whether the object is drawn from the point; d2 is the squared distance
    // on the ground plane.
    bool IsWithinDrawDistance(const CQvEVector3& point, float& d2);
    bool IsNearCamera();
    // "<data>Models\<model file without extension>.aux\<key without MOD_>.ball.A".
    void GetBallTreeCachePath(CQvEString& out) const;
    // The model's box tree placed at this object; null when the model has none.
    CQvEBoxTree* UpdateBoxTree();
    // The model's ball tree placed at this object (built first when missing).
    CQvEBallTree* UpdateBallTree();
    void BuildBallTree(bool write);
    // A vertex of the model in model space: skinned with the current pose when the object has bones
    // and the model has skin weights, else as stored.
    CQvEVector3 GetCollisionVertex(uint32_t vertex);
    // Whether those vertices are this object's model's stored positions and its pose moves them.
    bool SkinsVertices(const CQvEVector3* vertices);
    // The face's triangle from its vertices' collision positions.
    void BuildFaceTriangle(uint32_t face, CQvETriangleEx& out, uint32_t kind);
    // The face's collision corners placed at the world matrix; a face past the model gives the origin.
    void GetWorldFaceCorners(uint32_t face, CQvEVector3 corners[3]);
    // Points the interface at this object's model: its vertices and faces, skinned through this object,
    // placed at its world matrix.
    void FeedMeshInterface(CQvEMeshInterfaceEx<CQvEVector3>& mesh);
    // Sets the receiving answer of the shadow link, and of the descendants.
    void ApplyRecursive(bool receives, bool recursive);
    // Flag 0x2000, the move stamp and a fresh visibility test.
    void MarkMoved();

    CQvEMatrix m_mLocal;
    CQvEMatrix m_mWorld;
    CQvEQuaternion m_qLocalRotation;
    CQvEVector3 m_vLocalPosition;
    CQvEVector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fOpacity = 1.0f;
    uint32_t m_uWorldStamp = 0;
    // Upper half: tag; lower half: sub-tag.
    uint32_t m_uTagWord = 0xFFFF0000u;
    CQvE3DObject* m_pParent = nullptr;
    float m_fScalarA = 1.0f;
    float m_fScalarB = 0.0f;
    int32_t m_iParentBone = -1;
    // First and last packed cell of the scene's container.
    uint32_t m_uContainerCells[2] = {0, 0};
    uint32_t m_uQueryStamp = 0;
    uint32_t m_uMoveStamp = 0;
    uint32_t m_uObjectFlags = 0;
    CQvEModel m_tModel;
    CQvEPhysicsData* m_pPhysicsData = nullptr;
    CQvEBox m_tLocalBounds;
    CQvEBox m_tWorldBox;
    CQvEOrientedBox m_tWorldOBox;
    CQvESphere m_tSphere;
    CQvESphere m_tSphereCopy;
    CQvEVector3 m_vWorldPosition;
    CQvEQuaternion m_qWorldRotation;
    CQvEVector3 m_vForward;
    float m_fCapsuleFactor = 0.4f;
    uint32_t m_uVisibilityStamp = 0;
    bool m_bVisibleInPass = false;
    bool m_bVisibleInFrame = false;
    CQvE3DObject* m_pFirstChild = nullptr;
    CQvE3DObject* m_pNextSibling = nullptr;
    CQvEShadowLink m_tShadowLink;

protected:
    // The local position that puts the object at the world point.
    void DeriveLocalPosition(const CQvEVector3& world);
    // False when the world matrix must be rebuilt; else the chain's stamp.
    bool GetChainStamp(uint32_t& stamp);
    void RebuildWorldMatrix();
    // The matrix of the parent's bone this object hangs from.
    CQvEMatrix GetParentBoneMatrix();
    void DeleteChildren();
    // The caches that a move, a turn or both make out of date.
    void InvalidateCaches(bool position, bool rotation);
};

// The "invalid" mark of cached floats: the first one holds all bits set.
inline void QvInvalidate(float& first) { first = QV_UNDEFINED_FLOAT_VALUE; }
inline bool QvIsInvalid(const float& first) { return IsUndefinedFloat(first); }
