#include "scene/QvEAnimListResource.h"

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
}

void CQvEAnimListResource::AnimTransition::BuildLookup()
{
    FillCrcs(m_arrTransition, m_arrTransitionCrc);
    FillCrcs(m_arrFrom, m_arrFromCrc);
    FillCrcs(m_arrTo, m_arrToCrc);
}
