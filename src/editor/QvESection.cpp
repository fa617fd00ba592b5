#include "editor/QvESection.h"

#include "editor/QvEFloor.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/QvEShaderEffectResource.h"
#include "render/QvEVertexBuffer.h"
#include "scene/QvECamera.h"
#include "scene/QvEModel.h"
#include "scene/QvEModelBoxTree.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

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

void CQvESection::ShareCollisionTree()
{
    CQvEModelResource* collision = m_tCollisionModel.GetResource();
    CQvEModelResource* render = m_tRenderModel.GetResource();
    if (!collision || !render || collision == render)
        return;
    if (render->m_tTrees.m_pBoxTree == collision->m_tTrees.m_pBoxTree)
        render->m_tTrees.m_pBoxTree = nullptr;
    render->m_tTrees.DeleteBoxTree();
    RebuildModelBoxTree(*collision, false);
    render->m_tTrees.m_pBoxTree = collision->m_tTrees.m_pBoxTree;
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
