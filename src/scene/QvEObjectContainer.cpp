#include "scene/QvEObjectContainer.h"

#include <chrono>
#include <cmath>

#include "core/QvELog.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"

CQvEBox g_tSceneWorldBox;

uint32_t CQvEObjectContainer::RoundUpPowerOfTwo(float x, int32_t& exponent)
{
    const double wanted = std::ceil(static_cast<double>(x));
    uint32_t p = 1;
    exponent = 0;
    // Held at 2^16 cells per axis: the cell edge keeps the count near 100.
    while (p < wanted && exponent < 16)
    {
        p <<= 1;
        ++exponent;
    }
    return p;
}

void CQvEObjectContainer::Init(const CQvEBox& box, float cellSize)
{
    const auto started = std::chrono::steady_clock::now();
    m_tBox = CQvEBox(box.min - CQvEVector3(1.0f, 1.0f, 1.0f), box.max + CQvEVector3(1.0f, 1.0f, 1.0f));
    m_vSize = m_tBox.max - m_tBox.min;
    float edge = cellSize;
    if (m_vSize.x / 100.0f > edge)
        edge = m_vSize.x / 100.0f;
    if (m_vSize.z / 100.0f > edge)
        edge = m_vSize.z / 100.0f;
    int32_t bitsX = 0, bitsZ = 0;
    // A box of no extent (or an unusable cell size) gets one cell.
    const bool usable = edge > 0.0f && std::isfinite(m_vSize.x / edge) && std::isfinite(m_vSize.z / edge);
    m_iCounts[0] = static_cast<int32_t>(usable ? RoundUpPowerOfTwo(m_vSize.x / edge, bitsX) : 1);
    m_iCounts[1] = 1;
    m_iCounts[2] = static_cast<int32_t>(usable ? RoundUpPowerOfTwo(m_vSize.z / edge, bitsZ) : 1);
    m_iShiftY = bitsX;
    m_iShiftZ = bitsX;
    m_iTotalBits = bitsX + bitsZ;
    m_uSteps[0] = 1;
    m_uSteps[1] = 1u << m_iShiftY;
    m_uSteps[2] = 1u << m_iShiftZ;
    for (int i = 0; i < 3; ++i)
        m_iLimits[i] = m_iCounts[i] - 1;
    m_uMasks[0] = static_cast<uint32_t>(m_iCounts[0] - 1);
    m_uMasks[1] = static_cast<uint32_t>(m_iCounts[1] - 1) << m_iShiftY;
    m_uMasks[2] = static_cast<uint32_t>(m_iCounts[2] - 1) << m_iShiftZ;
    m_vCellSize = CQvEVector3(m_vSize.x / m_iCounts[0], m_vSize.y / m_iCounts[1], m_vSize.z / m_iCounts[2]);
    m_vInvCellSize = CQvEVector3(1.0f / m_vCellSize.x, 1.0f / m_vCellSize.y, 1.0f / m_vCellSize.z);

    const uint32_t total = static_cast<uint32_t>(m_iCounts[0] * m_iCounts[1] * m_iCounts[2]);
    m_arrCells.SetCount(total);
    for (int32_t z = 0; z < m_iCounts[2]; ++z)
    {
        for (int32_t x = 0; x < m_iCounts[0]; ++x)
        {
            Cell& cell = m_arrCells[static_cast<uint32_t>(x) | (static_cast<uint32_t>(z) << m_iShiftZ)];
            const int32_t index[3] = {x, 0, z};
            const float* lo = &m_tBox.min.x;
            const float* size = &m_vCellSize.x;
            float* cmin = &cell.m_tBounds.min.x;
            float* cmax = &cell.m_tBounds.max.x;
            for (int a = 0; a < 3; ++a)
            {
                cmin[a] = index[a] == 0 ? -QV_FLOAT_MAX : lo[a] + static_cast<float>(index[a]) * size[a];
                cmax[a] = index[a] == m_iLimits[a] ? QV_FLOAT_MAX : lo[a] + static_cast<float>(index[a] + 1) * size[a];
            }
            cell.m_arrObjects.SetCount(0);
        }
    }
    m_arrNonSpatial.SetCount(0);

    int filed = 0;
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
    {
        for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
        {
            const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
            for (uint32_t i = 0; list && i < list->count; ++i)
            {
                Insert((*list)[i]);
                ++filed;
            }
        }
    }
    if (!g_tSceneHooks.floorExists || !g_tSceneHooks.floorExists())
        g_tSceneWorldBox = m_tBox;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    LogPrintf("#*[Timing] CQvEObjectContainer::Init (%d cells, %d objs) en %.2f seg\n", static_cast<int>(total), filed,
              seconds);
}

uint32_t CQvEObjectContainer::CellKey(const CQvEVector3& point) const
{
    const float* p = &point.x;
    const float* lo = &m_tBox.min.x;
    const float* size = &m_vSize.x;
    const float* inv = &m_vInvCellSize.x;
    uint32_t index[3];
    for (int a = 0; a < 3; ++a)
    {
        float d = p[a] - lo[a];
        // A NaN coordinate lands in the first cell.
        if (!(d > 0.0f))
            d = 0.0f;
        if (d > size[a])
            d = size[a];
        const float cell = d * inv[a];
        int32_t i = cell < 2147483520.0f ? static_cast<int32_t>(cell) : m_iLimits[a];
        if (i > m_iLimits[a])
            i = m_iLimits[a];
        index[a] = static_cast<uint32_t>(i);
    }
    return index[0] | (index[1] << m_iShiftY) | (index[2] << m_iShiftZ);
}

