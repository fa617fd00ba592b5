// Model handles and the shared resource cache.
#include "scene/model/QvEModel.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "core/QvECrc32.h"
#include "platform/win/Time.h"
#include "scene/QvE3DObject.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/model/QvEModelLoader.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEModelBoxTree.h"

SQvEModelDrawHooks g_tModelDrawHooks;

// The cache: resource list, free pool and the map from the hash pair. The
// lock is recursive because releasing a resource releases its children.
class CQvEModelCache
{
public:
    std::recursive_mutex m_tMutex;
    TQvEDArray<CQvEModelResource*> m_arrList;
    TQvEDArray<CQvEModelResource*> m_arrFree;
    std::map<std::pair<uint32_t, uint32_t>, CQvEModelResource*>* m_pMap = nullptr;
    bool m_bSuspended = false;

    // Never destroyed: handles in static objects may outlive every other static.
    static CQvEModelCache& Get()
    {
        static CQvEModelCache* cache = new CQvEModelCache();
        return *cache;
    }

    static void AddRef(CQvEModelResource* res)
    {
        if (res)
            ++res->m_iRefs;
    }

    void RemoveFromList(CQvEModelResource* res)
    {
        const uint32_t i = static_cast<uint32_t>(res->m_iIndex);
        if (i < m_arrList.count && m_arrList[i] == res)
        {
            m_arrList.RemoveAt(i, true);
            if (i < m_arrList.count)
                m_arrList[i]->m_iIndex = static_cast<int32_t>(i);
        }
        if (m_pMap)
        {
            auto it = m_pMap->find({res->m_uNameHash, res->m_uKeyHash});
            if (it != m_pMap->end() && it->second == res)
            {
                m_pMap->erase(it);
                return;
            }
            // A twin may have stored other hashes than those it was entered under.
            for (it = m_pMap->begin(); it != m_pMap->end(); ++it)
            {
                if (it->second == res)
                {
                    m_pMap->erase(it);
                    return;
                }
            }
        }
    }

    CQvEModelResource* TakeFresh()
    {
        CQvEModelResource* res;
        if (m_arrFree.count)
        {
            res = m_arrFree[m_arrFree.count - 1];
            --m_arrFree.count;
        }
        else
        {
            res = new CQvEModelResource();
        }
        res->Reset();
        res->m_iIndex = static_cast<int32_t>(m_arrList.count);
        return res;
    }

    void Register(CQvEModelResource* res)
    {
        res->m_iIndex = static_cast<int32_t>(m_arrList.count);
        m_arrList.Append(res);
        (*m_pMap)[{res->m_uNameHash, res->m_uKeyHash}] = res;
    }
};

namespace {

uint32_t HashUpper(const CQvEString& text)
{
    CQvEString upper;
    upper.AssignUpper(text);
    return Crc32String(upper);
}

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const int ca = static_cast<unsigned char>(*a);
        const int cb = static_cast<unsigned char>(*b);
        const int ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
        const int ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
        if (ua != ub)
            return false;
        if (!ca)
            return true;
    }
}

} // namespace

// --- handle -----------------------------------------------------------------

CQvEModel::CQvEModel() { LoadInto("", ""); }

CQvEModel::CQvEModel(const CQvEModel& other)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    m_pResource = other.m_pResource;
    CQvEModelCache::AddRef(m_pResource);
}

CQvEModel& CQvEModel::operator=(const CQvEModel& other)
{
    if (this == &other)
        return *this;
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    CQvEModelResource* fresh = other.m_pResource;
    CQvEModelCache::AddRef(fresh);
    Release();
    m_pResource = fresh;
    return *this;
}

CQvEModel::~CQvEModel() { Clear(); }

void CQvEModel::Release()
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    CQvEModelResource* res = m_pResource;
    if (!res || cache.m_bSuspended || res->m_iRefs == 0)
        return;
    if (--res->m_iRefs == 0 && (res->m_uFlags & QV_MODEL_NO_FILE))
    {
        cache.RemoveFromList(res);
        // Its children and shadow model go now, not when it is reused.
        res->Reset();
        cache.m_arrFree.Append(res);
    }
}

void CQvEModel::Clear()
{
    if (!m_pResource)
        return;
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    Release();
    m_pResource = nullptr;
}

