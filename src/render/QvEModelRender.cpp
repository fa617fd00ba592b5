// Model drawing on the device: opaque groups at once, translucent models and
// blending groups through the main batch renderer, groups of shaders with a
// batch renderer of their own handed to it.
#include <memory>

#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEModelRender.h"
#include "render/QvEShader.h"
#include "render/QvEShaderCalls.h"
#include "render/QvEVertexBuffer.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEModel.h"
#include "scene/QvEModelDraw.h"
#include "scene/QvEModelResource.h"

const CQvEMatrix* g_pQvEBonePalette = nullptr;

CQvEShader QvEGroupShader(const CQvEModelResource::IndexGroup& group)
{
    // Pending: the group holds a counted shader handle once shader handles are counted; until then its name.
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
    const uint32_t savedKey = g_uQvEContextKey;
    // The "alpha_blend" context declares "g_fAlphaBlend"; without it there is nothing to write.
    const uint32_t fadeMask = alpha < 1.0f ? QvEAlphaBlendMask() : 0;
    if (fadeMask)
    {
        g_uQvEContextKey |= fadeMask;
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
    if (override)
    {
        if (streams)
        {
            CQvEShader s = *override;
            QvEShaderDrawIndexed(s, 0, 0, res->m_tMesh.m_arrPositions.count, 0, res->m_tMesh.m_arrIndices.count / 3);
        }
        g_uQvEContextKey = savedKey;
        g_pQvEBonePalette = nullptr;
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
    g_uQvEContextKey = savedKey;
    // The palette belongs to the caller and ends with this draw.
    g_pQvEBonePalette = nullptr;
}

const bool s_bModelDrawHooks = [] {
    g_tModelDrawHooks.render = RenderModel;
    g_tModelDrawHooks.groupBlends = GroupBlends;
    g_tModelDrawHooks.groupLoaded = GroupLoaded;
    g_tModelDrawHooks.queueObject = QueueObject;
    g_tModelDrawHooks.releaseStreams = ReleaseStreams;
    return true;
}();

} // namespace

void CQvEModelResource::IndexGroup::Draw(uint32_t flags) const
{
    if (m_uIndexCount == 0)
        return;
    CQvEShader shader = QvEGroupShader(*this);
    const bool blends = QvEShaderBlends(shader);
    if (!(flags & (blends ? CQvEModel::DRAW_BLENDING : CQvEModel::DRAW_OPAQUE)))
        return;
    QvEShaderDrawIndexed(shader, 0, m_uBaseVertex, m_uVertexCount, m_uFirstIndex, m_uIndexCount / 3);
}
