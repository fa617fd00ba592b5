// Must not compile: a field row that names its member by a raw offset, which
// no check can hold against the descriptor. The build's test
// "field_row_raw_offset_refused" expects the compiler's refusal.
#include <cstddef>

#include "registry/catalog/Catalog.h"

struct SRecord
{
    int32_t m_iCount = 0;
};

void AddRecordFields(CQvEPropertyStruct* s)
{
    qvcatalog::Field(s, "count", static_cast<int32_t>(offsetof(SRecord, m_iCount)), CQvEPropertyInt::Instance());
}
