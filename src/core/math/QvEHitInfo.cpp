#include "core/math/QvEHitInfo.h"

#include <cmath>

#include "core/QvEAssert.h"
#include "core/QvEGlobals.h"
#include "core/QvEProfiler.h"

void CQvEHitInfo::InitWithFlags(uint32_t flags)
{
    m_uFlags = flags & QV_HIT_QUERY_MASK;
    m_fValue = 0.0f;
    m_vPoint = CQvEVector3::Invalid;
    m_vPlane = CQvEVector4::Invalid;
    m_pObject = nullptr;
    m_iNode = -1;
    m_iFace = -1;
}

CQvEVector3 CQvEHitInfo::GetNormal()
{
    if (!(m_uFlags & QV_HIT_UNIT_NORMAL))
    {
        CQvEVector3 n = GetPlaneNormal();
        float length = 0.0f;
        n.NormalizeKeepLength(length);
        m_vPlane.x = n.x;
        m_vPlane.y = n.y;
        m_vPlane.z = n.z;
        m_uFlags |= QV_HIT_UNIT_NORMAL;
    }
    return GetPlaneNormal();
}

void CQvEHitInfo::SetHit(const CQvEVector3& point, const CQvEPlane& plane)
{
    m_vPoint = point;
    m_vPlane = CQvEVector4(plane.a, plane.b, plane.c, plane.d);
    m_uFlags |= QV_HIT_UNIT_NORMAL | QV_HIT_PLANE;
}

void CQvEHitInfo::FlipNormal()
{
    m_vPlane.x = -m_vPlane.x;
    m_vPlane.y = -m_vPlane.y;
    m_vPlane.z = -m_vPlane.z;
    if (m_uFlags & QV_HIT_PLANE)
        m_vPlane.w = -m_vPlane.w;
}

bool CQvEHitInfo::OfferPlaneHit(const CQvEVector3& point, const CQvEVector3& segmentEnd, const CQvEPlane& plane)
{
    if (!UpdateMaxFlagged(*this, (segmentEnd - point).Length()))
        return false;
    SetHit(point, plane);
    return true;
}

bool UpdateMaxFlagged(CQvEHitInfo& hit, float value)
{
    if (value > hit.m_fValue)
    {
        hit.m_fValue = value;
        hit.m_uFlags |= QV_HIT_IMPROVED | QV_HIT_FOUND;
        return true;
    }
    hit.m_uFlags &= ~QV_HIT_IMPROVED;
    return false;
}

bool QvECollisionOnMainThread()
{
    // Before the profiler exists only the main thread runs.
    const bool main = !g_pProfiler || g_pProfiler->IsMainThread();
#ifndef NDEBUG
    QVASSERT(main);
#endif
    return main;
}
