#include "scene/QvEModel.h"

CQvEModel CQvEModel::Load(const char*, const char*)
{
    // Pending: finds the model in the cache or reads it from its file.
    return CQvEModel();
}

CQvEString CQvEModel::MakeKey(const char*, const char* key)
{
    // Pending: the key of a model file ("MOD_" followed by the file's title) or of its sub-model.
    return CQvEString(key ? key : "");
}

CQvEReadWriteLock& CQvEModel::GetLock()
{
    static CQvEReadWriteLock lock;
    return lock;
}

bool CQvEModel::IsLoaded() const
{
    // Pending: whether the model's geometry is resident; the empty model has nothing to load.
    return true;
}

const char* CQvEModel::GetKey() const
{
    // Pending: the model's key.
    return "";
}

const char* CQvEModel::GetFileName() const
{
    // Pending: the model's file name.
    return "";
}

bool CQvEModel::HasGeometry() const
{
    // Pending: draw groups or child models of the model.
    return false;
}

uint32_t CQvEModel::GetChildCount() const
{
    // Pending: the model's child models.
    return 0;
}

CQvEModel CQvEModel::GetChild(uint32_t) const
{
    // Pending: a child model of the model.
    return CQvEModel();
}

int32_t CQvEModel::GetParentBone() const
{
    // Pending: the bone of the parent that a child model hangs from.
    return -1;
}

CQvEMatrix CQvEModel::GetLocalMatrix() const
{
    // Pending: a child model's placement relative to its parent.
    return CQvEMatrix();
}

CQvEBox CQvEModel::GetBoundingBox() const
{
    // Pending: the model's bounds; the empty model has none.
    return CQvEBox();
}

CQvESphere CQvEModel::GetBoundingSphere() const
{
    // Pending: the model's bounding sphere.
    return CQvESphere();
}

void CQvEModel::RenderObject(CQvE3DObject*, float, uint32_t, const void*) const
{
    // Pending: draws the model's groups at the object, now or through the batch renderer.
}

CQvEBallTree* CQvEModel::GetBallTree() const
{
    // Pending: the ball tree the model resource owns.
    return nullptr;
}

void CQvEModel::SetBallTree(CQvEBallTree* tree) const
{
    // Pending: the model resource keeps the tree and frees the one it had; without a resource nothing keeps it.
    delete tree;
}

CQvEBoxTree* CQvEModel::GetBoxTree() const
{
    // Pending: the box tree the model resource owns.
    return nullptr;
}

const CQvESkeleton* CQvEModel::GetSkeleton() const
{
    // Pending: the bones of the model resource.
    return nullptr;
}
