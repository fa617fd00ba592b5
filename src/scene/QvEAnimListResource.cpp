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

void CQvEAnimListResource::AnimTransition::BuildLookup()
{
    FillCrcs(m_arrTransition, m_arrTransitionCrc);
    FillCrcs(m_arrFrom, m_arrFromCrc);
    FillCrcs(m_arrTo, m_arrToCrc);
}