CQvEReadWriteLock& CQvEModel::GetLock()
{
    // Never destroyed: the scene's common objects still take it while the program's statics are torn down.
    static CQvEReadWriteLock* const lock = new CQvEReadWriteLock;
    return *lock;
}

void CQvEModel::ForEachResource(void (*fn)(CQvEModelResource& resource, void* user), void* user)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    for (uint32_t i = 0; i < cache.m_arrList.count; ++i)
        fn(*cache.m_arrList[i], user);
}

void CQvEModel::CreateCache()
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    if (!cache.m_pMap)
        cache.m_pMap = new std::map<std::pair<uint32_t, uint32_t>, CQvEModelResource*>();
}

void CQvEModel::SuspendReleases(bool suspend)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    cache.m_bSuspended = suspend;
}

CQvEString CQvEModel::MakeKey(const char* file, const char* key)
{
    if (!file)
        file = "";
    CQvEString out;
    if (key && *key)
    {
        out.AssignSubstring(key, 0, static_cast<unsigned>(strnlen(key, 31)));
        return out;
    }
    const char* title = std::strrchr(file, '\\');
    title = title ? title + 1 : file;
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "MOD_%s", title);
    if (char* dot = std::strrchr(buffer, '.'))
        *dot = '\0';
    out = buffer;
    return out;
}

bool CQvEModel::IsCached(const char* file, const char* key)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    if (!cache.m_pMap)
        return false;
    const uint32_t nameHash = HashUpper(CQvEString(file ? file : ""));
    const uint32_t keyHash = HashUpper(MakeKey(file, key));
    return cache.m_pMap->count({nameHash, keyHash}) != 0;
}

CQvEModel CQvEModel::Load(const char* file, const char* key)
{
    CQvEModel model;
    model.LoadInto(file, key);
    return model;
}

CQvEModel& CQvEModel::LoadInto(const char* file, const char* key)
{
    if (!file)
        file = "";
    if (!key)
        key = "";
    const CQvEString sKey = MakeKey(file, key);
    if (m_pResource && EqualNoCase(m_pResource->m_sName.c_str(), file) &&
        EqualNoCase(m_pResource->m_sKey.c_str(), sKey.c_str()))
        return *this;

    CQvEModelCache& cache = CQvEModelCache::Get();
    CQvEModelResource* res = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
        Release();
        m_pResource = nullptr;
        if (!cache.m_pMap)
            return *this;
        const CQvEString sName(file);
        const uint32_t nameHash = HashUpper(sName);
        const uint32_t keyHash = HashUpper(sKey);
        auto it = cache.m_pMap->find({nameHash, keyHash});
        if (it != cache.m_pMap->end())
        {
            m_pResource = it->second;
            ++m_pResource->m_iRefs;
            return *this;
        }
        res = cache.TakeFresh();
        res->m_iRefs = 1;
        res->m_sName = sName;
        res->m_sKey = sKey;
        res->m_uNameHash = nameHash;
        res->m_uKeyHash = keyHash;
        cache.Register(res);
        m_pResource = res;
    }
    // The file is read outside the lock; the handle holds the new resource.
    LoadModelResource(*res, file, key);
    return *this;
}

void CQvEModel::PurgeCache(bool onlyUnused)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::unique_lock<std::recursive_mutex> guard(cache.m_tMutex);
    if (!onlyUnused)
    {
        while (cache.m_arrFree.count)
        {
            CQvEModelResource* res = cache.m_arrFree[--cache.m_arrFree.count];
            delete res;
        }
    }
    for (uint32_t i = cache.m_arrList.count; i-- > 0;)
    {
        if (i >= cache.m_arrList.count)
            continue;
        CQvEModelResource* res = cache.m_arrList[i];
        if (onlyUnused && res->m_iRefs != 0)
            continue;
        cache.RemoveFromList(res);
        // Destroying releases its children, which may empty the list further.
        delete res;
    }
}

CQvEModelResource* TakeUnregisteredModelResource()
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    return cache.TakeFresh();
}

void ReturnModelResource(CQvEModelResource* res)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    res->Reset();
    cache.m_arrFree.Append(res);
}

