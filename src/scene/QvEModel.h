// Handle of a shared model resource (geometry, draw groups, child models).
#pragma once

#include <cstdint>

#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/QvEMath.h"
#include "scene/QvEGeometryTree.h"

class CQvE3DObject;
class CQvEBoxTree;
class CQvEModelResource;
class CQvESkeleton;

// Pending: models, their cache, loader and drawing; until then every handle is the empty model.
class CQvEModel
{
public:
    CQvEModel() = default;

    // Loads (or finds in the cache) the model of the file and sub-model key.
    static CQvEModel Load(const char* file, const char* key);
    // The sub-model key that Load derives from the file and the key.
    static CQvEString MakeKey(const char* file, const char* key);
    // Guards the cache and every model reference count.
    static CQvEReadWriteLock& GetLock();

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
    void RenderObject(CQvE3DObject* object, float alpha, uint32_t flags, const void* shader) const;
    // The resource's box tree (null when it has none).
    CQvEBoxTree* GetBoxTree() const;
    // The resource's ball tree (null when it has none); setting one frees the previous.
    CQvEBallTree* GetBallTree() const;
    void SetBallTree(CQvEBallTree* tree) const;
    // Pending: the model's bones; null until models load their skeletons.
    const CQvESkeleton* GetSkeleton() const;

    bool operator==(const CQvEModel& o) const { return m_pResource == o.m_pResource; }
    bool operator!=(const CQvEModel& o) const { return m_pResource != o.m_pResource; }

private:
    CQvEModelResource* m_pResource = nullptr;
};
