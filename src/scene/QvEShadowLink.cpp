#include "scene/QvEShadowLink.h"

#include <cmath>

#include "scene/QvE3DObject.h"
#include "scene/QvERenderContext.h"

namespace {

int32_t g_iNextSerial = 0;

float Volume(const CQvEOrientedBox& box) { return 8.0f * box.axis[0].extent * box.axis[1].extent * box.axis[2].extent; }

void MergeChildren(CQvEOrientedBox& merged, CQvE3DObject* parent)
{
    for (CQvE3DObject* child = parent->m_pFirstChild; child; child = child->m_pNextSibling)
    {
        if (child->m_fOpacity > 0.001f && (child->m_tShadowLink.m_uFlags & CQvEShadowLink::IN_PARENT_BOUNDS))
        {
            child->EnsureWorldBounds();
            CQvEShadowLink::MergeOrientedBox(merged, child->m_tWorldOBox);
            MergeChildren(merged, child);
        }
    }
}

} // namespace

CQvEShadowLink::CQvEShadowLink()
{
    m_arrPushes.SetCount(PUSH_COUNT);
    Reset(nullptr);
}

CQvEShadowLink::~CQvEShadowLink() { delete m_pMergedBounds; }

void CQvEShadowLink::Reset(CQvE3DObject* owner)
{
    m_pOwner = owner;
    for (float& f : m_fCached)
        f = QV_UNDEFINED_FLOAT_VALUE;
    m_fOpacityFactor = 1.0f;
    m_fBlurFactor = 1.0f;
    m_uFlags = MERGED_STALE;
    for (CQvEShadowLinkPush& push : m_arrPushes)
        push = CQvEShadowLinkPush();
    m_iSerial = g_iNextSerial++;
}

bool CQvEShadowLink::Casts()
{
    if (!(m_uFlags & CASTS_CACHED))
    {
        const bool casts = m_pOwner && m_pOwner->CastsShadow();
        m_uFlags = (m_uFlags & ~CASTS) | (casts ? CASTS : 0u) | CASTS_CACHED;
    }
    return (m_uFlags & CASTS) != 0;
}

bool CQvEShadowLink::Receives()
{
    if (!(m_uFlags & RECEIVES_CACHED))
        SetReceives(m_pOwner && m_pOwner->ReceivesShadow());
    return (m_uFlags & RECEIVES) != 0;
}

void CQvEShadowLink::SetReceives(bool receives)
{
    m_uFlags = (m_uFlags & ~RECEIVES) | (receives ? RECEIVES : 0u) | RECEIVES_CACHED;
}

float CQvEShadowLink::GetReachBelow()
{
    if (IsUndefinedFloat(m_fCached[0]))
        m_fCached[0] = m_pOwner ? m_pOwner->GetShadowReachBelow() : 1.0f;
    return m_fCached[0];
}

float CQvEShadowLink::GetReachBehind()
{
    if (IsUndefinedFloat(m_fCached[1]))
        m_fCached[1] = m_pOwner ? m_pOwner->GetShadowReachBehind() : -1.0f;
    return m_fCached[1];
}

CQvEShadowLinkPush& CQvEShadowLink::GetPush()
{
    uint32_t slot = g_pRenderContext ? g_pRenderContext->m_arrPushedCameras.count : 0;
    // The camera stack of a frame is never deeper than the slots; a deeper one shares the last.
    if (slot >= PUSH_COUNT)
        slot = PUSH_COUNT - 1;
    return m_arrPushes[slot];
}

void CQvEShadowLink::SetProjectedSize(float size)
{
    CQvEShadowLinkPush& push = GetPush();
    if (std::fabs(size - push.m_fProjectedSize) > 0.02f)
        push.m_fProjectedSize = size;
}

void CQvEShadowLink::SetSilhouetteRatio(float ratio) { GetPush().m_fSilhouetteRatio = ratio; }

void CQvEShadowLink::SetBlurRadius(float radius)
{
    CQvEShadowLinkPush& push = GetPush();
    push.m_fBlurRadius += (radius - push.m_fBlurRadius) * 0.33f;
}

void CQvEShadowLink::MergeOrientedBox(CQvEOrientedBox& box, const CQvEOrientedBox& added)
{
    for (unsigned corner = 0; corner < 8; ++corner)
    {
        CQvEVector3 p;
        added.GetCorner(corner, p);
        for (CQvEOrientedBox::Axis& axis : box.axis)
        {
            const CQvEVector3 rel = p - box.center;
            const float offset = plat::D3DXVec3Dot(&rel, &axis.dir);
            if (offset > axis.extent)
            {
                const float d = offset - axis.extent;
                axis.extent += d * 0.5f;
                box.center += axis.dir * (d * 0.5f);
            }
            else if (offset < -axis.extent)
            {
                const float d = -axis.extent - offset;
                axis.extent += d * 0.5f;
                box.center -= axis.dir * (d * 0.5f);
            }
        }
    }
    for (CQvEOrientedBox::Axis& axis : box.axis)
    {
        if (axis.extent < 0.0f)
        {
            axis.extent = -axis.extent;
            axis.dir = -axis.dir;
        }
    }
}

const CQvEOrientedBox& CQvEShadowLink::GetMergedBounds()
{
    if (!m_pMergedBounds)
    {
        m_pMergedBounds = new CQvEOrientedBox;
        m_uFlags |= MERGED_STALE;
    }
    if ((m_uFlags & MERGED_STALE) && m_pOwner)
    {
        m_pOwner->EnsureWorldBounds();
        const CQvEOrientedBox& own = m_pOwner->m_tWorldOBox;
        CQvEOrientedBox merged = own;
        MergeChildren(merged, m_pOwner);
        *m_pMergedBounds = Volume(merged) > 4.0f * Volume(own) ? own : merged;
        m_uFlags &= ~MERGED_STALE;
    }
    return *m_pMergedBounds;
}