void RegisterModelResource(CQvEModelResource* res)
{
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    if (!cache.m_pMap)
    {
        res->Reset();
        cache.m_arrFree.Append(res);
        return;
    }
    res->m_iRefs = 0;
    // An entry already under these hashes keeps them.
    if (cache.m_pMap->count({res->m_uNameHash, res->m_uKeyHash}))
    {
        res->Reset();
        cache.m_arrFree.Append(res);
        return;
    }
    cache.Register(res);
}

// --- accessors --------------------------------------------------------------

bool CQvEModel::IsLoaded() const
{
    const CQvEModelResource* res = m_pResource;
    if (!res || res->m_tMesh.m_arrPositions.count == 0)
        return true;
    if (g_tModelDrawHooks.groupLoaded)
        for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            if (!g_tModelDrawHooks.groupLoaded(group))
                return false;
    for (const CQvEModelChild& child : res->m_arrChildren)
        if (!child.m_hModel.IsLoaded())
            return false;
    return true;
}

const char* CQvEModel::GetKey() const { return m_pResource ? m_pResource->m_sKey.c_str() : ""; }

const char* CQvEModel::GetFileName() const { return m_pResource ? m_pResource->m_sName.c_str() : ""; }

bool CQvEModel::HasGeometry() const
{
    return m_pResource && (m_pResource->m_arrGroups.count || m_pResource->m_arrChildren.count);
}

uint32_t CQvEModel::GetChildCount() const { return m_pResource ? m_pResource->m_arrChildren.count : 0; }

CQvEModel CQvEModel::GetChild(uint32_t index) const
{
    if (!m_pResource || index >= m_pResource->m_arrChildren.count)
        return CQvEModel();
    return m_pResource->m_arrChildren[index].m_hModel;
}

int32_t CQvEModel::GetParentBone() const { return m_pResource ? m_pResource->m_iParentBone : -1; }

CQvEMatrix CQvEModel::GetLocalMatrix() const { return m_pResource ? m_pResource->m_mLocal : CQvEMatrix(); }

CQvEBox CQvEModel::GetBoundingBox() const { return m_pResource ? m_pResource->m_tBox : CQvEBox(); }

CQvESphere CQvEModel::GetBoundingSphere() const { return m_pResource ? m_pResource->m_tSphere : CQvESphere(); }

void CQvEModel::ComputeBounds() const
{
    if (m_pResource)
        m_pResource->ComputeBounds();
}

void CQvEModel::GetHierarchyBox(CQvEBox& out) const
{
    out = GetBoundingBox();
    if (!m_pResource)
        return;
    for (const CQvEModelChild& child : m_pResource->m_arrChildren)
    {
        CQvEBox box;
        child.m_hModel.GetHierarchyBox(box);
        if (box.min.x > box.max.x)
            continue;
        CQvEBox moved;
        for (int c = 0; c < 8; ++c)
        {
            CQvEVector3 p((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                          (c & 4) ? box.max.z : box.min.z);
            p.TransformCoord(child.m_mLocal);
            moved.AddPoint(p);
        }
        out.Merge(moved);
    }
}

void CQvEModel::RenderObject(CQvE3DObject* object, float alpha, uint32_t flags, const void* shader) const
{
    if (!object)
        return;
    if (!(flags & DRAW_NOW) && !shader)
    {
        if (alpha < 1.0f)
        {
            if (g_tModelDrawHooks.queueObject)
                g_tModelDrawHooks.queueObject(object, alpha, 0xFFFFFFFFu);
            return;
        }
        if ((flags & DRAW_BLENDING) && HasBlendingGroup())
        {
            if (g_tModelDrawHooks.queueObject)
                g_tModelDrawHooks.queueObject(object, alpha, DRAW_BLENDING);
            flags &= ~DRAW_BLENDING;
        }
    }
    // The palette of the object's bones: one 4x3 block of rows per bone.
    std::vector<CQvEMatrix> palette;
    if (CQvE3DPhysiqueObject* physique = object->GetPhysique())
    {
        physique->UpdateBones();
        const CQvEModelResource* res = m_pResource;
        const uint32_t bones = physique->GetBoneCount();
        // The drawing reads one matrix for every bone of the model; bones the physique lacks stay still.
        palette.resize(std::max<size_t>(bones, res ? res->m_arrBones.count : 0));
        for (uint32_t b = 0; b < bones; ++b)
        {
            const CQvEMatrix model = physique->GetBoneModelMatrix(int32_t(b));
            palette[b] = res && b < res->m_arrBones.count ? res->m_arrBones[b].m_mBind * model : model;
        }
    }
    Render(object->GetWorldMatrix(), palette.empty() ? nullptr : palette.data(), alpha, flags | DRAW_NOW, shader);
}

void CQvEModel::Render(const CQvEMatrix& world, const CQvEMatrix* palette, float alpha, uint32_t flags,
                       const void* shader) const
{
    if (g_tModelDrawHooks.render && m_pResource && m_pResource->m_tMesh.m_arrPositions.count > 0)
        g_tModelDrawHooks.render(*this, world, palette, alpha, flags, shader);
}

void CQvEModel::RenderInFrontOfCamera(const CQvEMatrix& world, const CQvEMatrix* palette, float alpha, uint32_t flags,
                                      const void* shader) const
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera || !m_pResource)
        return;
    const float t = std::max(camera->m_fTanHalfFovH, camera->m_fTanHalfFovV);
    const CQvEBox& box = m_pResource->m_tBox;
    const float e = std::max(box.max.x - box.min.x, std::max(box.max.y - box.min.y, box.max.z - box.min.z));
    const CQvEVector3 eye = camera->GetWorldPosition();
    CQvEVector3 towards = camera->GetTarget() - eye;
    float length = 0.0f;
    towards.NormalizeKeepLength(length);
    const CQvEVector3 at = t > 0.0f ? eye + towards * (e / t) : eye;
    CQvEMatrix m = world;
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    Render(m, palette, alpha, flags, shader);
}

