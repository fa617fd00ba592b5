// Model drawing on the device: opaque groups at once, translucent models and
// blending groups through the main batch renderer, groups of shaders with a
// batch renderer of their own handed to it.
#include <memory>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyValue.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEModelRender.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderCalls.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowBlackList.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/model/QvEModelLoader.h"
#include "scene/model/QvEModelResource.h"

const CQvEMatrix* g_pQvEBonePalette = nullptr;

CQvEShader QvEGroupShader(const CQvEModelResource::IndexGroup& group)
{
    // Groups keep their shader's name: cached models outlive the scene whose shader objects a counted
    // handle would hold, so the handle is taken in the current scene at each draw.
    return CQvEShader(group.m_hShader.c_str());
}

namespace {

bool GroupBlends(const CQvEModelResource::IndexGroup& group) { return QvEShaderBlends(QvEGroupShader(group)); }

bool GroupLoaded(const CQvEModelResource::IndexGroup& group) { return QvEShaderIsLoaded(QvEGroupShader(group)); }

void ReleaseStreams(CQvEModelResource& resource)
{
    delete resource.m_pStreams;
    resource.m_pStreams = nullptr;
}

void QueueObject(CQvE3DObject* object, float alpha, uint32_t deferredFlags)
{
    if (CQvEBatchRender* batch = CQvEBatchRender::s_pDefault)
        batch->AddObject(object, alpha, deferredFlags);
}

// The resource's device streams, filled again when the mesh changed.
CQvEVertexStreams* Streams(CQvEModelResource& res)
{
    if (!res.m_pStreams)
    {
        res.m_pStreams = new CQvEVertexStreams;
        res.m_uFlags |= QV_MODEL_STREAMS_STALE;
    }
    if (res.m_uFlags & QV_MODEL_STREAMS_STALE)
    {
        res.m_pStreams->Upload(res.m_tMesh, (res.m_uFlags & QV_MODEL_DYNAMIC_STREAMS) != 0);
        res.m_uFlags &= ~QV_MODEL_STREAMS_STALE;
    }
    return res.m_pStreams;
}

void ReuploadResource(CQvEModelResource& res, void*)
{
    if (!res.m_pStreams)
        return;
    res.m_pStreams->Upload(res.m_tMesh, (res.m_uFlags & QV_MODEL_DYNAMIC_STREAMS) != 0);
    res.m_uFlags &= ~QV_MODEL_STREAMS_STALE;
}

// The palette as the shaders read it: three rows a bone, each a column of the bone's matrix.
void SetBoneRows(const CQvEMatrix* palette, uint32_t bones, std::vector<float>& rows)
{
    rows.clear();
    if (!palette || bones == 0)
    {
        g_pQvECurrentBones = nullptr;
        g_uQvECurrentBoneRows = 0;
        return;
    }
    rows.resize(size_t(bones) * 12);
    for (uint32_t b = 0; b < bones; ++b)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                rows[(size_t(b) * 3 + r) * 4 + c] = palette[b].m[c][r];
    g_pQvECurrentBones = rows.data();
    g_uQvECurrentBoneRows = bones * 3;
}

} // namespace

void QvEReuploadModelStreams()
{
    if (!g_pQvED3DDevice)
        return;
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    CQvEModel::ForEachResource(ReuploadResource, nullptr);
    lock.UnlockWrite();
}

namespace {

void RenderModel(const CQvEModel& model, const CQvEMatrix& world, const CQvEMatrix* palette, float alpha,
                 uint32_t flags, const void* shader)
{
    CQvEModelResource* res = model.GetResource();
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!res || res->m_tMesh.m_arrPositions.count == 0 || (d && d->m_bLost))
        return;
    const CQvEShader* override = static_cast<const CQvEShader*>(shader);
    CQvEBatchRender* main = CQvEBatchRender::s_pDefault;
    if (!(flags & CQvEModel::DRAW_NOW) && !override)
    {
        if (alpha < 1.0f)
        {
            if (main)
                main->AddModel(model, world, alpha, flags);
            return;
        }
        if ((flags & CQvEModel::DRAW_BLENDING) && model.HasBlendingGroup())
        {
            if (main)
                main->AddModel(model, world, alpha, CQvEModel::DRAW_BLENDING);
            flags &= ~CQvEModel::DRAW_BLENDING;
        }
    }
    const uint32_t savedKey = g_uShaderContextKey;
    // The "alpha_blend" context declares "g_fAlphaBlend"; without it there is nothing to write.
    const uint32_t fadeMask = alpha < 1.0f ? QvEAlphaBlendMask() : 0;
    if (fadeMask)
    {
        g_uShaderContextKey |= fadeMask;
        QvESetAlphaBlendValue(alpha);
    }
    CQvEVertexStreams* streams = d ? Streams(*res) : nullptr;
    if (streams)
    {
        streams->Apply();
        d->SetTransform(plat::D3DTS_WORLD, world);
    }
    g_pQvEBonePalette = palette;
    g_iQvEMinBone = 0;
    // A draw inside this one (a callback) may set its own rows: each draw keeps its own copy.
    std::vector<float> boneRows;
    SetBoneRows(palette, res->m_arrBones.count, boneRows);
    if (override)
    {
        if (streams)
        {
            CQvEShader s = *override;
            QvEShaderDrawIndexed(s, 0, 0, res->m_tMesh.m_arrPositions.count, 0, res->m_tMesh.m_arrIndices.count / 3);
        }
        g_uShaderContextKey = savedKey;
        g_pQvEBonePalette = nullptr;
        SetBoneRows(nullptr, 0, boneRows);
        return;
    }
    for (uint32_t i = 0; i < res->m_arrGroups.count; ++i)
    {
        const CQvEModelResource::IndexGroup& group = res->m_arrGroups[i];
        const CQvEShader groupShader = QvEGroupShader(group);
        if (QvEShaderObjectFlags(groupShader) & 0x20)
            continue;
        CQvEBatchRender* own = QvEShaderBatchRender(groupShader);
        if (own == main || !own || (flags & CQvEModel::DRAW_ALL_HERE))
        {
            if (streams)
                group.Draw(flags);
        }
        else
            own->AddSubMesh(model, i, world);
    }
    g_uShaderContextKey = savedKey;
    // The palette belongs to the caller and ends with this draw.
    g_pQvEBonePalette = nullptr;
    SetBoneRows(nullptr, 0, boneRows);
}

