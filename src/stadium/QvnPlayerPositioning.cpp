#include "stadium/QvnPlayerPositioning.h"

int32_t CQvnPlayerPositioning::s_iType = -1;

namespace {
const char* const kDefaultSchemes[] = {"4-3-3", "4-4-2", "3-4-3", "3-5-2"};
// The default grid: 4 cells along the length, 5 across.
constexpr uint32_t kDefaultCols = 4;
constexpr uint32_t kDefaultRows = 5;
} // namespace

CQvnPlayerPositioning::CQvnPlayerPositioning() = default;

CQvnPlayerPositioning::~CQvnPlayerPositioning() = default;

void CQvnPlayerPositioning::ReInit() { Init(); }

void CQvnPlayerPositioning::Init()
{
    if (m_arrPositioning.count > 0)
        return;
    for (const char* name : kDefaultSchemes)
    {
        Scheme& scheme = *m_arrPositioning.AddNew();
        scheme.m_Name = name;
        scheme.m_tPositioning.Resize(kDefaultCols, kDefaultRows);
    }
}
