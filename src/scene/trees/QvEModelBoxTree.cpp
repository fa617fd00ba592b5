// The model's box tree: built on demand or read from the cache file beside
// the model.
#include <cmath>

#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/files/QvEFileManager.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEModelBoxTree.h"

namespace {

CQvEString& DataRoot()
{
    static CQvEString root;
    return root;
}

} // namespace

// Hands the tree the resource's arrays, as the build and the cache read
// both expect them.
void BindModelBoxTree(CQvEBoxTree& tree, CQvEModelResource& res)
{
    tree.SetOwner(nullptr);
    tree.SetName(res.m_sKey.c_str());
    tree.SetVertices(res.m_tMesh.m_arrPositions.data, res.m_tMesh.m_arrPositions.count);
    const uint32_t count = res.m_tMesh.m_arrIndices.count;
    tree.SetIndices(res.m_tMesh.m_arrIndices.data, &count);
}

namespace {

void SetMethod(CQvEBoxTree& tree, bool quick)
{
    if (quick)
        tree.m_uBuildFlags = (tree.m_uBuildFlags | QV_BOXTREE_QUICK) & ~QV_BOXTREE_SMART;
    else
        tree.m_uBuildFlags = (tree.m_uBuildFlags | QV_BOXTREE_SMART) & ~QV_BOXTREE_QUICK;
}

} // namespace

void SetModelDataRoot(const char* root) { DataRoot() = root; }

const CQvEString& GetModelDataRoot() { return DataRoot(); }

CQvEObjTreesList::~CQvEObjTreesList()
{
    DeleteBoxTree();
    DeleteBallTree();
}

void CQvEObjTreesList::DeleteBoxTree()
{
    delete m_pBoxTree;
    m_pBoxTree = nullptr;
}

void CQvEObjTreesList::DeleteBallTree()
{
    delete m_pBallTree;
    m_pBallTree = nullptr;
}

CQvEBoxTree* GetModelBoxTree(CQvEModelResource& res)
{
    if (res.m_tTrees.m_pBoxTree)
        return res.m_tTrees.m_pBoxTree;

    CQvEBoxTree* tree = new CQvEBoxTree();
    res.m_tTrees.m_pBoxTree = tree;
    BindModelBoxTree(*tree, res);
    const bool quick = (res.m_uFlags & QV_MODEL_QUICK_BOXTREE) != 0;
    SetMethod(*tree, quick);
    const uint64_t start = QvETimeStamp();
    tree->Build(true);
    const double seconds = static_cast<double>(QvETimeStamp() - start) * g_dSecondsPerTick;
    if (seconds >= 0.1)
    {
        LogPrintf("#*[Timing] CQvEModel::GetBoxTree %s %s (%d tris) en %.2f seg\n", res.m_sKey.c_str(),
                  quick ? "quick" : "smart", static_cast<int>(res.m_tMesh.m_arrIndices.count / 3), seconds);
    }
    return tree;
}

void RebuildModelBoxTree(CQvEModelResource& res, bool smart)
{
    if (!res.m_tTrees.m_pBoxTree)
        res.m_tTrees.m_pBoxTree = new CQvEBoxTree();
    CQvEBoxTree& tree = *res.m_tTrees.m_pBoxTree;
    BindModelBoxTree(tree, res);
    SetMethod(tree, !smart);
    tree.Build(true);
    res.m_uFlags &= ~QV_MODEL_TREES_DIRTY;
}

void GetModelBoxTreeCachePath(const CQvEModelResource& res, CQvEString& out)
{
    out.Format("%sModels\\%s", GetModelDataRoot().c_str(), res.m_sName.c_str());
    out.RemoveExtension();
    out.AppendFormat("_%s.boxt", res.m_sKey.c_str());
}

bool LoadModelBoxTreeCache(CQvEModelResource& res)
{
    const CQvEString modelPath =
        CQvEString::FromFormat("%sModels\\%s", GetModelDataRoot().c_str(), res.m_sName.c_str());
    CQvEString cachePath;
    GetModelBoxTreeCachePath(res, cachePath);
    // Out of date: older than the model file, or missing.
    if (CQvEFileManager::IsFileOlder(cachePath.c_str(), modelPath.c_str()))
        return false;
    CQvEFile* file = CQvEFileManager::Open(cachePath.c_str(), QVFILE_READ, true);
    if (!file)
        return false;

    res.m_tTrees.DeleteBoxTree();
    CQvEBoxTree* tree = new CQvEBoxTree();
    res.m_tTrees.m_pBoxTree = tree;
    BindModelBoxTree(*tree, res);
    const bool read = tree->Read(file);
    file->Close();
    if (!read || !(tree->m_tBox == res.m_tBox))
    {
        res.m_tTrees.DeleteBoxTree();
        return false;
    }
    return true;
}
