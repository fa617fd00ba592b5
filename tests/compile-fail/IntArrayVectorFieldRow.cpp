// Must not compile: three integers described as a vector of three floats.
// The build's test "field_row_int_vector_refused" expects the compiler's
// refusal.
#include <cstdint>

#include "registry/catalog/Catalog.h"

struct SRecord
{
    int32_t m_aPosition[3] = {0, 0, 0};
};

void AddRecordFields(CQvEPropertyStruct* s, CQvEPropertyVector3* vector)
{
    qvcatalog::Field(s, "position", QV_OFFSET(SRecord, m_aPosition), vector);
}
