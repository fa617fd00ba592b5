#include "editor/floor/QvESection.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/QvEThreadPool.h"
#include "editor/floor/QvEFloor.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"

CQvESection::CQvESection()
{
    // Sections are rebuilt from the floor: never picked by the editor nor stood on.
    m_uObjectFlags &= ~(1u | OBJ_IN_FLOOR);
    m_tCollisionModel.CreateUnique();
    m_tRenderModel.CreateUnique();
}

CQvESection::~CQvESection()
{
    // The render model borrows the collision model's box tree.
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    if (CQvEModelResource* render = m_tRenderModel.GetResource())
        if (CQvEModelResource* collision = m_tCollisionModel.GetResource())
            if (render != collision && render->m_tTrees.m_pBoxTree == collision->m_tTrees.m_pBoxTree)
                render->m_tTrees.m_pBoxTree = nullptr;
    m_tModel = CQvEModel();
    m_tRenderModel = CQvEModel();
    m_tCollisionModel = CQvEModel();
    lock.UnlockWrite();
}

void CQvESection::UploadModel(const CQvEModel& model)
{
    CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    const bool dynamic = (res->m_uFlags & QV_MODEL_DYNAMIC_STREAMS) != 0;
    if (g_pQvED3DDevice && g_pQvED3DDevice->GetDevice())
    {
        if (!res->m_pStreams)
            res->m_pStreams = new CQvEVertexStreams;
        res->m_pStreams->Upload(res->m_tMesh, dynamic);
        res->m_uFlags &= ~QV_MODEL_STREAMS_STALE;
    }
    else
    {
        // No device yet: the first draw uploads.
        res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    }
}

namespace {

// A worker of the sections' own for their trees, one tree at a time. Not the
// thread pool: its workers pin the submitting thread to the first processor.
class CTreeWorker
{
public:
    static CTreeWorker& Get()
    {
        static CTreeWorker worker;
        return worker;
    }
    ~CTreeWorker()
    {
        {
            std::lock_guard<std::mutex> lock(m_tMutex);
            m_bStop = true;
        }
        m_tWake.notify_all();
        if (m_tThread.joinable())
            m_tThread.join();
    }
    // Returns at once; the tree is built when Finish returns.
    void Begin(CQvEModelResource* res)
    {
        // One job at a time: a tree still pending is finished first.
        Finish();
        std::unique_lock<std::mutex> lock(m_tMutex);
        if (g_bThreadPoolEnabled && !m_tThread.joinable())
        {
            try
            {
                m_tThread = std::thread([this] { Run(); });
            }
            catch (const std::system_error&)
            {
                // No thread to be had: Finish builds it.
            }
        }
        m_pJob = res;
        m_bDone = false;
        if (m_tThread.joinable())
            m_tWake.notify_all();
    }
    void Finish()
    {
        std::unique_lock<std::mutex> lock(m_tMutex);
        // Not started yet: built here rather than waiting for the worker to wake.
        if (CQvEModelResource* job = m_pJob)
        {
            m_pJob = nullptr;
            lock.unlock();
            RebuildModelBoxTree(*job, false);
            lock.lock();
            m_bDone = true;
        }
        m_tDone.wait(lock, [this] { return m_bDone; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_tMutex);
        for (;;)
        {
            m_tWake.wait(lock, [this] { return m_bStop || m_pJob; });
            if (m_bStop)
                return;
            CQvEModelResource* job = m_pJob;
            m_pJob = nullptr;
            lock.unlock();
            RebuildModelBoxTree(*job, false);
            lock.lock();
            m_bDone = true;
            m_tDone.notify_all();
        }
    }

    std::mutex m_tMutex;
    std::condition_variable m_tWake, m_tDone;
    std::thread m_tThread;
    CQvEModelResource* m_pJob = nullptr;
    bool m_bDone = true;
    bool m_bStop = false;
};

} // namespace

void CQvESection::ShareCollisionTree()
{
    BeginCollisionTree(false);
    FinishCollisionTree();
}

void CQvESection::BeginCollisionTree(bool onWorker)
{
    CQvEModelResource* collision = m_tCollisionModel.GetResource();
    CQvEModelResource* render = m_tRenderModel.GetResource();
    if (!collision || !render || collision == render)
        return;
    // The render model's own tree goes, or its loan of the collision model's ends.
    if (render->m_tTrees.m_pBoxTree == collision->m_tTrees.m_pBoxTree)
        render->m_tTrees.m_pBoxTree = nullptr;
    render->m_tTrees.DeleteBoxTree();
    if (onWorker)
        CTreeWorker::Get().Begin(collision);
    else
        RebuildModelBoxTree(*collision, false);
    m_bTreePending = onWorker;
    m_bTreeLent = true;
}

void CQvESection::FinishCollisionTree()
{
    if (m_bTreePending)
        CTreeWorker::Get().Finish();
    m_bTreePending = false;
    if (!m_bTreeLent)
        return;
    m_bTreeLent = false;
    m_tRenderModel.GetResource()->m_tTrees.m_pBoxTree = m_tCollisionModel.GetResource()->m_tTrees.m_pBoxTree;
}

bool CQvESection::HasKey(const int32_t key[4]) const
{
    return m_aKey[0] == key[0] && m_aKey[1] == key[1] && m_aKey[2] == key[2] && m_aKey[3] == key[3];
}

void CQvESection::ReInit()
{
    CQvE3DObject::ReInit();
    UpdatePlacement();
}

void CQvESection::UpdatePlacement()
{
    InvalidateTransform();
    EnsureWorldBounds();
    m_vCentre = (m_tWorldBox.min + m_tWorldBox.max) * 0.5f;
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
        if (scene->ContainsObject(this))
            scene->InsertInContainer(this);
}

void CQvESection::ChooseModel()
{
    const int level = CQvEShaderEffectResource::GetDetailLevel();
    bool detailed = false;
    if (level > 0)
    {
        CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
        const CQvEVector3 eye = camera ? camera->GetWorldPosition() : m_vCentre;
        const float dx = eye.x - m_vCentre.x, dz = eye.z - m_vCentre.z;
        detailed = FloorFastSqrt(dx * dx + dz * dz) <= 1.3f * CQvERenderManager::s_fModelDetailDistance;
    }
    const CQvEModel& wanted = detailed ? m_tRenderModel : m_tCollisionModel;
    if (wanted != m_tModel)
        SetModel(wanted);
}

void CQvESection::ChooseShaders()
{
    ChooseModel();
    const int level = CQvEShaderEffectResource::GetDetailLevel();
    if (level <= 0)
        return;
    const bool high = level >= 3 && g_pQvED3DDevice && g_pQvED3DDevice->m_tCaps.PixelShaderVersion >= 0xFFFF0300u;
    CQvEFloor::SwapWallShaders(m_tModel, high);
}
