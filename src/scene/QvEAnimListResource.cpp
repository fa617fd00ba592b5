#include "scene/QvEAnimListResource.h"

#include <algorithm>

#include "core/QvECrc32.h"

int32_t CQvEAnimListResource::s_iType = -1;

CQvEAnimListResource::CQvEAnimListResource() = default;

CQvEAnimListResource::~CQvEAnimListResource() = default;

namespace {

void FillCrcs(const TQvEDArray<CQvEString>& names, TQvEDArray<uint32_t>& crcs)
{
    crcs.SetCount(names.count);
    for (uint32_t i = 0; i < names.count; ++i)
        crcs[i] = Crc32String(names[i]);
}

} // namespace

void CQvEAnimListResource::Anim::BuildLookup()
{
    CQvEString title(m_Filename);
    title.StripPath();
    title.RemoveExtension();
    m_arrNameCrcs.SetCount(m_arrLabels.count + 1);
    m_arrNameCrcs[0] = Crc32String(title);
    for (uint32_t i = 0; i < m_arrLabels.count; ++i)
        m_arrNameCrcs[i + 1] = Crc32String(m_arrLabels[i]);
    m_arrEventCrcs.SetCount(m_arrEvents.count);
    for (uint32_t i = 0; i < m_arrEvents.count; ++i)
        m_arrEventCrcs[i] = Crc32String(m_arrEvents[i].m_Name);
}

void CQvEAnimListResource::AnimTransition::BuildLookup()
{
    FillCrcs(m_arrTransition, m_arrTransitionCrc);
    FillCrcs(m_arrFrom, m_arrFromCrc);
    FillCrcs(m_arrTo, m_arrToCrc);
}

void CQvEAnimListResource::ReInit()
{
    CQvEGenericObject::ReInit();
    BuildLookup();
}

void CQvEAnimListResource::BuildLookup()
{
    m_vFiled.clear();
    for (uint32_t e = 0; e < m_arrAnims.count; ++e)
    {
        Anim& anim = m_arrAnims[e];
        anim.BuildLookup();
        for (uint32_t i = 0; i < anim.m_arrNameCrcs.count; ++i)
            m_vFiled.push_back({anim.m_arrNameCrcs[i], e});
    }
    const auto less = [](const SFiled& a, const SFiled& b) {
        return a.m_uCrc != b.m_uCrc ? a.m_uCrc < b.m_uCrc : a.m_uEntry < b.m_uEntry;
    };
    std::sort(m_vFiled.begin(), m_vFiled.end(), less);
    // A title that is also one of its labels files the entry once.
    m_vFiled.erase(
        std::unique(m_vFiled.begin(), m_vFiled.end(),
                    [](const SFiled& a, const SFiled& b) { return a.m_uCrc == b.m_uCrc && a.m_uEntry == b.m_uEntry; }),
        m_vFiled.end());
    m_pFiledEntries = m_arrAnims.data;
    m_uFiledCount = m_arrAnims.count;
    m_bFiled = true;
}

bool CQvEAnimListResource::GetFiled(uint32_t crc, const SFiled*& begin, const SFiled*& end) const
{
    if (!m_bFiled || m_pFiledEntries != m_arrAnims.data || m_uFiledCount != m_arrAnims.count)
        return false;
    const auto range = std::equal_range(m_vFiled.begin(), m_vFiled.end(), SFiled{crc, 0},
                                        [](const SFiled& a, const SFiled& b) { return a.m_uCrc < b.m_uCrc; });
    begin = m_vFiled.data() + (range.first - m_vFiled.begin());
    end = m_vFiled.data() + (range.second - m_vFiled.begin());
    return true;
}