bool CQvEModel::HasBlendingGroup() const
{
    if (!m_pResource || !g_tModelDrawHooks.groupBlends)
        return false;
    for (const CQvEModelResource::IndexGroup& group : m_pResource->m_arrGroups)
        if (g_tModelDrawHooks.groupBlends(group))
            return true;
    return false;
}

void CQvEModel::CopyWithOwnShaders(const CQvEModel& source) const
{
    if (!m_pResource || !source.m_pResource)
        return;
    m_pResource->Copy(*source.m_pResource);
    if (!g_tModelLoadHooks.makeOwnShader)
        return;
    for (uint32_t j = 0; j < m_pResource->m_arrGroups.count; ++j)
    {
        CQvEModelResource::IndexGroup& group = m_pResource->m_arrGroups[j];
        CQvEString name;
        name.Format("%s_%d", m_pResource->m_sKey.c_str(), static_cast<int>(j));
        if (g_tModelLoadHooks.makeOwnShader(group.m_hShader.c_str(), name.c_str()))
            group.m_hShader = name;
    }
}

CQvEBallTree* CQvEModel::GetBallTree() const { return m_pResource ? m_pResource->m_tTrees.m_pBallTree : nullptr; }

void CQvEModel::SetBallTree(CQvEBallTree* tree) const
{
    if (!m_pResource)
    {
        delete tree;
        return;
    }
    if (m_pResource->m_tTrees.m_pBallTree != tree)
        m_pResource->m_tTrees.DeleteBallTree();
    m_pResource->m_tTrees.m_pBallTree = tree;
}

CQvEBoxTree* CQvEModel::GetBoxTree() const { return m_pResource ? GetModelBoxTree(*m_pResource) : nullptr; }

const CQvESkeleton* CQvEModel::GetSkeleton() const
{
    if (!m_pResource)
        return nullptr;
    CQvEModelCache& cache = CQvEModelCache::Get();
    std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
    return &m_pResource->BuildSkeleton();
}

void CQvEModel::CreateUnique()
{
    static std::atomic<uint32_t> counter{0};
    const uint32_t n = ++counter;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    plat::gmtime_s(&utc, &now);
    char name[64];
    std::snprintf(name, sizeof(name), "%02d%02d%02d%02d%02d%02d_%u", utc.tm_year % 100, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, n);
    if (m_pResource)
    {
        CQvEModelCache& cache = CQvEModelCache::Get();
        std::lock_guard<std::recursive_mutex> guard(cache.m_tMutex);
        m_pResource->m_uFlags |= QV_MODEL_NO_FILE;
    }
    LoadInto(name, "");
}
