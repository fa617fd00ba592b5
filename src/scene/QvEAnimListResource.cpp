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
    m_bBusy = false;
    for (uint32_t i = 0; i < m_arrEvents.count; ++i)
    {
        m_arrEventCrcs[i] = Crc32String(m_arrEvents[i].m_Name);
        m_bBusy = m_bBusy || m_arrEvents[i].m_Name == "BUSY";
    }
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
    size_t runs = 0;
    for (size_t i = 0; i < m_vFiled.size(); ++i)
        runs += i == 0 || m_vFiled[i].m_uCrc != m_vFiled[i - 1].m_uCrc;
    size_t slots = 16;
    while (slots < 2 * runs)
        slots *= 2;
    m_vFiledRuns.assign(slots, SFiledRun{});
    m_uFiledMask = static_cast<uint32_t>(slots - 1);
    for (size_t i = 0; i < m_vFiled.size();)
    {
        size_t j = i + 1;
        while (j < m_vFiled.size() && m_vFiled[j].m_uCrc == m_vFiled[i].m_uCrc)
            ++j;
        uint32_t slot = m_vFiled[i].m_uCrc & m_uFiledMask;
        while (m_vFiledRuns[slot].m_uEnd != 0)
            slot = (slot + 1) & m_uFiledMask;
        m_vFiledRuns[slot] = {m_vFiled[i].m_uCrc, static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
        i = j;
    }
    m_pFiledEntries = m_arrAnims.data;
    m_uFiledCount = m_arrAnims.count;
    m_bFiled = true;
}

bool CQvEAnimListResource::GetFiled(uint32_t crc, const SFiled*& begin, const SFiled*& end) const
{
    if (!m_bFiled || m_pFiledEntries != m_arrAnims.data || m_uFiledCount != m_arrAnims.count)
        return false;
    const SFiled* filed = m_vFiled.data();
    for (uint32_t slot = crc & m_uFiledMask;; slot = (slot + 1) & m_uFiledMask)
    {
        const SFiledRun& run = m_vFiledRuns[slot];
        if (run.m_uEnd == 0)
        {
            begin = end = filed;
            return true;
        }
        if (run.m_uCrc == crc)
        {
            begin = filed + run.m_uBegin;
            end = filed + run.m_uEnd;
            return true;
        }
    }
}
