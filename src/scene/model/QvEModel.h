// Handle of a shared model resource (geometry, draw groups, child models).
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "scene/trees/QvEGeometryTree.h"

class CQvE3DObject;
class CQvEBoxTree;
class CQvEModelResource;
class CQvESkeleton;
class CQvEArrayBit;

// A counted reference to a cached model resource. Every handle made after
// the cache exists refers to a resource, at least the shared empty model;
// copies, assignment and destruction keep the counts under the cache's lock.
class CQvEModel
{
public:
    // A hierarchy root record of a model file, decoded.
    struct QOMHeader
    {
        char m_szName[33] = {};
        uint32_t m_uOffset = 0;
    };
    // One skin influence while a model loads: constant register, weight and
    // the vertex position in the bone's space.
    struct VertexBone
    {
        float m_fRegister = 0.0f;
        float m_fWeight = 0.0f;
        CQvEVector3 m_vOffset;
    };
    // One vertex record of a skin section, decoded: up to eight influences
    // of (position in bone space times weight, weight).
    struct VertexBoneData
    {
        uint32_t m_uVertex = 0;
        uint8_t m_aBones[8] = {};
        CQvEVector4 m_aInfluences[8];
    };
    struct VertexBoneGroupData
    {
        uint32_t m_uInfluences = 0;
        uint32_t m_uCount = 0;
    };
    // The influences that reach one bone, in parallel arrays.
    struct BoneData
    {
        TQvEDArray<CQvEVector3> m_arrPositions;
        TQvEDArray<CQvEVector3> m_arrOffsets;
        TQvEDArray<float> m_arrWeights;
        TQvEDArray<uint32_t> m_arrVertices;
        TQvEDArray<uint32_t> m_arrSlots;
    };

    CQvEModel();
    CQvEModel(const CQvEModel& other);
    CQvEModel& operator=(const CQvEModel& other);
    ~CQvEModel();

    // A handle that refers to the sub-model `key` of `file` (empty key: the
    // file's own model), loading it when it is not cached.
    static CQvEModel Load(const char* file, const char* key);
    // Makes this handle refer to that model.
    CQvEModel& LoadInto(const char* file, const char* key);
    // The sub-model key that Load derives from the file and the key.
    static CQvEString MakeKey(const char* file, const char* key);
    static bool IsCached(const char* file, const char* key);
    // Deletes unused cached resources (or, with false, every resource).
    static void PurgeCache(bool onlyUnused);
    // Creates the cache; until then handles stay empty and Load does nothing.
    static void CreateCache();
    // Set at shutdown: releases do nothing while the cache is purged.
    static void SuspendReleases(bool suspend);
    // Kept for callers that bracket handle changes; the cache itself is
    // guarded by a lock of its own that may be taken while this one is held.
    static CQvEReadWriteLock& GetLock();
    // Calls `fn` for every resource of the cache, under the cache's lock.
    static void ForEachResource(void (*fn)(CQvEModelResource& resource, void* user), void* user);

    // Drops the reference without taking the lock (the caller holds the cache lock).
    void Release();
    // Drops the reference under the lock and leaves the handle empty.
    void Clear();

    bool IsEmpty() const { return m_pResource == nullptr; }
    bool IsLoaded() const;
    const char* GetKey() const;
    const char* GetFileName() const;
    // Whether the model has draw groups or child models.
    bool HasGeometry() const;
    uint32_t GetChildCount() const;
    CQvEModel GetChild(uint32_t index) const;
    // The child model's bone of its parent (-1: none) and its local placement.
    int32_t GetParentBone() const;
    CQvEMatrix GetLocalMatrix() const;
    CQvEBox GetBoundingBox() const;
    CQvESphere GetBoundingSphere() const;
    void ComputeBounds() const;
    void GetHierarchyBox(CQvEBox& out) const;
    void RenderObject(CQvE3DObject* object, float alpha, uint32_t flags, const void* shader) const;
    // Draw flags: opaque groups, blending groups, now (never deferred), every group here.
    static constexpr uint32_t DRAW_OPAQUE = 0x1;
    static constexpr uint32_t DRAW_BLENDING = 0x2;
    static constexpr uint32_t DRAW_NOW = 0x4;
    static constexpr uint32_t DRAW_ALL_HERE = 0x8;
    void Render(const CQvEMatrix& world, const CQvEMatrix* palette, float alpha, uint32_t flags,
                const void* shader) const;
    void RenderInFrontOfCamera(const CQvEMatrix& world, const CQvEMatrix* palette, float alpha, uint32_t flags,
                               const void* shader) const;
    bool HasBlendingGroup() const;
    // Copies the source model into this handle's resource; each group gets a shader of its own.
    void CopyWithOwnShaders(const CQvEModel& source) const;
    // The resource's box tree (null when it has none).
    CQvEBoxTree* GetBoxTree() const;
    // The resource's ball tree (null when it has none); setting one frees the previous.
    CQvEBallTree* GetBallTree() const;
    void SetBallTree(CQvEBallTree* tree) const;
    // The model's bones (empty for a model without a skeleton); null for an empty handle.
    const CQvESkeleton* GetSkeleton() const;
    // Makes this handle refer to a new, empty resource with a generated
    // name that no other resource of the run has (geometry built at run time).
    void CreateUnique();
    // Builds (or rebuilds) the model's shadow-volume mesh, creating the volume model when missing.
    void ComputeShadowVolume() const;

    // Turns the geometry appended after the last draw group into a group with that shader.
    void CloseGroup(const char* shader) const;
    // Merges vertices of equal position inside each group and drops unused ones.
    void WeldGroups() const;
    // Drops the marked triangles (none: only what no group uses), then the
    // vertices and groups left without triangles.
    void Compact(const CQvEArrayBit* triangles) const;
    void RemoveChild(uint32_t index, bool swapWithLast) const;

    CQvEModelResource* GetResource() const { return m_pResource; }

    bool operator==(const CQvEModel& o) const { return m_pResource == o.m_pResource; }
    bool operator!=(const CQvEModel& o) const { return m_pResource != o.m_pResource; }

private:
    friend class CQvEModelCache;
    CQvEModelResource* m_pResource = nullptr;
};

// Whether the model cache holds an entry for the model name and mod key, as
// Load would file it; loads nothing.
inline bool IsModelCached(const char* name, const char* modKey) { return CQvEModel::IsCached(name, modKey); }