CQvEString SwapShaderFile(const CQvEString& path)
{
    CQvEString previous = g_sQvECurrentShaderFile;
    g_sQvECurrentShaderFile = path;
    return previous;
}

void SetTextureFolder(const char* folder, bool enabled) { CQvETexture::SetLookupFolder(folder, enabled); }

bool ShadowBlackListed(const char* key) { return IsShadowBlackListed(key); }

void LoadGroupShader(const char* name, const char* model, bool hasUV0, bool hasUV1)
{
    CQvEShader shader;
    if (!shader.Load(name))
    {
        LogPrintf("#¡El shader '%s' del modelo '%s' no se ha encontrado. Auto-creando...\n", name, model);
        shader.LoadFromFile("Constant", name);
    }
    CQvEShaderResource* resource = shader.GetResource();
    CQvEShaderEffectResource* effect = resource ? resource->GetEffect() : nullptr;
    CQvETechnique* technique = effect ? effect->GetTechnique() : nullptr;
    if (!technique || technique->m_arrPass.count == 0)
        return;
    // Coordinates the pixel fragment reads and the vertex fragment does not make come from the model.
    const CQvEPass& pass = technique->m_arrPass[0];
    const auto needs = [&](uint32_t bit) {
        return (pass.m_tPSFragment.m_tSignature.m_uRead & bit) && !(pass.m_tVSFragment.m_tSignature.m_uWritten & bit);
    };
    const char* shaderName = resource->GetName().c_str();
    if (needs(0x400) && !hasUV0)
        LogPrintf("#¡El shader '%s' del modelo '%s' requiere 1 coordenadas de textura, pero el modelo no las "
                  "contiene.\n",
                  shaderName, model);
    else if (needs(0x800) && !hasUV1)
        LogPrintf("#¡El shader '%s' del modelo '%s' requiere 2 coordenadas de textura, pero el modelo no las "
                  "contiene.\n",
                  shaderName, model);
}

bool ReadShaderReference(const uint8_t* data, uint32_t size, const char* file, CQvEString& name, uint32_t& used)
{
    CQvEByteReader in(data, size);
    CQvEShader shader;
    if (!shader.ReadReference(in, file))
        return false;
    used = size - uint32_t(in.Left());
    name = shader.m_sName;
    return true;
}

bool MakeOwnShader(const char* from, const char* name)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int type = CQvEShaderResource::s_iType;
    CQvEShaderResource* source = CQvEShader(from).GetResource();
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!scene || !source || !desc)
        return false;
    CQvEGenericObject* object = scene->CreateObject(type);
    if (!object)
        return false;
    CQvEPropertyValue value;
    desc->ToValue(value, source);
    desc->FromValue(value, object);
    object->SetName(name);
    object->ReInit();
    return true;
}

const bool s_bModelDrawHooks = [] {
    g_tModelDrawHooks.render = RenderModel;
    g_tModelDrawHooks.groupBlends = GroupBlends;
    g_tModelDrawHooks.groupLoaded = GroupLoaded;
    g_tModelDrawHooks.queueObject = QueueObject;
    g_tModelDrawHooks.releaseStreams = ReleaseStreams;
    g_tModelLoadHooks.swapShaderFile = SwapShaderFile;
    g_tModelLoadHooks.setTextureFolder = SetTextureFolder;
    g_tModelLoadHooks.isShadowBlackListed = ShadowBlackListed;
    g_tModelLoadHooks.loadGroupShader = LoadGroupShader;
    g_tModelLoadHooks.readShaderReference = ReadShaderReference;
    g_tModelLoadHooks.makeOwnShader = MakeOwnShader;
    return true;
}();

} // namespace

void CQvEModelResource::IndexGroup::Draw(uint32_t flags) const
{
    if (m_uIndexCount == 0)
        return;
    CQvEShader shader = QvEGroupShader(*this);
    if (const CQvEShaderResource* res = shader.GetResource(); res && (res->m_uFlags & QV_SHADER_HIDDEN))
        return;
    const bool blends = QvEShaderBlends(shader);
    if (!(flags & (blends ? CQvEModel::DRAW_BLENDING : CQvEModel::DRAW_OPAQUE)))
        return;
    QvEShaderDrawIndexed(shader, 0, m_uBaseVertex, m_uVertexCount, m_uFirstIndex, m_uIndexCount / 3);
}
