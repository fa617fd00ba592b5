#include "editor/QvEWallStyle.h"

#include <algorithm>

#include "core/QvETrace.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEFloor.h"
#include "scene/QvEModelResource.h"

int32_t CQvEWallStyle::s_iType = -1;

CQvEWallStyle::CQvEWallStyle() = default;

CQvEWallStyle::~CQvEWallStyle()
{
    // The floor's slots hold plain pointers: none may outlive the style.
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->ForgetWallStyle(this);
}

void CQvEWallStyle::ReInit()
{
    CQvEGenericObject::ReInit();
    m_arrModelEntries.SetCount(m_arrModels.count);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_arrModels.count; ++i)
    {
        CQvEModel model = CQvEModel::Load(m_arrModels[i].c_str(), "");
        if (!model.HasGeometry())
        {
            // A missing model would give a wall of length 0: it is left out.
            TracePrintf("wall_style %s: no model \"%s\"\n", GetName().c_str(), m_arrModels[i].c_str());
            continue;
        }
        if (kept != i)
            m_arrModelEntries[kept] = m_arrModelEntries[i];
        PrepareModel(m_arrModelEntries[kept], model);
        ++kept;
    }
    m_arrModelEntries.SetCount(kept);

    m_fHeight = 0.0f;
    if (kept > 0)
        m_fHeight = RoundHalfTowardZero(m_arrModelEntries[0].m_aVariants[0].GetBoundingBox().max.y);
    if (kept > 1)
        std::stable_sort(m_arrModelEntries.begin(), m_arrModelEntries.end(),
                         [](const Model& a, const Model& b) { return a.m_uLength < b.m_uLength; });

    m_arrJointModels.SetCount(m_arrJoints.count);
    for (uint32_t i = 0; i < m_arrJoints.count; ++i)
        m_arrJointModels[i] = CQvEModel::Load(m_arrJoints[i].c_str(), "");
}

void CQvEWallStyle::PrepareModel(Model& entry, const CQvEModel& model) const
{
    // The cached model itself is shifted: an entry that already holds it was prepared before.
    if (entry.m_aVariants[0] == model)
        return;
    entry.m_aVariants[0] = model;
    CQvEModelResource* res = model.GetResource();
    const float minZ = model.GetBoundingBox().min.z;
    for (CQvEVector3& p : res->m_tMesh.m_arrPositions)
        p.z -= minZ;
    model.ComputeBounds();
    res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    const CQvEBox box = model.GetBoundingBox();
    entry.m_uLength = static_cast<uint32_t>(std::max(0.0f, RoundHalfTowardZero(box.max.z - box.min.z)));

    for (int k = 1; k < 4; ++k)
    {
        CQvEModel& copy = entry.m_aVariants[k];
        copy.CreateUnique();
        copy.GetResource()->Copy(*res);
        // Capping the copies at the run's ends (z = 0 for 1 and 3, z = length for 2 and 3) needs a
        // model operation that closes a cut surface; until it exists the copies stay open, as a
        // natural style's always are.
    }
}