template <class F> void CQvEObjectContainer::ForCells(uint32_t first, uint32_t last, F visit)
{
    if (m_arrCells.count == 0)
        return;
    for (uint32_t z = first & m_uMasks[2]; z <= (last & m_uMasks[2]); z += m_uSteps[2])
        for (uint32_t y = first & m_uMasks[1]; y <= (last & m_uMasks[1]); y += m_uSteps[1])
            for (uint32_t x = first & m_uMasks[0]; x <= (last & m_uMasks[0]); x += m_uSteps[0])
                visit(m_arrCells[x | y | z]);
}

void CQvEObjectContainer::AddToCells(CQvE3DObject* object, uint32_t first, uint32_t last)
{
    ForCells(first, last, [object](Cell& cell) { cell.m_arrObjects.Append(object); });
}

bool CQvEObjectContainer::RemoveFromCells(CQvE3DObject* object, uint32_t first, uint32_t last)
{
    bool found = false;
    ForCells(first, last, [object, &found](Cell& cell) {
        int32_t index = -1;
        if (cell.m_arrObjects.Find(object, index))
        {
            cell.m_arrObjects.RemoveAt(static_cast<uint32_t>(index), true);
            found = true;
        }
    });
    return found;
}

void CQvEObjectContainer::Insert(CQvEGenericObject* object)
{
    if (!object)
        return;
    if (CQvE3DObject* o = object->Get3DObject())
    {
        o->EnsureWorldBounds();
        o->m_uContainerCells[0] = CellKey(o->m_tWorldBox.min);
        o->m_uContainerCells[1] = CellKey(o->m_tWorldBox.max);
        AddToCells(o, o->m_uContainerCells[0], o->m_uContainerCells[1]);
    }
    else
    {
        m_arrNonSpatial.Append(object);
    }
}

bool CQvEObjectContainer::Remove(CQvEGenericObject* object)
{
    if (!object)
        return false;
    if (CQvE3DObject* o = object->Get3DObject())
    {
        if (!RemoveFromCells(o, o->m_uContainerCells[0], o->m_uContainerCells[1]))
            return false;
        o->MarkMoved();
        return true;
    }
    int32_t index = -1;
    if (!m_arrNonSpatial.Find(object, index))
        return false;
    m_arrNonSpatial.RemoveAt(static_cast<uint32_t>(index), true);
    return true;
}

void CQvEObjectContainer::Update(CQvE3DObject* object)
{
    if (!object)
        return;
    object->MarkMoved();
    object->m_uObjectFlags &= ~CQvE3DObject::OBJ_MOVED;
    object->EnsureWorldBounds();
    const uint32_t first = CellKey(object->m_tWorldBox.min);
    const uint32_t last = CellKey(object->m_tWorldBox.max);
    if (first == object->m_uContainerCells[0] && last == object->m_uContainerCells[1])
        return;
    const bool filed = RemoveFromCells(object, object->m_uContainerCells[0], object->m_uContainerCells[1]);
    object->m_uContainerCells[0] = first;
    object->m_uContainerCells[1] = last;
    if (filed)
        AddToCells(object, first, last);
}

template <class Accept>
void CQvEObjectContainer::Query(TQvEDArray<CQvE3DObject*>& out, const CQvEBox& range, Accept accept)
{
    const uint32_t stamp = ++m_uQueryStamp;
    ForCells(CellKey(range.min), CellKey(range.max), [&](Cell& cell) {
        if (!accept(cell.m_tBounds))
            return;
        for (CQvE3DObject* object : cell.m_arrObjects)
        {
            if (object->m_uQueryStamp != stamp)
            {
                object->m_uQueryStamp = stamp;
                out.Append(object);
            }
        }
    });
}

void CQvEObjectContainer::GetObjectsInBox(TQvEDArray<CQvE3DObject*>& out, const CQvEVector3& start,
                                          const CQvEVector3& end)
{
    Query(out, CQvEBox::FromSegment(start, end), [&](const CQvEBox& bounds) {
        CQvEVector3 point;
        float fraction;
        return bounds.IntersectSegment(start, end, point, fraction);
    });
}

void CQvEObjectContainer::GetObjectsInConvex(TQvEDArray<CQvE3DObject*>& out, const CQvEConvexoide2& volume)
{
    Query(out, CQvEBox::FromVolumePoints(volume), [&](const CQvEBox& bounds) { return volume.TouchesBox(bounds); });
}

void CQvEObjectContainer::GetObjectsOverlappingBox(TQvEDArray<CQvE3DObject*>& out, const CQvEBox& box)
{
    Query(out, box, [&](const CQvEBox& b) {
        return b.min.x <= box.max.x && box.min.x <= b.max.x && b.min.y <= box.max.y && box.min.y <= b.max.y &&
               b.min.z <= box.max.z && box.min.z <= b.max.z;
    });
}

void CQvEObjectContainer::GetObjectsInSphere(TQvEDArray<CQvE3DObject*>& out, const CQvEVector3& centre, float radius)
{
    const CQvEVector3 r(radius, radius, radius);
    Query(out, CQvEBox(centre - r, centre + r), [&](const CQvEBox& b) {
        float d2 = 0.0f;
        const float* c = &centre.x;
        const float* lo = &b.min.x;
        const float* hi = &b.max.x;
        for (int a = 0; a < 3; ++a)
        {
            const float d = c[a] < lo[a] ? lo[a] - c[a] : (c[a] > hi[a] ? c[a] - hi[a] : 0.0f);
            d2 += d * d;
        }
        return d2 < radius * radius;
    });
}
